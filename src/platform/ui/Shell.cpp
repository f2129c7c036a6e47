#include "platform/ui/Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace q3::Shell {

bool openInRegisteredProgram(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace q3::Shell
