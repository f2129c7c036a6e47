#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

using namespace q3;

class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondInstanceIsRefusedUntilTheFirstEnds()
    {
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("q3.lock"));
        auto first = std::make_unique<SingleInstance>(lock);
        QCOMPARE(first->acquire(), SingleInstance::Lock::Taken);
        SingleInstance second(lock);
        QCOMPARE(second.acquire(), SingleInstance::Lock::HeldByAnother);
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
        f.close();
        SingleInstance instance(lock);
        QCOMPARE(instance.acquire(), SingleInstance::Lock::Taken);
    }

    void lockOfAnotherProcessHoldsUntilItIsKilled()
    {
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("q3.lock"));
        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            SingleInstance held(lock);
            const char ok = held.acquire() == SingleInstance::Lock::Taken ? '1' : '0';
            (void)!::write(ready[1], &ok, 1);
            for (;;)
                ::pause(); // until killed: no clean-up runs
        }
        ::close(ready[1]);
        char ok = 0;
        QCOMPARE(::read(ready[0], &ok, 1), ssize_t(1));
        ::close(ready[0]);
        QCOMPARE(ok, '1');
        SingleInstance second(lock);
        QCOMPARE(second.acquire(), SingleInstance::Lock::HeldByAnother);
        ::kill(child, SIGKILL);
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
            QVERIFY(QFile::link(target, lock));
        } else if (what == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("q3.lock")));
        } else {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            lock = target + QStringLiteral("/q3.lock");
        }
        SingleInstance instance(lock);
        QString reason;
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
            QFile f(QStringLiteral(".debug"));
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(QStringLiteral(".debug")));
        }
        const bool present = SingleInstance::debugMarkerPresent();
        QDir::setCurrent(before);
        QTEST(present, "present");
    }

    void lockIsPerUser()
    {
        // In a folder of the user's own, or named with the user id in a shared one.
        const QString path = SingleInstance::defaultLockPath();
        const QFileInfo folder(QFileInfo(path).absolutePath());
        QVERIFY2(folder.ownerId() == ::getuid() || path.contains(QString::number(::getuid())), qPrintable(path));
        QVERIFY(folder.absoluteFilePath() != QDir::tempPath() || path.contains(QString::number(::getuid())));
    }

    // Where no runtime folder can be used (neither the one named nor the
    // temporary folder's), the lock goes to a folder of the user's own, made for
    // the user alone: never to a shared folder where another user's file could
    // stand in its place.
    void fallbackIsAFolderOfTheUsersOwn()
    {
        QTemporaryDir dir;
        const QString notAFolder = dir.filePath(QStringLiteral("file"));
        QFile file(notAFolder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QString cache = dir.filePath(QStringLiteral("cache"));
        const QList<QByteArray> names = {"XDG_RUNTIME_DIR", "TMPDIR", "XDG_CACHE_HOME"};
        QList<QByteArray> old;
        for (const QByteArray& name : names)
            old.append(qgetenv(name.constData()));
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

        QVERIFY2(path.startsWith(cache + QLatin1Char('/')), qPrintable(path));
        SingleInstance instance(path);
        QCOMPARE(instance.acquire(), SingleInstance::Lock::Taken);
        const QFileInfo folder(QFileInfo(path).absolutePath());
        QCOMPARE(folder.ownerId(), ::getuid());
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(folder.permissions() & others, QFile::Permissions());
        SingleInstance second(path);
        QCOMPARE(second.acquire(), SingleInstance::Lock::HeldByAnother);
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
