#include "app/ui/MainLayout.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace q3::MainLayout {
namespace {

// A stored length is a single-precision number; one beyond its range is no
// length, and is refused before the conversion.
constexpr double PlacementLimit = std::numeric_limits<float>::max();

std::optional<double> toSingle(const QString& text)
{
    const std::optional<double> d = NumberFromText(text);
    if (!d || !(std::abs(*d) <= PlacementLimit))
        return std::nullopt;
    return static_cast<double>(static_cast<float>(*d));
}

// v kept within [low, high]; low where the range is empty.
double keepWithin(double v, double low, double high)
{
    return v > high ? (high < low ? low : high) : v < low ? low : v;
}

// p's size no larger than area's, then p moved inside area.
void keepInside(Placement* p, const QRectF& area, double minWidth, double minHeight)
{
    p->width = keepWithin(p->width, minWidth, area.width());
    p->height = keepWithin(p->height, minHeight, area.height());
    p->left = keepWithin(p->left, area.left(), area.left() + area.width() - p->width);
    p->top = keepWithin(p->top, area.top(), area.top() + area.height() - p->height);
}

// Whether one of the areas shows enough of p's title bar band.
bool titleShown(const Placement& p, const QList<QRectF>& areas)
{
    const QRectF band(p.left, p.top, p.width, TitleBarHeight);
    const double wanted = std::min(p.width, TitleBarShown);
    for (const QRectF& area : areas) {
        const QRectF shown = band.intersected(area);
        if (shown.width() >= wanted && shown.height() >= std::min(band.height(), area.height()))
            return true;
    }
    return false;
}

// The distance from point to the nearest point of area.
double distance(const QPointF& point, const QRectF& area)
{
    const double dx = std::max({area.left() - point.x(), 0.0, point.x() - area.right()});
    const double dy = std::max({area.top() - point.y(), 0.0, point.y() - area.bottom()});
    return std::hypot(dx, dy);
}

} // namespace

int roundHalfEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

int trackScroll(int value, int min, int max, double scrolledOff, double top, double height, double paneHeight,
    double twipsPerPixelY)
{
    if (scrolledOff > top) {
        const int v = roundHalfEven((top - TrackMargin) / twipsPerPixelY);
        return v < min ? min : v;
    }
    if (paneHeight + scrolledOff >= top + height)
        return value;
    const int v = roundHalfEven((top + height + TrackMargin - paneHeight) / twipsPerPixelY);
    return v > max ? max : v;
}

int doScroll(int value, int delta, int min, int max)
{
    const qint64 v = static_cast<qint64>(value) - delta;
    if (v <= min)
        return min;
    if (v >= max)
        return max;
    return static_cast<int>(v);
}

Placement mainPlacement(const std::optional<QString>& width, const std::optional<QString>& height,
    const std::optional<QString>& left, const std::optional<QString>& top, const QRectF& screenTwips,
    const QList<QRectF>& availableTwips, double twipsPerPixelX, double twipsPerPixelY)
{
    Placement p;
    const double designedW = DefaultWidthPixels * twipsPerPixelX;
    const double designedH = DefaultHeightPixels * twipsPerPixelY;
    p.width = width ? toSingle(*width).value_or(designedW) : designedW;
    p.height = height ? toSingle(*height).value_or(designedH) : designedH;

    const std::optional<double> l = toSingle(left.value_or(QStringLiteral("-1")));
    const std::optional<double> t = toSingle(top.value_or(QStringLiteral("-1")));
    if (!l || !t || *l == -1 || *t == -1) {
        p.centred = true;
        p.left = screenTwips.left() + (screenTwips.width() - p.width) / 2;
        p.top = screenTwips.top() + (screenTwips.height() - p.height) / 2;
    } else {
        p.left = *l;
        p.top = *t;
    }
    const QRectF kept = keepOnScreens(QRectF(p.left, p.top, p.width, p.height), availableTwips);
    p.left = kept.left();
    p.top = kept.top();
    p.width = kept.width();
    p.height = kept.height();
    return p;
}

QRectF keepOnScreens(const QRectF& outer, const QList<QRectF>& availableTwips)
{
    Placement p;
    p.left = outer.left();
    p.top = outer.top();
    p.width = outer.width();
    p.height = outer.height();
    QList<QRectF> areas;
    QRectF desktop;
    for (const QRectF& area : availableTwips) {
        if (area.isValid()) {
            areas.append(area);
            desktop |= area;
        }
    }
    if (areas.isEmpty()) {
        p.width = std::max(p.width, MinWindowWidth);
        p.height = std::max(p.height, MinPlacedHeight);
    } else {
        keepInside(&p, desktop, MinWindowWidth, MinPlacedHeight);
        if (!titleShown(p, areas)) {
            const QPointF corner(p.left, p.top);
            const auto nearest = std::min_element(areas.cbegin(), areas.cend(),
                [&](const QRectF& a, const QRectF& b) { return distance(corner, a) < distance(corner, b); });
            keepInside(&p, *nearest, MinWindowWidth, MinPlacedHeight);
        }
    }
    return QRectF(p.left, p.top, p.width, p.height);
}

QString twipsText(double twips)
{
    return QString::number(static_cast<float>(twips), 'g', 7);
}

} // namespace q3::MainLayout
