#pragma once

#include "fields/ui/FieldContext.h"

#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace q3 {

class DocumentSet;
class SubForm;

// Puts the stored values into the fields of page: text and combo boxes get the
// stored text (or the empty text), check boxes and option buttons the stored
// number (or 0), each through its field wrapper; a control is set only when
// its value differs, and a stored value that is no number leaves a check box
// as it is. Labels, lines, images
// and buttons are left alone. The set's changed flag is put back afterwards.
void LoadSubForm(SubForm& page, DocumentSet& set);

// Rewrites the captions of the labels lblTitle and lblName for the 計画通知 style.
void RelabelForPlanNotice(SubForm& page);

// Shows one page at a time: at every switch the page shown is detached and
// removed, and the new one created anew by name (SubNone when that fails),
// filled from the store and, in the 計画通知 style, relabelled, then handed to
// the placing function with its inner size in twips.
class PageSwitcher {
public:
    // Places page on the canvas (its size in twips) and resets the scroll bars.
    // Called with null to remove the page shown: the canvas lets go of it and
    // keeps no pointer to it; the switcher then destroys it, unless the canvas
    // did so itself.
    using Placer = std::function<void(QWidget* page, int innerWidthTwips, int innerHeightTwips)>;

    // The pages' fields report to context (none: to an empty one).
    PageSwitcher(DocumentSet& set, Placer place, FieldContextPtr context = {});
    ~PageSwitcher();
    PageSwitcher(const PageSwitcher&) = delete;
    PageSwitcher& operator=(const PageSwitcher&) = delete;

    // Removes the page shown and, when pageName is not empty, shows that page.
    void ChangeSubForm(const QString& pageName);
    SubForm* CurrentPage() const;

private:
    void removeCurrent();

    DocumentSet& set_;
    Placer place_;
    FieldContextPtr context_;
    QPointer<SubForm> current_;
};

} // namespace q3
