#include "fields/ui/FieldWiring.h"

#include "fields/ui/CalcRunner.h"
#include "fields/ui/CheckBoxRulesPage.h"
#include "fields/ui/FieldServices.h"
#include "pages/ui/SubForm.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QWheelEvent>

namespace q3 {

namespace {

// The window property that marks a hooked control.
const char HookProperty[] = "ControlClassProc";

class WheelHook : public QObject {
public:
    static WheelHook& instance()
    {
        static WheelHook hook;
        return hook;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        if (auto* combo = qobject_cast<QComboBox*>(watched); combo && combo->view() && combo->view()->isVisible())
            return false;
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta == 0)
            return false;
        if (FieldServices* services = FieldServices::current())
            services->DoScroll(delta);
        return true;
    }
};

bool isTextBox(const QWidget* w)
{
    // The edit inside a combo box is part of the combo box.
    return qobject_cast<const QLineEdit*>(w) && !qobject_cast<const QComboBox*>(w->parentWidget());
}

template <typename Wrapper> bool attachNext(std::vector<std::unique_ptr<Wrapper>>& sequence, QWidget* control)
{
    sequence.push_back(std::make_unique<Wrapper>());
    return sequence.back()->Attach(control);
}

template <typename Sequence> void detachAll(Sequence& sequence)
{
    for (auto& wrapper : sequence)
        wrapper->Detach();
}

QList<QWidget*> widgetsOf(const PageControls& controls)
{
    QList<QWidget*> widgets;
    widgets.reserve(controls.size());
    for (const PageControl& c : controls)
        widgets.push_back(c.widget);
    return widgets;
}

} // namespace

PageWrappers::PageWrappers(QObject* page)
    : QObject(page)
{
    setObjectName(QStringLiteral("PageWrappers"));
}

PageWrappers::~PageWrappers() = default;

PageWrappers* PageWrappers::of(const QObject* page)
{
    return page ? page->findChild<PageWrappers*>(QStringLiteral("PageWrappers"), Qt::FindDirectChildrenOnly) : nullptr;
}

bool AttachControls(const PageControls& controls, TextBoxSequence& TextBoxes, ComboBoxSequence& ComboBoxes,
    CheckBoxSequence& CheckBoxes, OptionButtonSequence& OptionButtons, CommandButtonSequence& CommandButtons)
{
    for (const PageControl& c : controls) {
        bool attached = true;
        switch (c.layout->kind) {
        case ControlKind::TextBox:
            attached = attachNext(TextBoxes, c.widget);
            break;
        case ControlKind::ComboBox:
            attached = attachNext(ComboBoxes, c.widget);
            break;
        case ControlKind::CheckBox:
            attached = attachNext(CheckBoxes, c.widget);
            break;
        case ControlKind::OptionButton:
            attached = attachNext(OptionButtons, c.widget);
            break;
        case ControlKind::CommandButton:
            attached = attachNext(CommandButtons, c.widget);
            break;
        case ControlKind::Label:
        case ControlKind::Line:
        case ControlKind::Image:
            break;
        }
        if (!attached)
            return false;
    }
    return true;
}

void DetachControls(TextBoxSequence& TextBoxes, ComboBoxSequence& ComboBoxes, CheckBoxSequence& CheckBoxes,
    OptionButtonSequence& OptionButtons, CommandButtonSequence& CommandButtons)
{
    detachAll(TextBoxes);
    detachAll(ComboBoxes);
    detachAll(CheckBoxes);
    detachAll(OptionButtons);
    detachAll(CommandButtons);
}

bool IsSubclassed(const QWidget* control)
{
    return control && control->property(HookProperty).toBool();
}

bool SubclassControl(QWidget* control)
{
    if (!control || !(isTextBox(control) || qobject_cast<QComboBox*>(control)) || IsSubclassed(control))
        return false;
    control->installEventFilter(&WheelHook::instance());
    control->setProperty(HookProperty, true);
    return true;
}

bool UnsubclassControl(QWidget* control)
{
    if (!IsSubclassed(control))
        return true;
    control->removeEventFilter(&WheelHook::instance());
    control->setProperty(HookProperty, false);
    return true;
}

void SubclassControls(const QList<QWidget*>& controls)
{
    for (QWidget* w : controls) {
        if (isTextBox(w) || qobject_cast<QComboBox*>(w))
            SubclassControl(w);
    }
}

void SubclassControls(const PageControls& controls)
{
    SubclassControls(widgetsOf(controls));
}

void UnsubclassControls(const QList<QWidget*>& controls)
{
    for (QWidget* w : controls)
        UnsubclassControl(w);
}

void UnsubclassControls(const PageControls& controls)
{
    UnsubclassControls(widgetsOf(controls));
}

bool InitializePage(SubForm& page)
{
    auto* wrappers = new PageWrappers(&page);
    if (!AttachControls(page.Controls(), wrappers->TextBoxes, wrappers->ComboBoxes, wrappers->CheckBoxes,
            wrappers->OptionButtons, wrappers->CommandButtons)) {
        delete wrappers;
        return false;
    }
    SubclassControls(page.Controls());
    QObject::connect(&page, &SubForm::detached, wrappers, [wrappers] {
        DetachControls(wrappers->TextBoxes, wrappers->ComboBoxes, wrappers->CheckBoxes, wrappers->OptionButtons,
            wrappers->CommandButtons);
    });
    return true;
}

void InstallFieldWrappers()
{
    SubForm::setInitializer(&InitializePage);
    InstallCalculations();
    InstallCheckBoxRules();
}

} // namespace q3
