/*
 * Swaps the page on a canvas and holds removed pages for reuse. ChangeSubForm takes a kept page or
 * has PageFactory build one, loads it from the DocumentSet, then hands it to the placer. kept_
 * owns the pages put aside, while toReset_ lists those whose controls may still show old contents.
 * One single-shot timer, brought forward by a paint filter, drives both the resets and the builds
 * in pending_, so a turn with work left must start the next. Pages are held through QPointer
 * because the canvas may destroy them.
 */
#include "pages/ui/PageSwitcher.h"

#include "app/DocumentSet.h"
#include "fields/ui/FieldWiring.h"
#include "pages/PlanNotice.h"
#include "pages/ui/SubForm.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace q3 {
namespace {

// How long the idle builds wait for the page shown to paint.
constexpr int PaintWaitMs = 200;

// Calls back at the first paint of the object it filters.
class PaintWatcher : public QObject {
public:
    explicit PaintWatcher(std::function<void(QObject*)> painted)
        : painted_(std::move(painted))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter sees the event before the page does, so nothing is painted yet when the
        // callback runs; returning false lets the page then paint.
        if (event->type() == QEvent::Paint)
            painted_(watched);
        return false;
    }

private:
    std::function<void(QObject*)> painted_;
};

} // namespace

void LoadSubForm(SubForm& page, DocumentSet& set)
{
    const PageWrappers* wrappers = PageWrappers::of(&page);
    if (!wrappers)
        return;
    // Read before the first load, so that a set with unsaved edits still counts as changed
    // afterwards.
    const bool dirty = set.Dirty();
    const FieldValueStore& data = set.data();
    for (const auto& field : wrappers->all()) {
        const QString& id = field->layout().name;
        if (data.contains(id)) {
            const FieldValue stored = data.value(id);
            field->load(&stored);
        } else {
            field->load(nullptr);
        }
    }
    set.setDirty(dirty);
}

// Works from the caption now in the label. SubForm::Reset puts the layout's caption back on a
// reused page, so a caption already rewritten is not rewritten twice.
void RelabelForPlanNotice(SubForm& page)
{
    if (auto* title = qobject_cast<QLabel*>(page.Controls()[QStringLiteral("lblTitle")]);
        title && !title->text().isEmpty())
        title->setText(PlanNotice::titleCaption(page.objectName(), title->text()));
    if (auto* name = qobject_cast<QLabel*>(page.Controls()[QStringLiteral("lblName")]); name && !name->text().isEmpty())
        name->setText(PlanNotice::nameCaption(name->text()));
}

PageSwitcher::PageSwitcher(DocumentSet& set, Placer place, FieldContextPtr context, int keep)
    : set_(set)
    , place_(std::move(place))
    , context_(std::move(context))
    , keep_(std::max(keep, 0))
{
    idle_.setSingleShot(true);
    // Also fires when no paint came in time; the filter is removed first, so that a late paint
    // does not restart the timer.
    QObject::connect(&idle_, &QTimer::timeout, [this] {
        stopWatchingPaint();
        idleTurn();
    });
    paintWatcher_ = std::make_unique<PaintWatcher>([this](QObject*) {
        stopWatchingPaint();
        if (hasIdleWork())
            idle_.start(0); // after this paint
    });
}

// Kept pages have no parent, so nothing else would destroy them.
PageSwitcher::~PageSwitcher()
{
    clearKept();
    // A page that was placed belongs to its canvas by now.
    if (current_ && !current_->parent())
        delete current_.data();
}

SubForm* PageSwitcher::CurrentPage() const
{
    return current_.data();
}

void PageSwitcher::removeCurrent()
{
    if (!current_)
        return;
    // current_ is cleared before Detach and the placer run, so CurrentPage gives null to whatever
    // they call. This copy turns null if the canvas destroys the page.
    const QPointer<SubForm> old = current_;
    // A fallback page was built without InitializePage, so it is not put aside for reuse.
    const bool keepIt = keep_ > 0 && !currentFellBack_;
    current_.clear();
    old->Detach();
    if (place_)
        place_(nullptr, 0, 0); // the canvas lets go of it
    if (!old)
        return; // the canvas destroyed it
    if (!keepIt) {
        delete old.data();
        return;
    }
    old->hide();
    old->setParent(nullptr);
    keepPage(old.data());
    toReset_.push_back(old);
}

void PageSwitcher::keepPage(SubForm* page)
{
    // With keep_ 2 and B, C kept, putting A aside gives A, B, C and destroys C. A destroyed page
    // may leave a null entry in toReset_, which idleTurn skips.
    kept_.insert(kept_.begin(), page);
    while (int(kept_.size()) > keep_) {
        delete kept_.back().data();
        kept_.pop_back();
    }
}

void PageSwitcher::resetKept(SubForm* page)
{
    // A page not listed was reset in an idle turn, or built ahead and never shown, so its controls
    // are already as built.
    const auto it = std::find(toReset_.begin(), toReset_.end(), page);
    if (it == toReset_.end())
        return;
    toReset_.erase(it);
    page->Reset();
}

SubForm* PageSwitcher::takeKept(const QString& pageName)
{
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        // The page leaves kept_ but stays in toReset_, where resetKept looks for it before the
        // show.
        if (*it && (*it)->pageName() == pageName) {
            SubForm* page = it->data();
            kept_.erase(it);
            return page;
        }
    }
    return nullptr;
}

void PageSwitcher::stopWatchingPaint()
{
    if (watched_)
        watched_->removeEventFilter(paintWatcher_.get());
    watched_.clear();
}

void PageSwitcher::clearKept()
{
    stopWatchingPaint();
    idle_.stop();
    // Dropped too, or a later idle turn would build pages again right after the clearing.
    pending_.clear();
    toReset_.clear();
    for (const QPointer<SubForm>& page : kept_)
        delete page.data();
    kept_.clear();
}

int PageSwitcher::keptCount() const
{
    return int(std::count_if(kept_.begin(), kept_.end(), [](const QPointer<SubForm>& p) { return !p.isNull(); }));
}

bool PageSwitcher::isKept(const QString& pageName) const
{
    return std::any_of(
        kept_.begin(), kept_.end(), [&](const QPointer<SubForm>& p) { return p && p->pageName() == pageName; });
}

void PageSwitcher::prepare(const QStringList& pageNames)
{
    // Done even when no pages are kept, since each call replaces the earlier list.
    pending_.clear();
    if (keep_ <= 0)
        return;
    for (const QString& name : pageNames) {
        if (!name.isEmpty() && !pending_.contains(name))
            pending_.append(name);
    }
    startIdleWork();
}

bool PageSwitcher::hasIdleWork() const
{
    return !pending_.isEmpty() || !toReset_.empty();
}

void PageSwitcher::startIdleWork()
{
    stopWatchingPaint();
    if (!hasIdleWork()) {
        idle_.stop();
        return;
    }
    if (current_) {
        watched_ = current_.data();
        watched_->installEventFilter(paintWatcher_.get());
        // A page that has already painted may not paint again soon, so the timer runs as well. A
        // paint restarts it with 0 ms, which replaces this wait and leaves a single timeout.
        idle_.start(PaintWaitMs);
    } else {
        idle_.start(0);
    }
}

void PageSwitcher::idleTurn()
{
    // Null entries are dropped without using up the turn.
    while (!toReset_.empty()) {
        const QPointer<SubForm> page = toReset_.front();
        toReset_.erase(toReset_.begin());
        if (page) {
            page->Reset();
            idle_.start(0);
            return; // one page an idle turn
        }
    }
    while (!pending_.isEmpty()) {
        // Taken off before the build, so a page that cannot be built is not tried again. With A
        // shown and A, B pending, the turn drops A and goes straight on to B.
        const QString name = pending_.takeFirst();
        if ((current_ && current_->pageName() == name) || isKept(name))
            continue;
        // Built as a switch would build it, then put aside detached.
        if (SubForm* page = PageFactory::create(name, context_)) {
            // PageFactory::create leaves the wrappers attached. Without this, Attach at the later
            // show would return at once, as the page would not count as detached.
            page->Detach();
            kept_.push_back(page);
            while (int(kept_.size()) > keep_) {
                delete kept_.front().data();
                kept_.erase(kept_.begin());
            }
        }
        break; // one page an idle turn
    }
    if (hasIdleWork())
        idle_.start(0);
}

void PageSwitcher::ChangeSubForm(const QString& pageName)
{
    // A page kept is taken before the one shown is put aside in its place;
    // the page shown again is shown again.
    SubForm* page = pageName.isEmpty() ? nullptr : takeKept(pageName);
    // Worked out before removeCurrent clears current_. The lookup above comes first because, with
    // keep_ 1 and B kept, putting A aside would destroy the very B asked for. A page shown again
    // is found only after its removal, and is built anew when keep_ is 0.
    const bool again = current_ && !currentFellBack_ && current_->pageName() == pageName;
    removeCurrent();
    if (again && !page)
        page = takeKept(pageName);
    if (pageName.isEmpty())
        return;
    // Must be paired with the restore below, so no return may come between them.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool fellBack = false;
    if (page) {
        // Shown again as if built anew: every control as built, then the
        // wrappers attached and the values loaded.
        resetKept(page);
        page->Attach();
    } else {
        page = PageFactory::createOrFallback(pageName, context_, nullptr, &fellBack);
    }
    if (page) {
        if (!fellBack)
            LoadSubForm(*page, set_);
        if (set_.options().PaperStyle == DocumentStyle::PlanNotice)
            RelabelForPlanNotice(*page);
        current_ = page;
        currentFellBack_ = fellBack;
    }
    QApplication::restoreOverrideCursor();
    // When even the fallback page is missing, the placer gets null and zero sizes.
    if (place_)
        place_(page, page ? int(page->InnerWidth()) : 0, page ? int(page->InnerHeight()) : 0);
    startIdleWork();
}

} // namespace q3
