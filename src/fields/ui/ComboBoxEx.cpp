#include "fields/ui/ComboBoxEx.h"

#include "fields/ui/FieldServices.h"
#include "masters/ui/ChoiceFill.h"

#include <QComboBox>
#include <QLineEdit>

namespace q3 {

ComboBoxEx::ComboBoxEx(QObject* parent)
    : FieldWrapper(parent)
{
}

ComboBoxEx::~ComboBoxEx() = default;

bool ComboBoxEx::bind(QWidget* c)
{
    auto* combo = qobject_cast<QComboBox*>(c);
    if (!combo)
        return false;
    combo->setInsertPolicy(QComboBox::NoInsert);
    if (!combo->property("DataMember").toString().isEmpty())
        FillComboFromChoice(combo);
    if (QLineEdit* edit = combo->lineEdit()) {
        // The text is what the user typed: no completion from the list.
        combo->setCompleter(nullptr);
        own(new TextEntry(
            edit, combo->property("MaxLength").toInt(), [this, combo](const QString&) { Report(combo); }, this));
    } else {
        keep(connect(combo, &QComboBox::currentTextChanged, this, [this, combo] { Report(combo); }));
    }
    // A pick from the list reports the text again, changed or not.
    keep(connect(combo, &QComboBox::activated, this, [this, combo] { Report(combo); }));
    return true;
}

void ComboBoxEx::Report(QComboBox* combo)
{
    if (FieldServices* services = FieldServices::current())
        services->SetDirty(combo, FieldValue::text(combo->currentText()));
}

void ComboBoxEx::GotFocus(QWidget* c)
{
    FieldWrapper::GotFocus(c);
    if (auto* combo = qobject_cast<QComboBox*>(c); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

} // namespace q3
