#include "printing/ui/SheetPainter.h"

#include "printing/PrintData.h"
#include "printing/ui/PrintFonts.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <cmath>

namespace q3 {

namespace {

constexpr int kFontSize = 180; // 9 point, in twips
constexpr int kSmallestSize = 110; // a long value shrinks no further
constexpr double kTwipsPerMm = 1440.0 / 25.4;

// The scale from twips to device units and the page height in twips.
struct Scale {
    double factor = 1;
    int pageHeight = 0;
};

Scale scaleOf(const TemplateSheet& sheet, const QPagedPaintDevice& device)
{
    // A sheet wider than the standard page is scaled by what it prints.
    const double width = std::max(std::min(sheet.width(), sheet.contentWidth()), int(SheetPainter::StandardWidth));
    Scale s;
    s.factor = device.width() / width;
    s.pageHeight = int(device.height() / s.factor);
    return s;
}

// Captions whose first character is the number that the print value shows.
bool numberedCaption(const QString& caption)
{
    if (caption.isEmpty())
        return false;
    const char16_t c = caption.front().unicode();
    return (c >= 0x2460 && c <= 0x2473) || (c >= 0xFF11 && c <= 0xFF13);
}

} // namespace

SheetPainter::SheetPainter(Pictures pictures)
    : pictures_(std::move(pictures))
{
}

QPageLayout SheetPainter::pageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
        QPageLayout::Millimeter);
}

int SheetPainter::pageCount(const TemplateSheet& sheet, const QPagedPaintDevice& device)
{
    return int(sheet.pageTops(scaleOf(sheet, device).pageHeight).size());
}

const SheetPainter::Face& SheetPainter::face(const QString& family, int size)
{
    for (const Face& f : faces_) {
        if (f.size == size && f.family == family)
            return f;
    }
    QFont font(printFamily(family));
    font.setPixelSize(size);
    font.setStyleStrategy(QFont::PreferOutline);
    faces_.push_back({family, size, font, QFontMetricsF(font)});
    return faces_.back();
}

void SheetPainter::drawText(
    QPainter& painter, const QRect& rect, const QString& text, const QString& family, int alignment)
{
    if (text.isEmpty())
        return;
    const Face* f = &face(family, kFontSize);
    double width = 0;
    // A text that fits however wide its characters are needs no measuring when set left.
    if (alignment == 1 || text.size() * kFontSize > rect.width()) {
        width = f->metrics.horizontalAdvance(text);
        if (width > rect.width() && rect.width() > 0) {
            // A long value shrinks to its cell, down to a readable size.
            const int size = std::max(kSmallestSize, int(kFontSize * rect.width() / width));
            f = &face(family, size);
            width = f->metrics.horizontalAdvance(text);
        }
    }
    if (f != current_) {
        painter.setFont(f->font);
        current_ = f;
    }
    const double x = alignment == 1 ? rect.right() + 1 - width : rect.left();
    const double baseline = rect.top() + (rect.height() + f->metrics.ascent() - f->metrics.descent()) / 2.0;
    painter.drawText(QPointF(x, baseline), text);
}

void SheetPainter::paintSheet(QPainter& painter, const FilledSheet& filled, int top, int bottom)
{
    const TemplateSheet& sheet = *filled.sheet;
    const QString mincho = QString::fromUtf16(PrintMinchoFont);
    const QString gothic = QString::fromUtf16(PrintGothicFont);
    const QString& text = mincho;
    const QString& mark = gothic;
    QPen pen(Qt::black);
    pen.setWidthF(12);
    painter.setPen(pen);
    for (const SheetSection& section : sheet.sections()) {
        if (section.top >= bottom || section.top + section.page->height <= top)
            continue;
        const int dy = section.top;
        for (const ControlLayout& c : section.page->controls) {
            if (!TemplateSheet::printed(c))
                continue;
            const QRect r = c.geometry.translated(0, dy);
            if (r.top() >= bottom || r.bottom() < top)
                continue;
            variable_.resize(2);
            variable_.append(c.name);
            const QString& variable = variable_;
            switch (c.kind) {
            case ControlKind::Label:
                // A label of two rows or more wraps, set at its top, as on screen.
                if (r.height() >= 2 * kFontSize && c.caption.size() * kFontSize > r.width()
                    && face(text, kFontSize).metrics.horizontalAdvance(c.caption) > r.width()) {
                    const Face& f = face(text, kFontSize);
                    if (current_ != &f) {
                        painter.setFont(f.font);
                        current_ = &f;
                    }
                    painter.drawText(QRectF(r), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, c.caption);
                } else {
                    drawText(painter, r, c.caption, text, c.alignment);
                }
                break;
            case ControlKind::Line:
                painter.drawLine(c.line.translated(0, dy));
                break;
            case ControlKind::TextBox:
            case ControlKind::ComboBox: {
                const auto it = filled.values.constFind(variable);
                if (it != filled.values.cend())
                    drawText(painter, r, it->text, it->font.isEmpty() ? text : it->font, c.alignment);
                break;
            }
            case ControlKind::CheckBox:
            case ControlKind::OptionButton: {
                const auto it = filled.values.constFind(variable);
                const QString value = it == filled.values.cend() ? QString() : it->text;
                if (numberedCaption(c.caption) && !value.isEmpty()) {
                    // The value carries the caption's number: "(③)", "２".
                    const double w = face(mark, kFontSize).metrics.horizontalAdvance(value);
                    drawText(painter, r, value, mark, 0);
                    drawText(painter, r.adjusted(int(w) + 30, 0, 0, 0), c.caption.mid(1), text, 0);
                } else if (numberedCaption(c.caption)) {
                    // No number stored: the box prints unticked, "(３)".
                    const QString off = CheckPrintValue(c.caption, FieldValue::number(0)).value_or(QString());
                    const double w = face(mark, kFontSize).metrics.horizontalAdvance(off);
                    drawText(painter, r, off, mark, 0);
                    drawText(painter, r.adjusted(int(w) + 30, 0, 0, 0), c.caption.mid(1), text, 0);
                } else {
                    drawText(painter, r, value.isEmpty() ? QStringLiteral("□") : value, mark, 0);
                    drawText(painter, r.adjusted(kFontSize + 60, 0, 0, 0), c.caption, text, 0);
                }
                break;
            }
            case ControlKind::Image:
                for (const PictureFill& p : filled.pictures) {
                    if (p.variable != variable || !pictures_)
                        continue;
                    const QImage image = pictures_(p.picture);
                    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
                        continue;
                    const double aspect = double(image.width()) / image.height();
                    double w = p.width * kTwipsPerMm;
                    double h = p.height * kTwipsPerMm;
                    if (p.width < 0)
                        w = h * aspect;
                    if (p.height < 0)
                        h = w / aspect;
                    painter.drawImage(QRectF(r.left(), r.top(), w, h), image);
                }
                break;
            case ControlKind::CommandButton:
                break;
            }
        }
    }
}

int SheetPainter::paint(QPainter& painter, QPagedPaintDevice& device, const std::vector<FilledSheet>& sheets)
{
    int pages = 0;
    for (const FilledSheet& filled : sheets) {
        const Scale s = scaleOf(*filled.sheet, device);
        const QList<int> tops = filled.sheet->pageTops(s.pageHeight);
        for (qsizetype i = 0; i < tops.size(); ++i) {
            const int top = tops.at(i);
            const int bottom = i + 1 < tops.size() ? tops.at(i + 1) : filled.sheet->height();
            if (pages > 0)
                device.newPage();
            ++pages;
            painter.save();
            current_ = nullptr;
            painter.scale(s.factor, s.factor);
            painter.translate(0, -top);
            painter.setClipRect(QRectF(0, top, device.width() / s.factor, bottom - top));
            paintSheet(painter, filled, top, bottom);
            painter.restore();
        }
    }
    return pages;
}

} // namespace q3
