#include "fields/ui/CheckBoxRulesPage.h"

#include "fields/ui/CheckBoxEx.h"
#include "fields/ui/ControlRoutines.h"
#include "fields/ui/FieldPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace q3 {

namespace {

QWidget* pageOf(QWidget* control)
{
    QWidget* page = FieldPage::holding(control);
    return page ? page : control ? control->parentWidget() : nullptr;
}

} // namespace

CheckBoxRulesPage::CheckBoxRulesPage(QWidget* control)
    : page_(pageOf(control))
{
}

QWidget* CheckBoxRulesPage::find(const QString& name) const
{
    if (!page_ || name.isEmpty())
        return nullptr;
    if (const PageControls* controls = FieldPage::controlsOf(page_))
        return (*controls)[name];
    return page_->findChild<QWidget*>(name);
}

RuleControls::Kind CheckBoxRulesPage::kind(const QString& name) const
{
    const QWidget* w = find(name);
    if (!w)
        return Kind::Missing;
    return qobject_cast<const QCheckBox*>(w) ? Kind::CheckBox : Kind::Other;
}

QString CheckBoxRulesPage::caption(const QString& name) const
{
    const auto* box = qobject_cast<const QCheckBox*>(find(name));
    return box ? box->text() : QString();
}

int CheckBoxRulesPage::value(const QString& name) const
{
    const auto* box = qobject_cast<const QCheckBox*>(find(name));
    return box ? CheckBoxEx::Value(box) : 0;
}

void CheckBoxRulesPage::setValue(const QString& name, int value)
{
    if (auto* box = qobject_cast<QCheckBox*>(find(name)))
        SetControlValue(box, value);
}

void CheckBoxRulesPage::setEnabled(const QString& name, bool enabled)
{
    if (QWidget* w = find(name))
        SetControlEnabled(w, enabled);
}

void CheckBoxRulesPage::setText(const QString& name, const QString& text)
{
    SetControlText(find(name), text);
}

void RunCheckBoxRules(QCheckBox* box)
{
    if (!box)
        return;
    CheckBoxRulesPage page(box);
    RunCheckBoxRules(page, box->objectName());
}

} // namespace q3
