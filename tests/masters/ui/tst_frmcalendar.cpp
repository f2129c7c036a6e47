#include "masters/ui/frmCalendar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace q3;

namespace {

QPushButton* button(const QWidget* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QLatin1String(name));
}

QAbstractItemView* dayTable(const frmCalendar* d)
{
    return d->MonthView1()->findChild<QAbstractItemView*>();
}

// The centre of the cell showing a day that occurs once in the month grid
// (13 … 22).
QPoint dayCentre(const QAbstractItemView* view, int day)
{
    const QAbstractItemModel* model = view->model();
    for (int row = 1; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (index.data().toInt() == day)
                return view->visualRect(index).center();
        }
    }
    return QPoint(-1, -1);
}

} // namespace

class TestFrmCalendar : public QObject {
    Q_OBJECT

    std::unique_ptr<frmCalendar> dialog_;

    frmCalendar* open(const QDate& date)
    {
        dialog_ = std::make_unique<frmCalendar>();
        dialog_->setDateValue(date);
        dialog_->show();
        if (!QTest::qWaitForWindowExposed(dialog_.get()))
            return nullptr;
        return dialog_.get();
    }

private Q_SLOTS:
    void cleanup() { dialog_.reset(); }

    void looksLikeItsPart()
    {
        frmCalendar* d = open(QDate(2021, 3, 31));
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("日付の選択"));
        QVERIFY(!d->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(button(d, "cmdOK")->text(), QStringLiteral("OK"));
        QCOMPARE(button(d, "cmdCancel")->text(), QStringLiteral("キャンセル"));
        QVERIFY(button(d, "cmdOK")->isDefault());
        QCOMPARE(d->Result(), QDialog::Rejected);
        button(d, "cmdOK")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button(d, "cmdOK"), Qt::Key_Tab);
        QCOMPARE(d->focusWidget(), button(d, "cmdCancel"));
        if (!qEnvironmentVariableIsEmpty("Q3_SCREENSHOTS"))
            QVERIFY(d->grab().save(qEnvironmentVariable("Q3_SCREENSHOTS") + "/frmCalendar.png"));
    }

    void showsTheGivenDate()
    {
        frmCalendar* d = open(QDate(2021, 3, 31));
        QVERIFY(d);
        QCOMPARE(d->MonthView1()->selectedDate(), QDate(2021, 3, 31));
        QCOMPARE(d->MonthView1()->yearShown(), 2021);
        QCOMPARE(d->MonthView1()->monthShown(), 3);
        QTest::mouseClick(button(d, "cmdOK"), Qt::LeftButton);
        QCOMPARE(d->Result(), QDialog::Accepted);
        QCOMPARE(d->DateValue(), QDate(2021, 3, 31));
        QVERIFY(!d->isVisible());
    }

    // Rows are written in 令和: nothing before its first day can be picked.
    void earliestDateIsReiwaOne()
    {
        frmCalendar* d = open(QDate(2019, 3, 31));
        QVERIFY(d);
        QCOMPARE(d->MonthView1()->minimumDate(), QDate(2019, 5, 1));
        QCOMPARE(d->MonthView1()->selectedDate(), QDate(2019, 5, 1));
        QAbstractItemView* view = dayTable(d);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Left);
        QTest::keyClick(view, Qt::Key_Up);
        QTest::keyClick(view, Qt::Key_PageUp);
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(d->Result(), QDialog::Accepted);
        QCOMPARE(d->DateValue(), QDate(2019, 5, 1));
    }

    void noDateOpensOnToday()
    {
        frmCalendar* d = open(QDate());
        QVERIFY(d);
        QCOMPARE(d->MonthView1()->selectedDate(), QDate::currentDate());
    }

    void clickThenEnterPicksTheDay()
    {
        frmCalendar* d = open(QDate(2021, 3, 31));
        QVERIFY(d);
        QAbstractItemView* view = dayTable(d);
        QVERIFY(view);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, dayCentre(view, 15));
        QCOMPARE(d->MonthView1()->selectedDate(), QDate(2021, 3, 15));
        QCOMPARE(d->focusWidget(), button(d, "cmdOK"));
        QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        QCOMPARE(d->Result(), QDialog::Accepted);
        QCOMPARE(d->DateValue(), QDate(2021, 3, 15));
        QVERIFY(!d->isVisible());
    }

    void enterInTheCalendarIsOk()
    {
        frmCalendar* d = open(QDate(2021, 3, 31));
        QVERIFY(d);
        QAbstractItemView* view = dayTable(d);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(d->Result(), QDialog::Accepted);
        QCOMPARE(d->DateValue(), QDate(2021, 4, 1));
        QVERIFY(!d->isVisible()); // at once, without the double-click's wait
    }

    void doubleClickPicksAfterDelay()
    {
        frmCalendar* d = open(QDate(2021, 3, 31));
        QVERIFY(d);
        QAbstractItemView* view = dayTable(d);
        const QPoint at = dayCentre(view, 20);
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
        auto* timer = d->findChild<QTimer*>(QStringLiteral("tmrWait"));
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 150);
        QCOMPARE(d->Result(), QDialog::Accepted);
        QCOMPARE(d->DateValue(), QDate(2021, 3, 20));
        QVERIFY(d->isVisible());
        QTRY_VERIFY(!d->isVisible());
    }

    void cancelKeepsTheDate_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("キャンセル") << false;
        QTest::newRow("Esc") << true;
    }
    void cancelKeepsTheDate()
    {
        QFETCH(bool, byKey);
        frmCalendar d;
        d.setDateValue(QDate(2021, 3, 31));
        QTimer::singleShot(0, &d, [&] {
            QAbstractItemView* view = dayTable(&d);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, dayCentre(view, 15));
            if (byKey)
                QTest::keyClick(d.focusWidget(), Qt::Key_Escape);
            else
                QTest::mouseClick(button(&d, "cmdCancel"), Qt::LeftButton);
        });
        QCOMPARE(d.exec(), QDialog::Rejected);
        QCOMPARE(d.Result(), QDialog::Rejected);
        QCOMPARE(d.DateValue(), QDate(2021, 3, 31));
    }
};

QTEST_MAIN(TestFrmCalendar)
#include "tst_frmcalendar.moc"
