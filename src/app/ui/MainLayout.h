#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

namespace q3::MainLayout {

// Lengths of the main window's layout, in twips unless named otherwise.
inline constexpr double SplitterStart = 2700; // tree pane width at start-up
inline constexpr double SplitterGap = 60; // between tree pane and page pane: the splitter's handle
inline constexpr double SplitterMargin = 120; // closest the splitter comes to either edge
inline constexpr double PaneInset = 60; // the tree view stays this far inside its pane
inline constexpr double MinWindowWidth = 2000; // outer width of the main window
inline constexpr double MinPlacedHeight = 2000; // outer height of a window placed from the settings
inline constexpr double TitleBarHeight = 300; // the band at the top of a window that holds its title bar
inline constexpr double TitleBarShown = 1500; // the least width of that band a screen must show
inline constexpr double TrackMargin = 900; // a focused field is brought this far into view
inline constexpr int DefaultWidthPixels = 740;
inline constexpr int DefaultHeightPixels = 460;
inline constexpr int WheelNotch = 120;

// Nearest whole number, a half to the even number.
int roundHalfEven(double v);

// The vertical scroll value that brings a field (top, height in page twips)
// into view; scrolledOff is the height above the visible part, paneHeight the
// page pane's full height. Returns value when the field's bottom is in view.
int trackScroll(int value, int min, int max, double scrolledOff, double top, double height, double paneHeight,
    double twipsPerPixelY);

// The vertical scroll value after a wheel delta (120 a notch, positive away
// from the user), kept within min and max.
int doScroll(int value, int delta, int min, int max);

// The main window's outer rectangle from the stored texts of "MainWidth",
// "MainHeight", "MainLeft" and "MainTop" (nothing when a key is absent), on a
// screen of the given size; everything in twips. A text that is no number or
// lies far outside any desktop counts as absent. The rectangle is then kept on
// the screens' available areas (availableTwips, one a screen) by keepOnScreens.
struct Placement {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool centred = false;
};
Placement mainPlacement(const std::optional<QString>& width, const std::optional<QString>& height,
    const std::optional<QString>& left, const std::optional<QString>& top, const QRectF& screenTwips,
    const QList<QRectF>& availableTwips, double twipsPerPixelX, double twipsPerPixelY);

// An outer rectangle (twips) kept on the screens' available areas (one a
// screen): no smaller than MinWindowWidth by MinPlacedHeight, no larger than
// the desktop they span and inside it, and with its title bar band shown by
// one of the screens, at least TitleBarShown wide; a window whose band no
// screen shows is kept inside the screen nearest its top left corner.
QRectF keepOnScreens(const QRectF& outer, const QList<QRectF>& availableTwips);

// A length as it is stored: the decimal text of a single-precision number.
QString twipsText(double twips);

} // namespace q3::MainLayout
