#include "fields/ui/CheckBoxEx.h"

#include "fields/ui/FieldServices.h"

#include <QCheckBox>

namespace q3 {

namespace {

CheckBoxEx::Rules& rules()
{
    static CheckBoxEx::Rules r;
    return r;
}

} // namespace

CheckBoxEx::CheckBoxEx(QObject* parent)
    : FieldWrapper(parent)
{
}

CheckBoxEx::~CheckBoxEx() = default;

void CheckBoxEx::setRules(Rules r)
{
    rules() = std::move(r);
}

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

bool CheckBoxEx::bind(QWidget* c)
{
    auto* box = qobject_cast<QCheckBox*>(c);
    if (!box)
        return false;
    // A check box takes no input method, so none is open while it has the focus.
    // stateChanged, not toggled: a grayed box turning checked is a change too.
    keep(connect(box, &QCheckBox::stateChanged, this, [this, box] { Click(box); }));
    return true;
}

void CheckBoxEx::Click(QCheckBox* box)
{
    if (FieldServices* services = FieldServices::current())
        services->SetDirty(box, FieldValue::number(Value(box)));
    if (const Rules& r = rules())
        r(box);
}

} // namespace q3
