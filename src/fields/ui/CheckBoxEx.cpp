#include "fields/ui/CheckBoxEx.h"

#include "fields/ui/FieldContext.h"

#include "fields/ui/ControlRoutines.h"

#include <QCheckBox>

namespace q3 {

CheckBoxEx::CheckBoxEx(QObject* parent)
    : FieldWrapper(parent)
{
}

CheckBoxEx::~CheckBoxEx() = default;

int CheckBoxEx::Value(const QCheckBox* box)
{
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    case Qt::Unchecked:
        break;
    }
    return 0;
}

bool CheckBoxEx::accepts(const QWidget* c) const
{
    return qobject_cast<const QCheckBox*>(c);
}

QVariant CheckBoxEx::value() const
{
    const auto* box = static_cast<const QCheckBox*>(control());
    return box ? QVariant(Value(box)) : QVariant();
}

bool CheckBoxEx::setValue(const QVariant& value)
{
    auto* box = static_cast<QCheckBox*>(control());
    const std::optional<qint64> v = WholeNumber(value);
    if (!v || *v < 0 || *v > 2)
        return false;
    if (!box)
        return true;
    // 0 unchecked, 1 checked, 2 grayed.
    const Qt::CheckState state = *v == 0 ? Qt::Unchecked : *v == 1 ? Qt::Checked : Qt::PartiallyChecked;
    if (box->checkState() != state) {
        if (state == Qt::PartiallyChecked)
            box->setTristate(true);
        box->setCheckState(state);
    }
    return true;
}

void CheckBoxEx::load(const FieldValue* stored)
{
    if (!stored) {
        setValue(0);
        return;
    }
    bool ok = false;
    const short n = stored->toText().toShort(&ok);
    if (ok && (n == 0 || n == 1))
        setValue(int(n));
}

void CheckBoxEx::bind(QWidget* c)
{
    auto* box = static_cast<QCheckBox*>(c);
    // A check box takes no input method, so none is open while it has the focus.
    // stateChanged, not toggled: a grayed box turning checked is a change too.
    keep(connect(box, &QCheckBox::stateChanged, this, [this, box] { Click(box); }));
}

void CheckBoxEx::Click(QCheckBox* box)
{
    const FieldContext& fields = context();
    fields.report(box, FieldValue::number(Value(box)));
    if (fields.checkBoxRules)
        fields.checkBoxRules(box, fields);
}

} // namespace q3
