#pragma once

#include "printing/SheetReport.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>

#include <deque>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace q3 {

// Draws filled sheets as paper forms: A4 portrait, each sheet scaled to the
// printable width (a narrow page keeps the standard page's scale, a wide one is
// scaled by the width its controls take), a tall sheet
// continued on the next paper page between two rows. Labels and values in
// Mincho, check marks in Gothic before their caption, pictures in their cells;
// no widget chrome.
class SheetPainter {
public:
    // The image of a picture handle; a null image draws nothing.
    using Pictures = std::function<QImage(int handle)>;

    explicit SheetPainter(Pictures pictures = {});

    // A4 portrait with 10 mm margins.
    static QPageLayout pageLayout();
    // The width in twips that fills the printable width.
    static constexpr int StandardWidth = 12060;

    // Paints the sheets onto device through painter (active on it), one paper
    // page after another; returns the number of paper pages.
    int paint(QPainter& painter, QPagedPaintDevice& device, const std::vector<FilledSheet>& sheets);
    // The paper pages one sheet takes on device.
    static int pageCount(const TemplateSheet& sheet, const QPagedPaintDevice& device);

private:
    void paintSheet(QPainter& painter, const FilledSheet& filled, int top, int bottom);
    void drawText(QPainter& painter, const QRect& rect, const QString& text, const QString& family, int alignment);
    struct Face {
        QString family;
        int size = 0;
        QFont font;
        QFontMetricsF metrics;
    };
    // The face of a family at a size in twips, made once.
    const Face& face(const QString& family, int size);

    Pictures pictures_;
    std::deque<Face> faces_; // a deque: faces stay where they are as more are made
    const Face* current_ = nullptr; // the painter's face
    QString variable_ = QStringLiteral("**");
};

} // namespace q3
