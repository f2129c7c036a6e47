#pragma once

#include <QString>

namespace q3 {

// The folders the file dialogs open in, one per kind of file, kept across runs
// in section "Settings": work files ("SaveLoadDialogPath"), master-table
// exchange files ("ImpExpDialogPath") and pictures ("ImgLoadDialogPath").
// Each is read from the settings at most once per run; a folder that is unset
// or no longer exists gives the user's documents folder.

// The part of path up to and including its last "/"; "" when it has none.
QString GetFolderOfPath(const QString& path);

// path itself when it is not empty and names an existing folder or file; "" otherwise.
QString ExistingFolderOrEmpty(const QString& path);

QString GetSaveLoadDialogPath();
QString GetImpExpDialogPath();
QString GetImgLoadDialogPath();

// Remembers a folder for this run and in the settings; a folder that does not
// exist is remembered as "".
void SetSaveLoadDialogPath(const QString& folder);
void SetImpExpDialogPath(const QString& folder);
void SetImgLoadDialogPath(const QString& folder);

// Tests: forget the folders of this run, as at the start of a new one.
void ResetDialogPathsForTests();

} // namespace q3
