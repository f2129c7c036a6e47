#pragma once

#include "fields/ui/FieldWrapper.h"

#include <functional>

class QPushButton;

namespace q3 {

// The wrapper of a command button beside a field: focus reporting, and its
// click runs the button's action.
class CommandButtonEx : public FieldWrapper {
    Q_OBJECT
public:
    explicit CommandButtonEx(QObject* parent = nullptr);
    ~CommandButtonEx() override;

    // The actions of the buttons (by their Tag); empty until installed.
    using ClickHandler = std::function<void(QPushButton* button)>;
    static void setClickHandler(ClickHandler handler);

protected:
    bool bind(QWidget* c) override;
};

} // namespace q3
