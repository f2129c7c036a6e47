#include "platform/Codec932.h"

#include <QByteArrayView>
#include <QResource>

#include <array>
#include <vector>

// The table lives in a static library: its resource is registered by hand.
static void initCodecResource()
{
    Q_INIT_RESOURCE(codec);
}

namespace q3::Cp932 {
namespace {

// The generated table data/codec/cp932.tsv: "[decode]" lines of a code (one or
// two bytes, hex) and the character it reads as, then "[encode]" lines of a
// character that several codes read as and the code written for it.
template <typename Row> void forEachRow(Row row)
{
    initCodecResource();
    const QResource resource(QStringLiteral(":/codec/cp932.tsv"));
    const QByteArray bytes = resource.uncompressedData();
    if (bytes.isEmpty())
        qCritical("Cp932: the code page 932 table is missing from the program");
    bool encodeSection = false;
    QByteArrayView rest(bytes);
    while (!rest.isEmpty()) {
        qsizetype end = rest.indexOf('\n');
        if (end < 0)
            end = rest.size();
        const QByteArrayView line = rest.first(end);
        rest = rest.sliced(end < rest.size() ? end + 1 : end);
        if (line.isEmpty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            encodeSection = line == "[encode]";
            continue;
        }
        const qsizetype tab = line.indexOf('\t');
        bool okFirst = false;
        bool okSecond = false;
        const uint first = line.first(tab < 0 ? 0 : tab).toUInt(&okFirst, 16);
        const uint second = line.sliced(tab < 0 ? line.size() : tab + 1).toUInt(&okSecond, 16);
        if (okFirst && okSecond)
            row(encodeSection, first, second);
    }
}

// Every code of code page 932: the character of each single byte, and for
// each lead byte the row of the characters of its trail bytes. Invalid marks a
// byte or pair that does not read (or does not read as one character of the
// basic plane).
class DecodeTable {
public:
    static constexpr char16_t Invalid = 0xFFFF; // a noncharacter: no code reads as it
    static constexpr char16_t Lead = 0xFFFE;

    DecodeTable()
    {
        for (int b = 0; b < 0x80; ++b)
            single_[b] = static_cast<char16_t>(b); // ASCII is the same in code page 932 (0x5C and 0x7E included)
        for (int b = 0x80; b < 0x100; ++b)
            single_[b] = isLead(static_cast<uchar>(b)) ? Lead : Invalid;
        pairs_.fill(Invalid);
        forEachRow([this](bool encodeSection, uint code, uint character) {
            if (encodeSection || character >= Lead || QChar::isSurrogate(character))
                return;
            if (code >= 0x80 && code <= 0xFF && !isLead(static_cast<uchar>(code)))
                single_[code] = static_cast<char16_t>(character);
            else if (code > 0xFF && code <= 0xFFFF && isLead(static_cast<uchar>(code >> 8)))
                pairs_[index(static_cast<uchar>(code >> 8), static_cast<uchar>(code & 0xFF))] = static_cast<char16_t>(character);
        });
    }

    static bool isLead(uchar b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
    char16_t single(uchar b) const { return single_[b]; }
    char16_t pair(uchar lead, uchar trail) const { return pairs_[index(lead, trail)]; }

private:
    // Lead bytes 0x81 … 0xFC by trail bytes 0x00 … 0xFF.
    static size_t index(uchar lead, uchar trail) { return static_cast<size_t>(lead - 0x80) << 8 | trail; }

    char16_t single_[256];
    std::array<char16_t, 0x80 * 0x100> pairs_;
};

inline const DecodeTable& decodeTable()
{
    static const DecodeTable table;
    return table;
}

// The code page 932 form of every character that some code decodes to: the
// one code that reads as it, or for the few characters with several codes (the
// NEC and IBM extensions) the code the table names. 0 marks a character code
// page 932 cannot hold; ASCII maps to itself. Built from the decode table when
// a text is first encoded (a save, an entry), so encoding is one lookup per
// character.
class EncodeTable {
public:
    EncodeTable()
        : codes_(0x10000, 0)
    {
        const DecodeTable& decoding = decodeTable();
        const auto consider = [&](quint16 code, char16_t u) {
            if (u >= 0x80 && u < DecodeTable::Lead && codes_[u] == 0)
                codes_[u] = code;
        };
        for (int lead = 0x80; lead <= 0xFF; ++lead) {
            const auto b = static_cast<uchar>(lead);
            if (!DecodeTable::isLead(b)) {
                consider(static_cast<quint16>(lead), decoding.single(b));
                continue;
            }
            for (int trail = 0x40; trail <= 0xFC; ++trail)
                consider(static_cast<quint16>(lead << 8 | trail), decoding.pair(b, static_cast<uchar>(trail)));
        }
        forEachRow([this](bool encodeSection, uint character, uint code) {
            if (encodeSection && character >= 0x80 && character < DecodeTable::Lead && code <= 0xFFFF)
                codes_[character] = static_cast<quint16>(code);
        });
    }
    quint16 code(char16_t c) const { return codes_[c]; }

private:
    std::vector<quint16> codes_;
};

const EncodeTable& encodeTable()
{
    static const EncodeTable table;
    return table;
}

} // namespace

char16_t* decodeInto(const char* begin, const char* end, char16_t* out)
{
    // One character per byte or pair, through the table.
    const auto* p = reinterpret_cast<const uchar*>(begin);
    const auto* const stop = reinterpret_cast<const uchar*>(end);
    const DecodeTable* table = nullptr;
    while (p < stop) {
        const uchar b = *p;
        if (b < 0x80) {
            *out++ = b;
            ++p;
            continue;
        }
        if (!table)
            table = &decodeTable();
        char16_t c = table->single(b);
        if (c == DecodeTable::Lead) {
            c = p + 1 < stop ? table->pair(b, p[1]) : DecodeTable::Invalid;
            ++p;
        }
        if (c == DecodeTable::Invalid)
            return nullptr;
        *out++ = c;
        ++p;
    }
    return out;
}

bool decode(const QByteArray& bytes, QString* text)
{
    // Straight into the text.
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* const end = decodeInto(bytes.constData(), bytes.constData() + bytes.size(), begin);
    if (!end) {
        text->clear();
        return false;
    }
    out.truncate(end - begin);
    *text = std::move(out);
    return true;
}

char* encodeInto(QStringView text, char* out, QString* badChar)
{
    const EncodeTable* table = nullptr;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80) {
            *out++ = static_cast<char>(c); // ASCII is the same in code page 932 (0x5C and 0x7E included)
            continue;
        }
        if (!table)
            table = &encodeTable();
        const quint16 code = QChar::isSurrogate(c) ? 0 : table->code(c);
        if (code == 0) {
            if (badChar) {
                const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
                *badChar = text.mid(i, pair ? 2 : 1).toString();
            }
            return nullptr;
        }
        if (code > 0xFF)
            *out++ = static_cast<char>(code >> 8);
        *out++ = static_cast<char>(code & 0xFF);
    }
    return out;
}

bool encode(const QString& text, QByteArray* bytes, QString* badChar)
{
    bytes->resize(text.size() * 2);
    char* const end = encodeInto(text, bytes->data(), badChar);
    if (!end) {
        bytes->clear();
        return false;
    }
    bytes->resize(end - bytes->constData());
    return true;
}

bool canHold(const QString& text, QString* badChar)
{
    // Checked without writing the bytes; a refusal encodes, for the
    // character it names.
    const EncodeTable* table = nullptr;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x80)
            continue;
        if (!table)
            table = &encodeTable();
        if (QChar::isSurrogate(c) || table->code(c) == 0) {
            QByteArray bytes;
            return encode(text, &bytes, badChar);
        }
    }
    return true;
}

QString mapLookalikes(QString text)
{
    static const struct {
        char16_t from;
        char16_t to;
    } map[] = {
        {u'\u301C', u'\uFF5E'}, // 〜 → ～
        {u'\u2212', u'\uFF0D'}, // − → －
        {u'\u2014', u'\u2015'}, // — → ―
        {u'\u2016', u'\u2225'}, // ‖ → ∥
        {u'\u00A2', u'\uFFE0'}, // ¢ → ￠
        {u'\u00A3', u'\uFFE1'}, // £ → ￡
        {u'\u00AC', u'\uFFE2'}, // ¬ → ￢
    };
    // Read through first: a text with nothing to map stays shared.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'\u00A2')
            continue;
        for (const auto& m : map) {
            if (c == m.from) {
                text[i] = QChar(m.to);
                break;
            }
        }
    }
    return text;
}

bool normalizeEntry(const QString& text, QString* result, QString* badChar)
{
    QString s = mapLookalikes(text);
    // A CR LF pair becomes one space, like a lone CR or LF.
    if (s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'))) {
        s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        s.replace(QLatin1Char('\r'), QLatin1Char(' '));
        s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    if (!canHold(s, badChar))
        return false;
    *result = s;
    return true;
}

QString cannotSaveMessage(const QString& badChar)
{
    return QStringLiteral("文字 \"%1\" は保存できません。").arg(badChar);
}

} // namespace q3::Cp932
