#include "printing/SheetReport.h"

#include <cmath>

namespace q3 {

namespace {

constexpr double kTwipsPerMm = 1440.0 / 25.4;

} // namespace

bool SheetReport::StartEmbed(const TemplateLibrary* library, const QString& book)
{
    book_ = library ? library->book(book) : nullptr;
    return book_ != nullptr;
}

bool SheetReport::PrinterPutColorMode(int mode)
{
    colorMode_ = mode;
    return true;
}

bool SheetReport::PageBegin(const QString& sheet, const QString& range)
{
    pageOpen_ = false;
    cell_.clear();
    const TemplateSheet* s = book_ ? book_->sheet(sheet) : nullptr;
    if (!s)
        return false;
    sheets_.push_back({s, {}, {}});
    pageOpen_ = true;
    return true;
}

void SheetReport::PageEnd()
{
    pageOpen_ = false;
    cell_.clear();
}

bool SheetReport::VarCheck(const QString& name)
{
    return pageOpen_ && sheets_.back().sheet->hasVariable(name);
}

void SheetReport::Cell(const QString& name, int row, int column)
{
    cell_ = VarCheck(name) ? name : QString();
}

bool SheetReport::PutValueString(const QString& text)
{
    if (!pageOpen_ || cell_.isEmpty())
        return false;
    sheets_.back().values[cell_].text = text;
    return true;
}

void SheetReport::AttrPutFontName(const QString& font)
{
    if (pageOpen_ && !cell_.isEmpty())
        sheets_.back().values[cell_].font = font;
}

QSize SheetReport::currentCellSize() const
{
    if (!pageOpen_ || cell_.isEmpty())
        return QSize();
    const QList<SheetCell> cells = sheets_.back().sheet->cells(cell_);
    return cells.isEmpty() ? QSize() : sheets_.back().sheet->rect(cells.front()).size();
}

QSizeF SheetReport::CellSizeMm()
{
    const QSize twips = currentCellSize();
    return QSizeF(twips.width() / kTwipsPerMm, twips.height() / kTwipsPerMm);
}

void SheetReport::CanvasDraw(const ReportPicture& picture, double width, double height)
{
    if (pageOpen_ && !cell_.isEmpty())
        sheets_.back().pictures.push_back({cell_, picture.handle, width, height});
}

void SheetReport::OutPreView(int left, int top, int width, int height)
{
}

std::optional<ReportPicture> SheetReport::LoadPicture(const QString& path)
{
    return std::nullopt;
}

} // namespace q3
