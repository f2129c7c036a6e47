#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

namespace q3 {

// The one file-writing path of the program: every file is written through
// QSaveFile, so the old file stays whole until the new one is complete. Also the
// one guarded read of a whole file.
namespace SafeFile {

// Writes bytes to path. On failure the file at path is unchanged, *error says why
// (in the user's language) and false is returned. A target that exists must be
// a regular file (or a link to one, whose target is written). A full disk or the
// process's file-size limit fails the write like any other error.
bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Reads the whole regular file at path, at most maxBytes long. False, with *error
// saying why (in the user's language) and *bytes empty, for a missing file, a
// folder, a pipe or device, an unreadable file or one larger than maxBytes.
bool read(const QString& path, qint64 maxBytes, QByteArray* bytes, QString* error = nullptr);

// Removes what an interrupted write of path left beside it: regular files named
// path + "." + six letters or digits (the temporary names of write) that are
// empty or begin with signature. Other files are left alone.
void removeLeftovers(const QString& path, QByteArrayView signature);

// Tests only: every device written by write() is passed through this wrapper,
// so a test can make writes fail (a full disk) without touching the file system.
// A wrapper that is a file device is flushed before the write is committed.
using DeviceWrapper = std::function<std::unique_ptr<QIODevice>(QIODevice* target)>;
void setDeviceWrapperForTests(DeviceWrapper wrapper);

} // namespace SafeFile
} // namespace q3
