#include "platform/Settings.h"

#include "platform/Numbers.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QThread>

#include <cmath>

namespace q3::Settings {
namespace {

// The file in the INI form that QSettings reads and writes: sections in
// brackets ("[General]" for keys of no section), one "key=value" line per key,
// keys and values escaped as QSettings escapes them, in UTF-8.
using Ini::Section;
using Ini::Sections;
using Ini::Value;

struct Store {
    bool loaded = false;
    bool changed = false;
    bool writeQueued = false;
    bool failureTold = false;
    QString refusal;
    QString failure;
    Sections sections;
};

Store& store()
{
    static Store s;
    return s;
}

QString& testFolder()
{
    static QString folder;
    return folder;
}

QString filePath()
{
    const QString folder = testFolder().isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        : testFolder();
    return folder + QStringLiteral("/QUENDRA3/QUENDRA3.ini");
}

// Reading -------------------------------------------------------------------

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A key or section name: "\" stands for "/", "%XX" and "%UXXXX" for the
// character of that code.
QString unescapedKey(QByteArrayView bytes)
{
    const QString text = QString::fromUtf8(bytes);
    QString key;
    key.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c == u'\\') {
            key += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i + 1 == text.size()) {
            key += c;
            ++i;
            continue;
        }
        const bool wide = text.at(i + 1) == u'U';
        const qsizetype first = i + (wide ? 2 : 1);
        const qsizetype digits = wide ? 4 : 2;
        bool ok = false;
        const ushort code = first + digits <= text.size() ? text.sliced(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            key += u'%';
            ++i;
            continue;
        }
        key += QChar(code);
        i = first + digits;
    }
    return key;
}

void chopBlanks(QString& text, qsizetype limit)
{
    while (text.size() > limit && (text.endsWith(u' ') || text.endsWith(u'\t')))
        text.chop(1);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A value: blanks around it dropped unless quoted, quotes removed, C escapes
// ("\n", "\x41", "\101", "\"") replaced, a backslash before a line end joining
// lines. A comma is part of the text: the program keeps no lists.
QString unescapedValue(QByteArrayView bytes)
{
    static constexpr char named[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
        {'v', '\v'}, {'"', '"'}, {'?', '?'}, {'\'', '\''}, {'\\', '\\'}};
    QString text;
    bool quoted = false;
    bool inQuotes = false;
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    const auto skipBlanks = [&] {
        while (i < n && (bytes[i] == ' ' || bytes[i] == '\t'))
            ++i;
    };
    skipBlanks();
    qsizetype chopLimit = 0;
    while (i < n) {
        const char c = bytes[i];
        if (c == '\\') {
            if (++i == n) {
                chopLimit = text.size(); // a last lone backslash keeps the blanks before it
                break;
            }
            const char e = bytes[i++];
            bool done = false;
            for (const auto& code : named) {
                if (e == code[0]) {
                    text += QLatin1Char(code[1]);
                    done = true;
                    break;
                }
            }
            if (!done && (e == 'x' || (e >= '0' && e <= '7'))) {
                const int base = e == 'x' ? 16 : 8;
                char16_t code = e == 'x' ? 0 : char16_t(e - '0');
                bool any = e != 'x';
                while (i < n) {
                    const int digit = hexValue(bytes[i]);
                    if (digit < 0 || digit >= base)
                        break;
                    code = char16_t(code * base + digit);
                    any = true;
                    ++i;
                }
                if (any)
                    text += QChar(code);
            } else if (!done && (e == '\n' || e == '\r')) {
                if (i < n && (bytes[i] == '\n' || bytes[i] == '\r') && bytes[i] != e)
                    ++i;
            }
            chopLimit = text.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                chopLimit = text.size();
            }
        } else {
            qsizetype j = i + 1;
            while (j < n && bytes[j] != '\\' && bytes[j] != '"')
                ++j;
            text += QString::fromUtf8(bytes.sliced(i, j - i));
            i = j;
        }
    }
    if (!quoted)
        chopBlanks(text, chopLimit);
    return text;
}

// The number of arguments QSettings finds in "@Rect(…)" and the like: each
// blank and each ")" after the "(" ends one.
qsizetype argumentCount(QStringView text, qsizetype open)
{
    qsizetype count = 0;
    for (const QChar c : text.sliced(open + 1))
        count += c == u' ' || c == u')';
    return count;
}

// What a stored value stands for, as QSettings takes it: a text that begins
// with "@" is written with a second one, one that holds a null character
// inside "@String(…)", and a value of another type as "@Type(…)".
Value storedValue(QString text)
{
    if (!text.startsWith(u'@'))
        return {std::move(text), false};
    if (text.endsWith(u')')) {
        const auto starts = [&](QLatin1StringView form) { return text.startsWith(form); };
        if (starts(QLatin1StringView("@String(")))
            return {text.sliced(8, text.size() - 9), false};
        if (starts(QLatin1StringView("@ByteArray(")) || starts(QLatin1StringView("@Variant("))
            || starts(QLatin1StringView("@DateTime(")) || text == QLatin1StringView("@Invalid()")
            || (starts(QLatin1StringView("@Rect(")) && argumentCount(text, 5) == 4)
            || (starts(QLatin1StringView("@Size(")) && argumentCount(text, 5) == 2)
            || (starts(QLatin1StringView("@Point(")) && argumentCount(text, 6) == 2))
            return {std::move(text), true};
    }
    if (text.startsWith(QLatin1StringView("@@")))
        text.remove(0, 1);
    return {std::move(text), false};
}

// The next line of data from pos: its text without the line end, with a comment
// (";" outside quotes) cut off; a quoted text or a backslash may carry it over
// line ends. *equals is the place of its first "=" outside quotes, or -1.
bool nextLine(QByteArrayView data, qsizetype& pos, QByteArrayView* line, qsizetype* equals)
{
    const qsizetype n = data.size();
    while (pos < n) {
        while (pos < n && isBlank(data[pos]))
            ++pos;
        if (pos < n && data[pos] == ';') {
            while (pos < n && data[pos] != '\n' && data[pos] != '\r')
                ++pos;
            continue;
        }
        break;
    }
    if (pos >= n)
        return false;
    const qsizetype start = pos;
    bool inQuotes = false;
    *equals = -1;
    qsizetype i = pos;
    for (; i < n; ++i) {
        const char c = data[i];
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == '\\') {
            if (i + 1 < n) {
                ++i;
                if (i + 1 < n && ((data[i] == '\n' && data[i + 1] == '\r') || (data[i] == '\r' && data[i + 1] == '\n')))
                    ++i;
            }
        } else if (inQuotes) {
            continue;
        } else if (c == '=') {
            if (*equals < 0)
                *equals = i - start;
        } else if (c == '\n' || c == '\r' || c == ';') {
            break;
        }
    }
    *line = data.sliced(start, i - start);
    pos = i;
    return true;
}

} // namespace

Sections Ini::parse(QByteArrayView data)
{
    if (data.startsWith("\xef\xbb\xbf"))
        data = data.sliced(3);
    Sections sections;
    QString section;
    qsizetype pos = 0;
    QByteArrayView line;
    qsizetype equals = -1;
    while (nextLine(data, pos, &line, &equals)) {
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            const QByteArray name = line.sliced(1, (close < 0 ? line.size() : close) - 1).trimmed().toByteArray();
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                section.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.sliced(1));
            else if (name.isEmpty())
                section = QStringLiteral("/"); // "[]": keys of no name QSettings reads, kept apart
            else
                section = unescapedKey(name);
            continue;
        }
        if (equals < 0)
            continue;
        const QString key = unescapedKey(line.first(equals).trimmed());
        if (!key.isEmpty())
            sections[section].insert(key, storedValue(unescapedValue(line.sliced(equals + 1))));
    }
    return sections;
}

namespace {

// Writing -------------------------------------------------------------------

void appendHex(QByteArray& out, uint code, int width)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    for (int shift = (width - 1) * 4; shift >= 0; shift -= 4)
        out += digits[(code >> shift) & 0xf];
}

// A "/" is written "\", as QSettings writes it, except a last one: a key
// written with "\" just before its "=" would not read back.
void appendEscapedKey(QByteArray& out, const QString& key)
{
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key.at(i).unicode();
        if (c == u'/' && i + 1 < key.size()) {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
            || c == u'-' || c == u'.') {
            out += char(c);
        } else if (c <= 0xff) {
            out += '%';
            appendHex(out, c, 2);
        } else {
            out += "%U";
            appendHex(out, c, 4);
        }
    }
}

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Whether the character at i is written as "\x…": a byte-order mark, which the
// reader's UTF-8 decoding would drop where a run of text begins, and half of a
// surrogate pair without its other half, which UTF-8 cannot hold.
bool writtenAsHex(QStringView text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.unicode() == 0xfeff)
        return true;
    if (c.isHighSurrogate())
        return i + 1 == text.size() || !text.at(i + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text.at(i - 1).isHighSurrogate();
    return false;
}

void appendEscapedValue(QByteArray& out, const Value& value)
{
    QString text = value.text; // a typed value in its stored form
    if (!value.typed && text.contains(QChar::Null))
        text = QStringLiteral("@String(") + text + QLatin1Char(')');
    else if (!value.typed && text.startsWith(u'@'))
        text.prepend(u'@');
    const qsizetype start = out.size();
    bool needsQuotes = false;
    bool escapeHexDigit = false;
    qsizetype wide = -1; // the first of a run of characters written in UTF-8
    const auto endWide = [&](qsizetype end) {
        if (wide >= 0)
            out += QStringView(text).sliced(wide, end - wide).toUtf8();
        wide = -1;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 0x7f && !writtenAsHex(text, i)) {
            if (wide < 0)
                wide = i;
            escapeHexDigit = false;
            continue;
        }
        endWide(i);
        if (c == u';' || c == u',' || c == u'=')
            needsQuotes = true;
        if (escapeHexDigit && isHexDigit(c)) {
            out += "\\x";
            out += QByteArray::number(c, 16);
            continue;
        }
        escapeHexDigit = false;
        switch (c) {
        case u'\0':
            out += "\\0";
            escapeHexDigit = true;
            break;
        case u'\a':
            out += "\\a";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        case u'\v':
            out += "\\v";
            break;
        case u'"':
        case u'\\':
            out += '\\';
            out += char(c);
            break;
        default:
            if (c <= 0x1f || c >= 0x7f) {
                out += "\\x";
                out += QByteArray::number(c, 16);
                escapeHexDigit = true;
            } else {
                out += char(c);
            }
        }
    }
    endWide(text.size());
    if (needsQuotes || (out.size() > start && (out.at(start) == ' ' || out.endsWith(' ')))) {
        out.insert(start, '"');
        out += '"';
    }
}

} // namespace

QByteArray Ini::format(const Sections& sections)
{
    QByteArray out;
    for (auto s = sections.cbegin(); s != sections.cend(); ++s) {
        if (s.value().isEmpty())
            continue;
        if (!out.isEmpty())
            out += '\n';
        QByteArray name;
        appendEscapedKey(name, s.key());
        if (name.isEmpty())
            out += "[General]";
        else if (name.compare("general", Qt::CaseInsensitive) == 0)
            out += "[%" + name + ']';
        else
            out += '[' + name + ']';
        out += '\n';
        for (auto k = s.value().cbegin(); k != s.value().cend(); ++k) {
            appendEscapedKey(out, k.key());
            out += '=';
            appendEscapedValue(out, k.value());
            out += '\n';
        }
    }
    return out;
}

namespace {

// ---------------------------------------------------------------------------

Store& loaded()
{
    Store& s = store();
    if (s.loaded)
        return s;
    s.loaded = true;
    const QString path = filePath();
    if (!QFileInfo::exists(path))
        return s;
    QByteArray bytes;
    QString error;
    if (!SafeFile::read(path, MaxFileBytes, &bytes, &error)) {
        s.refusal
            = QStringLiteral(
                  "設定ファイルを読み込めませんでした。既定の設定で起動し、この設定ファイルには書き込みません。\n")
            + error;
        return s;
    }
    s.sections = Ini::parse(bytes);
    return s;
}

// A change is written once the events of the moment are handled, as a sync
// would write it.
void queueWrite(Store& s)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (s.writeQueued || !app || QThread::currentThread() != app->thread())
        return;
    s.writeQueued = true;
    QMetaObject::invokeMethod(
        app,
        [] {
            store().writeQueued = false;
            sync();
        },
        Qt::QueuedConnection);
}

} // namespace

std::optional<QString> read(const QString& section, const QString& key)
{
    const Sections& sections = loaded().sections;
    const auto s = sections.constFind(section);
    if (s == sections.cend())
        return std::nullopt;
    const auto k = s->constFind(key);
    if (k == s->cend())
        return std::nullopt;
    if (!k->typed)
        return k->text;
    // Bytes read as UTF-8 text, as QSettings gives them; no other type is text.
    if (k->text.startsWith(QLatin1StringView("@ByteArray(")))
        return QString::fromUtf8(QStringView(k->text).sliced(11).chopped(1).toLatin1());
    return std::nullopt;
}

void write(const QString& section, const QString& key, const QString& value)
{
    Store& s = loaded();
    Section& keys = s.sections[section];
    const Value v{value, false};
    const auto k = keys.constFind(key);
    if (k != keys.cend() && *k == v)
        return;
    keys.insert(key, v);
    s.changed = true;
    queueWrite(s);
}

void write(const QString& section, const QString& key, int value)
{
    write(section, key, QString::number(value));
}

void write(const QString& section, const QString& key, bool value)
{
    write(section, key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

bool sync()
{
    Store& s = store();
    if (!s.loaded)
        return true; // nothing read, nothing changed
    if (!s.refusal.isEmpty())
        return false;
    if (!s.changed)
        return true;
    const QString path = filePath();
    const QString failed = QStringLiteral("設定を保存できませんでした。");
    const QString unchanged = failed + QStringLiteral("設定ファイル \"%1\" は元のままです。\n").arg(path);
    const QByteArray bytes = Ini::format(s.sections);
    QString error;
    if (bytes.size() > MaxFileBytes)
        error = unchanged
            + QStringLiteral(
                "設定が大きすぎます。%1 バイトを超える設定ファイルは読み込めないため、書き込みませんでした。")
                  .arg(MaxFileBytes);
    else if (Ini::parse(bytes) != s.sections)
        error = unchanged + QStringLiteral("書き込むと元どおりに読み込めない設定があるため、書き込みませんでした。");
    else if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        error = failed + QStringLiteral("\nフォルダ \"%1\" を作れませんでした。").arg(QFileInfo(path).absolutePath());
    else if (!SafeFile::write(path, bytes, &error))
        error = failed + QLatin1Char('\n') + error;
    if (!error.isEmpty()) {
        s.failure = error;
        return false;
    }
    s.failure.clear();
    s.changed = false;
    return true;
}

QString failureToTell()
{
    Store& s = store();
    if (s.failure.isEmpty() || s.failureTold)
        return QString();
    s.failureTold = true;
    return s.failure;
}

QString refusal()
{
    return loaded().refusal;
}

std::optional<int> toInt(const QString& text)
{
    const std::optional<double> d = NumberFromText(text);
    if (!d)
        return std::nullopt;
    const double r = std::nearbyint(*d); // default rounding mode: half to even
    if (r < -2147483648.0 || r > 2147483647.0)
        return std::nullopt;
    return static_cast<int>(r);
}

std::optional<bool> toFlag(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    const std::optional<double> d = NumberFromText(t);
    if (!d)
        return std::nullopt;
    return *d != 0.0;
}

void setFolderForTests(const QString& dir)
{
    closeForTests();
    testFolder() = dir;
}

void closeForTests()
{
    sync();
    store() = Store();
}

} // namespace q3::Settings
