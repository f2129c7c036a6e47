#pragma once

#include <QString>

class QWidget;

namespace q3 {

// Imports the master records of a CSV file; when it has bad lines, asks
// whether to import only the good ones (OK / Cancel, no icon). Returns the
// number of records added, -2 when the user declined, -1 when the file could
// not be read or the master table not saved (*error says why). Shows nothing
// else: the caller reports the outcome.
int ImportMaster(const QString& path, QWidget* parent = nullptr, QString* error = nullptr);

} // namespace q3
