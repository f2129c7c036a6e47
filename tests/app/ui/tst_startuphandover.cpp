#include "app/ui/MainWiring.h"
#include "app/ui/frmMain.h"
#include "masters/ChoiceTables.h"
#include "masters/MasterTable.h"
#include "pages/PageLayouts.h"
#include "platform/SettingsFolder.h"
#include "platform/ui/MessageBox.h"

#include "masters/TestFolders.h"

#include <QTest>

#include <future>
#include <stdexcept>
#include <thread>

using namespace q3;

// Start-up's worker hands its read over as a value: the load step of the
// window takes it and installs it, or reads on the spot when there is none.
// One registry of layouts per program: the functions run in this order.
class TestStartupHandover : public QObject {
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

    // A read made on another thread while the window is built is the
    // program's once the load step has run: the master's records, the tables
    // with their failures named once the window shows, the layouts' registry.
    void readOfAnotherThreadIsInstalledByTheLoadStep()
    {
        const test::SettingsFolder settings;
        test::TempFolders folders(false);
        std::promise<StartUpRead> promise;
        frmMain main;
        WireMainWindow(main, promise.get_future());
        std::thread worker([&promise] {
            StartUpRead read;
            MasterRecord party;
            party.FullName = QStringLiteral("手渡し");
            read.master.records.append(party);
            read.choices = ReadChoiceTables();
            read.choices.failures.append(QStringLiteral("選択テーブル \"TBL_X\" を読み込めませんでした。"));
            read.layouts = std::make_unique<PageLayouts>();
            PageLayout own;
            own.name = QStringLiteral("SubHandedOver");
            read.layouts->add(own);
            promise.set_value(std::move(read));
        });
        main.Load();
        worker.join();
        QCOMPARE(MasterTable().size(), qsizetype(1));
        QCOMPARE(GetMaster(1).FullName, QStringLiteral("手渡し"));
        QVERIFY(GetChoiceTable(QStringLiteral("TBL_BENJO")));
        QVERIFY(PageLayouts::instance().find(QStringLiteral("SubHandedOver")));
        QVERIFY(main.currentPage());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTRY_COMPARE(shown_.size(), 1);
        QCOMPARE(shown_.first().text.count(QStringLiteral("TBL_X")), 1);
    }

    // A worker that failed leaves the load step to read the tables itself.
    void failedReadIsReadAgainInTheStep()
    {
        const test::SettingsFolder settings;
        test::TempFolders folders(false);
        QVERIFY(QDir().mkpath(folders.userCsv()));
        QVERIFY(test::writeCp932(MasterFilePath(),
            QStringLiteral("\"ﾖﾐﾅｵｼ\",\"読み直し\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                           "True,False,False,False,False,False\r\n")));
        std::promise<StartUpRead> promise;
        promise.set_exception(std::make_exception_ptr(std::runtime_error("disk gone")));
        frmMain main;
        WireMainWindow(main, promise.get_future());
        QTest::ignoreMessage(
            QtWarningMsg, "start-up: reading beside the window failed (disk gone); the load step reads again");
        main.Load();
        QCOMPARE(MasterTable().size(), qsizetype(1));
        QCOMPARE(GetMaster(1).FullName, QStringLiteral("読み直し"));
        QVERIFY(GetChoiceTable(QStringLiteral("TBL_BENJO")));
        QVERIFY(main.currentPage());
    }
};

QTEST_MAIN(TestStartupHandover)
#include "tst_startuphandover.moc"
