/*
 * Checks the one-instance lock against real files, folders, links and a second process: who gets
 * it, when it is refused, when it cannot be had, and which path it takes by default. The lock
 * tests go through acquire() and its three results; the path tests set the environment or the
 * current folder, then ask for defaultLockPath(). Both of those settings belong to the whole
 * process, and a failing check returns from its function at once. So they are put back before the
 * results are compared, or by a destructor.
 */
#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace q3;

namespace {

// Environment variables set for the life of the object, then as they were.
class ScopedEnvironment {
public:
    // Notes the value found before each change, so one name may be set more than once. Only the
    // pointer to the name is kept: it must outlive the object, as a string literal does.
    void set(const char* name, const QByteArray& value) // a null value unsets
    {
        old_.append({name, qgetenv(name)});
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        // Undone from the last change to the first, so the oldest value wins. With a variable at
        // 1, set to 2 and then to 3, the list holds 1, 2; undoing puts back 2, then 1. The other
        // way round it would end at 2.
        for (auto it = old_.crbegin(); it != old_.crend(); ++it) {
            if (it->second.isNull())
                qunsetenv(it->first);
            else
                qputenv(it->first, it->second);
        }
    }

private:
    // A null value here records that the variable was not set, so it is unset again rather than
    // left empty.
    QList<std::pair<const char*, QByteArray>> old_;
};

// Masks a folder's permissions down to what the group and others may do. A mode of 0755 leaves 055
// and fails the comparison with no permissions; 0700 leaves nothing.
const auto others
    = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondInstanceIsRefusedUntilTheFirstEnds()
    {
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("q3.lock"));
        auto first = std::make_unique<SingleInstance>(lock);
        QCOMPARE(first->acquire(), SingleInstance::Lock::Taken);
        // Both objects live in this one process, so the refusal cannot rest on the process number
        // alone.
        SingleInstance second(lock);
        QCOMPARE(second.acquire(), SingleInstance::Lock::HeldByAnother);
        // Destroying the holder must give the lock up. The object refused before then tries again,
        // which shows that a refusal does not stick.
        first.reset();
        QCOMPARE(second.acquire(), SingleInstance::Lock::Taken);
    }

    void staleLockOfAGoneProcessIsTaken()
    {
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("q3.lock"));
        QFile f(lock);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A lock of this machine whose process no longer runs.
        f.write("999999999\nquendra3\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        // Closing flushes the buffered text. Without it acquire() could find the file still empty,
        // which is another case than a lock left behind.
        f.close();
        SingleInstance instance(lock);
        QCOMPARE(instance.acquire(), SingleInstance::Lock::Taken);
    }

    void lockOfAnotherProcessHoldsUntilItIsKilled()
    {
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("q3.lock"));
        // The pipe carries one byte from child to parent once the child has tried for the lock.
        // Without it the parent could get there first and take the lock itself.
        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        // The child must not leave this block: returning would run the rest of the tests a second
        // time in the copied process. pause() comes back after a handled signal, hence the loop
        // around it.
        if (child == 0) {
            SingleInstance held(lock);
            const char ok = held.acquire() == SingleInstance::Lock::Taken ? '1' : '0';
            (void)!::write(ready[1], &ok, 1);
            for (;;)
                ::pause(); // until killed: no clean-up runs
        }
        ::close(ready[1]);
        // The parent has closed its own writing end, so if the child dies before writing, read()
        // returns 0 and the test fails instead of waiting for ever.
        char ok = 0;
        QCOMPARE(::read(ready[0], &ok, 1), ssize_t(1));
        ::close(ready[0]);
        QCOMPARE(ok, '1');
        SingleInstance second(lock);
        QCOMPARE(second.acquire(), SingleInstance::Lock::HeldByAnother);
        ::kill(child, SIGKILL);
        // A killed child keeps its process number until it is waited for, and could still pass for
        // a running process. Collecting it first makes sure the holder is gone when the lock is
        // tried again.
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QCOMPARE(second.acquire(), SingleInstance::Lock::Taken);
    }

    // A lock that cannot be taken at all is told apart from one another
    // instance holds, and says why.
    void lockThatCannotBeTakenSaysWhy_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("a link in its place") << "link";
        QTest::newRow("a folder in its place") << "folder";
        QTest::newRow("a file in place of its folder") << "file as folder";
    }
    void lockThatCannotBeTakenSaysWhy()
    {
        QFETCH(QString, what);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("elsewhere"));
        QString lock = dir.filePath(QStringLiteral("q3.lock"));
        if (what == QLatin1String("link")) {
            // The link's target does not exist, so opening the path in the ordinary way would
            // create it. The last check of this test looks for just that file.
            QVERIFY(QFile::link(target, lock));
        } else if (what == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("q3.lock")));
        } else {
            // Here the target is a plain file and the lock's path runs beneath it, so the lock's
            // folder can be neither opened nor made.
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            lock = target + QStringLiteral("/q3.lock");
        }
        SingleInstance instance(lock);
        QString reason;
        // HeldByAnother would be wrong here, since no instance is running.
        QCOMPARE(instance.acquire(&reason), SingleInstance::Lock::Unavailable);
        QVERIFY(!reason.isEmpty());
        if (what == QLatin1String("link"))
            QVERIFY(!QFileInfo::exists(target)); // never through the link
    }

    void debugMarker_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("present");
        QTest::newRow("plain file") << QStringLiteral("file") << true;
        QTest::newRow("folder of that name") << QStringLiteral("folder") << false;
        QTest::newRow("none") << QStringLiteral("none") << false;
    }
    void debugMarker()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        if (kind == QLatin1String("file")) {
            // The file stays empty: being there as a plain file is enough, whatever it holds.
            QFile f(QStringLiteral(".debug"));
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(QStringLiteral(".debug")));
        }
        // Read while the temporary folder is current, then compared only after the old one is
        // back, so a failing row does not move the tests after it.
        const bool present = SingleInstance::debugMarkerPresent();
        QDir::setCurrent(before);
        QTEST(present, "present");
    }

    void lockIsPerUser()
    {
        // In a folder of the user's own, or named with the user id in a shared one.
        // A folder not made yet is made by the first lock, in one of the user's.
        const QString path = SingleInstance::defaultLockPath();
        // Climbs from the lock's folder to the nearest one that exists, as that one's owner
        // decides who can make the missing ones. If neither .cache nor the folder in it is there
        // yet, this ends at the home folder.
        QFileInfo folder(QFileInfo(path).absolutePath());
        while (!folder.exists() && !folder.isRoot())
            folder.setFile(folder.absolutePath());
        QVERIFY2(folder.ownerId() == ::getuid() || path.contains(QString::number(::getuid())), qPrintable(path));
        // Ownership alone does not settle it for the temporary folder itself: run as root, the
        // test owns that folder though all users share it. There the path must carry the user id.
        QVERIFY(folder.absoluteFilePath() != QDir::tempPath() || path.contains(QString::number(::getuid())));
    }

    // Where no runtime folder can be used (neither the one named nor the
    // temporary folder's), the lock goes to a folder of the user's own, made for
    // the user alone: never to a shared folder where another user's file could
    // stand in its place.
    void fallbackIsAFolderOfTheUsersOwn()
    {
        QTemporaryDir dir;
        // A plain file stands in for both folders: the path exists, but nothing can be made in it.
        const QString notAFolder = dir.filePath(QStringLiteral("file"));
        QFile file(notAFolder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QString cache = dir.filePath(QStringLiteral("cache"));
        const QList<QByteArray> names = {"XDG_RUNTIME_DIR", "TMPDIR", "XDG_CACHE_HOME"};
        QList<QByteArray> old;
        for (const QByteArray& name : names)
            old.append(qgetenv(name.constData()));
        // The test's own temporary folder was made above, before TMPDIR is pointed at something
        // unusable.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(notAFolder));
        qputenv("TMPDIR", QFile::encodeName(notAFolder));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
        const QString path = SingleInstance::defaultLockPath();
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (old.at(i).isNull())
                qunsetenv(names.at(i).constData());
            else
                qputenv(names.at(i).constData(), old.at(i));
        }

        // The slash keeps a neighbour whose name merely begins with "cache" from passing.
        QVERIFY2(path.startsWith(cache + QLatin1Char('/')), qPrintable(path));
        SingleInstance instance(path);
        QCOMPARE(instance.acquire(), SingleInstance::Lock::Taken);
        // Looked at after acquire(), because the folder need not exist before the lock is taken.
        const QFileInfo folder(QFileInfo(path).absolutePath());
        QCOMPARE(folder.ownerId(), ::getuid());
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(folder.permissions() & others, QFile::Permissions());
        SingleInstance second(path);
        QCOMPARE(second.acquire(), SingleInstance::Lock::HeldByAnother);
    }

    // The lock's folder is used only as a folder of the user's own: a real
    // folder (not a link), the user's, that no one else may use; a missing one
    // is made so. Anything else leaves the lock Unavailable, with a reason that
    // names the folder, and nothing is made through a link.
    void lockFolderMustBeTheUsersOwn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("taken");
        QTest::newRow("missing") << "missing" << true;
        QTest::newRow("private folder") << "private" << true;
        QTest::newRow("folder others may read") << "0755" << false;
        QTest::newRow("folder its group may enter") << "0710" << false;
        QTest::newRow("world-writable folder") << "1777" << false;
        QTest::newRow("link to a private folder") << "link private" << false;
        QTest::newRow("link to a world-writable folder") << "link 1777" << false;
        QTest::newRow("folder of another user") << "other user" << false;
    }
    void lockFolderMustBeTheUsersOwn()
    {
        QFETCH(QString, kind);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("cache/QUENDRA3"));
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
        // The folder really made: for the link rows it is the link's target, otherwise the lock's
        // folder itself. Modes are set on it, and the last check looks inside it.
        const QString made = kind.startsWith(QLatin1String("link")) ? elsewhere : folder;
        QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
        if (kind != QLatin1String("missing"))
            QVERIFY(QDir().mkdir(made));
        const QByteArray name = QFile::encodeName(made);
        // Modes are set by chmod because those given by mkdir depend on the umask. Matching the
        // end of the name serves the plain and the link rows alike, and "0710" is read as octal,
        // which leaves the group only the right to enter.
        if (kind.endsWith(QLatin1String("private")))
            QCOMPARE(::chmod(name.constData(), 0700), 0);
        else if (kind.endsWith(QLatin1String("1777")))
            QCOMPARE(::chmod(name.constData(), 01777), 0);
        else if (kind == QLatin1String("0755") || kind == QLatin1String("0710"))
            QCOMPARE(::chmod(name.constData(), mode_t(kind.toUInt(nullptr, 8))), 0);
        if (kind.startsWith(QLatin1String("link")))
            QVERIFY(QFile::link(elsewhere, folder));
        if (kind == QLatin1String("other user")) {
            // With mode 0700 the owner is the only thing wrong with this folder. Giving it away
            // normally takes root, so for other users the row is skipped rather than failed.
            QCOMPARE(::chmod(name.constData(), 0700), 0);
            if (::chown(name.constData(), 65534, 65534) != 0)
                QSKIP("a folder of another user needs the right to give it away");
        }

        SingleInstance instance(folder + QStringLiteral("/quendra3.lock"));
        QString reason;
        // Compares two truth values, so a refusal of either sort passes here; the check for
        // Unavailable further down narrows it.
        QCOMPARE(instance.acquire(&reason) == SingleInstance::Lock::Taken, taken);
        if (taken) {
            QCOMPARE(QFileInfo(folder).permissions() & others, QFile::Permissions());
            QVERIFY(QFileInfo(folder + QStringLiteral("/quendra3.lock")).isFile());
            return;
        }
        // A second try, this time without asking for the reason, must end the same way.
        QCOMPARE(instance.acquire(), SingleInstance::Lock::Unavailable);
        // For the link rows this is the path of the link, not of its target.
        QVERIFY2(reason.contains(folder), qPrintable(reason));
        QVERIFY(!QFileInfo::exists(made + QStringLiteral("/quendra3.lock")));
    }

    // The lock's folder from the environment: the runtime folder where it is the
    // user's own, else the cache folder; relative paths count as unset.
    void lockFolderFromTheEnvironment_data()
    {
        QTest::addColumn<QString>("runtime"); // "-": unset
        QTest::addColumn<QString>("cache");
        QTest::addColumn<QString>("expected"); // under the temporary folder, which is also HOME
        // "@" becomes the temporary home folder, so "@/run" is an absolute path while "run" stays
        // relative.
        QTest::newRow("private runtime folder") << "@/run"
                                                << "@/xdgcache"
                                                << "run/quendra3.lock";
        QTest::newRow("relative runtime and cache") << "run"
                                                    << "xdgcache"
                                                    << ".cache/QUENDRA3/quendra3.lock";
        QTest::newRow("runtime folder others may use") << "@/shared"
                                                       << "@/xdgcache"
                                                       << "xdgcache/QUENDRA3/quendra3.lock";
        // The link leads to the private folder that the first row accepts, so only its being a
        // link can rule it out.
        QTest::newRow("runtime folder a link") << "@/link"
                                               << "-"
                                               << ".cache/QUENDRA3/quendra3.lock";
        QTest::newRow("no runtime folder") << "-"
                                           << "@/xdgcache"
                                           << "xdgcache/QUENDRA3/quendra3.lock";
        QTest::newRow("nothing set") << "-"
                                     << "-"
                                     << ".cache/QUENDRA3/quendra3.lock";
        QTest::newRow("empty") << ""
                               << ""
                               << ".cache/QUENDRA3/quendra3.lock";
    }
    void lockFolderFromTheEnvironment()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, cache);
        QFETCH(QString, expected);
        QTemporaryDir home;
        // Kept apart from the home folder, so a relative path used by mistake shows up as an entry
        // here.
        QTemporaryDir work; // the current folder, where nothing may be made
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("run")));
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("shared")));
        QCOMPARE(::chmod(QFile::encodeName(home.filePath(QStringLiteral("run"))).constData(), 0700), 0);
        QCOMPARE(::chmod(QFile::encodeName(home.filePath(QStringLiteral("shared"))).constData(), 01777), 0);
        QVERIFY(QFile::link(home.filePath(QStringLiteral("run")), home.filePath(QStringLiteral("link"))));
        const auto value = [&](const QString& v) {
            return v == QLatin1String("-") ? QByteArray() : QFile::encodeName(QString(v).replace(u'@', home.path()));
        };
        // Declared after both folders and so destroyed before them: the variables are back before
        // the folders they name are removed.
        ScopedEnvironment environment;
        // Sends the fallback under .cache into the temporary folder instead of the real home of
        // whoever runs the test.
        environment.set("HOME", QFile::encodeName(home.path()));
        environment.set("XDG_RUNTIME_DIR", value(runtime));
        environment.set("XDG_CACHE_HOME", value(cache));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
        const QString path = SingleInstance::defaultLockPath();
        SingleInstance instance(path);
        const SingleInstance::Lock lock = instance.acquire();
        // Listed with hidden entries, since a stray .cache would otherwise go unseen, and after
        // acquire(), which may make folders as well.
        const QStringList madeHere
            = QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QDir::setCurrent(before);
        QCOMPARE(path, home.filePath(expected));
        QCOMPARE(lock, SingleInstance::Lock::Taken);
        QCOMPARE(madeHere, QStringList());
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
