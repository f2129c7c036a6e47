#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace q3 {

class TemplateLibrary;

// A picture loaded for a report: its handle inside the report and its size in
// hundredths of a millimetre.
struct ReportPicture {
    int handle = 0;
    double width = 0;
    double height = 0;
};

// The options of the preview window.
struct PreviewOptions {
    bool saveButtonHide = true;
    int zoom = 0;
    int page = 0;
    int overFit = 0;
    QString caption;
    QString saveName;
    QString workTitle; // the work printed, named in the document's title
};

// The report of one print job: a template book opened by name, sheets begun one
// after another, their named variables filled cell by cell, and a preview. The
// print sheet driver is its only user. With it come the few services of the
// desktop the driver needs (the default printer, the screen, picture files).
class Report {
public:
    virtual ~Report() = default;

    // Opens the template book called book from library; false when it has none.
    virtual bool StartEmbed(const TemplateLibrary* library, const QString& book) = 0;
    virtual bool PrinterPutColorMode(int mode) = 0;
    // Begins a page on the sheet called sheet; false when the book has no such sheet.
    virtual bool PageBegin(const QString& sheet, const QString& range) = 0;
    virtual void PageEnd() = 0;
    // True when the begun sheet has the variable.
    virtual bool VarCheck(const QString& name) = 0;
    // Makes the variable's cell the current cell.
    virtual void Cell(const QString& name, int row, int column) = 0;
    // Puts a text into the current cell; false when there is none.
    virtual bool PutValueString(const QString& text) = 0;
    virtual void AttrPutFontName(const QString& font) = 0;
    // The current cell's size in millimetres; empty when there is none.
    virtual QSizeF CellSizeMm() = 0;
    // Draws a picture into the current cell at width × height millimetres; a
    // side of −1 follows from the other by the picture's aspect.
    virtual void CanvasDraw(const ReportPicture& picture, double width, double height) = 0;
    virtual void PutPreviewOptions(const PreviewOptions& options) = 0;
    // Shows the report at the given place (pixels) and returns when it is closed.
    virtual void OutPreView(int left, int top, int width, int height) = 0;

    // The desktop: the default printer's colour mode (none without a printer),
    // the screen's twips per pixel, and loading a picture file (none when the
    // path is not a readable picture).
    virtual std::optional<int> DefaultPrinterColorMode() = 0;
    virtual double TwipsPerPixelX() = 0;
    virtual double TwipsPerPixelY() = 0;
    virtual std::optional<ReportPicture> LoadPicture(const QString& path) = 0;
    // The pictures of this job that LoadPicture could not load, each named
    // with why, in the order first asked for.
    virtual QStringList leftOutPictures() const { return {}; }
};

} // namespace q3
