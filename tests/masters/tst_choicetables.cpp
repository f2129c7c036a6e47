/*
 * Exercises the loading, editing and saving of the choice tables, which are CSV files in code page
 * 932 holding a key and a text on each line. Tests that load tables first create a TempFolders,
 * which points the environment at fresh folders, then usually write the files they need, and only
 * then call LoadChoiceTables to fill the set of tables shared by the whole program. Edits change
 * that set in memory and reach the disk only through SerialChoice, so tests of persistence load
 * again before they compare. A table can be loaded, known but absent because its file was refused,
 * or unknown by name, and the tests keep these states apart.
 */
#include "masters/CSVStream.h"
#include "masters/ChoiceTables.h"

#include "masters/TestFolders.h"

#include <QTest>

using namespace q3;

namespace {

// Flattens a table to key=text pairs joined by a bar, in table order, so that one comparison
// checks keys, texts and order together; two entries give "1=a|2=b". A table that could not be
// loaded gives the marker <absent>, while a loaded table without entries gives an empty string.
QString entries(const QString& name)
{
    const ChoiceTable* table = GetChoiceTable(name);
    if (!table)
        return QStringLiteral("<absent>");
    QStringList out;
    for (const ChoiceTable::Entry& e : table->entries())
        out.append(e.key + QLatin1Char('=') + e.text);
    return out.join(QLatin1Char('|'));
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The loaded set outlives a test, so every test that looks at loaded tables
// calls LoadChoiceTables itself once its own folders are in place.
class TestChoiceTables : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStartCopiesDefaultsAndLoadsAll()
    {
        // The user folder starts without a CSV folder, so any table file found there later was put
        // there by the load.
        test::TempFolders folders(false); // the installed defaults of the build
        LoadChoiceTables();
        // Adding or removing a table name means changing this count.
        QCOMPARE(ChoiceTableNames().size(), 18);
        for (const QString& name : ChoiceTableNames()) {
            QVERIFY2(GetChoiceTable(name), qPrintable(name));
            QVERIFY2(QFileInfo::exists(folders.userCsv() + QLatin1Char('/') + name + QStringLiteral(".csv")),
                qPrintable(name));
        }
        // MASTER.csv is not a choice table, so the load must not bring it along.
        QVERIFY(QFileInfo::exists(folders.userCsv() + QStringLiteral("/MASTER.csv")) == false);
        // This compares the whole list, order included; the checks after it only ask that one
        // typical text is present and came through the decoding intact.
        QCOMPARE(ChoiceTexts(QStringLiteral("TBL_SHIKAKU")),
            (QStringList{QStringLiteral("一級"), QStringLiteral("二級"), QStringLiteral("木造")}));
        QVERIFY(ChoiceTexts(QStringLiteral("TBL_KOUZOU")).contains(QStringLiteral("鉄筋コンクリート造")));
        QVERIFY(ChoiceTexts(QStringLiteral("TBL_YOUTO")).contains(QStringLiteral("田園住居地域")));
        QVERIFY(ChoiceTexts(QStringLiteral("TBL_TAIKA")).contains(QStringLiteral("準耐火建築物（イ－１）")));
        QVERIFY(ChoiceTexts(QStringLiteral("TBL_TOUROKU")).contains(QStringLiteral("国土交通大臣")));
        // A code line is the code, a TAB and the text. The code 08010 belongs to the first entry,
        // so current is index 0.
        const ChoiceListFill kubun = ChoiceCodeLines(QStringLiteral("TBL_KUBUN"), QStringLiteral("08010"));
        QCOMPARE(kubun.current, 0);
        QCOMPARE(kubun.lines.value(0), QStringLiteral("08010\t一戸建ての住宅"));
    }

    // What the system needs of every installed table: two fields a line, unique
    // keys, a last key that is a whole number above every other, no TAB in codes.
    void installedDefaultsAreWellFormed()
    {
        // Reads the files from the source tree without the loader, so that a malformed line is
        // reported by itself instead of showing up only as an absent table.
        const QString folder = QStringLiteral(Q3_SOURCE_DIR "/data/csv");
        // These tables are keyed by codes, which may have gaps and leading zeros. The others must
        // be numbered 1, 2, 3 and so on.
        const QStringList codeTables = {QStringLiteral("TBL_KUBUN"), QStringLiteral("TBL_SYUYOTO2"),
            QStringLiteral("TBL_SYUYOTO3"), QStringLiteral("TBL_SYUYOTO4")};
        for (const QString& name : ChoiceTableNames()) {
            const QByteArray bytes = test::readBytes(folder + QLatin1Char('/') + name + QStringLiteral(".csv"));
            QVERIFY2(!bytes.isEmpty(), qPrintable(name));
            // The counts are equal only when each LF follows a CR, and the file must also end with
            // a complete line.
            QVERIFY2(bytes.endsWith("\r\n") && bytes.count('\n') == bytes.count("\r\n"), qPrintable(name));
            QString text;
            QVERIFY2(Cp932::decode(bytes, &text), qPrintable(name));
            // Both start at -1 so that a first key of 0 or more passes the comparison below.
            qint64 last = -1;
            qint64 highest = -1;
            QSet<QString> keys;
            // The final CR LF leaves an empty piece behind it, which is skipped because it is not
            // a line.
            const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            for (const QString& line : lines) {
                const QStringList fields = SplitCsvLine(line);
                QVERIFY2(fields.size() == 2, qPrintable(name + QLatin1Char(' ') + line));
                QVERIFY2(!keys.contains(fields[0]), qPrintable(name + QLatin1Char(' ') + line));
                keys.insert(fields[0]);
                // List lines put a TAB between code and text, so a TAB inside a key would make the
                // code impossible to tell from the text.
                QVERIFY2(
                    !fields[0].contains(u'\t') && !fields[1].isEmpty(), qPrintable(name + QLatin1Char(' ') + line));
                bool ok = false;
                last = fields[0].toLongLong(&ok);
                QVERIFY2(ok, qPrintable(name + QLatin1Char(' ') + line));
                // The key is already in the set, so the size of the set is the line number: on the
                // third line the key must be exactly "3", and "03" would fail.
                QVERIFY2(codeTables.contains(name) || fields[0] == QString::number(keys.size()), qPrintable(line));
                // Rising keys are a stricter demand than unique strings: 08 followed by 8 passes
                // the set check but fails here, since both are 8. A new entry takes the last key
                // plus one, and this order guarantees that such a key is free.
                QVERIFY2(last > highest, qPrintable(name + QLatin1Char(' ') + line));
                highest = last;
            }
        }
        QCOMPARE(test::readBytes(folder + QStringLiteral("/MASTER.csv")), QByteArray());
    }

    // Covers a file that is only installed, one that is in both folders and one that is in
    // neither. The user's own file wins over the default, so a start never overwrites the user's
    // edits.
    void onlyMissingFilesAreCopied()
    {
        test::TempFolders folders;
        QVERIFY(
            test::writeCp932(folders.installedCsv() + QStringLiteral("/TBL_YANE.csv"), QStringLiteral("1,\"瓦\"\r\n")));
        QVERIFY(
            test::writeCp932(folders.installedCsv() + QStringLiteral("/TBL_KABE.csv"), QStringLiteral("1,\"板\"\r\n")));
        QVERIFY(
            test::writeCp932(folders.userCsv() + QStringLiteral("/TBL_KABE.csv"), QStringLiteral("1,\"漆喰\"\r\n")));
        LoadChoiceTables();
        QCOMPARE(entries(QStringLiteral("TBL_YANE")), QStringLiteral("1=瓦"));
        QCOMPARE(entries(QStringLiteral("TBL_KABE")), QStringLiteral("1=漆喰"));
        QCOMPARE(entries(QStringLiteral("TBL_NOKI")), QString()); // no file anywhere: an empty table
        QVERIFY(!QFileInfo::exists(folders.userCsv() + QStringLiteral("/TBL_NOKI.csv")));
    }

    void unwritableUserFolderReadsInstalledDefaults()
    {
        test::TempFolders folders;
        QVERIFY(
            test::writeCp932(folders.installedCsv() + QStringLiteral("/TBL_YANE.csv"), QStringLiteral("1,\"瓦\"\r\n")));
        // A plain file at the path of the CSV folder makes it impossible to create the folder or
        // anything in it, whatever rights the test runs with.
        QVERIFY(test::writeBytes(folders.userCsv(), "a file where the folder should be"));
        LoadChoiceTables();
        QCOMPARE(entries(QStringLiteral("TBL_YANE")), QStringLiteral("1=瓦"));
        // The edit succeeds because it only touches memory. The save must then fail with a
        // message, and must not fall back to writing into the installed file the table was read
        // from.
        QVERIFY(RegistChoice(QStringLiteral("TBL_YANE"), QStringLiteral("スレート")));
        QString error;
        QVERIFY(!SerialChoice(QStringLiteral("TBL_YANE"), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(
            test::readCp932(folders.installedCsv() + QStringLiteral("/TBL_YANE.csv")), QStringLiteral("1,\"瓦\"\r\n"));
    }

    // Each row gives the content of one file and the flattened table expected from it. A bad line
    // costs the whole table, not just that line: a key without a text or a repeated key makes it
    // absent. Keys are compared as strings, so 08 and 8 are different keys.
    void readTable_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty line skipped, third field ignored")
            << QStringLiteral("1,\"木造\"\r\n2,鉄骨造,extra\r\n\r\n") << QStringLiteral("1=木造|2=鉄骨造");
        QTest::newRow("LF line ends") << QStringLiteral("1,\"a\"\n2,\"b\"\n") << QStringLiteral("1=a|2=b");
        QTest::newRow("zero-length file") << QString() << QString();
        QTest::newRow("a line holding only a key") << QStringLiteral("1,\"a\"\r\n2\r\n") << QStringLiteral("<absent>");
        QTest::newRow("repeated key") << QStringLiteral("1,\"a\"\r\n1,\"b\"\r\n") << QStringLiteral("<absent>");
        QTest::newRow("code keys kept as written")
            << QStringLiteral("08,\"事務所\"\r\n8,\"別\"\r\n") << QStringLiteral("08=事務所|8=別");
    }
    void readTable()
    {
        QFETCH(QString, content);
        QFETCH(QString, expected);
        test::TempFolders folders;
        QVERIFY(test::writeCp932(folders.userCsv() + QStringLiteral("/TBL_KOUZOU.csv"), content));
        // A second, well-formed table shows that a refused file does not stop the rest of the
        // load.
        QVERIFY(test::writeCp932(folders.userCsv() + QStringLiteral("/TBL_YANE.csv"), QStringLiteral("1,\"瓦\"\r\n")));
        LoadChoiceTables();
        QCOMPARE(entries(QStringLiteral("TBL_KOUZOU")), expected);
        QCOMPARE(entries(QStringLiteral("TBL_YANE")), QStringLiteral("1=瓦")); // the others load normally
        // The name stays known even in the rows where the file is refused and GetChoiceTable gives
        // null.
        QCOMPARE(HasChoiceTable(QStringLiteral("TBL_KOUZOU")), true);
    }

    // A read leaves the program's set alone until it is installed.
    void readChangesTheSetOnlyWhenInstalled()
    {
        test::TempFolders folders;
        LoadChoiceTables();
        QVERIFY(GetChoiceTable(QStringLiteral("TBL_BENJO")));
        // The table was loaded as empty, since neither folder had a file for it. This writes one
        // with bytes that the decoder refuses, so the next read fails for this table alone.
        QVERIFY(
            test::writeBytes(folders.userCsv() + QStringLiteral("/TBL_BENJO.csv"), QByteArray("1,\"\xff\xfe\"\r\n")));
        ChoiceTablesRead read = ReadChoiceTables();
        // The failed table still has its place in the result, so the sizes match while one failure
        // is reported.
        QCOMPARE(read.tables.size(), ChoiceTableNames().size());
        QCOMPARE(read.failures.size(), 1);
        QVERIFY(GetChoiceTable(QStringLiteral("TBL_BENJO")));
        // Installing takes over the read result and returns its failures. Only now does the
        // previously loaded table give way to the absent one.
        QCOMPARE(InstallChoiceTables(std::move(read)).size(), 1);
        QVERIFY(HasChoiceTable(QStringLiteral("TBL_BENJO")));
        QVERIFY(!GetChoiceTable(QStringLiteral("TBL_BENJO")));
    }

    // An absent table refuses every edit and the save, so that a file which could not be
    // understood is not replaced by an almost empty one. The bytes on disk must be the same
    // afterwards.
    void undecodableFileIsAbsent()
    {
        test::TempFolders folders;
        QVERIFY(
            test::writeBytes(folders.userCsv() + QStringLiteral("/TBL_BENJO.csv"), QByteArray("1,\"\xff\xfe\"\r\n")));
        LoadChoiceTables();
        QVERIFY(HasChoiceTable(QStringLiteral("TBL_BENJO")));
        QVERIFY(!GetChoiceTable(QStringLiteral("TBL_BENJO")));
        QVERIFY(!RegistChoice(QStringLiteral("TBL_BENJO"), QStringLiteral("水洗")));
        QVERIFY(!DeleteChoice(QStringLiteral("TBL_BENJO"), QStringLiteral("水洗")));
        QString error;
        QVERIFY(!SerialChoice(QStringLiteral("TBL_BENJO"), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(
            test::readBytes(folders.userCsv() + QStringLiteral("/TBL_BENJO.csv")), QByteArray("1,\"\xff\xfe\"\r\n"));
        QCOMPARE(ChoiceListLines(QStringLiteral("TBL_BENJO"), QString()).state, ChoiceListFill::State::Absent);
    }

    // The new key is the last entry's key plus one, not the highest key plus one: after 6 and 7
    // comes 8, but with keys 1, 3, 2 the next would be 3, which is taken, so the call fails. A
    // failed call leaves the table as it was.
    void regist_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expected");
        QTest::newRow("next serial, same text allowed")
            << QStringLiteral("6,\"a\"\r\n7,\"b\"\r\n") << QStringLiteral("b") << true << QStringLiteral("6=a|7=b|8=b");
        QTest::newRow("new key exists") << QStringLiteral("1,\"a\"\r\n3,\"b\"\r\n2,\"c\"\r\n") << QStringLiteral("d")
                                        << false << QStringLiteral("1=a|3=b|2=c");
        QTest::newRow("empty table starts at 1")
            << QString() << QStringLiteral("木造") << true << QStringLiteral("1=木造");
        // The last key 08010 counts as the number 8010, so the next key is written 8011, without
        // the leading zero.
        QTest::newRow("code table") << QStringLiteral("08010,\"一戸建ての住宅\"\r\n") << QStringLiteral("x") << true
                                    << QStringLiteral("08010=一戸建ての住宅|8011=x");
        QTest::newRow("last key not a number")
            << QStringLiteral("1,\"a\"\r\nA,\"b\"\r\n") << QStringLiteral("c") << false << QStringLiteral("1=a|A=b");
        QTest::newRow("empty text registered")
            << QStringLiteral("1,\"a\"\r\n") << QString() << true << QStringLiteral("1=a|2=");
        // CR LF counts as one break and becomes one space, which keeps each entry on a single line
        // of the file.
        QTest::newRow("line breaks become spaces")
            << QString() << QStringLiteral("a\r\nb\nc") << true << QStringLiteral("1=a b c");
        // The wave dash is stored as the full-width tilde, the form that code page 932 can hold,
        // so memory and file agree after a save.
        QTest::newRow("look-alike mapped") << QString() << QStringLiteral("1〜2") << true << QStringLiteral("1=1～2");
        // Such a text is refused when it is registered, so it never gets as far as a save.
        QTest::newRow("character code page 932 lacks") << QString() << QStringLiteral("\u00e9") << false << QString();
    }
    void regist()
    {
        QFETCH(QString, content);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, expected);
        test::TempFolders folders;
        QVERIFY(test::writeCp932(folders.userCsv() + QStringLiteral("/TBL_KABE.csv"), content));
        LoadChoiceTables();
        QCOMPARE(RegistChoice(QStringLiteral("TBL_KABE"), text), ok);
        QCOMPARE(entries(QStringLiteral("TBL_KABE")), expected);
    }

    // Names match exactly, including case, so tbl_kabe is not TBL_KABE. A list for an unknown name
    // reports Unknown, not Absent, and has no current line.
    void unknownNamesFail()
    {
        test::TempFolders folders;
        LoadChoiceTables();
        for (const QString& name : {QString(), QStringLiteral("TBL_NONE"), QStringLiteral("tbl_kabe")}) {
            QVERIFY(!HasChoiceTable(name));
            QVERIFY(!RegistChoice(name, QStringLiteral("a")));
            QVERIFY(!DeleteChoice(name, QStringLiteral("a")));
            QVERIFY(!SerialChoice(name));
            QCOMPARE(ChoiceListLines(name, QString()).state, ChoiceListFill::State::Unknown);
            QCOMPARE(ChoiceListLines(name, QString()).current, -1);
        }
    }

    // Deleting goes by exact text and removes one entry, the first that matches. From 1=a, 2=b,
    // 3=a the first call leaves 2=b, 3=a with the keys unchanged, "A" matches nothing, and the
    // call after the last "a" is gone returns false.
    void deleteRemovesEarlierOfTwo()
    {
        test::TempFolders folders;
        QVERIFY(test::writeCp932(
            folders.userCsv() + QStringLiteral("/TBL_NOKI.csv"), QStringLiteral("1,\"a\"\r\n2,\"b\"\r\n3,\"a\"\r\n")));
        LoadChoiceTables();
        QVERIFY(DeleteChoice(QStringLiteral("TBL_NOKI"), QStringLiteral("a")));
        QCOMPARE(entries(QStringLiteral("TBL_NOKI")), QStringLiteral("2=b|3=a"));
        QVERIFY(!DeleteChoice(QStringLiteral("TBL_NOKI"), QStringLiteral("A")));
        QVERIFY(DeleteChoice(QStringLiteral("TBL_NOKI"), QStringLiteral("a")));
        QVERIFY(!DeleteChoice(QStringLiteral("TBL_NOKI"), QStringLiteral("a")));
        QCOMPARE(entries(QStringLiteral("TBL_NOKI")), QStringLiteral("2=b"));
    }

    void registDeleteAndRewritePersist()
    {
        test::TempFolders folders(false); // the installed defaults of the build
        LoadChoiceTables();
        const QString name = QStringLiteral("TBL_KOUZOU");
        const QStringList before = ChoiceTexts(name);
        QVERIFY(RegistChoice(name, QStringLiteral("木造（枠組壁工法）")));
        QVERIFY(DeleteChoice(name, QStringLiteral("鉄骨造")));
        QVERIFY(SerialChoice(name));
        LoadChoiceTables(); // as at the next start
        QStringList expected = before;
        expected.removeOne(QStringLiteral("鉄骨造"));
        expected.append(QStringLiteral("木造（枠組壁工法）"));
        QCOMPARE(ChoiceTexts(name), expected);
        // Deleting does not renumber. With n entries keyed 1 to n, the new one got n+1 and keeps
        // it, although the table is back to n entries after the deletion.
        QCOMPARE(GetChoiceTable(name)->entries().constLast().key, QString::number(before.size() + 1));
    }

    // These texts are the ones that quoting, trimming or character mapping could change. A single
    // quote is the tightest case: it is written as four quotes, two around the field and two for
    // the doubled character.
    void textsRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("circled digit and square metre") << QStringLiteral("①床面積100㎡");
        QTest::newRow("quotes") << QStringLiteral("\"a\" \"\"b\"");
        QTest::newRow("comma") << QStringLiteral("a,b, c");
        QTest::newRow("leading blanks") << QStringLiteral("  a");
        QTest::newRow("full-width minus and wave dash") << QStringLiteral("－～∥");
        QTest::newRow("only a quote") << QStringLiteral("\"");
    }
    void textsRoundTrip()
    {
        QFETCH(QString, text);
        test::TempFolders folders;
        LoadChoiceTables();
        QVERIFY(RegistChoice(QStringLiteral("TBL_SONOTA"), text));
        // The second entry would be swallowed or damaged if the quoting of the first ran on past
        // its own line.
        QVERIFY(RegistChoice(QStringLiteral("TBL_SONOTA"), QStringLiteral("next")));
        QVERIFY(SerialChoice(QStringLiteral("TBL_SONOTA")));
        LoadChoiceTables();
        QCOMPARE(entries(QStringLiteral("TBL_SONOTA")), QStringLiteral("1=") + text + QStringLiteral("|2=next"));
    }

    void writtenForm()
    {
        test::TempFolders folders;
        // The input mixes an unquoted text, an LF line end and a quoted key, all of which the
        // reader takes but the writer does not produce in the same form.
        QVERIFY(test::writeCp932(folders.userCsv() + QStringLiteral("/TBL_KUBUN.csv"),
            QStringLiteral("08010,一戸建ての住宅\n\"a,b\",x\r\n")));
        LoadChoiceTables();
        QVERIFY(RegistChoice(QStringLiteral("TBL_YOUTO"), QStringLiteral("say \"hi\"")));
        // This table had no file, so the save has to create it. Texts are quoted and inner quotes
        // doubled, while a plain key such as 1 stays bare.
        QVERIFY(SerialChoice(QStringLiteral("TBL_YOUTO")));
        QCOMPARE(test::readCp932(folders.userCsv() + QStringLiteral("/TBL_YOUTO.csv")),
            QStringLiteral("1,\"say \"\"hi\"\"\"\r\n"));
        // A file with LF line ends is rewritten whole, with CR LF; a key with a
        // comma is quoted so that it reads back as itself.
        QVERIFY(SerialChoice(QStringLiteral("TBL_KUBUN")));
        QCOMPARE(test::readCp932(folders.userCsv() + QStringLiteral("/TBL_KUBUN.csv")),
            QStringLiteral("08010,\"一戸建ての住宅\"\r\n\"a,b\",\"x\"\r\n"));
        LoadChoiceTables();
        QCOMPARE(entries(QStringLiteral("TBL_KUBUN")), QStringLiteral("08010=一戸建ての住宅|a,b=x"));
    }

    // The file used by these rows has the text x at indexes 1 and 5, and the later one is chosen.
    // Codes are compared as written, so 08 finds index 0 while 8 finds nothing. The value -1 means
    // that no line is current.
    void listLines_data()
    {
        QTest::addColumn<bool>("codes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("current");
        QTest::newRow("no entry equal") << false << QStringLiteral("z") << -1;
        QTest::newRow("last equal entry wins") << false << QStringLiteral("x") << 5;
        QTest::newRow("empty text") << false << QString() << -1;
        QTest::newRow("code matched exactly") << true << QStringLiteral("08") << 0;
        QTest::newRow("code not matched by value") << true << QStringLiteral("8") << -1;
        QTest::newRow("code list does not match texts") << true << QStringLiteral("x") << -1;
    }
    void listLines()
    {
        QFETCH(bool, codes);
        QFETCH(QString, text);
        QFETCH(int, current);
        test::TempFolders folders;
        QVERIFY(test::writeCp932(folders.userCsv() + QStringLiteral("/TBL_SYUYOTO4.csv"),
            QStringLiteral("08,事務所\r\n2,x\r\n3,b\r\n4,c\r\n5,d\r\n6,x\r\n")));
        LoadChoiceTables();
        const QString name = QStringLiteral("TBL_SYUYOTO4");
        const ChoiceListFill fill = codes ? ChoiceCodeLines(name, text) : ChoiceListLines(name, text);
        QCOMPARE(fill.state, ChoiceListFill::State::Loaded);
        QCOMPARE(fill.current, current);
        QCOMPARE(fill.lines.size(), 6);
        // Both kinds of list have one line per entry in table order; only the code list puts the
        // code and a TAB in front.
        QCOMPARE(fill.lines.first(), codes ? QStringLiteral("08\t事務所") : QStringLiteral("事務所"));
    }

    // Files no table reader may take are refused at once, each with its own
    // message; such a table is absent and its file is never written.
    void refusedFilesAreAbsentAndKept()
    {
        test::TempFolders folders;
        const QStringList kinds = {QStringLiteral("fifo"), QStringLiteral("zero"), QStringLiteral("large")};
        const QStringList names = {QStringLiteral("TBL_KABE"), QStringLiteral("TBL_NOKI"), QStringLiteral("TBL_YANE")};
        // The two lists are paired by index, and their order matters: the failures checked below
        // are expected in the order KABE, NOKI, YANE.
        for (qsizetype i = 0; i < kinds.size(); ++i)
            QVERIFY(test::makeRefusedFile(ChoiceTablePath(names.at(i)), kinds.at(i)));
        QVERIFY(test::writeCp932(ChoiceTablePath(QStringLiteral("TBL_BENJO")), QStringLiteral("1,\"水洗\"\r\n")));
        const QStringList failures = LoadChoiceTables();
        QCOMPARE(failures.size(), 3);
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString& name = names.at(i);
            QVERIFY2(failures.at(i).contains(name), qPrintable(failures.at(i)));
            QVERIFY(HasChoiceTable(name));
            QCOMPARE(entries(name), QStringLiteral("<absent>"));
            QVERIFY(!RegistChoice(name, QStringLiteral("追加")));
            QString error;
            QVERIFY(!SerialChoice(name, &error));
            // The refusal says why: the load's message, naming the file.
            QCOMPARE(error, ChoiceWriteRefusal(name));
            QVERIFY2(error.startsWith(failures.at(i)), qPrintable(error));
            QVERIFY2(error.contains(ChoiceTablePath(name)), qPrintable(error));
        }
        // The refusal is empty both for a table that can be written and for a name that does not
        // exist, so an empty result alone does not prove that a table exists.
        QCOMPARE(ChoiceWriteRefusal(QStringLiteral("TBL_BENJO")), QString());
        QCOMPARE(ChoiceWriteRefusal(QStringLiteral("TBL_NONE")), QString());
        // The third file is the 70 MB one, so its message must state the size limit.
        QVERIFY(failures.at(2).contains(QString::number(CSVStream::MaxFileBytes)));
        QCOMPARE(entries(QStringLiteral("TBL_BENJO")), QStringLiteral("1=水洗"));
        // The refused saves must not have put a regular file in place of the pipe, followed or
        // replaced the link, or cut the large file short.
        QVERIFY(QFileInfo(ChoiceTablePath(QStringLiteral("TBL_KABE"))).isSymLink() == false);
        QVERIFY(!QFileInfo(ChoiceTablePath(QStringLiteral("TBL_KABE"))).isFile());
        QCOMPARE(QFileInfo(ChoiceTablePath(QStringLiteral("TBL_NOKI"))).symLinkTarget(), QStringLiteral("/dev/zero"));
        QCOMPARE(QFileInfo(ChoiceTablePath(QStringLiteral("TBL_YANE"))).size(), 70LL * 1000 * 1000);
    }

    // What a table writes, its reader takes: a table that would write a file
    // larger than that is not written, and the old file stays.
    void tableTooLargeToReadBackIsNotWritten()
    {
        test::TempFolders folders;
        const QString path = folders.userCsv() + QStringLiteral("/TBL_YANE.csv");
        // This is already in the form the writer uses, so the first entry takes the same 12 bytes
        // when the table is saved again.
        QVERIFY(test::writeCp932(path, QStringLiteral("1,\"瓦葺き\"\r\n")));
        const QByteArray old = test::readBytes(path);
        LoadChoiceTables();
        // Key, comma, two quotes and CR LF beside the text: one byte past the limit.
        QVERIFY(RegistChoice(QStringLiteral("TBL_YANE"), QString(CSVStream::MaxFileBytes - old.size() - 6 + 1, u'a')));
        QString error;
        QVERIFY(!SerialChoice(QStringLiteral("TBL_YANE"), &error));
        QVERIFY2(error.contains(path) && error.contains(QString::number(CSVStream::MaxFileBytes)), qPrintable(error));
        QCOMPARE(test::readBytes(path), old);
        // Removing the long entry makes 1 the last key again, so the next entry gets key 2 once
        // more and the six extra bytes stay correct. With old.size() at 12, a text of the limit
        // minus 18 fills the file to exactly the limit.
        QVERIFY(DeleteChoice(QStringLiteral("TBL_YANE"), ChoiceTexts(QStringLiteral("TBL_YANE")).constLast()));
        QVERIFY(RegistChoice(QStringLiteral("TBL_YANE"), QString(CSVStream::MaxFileBytes - old.size() - 6, u'a')));
        QVERIFY(SerialChoice(QStringLiteral("TBL_YANE")));
        QCOMPARE(QFileInfo(path).size(), CSVStream::MaxFileBytes);
        // The limit itself is allowed on both sides: a file of exactly that size is written and
        // also read back with both entries.
        LoadChoiceTables();
        QCOMPARE(ChoiceTexts(QStringLiteral("TBL_YANE")).size(), 2);
    }

    void readOnlyFolderKeepsOldFile()
    {
        test::TempFolders folders;
        const QString path = folders.userCsv() + QStringLiteral("/TBL_YANE.csv");
        QVERIFY(test::writeCp932(path, QStringLiteral("1,\"瓦葺き\"\r\n2,\"金属板葺き\"\r\n")));
        const QByteArray old = test::readBytes(path);
        LoadChoiceTables();
        // This comes after the load and takes write permission from the folder as well as the
        // file, so neither overwriting the file nor creating another beside it can work.
        // Permission bits do not hold back root, so the case needs an ordinary user. TempFolders
        // gives the permissions back at the end.
        test::makeReadOnly(folders.userCsv());
        QVERIFY(RegistChoice(QStringLiteral("TBL_YANE"), QStringLiteral("スレート葺き")));
        QString error;
        QVERIFY(!SerialChoice(QStringLiteral("TBL_YANE"), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(test::readBytes(path), old);
        // The table in memory keeps the change.
        QCOMPARE(ChoiceTexts(QStringLiteral("TBL_YANE")).constLast(), QStringLiteral("スレート葺き"));
    }
};

// The tests need no window system, so a main without a GUI application is enough. The class is
// declared in this source file, so the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestChoiceTables)
#include "tst_choicetables.moc"
