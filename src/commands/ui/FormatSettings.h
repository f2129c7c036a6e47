#pragma once

#include "app/DocumentOptions.h"

class QWidget;

namespace q3 {

// The format-settings command: shows frmOptions modally over a copy of
// options and, when it ends with OK, copies the dialog's values back into
// options. True when OK was pressed. The caller compares the options before
// and after (operator==) to know whether anything changed, rebuilds the
// document tree and shows the root page.
bool RunFormatSettings(QWidget* parent, DocumentOptions& options);

} // namespace q3
