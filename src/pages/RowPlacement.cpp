#include "pages/RowPlacement.h"

#include <QJsonArray>

#include <algorithm>

namespace q3 {

namespace {

constexpr int FieldHeight = 300;
constexpr int LabelHeight = 240;
constexpr int ImageSize = 1500;
constexpr int RuleSpace = 120;

int defaultHeight(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Label:
        return LabelHeight;
    case ControlKind::Image:
        return ImageSize;
    case ControlKind::Line:
        return 0;
    default:
        return FieldHeight;
    }
}

// The page font (Noto Sans CJK JP, 9 point) in twips: a half-width digit is
// 100 (6.66 pixels at 96 dpi). A box's frame, text margins and caret take 9
// pixels, 135 twips.
constexpr int HalfWidth = 100;
constexpr int BoxFrame = 135;
// Boxes up to this length hold codes, postal codes, telephone numbers and
// grades: half-width characters.
constexpr int ShortLength = 16;

bool halfWidthBox(const ControlLayout& c)
{
    return c.dataFormat.type >= 0 || c.maxLength <= ShortLength;
}

// The width a short or number box needs to show len half-width characters whole.
int boxWidth(const ControlLayout& c)
{
    return c.maxLength * HalfWidth + BoxFrame;
}

int defaultWidth(const ControlLayout& c, const RowPlacement::Grid& grid)
{
    const auto preset = grid.widths.constFind(kindKey(c.kind));
    if (preset != grid.widths.cend())
        return *preset;
    // Longer boxes (names, addresses) take the room of len characters less the
    // gap between two fields: two of length 30 side by side end where one of
    // length 60 ends.
    const int chars = c.maxLength <= 0 ? 1800
        : halfWidthBox(c)               ? boxWidth(c)
                                        : std::max(c.maxLength * HalfWidth - 60, 420);
    switch (c.kind) {
    case ControlKind::TextBox:
        return chars;
    case ControlKind::ComboBox:
        return chars + 300;
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
        return RowPlacement::textWidth(c.caption) + 390;
    case ControlKind::CommandButton:
        return std::max(RowPlacement::textWidth(c.caption) + 360, 600);
    case ControlKind::Label:
        return RowPlacement::textWidth(c.caption) + 30;
    case ControlKind::Image:
        return ImageSize;
    case ControlKind::Line:
        return 0;
    }
    return 0;
}

} // namespace

RowPlacement::RowPlacement(ValueReader* read)
    : read_(read)
{
}

int RowPlacement::textWidth(const QString& text)
{
    int w = 0;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u >= 0xFF61 && u <= 0xFF9F)
            w += 90;
        else if (u < 0x1100)
            w += 100;
        else
            w += 180;
    }
    return w;
}

void RowPlacement::readPage(const QJsonObject& page, int pageWidth)
{
    pageWidth_ = pageWidth;
    const QJsonObject g = page.value(QLatin1String("grid")).toObject();
    const auto intOf = [&](const char* key, int* target) {
        if (g.contains(QLatin1String(key))) {
            if (auto n = read_->toInt(g.value(QLatin1String(key)), QStringLiteral("grid.") + QLatin1String(key)))
                *target = *n;
        }
    };
    intOf("left", &grid_.left);
    intOf("top", &grid_.top);
    intOf("rowHeight", &grid_.rowHeight);
    intOf("gap", &grid_.gap);
    const QJsonObject widths = g.value(QLatin1String("widths")).toObject();
    for (auto it = widths.begin(); it != widths.end(); ++it) {
        if (auto n = read_->toInt(it.value(), QStringLiteral("grid.widths.") + it.key()))
            grid_.widths.insert(it.key(), *n);
    }
    const QJsonObject columns = page.value(QLatin1String("columns")).toObject();
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        if (auto n = read_->toInt(it.value(), QStringLiteral("columns.") + it.key()))
            columns_.insert(it.key(), *n);
    }
    y_ = grid_.top;
}

std::optional<int> RowPlacement::columnOf(const QJsonValue& v)
{
    if (v.isString()) {
        const auto it = columns_.constFind(v.toString());
        if (it != columns_.cend())
            return *it;
    }
    return read_->toInt(v, QStringLiteral("x (a number or a column name)"));
}

void RowPlacement::finishRow()
{
    if (rowOpen_)
        y_ += rowHeight_;
    rowOpen_ = false;
}

void RowPlacement::openRow(const QJsonObject& marker)
{
    finishRow();
    if (marker.contains(QLatin1String("gap")))
        y_ += read_->toInt(marker.value(QLatin1String("gap")), QStringLiteral("row gap")).value_or(0);
    rowHeight_ = grid_.rowHeight;
    if (marker.contains(QLatin1String("h")))
        rowHeight_ = read_->toInt(marker.value(QLatin1String("h")), QStringLiteral("row h")).value_or(rowHeight_);
    x_ = grid_.left;
    if (marker.contains(QLatin1String("x")))
        x_ = columnOf(marker.value(QLatin1String("x"))).value_or(x_);
    rowTop_ = y_;
    rowOpen_ = true;
}

void RowPlacement::placeLine(ControlLayout& c, const QJsonValue& head)
{
    if (head.isArray()) {
        const QJsonArray a = head.toArray();
        if (a.size() != 4) {
            read_->fail(c.name + QStringLiteral(": a line needs [x1, y1, x2, y2]"));
            return;
        }
        int v[4] = {};
        for (int i = 0; i < 4; ++i)
            v[i] = read_->toInt(a.at(i), c.name + QStringLiteral(" end point")).value_or(0);
        c.line = QLine(v[0], v[1], v[2], v[3]);
    } else {
        // A ruling between rows, across the page.
        finishRow();
        const int y = y_ + RuleSpace / 2;
        c.line = QLine(0, y, pageWidth_ - 60, y);
        y_ += RuleSpace;
    }
    c.geometry = QRect(QPoint(std::min(c.line.x1(), c.line.x2()), std::min(c.line.y1(), c.line.y2())),
        QPoint(std::max(c.line.x1(), c.line.x2()), std::max(c.line.y1(), c.line.y2())));
}

void RowPlacement::place(ControlLayout& c, const QJsonObject& o)
{
    if (o.contains(QLatin1String("at"))) {
        const QJsonArray a = o.value(QLatin1String("at")).toArray();
        if (a.size() < 3 || a.size() > 4) {
            read_->fail(c.name + QStringLiteral(": at must be [left, top, width] or [left, top, width, height]"));
            return;
        }
        const int left = read_->toInt(a.at(0), c.name + QStringLiteral(" left")).value_or(0);
        const int top = read_->toInt(a.at(1), c.name + QStringLiteral(" top")).value_or(0);
        const int width = read_->toInt(a.at(2), c.name + QStringLiteral(" width")).value_or(0);
        const int height = a.size() == 4 ? read_->toInt(a.at(3), c.name + QStringLiteral(" height")).value_or(0)
                                         : defaultHeight(c.kind);
        c.geometry = QRect(left, top, width, height);
        return;
    }
    if (!rowOpen_)
        openRow(QJsonObject());
    int left = x_;
    if (o.contains(QLatin1String("x")))
        left = columnOf(o.value(QLatin1String("x"))).value_or(left);
    int width = defaultWidth(c, grid_);
    if (o.contains(QLatin1String("w"))) {
        width = read_->toInt(o.value(QLatin1String("w")), c.name + QStringLiteral(" w")).value_or(width);
        // A stated width is a least one: a short box still shows its value whole.
        if (c.kind == ControlKind::TextBox && c.maxLength > 0 && halfWidthBox(c))
            width = std::max(width, boxWidth(c));
    }
    int height = defaultHeight(c.kind);
    if (o.contains(QLatin1String("h")))
        height = read_->toInt(o.value(QLatin1String("h")), c.name + QStringLiteral(" h")).value_or(height);
    // Keep inside the page: a field wider than the room left ends at the margin.
    width = std::max(15, std::min(width, pageWidth_ - grid_.left - left));
    const int top = rowTop_ + std::max(0, (rowHeight_ - height) / 2);
    if (height > rowHeight_)
        rowHeight_ = height;
    c.geometry = QRect(left, top, width, height);
    c.rowPlaced = true;
    x_ = left + width + grid_.gap;
}

} // namespace q3
