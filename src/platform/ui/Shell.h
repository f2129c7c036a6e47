#pragma once

#include <QString>

namespace q3::Shell {

// Opens a file or folder in the program the desktop registers for it.
// False when the desktop could not open it.
bool openInRegisteredProgram(const QString& path);

} // namespace q3::Shell
