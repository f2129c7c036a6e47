#include "fields/ui/FieldWiring.h"

#include "fields/ui/ButtonActions.h"
#include "fields/ui/CalcRunner.h"
#include "fields/ui/CheckBoxEx.h"
#include "fields/ui/CheckBoxRulesPage.h"
#include "fields/ui/ComboBoxEx.h"
#include "fields/ui/CommandButtonEx.h"
#include "fields/ui/OptionButtonEx.h"
#include "fields/ui/TextBoxEx.h"

namespace q3 {

namespace {

QList<QWidget*> widgetsOf(const PageControls& controls)
{
    QList<QWidget*> widgets;
    widgets.reserve(controls.size());
    for (const PageControl& c : controls)
        widgets.push_back(c.widget);
    return widgets;
}

} // namespace

std::unique_ptr<FieldWrapper> CreateFieldWrapper(ControlKind kind)
{
    switch (kind) {
    case ControlKind::TextBox:
        return std::make_unique<TextBoxEx>();
    case ControlKind::ComboBox:
        return std::make_unique<ComboBoxEx>();
    case ControlKind::CheckBox:
        return std::make_unique<CheckBoxEx>();
    case ControlKind::OptionButton:
        return std::make_unique<OptionButtonEx>();
    case ControlKind::CommandButton:
        return std::make_unique<CommandButtonEx>();
    case ControlKind::Label:
    case ControlKind::Line:
    case ControlKind::Image:
        break;
    }
    return nullptr;
}

std::unique_ptr<FieldWrapper> ValueWrapper(QWidget* control)
{
    for (ControlKind kind :
        {ControlKind::TextBox, ControlKind::ComboBox, ControlKind::CheckBox, ControlKind::OptionButton}) {
        std::unique_ptr<FieldWrapper> field = CreateFieldWrapper(kind);
        if (field->Refer(control))
            return field;
    }
    return nullptr;
}

void SubclassControls(const PageControls& controls, WheelForward& wheel)
{
    SubclassControls(widgetsOf(controls), wheel);
}

void UnsubclassControls(const PageControls& controls, WheelForward& wheel)
{
    UnsubclassControls(widgetsOf(controls), wheel);
}

// PageWrappers ----------------------------------------------------------------

PageWrappers::PageWrappers(QObject* page, FieldContextPtr context)
    : QObject(page)
    , context_(context ? std::move(context) : std::make_shared<FieldContext>())
    , wheel_(new WheelForward([fields = context_.get()](int delta) { fields->scrollBy(delta); }, this))
{
    setObjectName(QStringLiteral("PageWrappers"));
}

PageWrappers::~PageWrappers()
{
    wrappers_.clear();
}

PageWrappers* PageWrappers::of(const QObject* page)
{
    return page ? page->findChild<PageWrappers*>(QStringLiteral("PageWrappers"), Qt::FindDirectChildrenOnly) : nullptr;
}

void PageWrappers::completeEntry() const
{
    for (const auto& w : wrappers_)
        w->CompleteEntry();
}

QList<FieldWrapper*> PageWrappers::ofKind(ControlKind kind) const
{
    QList<FieldWrapper*> list;
    for (const auto& w : wrappers_) {
        if (w->kind() == kind)
            list.push_back(w.get());
    }
    return list;
}

bool AttachControls(const PageControls& controls, PageWrappers& wrappers)
{
    if (!wrappers.wrappers_.empty()) {
        for (size_t i = 0; i < wrappers.wrappers_.size(); ++i) {
            const PageControl* c = wrappers.controls_[i];
            if (!wrappers.wrappers_[i]->Attach(c->widget, *wrappers.context_, c->layout))
                return false;
        }
        return true;
    }
    for (const PageControl& c : controls) {
        std::unique_ptr<FieldWrapper> wrapper = CreateFieldWrapper(c.layout->kind);
        if (!wrapper)
            continue;
        if (!wrapper->Attach(c.widget, *wrappers.context_, c.layout))
            return false;
        wrappers.wrappers_.push_back(std::move(wrapper));
        wrappers.controls_.push_back(&c);
    }
    return true;
}

void DetachControls(PageWrappers& wrappers)
{
    for (auto& wrapper : wrappers.wrappers_)
        wrapper->Detach();
}

FieldContextPtr CreatePageContext(DocumentSet* set)
{
    auto context = std::make_shared<FieldContext>();
    context->useDocument(set);
    context->calculation = &RunBoxCalculation;
    context->derivedFieldChain = &RunBoxDerivedFieldChain;
    context->checkBoxRules = [](QCheckBox* box, const FieldContext&) { RunCheckBoxRules(box); };
    context->buttonAction = &RunButtonAction;
    return context;
}

} // namespace q3
