#include "app/ui/frmSplash.h"

#include "platform/ui/Pictures.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace q3 {

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , frame1_(new QFrame(this))
    , imgLogo_(new QLabel(frame1_))
    , timer1_(new QTimer(this))
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    imgLogo_->setObjectName(QStringLiteral("imgLogo"));
    timer1_->setObjectName(QStringLiteral("Timer1"));

    frame1_->setFrameShape(QFrame::Box);
    imgLogo_->setPixmap(ProgramPixmap(QStringLiteral("logo")));
    imgLogo_->setAlignment(Qt::AlignCenter);

    auto* frameLayout = new QVBoxLayout(frame1_);
    frameLayout->setContentsMargins(24, 24, 24, 24);
    frameLayout->addWidget(imgLogo_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(frame1_);
    setFixedSize(sizeHint());

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }

    // A click on the logo stays there: the logo has no action of its own.
    imgLogo_->installEventFilter(this);
    frame1_->installEventFilter(this);

    timer1_->setInterval(3000);
    connect(timer1_, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
    timer1_->start();
}

void frmSplash::ShowSplash()
{
    show();
    raise();
    splashShown_ = true;
}

void frmSplash::Timer1_Timer()
{
    closeIfShown();
}

void frmSplash::keyPressEvent(QKeyEvent* event)
{
    closeIfShown();
    event->accept();
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event)
{
    const bool mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
        || event->type() == QEvent::MouseButtonDblClick;
    if (mouse && watched == imgLogo_) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && watched == frame1_
        && frame1_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        closeIfShown();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmSplash::closeIfShown()
{
    if (splashShown_)
        close();
}

} // namespace q3
