#include "masters/CSVStream.h"

#include "platform/Codec932.h"
#include "platform/SafeFile.h"

#include <QSet>
#include <QVarLengthArray>

namespace q3 {

QStringList SplitCsvLine(QStringView line)
{
    // States: 0 field start, 1 plain field, 2 quoted field, 3 after the closing quote.
    constexpr char16_t quote = u'"';
    constexpr char16_t comma = u',';
    constexpr char16_t blank = u' ';

    const char16_t* text = line.utf16();
    const qsizetype n = line.size();
    QStringList fields;
    fields.reserve(20);
    QVarLengthArray<char16_t, 256> current;
    int state = 0;
    bool endedByComma = false;

    const auto endField = [&] {
        qsizetype from = 0;
        qsizetype size = current.size();
        if (size > 1 && current[0] == quote && current[size - 1] == quote) {
            from = 1;
            size -= 2;
        }
        fields.append(QString(reinterpret_cast<const QChar*>(current.data() + from), size));
        current.clear();
        state = 0;
    };

    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i];
        const bool doubled = c == quote && i + 1 < n && text[i + 1] == quote;
        endedByComma = false;
        switch (state) {
        case 0:
            if (c == blank) {
            } else if (c == comma) {
                endField();
                endedByComma = true;
            } else {
                current.append(c);
                state = c == quote ? 2 : 1;
            }
            break;
        case 1:
            if (c == comma) {
                endField();
                endedByComma = true;
            } else if (doubled) {
                current.append(quote);
                ++i;
            } else {
                // Plain text up to the next comma or quote, in one piece.
                qsizetype j = i + 1;
                while (j < n && text[j] != comma && text[j] != quote)
                    ++j;
                current.append(text + i, j - i);
                i = j - 1;
            }
            break;
        case 2:
            if (doubled) {
                current.append(quote);
                ++i;
            } else if (c == quote) {
                current.append(c);
                state = 3;
            } else {
                // Quoted text up to the next quote, in one piece.
                qsizetype j = i + 1;
                while (j < n && text[j] != quote)
                    ++j;
                current.append(text + i, j - i);
                i = j - 1;
            }
            break;
        case 3:
            if (c == comma) {
                endField();
                endedByComma = true;
            }
            break;
        }
        if (i >= n - 1 && !endedByComma)
            endField();
    }
    if (n == 0 || endedByComma)
        fields.append(QString());
    return fields;
}

namespace {

// Calls f with every line of text: the pieces between CR LF pairs and lone LFs,
// the piece after the last line end included.
template <typename F> void forEachLine(QStringView text, F f)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != u'\n')
            continue;
        const qsizetype end = (i > start && text[i - 1] == u'\r') ? i - 1 : i;
        f(text.sliced(start, end - start), false);
        start = i + 1;
    }
    f(text.sliced(start), true);
}

} // namespace

QStringList CutCsvLines(const QString& text)
{
    QStringList lines;
    forEachLine(text, [&](QStringView line, bool) { lines.append(line.toString()); });
    return lines;
}

QString CsvRow::field(qsizetype position) const
{
    return position >= 1 && position <= fields_.size() ? fields_.at(position - 1) : QString();
}

QString CsvRow::value(const QString& name) const
{
    const qsizetype i = names_.indexOf(name);
    return i >= 0 ? fields_.value(i) : QString();
}

bool CSVStream::EndOfStream() const
{
    if (!open_)
        return true;
    if (!decoded_)
        return bytes_.isEmpty();
    return position_ >= text_.size();
}

bool CSVStream::OpenStream(const QString& path)
{
    CloseStream();
    filePath_ = path;
    openError_.clear();
    if (!SafeFile::read(path, MaxFileBytes, &bytes_, &openError_))
        return false;
    open_ = true;
    return true;
}

void CSVStream::CloseStream()
{
    open_ = false;
    decoded_ = false;
    bytes_.clear();
    text_.clear();
    position_ = 0;
}

bool CSVStream::ensureDecoded()
{
    if (!open_)
        return false;
    if (decoded_)
        return true;
    if (!Cp932::decode(bytes_, &text_))
        return false;
    if (!keepBytes_)
        bytes_.clear();
    decoded_ = true;
    return true;
}

std::optional<CsvRow> CSVStream::ParseRecord(QStringView line) const
{
    QStringList fields = SplitCsvLine(line);
    if (!hasHeader_)
        return CsvRow(std::move(fields));
    if (fields.size() > header_.size())
        return std::nullopt;
    QStringList keys = header_.mid(0, fields.size());
    return CsvRow(std::move(fields), std::move(keys));
}

std::optional<CsvRow> CSVStream::ReadLine()
{
    if (!ensureDecoded() || position_ >= text_.size())
        return std::nullopt;
    qsizetype lf = text_.indexOf(u'\n', position_);
    qsizetype end = lf < 0 ? text_.size() : lf;
    const qsizetype next = lf < 0 ? text_.size() : lf + 1;
    if (lf > position_ && text_.at(lf - 1) == u'\r')
        --end;
    const QStringView line = QStringView(text_).sliced(position_, end - position_);
    position_ = next;
    return ParseRecord(line);
}

std::optional<CsvRow> CSVStream::ReadHeader()
{
    std::optional<CsvRow> row = ReadLine();
    if (!row)
        return std::nullopt;
    const QStringList& names = row->fields();
    if (QSet<QString>(names.begin(), names.end()).size() != names.size())
        return std::nullopt;
    header_ = names;
    hasHeader_ = true;
    return row;
}

std::optional<CsvRowList> CSVStream::ReadToEnd(bool containsEmptyLines)
{
    if (!ensureDecoded())
        return std::nullopt;
    const QStringView rest = QStringView(text_).sliced(position_);
    CsvRowList rows;
    rows.reserve(rest.count(u'\n') + 1);
    bool failed = false;
    forEachLine(rest, [&](QStringView line, bool last) {
        if (failed || (line.isEmpty() && (last || !containsEmptyLines)))
            return;
        std::optional<CsvRow> row = ParseRecord(line);
        if (!row) {
            failed = true;
            return;
        }
        rows.append({QString::number(rows.size() + 1), std::move(*row)});
    });
    position_ = text_.size();
    if (failed)
        return std::nullopt;
    return rows;
}

bool WriteCsvFile(const QString& path, const QByteArray& bytes, QString* error)
{
    if (bytes.size() > CSVStream::MaxFileBytes) {
        if (error)
            *error = QStringLiteral("ファイル \"%1\" に書き込めませんでした。\n"
                                    "内容が %2 バイトになり、読み込める大きさ（%3 バイトまで）を超えます。")
                         .arg(path)
                         .arg(bytes.size())
                         .arg(CSVStream::MaxFileBytes);
        return false;
    }
    return SafeFile::write(path, bytes, error);
}

QString CsvOneLine(QString text)
{
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

QString CsvQuoted(const QString& text)
{
    QString doubled = CsvOneLine(text);
    doubled.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

} // namespace q3
