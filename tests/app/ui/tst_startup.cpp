#include "app/ui/Startup.h"
#include "app/ui/frmMain.h"
#include "platform/Settings.h"
#include "platform/SettingsFolder.h"
#include "platform/SingleInstance.h"
#include "platform/ui/MessageBox.h"

#include "masters/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

using namespace q3;

class TestStartup : public QObject {
    Q_OBJECT
private:
    QList<MessageBox::Request> shown_;

private Q_SLOTS:
    void init()
    {
        shown_.clear();
        MessageBox::setResponderForTests([this](const MessageBox::Request& r) {
            shown_.append(r);
            return MessageBox::Answer::Ok;
        });
    }
    void cleanup() { MessageBox::setResponderForTests({}); }

    // Another instance ends the start without a word; a lock that cannot be
    // taken at all is named with its reason, and the start goes on.
    void singleInstanceStep()
    {
        QTemporaryDir dir;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path())); // no ./.debug here
        const QString lock = dir.filePath(QStringLiteral("q3.lock"));
        SingleInstance first(lock);
        QVERIFY(TakeSingleInstance(first));
        SingleInstance second(lock);
        const bool secondGoesOn = TakeSingleInstance(second);
        const QString blocked = dir.filePath(QStringLiteral("q3.lock/inside.lock"));
        SingleInstance unusable(blocked);
        const bool unusableGoesOn = TakeSingleInstance(unusable);
        QDir::setCurrent(before);

        QVERIFY(!secondGoesOn);
        QVERIFY(unusableGoesOn);
        QCOMPARE(shown_.size(), 1);
        QCOMPARE(shown_.first().icon, MessageBox::Icon::Critical);
        QVERIFY2(shown_.first().text.contains(blocked), qPrintable(shown_.first().text));
        QVERIFY2(shown_.first().text.contains(qt_error_string(ENOTDIR)), qPrintable(shown_.first().text));
    }

    // A settings file that is refused does not hold up the start: the window
    // shows with the default options, and one message names the file once.
    void refusedSettingsAreNamedOnceWhenTheWindowShows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("link to a device") << "device";
        QTest::newRow("sparse 4 GB file") << "large";
    }
    void refusedSettingsAreNamedOnceWhenTheWindowShows()
    {
        QFETCH(QString, kind);
        const test::SettingsFolder settings;
        test::TempFolders folders;
        const QString path = settings.filePath(QStringLiteral("QUENDRA3/QUENDRA3.ini"));
        QVERIFY(QDir(settings.path()).mkpath(QStringLiteral("QUENDRA3")));
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        } else if (kind == QLatin1String("device")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
        } else {
            QVERIFY(test::writeBytes(path, "[Options]\nOwnerCount=5\n"));
            QVERIFY(QFile(path).resize(4LL * 1024 * 1024 * 1024));
        }

        frmMain main;
        main.Load();
        NameRefusedSettings(main);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTRY_COMPARE(shown_.size(), 1);
        QCOMPARE(shown_.first().icon, MessageBox::Icon::Critical);
        QCOMPARE(shown_.first().text.count(path), 1);
        QCOMPARE(main.document().options().OwnerCount, DocumentOptions().OwnerCount);
        QTest::qWait(50);
        QCOMPARE(shown_.size(), 1);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
