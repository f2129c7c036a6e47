#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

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
