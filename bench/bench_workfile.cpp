// Reading and writing a work file of a full document set, against the raw cost
// of reading the same bytes and decoding them from code page 932 (through the
// program's table, and through the system converter as a second yardstick), and
// of writing the same bytes. Run with --benchmark_enable_random_interleaving and
// repetitions for paired figures.

#include "app/DocumentSet.h"
#include "app/WorkFile.h"
#include "platform/Codec932.h"

#include "platform/SafeFile.h"

#include <QFile>
#include <QTemporaryDir>

#include "PairedRuns.h"

#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFields = 13253;

// A set shaped like a full one: ids of the page scheme, values mostly short
// Japanese texts, numbers, check-box values and empty fields.
struct Fixture {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("full.q3w"));
    QString outPath = dir.filePath(QStringLiteral("out.q3w"));
    q3::DocumentSet set;

    Fixture()
    {
        const QStringList texts{QStringLiteral("東京都千代田区丸の内一丁目１番１号"),
            QStringLiteral("株式会社　山田建築設計事務所"), QStringLiteral("鉄筋コンクリート造"),
            QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"), QStringLiteral("第一種住居地域"), QStringLiteral("123.45"), QStringLiteral("1"),
            QStringLiteral("0"), QString(), QStringLiteral("２０２４年４月１日")};
        set.options().BuildCount = 8;
        q3::FieldValueStore values;
        for (int i = 0; i < kFields; ++i) {
            const QString id = QStringLiteral("S%1%2%3")
                                   .arg(i % 40 + 2, 3, 10, QLatin1Char('0'))
                                   .arg(i / 40 % 100 + 1, 3, 10, QLatin1Char('0'))
                                   .arg(i % 997 + 1, 3, 10, QLatin1Char('0'));
            values.set(id + QString::number(i % 7), q3::FieldValue::text(texts.at(i % texts.size())));
        }
        set.replace(std::move(values), set.options(), QString());
        if (!q3::SerializeDocuments(set, path).ok)
            qFatal("cannot write the benchmark file");
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_RawReadDecode(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        QFile file(f.path);
        file.open(QIODevice::ReadOnly);
        QString text;
        q3::Cp932::decode(file.readAll(), &text);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * QFile(f.path).size());
}
BENCHMARK(BM_RawReadDecode)->Unit(benchmark::kMillisecond);

// The same bytes read and decoded by glibc's converter into UTF-8, then into text.
void BM_RawReadSystemDecode(benchmark::State& state)
{
    Fixture& f = fixture();
    iconv_t cd = iconv_open("UTF-8", "CP932");
    for (auto _ : state) {
        QFile file(f.path);
        file.open(QIODevice::ReadOnly);
        QByteArray in = file.readAll();
        QByteArray out(in.size() * 2, Qt::Uninitialized);
        char* src = in.data();
        size_t srcLeft = static_cast<size_t>(in.size());
        char* dst = out.data();
        size_t dstLeft = static_cast<size_t>(out.size());
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != 0)
            state.SkipWithError("decode failed");
        const QString text = QString::fromUtf8(out.constData(), dst - out.constData());
        benchmark::DoNotOptimize(text);
    }
    iconv_close(cd);
    state.SetBytesProcessed(state.iterations() * QFile(f.path).size());
}
BENCHMARK(BM_RawReadSystemDecode)->Unit(benchmark::kMillisecond);

void BM_Read(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        q3::DocumentSet set;
        if (!q3::InitializeDocuments(set, f.path).ok || set.data().size() != kFields)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(set.data().size());
    }
    state.SetBytesProcessed(state.iterations() * QFile(f.path).size());
}
BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond);

void BM_Write(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        if (!q3::SerializeDocuments(f.set, f.outPath).ok)
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * QFile(f.path).size());
}
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond);

// Writing the finished bytes through the one write path: the file system's share.
void BM_RawWrite(benchmark::State& state)
{
    Fixture& f = fixture();
    QFile file(f.path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    for (auto _ : state) {
        if (!q3::SafeFile::write(f.outPath, bytes))
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_RawWrite)->Unit(benchmark::kMillisecond);

// The reader's own work, without the file system: bytes to options and store.
void BM_ParseOnly(benchmark::State& state)
{
    Fixture& f = fixture();
    QFile file(f.path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    for (auto _ : state) {
        q3::WorkFile::Contents contents;
        if (!q3::WorkFile::parse(bytes, {}, nullptr, &contents) || contents.data.size() != kFields)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(contents.data.size());
    }
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

// The writer's own work, without the file system.
void BM_FormatOnly(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        QByteArray bytes;
        q3::WorkFile::format(f.set.options(), f.set.data(), &bytes);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_FormatOnly)->Unit(benchmark::kMillisecond);

// Paired rounds of the reader and the writer against the raw read and decode,
// through the program's table and through the system converter.
void rawReadDecode()
{
    QFile file(fixture().path);
    file.open(QIODevice::ReadOnly);
    QString text;
    q3::Cp932::decode(file.readAll(), &text);
    benchmark::DoNotOptimize(text);
}

void rawReadSystemDecode()
{
    static iconv_t cd = iconv_open("UTF-8", "CP932");
    QFile file(fixture().path);
    file.open(QIODevice::ReadOnly);
    QByteArray in = file.readAll();
    QByteArray out(in.size() * 2, Qt::Uninitialized);
    char* src = in.data();
    size_t srcLeft = static_cast<size_t>(in.size());
    char* dst = out.data();
    size_t dstLeft = static_cast<size_t>(out.size());
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    const QString text = QString::fromUtf8(out.constData(), dst - out.constData());
    benchmark::DoNotOptimize(text);
}

void readSet()
{
    q3::DocumentSet set;
    q3::InitializeDocuments(set, fixture().path);
    benchmark::DoNotOptimize(set.data().size());
}

void writeSet()
{
    q3::SerializeDocuments(fixture().set, fixture().outPath);
}

void BM_ReadVersusRawTable(benchmark::State& state)
{
    q3bench::runPaired(state, readSet, rawReadDecode);
}
BENCHMARK(BM_ReadVersusRawTable)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ReadVersusRawSystem(benchmark::State& state)
{
    q3bench::runPaired(state, readSet, rawReadSystemDecode);
}
BENCHMARK(BM_ReadVersusRawSystem)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_WriteVersusRawTable(benchmark::State& state)
{
    q3bench::runPaired(state, writeSet, rawReadDecode);
}
BENCHMARK(BM_WriteVersusRawTable)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_WriteVersusRawSystem(benchmark::State& state)
{
    q3bench::runPaired(state, writeSet, rawReadSystemDecode);
}
BENCHMARK(BM_WriteVersusRawSystem)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The reader's guarded read of the file (regular files only, within the work
// file's size cap) against reading it whole: the share of the one read path.
void BM_SafeReadVersusReadAll(benchmark::State& state)
{
    q3bench::runPaired(
        state,
        [] {
            QByteArray bytes;
            q3::SafeFile::read(fixture().path, q3::WorkFile::MaxFileBytes, &bytes);
            benchmark::DoNotOptimize(bytes);
        },
        [] {
            QFile file(fixture().path);
            file.open(QIODevice::ReadOnly);
            const QByteArray bytes = file.readAll();
            benchmark::DoNotOptimize(bytes);
        });
}
BENCHMARK(BM_SafeReadVersusReadAll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The writer against writing its finished bytes: what formatting adds.
void BM_WriteVersusRawWrite(benchmark::State& state)
{
    QFile file(fixture().path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    q3bench::runPaired(state, writeSet, [&] { q3::SafeFile::write(fixture().outPath, bytes); });
}
BENCHMARK(BM_WriteVersusRawWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// A save as the user makes it, into a folder that holds 10,000 other files,
// against writing the bytes it writes to a file of that folder and syncing them
// to the disk, as the save does: what the save adds to the disk's own share.
// The floor of a save that keeps the old file whole until the new one is
// complete: the bytes written to a new file, synced, and renamed over the old.
struct CrowdedFolder {
    QTemporaryDir dir;
    QString target = dir.filePath(QStringLiteral("申請書.q3w"));
    QString plain = dir.filePath(QStringLiteral("同じバイト.q3w"));
    QString replaced = dir.filePath(QStringLiteral("置き換え.q3w"));
    QByteArray bytes;

    CrowdedFolder()
    {
        for (int i = 0; i < 10000; ++i) {
            QFile other(dir.filePath(QStringLiteral("物件%1.q3w").arg(i, 5, 10, QLatin1Char('0'))));
            if (!other.open(QIODevice::WriteOnly) || other.write("_DOCUMENT=0\r\n") < 0)
                qFatal("cannot fill the folder");
        }
        if (!q3::SerializeDocuments(fixture().set, target).ok)
            qFatal("cannot write the benchmark file");
        QFile file(target);
        file.open(QIODevice::ReadOnly);
        bytes = file.readAll();
        // The folder's files reach the disk now, not in the first timed sync.
        ::sync();
    }

    // The bytes written over a file and synced.
    void writePlain() const { writeSynced(plain, O_TRUNC); }

    // The bytes written to a new file, synced and renamed over the old one.
    void writeReplacing() const
    {
        const QString temporary = replaced + QStringLiteral(".new");
        writeSynced(temporary, O_EXCL);
        if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(replaced).constData()) != 0)
            qFatal("cannot rename the new file");
    }

private:
    void writeSynced(const QString& path, int flags) const
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0666);
        if (fd < 0)
            qFatal("cannot open the file");
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
            if (n <= 0)
                qFatal("cannot write the file");
            done += n;
        }
        if (::fsync(fd) != 0 || ::close(fd) != 0)
            qFatal("cannot sync the file");
    }
};

const CrowdedFolder& crowdedFolder()
{
    static const CrowdedFolder folder;
    return folder;
}

void saveIntoCrowdedFolder()
{
    if (!q3::SerializeDocuments(fixture().set, crowdedFolder().target).ok)
        qFatal("save failed");
}

void BM_SaveInCrowdedFolderVersusPlainWrite(benchmark::State& state)
{
    crowdedFolder(); // made before the rounds
    q3bench::runPaired(state, saveIntoCrowdedFolder, [] { crowdedFolder().writePlain(); });
}
BENCHMARK(BM_SaveInCrowdedFolderVersusPlainWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_SaveInCrowdedFolderVersusReplacingWrite(benchmark::State& state)
{
    crowdedFolder();
    q3bench::runPaired(state, saveIntoCrowdedFolder, [] { crowdedFolder().writeReplacing(); });
}
BENCHMARK(BM_SaveInCrowdedFolderVersusReplacingWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

BENCHMARK_MAIN();
