#include "commands/ui/FormatSettings.h"

#include "commands/ui/frmOptions.h"

namespace q3 {

bool RunFormatSettings(QWidget* parent, DocumentOptions& options)
{
    frmOptions dialog(options, parent);
    dialog.exec();
    if (dialog.Result() != QDialog::Accepted)
        return false;
    options = dialog.options();
    return true;
}

} // namespace q3
