#pragma once

#include "fields/ui/FieldWrapper.h"

class QPushButton;

namespace q3 {

// The wrapper of a command button beside a field: focus reporting, and its
// click runs the context's button action.
class CommandButtonEx : public FieldWrapper {
    Q_OBJECT
public:
    explicit CommandButtonEx(QObject* parent = nullptr);
    ~CommandButtonEx() override;

    ControlKind kind() const override { return ControlKind::CommandButton; }
    QVariant value() const override { return QVariant(); }
    bool setValue(const QVariant&) override { return true; }

protected:
    bool accepts(const QWidget* c) const override;
    void bind(QWidget* c) override;
};

} // namespace q3
