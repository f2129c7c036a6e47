#pragma once

#include "fields/ui/FieldContext.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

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
// removed, and the new one created by name (SubNone when that fails), filled
// from the store and, in the 計画通知 style, relabelled, then handed to the
// placing function with its inner size in twips.
//
// A switcher that keeps pages puts a removed page aside, detached, instead of
// destroying it (the least recently shown go first beyond the number kept),
// and builds the pages named to prepare while the program is idle. A page kept
// is shown again as a new one would be: its controls are reset as built, its
// wrappers attach, then it is filled from the store; what the user and the
// rules see does not depend on whether it was kept. The reset is done while
// idle, once the page shown next has painted, or at the show when that comes
// first; nothing else changes a page put aside.
class PageSwitcher {
public:
    // Places page on the canvas (its size in twips) and resets the scroll bars.
    // Called with null to remove the page shown: the canvas lets go of it and
    // keeps no pointer to it; the switcher then destroys it, unless the canvas
    // did so itself.
    using Placer = std::function<void(QWidget* page, int innerWidthTwips, int innerHeightTwips)>;

    // The pages' fields report to context (none: to an empty one); keep pages
    // are kept aside (0: every removed page is destroyed).
    PageSwitcher(DocumentSet& set, Placer place, FieldContextPtr context = {}, int keep = 0);
    ~PageSwitcher();
    PageSwitcher(const PageSwitcher&) = delete;
    PageSwitcher& operator=(const PageSwitcher&) = delete;

    // Removes the page shown and, when pageName is not empty, shows that page.
    void ChangeSubForm(const QString& pageName);
    SubForm* CurrentPage() const;

    // Builds these pages, one an idle turn, unless shown or kept already; a
    // later call replaces the pages still to build. The first is built once
    // the page shown has painted (or after a short wait, when it does not), so
    // that a switch shows before any building for the next one; the pages put
    // aside are reset first.
    void prepare(const QStringList& pageNames);
    // Destroys the pages kept (the options changed, or a benchmark's first visit).
    void clearKept();
    int keptCount() const;
    bool isKept(const QString& pageName) const;

private:
    void removeCurrent();
    void keepPage(SubForm* page);
    SubForm* takeKept(const QString& pageName);
    // Resets a page put aside unless done while idle already.
    void resetKept(SubForm* page);
    bool hasIdleWork() const;
    // Starts the idle turns once the page shown has painted.
    void startIdleWork();
    // One idle turn: a page put aside reset, else a page prepared built.
    void idleTurn();
    void stopWatchingPaint();

    DocumentSet& set_;
    Placer place_;
    FieldContextPtr context_;
    int keep_;
    QPointer<SubForm> current_;
    bool currentFellBack_ = false;
    std::vector<QPointer<SubForm>> kept_; // most recently shown first
    std::vector<QPointer<SubForm>> toReset_; // kept pages not yet reset
    QStringList pending_;
    QTimer idle_;
    QPointer<QObject> watched_; // the page whose paint starts the idle builds
    std::unique_ptr<QObject> paintWatcher_;
};

} // namespace q3
