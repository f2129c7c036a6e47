#pragma once

#include "fields/ui/FieldWrapper.h"

class QCheckBox;

namespace q3 {

// The wrapper of a check box: every change of its value, clicked or set by
// code, goes to the store (0 unchecked, 1 checked, 2 grayed), then the
// context's check-box rules run for it.
class CheckBoxEx : public FieldWrapper {
    Q_OBJECT
public:
    explicit CheckBoxEx(QObject* parent = nullptr);
    ~CheckBoxEx() override;

    // The box's value as the store keeps it.
    static int Value(const QCheckBox* box);

    ControlKind kind() const override { return ControlKind::CheckBox; }
    QVariant value() const override;
    bool setValue(const QVariant& value) override;
    // A stored value other than 0 and 1 leaves the box as it is.
    void load(const FieldValue* stored) override;

protected:
    bool accepts(const QWidget* c) const override;
    void bind(QWidget* c) override;

private:
    void Click(QCheckBox* box);
};

} // namespace q3
