#pragma once

#include <future>

namespace q3 {

class frmMain;

// Connects the main window to the subsystems around it: the load step's
// tables, default values, command-line file, tree and root page, and the menu
// commands.
void WireMainWindow(frmMain& main);

// Connects the menu commands to the main window's items and enables them; the
// close question's Yes runs the Save command.
void InstallCommands(frmMain& main);

// Reads which root page the options ask for, then starts filling, on a worker
// thread, the caches built once: the code page 932 tables, the index of the
// page layouts and that root page's layout. The master table and the choice
// tables are read there too; the load step of a window wired here takes what
// they failed with instead of reading them again.
std::future<void> PrepareStartUp();

// The format-settings command: the dialog over the set's options; on OK the
// options are taken over (the set marked changed when any differs), the tree
// rebuilt and the root page shown.
void RunFormatSettingsCommand(frmMain& main);

} // namespace q3
