/*
 * Takes the filled sheets of a print job to their output: a preview dialog when the report was
 * built over an owner window, a PDF file when it was built with a path. Both routes set the paper
 * from the sheets first and then let a SheetPainter draw them. LoadPicture keeps the images in
 * pictures_ and hands out handles, which the painter turns back into images through picture(), so
 * pictures have to be loaded before anything is painted. The preview's save button renders the PDF
 * with the same pdf() as the file route.
 */
#include "printing/ui/PaintedReport.h"

#include "fields/ui/TextBoxEx.h"
#include "platform/SafeFile.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"
#include "printing/FormFurniture.h"
#include "printing/ui/SheetPainter.h"

#include <QAction>
#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QToolBar>

namespace q3 {

namespace {

// Falls back to 96 dots when there is no screen or it reports none, so the twips-per-pixel methods
// never divide by zero.
double screenDpi(bool x)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96.0;
    const double dpi = x ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return dpi > 0 ? dpi : 96.0;
}

} // namespace

PaintedReport::PaintedReport(QWidget* owner)
    : owner_(owner)
{
}

// A null outcome is replaced by a fresh one, so OutPreView can fill outcome_ without a check. A
// non-empty pdfPath_ is what selects the file route there.
PaintedReport::PaintedReport(const QString& pdfPath, std::shared_ptr<PdfOutcome> outcome)
    : pdfPath_(pdfPath)
    , outcome_(outcome ? std::move(outcome) : std::make_shared<PdfOutcome>())
{
}

// The result is the number of a QPrinter::ColorMode, the same scale setUpPrinter compares
// colorMode() on; nullopt means there is no default printer.
std::optional<int> PaintedReport::DefaultPrinterColorMode()
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull())
        return std::nullopt;
    return int(printer.defaultColorMode());
}

// An inch has 1440 twips: 96 dots give 15 twips a pixel, 120 dots give 12.
double PaintedReport::TwipsPerPixelX()
{
    return 1440.0 / screenDpi(true);
}

double PaintedReport::TwipsPerPixelY()
{
    return 1440.0 / screenDpi(false);
}

std::optional<ReportPicture> PaintedReport::LoadPicture(const QString& path)
{
    const TextBoxEx::Picture read = TextBoxEx::ReadPicture(path);
    const QImage& image = read.image;
    if (image.isNull()) {
        // The key is path and problem together, so a picture that fails the same way on several
        // sheets is listed once.
        const QString named = QStringLiteral("%1：%2").arg(path, read.problem);
        if (!leftOut_.contains(named))
            leftOut_.append(named);
        return std::nullopt;
    }
    // The handle is the list's size after this append, so handles start at 1. Images are only ever
    // appended, which keeps handed-out handles valid.
    pictures_.push_back(image);
    // The picture's own size at the screen's 96 pixels an inch, in hundredths of a millimetre.
    constexpr double kHundredthsPerPixel = 2540.0 / 96.0;
    // An image 960 pixels wide gives 25400, that is 254 mm.
    return ReportPicture{int(pictures_.size()), image.width() * kHundredthsPerPixel,
        image.height() * kHundredthsPerPixel};
}

// Handle 1 is the first image; 0, a negative or an unknown handle gives a null image, which the
// painter skips.
QImage PaintedReport::picture(int handle) const
{
    if (handle < 1 || size_t(handle) > pictures_.size())
        return QImage();
    return pictures_[size_t(handle - 1)];
}

QString PaintedReport::documentTitle() const
{
    QString document;
    for (const FilledSheet& s : sheets()) {
        if (const FormFurniture* f = FormTable::compiled().find(s.sheet->name()); f && !f->title.isEmpty()) {
            document = f->title;
            break;
        }
    }
    const QString& work = previewOptions().workTitle;
    // With only one of the two known, that one is the title; with neither, the preview's caption
    // is.
    if (document.isEmpty() || work.isEmpty())
        return document.isEmpty() ? (work.isEmpty() ? previewOptions().caption : work) : document;
    return document + QStringLiteral(" – ") + work;
}

// The painter and the writer end inside the inner block, so the document is complete in bytes
// before it is returned. Page counts are appended to faces, which is not cleared here.
QByteArray PaintedReport::pdf(int* pages, std::vector<int>* faces) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    int n = 0;
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(SheetPainter::pageLayout());
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("QUENDRA3"));
        writer.setTitle(documentTitle());
        // This has to come before the painter begins: the painter takes the first page as it finds
        // it and sets the paper only for later faces.
        SheetPainter::preparePaper(writer, sheets());
        QPainter painter(&writer);
        SheetPainter sheetPainter([this](int handle) { return picture(handle); });
        n = sheetPainter.paint(painter, writer, sheets(), faces);
        painter.end();
    }
    if (pages)
        *pages = n;
    return bytes;
}

// Renders the sheets afresh instead of saving the previewed pages; a cancelled dialog writes
// nothing.
void PaintedReport::savePdf(QWidget* parent) const
{
    SaveFileDialog dialog;
    dialog.setTitle(QStringLiteral("名前を付けて保存"));
    dialog.setFilter({{QStringLiteral("PDFファイル(*.pdf)"), {QStringLiteral("*.pdf")}}});
    dialog.setFileName(previewOptions().saveName.trimmed());
    dialog.setCompletion(QStringLiteral("pdf"), ExtensionCompletion::WhenDifferent);
    if (dialog.ShowDialog(parent) != QDialog::Accepted)
        return;
    QString error;
    if (!SafeFile::write(dialog.FileName(), pdf(nullptr), &error))
        MessageBox::error(parent, error);
}

void PaintedReport::setUpPrinter(QPrinter& printer) const
{
    printer.setPageLayout(SheetPainter::pageLayout());
    printer.setDocName(documentTitle());
    // Only greyscale is forced; with another value the printer keeps its own mode.
    if (colorMode() == int(QPrinter::GrayScale))
        printer.setColorMode(QPrinter::GrayScale);
}

// Runs at every repaint request of the preview, so the paper is set again each time and the
// painter starts with empty caches.
void PaintedReport::paintPreview(QPrinter* printer) const
{
    SheetPainter::preparePaper(*printer, sheets());
    QPainter painter(printer);
    SheetPainter sheetPainter([this](int handle) { return picture(handle); });
    sheetPainter.paint(painter, *printer, sheets());
}

void PaintedReport::OutPreView(int left, int top, int width, int height)
{
    if (!pdfPath_.isEmpty()) {
        int pages = 0;
        std::vector<int> faces;
        const QByteArray bytes = pdf(&pages, &faces);
        QString error;
        outcome_->written = SafeFile::write(pdfPath_, bytes, &error);
        outcome_->pages = pages;
        outcome_->faces.clear();
        // The painter reports one count per sheet in sheet order, so equal indexes belong
        // together.
        for (size_t i = 0; i < faces.size() && i < sheets().size(); ++i)
            outcome_->faces.emplace_back(sheets()[i].sheet->name(), faces[i]);
        outcome_->error = error;
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer);
    QPrintPreviewDialog dialog(&printer, owner_);
    dialog.setWindowTitle(previewOptions().caption);
    dialog.setGeometry(left, top, std::max(width, 200), std::max(height, 200));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [this](QPrinter* p) { paintPreview(p); });
    if (!previewOptions().saveButtonHide) {
        // The dialog offers no accessor for its toolbar, so it is looked up by type; without one
        // the save action is left out.
        if (auto* bar = dialog.findChild<QToolBar*>()) {
            bar->addSeparator();
            QAction* save = bar->addAction(QStringLiteral("保存"));
            save->setObjectName(QStringLiteral("actionSavePdf"));
            save->setToolTip(QStringLiteral("PDFファイルに保存"));
            QObject::connect(save, &QAction::triggered, &dialog, [this, &dialog] { savePdf(&dialog); });
        }
    }
    // Blocks until the preview closes, which keeps the printer and the dialog captured above alive
    // for the connected handlers.
    dialog.exec();
}

// An owner that is not a widget casts to null, and the preview then opens without a parent.
std::unique_ptr<PrintSheetDriver> createPreviewPrintSheet()
{
    return std::make_unique<PrintSheet>(
        [](QObject* owner) { return std::make_unique<PaintedReport>(qobject_cast<QWidget*>(owner)); },
        [] { return TemplateLibrary::compiled(); });
}

// The outcome is shared with the caller, who reads the result from the same object after the
// print.
std::unique_ptr<PrintSheetDriver> createPdfPrintSheet(const QString& pdfPath, std::shared_ptr<PdfOutcome> outcome)
{
    return std::make_unique<PrintSheet>(
        [pdfPath, outcome](QObject*) { return std::make_unique<PaintedReport>(pdfPath, outcome); },
        [] { return TemplateLibrary::compiled(); });
}

} // namespace q3
