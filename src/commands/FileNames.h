#pragma once

#include <QString>

namespace q3 {

// The extension of a path as written: the text after the last period of its
// last component ("/" separates components), case kept; "" when there is none.
QString ExtensionAsWritten(const QString& path);

enum class ExtensionCompletion {
    WhenMissing, // only a name without an extension gets one
    WhenDifferent, // every name whose extension is not the one wanted (any case) gets it
};

// path with "." + extension appended as the rule says; path unchanged otherwise.
QString CompleteFileName(const QString& path, const QString& extension, ExtensionCompletion when);

// What the system grants of an existing file that a save would replace.
struct FileWriteAccess {
    bool regularFile = true;
    bool ownerWrite = true; // the owner's write bit: the file's read-only attribute
    bool userMayWrite = true; // this user (effective ids) may write it, as access(2) with W_OK answers
};

// The access of the file at path, links followed.
FileWriteAccess WriteAccessOf(const QString& path);

// Whether a save must treat the existing file as read-only (and ask before a
// Save As): a file that is no regular file, that carries the read-only
// attribute, or that this user may not write, whatever the folder allows. The
// attribute counts for root too, who may write anything.
bool IsReadOnlyFile(const FileWriteAccess& access);
bool IsReadOnlyFile(const QString& path);

// The name a work file is saved under: ".Q3W" appended unless the extension
// already is Q3W, so current-format content never lands in a .QDW or .txt.
QString WorkFileSaveName(const QString& path);

} // namespace q3
