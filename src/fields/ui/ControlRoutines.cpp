#include "fields/ui/ControlRoutines.h"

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

std::optional<qint64> wholeNumber(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    if (!ok || d != std::trunc(d))
        return std::nullopt;
    return static_cast<qint64>(d);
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

bool SetControlValue(QWidget* control, const QVariant& value)
{
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        const auto v = wholeNumber(value);
        if (!v || *v < 0 || *v > 2)
            return false;
        // 0 unchecked, 1 checked, 2 grayed.
        const Qt::CheckState state = *v == 0 ? Qt::Unchecked : *v == 1 ? Qt::Checked : Qt::PartiallyChecked;
        if (box->checkState() != state) {
            if (state == Qt::PartiallyChecked)
                box->setTristate(true);
            box->setCheckState(state);
        }
        return true;
    }
    if (auto* option = qobject_cast<QRadioButton*>(control)) {
        const auto v = wholeNumber(value);
        if (!v)
            return false;
        if (option->isChecked() != (*v != 0))
            option->setChecked(*v != 0);
        return true;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        const QString text = value.toString();
        if (edit->text() != text)
            edit->setText(text);
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        const QString text = value.toString();
        if (combo->currentText() == text)
            return true;
        if (combo->isEditable()) {
            combo->setEditText(text);
            return true;
        }
        // A list-only combo shows the empty text with no item selected.
        const int index = text.isEmpty() ? -1 : combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index < 0 && !text.isEmpty())
            return false;
        combo->setCurrentIndex(index);
        return true;
    }
    return true; // labels, buttons and the like hold no value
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
