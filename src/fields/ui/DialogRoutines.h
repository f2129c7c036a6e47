#pragma once

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QDialog;

namespace q3 {

struct MasterRecord;

// The routines through which a field command button asks the user for a
// value: each opens one pick dialog for one use and, on OK, writes what was
// picked into the fields it was given. A field is written by setting its text,
// so the field's own change handling stores the value. An absent field (null)
// is passed over.

namespace PickDialogs {
// Runs a configured dialog modally and returns when it has closed (by default
// exec()). Tests answer the dialog here, through its own controls, without
// showing it.
using Runner = std::function<void(QDialog& dialog)>;
void setRunnerForTests(Runner runner);
void run(QDialog& dialog);

// Whether the last dialog run was closed with the Return or Enter key: the
// last key or mouse press it received was that key. Reading clears it.
bool takeClosedWithReturn();
} // namespace PickDialogs

// Dates on the sheets are three text fields: the 令和 year (calendar year −
// 2018), the month and the day, as decimal numbers without leading zeros.
inline constexpr int ReiwaOffset = 2018;
// The date the three texts spell; invalid unless they are whole numbers that
// form a date of 令和 1 or later.
QDate ReiwaDate(const QString& year, const QString& month, const QString& day);

// The calendar on the date the fields spell (today when they spell none); on OK
// the picked date's 令和 year, month and day.
void ChooseDate(QWidget* year, QWidget* month, QWidget* day);
// The choice list of the table the field names in its "DataMember", starting
// from the field's text; on OK the field takes the dialog's text.
void ChooseFromTable(QWidget* field);
// The same with the table "TBL_YOUTO".
void ChooseBuildingUse(QWidget* field);
// A code list: on a pick of "code<TAB>name" the code field takes the code and
// the name field the rest after the first TAB. A pick without TAB writes nothing.
void ChooseKubun(QWidget* code, QWidget* name);
void ChooseSyuyoto3(QWidget* code, QWidget* name);
void ChooseSyuyoto4(QWidget* code, QWidget* name);
void ChooseCodeFromTable(const QString& table, QWidget* code, QWidget* name);

// Where a party picker puts one item: a text or combo box of a page, a text
// variable of the caller, both, or neither (the item is dropped).
struct PickTarget {
    QPointer<QWidget> control;
    QString* variable = nullptr;
};

// Sets the control's text and the variable, those that are given.
void SetTargetValue(const PickTarget& target, const QString& value);

// The party picker of a PartyListKind (1 … 4; false for another kind): the
// master list of that kind; on a pick the name field takes FullName (the
// contractor picker writes "未定" for a record without the contractor flag) and
// the targets take the picker's items in order (Owner: KanaName, Zip, Address,
// Phone; Staff: KanaName, OfficeName, Zip, Address, Phone, PersonalType,
// PersonalKind, PersonalNo, OfficeType, OfficeKind, OfficeNo; Inquiry:
// KanaName, OfficeName, Zip, Address, Phone; Contractor: KanaName, OfficeName,
// Zip, Address, Phone, PersonalKind, PersonalNo). Targets beyond the picker's
// items are ignored. True when a record was taken; *name then holds the name
// written. The wheel over the boxes of its record editor goes to scrollPage.
bool ChooseParty(int kind, QWidget* nameField, const QList<PickTarget>& targets, QString* name = nullptr,
    const std::function<void(int delta)>& scrollPage = {});

// The 0-based record texts a picker of kind hands out, in target order.
QList<int> PartyPickerItems(int kind);

} // namespace q3
