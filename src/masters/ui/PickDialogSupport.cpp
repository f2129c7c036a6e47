#include "masters/ui/PickDialogSupport.h"

#include "platform/Twips.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTimer>

namespace q3 {

QTimer* CreateWaitTimer(QDialog* dialog, const std::function<void()>& onTimeout)
{
    auto* timer = new QTimer(dialog);
    timer->setObjectName(QStringLiteral("tmrWait"));
    timer->setInterval(PickCloseDelayMs);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, dialog, onTimeout);
    return timer;
}

QSize TwipsSize(const QWidget* widget, int width, int height)
{
    const double dpiX = widget->logicalDpiX() > 0 ? widget->logicalDpiX() : 96.0;
    const double dpiY = widget->logicalDpiY() > 0 ? widget->logicalDpiY() : 96.0;
    return QSize(twipsToPixels(width, dpiX), twipsToPixels(height, dpiY));
}

int TwipsWidth(const QWidget* widget, int width)
{
    return TwipsSize(widget, width, 0).width();
}

void FixDialogSize(QDialog* dialog, int clientWidth, int clientHeight)
{
    QSize size = TwipsSize(dialog, clientWidth, clientHeight);
    if (dialog->layout())
        size = size.expandedTo(dialog->layout()->totalSizeHint());
    dialog->setFixedSize(size);
}

void CentreOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace q3
