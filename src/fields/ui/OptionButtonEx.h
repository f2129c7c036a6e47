#pragma once

#include "fields/ui/FieldWrapper.h"

class QRadioButton;

namespace q3 {

// The wrapper of an option button: its value goes to the store as a Boolean.
class OptionButtonEx : public FieldWrapper {
    Q_OBJECT
public:
    explicit OptionButtonEx(QObject* parent = nullptr);
    ~OptionButtonEx() override;

    ControlKind kind() const override { return ControlKind::OptionButton; }
    QVariant value() const override;
    bool setValue(const QVariant& value) override;
    void load(const FieldValue* stored) override;

protected:
    bool accepts(const QWidget* c) const override;
    void bind(QWidget* c) override;
};

} // namespace q3
