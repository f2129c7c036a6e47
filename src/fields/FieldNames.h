#pragma once

#include <QString>
#include <QStringList>

namespace q3 {

// Field names end in three decimal digits, the item number within the sheet;
// neighbouring fields differ only in that number.

// The name of the field offset items away: "S002006051", 1 → "S002006052". The
// number keeps at least three digits ("S002006-001", "S0020061003" match no field).
// A name that does not end in three digits gives "" and sets *ok to false.
QString RelativeFieldName(const QString& name, int offset, bool* ok = nullptr);

// Index of the first element equal to text (exact, case-sensitive), or -1.
int IndexOfText(const QString& text, const QStringList& list);

// The extension of the path's last component ("/" or "\" separate components),
// in upper case; "" when that component has no period or ends in one. Only the
// text is inspected.
QString GetUpperExtension(const QString& path);

} // namespace q3
