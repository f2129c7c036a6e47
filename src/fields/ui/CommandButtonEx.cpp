#include "fields/ui/CommandButtonEx.h"

#include <QPushButton>

namespace q3 {

namespace {

CommandButtonEx::ClickHandler& clickHandler()
{
    static CommandButtonEx::ClickHandler handler;
    return handler;
}

} // namespace

CommandButtonEx::CommandButtonEx(QObject* parent)
    : FieldWrapper(parent)
{
}

CommandButtonEx::~CommandButtonEx() = default;

void CommandButtonEx::setClickHandler(ClickHandler handler)
{
    clickHandler() = std::move(handler);
}

bool CommandButtonEx::bind(QWidget* c)
{
    auto* button = qobject_cast<QPushButton*>(c);
    if (!button)
        return false;
    keep(connect(button, &QPushButton::clicked, this, [button] {
        if (const ClickHandler& handler = clickHandler())
            handler(button);
    }));
    return true;
}

} // namespace q3
