// Reading earlier-version work files through the real work-file reader.

#include "app/DocumentSet.h"
#include "app/WorkFile.h"
#include "import/QDWImport.h"
#include "platform/Codec932.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace q3;

namespace {

// The directory macro must be a string literal, because it is joined to the adjacent literals at
// compile time. The name is read as Latin-1, so the fixtures here have plain ASCII names.
QString fixture(const char* name)
{
    return QStringLiteral(Q3_TEST_DATA_DIR "/import/") + QString::fromLatin1(name);
}

// The store as "id=value" lines in store order.
QStringList entries(const FieldValueStore& data)
{
    // Comparing two such lists checks ids, values and order at once, which value() on single ids
    // cannot do.
    QStringList out;
    for (const FieldValueStore::Entry& e : data.entries())
        out.append(e.id + QLatin1Char('=') + e.value.toText());
    return out;
}

} // namespace

// Each slot builds its own document set or contents, so no test depends on another. Some go
// through InitializeDocuments with a file on disk; the table-driven ones hand bytes straight to
// WorkFile::parse with an explicit map.
class TestEarlierRead : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensTheFixture()
    {
        DocumentSet set;
        const QString path = fixture("earlier.qdw");
        // No map is passed, yet the keys come out translated: the reader picks the translation
        // itself, going by the path.
        const WorkFileResult result = InitializeDocuments(set, path);
        QVERIFY2(result.ok, qPrintable(result.detail));

        const FieldValueStore& data = set.data();
        QCOMPARE(data.value(QStringLiteral("S000003")).toText(), QStringLiteral("北新町共同住宅新築工事"));
        QCOMPARE(set.rootText(), QStringLiteral("北新町共同住宅新築工事"));
        QCOMPARE(data.value(QStringLiteral("S001066")).toText(), QStringLiteral("大阪市北区北新町１－２－３"));
        QCOMPARE(data.value(QStringLiteral("S003006001")).toText(), QStringLiteral("C:\\図面\\付近見取図.bmp"));
        // Two switch lines of the file share this id, so their words end up in one entry, joined
        // by "、".
        QCOMPARE(
            data.value(QStringLiteral("S002006011")).toText(), QStringLiteral("法第22条区域、法第52条第7項適用区域"));
        QCOMPARE(data.value(QStringLiteral("S002008001021")).toText(), QStringLiteral("準耐火建築物（イ－２）"));
        // This entry has no line of its own. It is the box that goes with the fire-resistance text
        // checked just above, and it is stored as "1".
        QCOMPARE(data.value(QStringLiteral("SO002008001002")).toText(), QStringLiteral("1"));
        QCOMPARE(data.value(QStringLiteral("S000006")).toText(), QStringLiteral("設計　太郎"));
        // One key fills both ids: S000006 is its first target and S001004 the copy, so the texts
        // must be equal.
        QCOMPARE(data.value(QStringLiteral("S001004")).toText(), data.value(QStringLiteral("S000006")).toText());
        // A key in lower case has no translation and its line is dropped. The next check shows
        // that a translated key does not stay behind under its old name.
        QVERIFY(!data.contains(QStringLiteral("b110000000100")));
        QVERIFY(!data.contains(QStringLiteral("B130000050200")));
        QCOMPARE(data.value(QStringLiteral("S002001001")).toText(), QStringLiteral("建築主事"));
        // Nothing else: ten fields from eleven key lines.
        QCOMPARE(data.size(), qsizetype(10));

        QCOMPARE(set.options().OwnerCount, 2);
        QCOMPARE(set.options().BuildCount, 2);
        QCOMPARE(set.FilePath(), path);
        QVERIFY(!set.Dirty());
    }

    void storeOutlivesItsMap()
    {
        // The store of an import keeps its ids when the map it was read
        // through is gone, and an id changed there leaves the others whole.
        DocumentSet set;
        {
            // The inner block ends the map's life before the store is looked at.
            const QDWImport map;
            const WorkFileResult result = InitializeDocuments(set, fixture("earlier.qdw"), &map);
            QVERIFY2(result.ok, qPrintable(result.detail));
        }
        const QStringList before = entries(set.data());
        // QString shares its data until it is changed, so the append must detach this copy and
        // leave the store's own id as it was.
        QString id = set.data().entries().front().id;
        id += QStringLiteral("x");
        QCOMPARE(entries(set.data()), before);
        QCOMPARE(set.data().value(QStringLiteral("S000003")).toText(), QStringLiteral("北新町共同住宅新築工事"));
        QCOMPARE(set.data().size(), qsizetype(10));
    }

    void doubledLineChangesNothing()
    {
        // The set first gets a recognisable state of one entry, a path and a raised dirty flag, so
        // that a load which fails halfway would show.
        DocumentSet set;
        FieldValueStore before;
        before.add(QStringLiteral("S000003"), FieldValue::text(QStringLiteral("前の工事")));
        set.replace(before, DocumentOptions{}, QStringLiteral("/tmp/before.Q3W"));
        set.setDirty(true);
        const QString rootBefore = set.rootText();

        const WorkFileResult result = InitializeDocuments(set, fixture("doubled.qdw"));
        QVERIFY(!result.ok);
        // Just the first line of the message is fixed here; what follows the line break may vary.
        QCOMPARE(result.message.section(QLatin1Char('\n'), 0, 0),
            QStringLiteral("ファイルの読込中にエラーが発生しました。"));
        QCOMPARE(entries(set.data()), QStringList{QStringLiteral("S000003=前の工事")});
        QCOMPARE(set.options(), DocumentOptions{});
        QCOMPARE(set.FilePath(), QStringLiteral("/tmp/before.Q3W"));
        QVERIFY(set.Dirty());
        QCOMPARE(set.rootText(), rootBefore);
    }

    void otherExtensionReadsKeysAsTheyAre()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The bytes are the same as in the first test and the file name alone differs, so a
        // different result can come from the extension only.
        const QString path = dir.filePath(QStringLiteral("earlier.Q3W"));
        QVERIFY(QFile::copy(fixture("earlier.qdw"), path));
        DocumentSet set;
        QVERIFY(InitializeDocuments(set, path).ok);
        // Without translation the switch keeps its raw "1" instead of turning into words, and no
        // joined entry appears.
        QCOMPARE(set.data().value(QStringLiteral("B130000050200")).toText(), QStringLiteral("1"));
        QVERIFY(set.data().contains(QStringLiteral("b110000000100")));
        QVERIFY(!set.data().contains(QStringLiteral("S002006011")));
    }

    void lines_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("store");
        const auto row = [](const char* name, const QString& file, const QStringList& store) {
            QTest::newRow(name) << file << store;
        };
        row("plain key", QStringLiteral("B110000000100=\"v\""), {QStringLiteral("S002001001=v")});
        // A key on the copy list gives two entries, the first target and then the copy, both with
        // the same value.
        row("copied applicant", QStringLiteral("B110000000306=\"v\""),
            {QStringLiteral("S002001010=v"), QStringLiteral("S000035=v")});
        row("applicant not copied", QStringLiteral("B110000000305=\"v\""), {QStringLiteral("S002001009=v")});
        row("copied agent", QStringLiteral("B120000020101=\"1級\""),
            {QStringLiteral("S002002006=1級"), QStringLiteral("S001001=1級")});
        // The words follow the order of the lines, not of the key numbers: 0300 stands first in
        // the file, so its words come first.
        row("zones in file order", QStringLiteral("B130000050300=\"1\"\r\nB130000050200=\"1\""),
            {QStringLiteral("S002006011=法第52条第7項適用区域、法第22条区域")});
        // A switch at "0" adds neither words nor a separator.
        row("second zone only", QStringLiteral("B130000050200=\"0\"\r\nB130000050300=\"1\""),
            {QStringLiteral("S002006011=法第52条第7項適用区域")});
        // With no switch on there is no entry at all, not an empty one.
        row("no zone", QStringLiteral("B130000050200=\"0\"\r\nB130000050300=\"\""), {});
        // Repeating a switch appends its words again, whereas a repeated ordinary key makes the
        // parse fail.
        row("same zone twice", QStringLiteral("B130000050200=\"1\"\r\nB130000050200=\"1\""),
            {QStringLiteral("S002006011=法第22条区域、法第22条区域")});
        row("zone after a current value", QStringLiteral("B130000050200=\"1\"\r\nB130000050100=\"2行目\""),
            {QStringLiteral("S002006011=法第22条区域"), QStringLiteral("S002006012=2行目")});
        row("fire-resistant", QStringLiteral("B140100050100=\"耐火建築物\""),
            {QStringLiteral("S002007001021=耐火建築物"), QStringLiteral("SO002007001001=1")});
        row("other fire text", QStringLiteral("B140300050100=\"準耐火建築物\""),
            {QStringLiteral("S002009001021=準耐火建築物")});
        // The outer quotes go, each doubled quote becomes one, and the blanks inside stay.
        row("value stored as read", QStringLiteral("PICTURE2=\" a \"\"b\"\" \""),
            {QStringLiteral("S003006002= a \"b\" ")});
        // The first line is dropped because a current id is no key of the map, so the second can
        // fill S000003 without counting as a repeat.
        row("current id dropped", QStringLiteral("S000003=\"x\"\r\nZ000000000300=\"y\""),
            {QStringLiteral("S000003=y")});
        row("lower case dropped", QStringLiteral("picture1=\"x\""), {});
        row("beyond the earlier version",
            QStringLiteral("B140400010100=\"4棟\"\r\nB150116020100=\"16階\"\r\nB930100051610=\"16行\"\r\n"
                           "B620000010100=\"62\"\r\nB720000010100=\"72\"\r\nB820000010100=\"82\"\r\n"
                           "A000000000906=\"委任者7\"\r\nA000000001006=\"委任者7\""),
            {});
        row("short key", QStringLiteral("B33000001610=\"1\""), {QStringLiteral("S004003001029=1")});
        row("header and odd lines", QStringLiteral("_BUILD=2\r\n\r\nno equals\r\nD100000000102=\"名\""),
            {QStringLiteral("S010001010=名")});
    }
    void lines()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, store);
        QByteArray bytes;
        // Encoding has to succeed first, since parse takes the bytes of the file and not its text.
        QVERIFY(Cp932::encode(file, &bytes));
        const QDWImport map;
        WorkFile::Contents out;
        QString detail;
        QVERIFY2(WorkFile::parse(bytes, DocumentOptions{}, &map, &out, &detail), qPrintable(detail));
        QCOMPARE(entries(out.data), store);
    }

    // The words of a zone switch repeated a great many times are joined in one
    // pass: a join that copied the text so far would take minutes here.
    void repeatedZoneSwitchJoinsInOnePass()
    {
        constexpr int n = 1000000;
        // The one differing line at the start makes the beginning of the joined text recognisable.
        QByteArray bytes("B130000050300=\"1\"\r\n");
        const QByteArray line("B130000050200=\"1\"\r\n");
        bytes.reserve(bytes.size() + n * line.size());
        for (int i = 0; i < n; ++i)
            bytes += line;
        const QDWImport map;
        WorkFile::Contents out;
        QString detail;
        QVERIFY2(WorkFile::parse(bytes, DocumentOptions{}, &map, &out, &detail), qPrintable(detail));
        QCOMPARE(out.data.size(), qsizetype(1));
        const QString joined = out.data.value(QStringLiteral("S002006011")).toText();
        const QString first = QStringLiteral("法第52条第7項適用区域");
        const QString word = QStringLiteral("、法第22条区域");
        // The first words have 12 characters and each repeat adds 8 with its separator, so 12 +
        // 1000000 * 8 = 8000012.
        QCOMPARE(joined.size(), first.size() + n * word.size());
        QVERIFY(joined.startsWith(first + word));
        QVERIFY(joined.endsWith(word + word));
        // One separator stands before each repeat and none at either end.
        QCOMPARE(joined.count(u'、'), qsizetype(n));
    }

    void repeatedIdFails_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("same key") << QStringLiteral("B110000000100=\"a\"\r\nB110000000100=\"b\"");
        // The repeated lines are identical here, so an equal value does not excuse a repeated id.
        QTest::newRow("fire key") << QStringLiteral("B140200050100=\"耐火建築物\"\r\nB140200050100=\"耐火建築物\"");
        QTest::newRow("copied key") << QStringLiteral("B120000020700=\"1\"\r\nB120000020700=\"1\"");
    }
    void repeatedIdFails()
    {
        QFETCH(QString, file);
        QByteArray bytes;
        QVERIFY(Cp932::encode(file, &bytes));
        const QDWImport map;
        WorkFile::Contents out;
        QVERIFY(!WorkFile::parse(bytes, DocumentOptions{}, &map, &out));
    }
};

QTEST_GUILESS_MAIN(TestEarlierRead)
#include "tst_earlierread.moc"
