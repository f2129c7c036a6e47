#include "pages/ui/PageSwitcher.h"

#include "app/DocumentSet.h"
#include "fields/ui/FieldWiring.h"
#include "pages/PlanNotice.h"
#include "pages/ui/SubForm.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace q3 {

void LoadSubForm(SubForm& page, DocumentSet& set)
{
    const PageWrappers* wrappers = PageWrappers::of(&page);
    if (!wrappers)
        return;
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

void RelabelForPlanNotice(SubForm& page)
{
    if (auto* title = qobject_cast<QLabel*>(page.Controls()[QStringLiteral("lblTitle")]);
        title && !title->text().isEmpty())
        title->setText(PlanNotice::titleCaption(page.objectName(), title->text()));
    if (auto* name = qobject_cast<QLabel*>(page.Controls()[QStringLiteral("lblName")]); name && !name->text().isEmpty())
        name->setText(PlanNotice::nameCaption(name->text()));
}

PageSwitcher::PageSwitcher(DocumentSet& set, Placer place, FieldContextPtr context)
    : set_(set)
    , place_(std::move(place))
    , context_(std::move(context))
{
}

PageSwitcher::~PageSwitcher()
{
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
    const QPointer<SubForm> old = current_;
    current_.clear();
    old->Detach();
    if (place_)
        place_(nullptr, 0, 0); // the canvas lets go of it
    delete old.data(); // null when the canvas destroyed it already
}

void PageSwitcher::ChangeSubForm(const QString& pageName)
{
    removeCurrent();
    if (pageName.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool fellBack = false;
    SubForm* page = PageFactory::createOrFallback(pageName, context_, nullptr, &fellBack);
    if (page) {
        if (!fellBack)
            LoadSubForm(*page, set_);
        if (set_.options().PaperStyle == 2)
            RelabelForPlanNotice(*page);
        current_ = page;
    }
    QApplication::restoreOverrideCursor();
    if (place_)
        place_(page, page ? int(page->InnerWidth()) : 0, page ? int(page->InnerHeight()) : 0);
}

} // namespace q3
