#pragma once

#include <QSize>

#include <functional>

class QDialog;
class QTimer;
class QWidget;

namespace q3 {

// The wait between a pick by double-click and the closing of a pick dialog, so
// that the user sees the picked line selected.
constexpr int PickCloseDelayMs = 150;

// The dialog's stopped timer "tmrWait": it fires once, PickCloseDelayMs after
// start(), and then runs onTimeout.
QTimer* CreateWaitTimer(QDialog* dialog, const std::function<void()>& onTimeout);

// A size given in twips, in pixels at the widget's logical dpi.
QSize TwipsSize(const QWidget* widget, int width, int height);
int TwipsWidth(const QWidget* widget, int width);

// Fixes a dialog's size to its layout's, and at least to the client size the
// dialog is drawn with (in twips).
void FixDialogSize(QDialog* dialog, int clientWidth, int clientHeight);

// Places a window at the centre of the available area of its screen.
void CentreOnScreen(QWidget* window);

} // namespace q3
