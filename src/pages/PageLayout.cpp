#include "pages/PageLayout.h"

#include <array>
#include <utility>

namespace q3 {

namespace {

const std::array<std::pair<ControlKind, const char*>, 8> kindKeys{{
    {ControlKind::TextBox, "text"},
    {ControlKind::ComboBox, "combo"},
    {ControlKind::CheckBox, "check"},
    {ControlKind::OptionButton, "option"},
    {ControlKind::CommandButton, "button"},
    {ControlKind::Label, "label"},
    {ControlKind::Line, "line"},
    {ControlKind::Image, "image"},
}};

} // namespace

QString kindKey(ControlKind kind)
{
    for (const auto& [k, key] : kindKeys) {
        if (k == kind)
            return QLatin1String(key);
    }
    return QString();
}

bool kindFromKey(const QString& key, ControlKind* kind)
{
    for (const auto& [k, text] : kindKeys) {
        if (key == QLatin1String(text)) {
            *kind = k;
            return true;
        }
    }
    return false;
}

bool isField(ControlKind kind)
{
    return kind == ControlKind::TextBox || kind == ControlKind::ComboBox || kind == ControlKind::CheckBox
        || kind == ControlKind::OptionButton;
}

bool takesFocus(ControlKind kind)
{
    return isField(kind) || kind == ControlKind::CommandButton;
}

int PageLayout::indexOf(const QString& controlName) const
{
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].name == controlName)
            return static_cast<int>(i);
    }
    return -1;
}

const ControlLayout* PageLayout::control(const QString& controlName) const
{
    const int i = indexOf(controlName);
    return i < 0 ? nullptr : &controls[static_cast<size_t>(i)];
}

int PageLayout::count(ControlKind kind) const
{
    int n = 0;
    for (const ControlLayout& c : controls)
        n += c.kind == kind ? 1 : 0;
    return n;
}

} // namespace q3
