#pragma once

#include <QString>

namespace q3 {

// The family to draw a print face with: the face prepared for PDF output
// (PrepareFaceForPdf) registered once from the installed IPAex fonts, or the
// face itself when its file cannot be read.
QString printFamily(const QString& face);

} // namespace q3
