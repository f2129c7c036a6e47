/*
 * Draws filled template sheets onto a paged device, wrapping and shrinking texts and moving the
 * rows to fit the paper. paint() runs paintFace() for each sheet, which decides which bands to
 * keep, sets their texts to learn the height they need, has layOutPaper place the bands on pages,
 * and then draws page by page through a YMap from sheet heights to paper heights. Sizes and
 * positions are in twips of the sheet, with the painter scaled to the device. Fonts and label fits
 * are cached in the painter, and Fits point into the font cache. preparePaper has to run before
 * the QPainter begins.
 */
#include "printing/ui/SheetPainter.h"

#include "printing/PrintData.h"
#include "printing/SheetPagination.h"
#include "printing/ui/PrintFonts.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace q3 {

namespace {

constexpr int kFontSize = 180; // 9 point on the screen's scale, twips
constexpr double kLeastPitch = 0.68; // rows print no closer than this share of the screen's pitch
constexpr int kMostGap = 480; // the most space kept between two bands, twips
constexpr int kFaceGap = 240; // the space above a face's first band
constexpr double kLineSpacing = 1.15;
constexpr int kMostLines = 3; // a long text wraps to this many lines before it shrinks
constexpr double kTwipsPerMm = 1440.0 / 25.4;
constexpr double kWideSheet = 1.4; // a sheet this much wider than the standard page prints landscape
// A4's 210 mm less the 10 mm margins pageLayout() sets left and right; the two must change
// together.
constexpr double kPortraitWidthMm = 190; // the printable width of A4 portrait with its margins

// The furniture's sizes, twips of the sheet at the standard scale.
constexpr int kFormSize = 160;
constexpr int kTitleSize = 320;
constexpr int kFaceSize = 200;
constexpr int kBoxTextSize = 160;
constexpr int kLeastBoxHeight = 840; // room to stamp or write in an empty box
constexpr int kFurnitureGap = 120;
constexpr int kTextSpacing = 15; // the least space between two texts of a line
constexpr int kRuling = 12; // the width of a ruling, twips

// Captions whose first character is the number that the print value shows.
bool numberedCaption(const QString& caption)
{
    if (caption.isEmpty())
        return false;
    const char16_t c = caption.front().unicode();
    return (c >= 0x2460 && c <= 0x2473) || (c >= 0xFF11 && c <= 0xFF13);
}

// Characters that never begin a line.
bool closing(QChar c)
{
    static const QString kClosing = QStringLiteral("、。，．・：；？！）」』】〕］｝〉》ー");
    return kClosing.contains(c) || c == QLatin1Char(')') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

bool blank(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x3000);
}

// The smaller of the two widths counts, so empty space to the right of the last printed control
// does not turn the paper to landscape.
bool wideSheet(const TemplateSheet& sheet)
{
    return std::min(sheet.width(), sheet.contentWidth()) > kWideSheet * SheetPainter::StandardWidth;
}

} // namespace

// The paper of a face: its scale and page, and the sizes of its texts.
struct SheetPainter::Paper {
    double factor = 1; // device units per twip of the sheet
    double pageWidth = 0; // twips of the sheet
    double pageHeight = 0;
    double pointsPerTwip = 0; // printed points per twip of the sheet
    int base = kFontSize; // the size of texts, twips of the sheet
    int least = kFontSize; // the smallest size

    // Reads the device's resolution and printable size, so it must be built after the page layout
    // for the face is set.
    Paper(const TemplateSheet& sheet, const QPagedPaintDevice& device)
    {
        const double dpi = device.logicalDpiY() > 0 ? device.logicalDpiY() : 1200;
        const double standard = dpi / 25.4 * kPortraitWidthMm / StandardWidth;
        // A sheet narrower than the standard page is treated as that wide, so it is not enlarged.
        const double width = std::max(std::min(sheet.width(), sheet.contentWidth()), int(StandardWidth));
        // The standard scale is the upper limit; without it a sheet on landscape paper could print
        // larger than one on portrait paper.
        factor = std::min(device.width() / width, standard);
        pageWidth = device.width() / factor;
        pageHeight = device.height() / factor;
        pointsPerTwip = factor / dpi * 72;
        // Rounded up, so that a whole font size never lands below SmallestPoints on paper.
        least = int(std::ceil(SmallestPoints / pointsPerTwip));
        // A sheet printed smaller than the standard page keeps its texts readable.
        base = std::max(kFontSize, int(std::ceil(7.2 / pointsPerTwip)));
    }

    // A furniture size, kept at least readable.
    int size(int standard) const { return std::max(standard, least); }
};

// Sheet heights to heights on one paper page: linear inside and between the
// bands placed there, a dropped run of bands collapsed into the space before
// the next band kept, the rest at the face's pitch.
class SheetPainter::YMap {
public:
    // Knots must be added from top to bottom, since the lookup below is a binary search over sheet
    // heights.
    void add(double sheetY, double paperY) { knots_.emplace_back(sheetY, paperY); }
    void setPitch(double pitch) { pitch_ = pitch; }

    double operator()(double y) const
    {
        // A page without bands leaves heights as they are.
        if (knots_.empty())
            return y;
        // Before the first band and after the last, space as between two bands at most.
        if (y <= knots_.front().first)
            return knots_.front().second - std::min(knots_.front().first - y, double(kMostGap)) * pitch_;
        if (y >= knots_.back().first)
            return knots_.back().second + std::min(y - knots_.back().first, double(kMostGap)) * pitch_;
        // The two tests above leave y strictly between the first and last knot, so there is a knot
        // on either side. Between (1000, 500) and (1200, 640) the height 1100 maps to 570. Where
        // one band's bottom is the next one's top, the later knot is used, which puts the height
        // at the lower band's top.
        const auto it = std::upper_bound(
            knots_.begin(), knots_.end(), y, [](double v, const std::pair<double, double>& k) { return v < k.first; });
        const auto& [y1, p1] = *it;
        const auto& [y0, p0] = *(it - 1);
        return y1 - y0 <= 0 ? p1 : p0 + (y - y0) * (p1 - p0) / (y1 - y0);
    }

private:
    std::vector<std::pair<double, double>> knots_;
    double pitch_ = 1;
};

// The wider spacing applies only to wrapped text; a single line takes the plain height of its
// face.
double SheetPainter::Fit::lineHeight() const
{
    return face ? face->metrics.height() * (lines.size() > 1 ? kLineSpacing : 1.0) : 0;
}

// The 30 twips are spare room around the block: two lines of a face 200 high need 2 × 230 + 30 =
// 490, one line needs 230.
double SheetPainter::Fit::height() const
{
    return lines.isEmpty() ? 0 : lines.size() * lineHeight() + 30;
}

SheetPainter::SheetPainter(Pictures pictures)
    : pictures_(std::move(pictures))
{
}

QPageLayout SheetPainter::pageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
        QPageLayout::Millimeter);
}

QPageLayout SheetPainter::pageLayout(const TemplateSheet& sheet)
{
    QPageLayout layout = pageLayout();
    if (wideSheet(sheet))
        layout.setOrientation(QPageLayout::Landscape);
    return layout;
}

// Only the first sheet counts here: paintFace leaves the first page's layout alone and switches
// the orientation itself for later faces.
void SheetPainter::preparePaper(QPagedPaintDevice& device, const std::vector<FilledSheet>& sheets)
{
    device.setPageLayout(sheets.empty() ? pageLayout() : pageLayout(*sheets.front().sheet));
}

// Fits and current_ keep pointers to the returned face, so faces_ has to be a container whose
// elements stay in place when it grows.
const SheetPainter::Face& SheetPainter::face(const QString& family, int size)
{
    for (const Face& f : faces_) {
        if (f.size == size && f.family == family)
            return f;
    }
    QFont font(printFamily(family));
    // One painter unit is one twip once paintFace has scaled it, so a size in twips is given as a
    // pixel size: 180 is 9 points at full scale.
    font.setPixelSize(size);
    font.setStyleStrategy(QFont::PreferOutline);
    faces_.push_back({family, size, font, QFontMetricsF(font)});
    return faces_.back();
}

// Faces are compared by address. Whoever restores the painter's state must also clear current_, or
// the next text would be drawn in the restored font.
void SheetPainter::use(QPainter& painter, const Face* f)
{
    if (f != current_) {
        painter.setFont(f->font);
        current_ = f;
    }
}

// Breaks between any two characters, as Japanese text allows, not at words. A line takes at least
// one character, so a width too small for even one still ends. A closing character stays on its
// line even past the width: with room for ten characters, a 「。」 in eleventh place is still on the
// first line.
QStringList SheetPainter::wrap(const QString& text, const Face& f, double width) const
{
    QStringList lines;
    QString line;
    double used = 0;
    for (const QChar c : text) {
        const double w = f.metrics.horizontalAdvance(c);
        if (!line.isEmpty() && used + w > width && !closing(c)) {
            lines << line;
            line.clear();
            used = 0;
        }
        line += c;
        used += w;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

// Returns the lines together with the face they were measured in; the two must be used together. A
// width of zero or less gives the text as one line, unmeasured. Nothing is cut off: a text too
// long even at the least size keeps all its lines and simply needs more height.
SheetPainter::Fit SheetPainter::fit(const QString& text, const QString& family, int base, int least, double width)
{
    const Face* f = &face(family, base);
    if (text.isEmpty())
        return {f, {}};
    // A text that fits however wide its characters are needs no measuring.
    if (width <= 0 || (text.size() * base <= width && text.size() < 200) || f->metrics.horizontalAdvance(text) <= width)
        return {f, {text}};
    // Wrapped in its room first; shrunk only when it would take too many lines.
    QStringList lines = wrap(text, *f, width);
    // Sizes fall by 10 twips, and the text is wrapped anew for each, since a smaller face holds
    // more on a line.
    for (int size = base - 10; lines.size() > kMostLines && size >= least; size -= 10) {
        f = &face(family, size);
        lines = wrap(text, *f, width);
    }
    // The steps can pass over the least size: from 180 with a least of 134 they try 170 down to
    // 140, and 134 is tried here.
    if (lines.size() > kMostLines && f->size > least) {
        f = &face(family, least);
        lines = wrap(text, *f, width);
    }
    return {f, lines};
}

// Alignment 1 sets the lines to the right edge, any other value to the left.
void SheetPainter::drawFit(QPainter& painter, const Fit& f, const QRectF& room, int alignment)
{
    if (f.lines.isEmpty() || !f.face)
        return;
    use(painter, f.face);
    const double lh = f.lineHeight();
    const double total = f.lines.size() * lh;
    // The block is centred in height; one taller than its room starts at the top and runs out
    // below, so its beginning stays in place.
    const double top = room.top() + std::max(0.0, (room.height() - total) / 2);
    const double ascent = f.face->metrics.ascent();
    const double descent = f.face->metrics.descent();
    for (qsizetype i = 0; i < f.lines.size(); ++i) {
        const QString& line = f.lines.at(i);
        const double x = alignment == 1 ? room.right() - f.face->metrics.horizontalAdvance(line) : room.left();
        // Centres ascent plus descent in the line: with a line of 200, an ascent of 160 and a
        // descent of 40 the baseline lies 160 below the line's top.
        const double baseline = top + i * lh + (lh + ascent - descent) / 2;
        painter.drawText(QPointF(x, baseline), line);
    }
}

// With a null painter it only measures. furnitureHeight and drawFurniture both go through it, so
// the space reserved is the space drawn. Lines are set at 1.3 times the face's height.
double SheetPainter::drawCentred(QPainter* painter, const QString& text, int size, double left, double width,
    double y, const Paper& paper)
{
    const QString mincho = QString::fromUtf16(PrintMinchoFont);
    const Fit f = fit(text, mincho, paper.size(size), paper.least, width);
    const double h = f.lines.size() * f.face->metrics.height() * 1.3;
    if (!painter)
        return h;
    use(*painter, f.face);
    const double lh = f.face->metrics.height() * 1.3;
    for (qsizetype i = 0; i < f.lines.size(); ++i) {
        const double w = f.face->metrics.horizontalAdvance(f.lines.at(i));
        const double baseline = y + i * lh + (lh + f.face->metrics.ascent() - f.face->metrics.descent()) / 2;
        // A line wider than the room starts at its left edge instead of hanging out on both sides.
        painter->drawText(QPointF(left + std::max(0.0, (width - w) / 2), baseline), f.lines.at(i));
    }
    return h;
}

// Has to add up the same parts, in the same sizes and gaps, as drawFurniture draws; otherwise the
// furniture would run into the first band or leave a hole. Zero means there is nothing to print,
// and paintFace then adds no item for it.
double SheetPainter::furnitureHeight(const FormFurniture& form, bool top, const Paper& paper)
{
    if (!top)
        // The boxes at the foot keep their bottom ruling whole inside the page.
        return form.where == FormFurniture::Where::Bottom && !form.boxes.empty()
            ? boxRowsHeight(form, paper) + kRuling
            : 0;
    const QString mincho = QString::fromUtf16(PrintMinchoFont);
    // 240 twips are left free on either side, the same left edge drawFurniture uses.
    const double width = paper.pageWidth - 480;
    double h = 0;
    if (!form.form.isEmpty())
        h += fit(form.form, mincho, paper.size(kFormSize), paper.least, width).height() + kFurnitureGap;
    if (!form.title.isEmpty())
        h += drawCentred(nullptr, form.title, kTitleSize, 240, width, 0, paper);
    for (const QString* t : {&form.face, &form.section}) {
        if (!t->isEmpty())
            h += drawCentred(nullptr, *t, kFaceSize, 240, width, 0, paper);
    }
    for (const QString& paragraph : form.declaration)
        h += fit(QStringLiteral("　") + paragraph, mincho, paper.base, paper.least, width).height();
    if (form.where == FormFurniture::Where::Top && !form.boxes.empty())
        h += kFurnitureGap + boxRowsHeight(form, paper);
    // The closing gap separates the furniture from the first band and is added only when something
    // is printed.
    return h > 0 ? h + kFurnitureGap : 0;
}

// A row is as high as its fullest box, with one line for the caption, and at least
// kLeastBoxHeight. With a face 160 high a line takes 240: three lines give 4 × 240 + 120 = 1080,
// one line gives 600, raised to 840. drawBoxRows repeats this formula, so both must change
// together.
double SheetPainter::boxRowsHeight(const FormFurniture& form, const Paper& paper)
{
    const Face& f = face(QString::fromUtf16(PrintMinchoFont), paper.size(kBoxTextSize));
    double h = 0;
    for (const std::vector<FormBox>& row : form.boxes) {
        qsizetype lines = 0;
        for (const FormBox& b : row)
            lines = std::max(lines, b.lines.size());
        h += std::max(double(kLeastBoxHeight), (lines + 1) * f.metrics.height() * 1.5 + 120);
    }
    return h;
}

void SheetPainter::drawBoxRows(QPainter& painter, const FormFurniture& form, double y, const Paper& paper)
{
    const Face& f = face(QString::fromUtf16(PrintMinchoFont), paper.size(kBoxTextSize));
    const double left = 240;
    const double right = paper.pageWidth - 240;
    const double lh = f.metrics.height() * 1.5;
    for (const std::vector<FormBox>& row : form.boxes) {
        qsizetype lines = 0;
        for (const FormBox& b : row)
            lines = std::max(lines, b.lines.size());
        const double h = std::max(double(kLeastBoxHeight), (lines + 1) * lh + 120);
        // The boxes of a row share the width between the margins equally.
        const double w = (right - left) / double(row.size());
        for (size_t i = 0; i < row.size(); ++i) {
            const QRectF box(left + double(i) * w, y, w, h);
            painter.drawRect(box);
            const double inner = box.width() - 120;
            drawFit(painter, fit(row[i].caption, f.family, f.size, paper.least, inner),
                QRectF(box.left() + 60, box.top() + 30, inner, lh), 0);
            // Line k goes k + 1 lines down, because the caption takes the first.
            for (qsizetype k = 0; k < row[i].lines.size(); ++k) {
                drawFit(painter, fit(row[i].lines.at(k), f.family, f.size, paper.least, inner - 60),
                    QRectF(box.left() + 120, box.top() + 30 + double(k + 1) * lh, inner - 60, lh), 0);
            }
        }
        y += h;
    }
}

// Draws from y downwards in the order furnitureHeight measures: form line, title, face and
// section, declaration, then the boxes placed at the top. With top false only the boxes are drawn.
void SheetPainter::drawFurniture(QPainter& painter, const FormFurniture& form, bool top, double y, const Paper& paper)
{
    if (!top) {
        drawBoxRows(painter, form, y, paper);
        return;
    }
    const QString mincho = QString::fromUtf16(PrintMinchoFont);
    const double width = paper.pageWidth - 480;
    if (!form.form.isEmpty()) {
        const Fit line = fit(form.form, mincho, paper.size(kFormSize), paper.least, width);
        drawFit(painter, line, QRectF(240, y, width, line.height()), 0);
        y += line.height() + kFurnitureGap;
    }
    if (!form.title.isEmpty())
        y += drawCentred(&painter, form.title, kTitleSize, 240, width, y, paper);
    for (const QString* t : {&form.face, &form.section}) {
        if (!t->isEmpty())
            y += drawCentred(&painter, *t, kFaceSize, 240, width, y, paper);
    }
    for (const QString& paragraph : form.declaration) {
        const Fit f = fit(QStringLiteral("　") + paragraph, mincho, paper.base, paper.least, width);
        drawFit(painter, f, QRectF(240, y, width, f.height()), 0);
        y += f.height();
    }
    if (form.where == FormFurniture::Where::Top && !form.boxes.empty())
        drawBoxRows(painter, form, y + kFurnitureGap, paper);
}

// Draws one sheet and returns the paper pages it took. It works in stages that build on each
// other: the bands to keep, the texts and the least height of each band, the items for
// layOutPaper, and finally the drawing of each page. The first two stages paint nothing, since the
// height of the texts decides where the pages break.
int SheetPainter::paintFace(QPainter& painter, QPagedPaintDevice& device, const FilledSheet& filled, bool first)
{
    const TemplateSheet& sheet = *filled.sheet;
    const SheetBands& layout = sheet.bands();
    const std::vector<SheetBand>& bands = layout.bands();
    const QString mincho = QString::fromUtf16(PrintMinchoFont);
    const QString gothic = QString::fromUtf16(PrintGothicFont);
    if (!first) {
        const QPageLayout paper = pageLayout(sheet);
        // A new layout takes effect with the next page, so it is set before newPage(); Paper reads
        // the device after both.
        if (paper.orientation() != device.pageLayout().orientation())
            device.setPageLayout(paper);
        device.newPage();
    }
    const Paper paper(sheet, device);

    // One buffer serves all lookups: it is cut back to "**" and given the control's name. The
    // picture case further down reuses it the same way.
    QString variable = QStringLiteral("**");
    const auto valueOf = [&](const ControlLayout& c) -> const CellFill* {
        variable.resize(2);
        variable.append(c.name);
        const auto it = filled.values.constFind(variable);
        return it == filled.values.cend() ? nullptr : &*it;
    };
    // Tells whether a control holds something the user entered, which is what keeps a repeated
    // block on paper. Blank text and an empty box do not count.
    const auto filledValue = [&](const ControlLayout& c) {
        if (!isField(c.kind))
            return false;
        const CellFill* v = valueOf(c);
        if (!v)
            return false;
        const QString text = v->text.trimmed();
        if (text.isEmpty() || text == QStringLiteral("□"))
            return false;
        if (c.kind == ControlKind::CheckBox || c.kind == ControlKind::OptionButton) {
            // A numbered box's unticked value repeats its number: "(３)", "２".
            return text == QString(QChar(0x2611)) || !numberedCaption(c.caption)
                || text != CheckPrintValue(c.caption, FieldValue::number(0)).value_or(QString());
        }
        return true;
    };

    // The bands kept: every repeated block up to the last one filled, at
    // least one, and on an owner-count sheet as many as its count; the
    // blocks of a group run on from one of its runs to the next.
    std::vector<bool> kept(bands.size(), true);
    int owners = 0;
    {
        QString edition;
        const QString family = FormTable::familyOf(sheet.name(), &edition);
        const qsizetype at = family.size();
        // For "KS001_03" the family is "KS001", "_0" follows it, and the digit after that gives 3
        // owners. A character that is no digit gives -1, which the maximum with 1 below overrides.
        if (QStringList{QStringLiteral("KS001"), QStringLiteral("KS003"), QStringLiteral("KS005")}.contains(family)
            && sheet.name().mid(at, 2) == QLatin1String("_0") && sheet.name().size() > at + 2)
            owners = sheet.name().at(at + 2).digitValue();
    }
    const std::vector<SheetRepeat>& repeats = layout.repeats();
    for (const SheetRepeat& g : repeats) {
        if (&g != &*std::find_if(repeats.begin(), repeats.end(), [&g](const SheetRepeat& r) { return r.group == g.group; }))
            continue; // the group's first run counts them all
        // The number of the last filled block, counted from 1 through all runs of the group. With
        // runs of 3 and 4 blocks and the second block of the second run filled, it is 3 + 1 + 1 =
        // 5.
        int last = 0;
        int before = 0; // the blocks of the group's earlier runs
        for (const SheetRepeat& r : repeats) {
            if (r.group != g.group)
                continue;
            for (int k = 0; k < r.count; ++k) {
                for (int b = r.first + k * r.period; b < r.first + (k + 1) * r.period; ++b) {
                    const SheetBand& band = bands[size_t(b)];
                    const PageLayout& page = *sheet.sections()[size_t(band.section)].page;
                    for (const int i : band.controls) {
                        if (filledValue(page.controls[size_t(i)]))
                            last = std::max(last, before + k + 1);
                    }
                }
            }
            before += r.count;
        }
        // Empty blocks before the last filled one stay, so the filled ones keep their places.
        int keep = std::max({1, last, owners});
        for (const SheetRepeat& r : repeats) {
            if (r.group != g.group)
                continue;
            // Each run takes what it can hold and passes the rest on: a keep of 5 over runs of 3
            // and 4 keeps 3 and then 2; later runs of the group get 0 and drop whole.
            const int here = std::clamp(keep, 0, r.count);
            for (int b = r.first + here * r.period; b < r.first + r.count * r.period; ++b)
                kept[size_t(b)] = false;
            keep -= here;
        }
    }
    // A page of the sheet whose blocks were all dropped drops its headings too.
    for (size_t s = 0; s < sheet.sections().size(); ++s) {
        bool rows = false;
        bool dropped = false;
        for (size_t b = 0; b < bands.size(); ++b) {
            rows = rows || (bands[b].section == int(s) && kept[b] && !bands[b].heading);
            dropped = dropped || (bands[b].section == int(s) && !kept[b]);
        }
        // Only a section that lost a band is emptied; one that consists of headings from the start
        // keeps them.
        for (size_t b = 0; dropped && !rows && b < bands.size(); ++b) {
            if (bands[b].section == int(s))
                kept[b] = false;
        }
    }

    // Null when the table has no entry for the sheet: it then prints without furniture, and its
    // labels show their own captions.
    const FormFurniture* form = FormTable::compiled().find(sheet.name());

    // The texts of every band set in their rooms, and the least height they need.
    struct Placed {
        Fit text;
        Fit caption; // a check box's caption after its mark
        double markWidth = 0;
        // A value written into a label's spaces: its room across, sheet twips.
        double hostLeft = 0;
        double hostRight = -1;
        int host = -1; // the label, which it moves with
        // A label with values in its spaces: where its text moves on to make
        // them room, by character index, and how far.
        std::vector<std::pair<qsizetype, double>> shifts;
        double dx = 0; // moved on after the text before it on its line
    };
    // Indexed by section and by the control's place in its page, as the drawing loop looks it up.
    // Controls of dropped bands keep an empty entry.
    std::vector<std::vector<Placed>> fits(sheet.sections().size());
    for (size_t s = 0; s < fits.size(); ++s)
        fits[s].resize(sheet.sections()[s].page->controls.size());
    std::vector<double> least(bands.size(), 0);
    for (size_t b = 0; b < bands.size(); ++b) {
        if (!kept[b])
            continue;
        const SheetBand& band = bands[b];
        const PageLayout& page = *sheet.sections()[size_t(band.section)].page;
        double need = 0;
        for (const int i : band.controls) {
            const ControlLayout& c = page.controls[size_t(i)];
            const QRect room = layout.textRoom(band.section, i);
            Placed& p = fits[size_t(band.section)][size_t(i)];
            switch (c.kind) {
            case ControlKind::Label: {
                // Label fits stay cached between faces, so a sheet printed for several buildings
                // measures its labels once. The key holds the control's address, so the layouts
                // must live as long as the painter.
                const auto key = std::pair(&c, paper.base);
                auto it = labels_.constFind(key);
                if (it == labels_.cend()) {
                    const QString caption = form ? form->captions.value(c.caption, c.caption) : c.caption;
                    it = labels_.insert(key, fit(caption, mincho, paper.base, paper.least, room.width()));
                }
                p.text = *it;
                break;
            }
            case ControlKind::TextBox:
            case ControlKind::ComboBox:
                // A field without a value keeps an empty fit: it draws nothing and asks for no
                // height.
                if (const CellFill* v = valueOf(c))
                    p.text = fit(v->text, v->font.isEmpty() ? mincho : v->font, paper.base, paper.least, room.width());
                break;
            case ControlKind::CheckBox:
            case ControlKind::OptionButton: {
                const CellFill* v = valueOf(c);
                QString mark = v ? v->text : QString();
                QString caption = c.caption;
                if (numberedCaption(c.caption)) {
                    // The value carries the caption's number: "(③)", "２"; none stored prints unticked.
                    if (mark.isEmpty())
                        mark = CheckPrintValue(c.caption, FieldValue::number(0)).value_or(QString());
                    // The number is taken off the caption because the mark already shows it;
                    // otherwise it would print twice.
                    caption = c.caption.mid(1);
                }
                // A box whose value the print does not know is left blank, in the room of its □.
                const QString markRoom = mark.isEmpty() ? QStringLiteral("□") : mark;
                p.text = fit(mark, gothic, paper.base, paper.least, room.width());
                // The caption starts after the mark and a small gap. An unknown mark still
                // reserves the width of a □, which keeps the captions of a column aligned.
                p.markWidth = p.text.face->metrics.horizontalAdvance(markRoom) + (numberedCaption(c.caption) ? 30 : 60);
                p.caption = fit(caption, mincho, paper.base, paper.least, room.width() - p.markWidth);
                break;
            }
            default:
                break;
            }
        }
        // Values written into a label's spaces ("交付第　　　　号"): each set in
        // the run of spaces under its box; a longer one moves the label's text
        // after it on as far as the line allows and wraps in the room there is.
        for (const int l : band.controls) {
            const ControlLayout& label = page.controls[size_t(l)];
            Placed& lp = fits[size_t(band.section)][size_t(l)];
            // A wrapped label is passed over: its spaces have no single position across the line.
            if (label.kind != ControlKind::Label || lp.text.lines.size() != 1 || !lp.text.face)
                continue;
            const QString& text = lp.text.lines.front();
            std::vector<std::pair<qsizetype, qsizetype>> runs; // runs of two spaces or more inside the text
            for (qsizetype k = 0; k < text.size();) {
                qsizetype e = k;
                while (e < text.size() && blank(text.at(e)))
                    ++e;
                if (e - k >= 2 && k > 0 && e < text.size())
                    runs.emplace_back(k, e);
                // Jumps behind the run just read, and moves on by at least one character so that
                // the loop ends.
                k = std::max(e, k + 1);
            }
            if (runs.empty())
                continue;
            const QFontMetricsF& m = lp.text.face->metrics;
            const QRect lr = layout.textRoom(band.section, l);
            // The same starting point the drawing uses; a different one would put values beside
            // their spaces.
            const double x0 = label.alignment == 1 ? lr.left() + lr.width() - m.horizontalAdvance(text) : lr.left();
            const double end = x0 + m.horizontalAdvance(text);
            // Whether a control's box overlaps the label's in height, that is, stands on its line.
            const auto across = [&](int i) {
                const QRect& g = page.controls[size_t(i)].geometry;
                return g.top() < label.geometry.bottom() && label.geometry.top() < g.bottom();
            };
            // The run each value stands over, by the most of its box.
            std::vector<std::pair<size_t, int>> hosted; // run, control
            for (const int i : band.controls) {
                const ControlLayout& c = page.controls[size_t(i)];
                if ((c.kind != ControlKind::TextBox && c.kind != ControlKind::ComboBox) || !across(i))
                    continue;
                // Measures how much of the box lies over each run: a run from 1000 to 1720 and a
                // box from 900 to 1500 share 500. QRect::right() is one less than the edge, hence
                // the + 1.
                double most = 0;
                size_t best = runs.size();
                for (size_t k = 0; k < runs.size(); ++k) {
                    const double xs = x0 + m.horizontalAdvance(text.left(runs[k].first));
                    const double xe = x0 + m.horizontalAdvance(text.left(runs[k].second));
                    const double over = std::min(xe, double(c.geometry.right() + 1)) - std::max(xs, double(c.geometry.left()));
                    if (over > most) {
                        most = over;
                        best = k;
                    }
                }
                // A run takes one value, the first in the band's order; another box over the same
                // run is drawn in its own room.
                if (best < runs.size() && std::none_of(hosted.begin(), hosted.end(), [&](const auto& h) { return h.first == best; }))
                    hosted.emplace_back(best, i);
            }
            if (hosted.empty())
                continue;
            // From left to right, because each shift also moves the runs after it, summed up in
            // moved.
            std::sort(hosted.begin(), hosted.end());
            // The line ends at the page's margin or at the next control after the label's text.
            double limit = page.width - SheetBands::TextGap;
            for (const int j : band.controls) {
                const QRect& g = page.controls[size_t(j)].geometry;
                if (j != l && across(j) && g.left() >= end - 15
                    && std::none_of(hosted.begin(), hosted.end(), [&](const auto& h) { return h.second == j; }))
                    limit = std::min(limit, double(g.left()) - SheetBands::TextGap);
            }
            // A quarter of a full-width space is left free on either side of a value.
            const double pad = m.horizontalAdvance(QChar(0x3000)) / 4;
            double moved = 0;
            for (const auto& [k, i] : hosted) {
                const double xs = x0 + m.horizontalAdvance(text.left(runs[k].first)) + moved;
                double xe = x0 + m.horizontalAdvance(text.left(runs[k].second)) + moved;
                Placed& fp = fits[size_t(band.section)][size_t(i)];
                if (const CellFill* v = valueOf(page.controls[size_t(i)]); v && !v->text.isEmpty()) {
                    const QString family = v->font.isEmpty() ? mincho : v->font;
                    const double want = face(family, paper.base).metrics.horizontalAdvance(v->text);
                    // The width the value lacks, limited to what the line still has after earlier
                    // shifts. A value 900 wide in a run of 720 with a pad of 45 has 630 and lacks
                    // 270. If the line has only 200 left, it gets 200 and is wrapped in 830.
                    const double shift = std::clamp(want - (xe - xs - 2 * pad), 0.0, std::max(0.0, limit - end - moved));
                    if (shift > 0) {
                        // Recorded at the run's end, so the text after the spaces moves and the
                        // text before them stays.
                        lp.shifts.emplace_back(runs[k].second, shift);
                        moved += shift;
                        xe += shift;
                    }
                    fp.text = fit(v->text, family, paper.base, paper.least, xe - xs - 2 * pad);
                }
                // Stored even for an empty value. From here the field is drawn in this stretch and
                // not in its own room.
                fp.hostLeft = xs + pad;
                fp.hostRight = xe - pad;
                fp.host = l;
            }
        }
        // A text that would run into the one before it on its line moves on
        // after it, as far as the line allows.
        {
            // The stretch across the line that a text really covers, which can be less or more
            // than its control's box.
            struct Span {
                int control;
                double left;
                double right;
            };
            std::vector<Span> spans;
            const auto widest = [](const Fit& f) {
                double w = 0;
                for (const QString& line : f.lines)
                    w = std::max(w, f.face->metrics.horizontalAdvance(line));
                return w;
            };
            for (const int i : band.controls) {
                const ControlLayout& c = page.controls[size_t(i)];
                const Placed& p = fits[size_t(band.section)][size_t(i)];
                // Values in a label's spaces are left out: they lie inside the label's own span
                // and move with it.
                if (p.host >= 0 || p.text.lines.isEmpty() || !p.text.face)
                    continue;
                const QRect room = layout.textRoom(band.section, i);
                double w = widest(p.text);
                if (c.kind == ControlKind::CheckBox || c.kind == ControlKind::OptionButton) {
                    w = p.markWidth + (p.caption.lines.isEmpty() ? 0 : widest(p.caption));
                    spans.push_back({i, double(room.left()), room.left() + w});
                    continue;
                }
                // The label is longer on paper by the room its values took.
                for (const auto& shift : p.shifts)
                    w += shift.second;
                const double left = c.alignment == 1 ? room.left() + room.width() - w : room.left();
                spans.push_back({i, left, left + w});
            }
            // Sorted by left edge, so each text is compared with those before it on the line;
            // equal edges keep the band's order.
            std::stable_sort(spans.begin(), spans.end(), [](const Span& x, const Span& y) { return x.left < y.left; });
            // Two controls share a line when they overlap by more than a third of the lower one's
            // height: with heights of 240 and 200 an overlap of 70 is enough, one of 60 is not.
            const auto sameLine = [&page](int one, int other) {
                const QRect& ra = page.controls[size_t(one)].geometry;
                const QRect& rb = page.controls[size_t(other)].geometry;
                const int over = std::min(ra.bottom(), rb.bottom()) - std::max(ra.top(), rb.top()) + 1;
                return over * 3 > std::min(ra.height(), rb.height());
            };
            // Earlier spans have already been moved, so one push carries on along the line. A text
            // ending at 1500 before one starting at 1480 moves the second by 1500 + 15 - 1480 =
            // 35.
            for (size_t k = 1; k < spans.size(); ++k) {
                double dx = 0;
                for (size_t j = 0; j < k; ++j) {
                    if (sameLine(spans[j].control, spans[k].control))
                        dx = std::max(dx, spans[j].right + kTextSpacing - spans[k].left);
                }
                // No text is pushed past the page's margin; one that already reaches it stays
                // where it is.
                dx = std::min(dx, page.width - SheetBands::TextGap - spans[k].right);
                if (dx > 0) {
                    spans[k].left += dx;
                    spans[k].right += dx;
                    fits[size_t(band.section)][size_t(spans[k].control)].dx = dx;
                }
            }
        }
        for (const int i : band.controls) {
            const ControlLayout& c = page.controls[size_t(i)];
            const Placed& p = fits[size_t(band.section)][size_t(i)];
            // A very flat control counts as 100 high, which also keeps the division below from
            // zero.
            const double h = std::max(c.geometry.height(), 100);
            // Bands are stretched as a whole, so the text's height is scaled from its control to
            // the band: 390 needed in a control 200 high, in a band of 260, asks for 390 × 260 /
            // 200 = 507.
            need = std::max(need, std::max(p.text.height(), p.caption.height()) * (band.bottom - band.top) / h);
        }
        least[b] = need;
    }

    // The face's items: its furniture and its bands.
    std::vector<PaperItem> items;
    // Parallel to items: the band's index, -1 for the furniture at the top, -2 for the boxes at
    // the foot. Each push to one list needs a push to the other.
    std::vector<int> bandOfItem;
    const double head = form ? furnitureHeight(*form, true, paper) : 0;
    const double foot = form ? furnitureHeight(*form, false, paper) : 0;
    if (head > 0) {
        PaperItem it;
        it.height = head;
        it.fixed = true;
        // Keeps the title from standing alone on a page without the first band.
        it.keepWithNext = true;
        it.level = SheetBand::Page;
        items.push_back(it);
        bandOfItem.push_back(-1);
    }
    // The work's start date goes on the page of its completion date below it.
    const auto leadCaption = [&](size_t b) {
        const SheetBand& band = bands[b];
        const PageLayout& page = *sheet.sections()[size_t(band.section)].page;
        // The leftmost label of the band, with the caption of the layout and not the one the form
        // may replace it with.
        const ControlLayout* lead = nullptr;
        for (const int i : band.controls) {
            const ControlLayout& c = page.controls[size_t(i)];
            if (c.kind == ControlKind::Label && (!lead || c.geometry.left() < lead->geometry.left()))
                lead = &c;
        }
        return lead ? lead->caption : QString();
    };
    // Looks past dropped bands, so the pair is found whenever the two rows follow each other on
    // paper.
    const auto startsDatePair = [&](size_t b) {
        if (!leadCaption(b).contains(QStringLiteral("工事着手予定年月日")))
            return false;
        size_t next = b + 1;
        while (next < bands.size() && !kept[next])
            ++next;
        return next < bands.size() && leadCaption(next).contains(QStringLiteral("工事完了予定年月日"));
    };
    int previous = -1;
    for (size_t b = 0; b < bands.size(); ++b) {
        if (!kept[b])
            continue;
        const SheetBand& band = bands[b];
        PaperItem it;
        it.height = band.bottom - band.top;
        // After dropped bands, the space this band had below the one before it.
        const int above = previous < 0 ? std::min(kFaceGap, band.top) : band.top - bands[b - 1].bottom;
        // Bands that overlap on the sheet would give a negative space, which becomes 0; wide empty
        // stretches shrink to kMostGap.
        it.gapBefore = std::clamp(above, 0, kMostGap);
        it.least = least[b];
        // A heading moves to the next page with its first row, and so does the start date with the
        // completion date.
        it.keepWithNext = band.heading || startsDatePair(b);
        it.level = band.level;
        items.push_back(it);
        bandOfItem.push_back(int(b));
        previous = int(b);
    }
    if (foot > 0) {
        PaperItem it;
        it.height = foot;
        it.gapBefore = kFurnitureGap;
        it.fixed = true;
        // The boxes follow the last band to its page and stand at the bottom of it.
        it.keepWithPrevious = true;
        it.atFoot = true;
        items.push_back(it);
        bandOfItem.push_back(-2);
    }
    if (items.empty())
        items.push_back(PaperItem());
    const PaperLayout placed = layOutPaper(items, paper.pageHeight, kLeastPitch);

    // The first band of every paper page, and the sheet heights a page draws.
    std::vector<double> pageTop(size_t(placed.pages) + 1, -1e12);
    // Runs backwards so that the first band of a page is written last and wins.
    for (size_t k = items.size(); k-- > 0;) {
        if (bandOfItem[k] >= 0)
            pageTop[size_t(placed.places[k].page)] = bands[size_t(bandOfItem[k])].top;
    }
    // A page draws from its own top up to the top of the next, so the list has one entry more,
    // which closes the last page.
    pageTop[size_t(placed.pages)] = 1e12;
    // A page that holds no band, only the boxes at the foot, takes the top of the page after it.
    // Its range is then empty and it draws no controls.
    for (int p = placed.pages - 1; p >= 0; --p) {
        if (pageTop[size_t(p)] <= -1e12)
            pageTop[size_t(p)] = pageTop[size_t(p) + 1];
    }
    // The first page also takes whatever lies above its first band.
    pageTop[0] = -1e12;

    QPen pen(Qt::black);
    // A width in sheet twips, because the painter is scaled; it shrinks with the sheet.
    pen.setWidthF(kRuling);
    for (int p = 0; p < placed.pages; ++p) {
        if (p > 0)
            device.newPage();
        painter.save();
        // The restore() at the end of each page takes the font back, so the remembered face must
        // be forgotten.
        current_ = nullptr;
        // No clip: the preview's recorded pages would lose what lies on its edge.
        painter.scale(paper.factor, paper.factor);
        painter.setPen(pen);

        // The map of this page: the bands placed on it and the dropped runs between them.
        YMap map;
        // The pitch applies to heights before the first and after the last band, where there is
        // nothing to interpolate between.
        map.setPitch(placed.pitch);
        int last = -1; // the band placed last on this page
        double lastBottom = 0; // its bottom on paper
        for (size_t k = 0; k < items.size(); ++k) {
            if (placed.places[k].page != p)
                continue;
            const PaperPlace& at = placed.places[k];
            if (bandOfItem[k] == -1 && form) {
                drawFurniture(painter, *form, true, at.top, paper);
                continue;
            }
            if (bandOfItem[k] == -2 && form) {
                drawFurniture(painter, *form, false, at.top, paper);
                continue;
            }
            if (bandOfItem[k] < 0)
                continue;
            const int b = bandOfItem[k];
            const SheetBand& band = bands[size_t(b)];
            // With bands 4 to 6 dropped between 3 and 7, all heights from the bottom of 3 to the
            // bottom of 6 map to the bottom of 3 on paper, so rulings across the run close up.
            if (last >= 0 && b > last + 1) {
                // Bands dropped between: their run collapses to the band before
                // them; the space below them is the space before this band.
                map.add(bands[size_t(b) - 1].bottom, lastBottom);
            }
            map.add(band.top, at.top);
            map.add(band.bottom, at.top + at.height);
            last = b;
            lastBottom = at.top + at.height;
        }
        const double from = pageTop[size_t(p)];
        const double to = pageTop[size_t(p) + 1];
        // Runs of dropped bands: none of their lines are drawn, from the band
        // before them on; the ruling below them closes what was kept, unless
        // the run ends a page of the sheet, which goes with all its lines.
        std::vector<std::pair<double, double>> dropped;
        for (size_t b = 0; b < bands.size(); ++b) {
            if (kept[b])
                continue;
            size_t e = b;
            while (e + 1 < bands.size() && !kept[e + 1])
                ++e;
            // Whether the run reaches the end of its section; its end is then the top of the next
            // section, or without limit on the last one.
            const bool endsPage = e + 1 >= bands.size() || bands[e + 1].section != bands[e].section;
            const double end = !endsPage ? bands[e].bottom : e + 1 < bands.size() ? bands[e + 1].top : 1e12;
            // Begins at the bottom of the band before the run, so lines in the space between go
            // too, but not across a section's border.
            const double begin = b > 0 && bands[b - 1].section == bands[b].section ? bands[b - 1].bottom : bands[b].top;
            dropped.emplace_back(begin, end);
            // Continues after the run; the loop's own step moves past its last band.
            b = e;
        }
        // Only a line wholly inside a run disappears. One that reaches beyond it, such as a side
        // ruling of the table, is drawn and shortened by the map.
        const auto inDropped = [&dropped](double a, double b) {
            return std::any_of(dropped.begin(), dropped.end(),
                [&](const std::pair<double, double>& d) { return a >= d.first && b <= d.second; });
        };

        for (size_t s = 0; s < sheet.sections().size(); ++s) {
            const SheetSection& section = sheet.sections()[s];
            for (size_t i = 0; i < section.page->controls.size(); ++i) {
                const ControlLayout& c = section.page->controls[i];
                if (!TemplateSheet::printed(c))
                    continue;
                if (c.kind == ControlKind::Line) {
                    double y1 = c.line.y1() + section.top;
                    double y2 = c.line.y2() + section.top;
                    const double lo = std::min(y1, y2);
                    const double hi = std::max(y1, y2);
                    // A line exactly at the next page's top belongs to that page, so it is not
                    // drawn on both.
                    if (hi < from || lo >= to || inDropped(lo, hi))
                        continue;
                    // A ruling across a page break is drawn in parts: one from 500 to 3000 with a
                    // break at 2000 gives 500 to 1999 on the first page and 2000 to 3000 on the
                    // second.
                    y1 = std::clamp(y1, from, to - 1);
                    y2 = std::clamp(y2, from, to - 1);
                    const double py1 = std::min(map(y1), paper.pageHeight);
                    const double py2 = std::min(map(y2), paper.pageHeight);
                    // A horizontal line is drawn wherever it falls; another one that the map has
                    // squeezed to half a twip or less is left out, or it would show as a dot.
                    if (lo == hi || std::abs(py2 - py1) > 0.5)
                        painter.drawLine(QPointF(c.line.x1(), py1), QPointF(c.line.x2(), py2));
                    continue;
                }
                const int b = layout.bandOf(int(s), int(i));
                if (b < 0 || !kept[size_t(b)])
                    continue;
                // The top of the band, not of the control, decides the page, so the controls of a
                // band stay together.
                const double top = bands[size_t(b)].top;
                if (top < from || top >= to)
                    continue;
                const QRect r = c.geometry.translated(0, section.top);
                // Both edges go through the map, so a room grows with a stretched band. top +
                // height is used because QRect::bottom() is one less.
                const auto mapped = [&map](const QRect& rect) {
                    const double t = map(rect.top());
                    return QRectF(rect.left(), t, rect.width(), map(rect.top() + rect.height()) - t);
                };
                const Placed& f = fits[s][i];
                const QRectF textRoom = mapped(layout.textRoom(int(s), int(i))).translated(f.dx, 0);
                switch (c.kind) {
                case ControlKind::Label:
                    if (!f.shifts.empty()) {
                        // The text in pieces, each moved on past the values before it.
                        const QString& line = f.text.lines.front();
                        const QFontMetricsF& m = f.text.face->metrics;
                        const double x0
                            = c.alignment == 1 ? textRoom.right() - m.horizontalAdvance(line) : textRoom.left();
                        qsizetype at = 0;
                        double moved = 0;
                        for (size_t k = 0; k <= f.shifts.size(); ++k) {
                            const qsizetype until = k < f.shifts.size() ? f.shifts[k].first : line.size();
                            const double x = x0 + m.horizontalAdvance(line.left(at)) + moved;
                            drawFit(painter, Fit{f.text.face, {line.mid(at, until - at)}},
                                QRectF(x, textRoom.top(), paper.pageWidth, textRoom.height()), 0);
                            if (k < f.shifts.size())
                                moved += f.shifts[k].second;
                            at = until;
                        }
                        break;
                    }
                    drawFit(painter, f.text, textRoom, c.alignment);
                    break;
                case ControlKind::TextBox:
                case ControlKind::ComboBox:
                    // A hosted value's stretch was measured before the label itself moved on, so
                    // the label's dx is added here.
                    drawFit(painter, f.text,
                        f.host >= 0 ? QRectF(f.hostLeft + fits[s][size_t(f.host)].dx, textRoom.top(),
                                          f.hostRight - f.hostLeft, textRoom.height())
                                    : textRoom,
                        c.alignment);
                    break;
                case ControlKind::CheckBox:
                case ControlKind::OptionButton: {
                    const QRectF& room = textRoom;
                    drawFit(painter, f.text, room, 0);
                    // The same width that was taken off the caption's room when it was set, so it
                    // starts right after the mark.
                    drawFit(painter, f.caption, room.adjusted(f.markWidth, 0, 0, 0), 0);
                    break;
                }
                case ControlKind::Image: {
                    const QRectF cell = mapped(r);
                    variable.resize(2);
                    variable.append(c.name);
                    // Several pictures may belong to one control; each that loads is drawn from
                    // the cell's upper left corner.
                    for (const PictureFill& pic : filled.pictures) {
                        if (pic.variable != variable || !pictures_)
                            continue;
                        const QImage image = pictures_(pic.picture);
                        if (image.isNull() || image.width() <= 0 || image.height() <= 0)
                            continue;
                        const double aspect = double(image.width()) / image.height();
                        double w = pic.width * kTwipsPerMm;
                        double h = pic.height * kTwipsPerMm;
                        // A negative size is derived from the other by the image's proportions: a
                        // height of 30 mm for an image of 800 × 600 gives a width of 40 mm.
                        if (pic.width < 0)
                            w = h * aspect;
                        if (pic.height < 0)
                            h = w / aspect;
                        // Within the cell as printed, its rows tightened.
                        if (h > cell.height() && h > 0) {
                            // The width is scaled first, as it needs the old height.
                            w *= cell.height() / h;
                            h = cell.height();
                        }
                        painter.drawImage(QRectF(cell.left(), cell.top(), w, h), image);
                    }
                    break;
                }
                case ControlKind::Line:
                case ControlKind::CommandButton:
                    break;
                }
            }
        }
        painter.restore();
    }
    return placed.pages;
}

// A face starts a new page unless nothing has been printed yet. One count per sheet is appended to
// faces, in the order of sheets, so a caller can pair the two by index.
int SheetPainter::paint(
    QPainter& painter, QPagedPaintDevice& device, const std::vector<FilledSheet>& sheets, std::vector<int>* faces)
{
    int pages = 0;
    for (const FilledSheet& filled : sheets) {
        const int n = paintFace(painter, device, filled, pages == 0);
        pages += n;
        if (faces)
            faces->push_back(n);
    }
    return pages;
}

} // namespace q3
