#include "masters/ui/frmCalendar.h"

#include "masters/ui/PickDialogSupport.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace q3 {

frmCalendar::frmCalendar(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , MonthView1_(new QCalendarWidget(this))
    , cmdOK_(new QPushButton(QStringLiteral("OK"), this))
    , cmdCancel_(new QPushButton(QStringLiteral("キャンセル"), this))
    , tmrWait_(CreateWaitTimer(this, [this] { tmrWait_Timer(); }))
{
    setObjectName(QStringLiteral("frmCalendar"));
    setWindowTitle(QStringLiteral("日付の選択"));
    MonthView1_->setObjectName(QStringLiteral("MonthView1"));
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));

    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    MonthView1_->setLocale(japanese);
    MonthView1_->setFirstDayOfWeek(Qt::Sunday);
    MonthView1_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthView1_->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    MonthView1_->setMinimumSize(TwipsSize(this, 4950, 2310));
    // Dates are written in 令和; its first day is the earliest a row can hold.
    MonthView1_->setMinimumDate(EarliestDate());
    cmdOK_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    auto* column = new QVBoxLayout(this);
    column->addWidget(MonthView1_);
    column->addLayout(buttons);
    FixDialogSize(this, 5175, 3000);

    setTabOrder(MonthView1_, cmdOK_);
    setTabOrder(cmdOK_, cmdCancel_);

    // The calendar's table tells a double-click from Enter only by its events.
    if (auto* view = MonthView1_->findChild<QAbstractItemView*>()) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
    connect(MonthView1_, &QCalendarWidget::clicked, this, &frmCalendar::MonthView1_Click);
    connect(MonthView1_, &QCalendarWidget::activated, this, &frmCalendar::MonthView1_Activated);
    connect(cmdOK_, &QPushButton::clicked, this, &frmCalendar::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmCalendar::cmdCancel_Click);
}

void frmCalendar::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    if (DateValue_.isValid()) {
        MonthView1_->setSelectedDate(DateValue_);
        MonthView1_->setCurrentPage(DateValue_.year(), DateValue_.month());
    }
}

void frmCalendar::setVisible(bool visible)
{
    if (visible) {
        Load();
        CentreOnScreen(this);
    }
    QDialog::setVisible(visible);
}

void frmCalendar::reject()
{
    cmdCancel_Click();
}

bool frmCalendar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        doubleClicked_ = true;
    else if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
        doubleClicked_ = false;
    return QDialog::eventFilter(watched, event);
}

void frmCalendar::MonthView1_Click()
{
    cmdOK_->setFocus(Qt::MouseFocusReason);
}

void frmCalendar::MonthView1_Activated()
{
    if (!doubleClicked_) {
        // Enter in the calendar goes to the default button.
        cmdOK_->click();
        return;
    }
    doubleClicked_ = false;
    Result_ = QDialog::Accepted;
    DateValue_ = MonthView1_->selectedDate();
    tmrWait_->start();
}

void frmCalendar::tmrWait_Timer()
{
    tmrWait_->stop();
    done(Result_);
}

void frmCalendar::cmdOK_Click()
{
    tmrWait_->stop();
    Result_ = QDialog::Accepted;
    DateValue_ = MonthView1_->selectedDate();
    done(Result_);
}

void frmCalendar::cmdCancel_Click()
{
    tmrWait_->stop();
    Result_ = QDialog::Rejected;
    done(Result_);
}

} // namespace q3
