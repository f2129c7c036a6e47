#include "masters/CSVStream.h"

#include "platform/Codec932.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace q3 {

QStringList SplitCsvLine(const QString& line)
{
    // States: 0 field start, 1 plain field, 2 quoted field, 3 after the closing quote.
    constexpr QChar quote = u'"';
    constexpr QChar comma = u',';
    constexpr QChar blank = u' ';

    QStringList fields;
    QString current;
    int state = 0;
    bool endedByComma = false;

    const auto endField = [&] {
        if (current.size() > 1 && current.front() == quote && current.back() == quote)
            current = current.mid(1, current.size() - 2);
        fields.append(current);
        current.clear();
        state = 0;
    };

    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line.at(i);
        const bool doubled = c == quote && i + 1 < n && line.at(i + 1) == quote;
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
                current.append(c);
            }
            break;
        case 2:
            if (doubled) {
                current.append(quote);
                ++i;
            } else {
                current.append(c);
                if (c == quote)
                    state = 3;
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

QStringList CutCsvLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text.at(i) != u'\n')
            continue;
        const qsizetype end = (i > start && text.at(i - 1) == u'\r') ? i - 1 : i;
        lines.append(text.mid(start, end - start));
        start = i + 1;
    }
    lines.append(text.mid(start));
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
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes_ = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        bytes_.clear();
        return false;
    }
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
    bytes_.clear();
    decoded_ = true;
    return true;
}

std::optional<CsvRow> CSVStream::ParseRecord(const QString& line) const
{
    QStringList fields = SplitCsvLine(line);
    if (!hasHeader_)
        return CsvRow(std::move(fields));
    if (fields.size() > header_.size())
        return std::nullopt;
    return CsvRow(std::move(fields), header_.mid(0, fields.size()));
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
    const QString line = text_.mid(position_, end - position_);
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
    const QStringList lines = CutCsvLines(text_.mid(position_));
    position_ = text_.size();
    CsvRowList rows;
    rows.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.isEmpty() && (i == lines.size() - 1 || !containsEmptyLines))
            continue;
        std::optional<CsvRow> row = ParseRecord(line);
        if (!row)
            return std::nullopt;
        rows.append({QString::number(rows.size() + 1), std::move(*row)});
    }
    return rows;
}

} // namespace q3
