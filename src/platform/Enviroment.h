#pragma once

#include <QString>

namespace q3 {

// Special folders of the desktop (the class keeps its historical spelling).
class Enviroment {
public:
    enum class SpecialFolder { Personal, AppData, Desktop };

    // The path of a special folder; Personal is the user's documents folder,
    // the default of every remembered folder.
    static QString GetFolderPath(SpecialFolder folder = SpecialFolder::Personal);
};

// Where the program's files live.
namespace AppPaths {

// The read-only installed data: <program folder>/../share/quendra3, holding
// "CSV", "HELP" and "HTML". QUENDRA3_DATA_DIR overrides it (tests).
QString installedDataDir();

// The user's writable tables: <application data>/CSV, filled from the installed
// defaults on first use. QUENDRA3_USER_DIR overrides the application data folder.
QString userCsvDir();

} // namespace AppPaths
} // namespace q3
