#pragma once

#include "masters/ChoiceTables.h"
#include "masters/MasterTable.h"

#include <QStringList>

#include <functional>

namespace q3 {

// The master table and the 18 choice tables as read together, not yet the
// program's.
struct TablesRead {
    MasterFileRead master;
    ChoiceTablesRead choices;
};

// Reads the master file, then the choice tables (ReadMasterFile,
// ReadChoiceTables), so any thread may read them. Shows nothing.
TablesRead ReadTables();

// Makes a read the program's tables (InstallMaster, InstallChoiceTables);
// returns the user's message for each that failed to load, the master's first
// (or, when it loaded, the lines it set aside).
QStringList InstallTables(TablesRead read);

// The tables can come later than the start: a read made beside it is handed
// over once it is done. While a hand-over is expected, every use of the
// program's tables (a look-up, an edit, a save, a load or an install) runs it
// first, so no use ever meets the tables before they are in. The program's
// tables belong to the thread that uses them; so does the hand-over.
//
// Expects handOver, which installs the tables; it runs once, at the first use
// or at AwaitTables(). An expected hand-over that has not run is replaced.
void ExpectTables(std::function<void()> handOver);

// Runs the expected hand-over now, if one is expected.
void AwaitTables();

// Whether a hand-over is expected and has not run.
bool TablesExpected();

} // namespace q3
