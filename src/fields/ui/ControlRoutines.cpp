#include "fields/ui/ControlRoutines.h"

#include "fields/ui/FieldWiring.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>
#include <optional>

namespace q3 {
namespace {

bool isField(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QCheckBox*>(w)
        || qobject_cast<const QRadioButton*>(w);
}

std::optional<int> tabIndexOf(const QWidget* w)
{
    bool ok = false;
    const int tab = w->property("tabIndex").toInt(&ok);
    if (!ok)
        return std::nullopt;
    return tab;
}

} // namespace

QString FindNameByTabIndex(const QList<QWidget*>& controls, int tab)
{
    for (const QWidget* w : controls) {
        if (w && isField(w) && tabIndexOf(w) == tab)
            return w->objectName();
    }
    return {};
}

QString FindNameByTabIndex(const QObject* page, int tab)
{
    if (!page)
        return {};
    return FindNameByTabIndex(page->findChildren<QWidget*>(), tab);
}

std::optional<qint64> WholeNumber(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    if (!ok || d != std::trunc(d))
        return std::nullopt;
    return static_cast<qint64>(d);
}

bool SetControlValue(QWidget* control, const QVariant& value)
{
    // Labels, buttons and the like hold no value.
    const std::unique_ptr<FieldWrapper> field = ValueWrapper(control);
    return !field || field->setValue(value);
}

bool IsTextControl(const QWidget* control)
{
    return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QComboBox*>(control);
}

QString ControlText(const QWidget* control)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    return QString();
}

void SetControlText(QWidget* control, const QString& text)
{
    if (IsTextControl(control))
        SetControlValue(control, text);
}

void SetControlEnabled(QWidget* control, bool enabled)
{
    // The control's own state, not the one it inherits from a disabled parent.
    if (control && control->testAttribute(Qt::WA_ForceDisabled) == enabled)
        control->setEnabled(enabled);
}

} // namespace q3
