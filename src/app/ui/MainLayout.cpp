#include "app/ui/MainLayout.h"

#include "platform/Numbers.h"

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

} // namespace

int roundHalfEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

PaneGeometry arrangePanes(const PaneInput& in)
{
    PaneGeometry g;
    const double h = in.height;
    const double x = in.splitterX;

    g.treePane = QRectF(0, 0, x, h);
    g.splitter = QRectF(x, 0, SplitterWidth, h);
    const double paneW = in.width - x - SplitterGap;
    g.pagePane = QRectF(x + SplitterGap, 0, paneW, h);
    g.treeView = QRectF(0, 0, x - PaneInset, h - PaneInset);

    g.hBar = QRectF(0, h - in.hBarHeight - PaneInset, paneW - in.vBarWidth - PaneInset, in.hBarHeight);
    g.vBar = QRectF(paneW - in.vBarWidth - PaneInset, 0, in.vBarWidth, h - in.hBarHeight - PaneInset);
    g.corner = QRectF(paneW - in.vBarWidth - PaneInset, h - in.hBarHeight - PaneInset, in.vBarWidth, in.hBarHeight);

    g.h.max = roundHalfEven((in.canvasWidth - paneW) / in.twipsPerPixelX);
    g.h.largeChange = roundHalfEven(paneW / in.twipsPerPixelX);
    g.h.smallChange = roundHalfEven(g.h.largeChange / 10.0);
    g.v.max = roundHalfEven((in.canvasHeight - h) / in.twipsPerPixelY);
    g.v.largeChange = roundHalfEven(h / in.twipsPerPixelY);
    g.v.smallChange = roundHalfEven(g.v.largeChange / 10.0);

    g.vBarVisible = h < in.canvasHeight;
    g.hBarVisible = paneW < in.canvasWidth;

    if (!g.hBarVisible) {
        g.vBar.setHeight(h - PaneInset);
        g.cornerVisible = false;
    } else if (!g.vBarVisible) {
        g.hBar.setWidth(paneW - PaneInset);
        g.cornerVisible = false;
    } else {
        g.cornerVisible = true;
        g.v.max = roundHalfEven((in.canvasHeight - h + in.hBarHeight) / in.twipsPerPixelY);
        g.h.max = roundHalfEven((in.canvasWidth - paneW + in.vBarWidth) / in.twipsPerPixelX);
    }
    return g;
}

double clampSplitter(double pos, double innerWidth)
{
    if (pos < SplitterMargin)
        return SplitterMargin;
    if (pos >= innerWidth - SplitterMargin)
        return innerWidth - SplitterMargin;
    return pos;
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
    const QRectF& desktopTwips, double twipsPerPixelX, double twipsPerPixelY)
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
    if (desktopTwips.isValid()) {
        p.width = keepWithin(p.width, 0, desktopTwips.width());
        p.height = keepWithin(p.height, 0, desktopTwips.height());
        p.left = keepWithin(p.left, desktopTwips.left(), desktopTwips.left() + desktopTwips.width() - p.width);
        p.top = keepWithin(p.top, desktopTwips.top(), desktopTwips.top() + desktopTwips.height() - p.height);
    }
    return p;
}

QString twipsText(double twips)
{
    return QString::number(static_cast<float>(twips), 'g', 7);
}

} // namespace q3::MainLayout
