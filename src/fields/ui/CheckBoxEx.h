#pragma once

#include "fields/ui/FieldWrapper.h"

#include <functional>

class QCheckBox;

namespace q3 {

// The wrapper of a check box: every change of its value, clicked or set by
// code, goes to the store (0 unchecked, 1 checked, 2 grayed), then the rules
// of the page's check boxes run for it.
class CheckBoxEx : public FieldWrapper {
    Q_OBJECT
public:
    explicit CheckBoxEx(QObject* parent = nullptr);
    ~CheckBoxEx() override;

    // The box's value as the store keeps it.
    static int Value(const QCheckBox* box);

    // The exclusive-group and dependent-field rules, run after the value has
    // been stored; empty until they are installed.
    using Rules = std::function<void(QCheckBox* box)>;
    static void setRules(Rules rules);

protected:
    bool bind(QWidget* c) override;

private:
    void Click(QCheckBox* box);
};

} // namespace q3
