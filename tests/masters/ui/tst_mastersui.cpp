#include "masters/ChoiceTables.h"
#include "masters/MasterTable.h"
#include "masters/ui/ChoiceFill.h"
#include "masters/ui/MasterImport.h"
#include "masters/ui/PartyLists.h"
#include "platform/ui/MessageBox.h"

#include "masters/TestFolders.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

using namespace q3;

namespace {

QStringList items(const QComboBox& combo)
{
    QStringList out;
    for (int i = 0; i < combo.count(); ++i)
        out.append(combo.itemText(i));
    return out;
}

QStringList items(const QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out.append(list.item(i)->text());
    return out;
}

} // namespace

class TestMastersUi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { MessageBox::setResponderForTests({}); }

    void comboOffersGradesOnFirstStart()
    {
        test::TempFolders folders(false); // the installed defaults of the build
        LoadChoiceTables();
        QComboBox combo;
        combo.setEditable(true);
        combo.setProperty("DataMember", QStringLiteral("TBL_SHIKAKU"));
        combo.setEditText(QStringLiteral("一級"));
        QSignalSpy edits(&combo, &QComboBox::editTextChanged);
        FillComboFromChoice(&combo);
        QCOMPARE(items(combo), (QStringList{QStringLiteral("一級"), QStringLiteral("二級"), QStringLiteral("木造")}));
        QCOMPARE(combo.currentIndex(), -1);
        QCOMPARE(combo.currentText(), QStringLiteral("一級")); // the text is kept
        QCOMPARE(edits.count(), 0);
    }

    void comboLeftAloneWithoutTable_data()
    {
        QTest::addColumn<QString>("dataMember");
        QTest::newRow("empty") << QString();
        QTest::newRow("not a table") << QStringLiteral("TBL_NONE");
    }
    void comboLeftAloneWithoutTable()
    {
        QFETCH(QString, dataMember);
        test::TempFolders folders;
        LoadChoiceTables();
        QComboBox combo;
        combo.addItems({QStringLiteral("a"), QStringLiteral("b")});
        combo.setProperty("DataMember", dataMember);
        FillComboFromChoice(&combo);
        QCOMPARE(items(combo), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }

    void listFillers()
    {
        test::TempFolders folders;
        QVERIFY(test::writeCp932(
            folders.userCsv() + QStringLiteral("/TBL_KUBUN.csv"), QStringLiteral("08,\"事務所\"\r\n09,\"倉庫\"\r\n")));
        QVERIFY(test::writeCp932(folders.userCsv() + QStringLiteral("/TBL_YANE.csv"), QStringLiteral("1\r\n")));
        LoadChoiceTables();
        QListWidget list;
        QCOMPARE(FillListWithCodes(&list, QStringLiteral("TBL_KUBUN"), QStringLiteral("09")), 1);
        QCOMPARE(items(list), (QStringList{QStringLiteral("08\t事務所"), QStringLiteral("09\t倉庫")}));
        QCOMPARE(list.currentRow(), 1);
        QCOMPARE(FillListFromChoice(&list, QStringLiteral("TBL_KUBUN"), QStringLiteral("事務所")), 0);
        QCOMPARE(items(list), (QStringList{QStringLiteral("事務所"), QStringLiteral("倉庫")}));
        QCOMPARE(list.currentRow(), 0);
        QCOMPARE(FillListFromChoice(&list, QStringLiteral("TBL_NONE"), QString()), -1);
        QCOMPARE(list.count(), 2); // an unknown table leaves the list as it is
        QCOMPARE(FillListFromChoice(&list, QStringLiteral("TBL_YANE"), QString()), -1);
        QCOMPARE(list.count(), 0); // a table that failed to load empties it
    }

    void partyListsCarryTags()
    {
        MasterTable().clear();
        MasterRecord owner;
        owner.FullName = QStringLiteral("建築 太郎");
        owner.IsShow1 = true;
        MasterRecord builder;
        builder.FullName = QStringLiteral("施工 次郎");
        builder.OfficeName = QStringLiteral("工務店");
        builder.IsShow6 = true;
        RegistMaster(-1, owner);
        RegistMaster(-1, builder);
        QTreeWidget list;
        list.setColumnCount(2);
        FillContractorList(&list);
        QCOMPARE(list.topLevelItemCount(), 2);
        QCOMPARE(list.topLevelItem(0)->text(0), QStringLiteral("未定"));
        QCOMPARE(PartyListTag(list.topLevelItem(0)), 0);
        QCOMPARE(list.topLevelItem(1)->text(1), QStringLiteral("工務店"));
        QCOMPARE(PartyListTag(list.topLevelItem(1)), 2);
        FillOwnerList(&list);
        QCOMPARE(list.topLevelItemCount(), 2);
        QCOMPARE(list.topLevelItem(0)->text(0), QString());
        QCOMPARE(PartyListTag(list.topLevelItem(1)), 1);
        FillStaffList(&list);
        QCOMPARE(list.topLevelItemCount(), 1);
        FillInquiryList(&list);
        QCOMPARE(list.topLevelItemCount(), 1);
        MasterTable().clear();
    }

    void importAsksThroughMessageBox_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("records");
        QTest::newRow("OK imports the good lines") << int(MessageBox::Answer::Ok) << 13 << 13;
        QTest::newRow("Cancel imports nothing") << int(MessageBox::Answer::Cancel) << -2 << 0;
    }
    void importAsksThroughMessageBox()
    {
        QFETCH(int, answer);
        QFETCH(int, result);
        QFETCH(int, records);
        test::TempFolders folders;
        MasterTable().clear();
        QList<MessageBox::Request> asked;
        MessageBox::setResponderForTests([&](const MessageBox::Request& r) {
            asked.append(r);
            return MessageBox::Answer(answer);
        });
        QCOMPARE(ImportMaster(QStringLiteral(Q3_TEST_DATA_DIR "/masters/import25.csv")), result);
        QCOMPARE(MasterTable().size(), records);
        QCOMPARE(asked.size(), 1);
        const MessageBox::Request& r = asked.first();
        QCOMPARE(r.text,
            MasterImportQuestion(QStringLiteral("2行目,3行目,4行目,5行目,6行目,7行目,8行目,9行目,10行目,11行目,...")));
        QCOMPARE(r.buttons, MessageBox::Buttons::OkCancel);
        QCOMPARE(r.icon, MessageBox::Icon::None);
        QCOMPARE(r.title, MessageBox::applicationTitle());
        MasterTable().clear();
    }
};

QTEST_MAIN(TestMastersUi)
#include "tst_mastersui.moc"
