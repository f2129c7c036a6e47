#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

namespace q3 {

// The one file-writing path of the program: every file is written through
// QSaveFile, so the old file stays whole until the new one is complete.
namespace SafeFile {

// Writes bytes to path. On failure the file at path is unchanged, *error says why
// (in the user's language) and false is returned.
bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Tests only: every device written by write() is passed through this wrapper,
// so a test can make writes fail (a full disk) without touching the file system.
using DeviceWrapper = std::function<std::unique_ptr<QIODevice>(QIODevice* target)>;
void setDeviceWrapperForTests(DeviceWrapper wrapper);

} // namespace SafeFile
} // namespace q3
