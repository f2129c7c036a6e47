#include "fields/ui/OptionButtonEx.h"

#include "fields/ui/FieldServices.h"

#include <QRadioButton>

namespace q3 {

OptionButtonEx::OptionButtonEx(QObject* parent)
    : FieldWrapper(parent)
{
}

OptionButtonEx::~OptionButtonEx() = default;

bool OptionButtonEx::bind(QWidget* c)
{
    auto* option = qobject_cast<QRadioButton*>(c);
    if (!option)
        return false;
    // The page's option buttons are not exclusive, so a click can also clear
    // one: both ways are stored, or the store would keep a value not shown.
    keep(connect(option, &QRadioButton::toggled, this, [option](bool checked) {
        if (FieldServices* services = FieldServices::current())
            services->SetDirty(option, FieldValue::boolean(checked));
    }));
    return true;
}

} // namespace q3
