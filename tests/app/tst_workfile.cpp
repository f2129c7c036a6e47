#include "app/DocumentSet.h"
#include "app/StoredValues.h"
#include "app/WorkFile.h"
#include "import/QDWImport.h"
#include "platform/Codec932.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace q3;

namespace {

const QString kData = QStringLiteral(Q3_TEST_DATA_DIR "/workfile/");

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray cp932(const QString& text)
{
    QByteArray bytes;
    if (!Cp932::encode(text, &bytes))
        qFatal("test text not in code page 932");
    return bytes;
}

// A failure's message: the first line the user knows, the file named in the
// line below it, then why.
void checkFailure(const QString& message, const QString& first, const QString& path, const QString& reason)
{
    const QStringList lines = message.split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), first);
    QVERIFY2(lines.value(1).contains(QLatin1Char('"') + path + QLatin1Char('"')), qPrintable(message));
    QVERIFY2(lines.size() > 2 && message.endsWith(reason), qPrintable(message));
}

QStringList fields(const FieldValueStore& data)
{
    QStringList out;
    for (const auto& e : data.entries())
        out << e.id + QLatin1Char('=') + e.value.toText();
    return out;
}

// An option by its name, as a number (the options of a list as their stored
// numbers, flags 0/1).
int option(const DocumentOptions& o, const QString& name)
{
    const QHash<QString, int> scalar{{"PaperStyle", static_cast<int>(o.PaperStyle)}, {"OwnerCount", o.OwnerCount},
        {"ConfirmFirst", o.ConfirmFirst}, {"ConfirmLimit", o.ConfirmLimit},
        {"ConfirmPref", static_cast<int>(o.ConfirmPref)}, {"RoundLength", o.RoundLength},
        {"RoundArea", static_cast<int>(o.RoundArea)}, {"BuildCount", o.BuildCount},
        {"BeforeProcess", o.BeforeProcess}, {"AfterProcess", o.AfterProcess}, {"ChangeOutline", o.ChangeOutline},
        {"AttachConfirm", o.AttachConfirm}, {"AttachOutline", o.AttachOutline}};
    if (scalar.contains(name))
        return scalar.value(name);
    const int n = name.right(1).toInt();
    if (name.startsWith(QLatin1String("BuildFloor")))
        return o.buildFloor(n);
    if (name.startsWith(QLatin1String("AttachPerson")))
        return o.attachPerson(n);
    qFatal("unknown option");
}

// An earlier-version key map with a couple of rows of each table.
class KeyMapDouble : public LegacyKeyMap {
public:
    QHash<QString, QString> keys{{"B110000000100", "S000003"}, {"B120000020101", "S003001001"},
        {"B110000000304", "S002001004"}, {"B130000050200", "S002006011"}, {"B130000050300", "S002006011"},
        {"B140100050100", "S004001050"}, {"B190000000001", "S000034"}};
    QHash<QString, QString> copies{{"B120000020101", "S001001"}, {"B110000000304", "S000034"}};

    bool Exists(const QString& key) const override { return keys.contains(key); }
    QString Item(const QString& key, bool emptyIfNotExists) const override
    {
        return keys.value(key, emptyIfNotExists ? QString() : key);
    }
    bool ExistText(const QString& key) const override
    {
        return key == QLatin1String("B130000050200") || key == QLatin1String("B130000050300");
    }
    QString ItemText(const QString& key) const override
    {
        if (key == QLatin1String("B130000050200"))
            return QStringLiteral("法第22条区域");
        if (key == QLatin1String("B130000050300"))
            return QStringLiteral("法第52条第7項適用区域");
        return {};
    }
    bool ExistCheck(const QString& key) const override { return key == QLatin1String("B140100050100"); }
    QString ItemCheck(const QString& key, const QString& text) const override
    {
        if (key == QLatin1String("B140100050100") && text == QStringLiteral("耐火建築物"))
            return QStringLiteral("SO002007001001");
        return {};
    }
    QString CopyTarget(const QString& key) const override { return copies.value(key); }
};

// What a failed read or write must leave as it was.
struct Snapshot {
    QStringList fields;
    DocumentOptions options;
    QString filePath;
    bool dirty;
    QString rootText;

    explicit Snapshot(const DocumentSet& s)
        : fields(::fields(s.data()))
        , options(s.options())
        , filePath(s.FilePath())
        , dirty(s.Dirty())
        , rootText(s.rootText())
    {
    }
    bool operator==(const Snapshot&) const = default;
};

// A set with some work in it, as a user leaves it before opening another file.
void fillWork(DocumentSet& set)
{
    set.options().OwnerCount = 2;
    set.options().RoundArea = AreaRounding::Truncate;
    set.setFilePath(QStringLiteral("/work/before.Q3W"));
    set.writeField(QStringLiteral("S000003"), FieldValue::text(QStringLiteral("前の工事")));
    set.writeField(QStringLiteral("S002006011"), FieldValue::number(1));
}

} // namespace

class TestWorkFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        writeRaw(path, bytes);
        return path;
    }

    // Saves data over an old work file: when it fits, the file reads back to
    // the same fields; otherwise the save fails with message and changes
    // nothing.
    void writeAtTheLimit(const FieldValueStore& data, bool fits, const QString& message)
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("work.Q3W"));
        const QByteArray old = "_OWNER=2\r\nS000003=\"old\"\r\n";
        writeRaw(path, old);
        DocumentSet set;
        set.replace(data, DocumentOptions{}, path);
        set.setDirty(true);
        const Snapshot before(set);
        const WorkFileResult written = SerializeDocuments(set, path);
        if (!fits) {
            QVERIFY(!written.ok);
            QCOMPARE(written.message, WorkFile::writeFailureMessage(path, message.section(QLatin1Char('\n'), 1)));
            QVERIFY(Snapshot(set) == before);
            QCOMPARE(readAll(path), old);
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("work.Q3W")});
            return;
        }
        QVERIFY2(written.ok, qPrintable(written.detail));
        DocumentSet back;
        const WorkFileResult read = InitializeDocuments(back, path);
        QVERIFY2(read.ok, qPrintable(read.detail));
        QCOMPARE(back.data().size(), data.size());
        for (const auto& entry : data.entries())
            QVERIFY(back.data().value(entry.id) == entry.value);
    }

private Q_SLOTS:
    void cleanup() { SafeFile::setDeviceWrapperForTests({}); }

    void fieldValues_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("value");
        QTest::newRow("quoted") << "S000005=\"abc\""
                                << "S000005"
                                << "abc";
        QTest::newRow("two quotes: empty") << "S000005=\"\""
                                           << "S000005"
                                           << "";
        QTest::newRow("lone quote") << "S000005=\""
                                    << "S000005"
                                    << "\"";
        QTest::newRow("four quotes: one") << "S000005=\"\"\"\""
                                          << "S000005"
                                          << "\"";
        QTest::newRow("doubled inside") << "S000005=\"a\"\"b\"\"\""
                                        << "S000005"
                                        << "a\"b\"";
        QTest::newRow("three quotes") << "S000005=\"\"\""
                                      << "S000005"
                                      << "\"";
        QTest::newRow("unquoted") << "S000005=abc"
                                  << "S000005"
                                  << "abc";
        QTest::newRow("unquoted keeps pairs") << "S000005=a\"\"b"
                                              << "S000005"
                                              << "a\"\"b";
        QTest::newRow("open quote only") << "S000005=\"abc"
                                         << "S000005"
                                         << "\"abc";
        QTest::newRow("first = splits") << "S000005=a=b"
                                        << "S000005"
                                        << "a=b";
        QTest::newRow("no trimming") << " S000005 = \" x \""
                                     << " S000005 "
                                     << " \" x \"";
        QTest::newRow("empty value") << "S000005="
                                     << "S000005"
                                     << "";
        QTest::newRow("lone LF becomes a space") << "S000005=\"a\nb\""
                                                 << "S000005"
                                                 << "a b";
        QTest::newRow("cmd id is read") << "cmdS000005=\"x\""
                                        << "cmdS000005"
                                        << "x";
    }
    void fieldValues()
    {
        QFETCH(QString, line);
        QFETCH(QString, id);
        QFETCH(QString, value);
        WorkFile::Contents c;
        QVERIFY(WorkFile::parse(cp932(line + QStringLiteral("\r\n")), {}, nullptr, &c));
        QCOMPARE(fields(c.data), QStringList{id + QLatin1Char('=') + value});
        QCOMPARE(c.data.entries().front().value.kind(), FieldValue::Kind::Text);
    }

    void lineRule()
    {
        WorkFile::Contents c;
        QVERIFY(WorkFile::parse("A=\"1\"\rB=\"x\ny\"\r\n\r\nno equals sign\r\n\nC=3", {}, nullptr, &c));
        // A lone LF begins the last line, whose key therefore holds it.
        QCOMPARE(fields(c.data), QStringList({"A=1", "B=x y", "\nC=3"}));
    }

    void readTextsStandAlone()
    {
        // Every id and value read is a text of its own: changing one, or
        // dropping the store and the others, leaves the rest whole.
        QString a;
        QString b;
        {
            WorkFile::Contents c;
            QVERIFY(WorkFile::parse(cp932(QStringLiteral("A=\"12\"\r\nB=\"34\"\r\nC=\"第二\"\r\n")), {}, nullptr, &c));
            a = c.data.value(QStringLiteral("A")).toText();
            b = c.data.value(QStringLiteral("B")).toText();
            QCOMPARE(a.constData()[a.size()], QChar(u'\0'));
            QString id = c.data.entries().front().id;
            id += QStringLiteral("xyz");
            QCOMPARE(fields(c.data), QStringList({"A=12", "B=34", QStringLiteral("C=第二")}));
        }
        a += QStringLiteral("xyz");
        QCOMPARE(a, QStringLiteral("12xyz"));
        QCOMPARE(b, QStringLiteral("34"));
        b += QStringLiteral("a longer text than the rest of the file");
        QCOMPARE(b, QStringLiteral("34a longer text than the rest of the file"));
        QCOMPARE(a, QStringLiteral("12xyz"));
    }

    void storesOfReadTextsCopyAndLetGo()
    {
        // Stores holding a read's texts, copied, assigned, cleared and
        // dropped in any order, with values of their own between the read
        // ones: each keeps what it held, and a text taken out outlives them.
        QString kept;
        FieldValueStore assigned;
        FieldValueStore moved;
        {
            WorkFile::Contents c;
            QVERIFY(WorkFile::parse(
                cp932(QStringLiteral("A=\"12\"\r\nB=\"第二\"\r\nC=\"x\"\r\nD=\"56\"\r\n")), {}, nullptr, &c));
            c.data.set(QStringLiteral("B"), FieldValue::text(QStringLiteral("own")));
            c.data.set(QStringLiteral("E"), FieldValue::text(QStringLiteral("new")));
            FieldValueStore copy(c.data);
            assigned = copy;
            kept = copy.value(QStringLiteral("D")).toText();
            copy.clear();
            QVERIFY(copy.isEmpty());
            moved = std::move(c.data);
            assigned.set(QStringLiteral("A"), FieldValue::text(QStringLiteral("34")));
        }
        const QStringList all{"A=12", "B=own", "C=x", "D=56", "E=new"};
        QCOMPARE(fields(moved), all);
        QStringList changed = all;
        changed[0] = "A=34";
        QCOMPARE(fields(assigned), changed);
        moved = assigned;
        assigned = FieldValueStore();
        QCOMPARE(fields(moved), changed);
        QCOMPARE(kept, QStringLiteral("56"));
    }

    void headers_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("expected");
        QTest::newRow("_DOCUMENT 1") << "_DOCUMENT=1"
                                     << "PaperStyle" << 2;
        QTest::newRow("_DOCUMENT 0") << "_DOCUMENT=0"
                                     << "PaperStyle" << 1;
        QTest::newRow("_DOCUMENT 7") << "_DOCUMENT=7"
                                     << "PaperStyle" << 1;
        QTest::newRow("_DOCUMENT 1.4 rounds to 1") << "_DOCUMENT=1.4"
                                                   << "PaperStyle" << 2;
        QTest::newRow("_DOCUMENT 1.5 rounds to 2") << "_DOCUMENT=1.5"
                                                   << "PaperStyle" << 1;
        QTest::newRow("_DOCUMENT 0.5 rounds to 0") << "_DOCUMENT=0.5"
                                                   << "PaperStyle" << 1;
        QTest::newRow("_DOCUMENT quoted") << "_DOCUMENT=\"1\""
                                          << "PaperStyle" << 2;
        QTest::newRow("_FORMAT 4") << "_FORMAT=4"
                                   << "ConfirmLimit" << 1;
        QTest::newRow("_FORMAT 5") << "_FORMAT=5"
                                   << "ConfirmLimit" << 0;
        QTest::newRow("_FORMAT keeps pref") << "_FORMAT=3"
                                            << "ConfirmPref" << 1;
        QTest::newRow("_OWNER 8") << "_OWNER=8"
                                  << "OwnerCount" << 8;
        QTest::newRow("_OWNER 9") << "_OWNER=9"
                                  << "OwnerCount" << 1;
        QTest::newRow("_OWNER 2.5 to even") << "_OWNER=2.5"
                                            << "OwnerCount" << 2;
        QTest::newRow("_OWNER 3.5 to even") << "_OWNER=3.5"
                                            << "OwnerCount" << 4;
        QTest::newRow("_OWNER blanks") << "_OWNER= 3 "
                                       << "OwnerCount" << 3;
        QTest::newRow("_BUILD 0") << "_BUILD=0"
                                  << "BuildCount" << 1;
        QTest::newRow("_BUILD 32767") << "_BUILD=32767"
                                      << "BuildCount" << 1;
        QTest::newRow("_FLOOR3 25") << "_FLOOR3=25"
                                    << "BuildFloor3" << 20;
        QTest::newRow("_FLOOR8 1, one building") << "_BUILD=1\r\n_FLOOR8=1"
                                                 << "BuildFloor8" << 1;
        QTest::newRow("_FLOOR1 -3") << "_FLOOR1=-3"
                                    << "BuildFloor1" << 20;
        QTest::newRow("_DECIMAL #0.000") << "_DECIMAL=#0.000"
                                         << "RoundLength" << 3;
        QTest::newRow("_DECIMAL #0.00") << "_DECIMAL=#0.00"
                                        << "RoundLength" << 2;
        QTest::newRow("_DECIMAL other") << "_DECIMAL=#0.0000"
                                        << "RoundLength" << 2;
        QTest::newRow("_DECIMALAREA unchecked") << "_DECIMALAREA=7"
                                                << "RoundArea" << 7;
        QTest::newRow("_MEMBER1 accepted") << "_MEMBER1=1"
                                           << "AttachPerson1" << 1;
        QTest::newRow("_MEMBER5 beyond buildings") << "_BUILD=2\r\n_MEMBER5=1"
                                                   << "AttachPerson5" << 1;
        QTest::newRow("_MEMBER2 01") << "_MEMBER2=01"
                                     << "AttachPerson2" << 0;
        QTest::newRow("_MEMBER9 ignored") << "_MEMBER9=1"
                                          << "AttachPerson1" << 0;
        QTest::newRow("_KENSA1") << "_KENSA1=1"
                                 << "BeforeProcess" << 1;
        QTest::newRow("_KENSA1 exact") << "_KENSA1=1.0"
                                       << "BeforeProcess" << 0;
        QTest::newRow("_KENSA1_2") << "_KENSA1_2=1"
                                   << "AfterProcess" << 1;
        QTest::newRow("_HENKOU1") << "_HENKOU1=1"
                                  << "ChangeOutline" << 1;
        QTest::newRow("_KENSA2") << "_KENSA2=1"
                                 << "AttachConfirm" << 1;
        QTest::newRow("_HENKOU2") << "_HENKOU2=1"
                                  << "AttachOutline" << 1;
        QTest::newRow("_OP_FORMAT 4") << "_OP_FORMAT=4"
                                      << "ConfirmPref" << 4;
        QTest::newRow("_OP_SUMMARY") << "_OP_SUMMARY=1"
                                     << "ConfirmFirst" << 1;
        QTest::newRow("later line wins") << "_OWNER=3\r\n_OWNER=4"
                                         << "OwnerCount" << 4;
        QTest::newRow("keys are case-sensitive") << "_owner=3"
                                                 << "OwnerCount" << 1;
        QTest::newRow("unknown key ignored") << "_OWNERS=abc"
                                             << "OwnerCount" << 1;
        QTest::newRow("absent key keeps option") << ""
                                                 << "RoundLength" << 3;
    }
    void headers()
    {
        QFETCH(QString, lines);
        QFETCH(QString, option);
        QFETCH(int, expected);
        WorkFile::Contents c;
        QString detail;
        QVERIFY2(WorkFile::parse(cp932(lines + QStringLiteral("\r\n")), {}, nullptr, &c, &detail), qPrintable(detail));
        QCOMPARE(::option(c.options, option), expected);
        QVERIFY(c.data.isEmpty());
    }

    void badHeaders_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("reason");
        const auto notWhole = [](const char* key, const char* value) {
            return QStringLiteral("4 行目の %1 の値 \"%2\" は -32768～32767 の整数ではありません。")
                .arg(QLatin1String(key), QLatin1String(value));
        };
        const auto notAuthority
            = [](int n) { return QStringLiteral("4 行目の _OP_FORMAT の値 %1 は 1～4 の範囲にありません。").arg(n); };
        QTest::newRow("_DOCUMENT abc") << "_DOCUMENT=abc" << notWhole("_DOCUMENT", "abc");
        QTest::newRow("_DOCUMENT empty") << "_DOCUMENT=" << notWhole("_DOCUMENT", "");
        QTest::newRow("_OP_FORMAT 5") << "_OP_FORMAT=5" << notAuthority(5);
        QTest::newRow("_OP_FORMAT 0") << "_OP_FORMAT=0" << notAuthority(0);
        QTest::newRow("_OWNER 32767.5 overflows") << "_OWNER=32767.5" << notWhole("_OWNER", "32767.5");
        QTest::newRow("_FLOOR2 40000") << "_FLOOR2=40000" << notWhole("_FLOOR2", "40000");
        QTest::newRow("_FORMAT -32769") << "_FORMAT=-32769" << notWhole("_FORMAT", "-32769");
        QTest::newRow("_DECIMALAREA x") << "_DECIMALAREA=x" << notWhole("_DECIMALAREA", "x");
        QTest::newRow("_BUILD 1,5") << "_BUILD=1,5" << notWhole("_BUILD", "1,5");
    }
    void badHeaders()
    {
        QFETCH(QString, line);
        QFETCH(QString, reason);
        // The earlier header line would change an option: a failed read keeps it.
        DocumentSet set;
        fillWork(set);
        const Snapshot before(set);
        const QString path = file(QStringLiteral("bad-header.q3w"),
            cp932(QStringLiteral("_OWNER=5\r\n_DECIMALAREA=2\r\nS000003=\"x\"\r\n") + line + QStringLiteral("\r\n")));
        const WorkFileResult r = InitializeDocuments(set, path);
        QVERIFY(!r.ok);
        checkFailure(r.message, QStringLiteral("ファイルの読込中にエラーが発生しました。"), path, reason);
        QVERIFY(Snapshot(set) == before);
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("path");
        const QString tmp = dir_.path() + QLatin1Char('/');
        writeRaw(tmp + QStringLiteral("nul.q3w"), QByteArray("S000003=\"a\0b\"\r\n", 15));
        QFile::copy(kData + QStringLiteral("garbage.bin"), tmp + QStringLiteral("garbage.q3w"));
        QDir(tmp).mkdir(QStringLiteral("folder.q3w"));
        QTest::newRow("missing file") << tmp + QStringLiteral("missing.q3w");
        QTest::newRow("directory") << tmp + QStringLiteral("folder.q3w");
        QTest::newRow("binary garbage") << tmp + QStringLiteral("garbage.q3w");
        QTest::newRow("NUL byte") << tmp + QStringLiteral("nul.q3w");
        QTest::newRow("truncated double-byte character") << kData + QStringLiteral("truncated.q3w");
        QTest::newRow("duplicate id") << kData + QStringLiteral("duplicate.q3w");
        QTest::newRow("read error") << QStringLiteral("/proc/self/mem");
        if (geteuid() != 0) {
            writeRaw(tmp + QStringLiteral("locked.q3w"), "S000003=\"a\"\r\n");
            QFile::setPermissions(tmp + QStringLiteral("locked.q3w"), {});
            QTest::newRow("unreadable file") << tmp + QStringLiteral("locked.q3w");
        }
    }
    void badInput()
    {
        QFETCH(QString, path);
        DocumentSet set;
        fillWork(set);
        const Snapshot before(set);
        const WorkFileResult r = InitializeDocuments(set, path);
        QVERIFY(!r.ok);
        checkFailure(r.message, QStringLiteral("ファイルの読込中にエラーが発生しました。"), path, QString());
        QVERIFY(!r.detail.isEmpty());
        QVERIFY(Snapshot(set) == before);
    }

    void firstFaultIsNamed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("detail");
        const QString notText = QStringLiteral("bytes that are no code page 932 text");
        QTest::newRow("bad header") << QByteArray("A=1\r\n_OWNER=x\r\n")
                                    << QStringLiteral("_OWNER: \"x\" is no 16-bit whole number");
        QTest::newRow("twice before a bad header")
            << QByteArray("A=1\r\nA=2\r\n_OWNER=x\r\n") << QStringLiteral("field A stands twice");
        QTest::newRow("bad header before bad bytes") << QByteArray("_OWNER=x\r\nB=\"\x81\"\r\n") << notText;
        QTest::newRow("twice before bad bytes") << QByteArray("A=1\r\nA=2\r\nB=\x81\r\n") << notText;
        QTest::newRow("bad bytes without =") << QByteArray("A=1\r\n\x81\r\n") << notText;
        QTest::newRow("lead byte before =") << QByteArray("A\x81=1\r\n") << notText;
        QTest::newRow("lead byte before CR") << QByteArray("A=\x81\r\nB=2") << notText;
        QTest::newRow("bad header before a long line")
            << QByteArray("_OWNER=x\r\nA=\x81\r\nB=") + QByteArray(WorkFile::MaxLineBytes, 'b')
            << QStringLiteral("a line longer than %1 bytes").arg(WorkFile::MaxLineBytes);
        QTest::newRow("a line at the limit after a CR LF")
            << QByteArray("A=1\r\nB=") + QByteArray(WorkFile::MaxLineBytes - 2, 'b') + "\r\nA=2\r\n"
            << QStringLiteral("field A stands twice");
    }
    void firstFaultIsNamed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, detail);
        WorkFile::Contents c;
        QString why;
        QVERIFY(!WorkFile::parse(bytes, {}, nullptr, &c, &why));
        QCOMPARE(why, detail);
    }

    // A refused file is named with why, the line where that can be told.
    void failedReadSaysWhy_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("UTF-8 text") << QStringLiteral("_OWNER=2\r\nS000003=\"北新町共同住宅新築工事\"\r\n").toUtf8()
                                    << "コードページ 932 のテキストではありません（2 行目）。";
        QTest::newRow("NUL byte") << QByteArray("A=1\r\nB=\0\r\n", 10)
                                  << "テキストファイルではありません（NUL バイトがあります）。";
        const QByteArray longLine = QByteArray("A=1\r\nB=") + QByteArray(WorkFile::MaxLineBytes, 'b');
        QTest::newRow("over-long line") << longLine
                                        << QStringLiteral("2 行目が長すぎます（1 行 %1 バイトまで）。")
                                               .arg(WorkFile::MaxLineBytes);
        QTest::newRow("id twice") << QByteArray("A=1\r\nB=2\r\n\r\nA=3\r\n") << "項目 A が 2 度あります（4 行目）。";
        // 0x8790 and 0x81E0 are two codes of one character.
        QTest::newRow("id twice in two codes")
            << QByteArray("X\x87\x90=1\r\nX\x81\xE0=2\r\n") << "項目 X≒ が 2 度あります（2 行目）。";
        QTest::newRow("bad header") << QByteArray("A=1\r\n_OWNER=x\r\n")
                                    << "2 行目の _OWNER の値 \"x\" は -32768～32767 の整数ではありません。";
    }
    void failedReadSaysWhy()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString path = file(QStringLiteral("refused.Q3W"), bytes);
        DocumentSet set;
        fillWork(set);
        const Snapshot before(set);
        const WorkFileResult r = InitializeDocuments(set, path);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, WorkFile::readFailureMessage(path, reason));
        checkFailure(r.message, QStringLiteral("ファイルの読込中にエラーが発生しました。"), path, reason);
        QVERIFY(Snapshot(set) == before);
    }

    void fiftyMegabyteLine()
    {
        QByteArray bytes("_OWNER=4\r\nS000003=\"");
        bytes.append(QByteArray(50 * 1024 * 1024, 'a'));
        bytes.append("\"\r\n");
        const QString path = file(QStringLiteral("long.q3w"), bytes);
        bytes.clear();
        DocumentSet set;
        fillWork(set);
        const Snapshot before(set);
        const WorkFileResult r = InitializeDocuments(set, path);
        QVERIFY(!r.ok);
        checkFailure(r.message, WorkFile::readErrorMessage(), path,
            QStringLiteral("2 行目が長すぎます（1 行 %1 バイトまで）。").arg(WorkFile::MaxLineBytes));
        QVERIFY(Snapshot(set) == before);
        QFile::remove(path);
    }

    void emptyFileReads()
    {
        DocumentSet set;
        fillWork(set);
        const DocumentOptions options = set.options();
        const QString path = file(QStringLiteral("empty.q3w"), {});
        QVERIFY(InitializeDocuments(set, path).ok);
        QVERIFY(set.data().isEmpty());
        QVERIFY(set.options() == options);
        QCOMPARE(set.FilePath(), path);
        QVERIFY(!set.Dirty());
        QCOMPARE(set.rootText(), QStringLiteral("(無題)"));
    }

    void readReplacesSet()
    {
        DocumentSet set;
        fillWork(set);
        const QString path = file(QStringLiteral("a.q3w"),
            cp932(QStringLiteral("_OWNER=5\r\nS000010=\"x\"\r\n"
                                 "S000003=\"工事\"\r\n")));
        QVERIFY(InitializeDocuments(set, QLatin1Char('"') + path + QLatin1Char('"')).ok);
        QCOMPARE(set.FilePath(), path); // without the quotes
        QCOMPARE(set.caption(), QStringLiteral("QUENDRA V3 [") + path + QStringLiteral("] "));
        QCOMPARE(fields(set.data()), QStringList({"S000010=x", "S000003=工事"}));
        QCOMPARE(set.options().OwnerCount, 5);
        QCOMPARE(set.options().RoundArea, AreaRounding::Truncate); // absent from the file
        QVERIFY(!set.Dirty());
        QCOMPARE(set.rootText(), QStringLiteral("工事"));
    }

    void newSetKeepsOptions()
    {
        DocumentSet set;
        fillWork(set);
        const DocumentOptions options = set.options();
        QVERIFY(InitializeDocuments(set, QString()).ok);
        QVERIFY(set.data().isEmpty());
        QVERIFY(set.options() == options);
        QCOMPARE(set.FilePath(), QString());
        QCOMPARE(set.caption(), QStringLiteral("QUENDRA V3"));
        QVERIFY(!set.Dirty());
        QCOMPARE(set.rootText(), QStringLiteral("(無題)"));
    }

    void writesHeaderInOrder_data()
    {
        QTest::addColumn<int>("buildings");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one building") << 1
                                      << "_DOCUMENT=0\r\n_FORMAT=5\r\n_OWNER=1\r\n_BUILD=1\r\n_FLOOR1=4\r\n"
                                         "_DECIMAL=#0.000\r\n_DECIMALAREA=0\r\n_KENSA1=0\r\n_KENSA1_2=0\r\n"
                                         "_HENKOU1=0\r\n_KENSA2=0\r\n_HENKOU2=0\r\n_OP_FORMAT=1\r\n_OP_SUMMARY=1\r\n";
        QTest::newRow("three buildings") << 3
                                         << "_DOCUMENT=0\r\n_FORMAT=5\r\n_OWNER=1\r\n_BUILD=3\r\n_FLOOR1=4\r\n"
                                            "_FLOOR2=4\r\n_FLOOR3=9\r\n_DECIMAL=#0.000\r\n_DECIMALAREA=0\r\n"
                                            "_MEMBER2=0\r\n_MEMBER3=1\r\n_KENSA1=0\r\n_KENSA1_2=0\r\n_HENKOU1=0\r\n"
                                            "_KENSA2=0\r\n_HENKOU2=0\r\n_OP_FORMAT=1\r\n_OP_SUMMARY=1\r\n";
    }
    void writesHeaderInOrder()
    {
        QFETCH(int, buildings);
        QFETCH(QString, expected);
        DocumentOptions o;
        o.ConfirmFirst = true;
        o.BuildCount = buildings;
        o.setBuildFloor(3, 9);
        o.setAttachPerson(1, true); // building 1 has no such sheet
        o.setAttachPerson(3, true);
        QByteArray bytes;
        QVERIFY(WorkFile::format(o, {}, &bytes));
        QCOMPARE(QString::fromLatin1(bytes), expected);
    }

    void writesFieldValues()
    {
        FieldValueStore data;
        data.set(QStringLiteral("S000005"), FieldValue::text(QStringLiteral("a\"b")));
        data.set(QStringLiteral("cmdS000005"), FieldValue::text(QStringLiteral("button")));
        data.set(QStringLiteral("CMDS000005"), FieldValue::text(QStringLiteral("kept")));
        data.set(QStringLiteral("S002006011"), FieldValue::number(1));
        data.set(QStringLiteral("S000006"), FieldValue::boolean(true));
        data.set(QStringLiteral("S000007"), FieldValue());
        data.set(QStringLiteral("S000008"), FieldValue::text(QStringLiteral("\"")));
        QByteArray bytes;
        QVERIFY(WorkFile::format(DocumentOptions{}, data, &bytes));
        const QByteArray body = bytes.mid(bytes.indexOf("_OP_SUMMARY=0\r\n") + 15);
        QCOMPARE(body,
            QByteArray("S000005=\"a\"\"b\"\r\nCMDS000005=\"kept\"\r\nS002006011=\"1\"\r\n"
                       "S000006=\"True\"\r\nS000007=\"\"\r\nS000008=\"\"\"\"\r\n"));
    }

    // Lines far longer than a typical one, and a value of quotes only (each
    // written twice), among short ones: every value reads back whole.
    void writesLongLinesWhole()
    {
        FieldValueStore data;
        data.set(QStringLiteral("S000001"), FieldValue::text(QStringLiteral("短")));
        data.set(QStringLiteral("S000002"), FieldValue::text(QString(20000, QChar(u'漢'))));
        data.set(QStringLiteral("S000003"), FieldValue::text(QString(5000, QLatin1Char('"'))));
        data.set(QStringLiteral("S000004"), FieldValue::number(12));
        QByteArray bytes;
        QVERIFY(WorkFile::format(DocumentOptions{}, data, &bytes));
        WorkFile::Contents c;
        QVERIFY(WorkFile::parse(bytes, {}, nullptr, &c));
        QCOMPARE(c.data.size(), data.size());
        for (const auto& entry : data.entries())
            QCOMPARE(c.data.value(entry.id).toText(), entry.value.toText());
    }

    void writeNamesItsFault_data()
    {
        QTest::addColumn<QStringList>("fields"); // id=value, in store order
        QTest::addColumn<QString>("detail");
        QTest::newRow("character code page 932 lacks") << QStringList{"S000005=山田", "S000009=a😀b", "S000010=x"}
                                                       << "field S000009 holds \"😀\", which code page 932 cannot hold";
        QTest::newRow("after a quote") << QStringList{"S000009=\"\"€"}
                                       << "field S000009 holds \"€\", which code page 932 cannot hold";
        QTest::newRow("a line break is named first")
            << QStringList{"S000009=😀", "S000010=a\nb"} << "field S000010 holds a line break";
        QTest::newRow("an id read as a header is named first")
            << QStringList{"S000009=😀", "_OWNER=3"} << "field id \"_OWNER\" cannot be written";
    }
    void writeNamesItsFault()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, detail);
        FieldValueStore data;
        for (const QString& f : fields)
            data.set(f.section(QLatin1Char('='), 0, 0), FieldValue::text(f.section(QLatin1Char('='), 1)));
        QByteArray bytes = "stale";
        QString why;
        QVERIFY(!WorkFile::format(DocumentOptions{}, data, &bytes, &why));
        QCOMPARE(why, detail);
        QVERIFY(bytes.isEmpty());
    }

    void roundTripIsByteIdentical()
    {
        const QString source = kData + QStringLiteral("roundtrip.q3w");
        DocumentSet set;
        QVERIFY(InitializeDocuments(set, source).ok);
        QCOMPARE(set.options().BuildCount, 8);
        QCOMPARE(set.readField(QStringLiteral("S000005")), QStringLiteral("1～2 －3"));
        QCOMPARE(set.readField(QStringLiteral("S000007")), QStringLiteral("\"引用\" a\"b"));
        const QString out = dir_.filePath(QStringLiteral("back.q3w"));
        set.setDirty(true);
        QVERIFY(SerializeDocuments(set, out).ok);
        QCOMPARE(readAll(out), readAll(source));
        QCOMPARE(set.FilePath(), out);
        QVERIFY(!set.Dirty());
    }

    // An area rounding outside the list is written back as it was read.
    void areaRoundingOutsideTheListIsKept()
    {
        const QString path = file(QStringLiteral("area.q3w"), cp932(QStringLiteral("_DECIMALAREA=7\r\n")));
        DocumentSet set;
        QVERIFY(InitializeDocuments(set, path).ok);
        const QString out = dir_.filePath(QStringLiteral("area-back.q3w"));
        QVERIFY(SerializeDocuments(set, out).ok);
        QVERIFY(readAll(out).contains("\r\n_DECIMALAREA=7\r\n"));
    }

    // A save cut short leaves its temporary file beside the work file; the next
    // save of that file removes it, and nothing else: the user's copies stay,
    // whatever they are named and however much they look like a work file.
    void saveRemovesItsLeftoverTemporary()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("house.Q3W"));
        const QByteArray work = readAll(kData + QStringLiteral("roundtrip.q3w"));
        QVERIFY(work.startsWith("_DOCUMENT="));
        writeRaw(folder.filePath(QStringLiteral(".house.Q3W.quendra3-save")), "_DOCUMENT=0\r\n_FORMAT=1\r\nS0000");
        const QStringList copies = {QStringLiteral("house.Q3W.backup"), QStringLiteral("house.Q3W.241201"),
            QStringLiteral("house.Q3W.orig01"), QStringLiteral("house.Q3W.k3Jd9Q")};
        for (const QString& name : copies)
            writeRaw(folder.filePath(name), work);
        DocumentSet set;
        fillWork(set);
        QVERIFY(SerializeDocuments(set, path).ok);
        QStringList expected = copies;
        expected << QStringLiteral("house.Q3W");
        expected.sort();
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
        for (const QString& name : copies)
            QCOMPARE(readAll(folder.filePath(name)), work);
    }

    void failedWriteKeepsOldFile_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason"); // empty: the reason the file itself gives
        QTest::newRow("full disk") << "full disk" << QString();
        QTest::newRow("read-only file") << "read-only file" << QString();
        QTest::newRow("missing folder") << "missing folder" << QString();
        QTest::newRow("unencodable character") << "unencodable"
                                               << "項目 S000009 の文字 \"😀\" は保存できません。";
        QTest::newRow("line break in a value") << "line break"
                                               << "項目 S000009 の内容に改行があります。";
        QTest::newRow("id read as a header") << "header id"
                                             << "項目名 \"_OWNER\" は作業ファイルに書けません。";
        if (geteuid() != 0)
            QTest::newRow("read-only folder") << "read-only folder" << QString();
    }
    void failedWriteKeepsOldFile()
    {
        QFETCH(QString, how);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        QString path = folder.filePath(QStringLiteral("work.q3w"));
        const QByteArray old = readAll(kData + QStringLiteral("roundtrip.q3w"));
        writeRaw(path, old);

        DocumentSet set;
        fillWork(set);
        if (how == QLatin1String("full disk")) {
            SafeFile::setDeviceWrapperForTests([](QIODevice*) {
                auto device = std::make_unique<QFile>(QStringLiteral("/dev/full"));
                device->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
                return device;
            });
        } else if (how == QLatin1String("read-only file")) {
            QFile::setPermissions(path, QFile::ReadOwner);
        } else if (how == QLatin1String("missing folder")) {
            path = folder.filePath(QStringLiteral("gone/work.q3w"));
        } else if (how == QLatin1String("unencodable")) {
            test::storeAsRead(set, {{QStringLiteral("S000009"), FieldValue::text(QStringLiteral("😀"))}});
        } else if (how == QLatin1String("line break")) {
            test::storeAsRead(
                set, {{QStringLiteral("S000009"), FieldValue::text(QStringLiteral("a\r\n_OP_FORMAT=9"))}});
        } else if (how == QLatin1String("header id")) {
            test::storeAsRead(set, {{QStringLiteral("_OWNER"), FieldValue::text(QStringLiteral("3"))}});
        } else if (how == QLatin1String("read-only folder")) {
            QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
        }
        const Snapshot before(set);
        const WorkFileResult r = SerializeDocuments(set, path);
        QString written;
        if (reason.isEmpty())
            QVERIFY(!SafeFile::write(path, "x", &written));
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!r.ok);
        if (reason.isEmpty())
            QCOMPARE(r.message, QStringLiteral("ファイルの保存中にエラーが発生しました。\n") + written);
        checkFailure(r.message, QStringLiteral("ファイルの保存中にエラーが発生しました。"), path, reason);
        QVERIFY(Snapshot(set) == before);
        QVERIFY(set.Dirty());
        QCOMPARE(readAll(folder.filePath(QStringLiteral("work.q3w"))), old);
    }

    // What the writer writes, the reader reads: a line or a file at the
    // reader's limit is written and reads back; one byte more is refused before
    // the old file is touched, naming why (and the field of a line).
    void writtenLinesReadBack_data()
    {
        QTest::addColumn<QString>("value"); // of S000003: its line is id=, two quotes and the value
        QTest::addColumn<bool>("fits");
        const int room = int(WorkFile::MaxLineBytes) - 10; // the bytes left for the value
        QTest::newRow("one-byte characters at the limit") << QString(room, QLatin1Char('a')) << true;
        QTest::newRow("one byte over") << QString(room + 1, QLatin1Char('a')) << false;
        QTest::newRow("double-byte characters at the limit") << QString(room / 2, QChar(u'漢')) << true;
        QTest::newRow("double-byte characters one byte over")
            << QString(room / 2, QChar(u'漢')) + QLatin1Char('a') << false;
        QTest::newRow("doubled quotes at the limit") << QString(room / 2, QLatin1Char('"')) << true;
        QTest::newRow("doubled quotes one byte over")
            << QString(room / 2, QLatin1Char('"')) + QLatin1Char('a') << false;
        QTest::newRow("a party name of 1.1 M characters") << QString(1100000, QChar(u'名')) << false;
    }
    void writtenLinesReadBack()
    {
        QFETCH(QString, value);
        QFETCH(bool, fits);
        FieldValueStore data;
        data.set(QStringLiteral("S000005"), FieldValue::text(QStringLiteral("前")));
        data.set(QStringLiteral("S000003"), FieldValue::text(value));
        data.set(QStringLiteral("S000006"), FieldValue::text(QStringLiteral("後")));
        writeAtTheLimit(data, fits, WorkFile::lineTooLongMessage(QStringLiteral("S000003")));
    }

    void writtenFilesReadBack_data()
    {
        QTest::addColumn<bool>("fits");
        QTest::newRow("at the limit") << true;
        QTest::newRow("one byte over") << false;
    }
    void writtenFilesReadBack()
    {
        QFETCH(bool, fits);
        // Lines of 1 MiB with their CR LF, sharing one value, then one line
        // that fills the file to its limit, or one byte past it.
        QByteArray header;
        QVERIFY(WorkFile::format(DocumentOptions{}, {}, &header));
        const QString full(int(WorkFile::MaxLineBytes) - 12, QLatin1Char('a')); // "S0000nn=", quotes, CR LF
        FieldValueStore data;
        qint64 size = header.size();
        int n = 0;
        while (WorkFile::MaxFileBytes - size > WorkFile::MaxLineBytes) {
            data.set(QStringLiteral("S0000%1").arg(++n, 2, 10, QLatin1Char('0')), FieldValue::text(full));
            size += WorkFile::MaxLineBytes;
        }
        const qint64 rest = WorkFile::MaxFileBytes - size - 12 + (fits ? 0 : 1);
        data.set(QStringLiteral("S000100"), FieldValue::text(QString(int(rest), QLatin1Char('b'))));
        writeAtTheLimit(data, fits, WorkFile::fileTooLargeMessage());
    }

    // A read tells how far it has come; stopped at any report it changes
    // nothing and says nothing, and left to go on it reads the file.
    void readProgress_data()
    {
        QTest::addColumn<bool>("earlier"); // an earlier-version file
        QTest::addColumn<int>("stopAt"); // the report answered "stop"; -1 for none
        QTest::newRow("stopped at the start") << false << 0;
        QTest::newRow("stopped on the way") << false << 3;
        QTest::newRow("stopped while the fields are built") << false << -3;
        QTest::newRow("stopped at the last report") << false << -2;
        QTest::newRow("read to the end") << false << -1;
        QTest::newRow("earlier version stopped on the way") << true << 3;
        QTest::newRow("earlier version stopped at the last report") << true << -2;
        QTest::newRow("earlier version read to the end") << true << -1;
    }
    void readProgress()
    {
        QFETCH(bool, earlier);
        // -2: the last report, once everything is read; -3: the first report
        // past the look over the lines, a quarter of the way.
        QFETCH(int, stopAt);
        QByteArray bytes = "_OWNER=3\r\n";
        for (int i = 0; i < 100000; ++i)
            bytes += earlier ? QByteArray("B130000050200=\"1\"\r\n") : "F" + QByteArray::number(i) + "=\"value\"\r\n";
        const QString path = file(earlier ? QStringLiteral("long.QDW") : QStringLiteral("long.Q3W"), bytes);
        const KeyMapDouble map;
        DocumentSet set;
        fillWork(set);
        const Snapshot before(set);
        QList<qint64> reports;
        QSet<qint64> totals;
        const WorkFileResult r = InitializeDocuments(set, path, &map, [&](qint64 done, qint64 total) {
            reports << done;
            totals << total;
            const bool stop
                = reports.size() - 1 == stopAt || (stopAt == -2 && done == total) || (stopAt == -3 && done > total / 4);
            return !stop;
        });
        QCOMPARE(totals, QSet<qint64>{bytes.size()});
        QCOMPARE(reports.value(0, -1), 0);
        for (qsizetype i = 1; i < reports.size(); ++i)
            QVERIFY(reports[i - 1] < reports[i] && reports[i] <= bytes.size());
        if (stopAt == -2)
            QCOMPARE(reports.last(), bytes.size());
        if (stopAt == -3)
            QVERIFY(reports.last() < bytes.size());
        if (stopAt != -1) {
            if (stopAt >= 0)
                QCOMPARE(reports.size(), stopAt + 1);
            QVERIFY(!r.ok);
            QVERIFY(r.cancelled);
            QVERIFY(r.message.isEmpty());
            QVERIFY(Snapshot(set) == before);
            return;
        }
        QVERIFY2(r.ok, qPrintable(r.detail));
        QVERIFY(!r.cancelled);
        QVERIFY(reports.size() >= bytes.size() / (512 * 1024));
        // The last report comes when everything is read, before the set is replaced.
        QCOMPARE(reports.last(), bytes.size());
        QCOMPARE(set.options().OwnerCount, 3);
        QCOMPARE(set.data().size(), earlier ? qsizetype(1) : qsizetype(100000));
        QCOMPARE(set.FilePath(), path);
    }

    void legacyFile_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("unknown key dropped") << "B999=\"x\"\r\nB110000000100=\"題\"" << QStringList{"S000003=題"};
        QTest::newRow("agent copy") << "B120000020101=\"代理者\"" << QStringList{"S003001001=代理者", "S001001=代理者"};
        QTest::newRow("owner copy") << "B110000000304=\"b\"" << QStringList{"S002001004=b", "S000034=b"};
        QTest::newRow("zone switch 0 adds nothing") << "B130000050200=\"0\"" << QStringList{};
        QTest::newRow("one zone switch") << "B130000050300=\"1\"" << QStringList{"S002006011=法第52条第7項適用区域"};
        QTest::newRow("both zone switches in line order")
            << "B130000050300=\"1\"\r\nB130000050200=\"1\""
            << QStringList{"S002006011=法第52条第7項適用区域、法第22条区域"};
        QTest::newRow("fire resistance ticks its box")
            << "B140100050100=\"耐火建築物\"" << QStringList{"S004001050=耐火建築物", "SO002007001001=1"};
        QTest::newRow("fire resistance, other text") << "B140100050100=\"木造\"" << QStringList{"S004001050=木造"};
        QTest::newRow("headers read") << "_OWNER=3\r\nB110000000100=\"題\"" << QStringList{"S000003=題"};
    }
    void legacyFile()
    {
        QFETCH(QString, lines);
        QFETCH(QStringList, expected);
        const KeyMapDouble map;
        const QString path = file(QStringLiteral("old.qdw"), cp932(lines + QStringLiteral("\r\n")));
        DocumentSet set;
        const WorkFileResult r = InitializeDocuments(set, path, &map);
        QVERIFY2(r.ok, qPrintable(r.detail));
        QCOMPARE(fields(set.data()), expected);
    }
    void legacyDuplicateFails()
    {
        // The owner copy lands on an id the file already gave a value.
        KeyMapDouble map;
        const QString path
            = file(QStringLiteral("dup.QDW"), cp932(QStringLiteral("B190000000001=\"a\"\r\nB110000000304=\"b\"\r\n")));
        DocumentSet set;
        fillWork(set);
        const Snapshot before(set);
        const WorkFileResult r = InitializeDocuments(set, path, &map);
        QVERIFY(!r.ok);
        checkFailure(
            r.message, WorkFile::readErrorMessage(), path, QStringLiteral("項目 S000034 が 2 度あります（2 行目）。"));
        QVERIFY(Snapshot(set) == before);
    }
    void currentFileIgnoresKeyMap()
    {
        KeyMapDouble map;
        const QString path = file(QStringLiteral("new.q3w"), "B110000000100=\"x\"\r\n");
        DocumentSet set;
        QVERIFY(InitializeDocuments(set, path, &map).ok);
        QCOMPARE(fields(set.data()), QStringList{"B110000000100=x"});
    }
};

QTEST_GUILESS_MAIN(TestWorkFile)
#include "tst_workfile.moc"
