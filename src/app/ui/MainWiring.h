#pragma once

#include "masters/TablesRead.h"
#include "pages/PageLayouts.h"

#include <functional>
#include <future>
#include <memory>

namespace q3 {

class frmMain;

// What start-up reads on workers beside the splash and the main window's
// construction, each handed over as a value: a registry of the page layouts
// with the root page built, and the master table and the choice tables as read
// (with what they failed with). The workers write nothing the GUI thread reads;
// the GUI thread takes each value whole once its worker is done and installs it.
struct StartUpRead {
    std::future<std::unique_ptr<PageLayouts>> layouts;
    std::future<TablesRead> tables;
};

// Reads which root page the options ask for, then starts the workers.
StartUpRead PrepareStartUp();

// Connects the main window to the subsystems around it: the load step's
// tables, default values, command-line file, tree and root page, and the menu
// commands. With a prepared read, the load step's first table step waits for
// its layouts and installs them as the program's (unless the program's are in
// use already), and the tables are expected from it (ExpectTablesFrom): the
// load step and the window's first paint do not wait for them; they are
// installed at their first use or once the window has been painted, whichever
// comes first. Without a read (or a part of it, or when it failed) the load
// step reads the tables, and a registry is made on first use. A table that
// failed to load is named once the window has been painted.
void WireMainWindow(frmMain& main, StartUpRead prepared = {});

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
