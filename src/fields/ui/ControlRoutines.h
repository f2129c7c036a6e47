#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class QObject;
class QWidget;

namespace q3 {

// Routines over the field controls of a page: text boxes (QLineEdit), combo
// boxes (QComboBox), check boxes (QCheckBox) and option buttons (QRadioButton).
// A control's name is its objectName; its tab position is the int property
// "tabIndex" that the page factory sets on every control.

// The name of the first text box, combo box, check box or option button, in
// collection order, whose tab index is tab; "" when there is none (labels and
// buttons are never found).
QString FindNameByTabIndex(const QList<QWidget*>& controls, int tab);
// The same over every widget below page, in creation order.
QString FindNameByTabIndex(const QObject* page, int tab);

// Sets a check box's or option button's value, or a text or combo box's text,
// only when it differs, so an equal value raises no change. Check boxes take
// 0 unchecked, 1 checked, 2 grayed; option buttons a Boolean or a number. Other
// controls are left alone. False when the control refuses the value (a value
// that is no number for a check box, a text that a non-editable combo box does
// not list; the empty text clears its selection).
bool SetControlValue(QWidget* control, const QVariant& value);

// A value as a whole number: a Boolean as -1 or 0, a text as the number it
// spells; none for a text that is no whole number.
std::optional<qint64> WholeNumber(const QVariant& value);

// True for text boxes and combo boxes.
bool IsTextControl(const QWidget* control);
// The text of a text or combo box; "" for any other control.
QString ControlText(const QWidget* control);
// SetControlValue with a text, for text and combo boxes; other controls are left alone.
void SetControlText(QWidget* control, const QString& text);

// Enables or disables the control only when its own state differs.
void SetControlEnabled(QWidget* control, bool enabled);

} // namespace q3
