#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QPushButton;
class QTimer;

namespace q3 {

// The date dialog "日付の選択": a month calendar that shows a given date and
// returns the date the user picks.
//
// Caller: construct, setDateValue(), exec(); on Result() Accepted read DateValue().
class frmCalendar : public QDialog {
    Q_OBJECT
public:
    explicit frmCalendar(QWidget* parent = nullptr);

    // The earliest date offered: 令和元年5月1日.
    static QDate EarliestDate() { return QDate(2019, 5, 1); }

    // On entry the date to show (an invalid date leaves the calendar on
    // today); after a pick the picked date.
    QDate DateValue() const { return DateValue_; }
    void setDateValue(const QDate& date) { DateValue_ = date; }

    // Accepted when a date was picked, Rejected otherwise.
    QDialog::DialogCode Result() const { return Result_; }

    // Sets the calendar to DateValue(); runs once, at the latest when shown.
    void Load();

    QCalendarWidget* MonthView1() const { return MonthView1_; }

    void setVisible(bool visible) override;
    // Esc is the cancel button.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MonthView1_Click();
    void MonthView1_Activated();
    void cmdOK_Click();
    void cmdCancel_Click();
    void tmrWait_Timer();

    QCalendarWidget* MonthView1_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
    QTimer* tmrWait_;

    QDate DateValue_;
    QDialog::DialogCode Result_ = QDialog::Rejected;
    bool loaded_ = false;
    bool doubleClicked_ = false;
};

} // namespace q3
