// The earlier-version import: building the key map, looking every key up,
// reading a file that holds every key of the map once, its key map built as the
// first import of a run builds it, against reading a current work file of the
// same number of lines, and files of one zone switch repeated
// N times, whose cost should grow with N and no faster.

#include "app/DocumentSet.h"
#include "app/WorkFile.h"
#include "import/QDWImport.h"
#include "platform/Codec932.h"
#include "platform/SafeFile.h"

#include <QHash>
#include <QResource>
#include <QTemporaryDir>

#include "PairedRuns.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

using namespace q3;

namespace {

// A .QDW file with every key of the map once and a .Q3W file with as many lines.
struct Files {
    QTemporaryDir dir;
    QString earlier;
    QString current;
    int fieldLines = 0;

    Files()
    {
        const QDWImport map;
        QStringList keys = map.keys();
        keys.sort();
        // Values as users write them: names, addresses, areas, dates and codes.
        const QStringList values{QStringLiteral("東京都千代田区丸の内一丁目１番１号"),
            QStringLiteral("株式会社　山田建築設計事務所"), QStringLiteral("ヤマダ　タロウ"), QStringLiteral("123.45"),
            QStringLiteral("第一種住居地域"), QStringLiteral("令和６年４月１日"), QStringLiteral("鉄筋コンクリート造"),
            QStringLiteral("03-3212-4567"), QStringLiteral("2"), QStringLiteral("第H06確認建築東京000123号")};
        QString text;
        int n = 0;
        for (const QString& key : std::as_const(keys)) {
            const QString value = map.ExistText(key) ? QStringLiteral("1")
                : map.ExistCheck(key)                ? QStringLiteral("準耐火建築物（イ－２）")
                                                     : values.at(n++ % values.size());
            text += key + QLatin1Char('=') + WorkFile::quote(value) + QStringLiteral("\r\n");
        }
        fieldLines = static_cast<int>(keys.size());

        // The current file: the imported fields, as many as the old file has lines.
        WorkFile::Contents imported;
        QByteArray bytes;
        if (!Cp932::encode(text, &bytes) || !WorkFile::parse(bytes, DocumentOptions{}, &map, &imported))
            std::abort();
        FieldValueStore data;
        for (const FieldValueStore::Entry& e : imported.data.entries()) {
            if (data.size() == fieldLines)
                break;
            data.add(e.id, e.value);
        }
        QByteArray currentBytes;
        if (!WorkFile::format(DocumentOptions{}, data, &currentBytes))
            std::abort();
        // Both files carry the same header lines.
        QByteArray header;
        for (const QByteArray& line : currentBytes.split('\n')) {
            if (line.startsWith('_'))
                header += line + '\n';
        }
        earlier = dir.filePath(QStringLiteral("every-key.QDW"));
        current = dir.filePath(QStringLiteral("same-lines.Q3W"));
        if (!SafeFile::write(earlier, header + bytes) || !SafeFile::write(current, currentBytes))
            std::abort();
    }
};

Files& files()
{
    static Files f;
    return f;
}

void readFile(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        DocumentSet set;
        if (!InitializeDocuments(set, path).ok)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(set.data().size());
    }
    state.SetItemsProcessed(state.iterations() * files().fieldLines);
}

// One read through the program's reader, an import through map.
void readWith(const QString& path, const LegacyKeyMap* map)
{
    DocumentSet set;
    if (!InitializeDocuments(set, path, map).ok)
        std::abort();
    benchmark::DoNotOptimize(set.data().size());
}

} // namespace

static void BM_BuildKeyMap(benchmark::State& state)
{
    for (auto _ : state) {
        QDWImport map;
        benchmark::DoNotOptimize(map.size());
    }
}
BENCHMARK(BM_BuildKeyMap)->Unit(benchmark::kMicrosecond);

static void BM_LookUpEveryKey(benchmark::State& state)
{
    const QDWImport map;
    const QStringList keys = map.keys();
    for (auto _ : state) {
        qsizetype n = 0;
        for (const QString& key : keys) {
            if (map.Exists(key))
                n += map.Item(key, false).size();
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
}
BENCHMARK(BM_LookUpEveryKey)->Unit(benchmark::kMicrosecond);

static void BM_ReadCurrentWorkFile(benchmark::State& state)
{
    readFile(state, files().current);
}
BENCHMARK(BM_ReadCurrentWorkFile)->Unit(benchmark::kMicrosecond);

// The reader's map is built on its first import and kept: here before the runs.
static void BM_ImportEveryKeyOnce(benchmark::State& state)
{
    benchmark::DoNotOptimize(QDWImport::shared().size());
    readFile(state, files().earlier);
}
BENCHMARK(BM_ImportEveryKeyOnce)->Unit(benchmark::kMicrosecond);

// The import as the user meets it, the first of a run, which builds the key
// map, against a current work file of as many lines, in paired rounds.
static void BM_ImportVersusRead(benchmark::State& state)
{
    files();
    q3bench::runPaired(
        state,
        [&] {
            const QDWImport map;
            readWith(files().earlier, &map);
        },
        [&] { readWith(files().current, nullptr); });
}
BENCHMARK(BM_ImportVersusRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The least any key map must do before the first import of a run: the keys of
// its compiled-in table, each put in a hash.
static void buildKeyIndex()
{
    const QByteArray bytes = QResource(QStringLiteral(":/import/keymap.tsv")).uncompressedData();
    QHash<QByteArrayView, qsizetype> index;
    qsizetype row = 0;
    for (QByteArrayView rest(bytes); !rest.isEmpty();) {
        qsizetype end = rest.indexOf('\n');
        if (end < 0)
            end = rest.size();
        const QByteArrayView line = rest.first(end);
        rest = rest.sliced(end < rest.size() ? end + 1 : end);
        if (!line.isEmpty() && line.front() != '#')
            index.insert(line.first(std::max<qsizetype>(line.indexOf('\t'), 0)), row++);
    }
    if (index.size() < 3000)
        std::abort();
    benchmark::DoNotOptimize(index.size());
}

// The first import of a run against its floor: the read of as many lines and
// the key index.
static void BM_ImportVersusReadAndKeyIndex(benchmark::State& state)
{
    files(); // the files made, and the key map's resource with them
    q3bench::runPaired(
        state,
        [&] {
            const QDWImport map;
            readWith(files().earlier, &map);
        },
        [&] {
            buildKeyIndex();
            readWith(files().current, nullptr);
        });
}
BENCHMARK(BM_ImportVersusReadAndKeyIndex)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// N lines of one zone switch: its words are joined N times into one field.
static void BM_ImportRepeatedZoneSwitch(benchmark::State& state)
{
    const QDWImport& map = QDWImport::shared();
    const QByteArray line("B130000050200=\"1\"\r\n");
    const QByteArray bytes = line.repeated(static_cast<qsizetype>(state.range(0)));
    for (auto _ : state) {
        WorkFile::Contents out;
        if (!WorkFile::parse(bytes, DocumentOptions{}, &map, &out))
            state.SkipWithError("import failed");
        benchmark::DoNotOptimize(out.data.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ImportRepeatedZoneSwitch)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
