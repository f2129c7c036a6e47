#include "fields/ui/OptionButtonEx.h"

#include "fields/ui/FieldContext.h"

#include "fields/ui/ControlRoutines.h"

#include <QRadioButton>

namespace q3 {

OptionButtonEx::OptionButtonEx(QObject* parent)
    : FieldWrapper(parent)
{
}

OptionButtonEx::~OptionButtonEx() = default;

bool OptionButtonEx::accepts(const QWidget* c) const
{
    return qobject_cast<const QRadioButton*>(c);
}

QVariant OptionButtonEx::value() const
{
    const auto* option = static_cast<const QRadioButton*>(control());
    return option ? QVariant(option->isChecked()) : QVariant();
}

bool OptionButtonEx::setValue(const QVariant& value)
{
    auto* option = static_cast<QRadioButton*>(control());
    const std::optional<qint64> v = WholeNumber(value);
    if (!v)
        return false;
    if (option && option->isChecked() != (*v != 0))
        option->setChecked(*v != 0);
    return true;
}

void OptionButtonEx::load(const FieldValue* stored)
{
    if (!stored) {
        setValue(0);
        return;
    }
    // A stored value that is no small whole number leaves the button as it is.
    bool ok = false;
    const short n = stored->toText().toShort(&ok);
    if (ok)
        setValue(n != 0);
}

void OptionButtonEx::bind(QWidget* c)
{
    auto* option = static_cast<QRadioButton*>(c);
    // The page's option buttons are not exclusive, so a click can also clear
    // one: both ways are stored, or the store would keep a value not shown.
    keep(connect(option, &QRadioButton::toggled, this,
        [this, option](bool checked) { context().report(option, FieldValue::boolean(checked)); }));
}

} // namespace q3
