#include "app/ui/DocumentTreeView.h"
#include "app/ui/MainWiring.h"
#include "app/ui/frmMain.h"
#include "masters/ChoiceTables.h"
#include "masters/MasterTable.h"
#include "masters/TablesRead.h"
#include "pages/PageLayouts.h"
#include "pages/ui/PageSwitcher.h"
#include "pages/ui/SubForm.h"
#include "platform/Settings.h"
#include "platform/SettingsFolder.h"
#include "platform/ui/MessageBox.h"

#include "masters/TestFolders.h"

#include <QComboBox>
#include <QTest>

#include <future>
#include <optional>
#include <stdexcept>
#include <thread>

using namespace q3;

namespace {

// Counts the paint events of a window.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(int* paints)
        : paints_(paints)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++*paints_;
        return false;
    }

private:
    int* paints_;
};

} // namespace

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

    // A read made on other threads while the window is built is the
    // program's once the load step has run: the master's records, the tables
    // with their failures named once the window shows, the layouts' registry.
    void readOfAnotherThreadIsInstalledByTheLoadStep()
    {
        const test::SettingsFolder settings;
        test::TempFolders folders(false);
        std::promise<std::unique_ptr<PageLayouts>> layouts;
        std::promise<TablesRead> tables;
        frmMain main;
        WireMainWindow(main, {layouts.get_future(), tables.get_future()});
        std::thread worker([&layouts, &tables] {
            TablesRead read;
            MasterRecord party;
            party.FullName = QStringLiteral("手渡し");
            read.master.records.append(party);
            read.choices = ReadChoiceTables();
            read.choices.failures.append(QStringLiteral("選択テーブル \"TBL_X\" を読み込めませんでした。"));
            auto registry = std::make_unique<PageLayouts>();
            PageLayout own;
            own.name = QStringLiteral("SubHandedOver");
            registry->add(own);
            layouts.set_value(std::move(registry));
            tables.set_value(std::move(read));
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

    // Neither the load step nor the window's first paint waits for the tables:
    // they come in at their first use, as when a page fills its lists from
    // them, or once the window has been painted; a refused table is named
    // then, once.
    void theFirstPaintDoesNotWaitForTheTables_data()
    {
        QTest::addColumn<int>("owners");
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("pageWithLists");
        QTest::newRow("painted") << 1 << "Sub000" << false;
        QTest::newRow("painted, 5 owners") << 5 << "Sub000_1" << false;
        QTest::newRow("painted, 8 owners") << 8 << "Sub000_2" << false;
        QTest::newRow("a page with lists") << 1 << "Sub000" << true;
    }
    void theFirstPaintDoesNotWaitForTheTables()
    {
        QFETCH(int, owners);
        QFETCH(QString, root);
        QFETCH(bool, pageWithLists);
        const test::SettingsFolder settings;
        Settings::write(QStringLiteral("Options"), QStringLiteral("OwnerCount"), owners);
        test::TempFolders folders(false);
        frmMain main;
        int paints = 0;
        PaintCounter counter(&paints);
        main.installEventFilter(&counter);
        // A deferred read runs when it is first waited for.
        std::optional<int> paintsBeforeRead;
        std::future<TablesRead> tables = std::async(std::launch::deferred, [&] {
            paintsBeforeRead = paints;
            TablesRead read;
            read.choices = ReadChoiceTables();
            ChoiceTable shikaku;
            shikaku.append(QStringLiteral("1"), QStringLiteral("一級（手渡し）"));
            read.choices.tables[ChoiceTableNames().indexOf(QStringLiteral("TBL_SHIKAKU"))].table = shikaku;
            read.choices.failures.append(QStringLiteral("選択テーブル \"TBL_X\" を読み込めませんでした。"));
            return read;
        });
        WireMainWindow(main, {{}, std::move(tables)});
        main.Load();
        QVERIFY(main.currentPage());
        QCOMPARE(main.currentPage()->objectName(), root);
        QVERIFY(!paintsBeforeRead);

        if (pageWithLists) {
            main.documentTree().pages().ChangeSubForm(QStringLiteral("Sub001_1"));
            const auto* combo = main.currentPage()->findChild<QComboBox*>(QStringLiteral("S001001"));
            QVERIFY(combo);
            QCOMPARE(combo->count(), 1);
            QCOMPARE(combo->itemText(0), QStringLiteral("一級（手渡し）"));
            QCOMPARE(paintsBeforeRead, std::optional(0));
        }
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTRY_VERIFY(paintsBeforeRead);
        if (!pageWithLists)
            QVERIFY(*paintsBeforeRead > 0);
        QTRY_COMPARE(shown_.size(), 1);
        QCOMPARE(shown_.first().text.count(QStringLiteral("TBL_X")), 1);
        QTest::qWait(50);
        QCOMPARE(shown_.size(), 1);
    }

    // A read still expected when the window goes is taken then: its worker
    // ends while the program is whole, not among the program's last acts.
    void aReadStillExpectedIsTakenWhenTheWindowGoes()
    {
        const test::SettingsFolder settings;
        test::TempFolders folders(false);
        bool read = false;
        {
            frmMain main;
            WireMainWindow(main, {{}, std::async(std::launch::deferred, [&read] {
                                      read = true;
                                      return TablesRead();
                                  })});
            main.Load();
            QVERIFY(TablesExpected());
        }
        QVERIFY(read);
        QVERIFY(!TablesExpected());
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
        std::promise<std::unique_ptr<PageLayouts>> layouts;
        layouts.set_exception(std::make_exception_ptr(std::runtime_error("disk gone")));
        std::promise<TablesRead> tables;
        tables.set_exception(std::make_exception_ptr(std::runtime_error("disk gone")));
        frmMain main;
        WireMainWindow(main, {layouts.get_future(), tables.get_future()});
        QTest::ignoreMessage(QtWarningMsg,
            "start-up: reading the layouts beside the window failed (disk gone); they are read on first use");
        QTest::ignoreMessage(
            QtWarningMsg, "start-up: reading the tables beside the window failed (disk gone); they are read again");
        main.Load();
        QCOMPARE(MasterTable().size(), qsizetype(1));
        QCOMPARE(GetMaster(1).FullName, QStringLiteral("読み直し"));
        QVERIFY(GetChoiceTable(QStringLiteral("TBL_BENJO")));
        QVERIFY(main.currentPage());
    }
};

QTEST_MAIN(TestStartupHandover)
#include "tst_startuphandover.moc"
