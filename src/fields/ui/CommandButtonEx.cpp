#include "fields/ui/CommandButtonEx.h"

#include "fields/ui/FieldContext.h"

#include <QPushButton>

namespace q3 {

CommandButtonEx::CommandButtonEx(QObject* parent)
    : FieldWrapper(parent)
{
}

CommandButtonEx::~CommandButtonEx() = default;

bool CommandButtonEx::accepts(const QWidget* c) const
{
    return qobject_cast<const QPushButton*>(c);
}

void CommandButtonEx::bind(QWidget* c)
{
    auto* button = static_cast<QPushButton*>(c);
    keep(connect(button, &QPushButton::clicked, this, [this, button] {
        const FieldContext& fields = context();
        if (fields.buttonAction)
            fields.buttonAction(button, fields);
    }));
}

} // namespace q3
