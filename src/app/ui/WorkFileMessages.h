#pragma once

#include "app/WorkFile.h"

class QWidget;

namespace q3 {

// The work-file services of the main window: the core reader and writer, and
// on failure the message box "ファイルの読込中にエラーが発生しました。" or
// "ファイルの保存中にエラーが発生しました。" (critical icon, OK, title "QUENDRA3").
// True on success.
bool SerializeDocuments(QWidget* parent, DocumentSet& set, const QString& fileName);
bool InitializeDocuments(QWidget* parent, DocumentSet& set, const QString& fileName);

// Shows the message of a failed read or write; nothing for a success.
void ShowWorkFileError(QWidget* parent, const WorkFileResult& result);

} // namespace q3
