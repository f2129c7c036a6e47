#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QWidget;

namespace q3 {

// The wheel over a hooked text box or closed combo box scrolls the page
// (scroll) and never reaches the control, so a combo never changes its item on
// the wheel; over an open list the list scrolls. A control is hooked at most
// once.
class WheelForward : public QObject {
public:
    WheelForward(std::function<void(int delta)> scroll, QObject* parent);

    // True when hooked: a text box or combo box not yet hooked.
    bool hook(QWidget* control);
    // True when the control is not hooked by this afterwards.
    bool unhook(QWidget* control);
    static bool isHooked(const QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(int)> scroll_;
};

// SubclassControls hooks the text and combo boxes among controls to wheel;
// UnsubclassControls removes the hook from every control that carries it.
void SubclassControls(const QList<QWidget*>& controls, WheelForward& wheel);
void UnsubclassControls(const QList<QWidget*>& controls, WheelForward& wheel);

} // namespace q3
