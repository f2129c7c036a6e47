#pragma once

#include <QByteArray>
#include <QString>

namespace q3 {

// The one code-page-932 codec of the program. Every file the program reads or
// writes (work files, CSV tables, exports) passes through it. Its table is the
// Microsoft form of code page 932 (0x817C is U+FF0D, 0x8160 is U+FF5E, never
// Shift_JIS), compiled in from data/codec/cp932.tsv.
namespace Cp932 {

// Strict decode: false (and an empty result) on an invalid or truncated byte sequence.
bool decode(const QByteArray& bytes, QString* text);
// The same over the bytes [begin, end), into out, which has room for end - begin
// characters: the end of the characters written, or nullptr where decode fails.
char16_t* decodeInto(const char* begin, const char* end, char16_t* out);

// Strict encode: false when a character has no code-page-932 form that decodes
// back to itself; *badChar then holds it.
bool encode(const QString& text, QByteArray* bytes, QString* badChar = nullptr);
// The same into out, which has room for two bytes a character: the end of the
// bytes written, or nullptr (and *badChar) where encode fails.
char* encodeInto(QStringView text, char* out, QString* badChar = nullptr);

// True when every character survives encode and decode unchanged.
bool canHold(const QString& text, QString* badChar = nullptr);

// Replaces the usual look-alikes that code page 932 lacks by the characters it
// holds (〜→～, −→－, —→―, ‖→∥, ¢→￠, £→￡, ¬→￢).
QString mapLookalikes(QString text);

// Text as it may enter the store or a table: look-alikes mapped, CR and LF
// turned into spaces. False when a character remains that code page 932 cannot hold.
bool normalizeEntry(const QString& text, QString* result, QString* badChar = nullptr);

// The message naming a character that cannot be saved: 文字 "…" は保存できません。
QString cannotSaveMessage(const QString& badChar);

} // namespace Cp932
} // namespace q3
