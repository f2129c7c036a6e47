#pragma once

#include "fields/ui/FieldContext.h"
#include "fields/ui/FieldPage.h"
#include "fields/ui/FieldWrapper.h"
#include "pages/PageLayout.h"
#include "platform/ui/WheelForward.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace q3 {

class DocumentSet;

// The wrapper of a control of kind: a TextBoxEx, ComboBoxEx, CheckBoxEx,
// OptionButtonEx or CommandButtonEx; null for labels, lines and images.
std::unique_ptr<FieldWrapper> CreateFieldWrapper(ControlKind kind);
// A wrapper of the control's own kind bound to it for its value only (it
// handles none of its events); null for a control that holds no value.
std::unique_ptr<FieldWrapper> ValueWrapper(QWidget* control);

// SubclassControls and UnsubclassControls over the controls of a page.
void SubclassControls(const PageControls& controls, WheelForward& wheel);
void UnsubclassControls(const PageControls& controls, WheelForward& wheel);

// The field wrappers of a page, one per text box, combo box, check box, option
// button and command button in layout order, bound to the page's context.
// Owned by the page (a child object), released with it.
class PageWrappers : public QObject {
    Q_OBJECT
public:
    PageWrappers(QObject* page, FieldContextPtr context);
    ~PageWrappers() override;

    const std::vector<std::unique_ptr<FieldWrapper>>& all() const { return wrappers_; }
    // The wrappers of one kind, in layout order.
    QList<FieldWrapper*> ofKind(ControlKind kind) const;
    const FieldContext& context() const { return *context_; }
    WheelForward& wheel() { return *wheel_; }

    // The wrappers of a page created with field wrappers; null otherwise.
    static PageWrappers* of(const QObject* page);
    // Finishes the entry of the field that has the focus (FieldWrapper::CompleteEntry).
    void completeEntry() const;

private:
    friend bool AttachControls(const PageControls& controls, PageWrappers& wrappers);
    friend void DetachControls(PageWrappers& wrappers);

    FieldContextPtr context_;
    std::vector<std::unique_ptr<FieldWrapper>> wrappers_;
    std::vector<const PageControl*> controls_; // the control of each wrapper
    WheelForward* wheel_;
};

// Creates and attaches one wrapper per field and button of controls, in their
// order, each with its layout and the context of wrappers; once created, the
// same wrappers attach again. False when a control cannot be attached (its
// widget is not of its kind): the wiring ends there.
bool AttachControls(const PageControls& controls, PageWrappers& wrappers);
// Detaches every wrapper; the page keeps them.
void DetachControls(PageWrappers& wrappers);

// The context of a page shown for set: its store and options, and the
// calculations, check-box rules and button actions. Status and scrolling are
// the caller's to add.
FieldContextPtr CreatePageContext(DocumentSet* set);

} // namespace q3
