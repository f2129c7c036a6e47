#pragma once

#include "printing/FormFurniture.h"
#include "printing/SheetReport.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace q3 {

// Draws filled sheets as paper forms. Each sheet (a face) starts a paper page
// and takes as few A4 pages as it needs: its bands of rows printed at a pitch
// tightened from the screen's (PaperLayout), its repeated blocks up to the
// last filled one (every table keeps its first), its form's furniture (様式
// line, title, face and section, declaration, the authority's boxes, the
// captions the paper words otherwise) from the form table on its first page
// or at its foot. A sheet is scaled to the printable width (a narrow one
// keeps the standard page's scale); a sheet much wider than the standard
// page prints landscape. Every text has its own room: texts wrap inside it
// before they shrink, never below SmallestPoints; a value written into a
// label's spaces stands in the run of spaces under it, the label's text
// after it moved on as far as the line allows; a text that would run into
// the one before it on its line moves on after it. Labels and values in
// Mincho, check marks in Gothic before their caption, pictures in their
// cells; no widget chrome.
class SheetPainter {
public:
    // The image of a picture handle; a null image draws nothing.
    using Pictures = std::function<QImage(int handle)>;

    explicit SheetPainter(Pictures pictures = {});

    // A4 portrait with 10 mm margins.
    static QPageLayout pageLayout();
    // The paper of a sheet: A4 portrait, or landscape for a wide sheet.
    static QPageLayout pageLayout(const TemplateSheet& sheet);
    // The width in twips that fills the printable width of the portrait page.
    static constexpr int StandardWidth = 12060;
    // The smallest text printed, points.
    static constexpr double SmallestPoints = 6.6;

    // Sets the device's paper for the first of sheets; before painting begins.
    static void preparePaper(QPagedPaintDevice& device, const std::vector<FilledSheet>& sheets);
    // Paints the sheets onto device through painter (active on it), one paper
    // page after another; returns the number of paper pages, and in faces
    // (when given) the pages each sheet took.
    int paint(QPainter& painter, QPagedPaintDevice& device, const std::vector<FilledSheet>& sheets,
        std::vector<int>* faces = nullptr);

private:
    struct Face {
        QString family;
        int size = 0;
        QFont font;
        QFontMetricsF metrics;
    };
    // A text set in its room: its face and its lines.
    struct Fit {
        const Face* face = nullptr;
        QStringList lines;
        double lineHeight() const;
        double height() const;
    };
    struct Paper;
    class YMap;

    // The face of a family at a size in twips, made once.
    const Face& face(const QString& family, int size);
    Fit fit(const QString& text, const QString& family, int base, int least, double width);
    QStringList wrap(const QString& text, const Face& f, double width) const;
    void drawFit(QPainter& painter, const Fit& f, const QRectF& room, int alignment);
    // Draws text centred across [left, left + width] from y (measures only,
    // without a painter); returns its height.
    double drawCentred(QPainter* painter, const QString& text, int size, double left, double width, double y,
        const Paper& paper);
    void use(QPainter& painter, const Face* f);

    int paintFace(QPainter& painter, QPagedPaintDevice& device, const FilledSheet& filled, bool first);
    double furnitureHeight(const FormFurniture& form, bool top, const Paper& paper);
    void drawFurniture(QPainter& painter, const FormFurniture& form, bool top, double y, const Paper& paper);
    double boxRowsHeight(const FormFurniture& form, const Paper& paper);
    void drawBoxRows(QPainter& painter, const FormFurniture& form, double y, const Paper& paper);

    Pictures pictures_;
    std::deque<Face> faces_; // a deque: faces stay where they are as more are made
    const Face* current_ = nullptr; // the painter's face
    QHash<std::pair<const ControlLayout*, int>, Fit> labels_; // labels set once a job, by control and size
};

} // namespace q3
