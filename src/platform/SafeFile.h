#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

namespace q3 {

// The one file-writing path of the program, and the one guarded read of a whole
// file. A write goes to a temporary file beside the target, which is renamed over
// the target once it is complete, so the old file stays whole until then.
//
// The temporary of a target "<folder>/<name>" is "<folder>/.<name>.quendra3-save";
// where that passes the file system's limit of a name (pathconf(_PC_NAME_MAX), else
// 255 bytes), it is "<folder>/.<first characters of name>~<16 hex digits of the
// SHA-256 of name>.quendra3-save" within that limit. It is the one name a write
// ever creates or removes beside its target: a leftover of a write cut short is
// removed by the next write of that target, and nothing else in the folder is
// looked at.
namespace SafeFile {

// Writes bytes to path. On failure the file at path is unchanged, nothing of the
// write is left beside it, *error says why (in the user's language) and false is
// returned. A target that exists must be a regular file (or a link to one, whose
// target is written in its own folder) and is not read-only; its permissions are
// kept. A full disk or the process's file-size limit fails the write like any other
// error. The temporary is created anew and never through a link: one of its name
// that is no regular file stops the write and is left alone.
bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Reads the whole regular file at path, at most maxBytes long. False, with *error
// saying why (in the user's language) and *bytes empty, for a missing file, a
// folder, a pipe or device, an unreadable file or one larger than maxBytes.
bool read(const QString& path, qint64 maxBytes, QByteArray* bytes, QString* error = nullptr);

// Tests only: every device written by write() is passed through this wrapper,
// so a test can make writes fail (a full disk) without touching the file system.
// A wrapper that is a file device is flushed before the write is committed.
using DeviceWrapper = std::function<std::unique_ptr<QIODevice>(QIODevice* target)>;
void setDeviceWrapperForTests(DeviceWrapper wrapper);

} // namespace SafeFile
} // namespace q3
