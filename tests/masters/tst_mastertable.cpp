/*
 * Tests the table of master records in memory together with its CSV file: loading, saving,
 * importing, exporting, editing, and the party lists picked out of it. The table and the lines set
 * aside at load are program-wide lists, so they are emptied before each test and each data row.
 * Tests that use the master file create a TempFolders object first, and ask for MasterFilePath()
 * after that. A failed load also leaves a state behind, which blocks every save and import until a
 * later load succeeds, so the order of load, edit and save matters in many of these tests. Record
 * ids count from 1 in table order, and 0 or a negative result reports a refusal.
 */
#include "masters/MasterTable.h"

#include "CorpusReplay.h"
#include "masters/CSVStream.h"
#include "masters/ChoiceTables.h"
#include "masters/TestFolders.h"

#include <QTest>

using namespace q3;

namespace {

// A master line of 18 quoted fields: the name, 11 more texts, then the flags.
QString line(const QString& name, const QStringList& flags, int fieldCount = 18)
{
    // The name is put between quotes as it is, so it must not contain a quote itself.
    QStringList fields{QStringLiteral("\"ｶﾅ\""), QLatin1Char('"') + name + QLatin1Char('"')};
    while (fields.size() < 12)
        fields.append(QStringLiteral("\"t%1\"").arg(fields.size() + 1));
    // Flags are appended as given, with or without quotes, so that a test can choose the exact
    // text of each one.
    fields += flags;
    while (fields.size() < fieldCount)
        fields.append(QStringLiteral("False"));
    // Cutting at the end allows counts below twelve as well: a count of 1 leaves only the kana
    // field, and 17 leaves the twelve texts and five flags.
    return fields.mid(0, fieldCount).join(QLatin1Char(','));
}

// Flags are numbered from 1 as in IsShow1 to IsShow6, while flag() counts from 0, hence the
// subtraction. The other texts, the kana name among them, stay empty.
MasterRecord record(const QString& name, std::initializer_list<int> flags = {})
{
    MasterRecord r;
    r.FullName = name;
    r.OfficeName = name + QStringLiteral("事務所");
    for (const int f : flags)
        r.flag(f - 1) = true;
    return r;
}

// A master line in the form the program writes it: read and saved, it comes back byte for byte.
QString written(const QString& name)
{
    // All six flags are given here in quotes, because line() would fill up with an unquoted False,
    // and a save would then not write the same bytes back.
    QStringList flags{QStringLiteral("\"True\"")};
    while (flags.size() < 6)
        flags.append(QStringLiteral("\"False\""));
    return line(name, flags);
}

// The text must be one that code page 932 can hold, since the result of the encoding is not looked
// at here.
QByteArray cp932(const QString& text)
{
    QByteArray bytes;
    Cp932::encode(text, &bytes);
    return bytes;
}

QStringList names()
{
    QStringList out;
    for (const MasterRecord& r : MasterTable())
        out.append(r.FullName);
    return out;
}

// A tag is the id of the record behind a list row, and 0 for the row at the top that stands for no
// record.
QList<int> tags(PartyListKind kind)
{
    QList<int> out;
    for (const PartyListRow& row : PartyListRows(kind))
        out.append(row.tag);
    return out;
}

} // namespace

class TestMasterTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before every test function and again before each of its data rows, so the
    // ids in a test start from 1.
    void init()
    {
        MasterTable().clear();
        MasterSetAsideLines().clear();
    }

    // The rule in these rows: exactly "False" is false, a number is false when it rounds to 0, and
    // all other text is true, the empty one included. Halves round to the even neighbour, so 0.5
    // gives 0 and false, while 1.5 gives 2 and true.
    void flagRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("flag");
        QTest::newRow("True") << QStringLiteral("True") << true;
        QTest::newRow("False") << QStringLiteral("False") << false;
        QTest::newRow("empty text") << QString() << true;
        QTest::newRow("0") << QStringLiteral("0") << false;
        QTest::newRow("1") << QStringLiteral("1") << true;
        QTest::newRow("false is not False") << QStringLiteral("false") << true;
        QTest::newRow("FALSE") << QStringLiteral("FALSE") << true;
        QTest::newRow("half rounds to even 0") << QStringLiteral("0.5") << false;
        QTest::newRow("above a half") << QStringLiteral("0.51") << true;
        QTest::newRow("one and a half rounds to 2") << QStringLiteral("1.5") << true;
        QTest::newRow("negative half") << QStringLiteral("-0.5") << false;
        QTest::newRow("blanks around a number") << QStringLiteral(" 0 ") << false;
        QTest::newRow("exponent") << QStringLiteral("1e-3") << false;
        QTest::newRow("minus one") << QStringLiteral("-1") << true;
        QTest::newRow("trailing point") << QStringLiteral("1.") << true;
        QTest::newRow("leading point") << QStringLiteral(".7") << true;
        QTest::newRow("other text") << QStringLiteral("はい") << true;
        // Text that merely starts like a number is not taken as one. It falls under other text and
        // is true, where a parser that stopped at the x would have found 0.
        QTest::newRow("not quite a number") << QStringLiteral("0x") << true;
    }
    void flagRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, flag);
        QCOMPARE(MasterFlagFromText(text), flag);
    }

    void loadAppliesFlagRuleAndDropsShortLines()
    {
        test::TempFolders folders;
        // The first line carries six different flag texts, the second is one field short, an empty
        // line follows, and the last ends in LF alone. Two records are to remain, with ids 1 and
        // 2.
        const QString content = line(QStringLiteral("甲"),
                                    {QStringLiteral("True"), QStringLiteral("False"), QStringLiteral("\"\""),
                                        QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("false")})
            + QStringLiteral("\r\n") + line(QStringLiteral("短"), {}, 17) + QStringLiteral("\r\n\r\n")
            + line(QStringLiteral("乙"), {QStringLiteral("False")}) + QStringLiteral("\n");
        QVERIFY(test::writeCp932(MasterFilePath(), content));
        QVERIFY(LoadMaster());
        QCOMPARE(names(), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
        const MasterRecord& r = GetMaster(1);
        QCOMPARE((QList<bool>{r.IsShow1, r.IsShow2, r.IsShow3, r.IsShow4, r.IsShow5, r.IsShow6}),
            (QList<bool>{true, false, true, false, true, true}));
        QCOMPARE(r.KanaName, QStringLiteral("ｶﾅ"));
        // The helper numbers its filler texts by field position, so "t12" proves that the office
        // number is read from the twelfth field, the last one before the flags.
        QCOMPARE(r.OfficeNo, QStringLiteral("t12"));
    }

    // A line of fewer than 18 fields holds no record: the load sets it aside and
    // names it, record ids count the readable records only, and every save
    // writes the line back, byte for byte, after the records.
    void shortLinesAreNamedAndKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<QByteArray>>("setAside");
        QTest::addColumn<QString>("named");
        // 0xED40 reads as U+7E8A, which is written 0xFA5C: only the bytes as read keep it.
        const QByteArray odd("\"\xED\x40\",x\"\"y, \"a\"  ,\rb");
        const QByteArray seventeen = cp932(line(QStringLiteral("短"), {}, 17));
        const QByteArray a = cp932(written(QStringLiteral("甲")));
        const QByteArray b = cp932(written(QStringLiteral("乙")));
        QTest::newRow("17 fields between two good lines") << a + "\r\n" + seventeen + "\r\n" + b + "\r\n"
                                                          << QList<QByteArray>{seventeen} << "2行目";
        QTest::newRow("LF ends, empty lines, no end at the last")
            << a + "\n\n" + odd + "\n" + b + "\r\n" + seventeen << QList<QByteArray>{odd, seventeen} << "3行目,5行目";
        QByteArray twelve = a + "\r\n";
        QList<QByteArray> shorts;
        for (int i = 0; i < 12; ++i) {
            shorts.append(cp932(line(QStringLiteral("短%1").arg(i), {}, 1 + i)));
            twelve += shorts.constLast() + "\r\n";
        }
        QTest::newRow("twelve short lines")
            << twelve + b << shorts << "2行目,3行目,4行目,5行目,6行目,7行目,8行目,9行目,10行目,11行目,...";
    }
    void shortLinesAreNamedAndKept()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<QByteArray>, setAside);
        QFETCH(QString, named);
        test::TempFolders folders;
        QVERIFY(test::writeBytes(MasterFilePath(), content));
        QString message;
        QVERIFY(LoadMaster(&message));
        QVERIFY2(message.contains(MasterFilePath()), qPrintable(message));
        // With a line break on both sides the list must fill a line of its own, so that extra line
        // numbers before or after it would fail the check.
        QVERIFY2(message.contains(QLatin1Char('\n') + named + QLatin1Char('\n')), qPrintable(message));
        QCOMPARE(names(), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
        QCOMPARE(MasterSetAsideLines(), setAside);

        // The new record is made from a split line, not with record(), so that all its texts are
        // filled and a save writes exactly the form that written() returns.
        const std::optional<MasterRecord> added = MasterRecordFromFields(SplitCsvLine(written(QStringLiteral("丙"))));
        QVERIFY(added);
        // Two records were read, so the new one gets id 3 whatever the number of lines set aside.
        QCOMPARE(RegistMaster(-1, *added), 3);
        QVERIFY(SaveMaster());
        // Every line is expected to end in CR LF, also those that came with LF or with no line
        // end, and empty lines are gone. Only the content of a line set aside is kept byte for
        // byte.
        QByteArray expected
            = cp932(written(QStringLiteral("甲")) + QStringLiteral("\r\n") + written(QStringLiteral("乙"))
                + QStringLiteral("\r\n") + written(QStringLiteral("丙")) + QStringLiteral("\r\n"));
        for (const QByteArray& kept : setAside)
            expected += kept + "\r\n";
        QCOMPARE(test::readBytes(MasterFilePath()), expected);
        QTemporaryDir out;
        // An export carries the lines set aside too, so it equals the master file.
        QVERIFY(SaveMaster(out.filePath(QStringLiteral("export.csv"))));
        QCOMPARE(test::readBytes(out.filePath(QStringLiteral("export.csv"))), expected);

        // Read again, the lines are named again, now after the records, and
        // the next save writes the same file.
        QVERIFY(DeleteMaster(1));
        QVERIFY(LoadMaster(&message));
        QVERIFY2(message.contains(QStringLiteral("\n4行目")), qPrintable(message));
        QCOMPARE(names(), (QStringList{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")}));
        QVERIFY(SaveMaster());
        QCOMPARE(test::readBytes(MasterFilePath()), expected);
    }

    // Every file of the CSV corpus that loads as the master: saved, it loads
    // back as the same records and the same lines set aside, and a second save
    // writes the same bytes.
    void everyLoadedMasterSavesAndLoadsBackTheSame_data() { q3test::addCorpusRows("masters/corpus"); }
    void everyLoadedMasterSavesAndLoadsBackTheSame()
    {
        test::TempFolders folders;
        q3test::replayCorpusRow([](const QByteArray& bytes) {
            QVERIFY(test::writeBytes(MasterFilePath(), bytes));
            // A corpus file may be refused, for instance for bytes that are not code page 932
            // text. That is a valid outcome, and there is nothing to write back.
            if (!LoadMaster())
                return;
            // Both lists are copied, because the shared ones are emptied below before the file is
            // loaded again.
            const QList<MasterRecord> records = MasterTable();
            const QList<QByteArray> setAside = MasterSetAsideLines();
            QVERIFY(SaveMaster());
            const QByteArray saved = test::readBytes(MasterFilePath());
            // Emptying the lists first makes sure that the comparison sees what the second load
            // read, and not what was left from the first.
            MasterTable().clear();
            MasterSetAsideLines().clear();
            QVERIFY(LoadMaster());
            QCOMPARE(MasterTable(), records);
            QCOMPARE(MasterSetAsideLines(), setAside);
            QVERIFY(SaveMaster());
            QCOMPARE(test::readBytes(MasterFilePath()), saved);
        });
    }

    void wellFormedMasterNamesNothing()
    {
        test::TempFolders folders;
        // After the record come an empty line and one of three blanks. Neither counts as a short
        // line, though both have fewer than 18 fields.
        const QByteArray content = cp932(written(QStringLiteral("甲")) + QStringLiteral("\r\n\r\n   \r\n"));
        QVERIFY(test::writeBytes(MasterFilePath(), content));
        // The message starts with some text, to show that a load without complaints clears it and
        // does not leave an old message standing.
        QString message = QStringLiteral("x");
        QVERIFY(LoadMaster(&message));
        QCOMPARE(message, QString());
        QVERIFY(MasterSetAsideLines().isEmpty());
    }

    // A master that failed to load is written nowhere: neither saved, nor
    // exported to any file (the master file itself included), nor imported
    // into; each refusal names the file and the reason.
    void failedMasterIsWrittenNowhere_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("UTF-8 text") << "utf8" << QStringLiteral("コードページ 932 のテキストではありません");
        QTest::newRow("past the size limit") << "large" << QStringLiteral("ファイルが大きすぎます");
    }
    void failedMasterIsWrittenNowhere()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        test::TempFolders folders;
        if (kind == QLatin1String("utf8"))
            QVERIFY(test::writeBytes(MasterFilePath(), written(QStringLiteral("建築　太郎")).toUtf8() + "\r\n"));
        else
            QVERIFY(test::makeRefusedFile(MasterFilePath(), kind));
        const QByteArray master = test::readBytes(MasterFilePath());
        QTemporaryDir out;
        const QString other = out.filePath(QStringLiteral("other.csv"));
        const QByteArray otherBytes = cp932(written(QStringLiteral("他")) + QStringLiteral("\r\n"));
        // The second file holds a good record. It serves as an export target that must not be
        // overwritten, and as an import source that would be accepted if the master had loaded.
        QVERIFY(test::writeBytes(other, otherBytes));

        QVERIFY(!LoadMaster());
        const QString refusal = MasterWriteRefusal();
        QVERIFY2(refusal.contains(MasterFilePath()) && refusal.contains(reason), qPrintable(refusal));
        // An empty path means the master file, the second target names that file openly, and the
        // third lies elsewhere. All three must give the very same refusal text.
        for (const QString& target : {QString(), MasterFilePath(), other}) {
            QString error;
            QVERIFY(!SaveMaster(target, &error));
            QCOMPARE(error, refusal);
        }
        bool asked = false;
        // The assignment is also the return value: being asked is noted and answered with yes, so
        // a failed import cannot be due to a negative answer.
        const auto confirm = [&asked](const QString&) { return asked = true; };
        QString error;
        QCOMPARE(ImportMasterFile(other, confirm, &error), -1);
        QCOMPARE(error, refusal);
        QVERIFY(!asked);
        QVERIFY(MasterTable().isEmpty());
        QCOMPARE(test::readBytes(other), otherBytes);
        // The oversized file is checked by its size alone; a rewrite from the empty table would
        // have made it small.
        if (kind == QLatin1String("utf8"))
            QCOMPARE(test::readBytes(MasterFilePath()), master);
        else
            QVERIFY(QFileInfo(MasterFilePath()).size() > CSVStream::MaxFileBytes);

        // Without a file the load succeeds with an empty table, and this is enough to lift the
        // refusal for saves to other paths as well.
        QFile::remove(MasterFilePath());
        QVERIFY(LoadMaster());
        QVERIFY(MasterWriteRefusal().isEmpty());
        QVERIFY(SaveMaster(other));
    }

    // Here the load puts a MASTER.csv into the user's folder, and the record that was in the table
    // before gives way to the empty content.
    void firstStartCopiesEmptyMaster()
    {
        test::TempFolders folders(false); // the installed defaults of the build
        MasterTable().append(record(QStringLiteral("old")));
        QVERIFY(LoadMaster());
        QVERIFY(MasterTable().isEmpty());
        QVERIFY(QFileInfo::exists(folders.userCsv() + QStringLiteral("/MASTER.csv")));
    }

    // A file that does not exist is a successful load of nothing and empties the table. A file
    // that exists but cannot be read leaves the table alone, as the next test shows.
    void missingFileGivesEmptyTable()
    {
        test::TempFolders folders;
        MasterTable().append(record(QStringLiteral("old")));
        QVERIFY(LoadMaster());
        QVERIFY(MasterTable().isEmpty());
    }

    void failedReadKeepsTable()
    {
        test::TempFolders folders;
        QVERIFY(test::writeBytes(MasterFilePath(), QByteArray("\"\x81\"\r\n")));
        MasterTable().append(record(QStringLiteral("kept")));
        QVERIFY(!LoadMaster());
        QCOMPARE(names(), QStringList{QStringLiteral("kept")});
    }

    // A read leaves the program's table alone until it is installed: a good
    // read then becomes the table, a failed one keeps it and stops its saves.
    void readChangesTheTableOnlyWhenInstalled()
    {
        test::TempFolders folders;
        MasterTable().append(record(QStringLiteral("old")));
        QVERIFY(test::writeCp932(MasterFilePath(), line(QStringLiteral("甲"), {}) + QStringLiteral("\r\n")));
        // Reading and installing are two steps, and the table changes in the second only.
        // LoadMaster() in the other tests gives the outcome of both at once.
        MasterFileRead read = ReadMasterFile();
        QVERIFY(read.ok);
        QCOMPARE(names(), QStringList{QStringLiteral("old")});
        QVERIFY(InstallMaster(std::move(read)));
        QCOMPARE(names(), QStringList{QStringLiteral("甲")});

        QVERIFY(test::writeBytes(MasterFilePath(), QByteArray("\"\x81\"\r\n")));
        read = ReadMasterFile();
        QVERIFY(!read.ok);
        QVERIFY(read.error.contains(MasterFilePath()));
        // The failed read has not been installed, so this save is allowed and replaces the bad
        // bytes with the record in the table. They are written again below for the check after the
        // install.
        QVERIFY(SaveMaster()); // nothing installed yet
        QVERIFY(test::writeBytes(MasterFilePath(), QByteArray("\"\x81\"\r\n")));
        QString error;
        // From here on the failure counts: the table keeps its record, and saves are refused, so
        // the bad bytes on disk remain.
        QVERIFY(!InstallMaster(std::move(read), &error));
        QVERIFY(error.contains(MasterFilePath()));
        QCOMPARE(names(), QStringList{QStringLiteral("甲")});
        QVERIFY(!SaveMaster());
        QCOMPARE(test::readBytes(MasterFilePath()), QByteArray("\"\x81\"\r\n"));
    }

    // One bad byte in the master file: the load fails, and the file with its
    // five parties is never rewritten in this run, whatever is added.
    void failedLoadNeverWritesTheMasterFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("bad byte") << "bad byte";
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("link to /dev/zero") << "zero";
        QTest::newRow("70 MB file") << "large";
    }
    void failedLoadNeverWritesTheMasterFile()
    {
        QFETCH(QString, kind);
        test::TempFolders folders;
        QString content;
        for (const char* name : {"甲", "乙", "丙", "丁", "戊"})
            content += line(QString::fromUtf8(name), {QStringLiteral("True")}) + QStringLiteral("\r\n");
        QByteArray bytes;
        QVERIFY(Cp932::encode(content, &bytes));
        // The bad field goes in right after the first comma of a copy. 0x81 needs a second byte,
        // and the quote behind it is not a possible one, so decoding fails. The good bytes are
        // still needed at the end of the test.
        if (kind == QLatin1String("bad byte"))
            QVERIFY(test::writeBytes(MasterFilePath(), QByteArray(bytes).insert(bytes.indexOf(',') + 1, "\"\x81\"")));
        else
            QVERIFY(test::makeRefusedFile(MasterFilePath(), kind));
        // The bytes are read for the first kind only: reading a fifo could wait for a writer, and
        // /dev/zero has no end.
        const QByteArray before = kind == QLatin1String("bad byte") ? test::readBytes(MasterFilePath()) : QByteArray();

        QString error;
        QVERIFY(!LoadMaster(&error));
        QVERIFY2(error.contains(MasterFilePath()), qPrintable(error));
        // Adding to the table still works after a failed load. The save is what must be stopped,
        // since it would replace five parties by this single one.
        QVERIFY(RegistMaster(-1, record(QStringLiteral("新"))) > 0);
        QVERIFY(!SaveMaster(QString(), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(ImportMasterFile(QStringLiteral("/no/such.csv"), {}), -1);
        // For the other kinds the type or the size tells enough: a save would have put a small
        // regular file in place of the fifo, the link or the large file.
        if (kind == QLatin1String("bad byte"))
            QCOMPARE(test::readBytes(MasterFilePath()), before);
        else
            QVERIFY(!QFileInfo(MasterFilePath()).isFile() || QFileInfo(MasterFilePath()).size() > 1000000);

        // Once the file reads again, saving works again.
        QFile::remove(MasterFilePath());
        // The removal above comes first so that these bytes go into a new regular file, and not
        // into the fifo or through the link.
        QVERIFY(test::writeBytes(MasterFilePath(), bytes));
        QVERIFY(LoadMaster());
        QCOMPARE(MasterTable().size(), 5);
        QVERIFY(SaveMaster());
    }

    void saveWrittenFormAndRoundTrip()
    {
        test::TempFolders folders;
        MasterRecord r = record(QStringLiteral("山田 \"太郎\""), {1, 6});
        r.Address = QStringLiteral("東京都千代田区①-2, ㎡");
        // CR LF and a lone LF each become one blank in the file, "03 1234 5678". A line break kept
        // inside quotes would not survive, because the reader ends a line there even within a
        // quoted field.
        r.Phone = QStringLiteral("03\r\n1234\n5678");
        QCOMPARE(RegistMaster(-1, r), 1);
        QVERIFY(SaveMaster());
        const QString written = test::readCp932(MasterFilePath());
        QCOMPARE(written,
            QStringLiteral("\"\",\"山田 \"\"太郎\"\"\",\"山田 \"\"太郎\"\"事務所\",\"\",\"東京都千代田区①-2, ㎡\","
                           "\"03 1234 5678\",\"\",\"\",\"\",\"\",\"\",\"\",\"True\",\"False\",\"False\",\"False\","
                           "\"False\",\"True\"\r\n"));
        // The record is taken from the table and not from r, since the table already holds the
        // phone text without line breaks, and this is what the file gives back.
        const MasterRecord saved = GetMaster(1);
        MasterTable().clear();
        QVERIFY(LoadMaster());
        QCOMPARE(MasterTable().size(), 1);
        QCOMPARE(GetMaster(1), saved);
        QCOMPARE(GetMaster(1).FullName, QStringLiteral("山田 \"太郎\""));
    }

    // Fields past the eighteenth are kept as flags, not as text: 0 becomes false and x becomes
    // true. After a save they read "False" and "True", so their first wording is gone.
    void extraFieldsPassThroughAsFlags()
    {
        test::TempFolders folders;
        QVERIFY(test::writeCp932(MasterFilePath(), line(QStringLiteral("甲"), {}, 18) + QStringLiteral(",0,x\r\n")));
        QVERIFY(LoadMaster());
        QCOMPARE(GetMaster(1).ExtraFlags, (QList<bool>{false, true}));
        QVERIFY(SaveMaster());
        QVERIFY(test::readCp932(MasterFilePath()).endsWith(QStringLiteral(",\"False\",\"True\"\r\n")));
    }

    // An export writes to the given path alone. The master file did not exist before and must not
    // appear.
    void saveToExportPath()
    {
        test::TempFolders folders;
        RegistMaster(-1, record(QStringLiteral("甲"), {2, 3, 5}));
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("export.CSV"));
        QVERIFY(SaveMaster(path));
        QVERIFY(test::readCp932(path).startsWith(QStringLiteral("\"\",\"甲\",")));
        QVERIFY(!QFileInfo::exists(MasterFilePath()));
    }

    // The first save has to come before the folder is made read-only, so that there is an old file
    // whose bytes can be compared after the failed one.
    void readOnlyFolderSaveFails()
    {
        test::TempFolders folders;
        RegistMaster(-1, record(QStringLiteral("甲")));
        QVERIFY(SaveMaster());
        const QByteArray old = test::readBytes(MasterFilePath());
        RegistMaster(-1, record(QStringLiteral("乙")));
        test::makeReadOnly(folders.userCsv());
        QString error;
        QVERIFY(!SaveMaster(QString(), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(test::readBytes(MasterFilePath()), old);
        QCOMPARE(MasterTable().size(), 2); // the table keeps the change
    }

    // A save of the master or of a choice table cut short leaves its temporary
    // in the table folder; the next save of that file removes it, and nothing
    // else: the user's copies beside it stay.
    void saveRemovesItsLeftoverTemporary_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("master") << "MASTER.csv";
        QTest::newRow("choice table") << "TBL_KABE.csv";
    }
    void saveRemovesItsLeftoverTemporary()
    {
        QFETCH(QString, file);
        test::TempFolders folders;
        const QString folder = folders.userCsv();
        const QByteArray table = "1,\"a\"\r\n";
        // The name of a temporary is a dot, the table's file name and a fixed ending. The two
        // copies share the beginning with the table file but not this pattern, so a looser match
        // would delete them.
        QVERIFY(test::writeBytes(folder + QStringLiteral("/.") + file + QStringLiteral(".quendra3-save"), table));
        const QStringList copies = {file + QStringLiteral(".backup"), file + QStringLiteral(".241201")};
        for (const QString& name : copies)
            QVERIFY(test::writeBytes(folder + QLatin1Char('/') + name, table));
        LoadChoiceTables();
        if (file == QLatin1String("MASTER.csv")) {
            RegistMaster(-1, record(QStringLiteral("甲")));
            QVERIFY(SaveMaster());
        } else {
            QVERIFY(RegistChoice(QStringLiteral("TBL_KABE"), QStringLiteral("板張り")));
            QVERIFY(SerialChoice(QStringLiteral("TBL_KABE")));
        }
        QStringList expected = copies;
        expected << file;
        expected.sort();
        // Hidden entries must be listed, because the temporary starts with a dot and would
        // otherwise go unnoticed. The expected names are sorted to match the order by name.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), expected);
        for (const QString& name : copies)
            QCOMPARE(test::readBytes(folder + QLatin1Char('/') + name), table);
    }

    // Id -1 appends and an id in the table replaces; both return the id of the record. With five
    // records, 0, 6 and -2 match neither, so they return 0 and change nothing.
    void registReplacesOrAppends()
    {
        for (int i = 1; i <= 4; ++i)
            RegistMaster(-1, record(QString::number(i)));
        QCOMPARE(RegistMaster(2, record(QStringLiteral("二"))), 2);
        QCOMPARE(names(), (QStringList{"1", QStringLiteral("二"), "3", "4"}));
        QCOMPARE(RegistMaster(-1, record(QStringLiteral("五"))), 5);
        QCOMPARE(RegistMaster(0, record(QStringLiteral("x"))), 0);
        QCOMPARE(RegistMaster(6, record(QStringLiteral("x"))), 0);
        QCOMPARE(RegistMaster(-2, record(QStringLiteral("x"))), 0);
        QCOMPARE(RegistMaster(-1, record(QStringLiteral("\u00e9"))), 0); // code page 932 lacks it
        QCOMPARE(names().size(), 5);
        // Text is adjusted when it is registered: the wave dash U+301C becomes U+FF5E and the line
        // break becomes a blank, so the table holds what code page 932 can write on one line.
        QCOMPARE(RegistMaster(1, record(QStringLiteral("1〜2\n3"))), 1);
        QCOMPARE(GetMaster(1).FullName, QStringLiteral("1～2 3"));
    }

    void deleteMovesLaterRecordsDown()
    {
        for (int i = 1; i <= 5; ++i)
            RegistMaster(-1, record(QString::number(i)));
        QVERIFY(DeleteMaster(3));
        // Ids are positions and not lasting names: after record 3 is deleted, id 3 means the
        // former record 4, and id 5 is out of range. An id kept from before a deletion can point
        // to another record.
        QCOMPARE(GetMaster(3).FullName, QStringLiteral("4"));
        // Asking for an id outside the table gives a default record and not an error, so a caller
        // cannot tell it from a stored record with the same empty content.
        QCOMPARE(GetMaster(5), MasterRecord());
        QVERIFY(!DeleteMaster(0));
        QVERIFY(!DeleteMaster(5));
        QCOMPARE(MasterTable().size(), 4);
        QCOMPARE(GetMaster(0), MasterRecord());
        QCOMPARE(GetMaster(-1), MasterRecord());
    }

    void partyLists()
    {
        // The records get ids 1 to 7 in this order, and the tags below refer to them. The one with
        // all flags has id 5 and must turn up in all four lists.
        RegistMaster(-1, record(QStringLiteral("owner"), {1}));
        RegistMaster(-1, record(QStringLiteral("staff3"), {3}));
        RegistMaster(-1, record(QStringLiteral("none")));
        RegistMaster(-1, record(QStringLiteral("inquiry"), {4}));
        RegistMaster(-1, record(QStringLiteral("all"), {1, 2, 3, 4, 5, 6}));
        RegistMaster(-1, record(QStringLiteral("staff5"), {5}));
        RegistMaster(-1, record(QStringLiteral("contractor"), {6}));
        QCOMPARE(tags(PartyListKind::Owner), (QList<int>{0, 1, 5}));
        // Staff is chosen by flag 3 or flag 5, so records 2 and 6 are both in the list. A record
        // with both flags, like 5, is listed once.
        QCOMPARE(tags(PartyListKind::Staff), (QList<int>{0, 2, 5, 6}));
        QCOMPARE(tags(PartyListKind::Inquiry), (QList<int>{0, 4, 5}));
        QCOMPARE(tags(PartyListKind::Contractor), (QList<int>{0, 5, 7}));
        const QList<PartyListRow> contractors = PartyListRows(PartyListKind::Contractor);
        // The top row of the contractor list has a text of its own, while that of the owner list
        // is empty. The second column differs as well: the office name for contractors, and
        // nothing for owners.
        QCOMPARE(contractors.first().text, QStringLiteral("未定"));
        QCOMPARE(contractors.last().text, QStringLiteral("contractor"));
        QCOMPARE(contractors.last().second, QStringLiteral("contractor事務所"));
        QCOMPARE(PartyListRows(PartyListKind::Owner).first().text, QString());
        QCOMPARE(PartyListRows(PartyListKind::Owner).last().second, QString());
    }

    // Ten numbers are written out in full, and the dots appear from the eleventh on. The counts 10
    // and 11 therefore lie on either side of the limit.
    void badLineList_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("list");
        QTest::newRow("one") << 1 << QStringLiteral("1行目");
        QTest::newRow("ten") << 10 << QStringLiteral("1行目,2行目,3行目,4行目,5行目,6行目,7行目,8行目,9行目,10行目");
        QTest::newRow("eleven") << 11
                                << QStringLiteral("1行目,2行目,3行目,4行目,5行目,6行目,7行目,8行目,9行目,10行目,...");
        QTest::newRow("thirty") << 30
                                << QStringLiteral("1行目,2行目,3行目,4行目,5行目,6行目,7行目,8行目,9行目,10行目,...");
    }
    void badLineList()
    {
        QFETCH(int, count);
        QFETCH(QString, list);
        QList<int> lines;
        for (int i = 1; i <= count; ++i)
            lines.append(i);
        QCOMPARE(MasterBadLineList(lines), list);
    }

    void importAsksAboutBadLines()
    {
        test::TempFolders folders;
        RegistMaster(-1, record(QStringLiteral("既存")));
        const QString path = QStringLiteral(Q3_TEST_DATA_DIR "/masters/import25.csv");
        QStringList asked;
        const int added = ImportMasterFile(path, [&](const QString& q) {
            asked.append(q);
            return true;
        });
        // The result is the number of records added, not the size of the table. The lines in bad
        // form are left out after the yes, and one question covers all of them.
        QCOMPARE(added, 13);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first(),
            QStringLiteral("マスターテーブルファイルが正しくインポートできませんでした。\r\n"
                           "以下の行の書式に誤りがあります。\r\n"
                           "2行目,3行目,4行目,5行目,6行目,7行目,8行目,9行目,10行目,11行目,...\r\n"
                           "書式の正常な行のみインポートしますか？"));
        QCOMPARE(MasterTable().size(), 14);
        // Imported records go behind the existing one, in file order, so the first gets id 2 and
        // the thirteenth id 14.
        QCOMPARE(GetMaster(2).FullName, QStringLiteral("良1"));
        QCOMPARE(GetMaster(14).FullName, QStringLiteral("良13"));
        // Saved to the master file at once.
        MasterTable().clear();
        QVERIFY(LoadMaster());
        QCOMPARE(MasterTable().size(), 14);
    }

    void importCancelChangesNothing()
    {
        test::TempFolders folders;
        RegistMaster(-1, record(QStringLiteral("既存")));
        int questions = 0;
        const int result
            = ImportMasterFile(QStringLiteral(Q3_TEST_DATA_DIR "/masters/import25.csv"), [&](const QString&) {
                  ++questions;
                  return false;
              });
        // A refusal by the user returns -2, apart from the -1 of a failed import, so a caller can
        // stay silent here. Neither the table nor the disk is touched.
        QCOMPARE(result, -2);
        QCOMPARE(questions, 1);
        QCOMPARE(names(), QStringList{QStringLiteral("既存")});
        QVERIFY(!QFileInfo::exists(MasterFilePath()));
    }

    void importWithoutBadLines_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("added");
        // The second record has a nineteenth field. More than 18 fields are allowed, and the empty
        // line between the records is passed over, so no question is due.
        QTest::newRow("all lines good") << line(QStringLiteral("a"), {}) + QStringLiteral("\r\n\r\n")
                + line(QStringLiteral("b"), {}) + QStringLiteral(",\"x\"\r\n")
                                        << 2;
        QTest::newRow("only empty lines") << QStringLiteral("\r\n\r\n\r\n") << 0;
        QTest::newRow("zero-length file") << QString() << 0;
    }
    void importWithoutBadLines()
    {
        QFETCH(QString, content);
        QFETCH(int, added);
        test::TempFolders folders;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("in.csv"));
        QVERIFY(test::writeCp932(path, content));
        bool asked = false;
        // The answer would be yes, so only the flag checked below can show that a question was put
        // without need.
        QCOMPARE(ImportMasterFile(path, [&](const QString&) { return asked = true; }), added);
        QVERIFY(!asked);
        QCOMPARE(MasterTable().size(), added);
        QVERIFY(QFileInfo::exists(MasterFilePath())); // rewritten even when nothing was added
    }

    void importFailures()
    {
        test::TempFolders folders;
        QTemporaryDir dir;
        QCOMPARE(ImportMasterFile(dir.filePath(QStringLiteral("missing.csv")), {}), -1);
        const QString bad = dir.filePath(QStringLiteral("bad.csv"));
        // A single lead byte at the end of the file, with nothing after it, cannot be decoded. No
        // question function is passed, and the failure is reported through the result and the
        // error text.
        QVERIFY(test::writeBytes(bad, QByteArray("\x81")));
        QString error;
        QCOMPARE(ImportMasterFile(bad, {}, &error), -1);
        QVERIFY(!error.isEmpty());
    }

    // What the master writes, its reader takes: an import that would make the
    // master file larger than that is refused whole, saying why, the table and
    // its file as they were; one that makes it just as large goes in and reads back.
    void importStaysWithinWhatTheReaderTakes_data()
    {
        QTest::addColumn<int>("over");
        QTest::addColumn<int>("added");
        QTest::newRow("up to the limit") << 0 << 1;
        QTest::newRow("a byte past it") << 1 << -1;
    }
    void importStaysWithinWhatTheReaderTakes()
    {
        QFETCH(int, over);
        QFETCH(int, added);
        test::TempFolders folders;
        // A line of one name: twelve quoted texts, six quoted flags, CR LF.
        const auto party = [](qint64 lineBytes) {
            MasterRecord r;
            // The 85 bytes are everything but the name: 36 quotes around 18 fields, 17 commas, 30
            // letters for six times False, and 2 for CR LF. The letter a takes one byte in code
            // page 932, so the line has exactly the length asked for.
            r.FullName = QString(lineBytes - 85, u'a');
            return r;
        };
        // Two lines of this length add up to the limit, provided that it is even, and one byte
        // more goes past it. Each file alone is far below the limit, so it is the joined size that
        // decides.
        const qint64 half = CSVStream::MaxFileBytes / 2;
        QTemporaryDir dir;
        const QString exported = dir.filePath(QStringLiteral("export.csv"));
        // The table is set directly, first to make the file to import and then again for the
        // master itself. The second assignment replaces the first record, so the table holds one
        // record before the import.
        MasterTable() = {party(half + over)};
        QVERIFY(SaveMaster(exported));
        QCOMPARE(QFileInfo(exported).size(), half + over);
        MasterTable() = {party(half)};
        QVERIFY(SaveMaster());
        const QByteArray old = test::readBytes(MasterFilePath());

        QString error;
        QCOMPARE(ImportMasterFile(exported, {}, &error), added);
        if (added < 0) {
            QVERIFY2(error.contains(QString::number(CSVStream::MaxFileBytes)), qPrintable(error));
            QCOMPARE(MasterTable().size(), 1);
            QCOMPARE(test::readBytes(MasterFilePath()), old);
        }
        // The lists are read from disk once more, so the count shows what the file holds: the one
        // old record after a refusal, or both after an import exactly at the limit.
        MasterTable().clear();
        QVERIFY(LoadMaster());
        QCOMPARE(MasterTable().size(), added < 0 ? 1 : 2);
    }

    void importThatCannotBeSavedAddsNothing()
    {
        test::TempFolders folders;
        RegistMaster(-1, record(QStringLiteral("既存")));
        QVERIFY(SaveMaster());
        const QByteArray old = test::readBytes(MasterFilePath());
        test::makeReadOnly(folders.userCsv());
        QString error;
        // The source has lines in bad form and no question function is given, yet the result must
        // be -1 for a failure and not -2 for a cancelled import.
        QCOMPARE(ImportMasterFile(QStringLiteral(Q3_TEST_DATA_DIR "/masters/import25.csv"), {}, &error), -1);
        QVERIFY(!error.isEmpty());
        // An import that fails leaves no added records in the table. This differs from a plain
        // save, after whose failure the edited table stays as it is.
        QCOMPARE(names(), QStringList{QStringLiteral("既存")});
        QCOMPARE(test::readBytes(MasterFilePath()), old);
    }
};

QTEST_GUILESS_MAIN(TestMasterTable)
#include "tst_mastertable.moc"
