#include "platform/ui/WheelForward.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaProperty>
#include <QWheelEvent>

namespace q3 {

namespace {

// The window property that marks a hooked control.
const char HookProperty[] = "ControlClassProc";

bool isTextBox(const QWidget* w)
{
    // The edit inside a combo box is part of the combo box.
    return qobject_cast<const QLineEdit*>(w) && !qobject_cast<const QComboBox*>(w->parentWidget());
}

bool takesWheelHook(const QWidget* w)
{
    return isTextBox(w) || qobject_cast<const QComboBox*>(w);
}

// The mark as a property the control's class declares, looked up once a class
// (the controls of a page are of a few classes); invalid when the mark is a
// dynamic property.
QMetaProperty declaredMark(const QObject* control)
{
    static const QMetaObject* lastClass = nullptr;
    static int lastIndex = -1;
    const QMetaObject* mo = control->metaObject();
    if (mo != lastClass) {
        lastClass = mo;
        lastIndex = mo->indexOfProperty(HookProperty);
    }
    return lastIndex >= 0 ? mo->property(lastIndex) : QMetaProperty();
}

void setMark(QWidget* control, bool on)
{
    if (const QMetaProperty mark = declaredMark(control); mark.isValid())
        mark.write(control, on);
    else
        control->setProperty(HookProperty, on);
}

} // namespace

WheelForward::WheelForward(std::function<void(int)> scroll, QObject* parent)
    : QObject(parent)
    , scroll_(std::move(scroll))
{
}

bool WheelForward::hook(QWidget* control)
{
    if (!control || !takesWheelHook(control) || isHooked(control))
        return false;
    control->installEventFilter(this);
    setMark(control, true);
    return true;
}

bool WheelForward::unhook(QWidget* control)
{
    if (!isHooked(control))
        return true;
    control->removeEventFilter(this);
    setMark(control, false);
    return true;
}

bool WheelForward::isHooked(const QWidget* control)
{
    if (!control)
        return false;
    if (const QMetaProperty mark = declaredMark(control); mark.isValid())
        return mark.read(control).toBool();
    return control->property(HookProperty).toBool();
}

bool WheelForward::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    if (auto* combo = qobject_cast<QComboBox*>(watched); combo && combo->view() && combo->view()->isVisible())
        return false;
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    if (delta == 0)
        return false;
    if (scroll_)
        scroll_(delta);
    return true;
}

void SubclassControls(const QList<QWidget*>& controls, WheelForward& wheel)
{
    for (QWidget* w : controls) {
        if (takesWheelHook(w))
            wheel.hook(w);
    }
}

void UnsubclassControls(const QList<QWidget*>& controls, WheelForward& wheel)
{
    for (QWidget* w : controls)
        wheel.unhook(w);
}

} // namespace q3
