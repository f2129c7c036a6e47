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
        QVERIFY(first->acquire());
        SingleInstance second(lock);
        QVERIFY(!second.acquire());
        first.reset();
        QVERIFY(second.acquire());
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
        QVERIFY(instance.acquire());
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
            const char ok = held.acquire() ? '1' : '0';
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
        QVERIFY(!second.acquire());
        ::kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(second.acquire());
    }

    void lockIsNeverTakenThroughALink()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("elsewhere"));
        const QString lock = dir.filePath(QStringLiteral("q3.lock"));
        QVERIFY(QFile::link(target, lock));
        SingleInstance instance(lock);
        QVERIFY(!instance.acquire());
        QVERIFY(!QFileInfo::exists(target));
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
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
