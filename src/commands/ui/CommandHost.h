#pragma once

#include <QString>

class QWidget;

namespace q3 {

class DocumentSet;

// What the menu commands need of the window they run on; the main window is
// one.
class CommandHost {
public:
    virtual ~CommandHost() = default;

    // The window over which the commands' dialogs and messages show.
    virtual QWidget* dialogOwner() = 0;
    // The open set.
    virtual DocumentSet& document() = 0;
    // Finishes the entry of the focused field as leaving it would, so that the
    // store holds what the page shows.
    virtual void CompleteFieldEntry() = 0;
    // The remembered folder.
    virtual QString DefaultPath() const = 0;
    virtual void setDefaultPath(const QString& path) = 0;
    // The document tree rebuilt for the set's options, then its root page
    // shown: a new or newly read set.
    virtual void RebuildDocumentTree() = 0;
    virtual void ShowRootPage() = 0;
    // The page shown; null when there is none.
    virtual QWidget* currentPage() const = 0;
    // Scrolls the page shown by a wheel delta (120 a notch).
    virtual void DoScroll(int delta) = 0;
};

} // namespace q3
