#pragma once

#include "masters/ChoiceTables.h"
#include "masters/MasterTable.h"
#include "pages/PageLayouts.h"

#include <functional>
#include <future>
#include <memory>

namespace q3 {

class frmMain;

// What start-up reads on a worker beside the splash and the main window's
// construction: the master table and the choice tables as read (with what
// they failed with) and a registry of the page layouts with the root page
// built. The worker writes nothing the GUI thread reads; the GUI thread takes
// the value whole, once the worker is done, and installs it in the load step.
struct StartUpRead {
    MasterFileRead master;
    ChoiceTablesRead choices;
    std::unique_ptr<PageLayouts> layouts;
};

// Reads which root page the options ask for, then starts the worker.
std::future<StartUpRead> PrepareStartUp();

// Connects the main window to the subsystems around it: the load step's
// tables, default values, command-line file, tree and root page, and the menu
// commands. With a prepared read, the load step's first table step waits for
// it and installs its layouts as the program's (unless the program's are in
// use already), then each table step installs its table; without one (or
// when the read failed) the tables are read in the step.
void WireMainWindow(frmMain& main, std::future<StartUpRead> prepared = {});

// The start of the program's start-up: starts the worker (PrepareStartUp) and
// returns the wiring of the main window that takes its read.
std::function<void(frmMain&)> StartWiring();

// Connects the menu commands to the main window's items and enables them; the
// close question's Yes runs the Save command.
void InstallCommands(frmMain& main);

// The format-settings command: the dialog over the set's options; on OK the
// options are taken over (the set marked changed when any differs), the tree
// rebuilt and the root page shown.
void RunFormatSettingsCommand(frmMain& main);

} // namespace q3
