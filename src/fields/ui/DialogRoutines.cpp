#include "fields/ui/DialogRoutines.h"

#include "fields/ui/ControlRoutines.h"
#include "masters/MasterTable.h"
#include "masters/ui/frmCalendar.h"
#include "masters/ui/frmChoice.h"
#include "masters/ui/frmListBox.h"
#include "masters/ui/frmMaster.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace q3 {

namespace {

PickDialogs::Runner& runner()
{
    static PickDialogs::Runner r;
    return r;
}

bool closedWithReturn = false;

// Watches the input while a dialog runs: was the last press the Return key?
class ReturnTracker : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            closedWithReturn = key == Qt::Key_Return || key == Qt::Key_Enter;
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            closedWithReturn = false;
            break;
        default:
            break;
        }
        return false;
    }
};

// A whole number written in decimal digits only.
bool wholeNumber(const QString& text, int* value)
{
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    *value = text.toInt();
    return true;
}

void chooseFrom(const QString& table, QWidget* field)
{
    if (!IsTextControl(field))
        return;
    frmChoice dialog(QApplication::activeWindow());
    dialog.setTable(table);
    dialog.setText(ControlText(field));
    PickDialogs::run(dialog);
    if (dialog.Result() == QDialog::Accepted)
        SetControlText(field, dialog.Text());
}

} // namespace

void PickDialogs::setRunnerForTests(Runner r)
{
    runner() = std::move(r);
}

void PickDialogs::run(QDialog& dialog)
{
    ReturnTracker tracker;
    closedWithReturn = false;
    qApp->installEventFilter(&tracker);
    if (runner())
        runner()(dialog);
    else
        dialog.exec();
    qApp->removeEventFilter(&tracker);
}

bool PickDialogs::takeClosedWithReturn()
{
    const bool r = closedWithReturn;
    closedWithReturn = false;
    return r;
}

QDate ReiwaDate(const QString& year, const QString& month, const QString& day)
{
    int y = 0;
    int m = 0;
    int d = 0;
    if (!wholeNumber(year, &y) || !wholeNumber(month, &m) || !wholeNumber(day, &d) || y < 1)
        return QDate();
    return QDate(y + ReiwaOffset, m, d);
}

void ChooseDate(QWidget* year, QWidget* month, QWidget* day)
{
    frmCalendar dialog(QApplication::activeWindow());
    const QDate shown = ReiwaDate(ControlText(year), ControlText(month), ControlText(day));
    dialog.setDateValue(shown.isValid() ? shown : QDate::currentDate());
    dialog.Load();
    PickDialogs::run(dialog);
    if (dialog.Result() != QDialog::Accepted || !dialog.DateValue().isValid())
        return;
    const QDate picked = dialog.DateValue();
    SetControlText(year, QString::number(picked.year() - ReiwaOffset));
    SetControlText(month, QString::number(picked.month()));
    SetControlText(day, QString::number(picked.day()));
}

void ChooseFromTable(QWidget* field)
{
    if (field)
        chooseFrom(field->property("DataMember").toString(), field);
}

void ChooseBuildingUse(QWidget* field)
{
    chooseFrom(QStringLiteral("TBL_YOUTO"), field);
}

void ChooseCodeFromTable(const QString& table, QWidget* code, QWidget* name)
{
    frmListBox dialog(QApplication::activeWindow());
    dialog.setTable(table);
    dialog.setText(ControlText(code));
    dialog.Load();
    PickDialogs::run(dialog);
    if (dialog.Result() != QDialog::Accepted)
        return;
    const QString line = dialog.Text();
    const qsizetype tab = line.indexOf(u'\t');
    if (tab < 0)
        return;
    SetControlText(code, line.left(tab));
    SetControlText(name, line.mid(tab + 1));
}

void ChooseKubun(QWidget* code, QWidget* name)
{
    ChooseCodeFromTable(QStringLiteral("TBL_KUBUN"), code, name);
}

void ChooseSyuyoto3(QWidget* code, QWidget* name)
{
    ChooseCodeFromTable(QStringLiteral("TBL_SYUYOTO3"), code, name);
}

void ChooseSyuyoto4(QWidget* code, QWidget* name)
{
    ChooseCodeFromTable(QStringLiteral("TBL_SYUYOTO4"), code, name);
}

void SetTargetValue(const PickTarget& target, const QString& value)
{
    if (target.control)
        SetControlText(target.control, value);
    if (target.variable)
        *target.variable = value;
}

QList<int> PartyPickerItems(int kind)
{
    // Record texts: 0 KanaName, 2 OfficeName, 3 Zip, 4 Address, 5 Phone,
    // 6 PersonalType … 11 OfficeNo.
    switch (kind) {
    case int(PartyListKind::Owner):
        return {0, 3, 4, 5};
    case int(PartyListKind::Staff):
        return {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    case int(PartyListKind::Inquiry):
        return {0, 2, 3, 4, 5};
    case int(PartyListKind::Contractor):
        return {0, 2, 3, 4, 5, 7, 8};
    default:
        return {};
    }
}

bool ChooseParty(int kind, QWidget* nameField, const QList<PickTarget>& targets, QString* name,
    const std::function<void(int)>& scrollPage)
{
    if (kind < 1 || kind > 4)
        return false;
    frmMaster dialog(QApplication::activeWindow(), scrollPage);
    dialog.setKind(kind);
    dialog.Load();
    PickDialogs::run(dialog);
    if (dialog.Result() != QDialog::Accepted)
        return false;
    const MasterRecord record = GetMaster(dialog.SelectedTag());
    QString fullName = record.FullName;
    if (kind == int(PartyListKind::Contractor) && !record.IsShow6)
        fullName = QStringLiteral("未定");
    SetControlText(nameField, fullName);
    if (name)
        *name = IsTextControl(nameField) ? ControlText(nameField) : fullName;
    const QList<int> items = PartyPickerItems(kind);
    for (qsizetype i = 0; i < items.size() && i < targets.size(); ++i)
        SetTargetValue(targets.at(i), record.text(items.at(i)));
    return true;
}

} // namespace q3
