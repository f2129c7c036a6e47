#include "app/ui/MainWiring.h"
#include "app/ui/frmMain.h"
#include "masters/ChoiceTables.h"
#include "masters/MasterTable.h"
#include "platform/Settings.h"
#include "platform/ui/MessageBox.h"

#include "masters/TestFolders.h"

#include <QTemporaryDir>
#include <QTest>

using namespace q3;

class TestStartupTables : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { MessageBox::setResponderForTests({}); }

    // Tables that cannot be read neither hold up start-up nor pass unnoticed:
    // the window shows, and one message names each refused table once.
    void refusedTablesAreNamedOnceWhenTheWindowShows()
    {
        QTemporaryDir settings;
        Settings::setFolderForTests(settings.path());
        test::TempFolders folders(false);
        QVERIFY(test::makeRefusedFile(ChoiceTablePath(QStringLiteral("TBL_KABE")), QStringLiteral("fifo")));
        QVERIFY(test::makeRefusedFile(ChoiceTablePath(QStringLiteral("TBL_NOKI")), QStringLiteral("zero")));
        QVERIFY(test::makeRefusedFile(ChoiceTablePath(QStringLiteral("TBL_YANE")), QStringLiteral("large")));
        QVERIFY(test::writeBytes(MasterFilePath(), "\"\x81\"\r\n"));
        QList<MessageBox::Request> shown;
        MessageBox::setResponderForTests([&](const MessageBox::Request& r) {
            shown.append(r);
            return MessageBox::Answer::Ok;
        });

        frmMain main;
        WireMainWindow(main);
        main.Load();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(shown.first().icon, MessageBox::Icon::Critical);
        for (const char* name : {"TBL_KABE.csv", "TBL_NOKI.csv", "TBL_YANE.csv", "MASTER.csv"})
            QCOMPARE(shown.first().text.count(QLatin1String(name)), 1);
        QVERIFY(GetChoiceTable(QStringLiteral("TBL_BENJO")));
        QTest::qWait(50);
        QCOMPARE(shown.size(), 1);
    }
};

QTEST_MAIN(TestStartupTables)
#include "tst_startuptables.moc"
