#pragma once

#include "fields/ui/CheckBoxEx.h"
#include "fields/ui/ComboBoxEx.h"
#include "fields/ui/CommandButtonEx.h"
#include "fields/ui/OptionButtonEx.h"
#include "fields/ui/TextBoxEx.h"

#include <QList>
#include <QObject>

#include <memory>
#include <vector>

namespace q3 {

class PageControls;
class SubForm;

using TextBoxSequence = std::vector<std::unique_ptr<TextBoxEx>>;
using ComboBoxSequence = std::vector<std::unique_ptr<ComboBoxEx>>;
using CheckBoxSequence = std::vector<std::unique_ptr<CheckBoxEx>>;
using OptionButtonSequence = std::vector<std::unique_ptr<OptionButtonEx>>;
using CommandButtonSequence = std::vector<std::unique_ptr<CommandButtonEx>>;

// The five wrapper sequences of a page, element i the wrapper of the (i + 1)-th
// control of its kind in layout order. Owned by the page (a child object),
// released with it.
class PageWrappers : public QObject {
    Q_OBJECT
public:
    explicit PageWrappers(QObject* page);
    ~PageWrappers() override;

    TextBoxSequence TextBoxes;
    ComboBoxSequence ComboBoxes;
    CheckBoxSequence CheckBoxes;
    OptionButtonSequence OptionButtons;
    CommandButtonSequence CommandButtons;

    // The wrappers of a page created with the field wrappers installed; null otherwise.
    static PageWrappers* of(const QObject* page);
};

// Creates and attaches one wrapper per text box, combo box, check box, option
// button and command button of controls, in their order; other controls get
// none. False when a control cannot be attached (its widget is not of its kind):
// the wiring ends there.
bool AttachControls(const PageControls& controls, TextBoxSequence& TextBoxes, ComboBoxSequence& ComboBoxes,
    CheckBoxSequence& CheckBoxes, OptionButtonSequence& OptionButtons, CommandButtonSequence& CommandButtons);

// Detaches every wrapper; the sequences keep them.
void DetachControls(TextBoxSequence& TextBoxes, ComboBoxSequence& ComboBoxes, CheckBoxSequence& CheckBoxes,
    OptionButtonSequence& OptionButtons, CommandButtonSequence& CommandButtons);

// The wheel over a hooked text box or closed combo box scrolls the page (through
// the main window's DoScroll) and never reaches the control, so a combo never
// changes its item on the wheel; over an open list the list scrolls.
// SubclassControls hooks the text and combo boxes among controls.
void SubclassControls(const PageControls& controls);
void SubclassControls(const QList<QWidget*>& controls);
// Removes the hook from every control that carries it.
void UnsubclassControls(const PageControls& controls);
void UnsubclassControls(const QList<QWidget*>& controls);
// True when hooked (a text box or combo box not yet hooked).
bool SubclassControl(QWidget* control);
// True when the control is not hooked afterwards.
bool UnsubclassControl(QWidget* control);
bool IsSubclassed(const QWidget* control);

// Makes every page created from now on attach its field wrappers and hook its
// text and combo boxes while it is initialized; the page's Detach detaches them.
void InstallFieldWrappers();

// The initialization of one page as InstallFieldWrappers makes it; false when a
// control could not be attached.
bool InitializePage(SubForm& page);

} // namespace q3
