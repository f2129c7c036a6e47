#pragma once

#include <QByteArray>
#include <QString>

namespace q3 {

// TrueType data of a print face, prepared for PDF output. A PDF names the text
// of each glyph by the lowest character that the face maps to it, so where a
// glyph serves several characters (山 and the radical ⼭, － and −) the text
// read back from the PDF would be the wrong one. The prepared face keeps, for
// such a glyph, only the characters that code page 932 holds (the only ones a
// field can hold), and takes the family name given. A face with the white
// square □ and the check mark ✓ but no ☑ (U+2611) is given one, the mark
// inside the square, so that both marks of a check box come from one face at
// one size. Returns an empty array
// when the data is no TrueType face it can read.
QByteArray PrepareFaceForPdf(const QByteArray& font, const QString& family);

} // namespace q3
