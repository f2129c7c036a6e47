#include "platform/SafeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace q3;

namespace {

// A device that accepts a few bytes and then fails, like a full disk.
class FullDisk : public QIODevice {
public:
    explicit FullDisk(QIODevice* target, qint64 room)
        : target_(target)
        , room_(room)
    {
        open(WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        if (room_ <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 n = qMin(len, room_);
        room_ -= n;
        return target_->write(data, n);
    }

private:
    QIODevice* target_;
    qint64 room_;
};

// A device that passes some bytes to the file and then ends its process, like a
// kill in the middle of a save.
class KilledWriter : public QIODevice {
public:
    explicit KilledWriter(QIODevice* target)
        : target_(target)
    {
        open(WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        target_->write(data, qMin<qint64>(len, 100));
        qobject_cast<QFileDevice*>(target_)->flush();
        ::raise(SIGKILL);
        return -1;
    }

private:
    QIODevice* target_;
};

// What a write in a child process came to: 0 written, 1 refused with a message,
// 2 refused without one, 128 + n killed by signal n.
int writeInChild(const std::function<void()>& prepare, const QString& path, const QByteArray& bytes)
{
    const pid_t pid = fork();
    if (pid == 0) {
        prepare();
        QString error;
        const bool ok = SafeFile::write(path, bytes, &error);
        _exit(ok ? 0 : error.isEmpty() ? 2 : 1);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// What stands at path: its kind and, for a regular file, its bytes.
QByteArray describeNode(const QString& path)
{
    struct stat st { };
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        return "missing";
    if (S_ISFIFO(st.st_mode))
        return "fifo";
    if (S_ISCHR(st.st_mode))
        return "character device";
    if (S_ISLNK(st.st_mode))
        return "link to " + QFile::encodeName(QFileInfo(path).symLinkTarget());
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? "file " + f.readAll() : "unreadable";
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

class TestSafeFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { SafeFile::setDeviceWrapperForTests({}); }

    void writesNewAndReplacesOld()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.q3w"));
        QVERIFY(SafeFile::write(path, "one"));
        QCOMPARE(readAll(path), QByteArray("one"));
        QVERIFY(SafeFile::write(path, "two\r\n"));
        QCOMPARE(readAll(path), QByteArray("two\r\n"));
    }

    void fullDiskKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.q3w"));
        QVERIFY(SafeFile::write(path, "original contents"));
        SafeFile::setDeviceWrapperForTests([](QIODevice* target) { return std::make_unique<FullDisk>(target, 4); });
        QString error;
        QVERIFY(!SafeFile::write(path, QByteArray(100000, 'x'), &error));
        QVERIFY(error.contains(QStringLiteral("No space left on device")));
        QCOMPARE(readAll(path), QByteArray("original contents"));
    }

    void readOnlyTargetKeptAndReported()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ro.q3w"));
        QVERIFY(SafeFile::write(path, "keep"));
        QFile::setPermissions(path, QFile::ReadOwner);
        QString error;
        QVERIFY(!SafeFile::write(path, "lost", &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readAll(path), QByteArray("keep"));
    }

    // Every way a save can fail leaves what stood at the target as it was and is
    // reported; the size limit neither kills the program nor leaves a short file.
    void failedWritesKeepTheTarget_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("outcome");
        QTest::newRow("normal save") << "normal" << 0;
        QTest::newRow("full device, failing on the last flush") << "full device" << 1;
        QTest::newRow("file-size limit") << "size limit" << 1;
        QTest::newRow("read-only file") << "read-only file" << 1;
        QTest::newRow("read-only folder") << "read-only folder" << 1;
        QTest::newRow("fifo target") << "fifo" << 1;
        QTest::newRow("device target") << "device" << 1;
    }
    void failedWritesKeepTheTarget()
    {
        QFETCH(QString, how);
        QFETCH(int, outcome);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("house.Q3W"));
        const QByteArray old = QByteArray("_DOCUMENT=0\r\n").repeated(200);
        QVERIFY(SafeFile::write(path, old));
        // Under the 16 KiB buffer: only the last flush meets the error.
        const QByteArray bytes = QByteArray("S000001=\"x\"\r\n").repeated(700);
        std::function<void()> prepare = [] {};
        if (how == QLatin1String("full device")) {
            prepare = [] {
                SafeFile::setDeviceWrapperForTests([](QIODevice*) {
                    auto device = std::make_unique<QFile>(QStringLiteral("/dev/full"));
                    device->open(QIODevice::WriteOnly);
                    return device;
                });
            };
        } else if (how == QLatin1String("size limit")) {
            prepare = [] {
                std::signal(SIGXFSZ, SIG_DFL);
                const rlimit limit{4096, 4096};
                setrlimit(RLIMIT_FSIZE, &limit);
            };
        } else if (how == QLatin1String("read-only file")) {
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        } else if (how == QLatin1String("read-only folder")) {
            QFile::setPermissions(dir.path(),
                QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                    | QFile::ExeOther);
            // Permissions do not stop root: the write runs as nobody.
            prepare = [] {
                if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                    _exit(3);
            };
        } else if (how == QLatin1String("fifo")) {
            QFile::remove(path);
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        } else if (how == QLatin1String("device")) {
            QFile::remove(path);
            // A node of the null device where root may make one, else a link to it.
            if (mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
        }
        const QByteArray before = describeNode(path);
        QCOMPARE(writeInChild(prepare, path, bytes), outcome);
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (outcome == 0)
            QCOMPARE(describeNode(path), "file " + bytes);
        else
            QCOMPARE(describeNode(path), before);
        // Nothing of the failed write stays beside the target.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("house.Q3W")});
    }

    void readTakesRegularFilesWithinTheCap_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("ok");
        QTest::newRow("regular file") << "file" << true;
        QTest::newRow("link to a regular file") << "link" << true;
        QTest::newRow("at the cap") << "cap" << true;
        QTest::newRow("over the cap") << "over" << false;
        QTest::newRow("missing") << "missing" << false;
        QTest::newRow("folder") << "folder" << false;
        QTest::newRow("fifo") << "fifo" << false;
        QTest::newRow("link to /dev/zero") << "zero" << false;
    }
    void readTakesRegularFilesWithinTheCap()
    {
        QFETCH(QString, how);
        QFETCH(bool, ok);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("t.csv"));
        const QString path = dir.filePath(QStringLiteral("x.csv"));
        const QByteArray contents(100, 'a');
        QVERIFY(SafeFile::write(file, contents));
        qint64 cap = 1000;
        if (how == QLatin1String("file") || how == QLatin1String("cap") || how == QLatin1String("over")) {
            QVERIFY(SafeFile::write(path, contents));
            cap = how == QLatin1String("file") ? 1000 : how == QLatin1String("cap") ? 100 : 99;
        } else if (how == QLatin1String("link")) {
            QVERIFY(QFile::link(file, path));
        } else if (how == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("x.csv")));
        } else if (how == QLatin1String("fifo")) {
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        } else if (how == QLatin1String("zero")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        }
        QByteArray bytes = "stale";
        QString error;
        QCOMPARE(SafeFile::read(path, cap, &bytes, &error), ok);
        QCOMPARE(bytes, ok ? contents : QByteArray());
        QCOMPARE(error.isEmpty(), ok);
        if (!ok)
            QVERIFY(error.contains(path));
    }

    void readTakesAllOfAFileLargerThanItsStatedSize()
    {
        // A kernel file states no size but holds text: all of it is read,
        // and the cap still holds.
        const QString status = QStringLiteral("/proc/self/status");
        if (QFileInfo(status).size() != 0)
            QSKIP("no file here states a size of 0");
        QByteArray bytes;
        QVERIFY(SafeFile::read(status, 1 << 20, &bytes));
        QVERIFY(bytes.startsWith("Name:"));
        QVERIFY(bytes.contains("\nPid:"));
        QString error;
        QVERIFY(!SafeFile::read(status, 8, &bytes, &error));
        QVERIFY(bytes.isEmpty());
        QVERIFY(error.contains(status));
    }

    // A save looks at one name beside its target, its own temporary: the user's
    // copies stay, whatever they are called and hold.
    void saveLeavesEverythingButItsOwnTemporary()
    {
        QTemporaryDir dir;
        const QByteArray work = "_DOCUMENT=0\r\n_FORMAT=1\r\n";
        const QStringList kept = {QStringLiteral("house.Q3W.backup"), QStringLiteral("house.Q3W.Ab3dE9"),
            QStringLiteral("plan.Q3W.241201"), QStringLiteral("plan.Q3W.orig01"),
            QStringLiteral(".other.Q3W.quendra3-save"), QStringLiteral("house.Q3W.quendra3-save")};
        for (const QString& name : kept)
            QVERIFY(SafeFile::write(dir.filePath(name), work));
        QVERIFY(QFile::copy(dir.filePath(QStringLiteral("house.Q3W.backup")),
            dir.filePath(QStringLiteral(".house.Q3W.quendra3-save"))));
        QVERIFY(SafeFile::write(dir.filePath(QStringLiteral("house.Q3W")), work));
        QVERIFY(SafeFile::write(dir.filePath(QStringLiteral("plan.Q3W")), work));
        QStringList expected = kept;
        expected << QStringLiteral("house.Q3W") << QStringLiteral("plan.Q3W");
        expected.sort();
        QCOMPARE(QDir(dir.path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
            expected);
        for (const QString& name : kept)
            QCOMPARE(readAll(dir.filePath(name)), work);
    }

    // A write killed before its rename leaves its temporary beside the file it
    // replaces (for a link, beside the link's target) and the old file whole; the
    // next write of that file takes the temporary's name again and leaves nothing.
    void leftoverOfAKilledWriteGoesAtTheNextWrite_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("file") << false;
        QTest::newRow("link to a file in another folder") << true;
    }
    void leftoverOfAKilledWriteGoesAtTheNextWrite()
    {
        QFETCH(bool, throughLink);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
        const QString file = dir.filePath(throughLink ? QStringLiteral("real/house.Q3W") : QStringLiteral("house.Q3W"));
        const QString path = dir.filePath(QStringLiteral("house.Q3W"));
        QVERIFY(SafeFile::write(file, "old"));
        if (throughLink)
            QVERIFY(QFile::link(file, path));
        const auto killedMidWrite = [] {
            SafeFile::setDeviceWrapperForTests(
                [](QIODevice* target) { return std::make_unique<KilledWriter>(target); });
        };
        QCOMPARE(writeInChild(killedMidWrite, path, QByteArray(100000, 'x')), 128 + SIGKILL);
        const QString leftover = QFileInfo(file).absolutePath() + QStringLiteral("/.house.Q3W.quendra3-save");
        QVERIFY(QFileInfo(leftover).isFile());
        QCOMPARE(readAll(file), QByteArray("old"));

        QVERIFY(SafeFile::write(path, "new"));
        QCOMPARE(readAll(file), QByteArray("new"));
        QVERIFY(!QFileInfo::exists(leftover));
        QCOMPARE(QFileInfo(path).isSymLink(), throughLink);
    }

    // Every name the file system takes saves, up to its 255 bytes: a long one
    // gets a shorter temporary of the same pattern, cut between characters,
    // that a write cut short leaves and the next write of that file removes.
    // Another long name that begins alike has a temporary of its own.
    void longNamesSaveAndTheirLeftoverGoes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shortened");
        const QString kanji(80, QChar(0x8a2d)); // 設, 3 bytes in UTF-8
        QTest::newRow("240 bytes") << QString(236, u'a') + QStringLiteral(".Q3W") << false;
        QTest::newRow("241 bytes") << QString(237, u'a') + QStringLiteral(".Q3W") << true;
        QTest::newRow("80 kanji and .Q3W, 244 bytes") << kanji + QStringLiteral(".Q3W") << true;
        QTest::newRow("255 bytes") << QStringLiteral("a") + QString(84, QChar(0x8a2d)) + QStringLiteral(".Q") << true;
        QTest::newRow("4-byte characters, 255 bytes")
            << QStringLiteral("abc") + QString(63, u'x').replace(u'x', QStringLiteral("😀")) << true;
    }
    void longNamesSaveAndTheirLeftoverGoes()
    {
        QFETCH(QString, name);
        QFETCH(bool, shortened);
        QVERIFY(QFile::encodeName(name).size() <= 255);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QFile sample(QStringLiteral(Q3_TEST_DATA_DIR "/workfile/roundtrip.q3w"));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        const QByteArray work = sample.readAll();
        QVERIFY(SafeFile::write(path, "old"));
        const auto killedMidWrite = [] {
            SafeFile::setDeviceWrapperForTests(
                [](QIODevice* target) { return std::make_unique<KilledWriter>(target); });
        };
        QCOMPARE(writeInChild(killedMidWrite, path, work), 128 + SIGKILL);
        const QDir folder(dir.path());
        const auto entries
            = [&] { return folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot); };
        QStringList left = entries();
        left.removeOne(name);
        QCOMPARE(left.size(), 1);
        const QString temporary = left.first();
        const QByteArray bytes = QFile::encodeName(temporary);
        QVERIFY(bytes.size() <= 255);
        QCOMPARE(QFile::encodeName(QFile::decodeName(bytes)), bytes); // cut between characters
        QVERIFY(!temporary.contains(QChar::ReplacementCharacter));
        QVERIFY(temporary.endsWith(QStringLiteral(".quendra3-save")));
        if (shortened) {
            const QString digest = QString::fromLatin1(
                QCryptographicHash::hash(QFile::encodeName(name), QCryptographicHash::Sha256).toHex().first(16));
            QVERIFY2(temporary.endsWith(u'~' + digest + QStringLiteral(".quendra3-save")), qPrintable(temporary));
            QVERIFY(name.startsWith(temporary.sliced(1, temporary.size() - 1 - 1 - 16 - 14)));
        } else {
            QCOMPARE(temporary, u'.' + name + QStringLiteral(".quendra3-save"));
        }

        // A long name that begins like this one: its own temporary, and it leaves ours alone.
        const QString other = name.first(name.size() - (name.back().isLowSurrogate() ? 2 : 1)) + u'X';
        QVERIFY(SafeFile::write(dir.filePath(other), "other"));
        QVERIFY(entries().contains(temporary));

        QVERIFY(SafeFile::write(path, work));
        QByteArray back;
        QVERIFY(SafeFile::read(path, 1 << 20, &back));
        QCOMPARE(back, work);
        QStringList expected{name, other};
        expected.sort();
        QCOMPARE(entries(), expected);
    }

    // Something else under the temporary's name stops the write: it is neither
    // followed nor removed, and the target stays as it was.
    void temporaryNameHeldByOtherThanAFileStopsTheWrite_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("link to a file") << "link";
        QTest::newRow("link to nothing") << "dangling";
        QTest::newRow("folder") << "folder";
    }
    void temporaryNameHeldByOtherThanAFileStopsTheWrite()
    {
        QFETCH(QString, what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("house.Q3W"));
        const QString temporary = dir.filePath(QStringLiteral(".house.Q3W.quendra3-save"));
        const QString victim = dir.filePath(QStringLiteral("victim"));
        QVERIFY(SafeFile::write(path, "old"));
        if (what == QLatin1String("link")) {
            QVERIFY(SafeFile::write(victim, "mine"));
            QVERIFY(QFile::link(victim, temporary));
        } else if (what == QLatin1String("dangling")) {
            QVERIFY(QFile::link(victim, temporary));
        } else {
            QVERIFY(QDir(dir.path()).mkdir(QFileInfo(temporary).fileName()));
        }
        const QByteArray before = describeNode(temporary);
        QString error;
        QVERIFY(!SafeFile::write(path, "new", &error));
        QVERIFY2(error.contains(temporary), qPrintable(error));
        QCOMPARE(readAll(path), QByteArray("old"));
        QCOMPARE(describeNode(temporary), before);
        QCOMPARE(describeNode(victim), what == QLatin1String("link") ? QByteArray("file mine") : QByteArray("missing"));
    }

    void replacedFileKeepsItsPermissions()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("house.Q3W"));
        QVERIFY(SafeFile::write(path, "old"));
        const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(path, mode));
        QVERIFY(SafeFile::write(path, "new"));
        QCOMPARE(readAll(path), QByteArray("new"));
        QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), mode);
    }

    void missingFolderFails()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!SafeFile::write(dir.filePath(QStringLiteral("no/such/dir/x.csv")), "x", &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
