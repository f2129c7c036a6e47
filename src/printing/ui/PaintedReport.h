#pragma once

#include "printing/PrintSheet.h"
#include "printing/SheetReport.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>

class QPrinter;
#include <vector>

namespace q3 {

// What a report written straight to a PDF file did.
struct PdfOutcome {
    bool written = false;
    int pages = 0;
    std::vector<std::pair<QString, int>> faces; // each sheet drawn and the paper pages it took
    QString error;
};

// The report on the desktop: pictures loaded from their files, the default
// printer, the screen's resolution, and the sheets drawn by SheetPainter into
// the preview window (print from there; its save action writes a PDF) or, for
// checks, into a PDF file instead of the preview.
class PaintedReport : public SheetReport {
public:
    // The preview over owner (the main window).
    explicit PaintedReport(QWidget* owner);
    // No preview: OutPreView writes the sheets to pdfPath; outcome says how it went.
    PaintedReport(const QString& pdfPath, std::shared_ptr<PdfOutcome> outcome);

    void OutPreView(int left, int top, int width, int height) override;
    std::optional<int> DefaultPrinterColorMode() override;
    double TwipsPerPixelX() override;
    double TwipsPerPixelY() override;
    // A picture that cannot be drawn is left out of the sheet and named, with
    // why, among the job's left-out pictures.
    std::optional<ReportPicture> LoadPicture(const QString& path) override;
    QStringList leftOutPictures() const override { return leftOut_; }

    // The filled sheets as a PDF document; *pages the paper pages, *faces
    // the pages of each sheet.
    QByteArray pdf(int* pages, std::vector<int>* faces = nullptr) const;
    // The printed document's title: the form's title of the first sheet with
    // one and the work ("確認申請書（建築物） – ○○新築工事").
    QString documentTitle() const;
    QImage picture(int handle) const;
    // The preview's printer: A4 at its high resolution, the document's name
    // and the job's colour mode.
    void setUpPrinter(QPrinter& printer) const;
    // Paints the filled sheets onto the preview's printer (when it asks for them).
    void paintPreview(QPrinter* printer) const;

private:
    void savePdf(QWidget* parent) const;

    QPointer<QWidget> owner_;
    QString pdfPath_;
    std::shared_ptr<PdfOutcome> outcome_;
    std::vector<QImage> pictures_;
    QStringList leftOut_;
};

// The print sheet driver of the program: the preview over the main window.
std::unique_ptr<PrintSheetDriver> createPreviewPrintSheet();
// A driver whose preview writes the sheets to pdfPath instead (checks, tests).
std::unique_ptr<PrintSheetDriver> createPdfPrintSheet(const QString& pdfPath, std::shared_ptr<PdfOutcome> outcome);

} // namespace q3
