#pragma once

#include "commands/FileFilters.h"
#include "masters/MasterTable.h"

#include <QString>

namespace q3 {

class frmMain;

// The menu and toolbar commands on the work file, the fields' clipboard, the
// master table's maintenance lists, export and import. Each runs on the main
// window it is given.

// Connects the commands to the main window's items and enables them; the
// close question's Yes runs the Save command.
void InstallCommands(frmMain& main);

// New and Open ask first whether to save a changed set; Yes saves and goes on
// only when the save was made.
void mnuFileNew_Click(frmMain& main);
void mnuFileOpen_Click(frmMain& main);
// True when the set was written.
bool mnuFileSave_Click(frmMain& main);
bool mnuFileAllSave_Click(frmMain& main);

void mnuEditCut_Click(frmMain& main);
void mnuEditCopy_Click(frmMain& main);
void mnuEditPaste_Click(frmMain& main);

// The master list of kind in maintenance mode.
void mnuMaint_Click(frmMain& main, PartyListKind kind);
void mnuExportMaster_Click(frmMain& main);
void mnuImportMaster_Click(frmMain& main);

namespace CommandTexts {
QString saveQuestion();
QString readOnlyQuestion();
QString compatibilityQuestion();
QList<FileType> openFilter();
QList<FileType> saveAsFilter();
QList<FileType> exportFilter();
QList<FileType> importFilter();
QString importedMessage(int count);
QString nothingImportedMessage();
QString importErrorMessage();
QString exportErrorMessage();
} // namespace CommandTexts

} // namespace q3
