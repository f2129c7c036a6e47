#include "fields/ui/FieldPage.h"

#include <QWidget>

namespace q3 {

const PageControl* PageControls::find(const QString& name) const
{
    const auto it = index_.constFind(name);
    return it == index_.cend() ? nullptr : &items_[size_t(*it)];
}

QWidget* PageControls::operator[](const QString& name) const
{
    const PageControl* c = find(name);
    return c ? c->widget : nullptr;
}

void PageControls::reserve(size_t count)
{
    items_.reserve(count);
    index_.reserve(qsizetype(count));
}

void PageControls::append(const PageControl& control)
{
    index_.insert(control.layout->name, qsizetype(items_.size()));
    items_.push_back(control);
}

QWidget* FieldPage::holding(const QWidget* control)
{
    for (QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (dynamic_cast<const FieldPage*>(w))
            return w;
    }
    return nullptr;
}

const PageControls* FieldPage::controlsOf(const QWidget* page)
{
    const auto* fields = dynamic_cast<const FieldPage*>(page);
    return fields ? &fields->Controls() : nullptr;
}

} // namespace q3
