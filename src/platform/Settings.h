#pragma once

#include <QByteArrayView>
#include <QMap>
#include <QString>

#include <optional>

namespace q3 {

// Per-user settings of application "QUENDRA3": the INI file
// ~/.config/QUENDRA3/QUENDRA3.ini, as QSettings reads and writes it, with the
// sections "Options" (document option defaults) and "Settings" (window
// placement, folders). Values are text; Booleans are written "True"/"False",
// numbers as decimal text.
//
// The file is read once, on first use, through SafeFile::read: only a regular
// file (or a link to one) of at most MaxFileBytes, opened without waiting. Any
// other file is refused: the defaults are used, refusal() says why, and the
// file is not written in this run. Changes are written through SafeFile::write
// by sync(), and once the events of the moment are handled. A write that
// would pass MaxFileBytes, or whose file would not read back as the settings
// it holds, fails before anything is replaced: the file stays as it was.
namespace Settings {

inline constexpr qint64 MaxFileBytes = 1024 * 1024;

// The stored text of section/key, or nothing when the key is absent. Bytes
// QSettings stored ("@ByteArray(…)") read as their UTF-8 text; a value of any
// other type QSettings stores reads as nothing.
std::optional<QString> read(const QString& section, const QString& key);
void write(const QString& section, const QString& key, const QString& value);
void write(const QString& section, const QString& key, int value);
void write(const QString& section, const QString& key, bool value);
// False when the settings file could not be written or was refused. The
// changes stay, and the next sync tries again.
bool sync();
// Why the settings file could not be written, in the user's language: the
// first time it is asked after a failed write in this run, and never again in
// the run; empty otherwise.
QString failureToTell();

// Why the settings file was refused, in the user's language; empty when it was
// read or there was none.
QString refusal();

// Conversions of the stored texts, as the settings store has always read them:
// a number from decimal text (a fraction rounds to the nearest, a half to even),
// a flag from "True"/"False" in any letter case or from a number (0 is False).
std::optional<int> toInt(const QString& text);
std::optional<bool> toFlag(const QString& text);

// The INI form of the file. A value of another type that QSettings stores
// ("@ByteArray(…)", "@Rect(…)", …) is typed: text is its stored form, kept as
// it was and written back the same.
namespace Ini {
struct Value {
    QString text;
    bool typed = false;
    friend bool operator==(const Value&, const Value&) = default;
};
using Section = QMap<QString, Value>;
using Sections = QMap<QString, Section>; // "" holds the keys of no section

Sections parse(QByteArrayView bytes);
QByteArray format(const Sections& sections);
} // namespace Ini

// Tests: keep the settings file in folder dir instead of the user's config folder.
void setFolderForTests(const QString& dir);
// Tests: write the settings file and let it go; the next use opens it again.
void closeForTests();

} // namespace Settings
} // namespace q3
