#include "platform/Codec932.h"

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

// The code page 932 form of every character that some code decodes to, in the
// form the system's converter writes for it (for characters with two codes, the
// one it chooses), kept only when that form decodes back to the character.
// 0 marks a character code page 932 cannot hold; ASCII maps to itself. Built
// once, so encoding is one lookup per character.
class EncodeTable {
public:
    EncodeTable()
        : codes_(0x10000, 0)
    {
        // Decode every code once; a character reached from one code is written
        // as that code. Only for the few characters with two or more codes (the
        // NEC and IBM extensions) is the converter asked which one it writes.
        std::vector<bool> several(0x10000, false);
        // One raw converter call per code, into a buffer on the stack: this
        // runs for every code of the table and must stay cheap.
        iconv_t cd = iconv_open("UTF-16LE", "CP932");
        if (cd == reinterpret_cast<iconv_t>(-1))
            return;
        auto consider = [&](quint16 code, const QByteArray& bytes) {
            char in[2];
            char out[8];
            std::memcpy(in, bytes.constData(), static_cast<size_t>(bytes.size()));
            char* src = in;
            size_t srcLeft = static_cast<size_t>(bytes.size());
            char* dst = out;
            size_t dstLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != 0 || dst - out != 2)
                return; // invalid, lossy, or not one character of the basic plane
            const char16_t u = static_cast<char16_t>(static_cast<uchar>(out[0]) | static_cast<uchar>(out[1]) << 8);
            if (u < 0x80 || QChar::isSurrogate(u))
                return;
            if (codes_[u] == 0)
                codes_[u] = code;
            else
                several[u] = true;
        };
        for (int lead = 0x80; lead <= 0xFF; ++lead) {
            const bool doubleByte = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
            if (!doubleByte) {
                consider(static_cast<quint16>(lead), QByteArray(1, static_cast<char>(lead)));
                continue;
            }
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F)
                    continue;
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                consider(static_cast<quint16>(lead << 8 | trail), QByteArray(pair, 2));
            }
        }
        iconv_close(cd);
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

bool decode(const QByteArray& bytes, QString* text)
{
    QByteArray utf8;
    if (!decoder().convert(bytes, &utf8)) {
        text->clear();
        return false;
    }
    *text = QString::fromUtf8(utf8);
    return true;
}

bool encode(const QString& text, QByteArray* bytes, QString* badChar)
{
    bytes->resize(text.size() * 2);
    char* out = bytes->data();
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
                *badChar = text.mid(i, pair ? 2 : 1);
            }
            bytes->clear();
            return false;
        }
        if (code > 0xFF)
            *out++ = static_cast<char>(code >> 8);
        *out++ = static_cast<char>(code & 0xFF);
    }
    bytes->resize(out - bytes->constData());
    return true;
}

bool canHold(const QString& text, QString* badChar)
{
    QByteArray bytes;
    return encode(text, &bytes, badChar);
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
    for (QChar& ch : text) {
        for (const auto& m : map) {
            if (ch.unicode() == m.from) {
                ch = QChar(m.to);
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
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (!canHold(s, badChar))
        return false;
    *result = s;
    return true;
}

} // namespace q3::Cp932
