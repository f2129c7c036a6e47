#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace q3 {

// One entry of a file dialog's list of file types: the caption the list shows
// and the patterns of the files it shows ("*.*" for every file).
struct FileType {
    QString caption;
    QStringList patterns;
};

// The types as Qt name filters, one per type in order: the caption, then the
// patterns in parentheses, each made to match regardless of letter case
// ("*.Q3W" also finds "x.q3w").
QStringList NameFilters(const QList<FileType>& types);

// One pattern matched regardless of letter case: "*.Q*W" → "*.[qQ]*[wW]";
// "*.*" → "*".
QString CaseInsensitivePattern(const QString& pattern);

} // namespace q3
