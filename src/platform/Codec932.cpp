#include "platform/Codec932.h"

#include <cerrno>
#include <iconv.h>

namespace q3::Cp932 {
namespace {

// One converter per direction and thread; iconv_open is costly.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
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

bool isAscii(const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x80)
            return false;
    }
    return true;
}

// The first character of text that does not survive a round trip.
QString firstBadChar(const QString& text)
{
    QByteArray bytes;
    QString back;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString one = text.mid(i, len);
        if (!encoder().convert(one.toUtf8(), &bytes) || !decode(bytes, &back) || back != one)
            return one;
        i += len - 1;
    }
    return {};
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
    // ASCII is the same in code page 932 (0x5C and 0x7E included).
    if (isAscii(text)) {
        *bytes = text.toLatin1();
        return true;
    }
    QString back;
    if (encoder().convert(text.toUtf8(), bytes) && decode(*bytes, &back) && back == text)
        return true;
    if (badChar)
        *badChar = firstBadChar(text);
    bytes->clear();
    return false;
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
