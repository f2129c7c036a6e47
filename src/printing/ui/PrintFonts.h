#pragma once

#include <QString>

class QWidget;

namespace q3 {

// The installed face of a family as the font configuration finds it: its file,
// or, when no installed face has that family, the message naming it.
struct PrintFaceLookup {
    QString file;
    QString missing;
};
PrintFaceLookup lookUpPrintFace(const QString& family);

// The family to draw a print face with: the face prepared for PDF output
// (PrepareFaceForPdf) registered once from the installed IPAex fonts, or the
// face itself when it is not installed or its file cannot be read.
QString printFamily(const QString& face);

// Starts preparing the print faces on worker threads, unless that was started
// before; printFamily then registers what they prepared. Called on the thread
// that calls printFamily, when a print begins, so that the faces are prepared
// while its pages are collected. A print face that is not installed is named
// in one message over parent, at every print.
void preparePrintFaces(QWidget* parent = nullptr);

} // namespace q3
