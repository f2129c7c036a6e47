/*
 * Checks the tables that turn the keys of earlier-version work files into current field ids, both
 * through the lookups of one QDWImport and by reading the compiled-in table files directly.
 * initTestCase builds the map and takes its key list once; the later slots share the two and only
 * read them, so their order does not matter. Counts by key prefix and by target prefix show lost
 * or surplus rows, and exact pairs show rows that lead to the wrong id. The remaining slots cover
 * the zone words, the fire-resistance boxes, the copy list and the lifetime of the ids handed out.
 */
#include "import/QDWImport.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace q3;

namespace {

// The data lines of one of the importer's compiled-in tables.
QList<QStringList> tableRows(const QString& name)
{
    // The ":/" prefix reads from the Qt resources linked into the program, so the test needs no
    // file on disk.
    QFile file(QStringLiteral(":/import/") + name);
    // A table that does not open gives no rows; for the key map, the comparison with the map's
    // size then fails.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> rows;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // This also passes over the empty piece that split leaves after a final line break.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Empty columns are kept by split, so a column's position means the same in each row.
        rows.append(line.split(QLatin1Char('\t')));
    }
    return rows;
}

int countWithPrefix(const QStringList& keys, const QStringList& prefixes)
{
    int n = 0;
    for (const QString& key : keys) {
        for (const QString& prefix : prefixes) {
            if (key.startsWith(prefix)) {
                ++n;
                // Leaving the inner loop counts a key once even when several of the prefixes fit
                // it.
                break;
            }
        }
    }
    return n;
}

} // namespace

class TestQDWImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this slot once before all the others, so the map and the key list are ready for
    // the test functions.
    void initTestCase()
    {
        map_ = new QDWImport;
        allKeys_ = map_->keys();
    }
    void cleanupTestCase() { delete map_; }

    void rowCounts_data()
    {
        QTest::addColumn<QStringList>("prefixes");
        QTest::addColumn<int>("rows");
        // The fillers.
        QTest::newRow("A") << QStringList{QStringLiteral("A")} << 17;
        // The nine groups from A to the one with the pictures do not overlap and together cover
        // the whole map: 17 + 17 + 143 + 117 + 321 + 1215 + 578 + 1047 + 7 = 3462. A change to one
        // count has to agree with the size checked in everyRowIsOneDistinctKey.
        QTest::newRow("B11") << QStringList{QStringLiteral("B11")} << 17;
        QTest::newRow("B12") << QStringList{QStringLiteral("B12")} << 143;
        QTest::newRow("B13") << QStringList{QStringLiteral("B13")} << 117;
        QTest::newRow("B14") << QStringList{QStringLiteral("B14")} << 321;
        // Three buildings of 15 floors with 27 keys each: 3 * 15 * 27 = 1215. The rows for
        // building 2 (405) and for a single floor (27) further down check the same product in
        // parts.
        QTest::newRow("B15") << QStringList{QStringLiteral("B15")} << 1215;
        // The six prefixes are counted together: 250 + 46 + 154 + 128 = 578, the parts being the
        // four rows from the construction notice to completion.
        QTest::newRow("B31: notices and inspections") << QStringList{QStringLiteral("B3"), QStringLiteral("B4"),
            QStringLiteral("B5"), QStringLiteral("B6"), QStringLiteral("B7"), QStringLiteral("B8")}
                                                      << 578;
        QTest::newRow("B91") << QStringList{QStringLiteral("B9")} << 1047;
        QTest::newRow("C, D, pictures, Z")
            << QStringList{QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("PICTURE"), QStringLiteral("Z")}
            << 7;
        // Families within them.
        QTest::newRow("B120") << QStringList{QStringLiteral("B120")} << 50;
        // From B120 onwards the rows lie inside the groups above and can overlap each other, so
        // they are not part of the total. They narrow a wrong group count down to a family.
        QTest::newRow("B121") << QStringList{QStringLiteral("B121")} << 25;
        QTest::newRow("B1232") << QStringList{QStringLiteral("B1232")} << 34;
        QTest::newRow("B1233") << QStringList{QStringLiteral("B1233")} << 34;
        QTest::newRow("B1401") << QStringList{QStringLiteral("B1401")} << 71;
        QTest::newRow("B1403") << QStringList{QStringLiteral("B1403")} << 71;
        QTest::newRow("B1442") << QStringList{QStringLiteral("B1442")} << 36;
        QTest::newRow("B15 building 2") << QStringList{QStringLiteral("B1502")} << 405;
        QTest::newRow("B15 building 3 floor 15") << QStringList{QStringLiteral("B150315")} << 27;
        QTest::newRow("construction notice") << QStringList{QStringLiteral("B3")} << 250;
        QTest::newRow("demolition, plan change") << QStringList{QStringLiteral("B4"), QStringLiteral("B5")} << 46;
        QTest::newRow("interim inspection") << QStringList{QStringLiteral("B6")} << 154;
        QTest::newRow("completion") << QStringList{QStringLiteral("B7"), QStringLiteral("B8")} << 128;
        QTest::newRow("B32") << QStringList{QStringLiteral("B32")} << 100;
        QTest::newRow("B3300") << QStringList{QStringLiteral("B3300")} << 37;
        QTest::newRow("B3353") << QStringList{QStringLiteral("B3353")} << 37;
        QTest::newRow("B630") << QStringList{QStringLiteral("B630")} << 47;
        QTest::newRow("B64") << QStringList{QStringLiteral("B64")} << 56;
        QTest::newRow("B730") << QStringList{QStringLiteral("B730")} << 21;
        QTest::newRow("B91 first face") << QStringList{QStringLiteral("B91")} << 8;
        QTest::newRow("B92") << QStringList{QStringLiteral("B92")} << 4;
        // Three permit buildings with 345 keys each give 1035; with the 8 of B91 and the 4 of B92
        // that makes the 1047 of the B9 group.
        QTest::newRow("B93") << QStringList{QStringLiteral("B93")} << 1035;
        QTest::newRow("B9302") << QStringList{QStringLiteral("B9302")} << 345;
        QTest::newRow("D") << QStringList{QStringLiteral("D")} << 2;
        QTest::newRow("Z") << QStringList{QStringLiteral("Z")} << 2;
    }
    void rowCounts()
    {
        QFETCH(QStringList, prefixes);
        QFETCH(int, rows);
        QCOMPARE(countWithPrefix(allKeys_, prefixes), rows);
    }

    void targetPages_data()
    {
        QTest::addColumn<QString>("keyPrefix");
        QTest::addColumn<QString>("pagePrefix");
        QTest::addColumn<int>("rows");
        // The row name is built from both prefixes, since the same key prefix occurs with several
        // page prefixes.
        const auto row = [](const char* keys, const char* page, int n) {
            QTest::newRow(qPrintable(QStringLiteral("%1 to %2").arg(QLatin1String(keys), QLatin1String(page))))
                << QString::fromLatin1(keys) << QString::fromLatin1(page) << n;
        };
        // Rows with the same key prefix split that family's count by target: 16 + 1 is the 17 of
        // A, and 39 + 11 the 50 of B120.
        row("A", "S001", 16);
        row("A", "S000", 1);
        row("B120", "S002002", 39);
        row("B120", "S000", 11);
        // The prefix "S002006" does not match ids such as SO002006003, because the letter O comes
        // second there. The two kinds are therefore counted apart, 112 + 5 = 117.
        row("B13", "S002006", 112);
        row("B13", "SO002006", 5);
        row("B1401", "S002007001", 68);
        row("B1401", "SO002007001", 3);
        row("B1443", "S002009002", 36);
        row("B150208", "S002008010", 27);
        row("B3352", "S004003002", 37);
        // The 345 keys of one permit building are spread over two pages, 135 + 210.
        row("B9301", "S010006", 135);
        row("B9301", "S010007", 210);
        row("B9303", "S010010", 135);
        row("B9303", "S010011", 210);
    }
    void targetPages()
    {
        QFETCH(QString, keyPrefix);
        QFETCH(QString, pagePrefix);
        QFETCH(int, rows);
        int n = 0;
        for (const QString& key : std::as_const(allKeys_)) {
            // Item with false would hand back the key itself if it were unknown. The keys come
            // from the map, so here it gives the target.
            if (key.startsWith(keyPrefix) && map_->Item(key, false).startsWith(pagePrefix))
                ++n;
        }
        QCOMPARE(n, rows);
    }

    void everyRowIsOneDistinctKey()
    {
        // The generated table has as many rows as the map has keys: no row was
        // lost to a repeated key.
        const QList<QStringList> rows = tableRows(QStringLiteral("keymap.tsv"));
        // The file's rows are counted before they go into a map, where a repeated key would take a
        // single place.
        QCOMPARE(rows.size(), qsizetype(map_->size()));
        QCOMPARE(map_->size(), 3462);
        QSet<QString> keys;
        for (const QStringList& row : rows) {
            // The column check has to come before the columns are indexed; QCOMPARE leaves the
            // slot when it fails.
            QCOMPARE(row.size(), 3);
            keys.insert(row[0]);
            // The family names the start of its keys.
            const QString family = row[2];
            QVERIFY2(row[0].startsWith(family), qPrintable(row.join(QLatin1Char(' '))));
        }
        // The set drops repeats, so the sizes agree only if each row has a key of its own.
        QCOMPARE(keys.size(), rows.size());
    }

    void onlyTheZoneSwitchesShareATarget()
    {
        QHash<QString, QStringList> byTarget;
        // This turns the map round, from target to the keys that lead to it, so that a shared
        // target shows as a list longer than one.
        for (const QString& key : std::as_const(allKeys_))
            byTarget[map_->Item(key, false)].append(key);
        QStringList shared;
        for (auto it = byTarget.cbegin(); it != byTarget.cend(); ++it) {
            if (it->size() > 1)
                shared.append(it.key());
        }
        // The hash gives its keys in no fixed order, which does not matter while a single shared
        // target is expected.
        QCOMPARE(shared, QStringList{QStringLiteral("S002006011")});
        QStringList switches = byTarget.value(QStringLiteral("S002006011"));
        switches.sort();
        QCOMPARE(switches, (QStringList{QStringLiteral("B130000050200"), QStringLiteral("B130000050300")}));
        // Two keys share one target and the others have their own, so there is one target fewer
        // than there are keys.
        QCOMPARE(byTarget.size(), allKeys_.size() - 1);

        // The second targets of the copy list and the fire-resistance boxes are
        // reached only through those tables, so a file with each key once never
        // adds an id twice.
        for (const QString& key : std::as_const(allKeys_)) {
            // If the copy target S001004 were also the first target of some key, a file with both
            // keys would add that id twice, and a repeated id makes the parse fail.
            const QString copy = map_->CopyTarget(key);
            QVERIFY2(copy.isEmpty() || !byTarget.contains(copy), qPrintable(key));
        }
        // The third column holds the box id. It is stored beside the text of the same key, so it
        // must not be the target of another key either.
        for (const QStringList& row : tableRows(QStringLiteral("fireproof.tsv")))
            QVERIFY2(!byTarget.contains(row.value(2)), qPrintable(row.value(2)));
    }

    void targetsFollowTheIdScheme()
    {
        // Root page and power of attorney "S000"/"S001" + 3 digits; other fields
        // "S" [edition letter] + document + sheet [+ building or floor] + item;
        // the planning notice's "T" ids.
        static const QRegularExpression scheme(QStringLiteral("^(S00[01]\\d{3}|S[TONB]?\\d{9}(\\d{3})?|T\\d{9})$"));
        // For example, S000005 fits the first form, SO002006003 has a letter and nine digits, and
        // S002009017028 has twelve digits. The anchors turn away ids with digits missing or left
        // over.
        for (const QString& key : std::as_const(allKeys_)) {
            const QString id = map_->Item(key, false);
            QVERIFY2(scheme.match(id).hasMatch(), qPrintable(key + QLatin1Char(' ') + id));
        }
    }

    void keysTranslate_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("id");
        const auto row = [](const char* key, const char* id) {
            QTest::newRow(key) << QString::fromLatin1(key) << QString::fromLatin1(id);
        };
        // Power of attorney and the single keys.
        row("A000000000400", "S000004");
        row("A000000000500", "S001013");
        row("A000000000802", "S001036");
        // The order of the ids is not that of the keys: 0900 leads to S001041, the later 1000 to
        // S001039.
        row("A000000000900", "S001041");
        row("A000000000905", "S001066");
        row("A000000001000", "S001039");
        row("A000000001005", "S001064");
        row("C110000020100", "T002001001");
        row("D100000000101", "S010001009");
        row("D100000000102", "S010001010");
        row("PICTURE1", "S003006001");
        row("PICTURE2", "S003006002");
        row("Z000000000200", "S000002");
        row("Z000000000300", "S000003");
        // First face.
        row("B110000000100", "S002001001");
        row("B110000000203", "S002001004");
        row("B110000000305", "S002001009");
        row("B110000000306", "S002001010");
        row("B110000000311", "S002001015");
        row("B110000000312", "S002001016");
        row("B110000000400", "S002001017");
        // Second face, with the root-page substitutions.
        row("B120000010100", "S002002001");
        // The neighbours 0100 and 0300 go to S002002001 and S002002003. Number 002 is left out
        // between them, as this value belongs to the root page.
        row("B120000010200", "S000005");
        row("B120000010300", "S002002003");
        row("B120000020101", "S002002006");
        row("B120000020200", "S000006");
        row("B120000020301", "S002002010");
        row("B120000020400", "S000007");
        row("B120000020700", "S002002016");
        row("B120000030200", "S000008");
        row("B120000030400", "S000009");
        row("B120000030700", "S002002027");
        row("B120000040100", "S000016");
        row("B120000040200", "S000017");
        row("B120000040300", "S002002067");
        row("B120000050200", "S000024");
        row("B120000050400", "S000025");
        row("B120000050700", "S002002103");
        row("B120000060100", "S000032");
        row("B120000060203", "S000033");
        row("B120000060300", "S002002145");
        row("B120000060500", "S002002147");
        // Other owners and other designers.
        row("B121000010100", "S002003001");
        row("B121000030200", "S002003012");
        row("B121000050500", "S002003025");
        row("B123200030101", "S002004001002");
        row("B123200030200", "S002004001005");
        row("B123300050400", "S002004002085");
        row("B123300060500", "S002004002132");
        // Third face, with the item-3 swap, item 5 and the Osaka fields.
        row("B130000020000", "S002006001");
        // The last two details are crossed: 04 goes to 007 and 05 to 006.
        row("B130000030204", "S002006007");
        row("B130000030205", "S002006006");
        // The ids run against the keys here as well: 0100 goes to 012, while the two switches
        // after it share 011.
        row("B130000050100", "S002006012");
        row("B130000050200", "S002006011");
        row("B130000050300", "S002006011");
        row("B130000111700", "S002006069");
        // Ids that begin with SO have a numbering of their own, so this 003 has nothing to do with
        // S002006003.
        row("B130000130103", "SO002006003");
        row("B130000140101", "S002006085");
        row("B130000140202", "SO002006005");
        row("B130000172200", "S002006102");
        row("B130000190102", "S002006111");
        row("B130000190201", "SO002006006");
        row("B130000190202", "SO002006007");
        // Fourth face: Osaka fields, the total row and the annex restarting at 001.
        row("B140100010100", "S002007001001");
        // The fourth digit of the key is the building and selects the document part of the id:
        // B1401 gives S002007, B1402 gives S002008 and B1403 gives S002009.
        row("B140100050100", "S002007001021");
        row("B140100090102", "S002007001030");
        row("B140200070300", "SO002008001006");
        row("B140200080101", "SO002008001007");
        row("B140300080100", "S002009001028");
        row("B140300109902", "S002009001058");
        row("B140300109904", "S002009001060");
        row("B140100170102", "S002007001068");
        row("B144100100701", "S002007002001");
        row("B144300101504", "S002009002036");
        // Fifth face: sheet = floor + 2.
        row("B150101020100", "S002007003002");
        // Building and floor are two digits each here. Building 03 selects S002009 and floor 01
        // the sheet 003, giving S002009003 and then the item 008.
        row("B150301070101", "S002009003008");
        row("B150208070603", "S002008010025");
        row("B150115040100", "S002007017005");
        row("B150315090102", "S002009017028");
        // Construction notice, with its two short keys.
        row("B310000010102", "S004001002");
        row("B310000020100", "S004001004");
        row("B310000050202", "S004001017");
        row("B310000060100", "S004001020");
        row("B320000010213", "S004002019");
        // This key has 12 characters instead of 13. Its id 020 still falls between those of the
        // full-length keys before and after it, 019 and 021.
        row("B32000001024", "S004002020");
        row("B320000010215", "S004002021");
        row("B320000050111", "S004002034");
        row("B320000050114", "S004002036");
        row("B320000050113", "S004002035");
        row("B320000061000", "S004002043");
        // Another crossing: item 11 goes to 047 and item 12 to 046.
        row("B320000061101", "S004002047");
        row("B320000061200", "S004002046");
        row("B320000062301", "S004002076");
        row("B320000063700", "S004002099");
        row("B320000064000", "S004002100");
        row("B330000012202", "S004003001005");
        row("B330000016101", "S004003001028");
        row("B33000001610", "S004003001029");
        // The first building's keys begin with B3300, but the later ones with B3352 and B3353; the
        // sheets still run on as 001, 002 and 003.
        row("B335200016102", "S004003002029");
        row("B335300016102", "S004003003029");
        row("B335300018104", "S004003003039");
        row("B340000010114", "S004006003");
        row("B340000080100", "S004006020");
        // Demolition notice and plan change.
        row("B410000010103", "S005001003");
        row("B410000020100", "S005001005");
        // The later detail of item 01 comes before item 02, with ids 004 and 005, although the
        // rows are listed the other way round.
        row("B410000010200", "S005001004");
        row("B410000020400", "S005001008");
        row("B420000020101", "S005002002");
        row("B420000030111", "S005002005");
        row("B420000030124", "S005002010");
        row("B420000080102", "S005002021");
        row("B420000100100", "S005002024");
        row("B510000030102", "S006001006");
        row("B510000010100", "S006001001");
        row("B510000030101", "S006001005");
        row("B510000060100", "S006001012");
        row("B510000070102", "S006001014");
        // Interim inspection; B630 020101 against B730 020100.
        row("B610000050105", "S007001009");
        row("B610000010100", "S007001001");
        row("B630000020101", "S007006001");
        row("B630000020208", "S007006002");
        row("B630000091000", "S007006020");
        row("B630000092403", "S007006033");
        row("B636000012403", "S007007014");
        row("B636000011000", "S007007001");
        row("B637000010000", "S007008001");
        row("B637000020203", "S007008010");
        row("B638000090200", "S007009018");
        row("B638000010100", "S007009001");
        row("B640000050600", "S007010030");
        row("B640000060100", "S007010037");
        row("B640000090102", "S007010056");
        row("B640000090101", "S007010055");
        // Item 10 sits between items 05 and 06 in the ids: 030 ends item 05, 031 begins item 10
        // and 037 begins item 06. The completion keys under B740 follow the same order.
        row("B640000100100", "S007010031");
        // Completion inspection and completion notice.
        row("B710000050106", "S008001010");
        row("B710000010100", "S008001001");
        // The class number ends in detail 00 here, but in 01 under B630. unknownKeysAreAbsent
        // checks that neither form exists under the other prefix.
        row("B730000020100", "S008006001");
        row("B730000020208", "S008006002");
        row("B730000092403", "S008006017");
        row("B730000091000", "S008006004");
        row("B730000100200", "S008006019");
        row("B730000110102", "S008006021");
        row("B732000012403", "S008007014");
        row("B732000011000", "S008007001");
        row("B738000010100", "S008008001");
        row("B738000090200", "S008008018");
        row("B740000060100", "S008009037");
        row("B740000050600", "S008009030");
        row("B740000090101", "S008009055");
        row("B740000090102", "S008009056");
        row("B740000100100", "S008009031");
        row("B740000100600", "S008009036");
        row("B810000020103", "S009001004");
        row("B810000010100", "S009001001");
        row("B830000020100", "S009006001");
        row("B830000090200", "S009006003");
        row("B830000100102", "S009006005");
        // Permit application: labels first, the annex from 016, 【ﾛ.用途別】 between.
        row("B910000010101", "S010001001");
        row("B910000020100", "S010001005");
        row("B910000030103", "S010001008");
        row("B920000140101", "S010005001");
        row("B920000150102", "S010005004");
        row("B930100020100", "S010006001");
        row("B930100050110", "S010006002");
        // Rows 01 to 05 stay on this page. Their labels take 002 to 006, then each row has 20
        // values: 5 * 20 from 007 ends at 106, the id of 0545.
        row("B930100050111", "S010006007");
        row("B930100050545", "S010006106");
        row("B930100050610", "S010007001");
        // From row 06 on the values go to the next page, starting at 016. Row 13 is the eighth
        // there, so its last value is 16 + 8 * 20 - 1 = 175.
        row("B930100050611", "S010007016");
        row("B930100051345", "S010007175");
        // A label's number is its row less 5, so row 14 gives 009. Labels come before all the
        // values of the page.
        row("B930100051410", "S010007009");
        row("B930100051545", "S010007215");
        row("B930100150111", "S010006107");
        row("B930100150155", "S010006131");
        row("B930100060101", "S010006132");
        row("B930100070102", "S010006135");
        row("B930200020100", "S010008001");
        // Each permit building moves on by two pages: 006 and 007 for the first, 008 and 009 for
        // the second, 010 and 011 for the third.
        row("B930200050611", "S010009016");
        row("B930300050110", "S010010002");
        row("B930300051545", "S010011215");
    }
    void keysTranslate()
    {
        QFETCH(QString, key);
        QFETCH(QString, id);
        QVERIFY(map_->Exists(key));
        QCOMPARE(map_->Item(key, false), id);
        // For a known key the flag changes nothing. Its effect on unknown keys is checked in
        // unknownKeysAreAbsent.
        QCOMPARE(map_->Item(key, true), id);
    }

    void unknownKeysAreAbsent_data()
    {
        QTest::addColumn<QString>("key");
        const auto row = [](const char* key) { QTest::newRow(key) << QString::fromLatin1(key); };
        row("A000000000600"); // item 06
        row("A000000000906"); // a seventh delegating owner
        row("A000000001006");
        row("picture1"); // keys are case-sensitive
        row("b110000000100");
        row("S000003"); // a current field id
        row("B110000000313"); // applicant sub-item 13
        row("B120000070100"); // second-face item 07
        row("B121000060100"); // a sixth owner block
        row("B123100030200"); // other designers of building 1
        row("B123400030200"); // and of building 4
        row("B130000010000"); // third-face item 01
        row("B130000030206"); // a sixth box of item 3
        row("B130000174000"); // a fourth line of item 17
        row("B140100109901"); // the total row has no detail 01
        row("B140400010100"); // building 4
        row("B144400100701");
        row("B144100100101"); // annex keys of table rows 1 to 6
        row("B140100100701"); // fourth-face keys of rows 7 to 15
        row("B150116020100"); // floor 16
        row("B150401020100"); // building 4
        row("B150101010100"); // fifth-face item 01
        // Length alone does not settle whether a key is known, since the map does hold two keys of
        // 12 characters. The whole key has to match.
        row("B11000000010"); // a key cut short
        row("B1100000001000"); // and one too long
        // A short key replaces the long form and is not an addition to it, so just one of the two
        // spellings is known.
        row("B320000010214"); // the long form of the short key
        row("B330000016102"); // building 1 keeps the short key only
        row("B320000050112"); // part 2 of a use category
        row("B320000064100"); // item 06, building digit 4, another column
        row("B335100012101"); // third face, sheet and building 51
        row("B510000050300");
        row("B630000020100"); // the class number has detail 01 here
        row("B730000020101"); // and detail 00 there
        row("B620000010100"); // forms 62, 72 and 82
        row("B720000010100");
        row("B820000010100");
        row("B736000011000"); // other inspection steps with sheet digit 6
        row("B737000011000"); // or 7
        row("B930400020100"); // permit, building 4
        row("B930100051610"); // and floor row 16
        // For an empty key both values of the flag give an empty text.
        row("");
    }
    void unknownKeysAreAbsent()
    {
        QFETCH(QString, key);
        QVERIFY(!map_->Exists(key));
        // The flag decides what an unknown key gives: true yields an empty text, by which a caller
        // can drop the line, and false yields the key unchanged.
        QCOMPARE(map_->Item(key, true), QString());
        QCOMPARE(map_->Item(key, false), key);
        // The side tables also answer for keys they do not hold, with false or an empty text, so
        // no lookup needs a check beforehand.
        QVERIFY(!map_->ExistText(key));
        QVERIFY(!map_->ExistCheck(key));
        QCOMPARE(map_->CopyTarget(key), QString());
    }

    void zoneSwitchTexts()
    {
        QVERIFY(map_->ExistText(QStringLiteral("B130000050200")));
        QVERIFY(map_->ExistText(QStringLiteral("B130000050300")));
        // These exact words end up in a work file's joined entry when the switch is on.
        QCOMPARE(map_->ItemText(QStringLiteral("B130000050200")), QStringLiteral("法第22条区域"));
        QCOMPARE(map_->ItemText(QStringLiteral("B130000050300")), QStringLiteral("法第52条第7項適用区域"));
        // Counting over all keys shows that no other key is treated as a switch, which a check of
        // single keys could not.
        QCOMPARE(countIf([this](const QString& k) { return map_->ExistText(k); }), 2);
        QVERIFY(!map_->ExistText(QStringLiteral("B130000050100")));
        QCOMPARE(map_->ItemText(QStringLiteral("B130000050100")), QString());
    }

    void fireResistance_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("box");
        const auto row = [](const char* name, const char* key, const QString& text, const char* box) {
            QTest::newRow(name) << QString::fromLatin1(key) << text << QString::fromLatin1(box);
        };
        // The key selects the building part of the box id and the text its last digit. For B1402
        // with （イ－２） this gives SO002008001 and then 002. Both イ kinds lead to box 002, while ロ－１
        // and ロ－２ have 003 and 004.
        row("1 fire-resistant", "B140100050100", QStringLiteral("耐火建築物"), "SO002007001001");
        row("1 quasi i-1", "B140100050100", QStringLiteral("準耐火建築物（イ－１）"), "SO002007001002");
        row("2 quasi i-2", "B140200050100", QStringLiteral("準耐火建築物（イ－２）"), "SO002008001002");
        row("2 quasi ro-1", "B140200050100", QStringLiteral("準耐火建築物（ロ－１）"), "SO002008001003");
        row("3 quasi ro-2", "B140300050100", QStringLiteral("準耐火建築物（ロ－２）"), "SO002009001004");
        row("3 other", "B140300050100", QStringLiteral("その他"), "SO002009001005");
        // The text is matched as a whole: without its bracketed kind it selects no box. A
        // look-alike sign in the brackets is enough to miss as well, so the decoder must deliver
        // the full-width hyphen.
        row("bare quasi", "B140200050100", QStringLiteral("準耐火建築物"), "");
        // U+2212 in place of U+FF0D, as a Shift_JIS decoder would give it.
        row("minus sign", "B140200050100", QStringLiteral("準耐火建築物（イ−２）"), "");
        row("empty", "B140100050100", QString(), "");
        // The same words under a key other than the three fire-resistance keys select nothing.
        row("other key", "B140100040100", QStringLiteral("耐火建築物"), "");
    }
    void fireResistance()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, box);
        QCOMPARE(map_->ItemCheck(key, text), box);
    }

    void fireResistanceKeys()
    {
        QStringList keys;
        for (const QString& key : std::as_const(allKeys_)) {
            if (map_->ExistCheck(key))
                keys.append(key);
        }
        // Sorting makes the comparison independent of the order in which the map lists its keys.
        keys.sort();
        QCOMPARE(keys,
            (QStringList{
                QStringLiteral("B140100050100"), QStringLiteral("B140200050100"), QStringLiteral("B140300050100")}));
    }

    void copyList_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        const auto row = [](const char* key, const char* first, const char* second) {
            QTest::newRow(key) << QString::fromLatin1(key) << QString::fromLatin1(first) << QString::fromLatin1(second);
        };
        // The eleven agent keys fill S001001 to S001011 without a gap, although their first
        // targets are divided between S002002 and the root page.
        row("B120000020101", "S002002006", "S001001");
        row("B120000020102", "S002002007", "S001002");
        row("B120000020103", "S002002008", "S001003");
        row("B120000020200", "S000006", "S001004");
        row("B120000020301", "S002002010", "S001005");
        row("B120000020302", "S002002011", "S001006");
        row("B120000020303", "S002002012", "S001007");
        row("B120000020400", "S000007", "S001008");
        row("B120000020500", "S002002014", "S001009");
        row("B120000020600", "S002002015", "S001010");
        row("B120000020700", "S002002016", "S001011");
        // From here just the even sub-items 04 to 12 are copied, and they fill S000034 to S000038
        // in turn.
        row("B110000000304", "S002001008", "S000034");
        row("B110000000306", "S002001010", "S000035");
        row("B110000000308", "S002001012", "S000036");
        row("B110000000310", "S002001014", "S000037");
        row("B110000000312", "S002001016", "S000038");
    }
    void copyList()
    {
        QFETCH(QString, key);
        QFETCH(QString, first);
        QFETCH(QString, second);
        // The copy comes on top of the first target and does not replace it, so both are compared
        // for each key.
        QCOMPARE(map_->Item(key, false), first);
        QCOMPARE(map_->CopyTarget(key), second);
    }

    void copyListHasSixteenKeys()
    {
        // Eleven agent keys and five applicant keys make 16. This guards against extra copies,
        // which the rows of copyList would not show.
        QCOMPARE(countIf([this](const QString& k) { return !map_->CopyTarget(k).isEmpty(); }), 16);
        // A sub-item between two copied ones has no copy, and neither has the similar key of the
        // next item.
        QCOMPARE(map_->CopyTarget(QStringLiteral("B110000000305")), QString());
        QCOMPARE(map_->CopyTarget(QStringLiteral("B120000030200")), QString());
    }

    void tablesAreRebuiltPerInstance()
    {
        // A second map, built while the first is alive, must hold the same tables; building one
        // must not use up data that the other needs.
        QDWImport other;
        QCOMPARE(other.size(), map_->size());
        QCOMPARE(other.Item(QStringLiteral("B150315090102"), true), QStringLiteral("S002009017028"));
    }

    void idsOutliveTheirMap()
    {
        // A field id handed out is a text of its own: it stays whole when the
        // map is gone and changes without touching the map's other ids.
        QString id;
        QString next;
        {
            // This map is destroyed at the end of the block, so the two ids are looked at after
            // their source has gone.
            QDWImport other;
            id = other.Item(QStringLiteral("B150315090102"), true);
            next = other.Item(QStringLiteral("A000000000400"), true);
        }
        // A QString that merely points into a larger text need not end in a zero, so this tells a
        // text of its own from such a view. It has to come before the append, which would give the
        // id its own storage anyway.
        QCOMPARE(id.constData()[id.size()], QChar(u'\0'));
        id += QStringLiteral("9");
        QCOMPARE(id, QStringLiteral("S002009017028") + QStringLiteral("9"));
        // The second id came from the same map; damage to shared storage by the append would show
        // in it.
        QCOMPARE(next, QStringLiteral("S000004"));
        QCOMPARE(map_->Item(QStringLiteral("B150315090102"), true), QStringLiteral("S002009017028"));
    }

private:
    // The predicate gets keys of the map only, so a side-table entry for an unknown key would not
    // be counted.
    template <typename Pred> int countIf(Pred pred) const
    {
        int n = 0;
        for (const QString& key : allKeys_)
            n += pred(key) ? 1 : 0;
        return n;
    }

    // The test class owns this pointer. It is null until initTestCase and is deleted in
    // cleanupTestCase, so no slot may keep it beyond that.
    QDWImport* map_ = nullptr;
    // The key list is taken once after the map is built. Slots that depend on an order sort what
    // they collect from it.
    QStringList allKeys_;
};

// This gives the test a QCoreApplication and needs no display. The .moc file is included after it
// because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestQDWImport)
#include "tst_qdwimport.moc"
