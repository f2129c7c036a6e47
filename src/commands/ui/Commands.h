#pragma once

#include "commands/FileFilters.h"
#include "commands/ui/CommandHost.h"
#include "masters/MasterTable.h"

#include <QString>

namespace q3 {

// The menu and toolbar commands on the work file, the fields' clipboard, the
// master table's maintenance lists, export and import. Each runs on the
// window it is given.

// New and Open ask first whether to save a changed set; Yes saves and goes on
// only when the save was made.
void mnuFileNew_Click(CommandHost& host);
void mnuFileOpen_Click(CommandHost& host);
// True when the set was written.
bool mnuFileSave_Click(CommandHost& host);
bool mnuFileAllSave_Click(CommandHost& host);

void mnuEditCut_Click(CommandHost& host);
void mnuEditCopy_Click(CommandHost& host);
void mnuEditPaste_Click(CommandHost& host);

// The master list of kind in maintenance mode.
void mnuMaint_Click(CommandHost& host, PartyListKind kind);
void mnuExportMaster_Click(CommandHost& host);
void mnuImportMaster_Click(CommandHost& host);

// Whether the clipboard holds text (true when it cannot be asked), for the
// Edit menu's Paste.
bool clipboardHasText();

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
