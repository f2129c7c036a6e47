#include "platform/Codec932.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <vector>

namespace q3::Cp932 {
namespace {

// One converter per direction and thread; iconv_open is costly.
class Converter {
public:
    Converter(const char* to, const char* from)
        : cd_(iconv_open(to, from))
    {
    }
    ~Converter()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of in; false on any invalid, unconvertible or incomplete input.
    bool convert(const QByteArray& in, QByteArray* out)
    {
        out->clear();
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            return false;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (in.isEmpty())
            return true;
        out->resize(in.size() * 2 + 16);
        char* src = const_cast<char*>(in.constData());
        size_t srcLeft = static_cast<size_t>(in.size());
        size_t done = 0;
        for (;;) {
            char* dst = out->data() + done;
            size_t dstLeft = static_cast<size_t>(out->size()) - done;
            const size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            done = static_cast<size_t>(dst - out->data());
            if (rc != static_cast<size_t>(-1)) {
                if (rc != 0)
                    return false; // irreversible (lossy) conversion
                break;
            }
            if (errno != E2BIG)
                return false;
            out->resize(out->size() * 2);
        }
        // Flush any shift state.
        char* dst = out->data() + done;
        size_t dstLeft = static_cast<size_t>(out->size()) - done;
        if (iconv(cd_, nullptr, nullptr, &dst, &dstLeft) == static_cast<size_t>(-1))
            return false;
        done = static_cast<size_t>(dst - out->data());
        out->resize(static_cast<qsizetype>(done));
        return true;
    }

private:
    iconv_t cd_;
};

Converter& decoder()
{
    thread_local Converter c("UTF-8", "CP932");
    return c;
}

Converter& encoder()
{
    thread_local Converter c("CP932", "UTF-8");
    return c;
}

// Every code of code page 932 as the system's converter reads it, asked once per
// code: the character of each single byte, and for each lead byte the row of
// the characters of its trail bytes. Invalid marks a byte or pair that does
// not read (or does not read as one character of the basic plane).
class DecodeTable {
public:
    static constexpr char16_t Invalid = 0xFFFF; // a noncharacter: no code reads as it
    static constexpr char16_t Lead = 0xFFFE;

    DecodeTable()
    {
        for (int b = 0; b < 0x80; ++b)
            single_[b] = static_cast<char16_t>(b); // ASCII is the same in code page 932 (0x5C and 0x7E included)
        for (int b = 0x80; b < 0x100; ++b)
            single_[b] = Invalid;
        pairs_.fill(Invalid);
        // One raw converter call per code, into a buffer on the stack.
        iconv_t cd = iconv_open("UTF-16LE", "CP932");
        if (cd == reinterpret_cast<iconv_t>(-1))
            return;
        const auto read = [cd](const char* bytes, size_t size) {
            char in[2];
            char out[8];
            std::memcpy(in, bytes, size);
            char* src = in;
            size_t srcLeft = size;
            char* dst = out;
            size_t dstLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != 0 || dst - out != 2)
                return Invalid; // invalid, lossy, or not one character of the basic plane
            const char16_t u = static_cast<char16_t>(static_cast<uchar>(out[0]) | static_cast<uchar>(out[1]) << 8);
            return QChar::isSurrogate(u) || u >= Lead ? Invalid : u;
        };
        for (int lead = 0x80; lead <= 0xFF; ++lead) {
            if (!isLead(static_cast<uchar>(lead))) {
                const char one = static_cast<char>(lead);
                single_[lead] = read(&one, 1);
                continue;
            }
            single_[lead] = Lead;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                if (trail != 0x7F)
                    pairs_[index(static_cast<uchar>(lead), static_cast<uchar>(trail))] = read(pair, 2);
            }
        }
        iconv_close(cd);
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

// The code page 932 form of every character that some code decodes to, in the
// form the system's converter writes for it (for characters with two codes, the
// one it chooses), kept only when that form decodes back to the character.
// 0 marks a character code page 932 cannot hold; ASCII maps to itself. Built
// from the decode table when a text is first encoded (a save, an entry), so
// encoding is one lookup per character.
class EncodeTable {
public:
    EncodeTable()
        : codes_(0x10000, 0)
    {
        // A character reached from one code is written as that code. Only for
        // the few characters with two or more codes (the NEC and IBM
        // extensions) is the converter asked which one it writes.
        const DecodeTable& decoding = decodeTable();
        std::vector<bool> several(0x10000, false);
        const auto consider = [&](quint16 code, char16_t u) {
            if (u < 0x80 || u >= DecodeTable::Lead)
                return;
            if (codes_[u] == 0)
                codes_[u] = code;
            else
                several[u] = true;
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
        for (char32_t u = 0x80; u < 0x10000; ++u) {
            if (!several[u])
                continue;
            const QByteArray one = QString(QChar(static_cast<char16_t>(u))).toUtf8();
            QByteArray written;
            QByteArray back;
            if (!encoder().convert(one, &written) || !decoder().convert(written, &back) || back != one) {
                codes_[u] = 0;
                continue;
            }
            const auto b = [&](int i) { return static_cast<quint16>(static_cast<uchar>(written.at(i))); };
            codes_[u] = written.size() == 1 ? b(0) : static_cast<quint16>(b(0) << 8 | b(1));
        }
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
