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

protected:
    bool bind(QWidget* c) override;
};

} // namespace q3
