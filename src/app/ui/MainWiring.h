#pragma once

namespace q3 {

class frmMain;

// Connects the main window to the subsystems around it: the load step's
// tables, default values, command-line file, tree and root page, and the menu
// commands.
void WireMainWindow(frmMain& main);

// Fills, on a worker thread at start-up, the caches built once: the code page
// 932 decode table, the index of the page layouts and the layout of the root
// page shown first.
void PrepareStartUp();

// The format-settings command: the dialog over the set's options; on OK the
// options are taken over (the set marked changed when any differs), the tree
// rebuilt and the root page shown.
void RunFormatSettingsCommand(frmMain& main);

} // namespace q3
