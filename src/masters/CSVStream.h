#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace q3 {

// The fields of one line of a comma-separated file, left to right. Never empty:
// an empty line yields one empty field.
QStringList SplitCsvLine(QStringView line);

// A text as written into a table file: line breaks become spaces, so a
// record never splits.
QString CsvOneLine(QString text);

// A field as written into a table file: on one line, in double quotes, inner
// quotes doubled.
QString CsvQuoted(const QString& text);

// Writes the bytes of a table file (a choice table, the master, an export) to
// path. False, with the file at path unchanged and *error saying why, when the
// bytes are more than the reader takes (CSVStream::MaxFileBytes) or the write fails.
bool WriteCsvFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Cuts the text of a comma-separated file into its lines: at every CR LF and at
// every LF without a CR before it. A lone CR stays inside its line; a double
// quote never joins lines. The piece after the last line end is included, so a
// text ending in a line end ends with an empty piece.
QStringList CutCsvLines(const QString& text);

// One row of a comma-separated file: its fields by 1-based position and, when
// the file was read with a header, by the header text at the same position.
class CsvRow {
public:
    CsvRow() = default;
    explicit CsvRow(QStringList fields, QStringList names = {})
        : fields_(std::move(fields))
        , names_(std::move(names))
    {
    }

    qsizetype count() const { return fields_.size(); }
    // The field at 1-based position; empty past the end.
    QString field(qsizetype position) const;
    // The field under a header name; empty when no header field has that name.
    QString value(const QString& name) const;
    const QStringList& fields() const { return fields_; }
    // The header names of the fields (empty for a row read without a header).
    const QStringList& names() const { return names_; }

private:
    QStringList fields_;
    QStringList names_;
};

// A row and its key: the decimal text of its ordinal among the rows returned.
struct CsvKeyedRow {
    QString key;
    CsvRow row;
};
using CsvRowList = QList<CsvKeyedRow>;

// The one reader of the choice tables, the master table and import files. A
// file is read whole when it is opened and decoded from code page 932 when it is
// first read.
class CSVStream {
public:
    // No table, master or import file is larger (a master table of 50,000 parties
    // is under 16 MB): the one limit of the table files, which the reader refuses
    // past and WriteCsvFile never writes past.
    static constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

    CSVStream() = default;
    ~CSVStream() { CloseStream(); }
    CSVStream(const CSVStream&) = delete;
    CSVStream& operator=(const CSVStream&) = delete;

    const QString& FilePath() const { return filePath_; }
    bool HasHeader() const { return hasHeader_; }
    bool IgnoreError() const { return ignoreError_; }
    void setIgnoreError(bool ignore) { ignoreError_ = ignore; }
    // Keeps the file's bytes beside its text once it is decoded (Bytes), for a
    // reader that writes back lines as they stand. Off at creation.
    void setKeepBytes(bool keep) { keepBytes_ = keep; }
    // The bytes of the open file: until the first read, and after it when kept.
    const QByteArray& Bytes() const { return bytes_; }

    // True when the open stream is at its end, and when no stream is open.
    bool EndOfStream() const;

    // Opens path for reading without creating it. False, with nothing open, when
    // the file is missing, unreadable, a folder, a pipe or device, or larger than
    // MaxFileBytes; FilePath keeps the path and OpenError says why (in the
    // user's language).
    bool OpenStream(const QString& path);
    const QString& OpenError() const { return openError_; }
    void CloseStream();

    // Each read returns nothing when it fails: no open stream, text that is not
    // code page 932, a keyed row with more fields than the header, a header with
    // two equal field texts, or a read past the end.
    std::optional<CsvRow> ReadHeader();
    std::optional<CsvRow> ReadLine();
    // All the rest of the stream. Empty lines are skipped unless
    // containsEmptyLines, in which case every line is a row and a row's key is
    // its line number. A final line end adds no empty row.
    std::optional<CsvRowList> ReadToEnd(bool containsEmptyLines);

private:
    bool ensureDecoded();
    std::optional<CsvRow> ParseRecord(QStringView line) const;

    QString filePath_;
    QString openError_;
    bool open_ = false;
    bool hasHeader_ = false;
    bool ignoreError_ = false;
    bool keepBytes_ = false;
    bool decoded_ = false;
    QByteArray bytes_;
    QString text_;
    qsizetype position_ = 0;
    QStringList header_;
};

} // namespace q3
