#pragma once

#include "printing/Report.h"
#include "printing/TemplateBooks.h"

#include <QHash>
#include <QString>

#include <vector>

namespace q3 {

// What a cell of a filled sheet holds: a text, and the face it was given
// ("" keeps the sheet's own).
struct CellFill {
    QString text;
    QString font;
};

// A picture drawn into a cell, its size in millimetres (−1: by the aspect).
struct PictureFill {
    QString variable;
    int picture = 0;
    double width = 0;
    double height = 0;
};

// One begun page of the report: its sheet and what was filled in.
struct FilledSheet {
    const TemplateSheet* sheet = nullptr;
    QHash<QString, CellFill> values; // by variable name
    std::vector<PictureFill> pictures;
};

// The report over the template books: it keeps the filled sheets of the job
// for a renderer. The desktop services are left to a subclass (none here:
// no printer, 15 twips per pixel, no picture loads, a preview that shows nothing).
class SheetReport : public Report {
public:
    bool StartEmbed(const TemplateLibrary* library, const QString& book) override;
    bool PrinterPutColorMode(int mode) override;
    bool PageBegin(const QString& sheet, const QString& range) override;
    void PageEnd() override;
    bool VarCheck(const QString& name) override;
    void Cell(const QString& name, int row, int column) override;
    bool PutValueString(const QString& text) override;
    void AttrPutFontName(const QString& font) override;
    QSizeF CellSizeMm() override;
    void CanvasDraw(const ReportPicture& picture, double width, double height) override;
    void PutPreviewOptions(const PreviewOptions& options) override { options_ = options; }
    void OutPreView(int left, int top, int width, int height) override;

    std::optional<int> DefaultPrinterColorMode() override { return std::nullopt; }
    double TwipsPerPixelX() override { return 15.0; }
    double TwipsPerPixelY() override { return 15.0; }
    std::optional<ReportPicture> LoadPicture(const QString& path) override;

    const TemplateBook* book() const { return book_; }
    const std::vector<FilledSheet>& sheets() const { return sheets_; }
    const PreviewOptions& previewOptions() const { return options_; }
    int colorMode() const { return colorMode_; }

protected:
    // The current cell's size in twips; empty when there is none.
    QSize currentCellSize() const;

private:
    const TemplateBook* book_ = nullptr;
    std::vector<FilledSheet> sheets_;
    bool pageOpen_ = false;
    QString cell_; // the current cell's variable
    PreviewOptions options_;
    int colorMode_ = 0;
};

} // namespace q3
