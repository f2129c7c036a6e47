#pragma once

#include <QString>

namespace q3 {

// The user's folder of tables (choice tables and "MASTER.csv"), filled from
// the installed defaults.
namespace CsvFolder {

// The user's table folder.
QString path();
// The path of a file in it.
QString filePath(const QString& fileName);
// The path of an installed default table.
QString installedFilePath(const QString& fileName);
// Makes sure the user's copy of fileName exists: when it is missing and an
// installed default exists, the default is copied. False when a copy was
// needed and failed; true otherwise (also when there is no default).
bool ensureUserCopy(const QString& fileName);

} // namespace CsvFolder
} // namespace q3
