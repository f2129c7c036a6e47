#pragma once

#include <QString>
#include <QStringList>

namespace q3 {

// A file dialog's list of file types as the commands write it: description,
// NUL, patterns, NUL, for each type in display order ("*.bmp;*.jpg" holds two
// patterns). NUL is U+0000.

// The list as Qt name filters, one per type in order: the description, then
// the patterns in parentheses, each made to match regardless of letter case
// ("*.Q3W" also finds "x.q3w"), "*.*" standing for every file. A description
// without its pattern is dropped.
QStringList NameFiltersFromFilter(const QString& filter);

// One pattern matched regardless of letter case: "*.Q*W" → "*.[qQ]*[wW]";
// "*.*" → "*".
QString CaseInsensitivePattern(const QString& pattern);

} // namespace q3
