/*
 * Feeds single lines to SplitCsvLine and whole files to CSVStream, and compares the fields, row
 * keys and failures with tables of expected values. Each stream test writes its bytes into its own
 * temporary folder, opens the file and then reads it, so no state passes from one test to the
 * next. Failures come back as an empty optional or a false result, which the tests check before
 * they use a value. The reading position is part of the stream's state: a header, a single row and
 * the rest of the file are taken from it in that order.
 */
#include "masters/CSVStream.h"

#include "masters/TestFolders.h"

#include <QTest>

using namespace q3;

namespace {

// In the table below Q stands for a double quote, so the cases read as written.
QString q(const char* text)
{
    // The replacement runs on the decoded text and touches every capital Q, so a case cannot use
    // that letter as ordinary text.
    return QString::fromUtf8(text).replace(u'Q', u'"');
}

// Expected fields go through the same substitution as the input line, so a Q on either side of a
// row means the same character.
QStringList qs(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out.append(q(t));
    return out;
}

// The keys and fields of a row list, "key:field|field" per row.
QStringList describe(const CsvRowList& rows)
{
    // The fields are joined without quoting, so a row with one empty field prints as its key and a
    // colon, such as "2:".
    QStringList out;
    for (const CsvKeyedRow& r : rows)
        out.append(r.key + QLatin1Char(':') + r.row.fields().join(QLatin1Char('|')));
    return out;
}

} // namespace

class TestCsvStream : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splitLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        // A comma at the end opens one more field: "a,b," has two commas and so three fields, the
        // last one empty.
        QTest::newRow("trailing comma") << q("a,b,") << qs({"a", "b", ""});
        QTest::newRow("lone comma") << q(",") << qs({"", ""});
        // A line without text still gives one empty field, not an empty list; code that takes the
        // first field relies on this.
        QTest::newRow("empty line") << QString() << qs({""});
        QTest::newRow("blanks only") << q("   ") << qs({""});
        QTest::newRow("empty middle fields") << q("a,,,b") << qs({"a", "", "", "b"});
        QTest::newRow("comma inside quotes") << q("Qa,bQ,c") << qs({"a,b", "c"});
        QTest::newRow("doubled quote inside quotes") << q("QaQQbQ") << qs({"aQb"});
        // The outer two quotes enclose the field and the inner two stand for one character, so
        // four quotes give a single quote.
        QTest::newRow("one doubled quote quoted") << q("QQQQ") << qs({"Q"});
        QTest::newRow("empty quoted") << q("QQ") << qs({""});
        QTest::newRow("doubled quote first") << q("QQQxQ") << qs({"Qx"});
        // Doubling also counts outside a quoted field: two quotes in plain text become one, while
        // a lone quote there stays as it is.
        QTest::newRow("doubled quote in plain field") << q("aQQb") << qs({"aQb"});
        QTest::newRow("lone quote mid-field") << q("aQb") << qs({"aQb"});
        QTest::newRow("lone quote ends plain field") << q("aQ,b") << qs({"aQ", "b"});
        QTest::newRow("doubled quote at line end") << q("aQQ") << qs({"aQ"});
        // Whatever stands between a closing quote and the next comma is lost, be it a blank or
        // text: "ab"c,d yields ab and d.
        QTest::newRow("dropped after closing quote") << q("QabcQ ,x") << qs({"abc", "x"});
        QTest::newRow("text after closing quote") << q("QabQc,d") << qs({"ab", "d"});
        QTest::newRow("leading blanks dropped") << q("   abc") << qs({"abc"});
        QTest::newRow("trailing blanks kept") << q("abc   ") << qs({"abc   "});
        QTest::newRow("blank before quote") << q(" QaQ") << qs({"a"});
        // Without a closing quote the opening one is kept as text, and the commas after it no
        // longer separate, so the rest of the line is one field.
        QTest::newRow("unterminated quote") << q("Qabc") << qs({"Qabc"});
        QTest::newRow("unterminated quote swallows commas") << q("Qa,b,c") << qs({"Qa,b,c"});
        QTest::newRow("single quote") << q("Q") << qs({"Q"});
        QTest::newRow("quoted then trailing comma") << q("QaQ,") << qs({"a", ""});
        // Leading blanks are dropped for the plain space, but a tab or a U+3000 at the start
        // belongs to the field.
        QTest::newRow("tab and ideographic space are text")
            << QStringLiteral("\t1,\u3000a") << QStringList{QStringLiteral("\t1"), QStringLiteral("\u3000a")};
        QTest::newRow("key and text") << q("1,Q木造Q") << qs({"1", "木造"});
    }
    void splitLine()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QCOMPARE(SplitCsvLine(line), fields);
    }

    void readToEnd_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("withEmpty");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("final CR LF adds no row") << QByteArray("a,b\r\nc\r\n") << false << QStringList{"1:a|b", "2:c"};
        QTest::newRow("no final line end") << QByteArray("a\r\nb") << false << QStringList{"1:a", "2:b"};
        QTest::newRow("two final CR LF, empty lines kept")
            << QByteArray("x\r\n\r\n") << true << QStringList{"1:x", "2:"};
        QTest::newRow("two final CR LF, empty lines skipped") << QByteArray("x\r\n\r\n") << false << QStringList{"1:x"};
        QTest::newRow("keys are line numbers")
            << QByteArray("x\r\n\r\ny\r\n") << true << QStringList{"1:x", "2:", "3:y"};
        QTest::newRow("keys are ordinals") << QByteArray("x\r\n\r\ny\r\n") << false << QStringList{"1:x", "2:y"};
        QTest::newRow("LF line ends") << QByteArray("1,a\n2,b\n") << false << QStringList{"1:1|a", "2:2|b"};
        QTest::newRow("mixed line ends") << QByteArray("1\n2\r\n3") << false << QStringList{"1:1", "2:2", "3:3"};
        QTest::newRow("lone CR stays in line") << QByteArray("a\rb\r\n") << false << QStringList{"1:a\rb"};
        // Lines are cut before quotes are looked at. The first half is then an unterminated quoted
        // field, the second a plain field ending in a lone quote, so both keep their quote.
        QTest::newRow("quote never joins lines")
            << QByteArray("\"a\r\nb\"\r\n") << false << QStringList{"1:\"a", "2:b\""};
        QTest::newRow("zero-length file") << QByteArray() << true << QStringList{};
        QTest::newRow("only a line end") << QByteArray("\r\n") << true << QStringList{"1:"};
        QTest::newRow("code page 932 text")
            << QByteArray("1,\"\x87\x40\x81\x7c\x87\x75\"\r\n") << false << QStringList{QStringLiteral("1:1|①－㎡")};
    }
    void readToEnd()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, withEmpty);
        QFETCH(QStringList, rows);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.csv"));
        QVERIFY(test::writeBytes(path, bytes));
        CSVStream stream;
        QVERIFY(stream.OpenStream(path));
        // An empty optional means that the read failed; a file without rows gives a present but
        // empty list.
        const std::optional<CsvRowList> read = stream.ReadToEnd(withEmpty);
        QVERIFY(read);
        QCOMPARE(describe(*read), rows);
        QVERIFY(stream.EndOfStream());
    }

    // Both names must fail in the same way: the path is still remembered, the stream counts as
    // ended, and both reads return nothing.
    void openFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing file") << QStringLiteral("missing.csv");
        QTest::newRow("folder") << QStringLiteral("sub");
    }
    void openFailures()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("sub"));
        CSVStream stream;
        const QString path = dir.filePath(name);
        QVERIFY(!stream.OpenStream(path));
        QCOMPARE(stream.FilePath(), path);
        QVERIFY(stream.EndOfStream());
        QVERIFY(!stream.ReadToEnd(false));
        QVERIFY(!stream.ReadLine());
    }

    // Opening succeeds although the bytes are bad; the error shows when the text is read. Here
    // 0x82 needs a second byte, and the quote after it cannot be one.
    void invalidCodePageFailsRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.csv"));
        QVERIFY(test::writeBytes(path, QByteArray("1,\"\x82\"\r\n"))); // a lead byte without its trail
        CSVStream stream;
        QVERIFY(stream.OpenStream(path));
        QVERIFY(!stream.ReadToEnd(false));
    }

    void headerKeysLaterRows()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("h.csv"));
        QVERIFY(test::writeBytes(path, "name,zip\r\n\"a\",100\r\nb\r\n"));
        CSVStream stream;
        QVERIFY(stream.OpenStream(path));
        QVERIFY(!stream.HasHeader());
        // The header has to be read before the rows that it names. It takes the first line, and
        // has no names of its own.
        const std::optional<CsvRow> header = stream.ReadHeader();
        QVERIFY(header);
        QVERIFY(header->names().isEmpty());
        QVERIFY(stream.HasHeader());
        const std::optional<CsvRow> first = stream.ReadLine();
        QVERIFY(first);
        QCOMPARE(first->value(QStringLiteral("zip")), QStringLiteral("100"));
        // Field positions count from 1, so field(1) is the name column and not the zip.
        QCOMPARE(first->field(1), QStringLiteral("a"));
        // Reading to the end goes on from the current position: the header and the first row are
        // gone, which leaves the one row b.
        const std::optional<CsvRowList> rest = stream.ReadToEnd(false);
        QVERIFY(rest);
        QCOMPARE(rest->size(), 1);
        QCOMPARE(rest->at(0).row.value(QStringLiteral("name")), QStringLiteral("b"));
        QVERIFY(stream.EndOfStream());
        QVERIFY(!stream.ReadLine());
    }

    // The two cases fail at different steps. Repeated names are refused by the header read itself,
    // while a third value under two names is found when the rows are read.
    void headerFailures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("headerReads");
        QTest::newRow("row longer than header") << QByteArray("a,b\r\n1,2,3\r\n") << true;
        QTest::newRow("repeated header text") << QByteArray("a,a\r\n1,2\r\n") << false;
    }
    void headerFailures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, headerReads);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("h.csv"));
        QVERIFY(test::writeBytes(path, bytes));
        CSVStream stream;
        QVERIFY(stream.OpenStream(path));
        QCOMPARE(bool(stream.ReadHeader()), headerReads);
        if (headerReads)
            QVERIFY(!stream.ReadToEnd(false));
    }

    void ignoreErrorIsOnlyStored()
    {
        CSVStream stream;
        QVERIFY(!stream.IgnoreError());
        stream.setIgnoreError(true);
        QVERIFY(stream.IgnoreError());
    }
};

QTEST_GUILESS_MAIN(TestCsvStream)
#include "tst_csvstream.moc"
