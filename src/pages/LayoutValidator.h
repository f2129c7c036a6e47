#pragma once

#include "pages/PageLayout.h"

#include <QString>
#include <QStringList>

namespace q3 {

// True when id has the form of a field id: "S", an optional edition letter
// T, O, N or B, then 6, 9, 12 or 15 digits (6 only for documents 000 and 001),
// or "T" and 9 digits.
bool isFieldId(const QString& id);

// The rules every page layout keeps; one message per problem, none when sound:
// unique control names and tab positions, names of the id scheme (fields: a
// field id; buttons "cmd" or "reg" and a field id of the page unless marked as
// serving a field elsewhere; images "P" and the id of a PICTURE field of the
// page without its "S"), lines and images without tab positions, controls inside
// the page, and the control counts the page states.
QStringList validateLayout(const PageLayout& page);

} // namespace q3
