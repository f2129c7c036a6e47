#include "masters/ChoiceTables.h"
#include "masters/MasterTable.h"
#include "masters/TablesRead.h"

#include "masters/TestFolders.h"

#include <QTest>

#include <functional>

using namespace q3;

namespace {

using Use = std::function<bool()>;

// A read as start-up hands it over: one owner in the master, one table.
TablesRead handedOver()
{
    TablesRead read;
    MasterRecord party;
    party.FullName = QStringLiteral("手渡し");
    party.IsShow1 = true;
    read.master.records.append(party);
    ChoiceTable table;
    table.append(QStringLiteral("1"), QStringLiteral("水洗"));
    read.choices.tables.append({QStringLiteral("TBL_BENJO"), table, QString()});
    return read;
}

const QString benjo = QStringLiteral("TBL_BENJO");

} // namespace

Q_DECLARE_METATYPE(Use)

// The tables read beside the start come in at their first use: whatever uses
// them first finds them in, and they come in once.
class TestTablesRead : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // No tables, as at the start, and nothing expected.
        AwaitTables();
        InstallTables(TablesRead());
    }
    void cleanup() { AwaitTables(); }

    void everyUseTakesTheExpectedTablesFirst_data()
    {
        QTest::addColumn<Use>("use");
        QTest::newRow("HasChoiceTable") << Use([] { return HasChoiceTable(benjo); });
        QTest::newRow("GetChoiceTable") << Use([] { return GetChoiceTable(benjo) != nullptr; });
        QTest::newRow("ChoiceTexts") << Use([] { return ChoiceTexts(benjo) == QStringList{QStringLiteral("水洗")}; });
        QTest::newRow("ChoiceListLines") << Use(
            [] { return ChoiceListLines(benjo, QStringLiteral("水洗")).current == 0; });
        QTest::newRow("ChoiceCodeLines") << Use(
            [] { return ChoiceCodeLines(benjo, QString()).lines == QStringList{QStringLiteral("1\t水洗")}; });
        QTest::newRow("RegistChoice") << Use([] { return RegistChoice(benjo, QStringLiteral("汲取")); });
        QTest::newRow("DeleteChoice") << Use([] { return DeleteChoice(benjo, QStringLiteral("水洗")); });
        QTest::newRow("SerialChoice") << Use([] {
            return SerialChoice(benjo) && test::readCp932(ChoiceTablePath(benjo)) == QStringLiteral("1,\"水洗\"\r\n");
        });
        QTest::newRow("MasterTable") << Use([] { return MasterTable().size() == 1; });
        QTest::newRow("GetMaster") << Use([] { return GetMaster(1).FullName == QStringLiteral("手渡し"); });
        QTest::newRow("PartyListRows") << Use([] { return PartyListRows(PartyListKind::Owner).size() == 2; });
        QTest::newRow("RegistMaster") << Use([] { return RegistMaster(-1, MasterRecord()) == 2; });
        QTest::newRow("DeleteMaster") << Use([] { return DeleteMaster(1) && MasterTable().isEmpty(); });
        QTest::newRow("SaveMaster") << Use(
            [] { return SaveMaster() && test::readCp932(MasterFilePath()).contains(QStringLiteral("手渡し")); });
    }
    void everyUseTakesTheExpectedTablesFirst()
    {
        QFETCH(Use, use);
        test::TempFolders folders(false);
        int handOvers = 0;
        ExpectTables([&handOvers] {
            ++handOvers;
            InstallTables(handedOver());
        });
        QVERIFY(TablesExpected());
        QVERIFY(use());
        QCOMPARE(handOvers, 1);
        QVERIFY(!TablesExpected());
        AwaitTables();
        QCOMPARE(handOvers, 1);
    }

    // A load while the hand-over is expected reads the files after it: what
    // the files hold now is what stays, not the older read coming in later.
    void aLoadReplacesTheExpectedTables_data()
    {
        QTest::addColumn<Use>("load");
        QTest::addColumn<Use>("loaded");
        QTest::newRow("master") << Use([] { return LoadMaster(); })
                                << Use([] { return GetMaster(1).FullName == QStringLiteral("ファイルの人"); });
        QTest::newRow("choice tables") << Use([] { return LoadChoiceTables().isEmpty(); }) << Use([] {
            return ChoiceTexts(benjo) == QStringList{QStringLiteral("簡易水洗")};
        });
    }
    void aLoadReplacesTheExpectedTables()
    {
        QFETCH(Use, load);
        QFETCH(Use, loaded);
        test::TempFolders folders(false);
        QVERIFY(test::writeCp932(MasterFilePath(),
            QStringLiteral("\"\",\"ファイルの人\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                           "\"True\",\"False\",\"False\",\"False\",\"False\",\"False\"\r\n")));
        QVERIFY(test::writeCp932(ChoiceTablePath(benjo), QStringLiteral("1,\"簡易水洗\"\r\n")));
        int handOvers = 0;
        ExpectTables([&handOvers] {
            ++handOvers;
            InstallTables(handedOver());
        });
        QVERIFY(load());
        QCOMPARE(handOvers, 1);
        QVERIFY(loaded());
    }

    // Lines of the master set aside by a read beside the start are named when
    // it is installed, and the first save after it, made before it came in,
    // writes them back.
    void shortLinesOfAReadBesideTheStartAreNamedAndKept()
    {
        test::TempFolders folders(false);
        const QString good = QStringLiteral("\"\",\"良\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                                            "\"True\",\"False\",\"False\",\"False\",\"False\",\"False\"\r\n");
        const QString shortLine = QStringLiteral("\"\",\"短\",\"True\"\r\n");
        QVERIFY(test::writeCp932(MasterFilePath(), good + shortLine + good));
        TablesRead read = ReadTables();
        QCOMPARE(read.master.setAside.size(), 1);
        QStringList named;
        ExpectTables([&named, &read] { named = InstallTables(std::move(read)); });
        QVERIFY(SaveMaster());
        QCOMPARE(named.size(), 1);
        QVERIFY2(named.first().contains(QStringLiteral("\n2行目\n")), qPrintable(named.first()));
        QCOMPARE(test::readCp932(MasterFilePath()), good + good + shortLine);
    }

    // Whether the master may be written is asked of the hand-over too.
    void theRefusalWaitsForTheHandOver()
    {
        ExpectTables([] {
            TablesRead read;
            read.master.ok = false;
            read.master.error = QStringLiteral("マスターデータを読み込めませんでした。");
            InstallTables(std::move(read));
        });
        QVERIFY(MasterWriteRefusal().startsWith(QStringLiteral("マスターデータを読み込めませんでした。\n")));
        QVERIFY(!TablesExpected());
        InstallTables(TablesRead());
        QCOMPARE(MasterWriteRefusal(), QString());
    }

    // A master that failed to load is not written, also when the failure is
    // handed over: the save asks for the hand-over before it looks.
    void aRefusedMasterHandedOverIsNotWritten()
    {
        test::TempFolders folders(false);
        QVERIFY(test::writeCp932(MasterFilePath(), QStringLiteral("\"残す\"\r\n")));
        ExpectTables([] {
            TablesRead read;
            read.master.ok = false;
            read.master.error = QStringLiteral("マスターデータを読み込めませんでした。");
            QCOMPARE(
                InstallTables(std::move(read)), QStringList{QStringLiteral("マスターデータを読み込めませんでした。")});
        });
        QString error;
        QVERIFY(!SaveMaster(QString(), &error));
        QVERIFY(!TablesExpected());
        QCOMPARE(test::readCp932(MasterFilePath()), QStringLiteral("\"残す\"\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestTablesRead)
#include "tst_tablesread.moc"
