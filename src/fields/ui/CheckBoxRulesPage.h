#pragma once

#include "fields/CheckBoxRules.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;

namespace q3 {

// The controls of the page that holds a check box (its field page, else its parent
// widget), for the check-box rules. Values and texts are set on the controls
// themselves, as an edit would set them: every change raises the control's own
// handling, so the store records it and a changed box runs its own rules.
class CheckBoxRulesPage : public RuleControls {
public:
    explicit CheckBoxRulesPage(QWidget* control);

    Kind kind(const QString& name) const override;
    QString caption(const QString& name) const override;
    int value(const QString& name) const override;
    void setValue(const QString& name, int value) override;
    void setEnabled(const QString& name, bool enabled) override;
    void setText(const QString& name, const QString& text) override;

private:
    QWidget* find(const QString& name) const;

    QPointer<QWidget> page_;
};

// The rules of one click of box, after its value has been stored.
void RunCheckBoxRules(QCheckBox* box);

} // namespace q3
