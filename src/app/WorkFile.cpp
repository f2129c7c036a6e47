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

// Why a read failed: in English for logs and tools, and in the user's words.
struct Why {
    QString detail;
    QString reason;
};

bool fail(Why* why, const QString& detail, const QString& reason)
{
    why->detail = detail;
    why->reason = reason;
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

// Applies one header line, line lineNo of its file.
bool applyHeader(QStringView key, const QString& value, DocumentOptions* o, Why* why, qsizetype lineNo)
{
    auto whole = [&](int* n) {
        if (toWhole(value, n))
            return true;
        return fail(why, QStringLiteral("%1: \"%2\" is no 16-bit whole number").arg(key, value),
            QStringLiteral("%1 行目の %2 の値 \"%3\" は -32768～32767 の整数ではありません。")
                .arg(lineNo)
                .arg(key, value));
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
            return fail(why, QStringLiteral("_OP_FORMAT: %1 is not 1..4").arg(n),
                QStringLiteral("%1 行目の _OP_FORMAT の値 %2 は 1～4 の範囲にありません。").arg(lineNo).arg(n));
        o->ConfirmPref = static_cast<Authority>(n);
    } else if (key == u"_OP_SUMMARY") {
        o->ConfirmFirst = one;
    }
    // Other keys beginning "_" are passed over.
    return true;
}

// Adds a field; false, with *twice the id, when the store holds it already.
bool addField(FieldValueStore* store, const QString& id, QString value, QString* twice)
{
    if (store->add(id, FieldValue::text(std::move(value))))
        return true;
    *twice = id;
    return false;
}

// The fields that old zone switches join their words to. Each field's entry is
// looked for once, at its first switch; its text grows here, in place, and is
// stored when the reading ends, so a file of many switches costs a step a line.
class ZoneJoins {
public:
    void join(FieldValueStore* store, const QString& id, const QString& words)
    {
        for (Joined& j : joined_) {
            if (j.id == id) {
                j.text += kJoint;
                j.text += words;
                return;
            }
        }
        if (store->contains(id)) {
            joined_.push_back({id, store->value(id).toText() + kJoint + words});
            return;
        }
        joined_.push_back({id, words});
        store->add(id, FieldValue::text(words));
    }

    // Stores every joined text in its entry.
    void store(FieldValueStore* store)
    {
        for (Joined& j : joined_)
            store->set(j.id, FieldValue::text(std::move(j.text)));
        joined_.clear();
    }

private:
    static constexpr QChar kJoint = QChar(u'、');
    struct Joined {
        QString id;
        QString text;
    };
    std::vector<Joined> joined_;
};

// One field line of an earlier-version file: old key, its row in the map (null
// for an unknown key) and value. False, with *twice, for a field the store
// holds already.
bool translate(const LegacyKeyMap& map, QStringView key, const LegacyKeyMap::Row* found, const QString& value,
    ZoneJoins* zones, FieldValueStore* store, QString* twice)
{
    if (!found)
        return true; // unknown keys are dropped
    const LegacyKeyMap::Row& row = *found;
    if (row.zone) {
        // An old zone switch: when set, its words join the one field both feed.
        if (value == QLatin1String("1"))
            zones->join(store, row.id, row.words);
        return true;
    }
    if (!addField(store, row.id, value, twice))
        return false;
    if (!row.copy.isEmpty() && !addField(store, row.copy, value, twice))
        return false;
    if (row.check) {
        const QString box = map.ItemCheck(key.toString(), value);
        if (!box.isEmpty() && !addField(store, box, QStringLiteral("1"), twice))
            return false;
    }
    return true;
}

QString longLine()
{
    return QStringLiteral("a line longer than %1 bytes").arg(MaxLineBytes);
}

QString notText()
{
    return QStringLiteral("bytes that are no code page 932 text");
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

namespace {

QString lineTooLongReason(const QString& id)
{
    return QStringLiteral(
        "項目 %1 の内容が長すぎます。1 行が %2 バイトを超えるファイルは読み込めないため、保存しませんでした。")
        .arg(id)
        .arg(MaxLineBytes);
}

QString fileTooLargeReason()
{
    return QStringLiteral("データが大きすぎます。%1 バイトを超えるファイルは読み込めないため、保存しませんでした。")
        .arg(MaxFileBytes);
}

} // namespace

QString lineTooLongMessage(const QString& id)
{
    return writeErrorMessage() + QLatin1Char('\n') + lineTooLongReason(id);
}

QString fileTooLargeMessage()
{
    return writeErrorMessage() + QLatin1Char('\n') + fileTooLargeReason();
}

QString readFailureMessage(const QString& path, const QString& reason)
{
    return readErrorMessage() + QLatin1Char('\n')
        + QStringLiteral("ファイル \"%1\" を読み込めませんでした。\n%2").arg(path, reason);
}

QString writeFailureMessage(const QString& path, const QString& reason)
{
    return writeErrorMessage() + QLatin1Char('\n')
        + QStringLiteral("ファイル \"%1\" に書き込めませんでした。\n%2").arg(path, reason);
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

// A read's reports of its progress, each further on than the one before: the
// look over the lines takes the first quarter of the way, the building of the
// fields the rest.
class Reports {
public:
    Reports(const Progress& progress, qint64 total)
        : progress_(progress)
        , total_(total)
    {
    }

    // The look at byte done; false when the read is to stop.
    bool looking(qint64 done) { return report(done / 4); }
    // The building at byte done.
    bool building(qint64 done) { return report(total_ / 4 + done - done / 4); }

private:
    bool report(qint64 done)
    {
        if (!progress_ || (reported_ && done <= last_))
            return true;
        reported_ = true;
        last_ = done;
        return progress_(done, total_);
    }

    const Progress& progress_;
    const qint64 total_;
    qint64 last_ = 0;
    bool reported_ = false;
};

// A line of bytes: [begin, end) before its CR, its first "=" (or null) and its
// number, counted from 1.
struct Line {
    const char* begin;
    const char* end;
    const char* eq;
    qsizetype number;
};

// The lines of bytes as the reader takes them: each ends at a CR, and an LF
// right after it belongs to neither line.
class Lines {
public:
    explicit Lines(const QByteArray& bytes)
        : begin_(bytes.constData())
        , p_(begin_)
        , end_(begin_ + bytes.size())
    {
    }

    qint64 offset() const { return p_ - begin_; }
    bool next(Line* line)
    {
        if (p_ >= end_)
            return false;
        const char* stop = static_cast<const char*>(std::memchr(p_, '\r', static_cast<size_t>(end_ - p_)));
        if (!stop)
            stop = end_;
        *line = {p_, stop, static_cast<const char*>(std::memchr(p_, '=', static_cast<size_t>(stop - p_))), ++number_};
        p_ = stop + 1;
        if (p_ < end_ && *p_ == '\n')
            ++p_;
        return true;
    }

private:
    const char* const begin_;
    const char* p_;
    const char* const end_;
    qsizetype number_ = 0;
};

// The ids of a file's field lines in a table of open addressing, eight bytes
// a slot: the offset of the line, and the id's hash, which is compared first.
// An id that stands twice is found before anything is built for the fields.
// The table's pages take memory only as they are used.
class IdTable {
public:
    IdTable(const char* begin, qsizetype lines)
        : begin_(begin)
        , size_(static_cast<size_t>(lines) + static_cast<size_t>(lines) / 2 + 1)
        , slots_(static_cast<Slot*>(std::calloc(size_, sizeof(Slot))))
    {
    }
    ~IdTable() { std::free(slots_); }
    IdTable(const IdTable&) = delete;
    IdTable& operator=(const IdTable&) = delete;

    // Adds the id of a field line, which decodes to id; false when an earlier
    // line has the same id. Without room for the table every id is taken, and
    // the store finds the one standing twice.
    bool add(const Line& line, QStringView id)
    {
        if (!slots_)
            return true;
        const size_t hash = qHash(id, QHashSeed::globalSeed());
        const auto check = static_cast<quint32>(hash >> 32 ^ hash);
        for (size_t i = hash % size_;; i = i + 1 == size_ ? 0 : i + 1) {
            Slot& slot = slots_[i];
            if (slot.line == 0) {
                slot = {static_cast<quint32>(line.begin - begin_) + 1, check};
                return true;
            }
            if (slot.check == check && same(begin_ + (slot.line - 1), line, id))
                return false;
        }
    }

private:
    struct Slot {
        quint32 line; // its offset + 1; 0 for none
        quint32 check;
    };

    // Whether the field line at other, before line, has the id.
    bool same(const char* other, const Line& line, QStringView id)
    {
        const char* otherEq = static_cast<const char*>(std::memchr(other, '=', size_t(line.begin - other)));
        const size_t n = static_cast<size_t>(line.eq - line.begin);
        if (otherEq - other == line.eq - line.begin && std::memcmp(other, line.begin, n) == 0)
            return true;
        // Two codes of code page 932 may stand for one character.
        chars_.resize(static_cast<size_t>(otherEq - other));
        const char16_t* end = Cp932::decodeInto(other, otherEq, chars_.data());
        return end && QStringView(chars_.data(), end) == id;
    }

    const char* const begin_;
    const size_t size_;
    Slot* const slots_;
    std::vector<char16_t> chars_;
};

// A line's id and value decoded into chars, which has room for the line's
// bytes and one more; false on bytes that are no code page 932 text.
struct Decoded {
    bool header = false;
    QStringView id;
    QStringView value;
};

// With checkOnly, a field's value is only checked to be text, and left empty.
bool decodeLine(const Line& line, std::vector<char16_t>* chars, Decoded* out, bool checkOnly = false)
{
    if (chars->size() < static_cast<size_t>(line.end - line.begin) + 1)
        chars->resize(static_cast<size_t>(line.end - line.begin) + 1);
    char16_t* const key = chars->data();
    if (!line.eq) {
        // Also the empty line; its bytes must still be text.
        out->id = {};
        return Cp932::decodeInto(line.begin, line.end, key);
    }
    char16_t* const keyEnd = Cp932::decodeInto(line.begin, line.eq, key);
    if (!keyEnd)
        return false;
    out->header = line.eq > line.begin && *line.begin == '_';
    char16_t* const valueEnd = checkOnly && !out->header
        ? (Cp932::decodeInto(line.eq + 1, line.end, keyEnd) ? keyEnd : nullptr)
        : decodeValue(line.eq + 1, line.end, !out->header, keyEnd);
    if (!valueEnd)
        return false;
    out->id = QStringView(key, keyEnd);
    out->value = QStringView(keyEnd, valueEnd);
    return true;
}

QString notTextReason(qsizetype line)
{
    return QStringLiteral("コードページ 932 のテキストではありません（%1 行目）。").arg(line);
}

bool twice(Why* why, const QString& id, qsizetype line)
{
    return fail(why, QStringLiteral("field %1 stands twice").arg(id),
        QStringLiteral("項目 %1 が 2 度あります（%2 行目）。").arg(id).arg(line));
}

// What the look over a file's lines found. A file is refused for the first
// of these rules that fails: a line over MaxLineBytes, bytes that are no code
// page 932 text, then, whichever comes first in the file, a header that does
// not read or a field id standing twice.
struct Look {
    qsizetype fieldLines = 0;
    // The first line whose header does not read (its why in the look's),
    // when ids are left to the store: the fields are read up to it.
    const char* badHeader = nullptr;
};

// Looks at every line without building anything: its length, its text, a
// header's value and, with checkIds, the ids of the field lines. False, with
// *why, for a file that is refused or a read that was asked to stop.
bool lookOver(const QByteArray& bytes, bool checkIds, Reports* reports, Look* look, Why* why)
{
    qsizetype lines = 1;
    for (const char *p = bytes.constData(), *end = p + bytes.size();
         (p = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)))); ++p)
        ++lines;
    IdTable ids(bytes.constData(), checkIds ? lines : 0);
    std::vector<char16_t> chars;
    DocumentOptions options; // to see that the headers read
    Lines reader(bytes);
    Line line;
    qint64 nextReport = 0;
    bool badText = false;
    // Once a line has failed, later ones only matter for the rules over the
    // whole file.
    bool failed = false;
    Why found;
    while (true) {
        if (reader.offset() >= nextReport) {
            if (!reports->looking(reader.offset()))
                return fail(why, cancelled(), QString());
            nextReport = reader.offset() + kProgressStep;
        }
        if (!reader.next(&line))
            break;
        if (line.end - line.begin > MaxLineBytes) {
            return fail(why, longLine(),
                QStringLiteral("%1 行目が長すぎます（1 行 %2 バイトまで）。").arg(line.number).arg(MaxLineBytes));
        }
        if (badText)
            continue;
        Decoded d;
        if (!decodeLine(line, &chars, &d, true)) {
            badText = true;
            fail(why, notText(), notTextReason(line.number));
            continue;
        }
        if (failed || d.id.isNull())
            continue;
        if (d.header) {
            if (!applyHeader(d.id, d.value.toString(), &options, &found, line.number)) {
                failed = true;
                look->badHeader = line.begin;
            }
            continue;
        }
        ++look->fieldLines;
        if (checkIds && !ids.add(line, d.id)) {
            failed = true;
            twice(&found, d.id.toString(), line.number);
        }
    }
    if (badText)
        return false;
    if (failed && (checkIds || !look->badHeader)) {
        *why = found;
        return false;
    }
    if (failed)
        *why = found;
    return true;
}

// The header lines before stop into *options and the fields of the other lines
// into *store, in their order; false with *why at a field id standing twice,
// or when progress asked to stop.
bool buildLines(const QByteArray& bytes, const char* stop, const LegacyKeyMap* keyMap, Reports* reports,
    DocumentOptions* options, FieldValueStore* store, Why* why)
{
    std::vector<char16_t> chars;
    LegacyKeyMap::Row scratch; // for a map that fills in its rows
    ZoneJoins zones;
    Lines reader(bytes);
    Line line;
    qint64 nextReport = 0;
    QString id;
    while (true) {
        if (reader.offset() >= nextReport) {
            if (!reports->building(reader.offset()))
                return fail(why, cancelled(), QString());
            nextReport = reader.offset() + kProgressStep;
        }
        if (!reader.next(&line) || line.begin == stop)
            break;
        Decoded d;
        if (!decodeLine(line, &chars, &d))
            return fail(why, notText(), notTextReason(line.number));
        if (d.id.isNull())
            continue;
        if (d.header) {
            if (!applyHeader(d.id, d.value.toString(), options, why, line.number))
                return false;
            continue;
        }
        QString v = commonValue(d.value);
        if (v.isNull())
            v = d.value.toString();
        if (keyMap) {
            if (!translate(*keyMap, d.id, keyMap->find(d.id, &scratch), v, &zones, store, &id))
                return twice(why, id, line.number);
        } else if (!addField(store, d.id.toString(), std::move(v), &id)) {
            return twice(why, id, line.number);
        }
    }
    zones.store(store);
    return true;
}

} // namespace

bool parse(const QByteArray& bytes, const DocumentOptions& start, const LegacyKeyMap* keyMap, Contents* out,
    QString* detail, const Progress& progress, QString* reason)
{
    Why why;
    const auto refuse = [&] {
        if (detail)
            *detail = why.detail;
        if (reason)
            *reason = why.reason;
        return false;
    };
    if (std::memchr(bytes.constData(), '\0', static_cast<size_t>(bytes.size()))) {
        fail(&why, QStringLiteral("a NUL byte: not a text file"),
            QStringLiteral("テキストファイルではありません（NUL バイトがあります）。"));
        return refuse();
    }
    Reports reports(progress, bytes.size());
    // The ids of an earlier-version file are those of its key map: found
    // standing twice while the store is built, which the map's size bounds.
    Look look;
    if (!lookOver(bytes, !keyMap, &reports, &look, &why))
        return refuse();
    const Why badHeader = why;
    Contents result{start, {}};
    // Every field line of a current file is a field.
    result.data.reserve(keyMap ? qMin<qsizetype>(look.fieldLines, 1 << 15) : look.fieldLines);
    if (!buildLines(bytes, look.badHeader, keyMap, &reports, &result.options, &result.data, &why))
        return refuse();
    if (look.badHeader) {
        why = badHeader;
        return refuse();
    }
    *out = std::move(result);
    return true;
}

bool format(const DocumentOptions& o, const FieldValueStore& data, QByteArray* out, QString* detail, QString* message,
    QString* reason)
{
    // Every failure empties the bytes and names its fault.
    const auto refuse
        = [&](const QString& why, const QString& userReason, const QString& userText = writeErrorMessage()) {
              out->clear();
              if (message)
                  *message = userText;
              if (reason)
                  *reason = userReason;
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
        return refuse(
            QStringLiteral("\"%1\" cannot be written in code page 932").arg(bad), Cp932::cannotSaveMessage(bad));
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
            return refuse(QStringLiteral("field id \"%1\" cannot be written").arg(id),
                QStringLiteral("項目名 \"%1\" は作業ファイルに書けません。").arg(id));
        const QString value = entry.value.toText();
        // One look through the value: a line break, and its first quote.
        qsizetype quote = -1;
        for (qsizetype i = 0; i < value.size(); ++i) {
            const char16_t c = value.at(i).unicode();
            if (c == u'\r' || c == u'\n')
                return refuse(QStringLiteral("field %1 holds a line break").arg(id),
                    QStringLiteral("項目 %1 の内容に改行があります。").arg(id));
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
        return refuse(QStringLiteral("field %1 holds \"%2\", which code page 932 cannot hold").arg(unwritable, bad),
            QStringLiteral("項目 %1 の").arg(unwritable) + Cp932::cannotSaveMessage(bad));
    case Fault::Line:
        return refuse(QStringLiteral("field %1 makes a line of %2 bytes, longer than the %3 a line may hold")
                          .arg(unwritable)
                          .arg(longLine)
                          .arg(MaxLineBytes),
            lineTooLongReason(unwritable), lineTooLongMessage(unwritable));
    case Fault::File:
        return refuse(QStringLiteral("a file longer than %1 bytes").arg(MaxFileBytes), fileTooLargeReason(),
            fileTooLargeMessage());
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
    QString reason;
    if (!WorkFile::format(set.options(), set.data(), &bytes, &detail, nullptr, &reason))
        return failure(WorkFile::writeFailureMessage(fileName, reason), detail);
    // The file's own error names the file and says why.
    QString error;
    if (!SafeFile::write(fileName, bytes, &error))
        return failure(WorkFile::writeErrorMessage() + QLatin1Char('\n') + error, error);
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
    QString error;
    if (!SafeFile::read(path, WorkFile::MaxFileBytes, &bytes, &error))
        return failure(WorkFile::readErrorMessage() + QLatin1Char('\n') + error, error);
    QString detail;
    QString reason;
    WorkFile::Contents contents;
    bool stopped = false;
    const WorkFile::Progress asked = !progress ? WorkFile::Progress() : [&](qint64 done, qint64 total) {
        stopped = !progress(done, total);
        return !stopped;
    };
    const bool read = WorkFile::parse(bytes, set.options(), map, &contents, &detail, asked, &reason);
    // The read's last report, once everything is read: until the new set takes
    // the place of the old one, the read may still be stopped.
    if (read && asked)
        asked(bytes.size(), bytes.size());
    if (stopped) {
        WorkFileResult result = failure(QString(), QStringLiteral("the read was cancelled"));
        result.cancelled = true;
        return result;
    }
    if (!read)
        return failure(WorkFile::readFailureMessage(path, reason), detail);
    bytes = QByteArray();
    set.replace(std::move(contents.data), contents.options, path);
    return {};
}

} // namespace q3
