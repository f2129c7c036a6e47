#include "masters/ChoiceTables.h"
#include "masters/MasterTable.h"
#include "masters/ui/TablesHandOver.h"
#include "masters/ui/frmChoice.h"
#include "masters/ui/frmMaster.h"

#include "masters/TestFolders.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

#include <future>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace q3;

namespace {

// The lines of a picker opened with the tables still to come.
using OpenPicker = QStringList (*)();

QStringList choicePicker()
{
    frmChoice dialog;
    dialog.setTable(QStringLiteral("TBL_KOUZOU"));
    QStringList lines;
    for (int i = 0; i < dialog.List1()->count(); ++i)
        lines.append(dialog.List1()->item(i)->text());
    return lines;
}

QStringList ownerPicker()
{
    frmMaster dialog;
    dialog.setKind(PartyListKind::Owner);
    dialog.Load();
    QStringList lines;
    for (int i = 0; i < dialog.ListView1()->topLevelItemCount(); ++i)
        lines.append(dialog.ListView1()->topLevelItem(i)->text(0));
    return lines;
}

// A read with one owner and one construction table.
TablesRead aRead()
{
    TablesRead read;
    MasterRecord owner;
    owner.FullName = QStringLiteral("建築　花子");
    owner.IsShow1 = true;
    read.master.records.append(owner);
    ChoiceTable kouzou;
    kouzou.append(QStringLiteral("1"), QStringLiteral("木造（手渡し）"));
    read.choices.tables.append({QStringLiteral("TBL_KOUZOU"), kouzou, QString()});
    read.choices.failures.append(QStringLiteral("選択テーブル \"TBL_NOKI\" を読み込めませんでした。"));
    return read;
}

} // namespace

Q_DECLARE_METATYPE(OpenPicker)

class TestTablesHandOver : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        AwaitTables();
        InstallTables(TablesRead());
    }
    void cleanup() { AwaitTables(); }

    // A picker asked for before the read is done waits for it under the busy
    // pointer, then shows what was read; the failures go to the caller once.
    void aPickerWaitsForTheReadWithTheBusyPointer_data()
    {
        QTest::addColumn<OpenPicker>("open");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("choices") << OpenPicker(choicePicker) << QStringList{QStringLiteral("木造（手渡し）")};
        QTest::newRow("owners") << OpenPicker(ownerPicker) << QStringList{QString(), QStringLiteral("建築　花子")};
    }
    void aPickerWaitsForTheReadWithTheBusyPointer()
    {
        QFETCH(OpenPicker, open);
        QFETCH(QStringList, lines);
        test::TempFolders folders(false);
        // A deferred read runs when it is waited for, on the waiting thread.
        std::optional<Qt::CursorShape> pointer;
        std::future<TablesRead> read = std::async(std::launch::deferred, [&pointer] {
            const QCursor* c = QApplication::overrideCursor();
            pointer = c ? c->shape() : Qt::ArrowCursor;
            return aRead();
        });
        QList<QStringList> reported;
        ExpectTablesFrom(std::move(read), [&reported](const QStringList& failures) { reported.append(failures); });
        QVERIFY(!pointer);

        QCOMPARE(open(), lines);
        QCOMPARE(pointer, std::optional(Qt::WaitCursor));
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported.first(), aRead().choices.failures);
        open();
        QCOMPARE(reported.size(), 1);
    }

    // A read that failed is named in the log, and the tables are read from
    // their files when they are first used.
    void aFailedReadIsReadFromTheFiles()
    {
        test::TempFolders folders(false);
        QVERIFY(test::writeCp932(ChoiceTablePath(QStringLiteral("TBL_KOUZOU")), QStringLiteral("1,\"鉄骨造\"\r\n")));
        std::promise<TablesRead> failed;
        failed.set_exception(std::make_exception_ptr(std::runtime_error("disk gone")));
        QStringList reported{QStringLiteral("<none>")};
        ExpectTablesFrom(failed.get_future(), [&reported](const QStringList& failures) { reported = failures; });
        QTest::ignoreMessage(
            QtWarningMsg, "start-up: reading the tables beside the window failed (disk gone); they are read again");
        QCOMPARE(choicePicker(), QStringList{QStringLiteral("鉄骨造")});
        QVERIFY(reported.isEmpty());
    }
};

QTEST_MAIN(TestTablesHandOver)
#include "tst_tableshandover.moc"
