#pragma once

#include <QString>

namespace q3 {

// The family to draw a print face with: the face prepared for PDF output
// (PrepareFaceForPdf) registered once from the installed IPAex fonts, or the
// face itself when its file cannot be read.
QString printFamily(const QString& face);

// Starts preparing the print faces on worker threads, unless that was started
// before; printFamily then registers what they prepared. Called on the thread
// that calls printFamily, when a print begins, so that the faces are prepared
// while its pages are collected.
void preparePrintFaces();

} // namespace q3
