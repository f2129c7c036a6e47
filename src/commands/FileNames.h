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

// The name a work file is saved under: ".Q3W" appended unless the extension
// already is Q3W, so current-format content never lands in a .QDW or .txt.
QString WorkFileSaveName(const QString& path);

} // namespace q3
