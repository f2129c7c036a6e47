#pragma once

#include "app/WorkFile.h"

class QWidget;

namespace q3 {

// The work-file services of the main window: the core reader and writer, and
// on failure the message box "ファイルの読込中にエラーが発生しました。" or
// "ファイルの保存中にエラーが発生しました。" (critical icon, OK, title "QUENDRA3"),
// the file and the reason named below it. The write is true on success.
bool SerializeDocuments(QWidget* parent, DocumentSet& set, const QString& fileName);
// A read that lasts more than a moment shows its progress in a dialog with a
// cancel button; a cancelled read changes nothing and shows no message.
WorkFileResult InitializeDocuments(QWidget* parent, DocumentSet& set, const QString& fileName);

// Shows the message of a failed read or write; nothing for a success or a
// cancelled read.
void ShowWorkFileError(QWidget* parent, const WorkFileResult& result);

// Tests: how long a read runs before its progress shows, in milliseconds; a
// negative time gives the program's own back.
void setReadProgressDelayForTests(int milliseconds);

} // namespace q3
