#include "app/WorkFile.h"

#include "app/DocumentSet.h"
#include "fields/FieldNames.h"
#include "fields/Rounding.h"
#include "import/QDWImport.h"
#include "platform/Codec932.h"
#include "platform/SafeFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace q3 {
namespace WorkFile {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool fail(QString* detail, const QString& why)
{
    if (detail)
        *detail = why;
    return false;
}

// A header value as a 16-bit whole number: read as a decimal number, halves
// rounded to the even neighbour.
bool toWhole(const QString& value, int* n)
{
    const auto v = NumberFromText(value);
    if (!v)
        return false;
    const double r = std::nearbyint(*v);
    if (r < -32768 || r > 32767)
        return false;
    *n = static_cast<int>(r);
    return true;
}

// The building number 1..8 of keys such as "_FLOOR3"; 0 for any other key.
int buildingOf(QStringView key, QStringView stem)
{
    if (key.size() != stem.size() + 1 || !key.startsWith(stem))
        return 0;
    const char16_t c = key.back().unicode();
    return c >= u'1' && c <= u'8' ? c - u'0' : 0;
}

bool applyHeader(QStringView key, const QString& value, DocumentOptions* o, QString* detail)
{
    auto whole = [&](int* n) {
        if (toWhole(value, n))
            return true;
        return fail(detail, QStringLiteral("%1: \"%2\" is no 16-bit whole number").arg(key, value));
    };
    const bool one = value == QLatin1String("1");
    int n = 0;
    if (key == u"_DOCUMENT") {
        if (!whole(&n))
            return false;
        o->PaperStyle = n == 1 ? DocumentStyle::PlanNotice : DocumentStyle::Confirmation;
    } else if (key == u"_FORMAT") {
        if (!whole(&n))
            return false;
        o->ConfirmLimit = n >= 1 && n <= 4;
    } else if (key == u"_OWNER") {
        if (!whole(&n))
            return false;
        o->OwnerCount = n >= 1 && n <= DocumentOptions::MaxOwners ? n : 1;
    } else if (key == u"_BUILD") {
        if (!whole(&n))
            return false;
        o->BuildCount = n >= 1 && n <= DocumentOptions::MaxBuildings ? n : 1;
    } else if (const int b = buildingOf(key, u"_FLOOR")) {
        if (!whole(&n))
            return false;
        o->setBuildFloor(b, n >= 1 && n <= DocumentOptions::MaxFloors ? n : DocumentOptions::MaxFloors);
    } else if (key == u"_DECIMAL") {
        o->RoundLength = value == QLatin1String("#0.000") ? 3 : 2;
    } else if (key == u"_DECIMALAREA") {
        if (!whole(&n))
            return false;
        // Any number is kept, so that the file is written back as it was read.
        o->RoundArea = static_cast<AreaRounding>(n);
    } else if (const int m = buildingOf(key, u"_MEMBER")) {
        o->setAttachPerson(m, one);
    } else if (key == u"_KENSA1") {
        o->BeforeProcess = one;
    } else if (key == u"_KENSA1_2") {
        o->AfterProcess = one;
    } else if (key == u"_HENKOU1") {
        o->ChangeOutline = one;
    } else if (key == u"_KENSA2") {
        o->AttachConfirm = one;
    } else if (key == u"_HENKOU2") {
        o->AttachOutline = one;
    } else if (key == u"_OP_FORMAT") {
        if (!whole(&n))
            return false;
        if (n < static_cast<int>(Authority::Tokyo) || n > static_cast<int>(Authority::Kobe))
            return fail(detail, QStringLiteral("_OP_FORMAT: %1 is not 1..4").arg(n));
        o->ConfirmPref = static_cast<Authority>(n);
    } else if (key == u"_OP_SUMMARY") {
        o->ConfirmFirst = one;
    }
    // Other keys beginning "_" are passed over.
    return true;
}

using Entries = FieldValueStore::Builder;

void addField(Entries* entries, const QString& id, QString value)
{
    entries->add(id, FieldValue::text(std::move(value)));
}

// The fields that old zone switches join their words to. Each field's entry is
// looked for once, at its first switch; its text grows here, in place, and is
// stored when the reading ends, so a file of many switches costs a step a line.
class ZoneJoins {
public:
    void join(Entries* entries, const QString& id, const QString& words)
    {
        for (Joined& j : joined_) {
            if (j.id == id) {
                j.text += kJoint;
                j.text += words;
                return;
            }
        }
        const qsizetype at = entries->indexOf(id);
        if (at >= 0) {
            joined_.push_back({id, at, entries->valueAt(at).toText() + kJoint + words});
            return;
        }
        joined_.push_back({id, entries->size(), words});
        addField(entries, id, words);
    }

    // Stores every joined text in its entry.
    void store(Entries* entries)
    {
        for (Joined& j : joined_)
            entries->valueAt(j.at) = FieldValue::text(std::move(j.text));
        joined_.clear();
    }

private:
    static constexpr QChar kJoint = QChar(u'、');
    struct Joined {
        QString id;
        qsizetype at; // the entry's position
        QString text;
    };
    std::vector<Joined> joined_;
};

// One field line of an earlier-version file: old key, its row in the map (null
// for an unknown key) and value.
void translate(const LegacyKeyMap& map, QStringView key, const LegacyKeyMap::Row* found, const QString& value,
    ZoneJoins* zones, Entries* entries)
{
    if (!found)
        return; // unknown keys are dropped
    const LegacyKeyMap::Row& row = *found;
    if (row.zone) {
        // An old zone switch: when set, its words join the one field both feed.
        if (value == QLatin1String("1"))
            zones->join(entries, row.id, row.words);
        return;
    }
    addField(entries, row.id, value);
    if (!row.copy.isEmpty())
        addField(entries, row.copy, value);
    if (row.check) {
        const QString box = map.ItemCheck(key.toString(), value);
        if (!box.isEmpty())
            addField(entries, box, QStringLiteral("1"));
    }
}

// The longest line's bytes, lines taken as the reader takes them: each ends at
// a CR, and an LF right after it belongs to neither line.
qint64 longestLine(const QByteArray& bytes)
{
    qint64 longest = 0;
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    while (p < end) {
        const void* cr = std::memchr(p, '\r', static_cast<size_t>(end - p));
        const char* stop = cr ? static_cast<const char*>(cr) : end;
        longest = qMax<qint64>(longest, stop - p);
        p = stop + 1;
        if (p < end && *p == '\n')
            ++p;
    }
    return longest;
}

QString longLine()
{
    return QStringLiteral("a line longer than %1 bytes").arg(MaxLineBytes);
}

QString notText()
{
    return QStringLiteral("bytes that are no code page 932 text");
}

// Why bytes without a NUL are no readable work file, the first of these rules
// that fails: an over-long line, bytes that are no code page 932 text.
bool badText(const QByteArray& bytes, QString* detail)
{
    if (longestLine(bytes) > MaxLineBytes)
        return !fail(detail, longLine());
    QString text;
    if (!Cp932::decode(bytes, &text))
        return !fail(detail, notText());
    return false;
}

// The values most fields hold (empty, and the 0 and 1 of a check box) as the
// program's own texts, which need no memory of their own.
QString commonValue(QStringView value)
{
    if (value.isEmpty())
        return QStringLiteral("");
    if (value.size() == 1 && value.front() == u'0')
        return QStringLiteral("0");
    if (value.size() == 1 && value.front() == u'1')
        return QStringLiteral("1");
    return QString();
}

// Decodes a value's bytes [p, end) into out as the value reads: a value of two
// or more characters between double quotes loses them and each doubled quote
// inside becomes one; in a field value each LF becomes a space.
// The end of the characters written, or nullptr on bytes that do not decode.
char16_t* decodeValue(const char* p, const char* end, bool field, char16_t* out)
{
    // Quotes and LF are single bytes that no double-byte code contains.
    const bool quoted = end - p > 1 && *p == '"' && end[-1] == '"';
    if (quoted) {
        ++p;
        --end;
    }
    const size_t n = static_cast<size_t>(end - p);
    char16_t* const stop = Cp932::decodeInto(p, end, out);
    if (!stop)
        return nullptr;
    const bool quotes = quoted && std::memchr(p, '"', n);
    const bool breaks = field && std::memchr(p, '\n', n);
    if (!quotes && !breaks)
        return stop;
    char16_t* d = out;
    for (const char16_t* s = out; s < stop; ++s) {
        const char16_t c = *s;
        *d++ = c == u'\n' && field ? u' ' : c;
        if (c == u'"' && quotes && s + 1 < stop && s[1] == u'"')
            ++s;
    }
    return d;
}

} // namespace

QString readErrorMessage()
{
    return QStringLiteral("ファイルの読込中にエラーが発生しました。");
}

QString writeErrorMessage()
{
    return QStringLiteral("ファイルの保存中にエラーが発生しました。");
}

QString lineTooLongMessage(const QString& id)
{
    return writeErrorMessage() + QLatin1Char('\n')
        + QStringLiteral(
            "項目 %1 の内容が長すぎます。1 行が %2 バイトを超えるファイルは読み込めないため、保存しませんでした。")
              .arg(id)
              .arg(MaxLineBytes);
}

QString fileTooLargeMessage()
{
    return writeErrorMessage() + QLatin1Char('\n')
        + QStringLiteral("データが大きすぎます。%1 バイトを超えるファイルは読み込めないため、保存しませんでした。")
              .arg(MaxFileBytes);
}

// Value between double quotes, each quote inside doubled.
QString quote(const QString& value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : value) {
        if (c == QLatin1Char('"'))
            out += QLatin1Char('"');
        out += c;
    }
    out += QLatin1Char('"');
    return out;
}

namespace {

// The bytes read between two reports of a read's progress.
constexpr qint64 kProgressStep = 256 * 1024;

QString cancelled()
{
    return QStringLiteral("the read was cancelled");
}

// The header lines of bytes into *options and the fields of the other lines
// into *entries, in their order; false with *detail at the first line that
// does not read, or with *stopped set when progress asked to stop. An id
// standing twice is found when the store is built.
bool parseLines(const QByteArray& bytes, const LegacyKeyMap* keyMap, const Progress& progress, DocumentOptions* options,
    Entries* entries, QString* detail, bool* stopped)
{
    const char* const begin = bytes.constData();
    const char* p = begin;
    const char* const end = p + bytes.size();
    const char* nextReport = p;
    // Each line's id and value are decoded here, one after the other, then
    // copied into texts of their own. They are together no longer than the
    // line's bytes; one more keeps a place for an empty line.
    std::vector<char16_t> chars;
    LegacyKeyMap::Row scratch; // for a map that fills in its rows
    ZoneJoins zones;
    while (p < end) {
        if (progress && p >= nextReport) {
            if (!progress(p - begin, end - begin)) {
                *stopped = true;
                return fail(detail, cancelled());
            }
            nextReport = p + kProgressStep;
        }
        const char* stop = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
        if (!stop)
            stop = end;
        const char* const line = p;
        p = stop + 1;
        if (p < end && *p == '\n')
            ++p;
        if (stop - line > MaxLineBytes)
            return fail(detail, longLine());
        if (chars.size() < static_cast<size_t>(stop - line) + 1)
            chars.resize(static_cast<size_t>(stop - line) + 1);
        char16_t* const key = chars.data();
        const char* const eq = static_cast<const char*>(std::memchr(line, '=', static_cast<size_t>(stop - line)));
        if (!eq) {
            // Also the empty line; its bytes must still be text.
            if (!Cp932::decodeInto(line, stop, key))
                return fail(detail, notText());
            continue;
        }
        char16_t* const keyEnd = Cp932::decodeInto(line, eq, key);
        if (!keyEnd)
            return fail(detail, notText());
        const bool header = eq > line && *line == '_';
        char16_t* const value = keyEnd;
        char16_t* const valueEnd = decodeValue(eq + 1, stop, !header, value);
        if (!valueEnd)
            return fail(detail, notText());
        const QStringView keyText(key, keyEnd);
        if (header) {
            if (!applyHeader(keyText, QStringView(value, valueEnd).toString(), options, detail))
                return false;
            continue;
        }
        const QStringView valueText(value, valueEnd);
        QString v = commonValue(valueText);
        if (v.isNull())
            v = valueText.toString();
        if (keyMap)
            translate(*keyMap, keyText, keyMap->find(keyText, &scratch), v, &zones, entries);
        else
            entries->add(keyText.toString(), FieldValue::text(std::move(v)));
    }
    zones.store(entries);
    return true;
}

} // namespace

bool parse(const QByteArray& bytes, const DocumentOptions& start, const LegacyKeyMap* keyMap, Contents* out,
    QString* detail, const Progress& progress)
{
    if (std::memchr(bytes.constData(), '\0', static_cast<size_t>(bytes.size())))
        return fail(detail, QStringLiteral("a NUL byte: not a text file"));
    Contents result{start, {}};
    Entries entries;
    // Room for the lines of a full set at once: a line is 15 bytes or more.
    entries.reserve(qMin<qsizetype>(bytes.size() / 15, 1 << 15));
    QString why;
    bool stopped = false;
    const bool read = parseLines(bytes, keyMap, progress, &result.options, &entries, &why, &stopped);
    if (stopped)
        return fail(detail, why);
    // An id standing twice comes before a later line that does not read.
    QString id;
    if (!entries.build(&result.data, &id))
        why = QStringLiteral("field %1 stands twice").arg(id);
    else if (read) {
        *out = std::move(result);
        return true;
    }
    // The rules over the whole file come before those of a line.
    if (!badText(bytes, detail))
        fail(detail, why);
    return false;
}

bool format(const DocumentOptions& o, const FieldValueStore& data, QByteArray* out, QString* detail, QString* message)
{
    // Every failure empties the bytes and names its fault.
    const auto refuse = [&](const QString& why, const QString& userText = writeErrorMessage()) {
        out->clear();
        if (message)
            *message = userText;
        return fail(detail, why);
    };
    // The header lines as text; they are short and ASCII.
    QString text;
    text.reserve(1024);
    auto header = [&](const QString& key, const QString& value) {
        text += QLatin1Char('_');
        text += key;
        text += QLatin1Char('=');
        text += value;
        text += kCrLf;
    };
    auto number = [](int n) { return QString::number(n); };
    auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    const int buildings = qBound(0, o.BuildCount, DocumentOptions::MaxBuildings);

    const int pref = static_cast<int>(o.ConfirmPref);
    header(QStringLiteral("DOCUMENT"), number(static_cast<int>(o.PaperStyle) - 1)); // 0 確認申請, 1 計画通知
    header(QStringLiteral("FORMAT"), number(o.ConfirmLimit ? pref : o.ConfirmFirst ? 5 : 0));
    header(QStringLiteral("OWNER"), number(o.OwnerCount));
    header(QStringLiteral("BUILD"), number(o.BuildCount));
    for (int b = 1; b <= buildings; ++b)
        header(QStringLiteral("FLOOR%1").arg(b), number(o.buildFloor(b)));
    header(QStringLiteral("DECIMAL"), o.RoundLength == 2 ? QStringLiteral("#0.00") : QStringLiteral("#0.000"));
    header(QStringLiteral("DECIMALAREA"), number(static_cast<int>(o.RoundArea)));
    for (int b = 2; b <= buildings; ++b)
        header(QStringLiteral("MEMBER%1").arg(b), flag(o.attachPerson(b)));
    header(QStringLiteral("KENSA1"), flag(o.BeforeProcess));
    header(QStringLiteral("KENSA1_2"), flag(o.AfterProcess));
    header(QStringLiteral("HENKOU1"), flag(o.ChangeOutline));
    header(QStringLiteral("KENSA2"), flag(o.AttachConfirm));
    header(QStringLiteral("HENKOU2"), flag(o.AttachOutline));
    header(QStringLiteral("OP_FORMAT"), number(pref));
    header(QStringLiteral("OP_SUMMARY"), flag(o.ConfirmFirst));

    // Each line is encoded straight into the bytes, which start at a typical
    // line's room for every field and grow before a line that may not fit.
    out->resize(2 * text.size() + 64 * qsizetype(data.entries().size()));
    char* p = out->data();
    // Room for a line of an id and a value of these lengths: two bytes a
    // character, a quote doubled (two bytes also), and "=", two quotes, CR LF.
    const auto makeRoom = [&](qsizetype idLength, qsizetype valueLength) {
        const qsizetype at = p - out->constData();
        const qsizetype needed = 2 * (idLength + valueLength) + 5;
        if (out->size() - at < needed) {
            out->resize(std::max(2 * out->size(), at + needed));
            p = out->data() + at;
        }
    };
    QString bad;
    p = Cp932::encodeInto(text, p, &bad);
    if (!p)
        return refuse(QStringLiteral("\"%1\" cannot be written in code page 932").arg(bad));
    // One field line, its value's first quote at quote (-1: none); false where
    // code page 932 cannot hold a character.
    const char* lineStart = p;
    const auto writeLine = [&](QStringView id, QStringView value, qsizetype quote) {
        makeRoom(id.size(), value.size());
        lineStart = p;
        if (!(p = Cp932::encodeInto(id, p, &bad)))
            return false;
        *p++ = '=';
        *p++ = '"';
        // A quote inside is doubled.
        for (; quote >= 0; quote = value.indexOf(u'"')) {
            if (!(p = Cp932::encodeInto(value.left(quote), p, &bad)))
                return false;
            *p++ = '"';
            *p++ = '"';
            value = value.mid(quote + 1);
        }
        if (!(p = Cp932::encodeInto(value, p, &bad)))
            return false;
        *p++ = '"';
        *p++ = '\r';
        *p++ = '\n';
        return true;
    };
    // A field id or value that breaks the lines is named before the first
    // entry that cannot be written so that it reads back: a character code
    // page 932 cannot hold, a line or a file longer than the reader takes.
    enum class Fault { None, Character, Line, File };
    Fault fault = Fault::None;
    QString unwritable;
    qsizetype longLine = 0;
    for (const auto& entry : data.entries()) {
        const QString& id = entry.id;
        // A command button's state is not saved; its id starts "cmd" (tested
        // letter by letter: this runs for every field).
        if (id.size() >= 3 && id[0] == u'c' && id[1] == u'm' && id[2] == u'd')
            continue;
        if (id.startsWith(u'_') || std::any_of(id.begin(), id.end(), [](QChar c) { return c == u'=' || c == u'\r'; }))
            return refuse(QStringLiteral("field id \"%1\" cannot be written").arg(id));
        const QString value = entry.value.toText();
        // One look through the value: a line break, and its first quote.
        qsizetype quote = -1;
        for (qsizetype i = 0; i < value.size(); ++i) {
            const char16_t c = value.at(i).unicode();
            if (c == u'\r' || c == u'\n')
                return refuse(QStringLiteral("field %1 holds a line break").arg(id));
            if (c == u'"' && quote < 0)
                quote = i;
        }
        if (fault != Fault::None)
            continue;
        if (!writeLine(id, value, quote))
            fault = Fault::Character;
        else if ((longLine = p - lineStart - 2) > MaxLineBytes)
            fault = Fault::Line;
        else if (p - out->constData() > MaxFileBytes)
            fault = Fault::File;
        if (fault != Fault::None)
            unwritable = id;
    }
    switch (fault) {
    case Fault::None:
        break;
    case Fault::Character:
        return refuse(QStringLiteral("field %1 holds \"%2\", which code page 932 cannot hold").arg(unwritable, bad));
    case Fault::Line:
        return refuse(QStringLiteral("field %1 makes a line of %2 bytes, longer than the %3 a line may hold")
                          .arg(unwritable)
                          .arg(longLine)
                          .arg(MaxLineBytes),
            lineTooLongMessage(unwritable));
    case Fault::File:
        return refuse(QStringLiteral("a file longer than %1 bytes").arg(MaxFileBytes), fileTooLargeMessage());
    }
    out->resize(p - out->constData());
    return true;
}

} // namespace WorkFile

namespace {

WorkFileResult failure(const QString& message, const QString& detail)
{
    return {false, message, detail};
}

} // namespace

WorkFileResult SerializeDocuments(DocumentSet& set, const QString& fileName)
{
    QByteArray bytes;
    QString detail;
    QString message;
    if (!WorkFile::format(set.options(), set.data(), &bytes, &detail, &message))
        return failure(message, detail);
    if (!SafeFile::write(fileName, bytes, &detail))
        return failure(WorkFile::writeErrorMessage(), detail);
    set.setFilePath(fileName);
    set.setDirty(false);
    return {};
}

WorkFileResult InitializeDocuments(
    DocumentSet& set, const QString& fileName, const LegacyKeyMap* keyMap, const WorkFile::Progress& progress)
{
    if (fileName.isEmpty()) {
        set.replace(FieldValueStore(), set.options(), QString());
        return {};
    }
    QString path = fileName;
    if (path.size() > 1 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);

    const LegacyKeyMap* map = nullptr;
    if (GetUpperExtension(path) == QLatin1String("QDW"))
        map = keyMap ? keyMap : &QDWImport::shared();

    QByteArray bytes;
    QString detail;
    WorkFile::Contents contents;
    bool stopped = false;
    const WorkFile::Progress asked = !progress ? WorkFile::Progress() : [&](qint64 done, qint64 total) {
        stopped = !progress(done, total);
        return !stopped;
    };
    if (!SafeFile::read(path, WorkFile::MaxFileBytes, &bytes, &detail)
        || !WorkFile::parse(bytes, set.options(), map, &contents, &detail, asked)) {
        WorkFileResult result = failure(stopped ? QString() : WorkFile::readErrorMessage(), detail);
        result.cancelled = stopped;
        return result;
    }
    set.replace(std::move(contents.data), contents.options, path);
    return {};
}

} // namespace q3
