#include "pages/ui/PageSwitcher.h"

#include "app/DocumentSet.h"
#include "fields/ui/ControlRoutines.h"
#include "pages/PlanNotice.h"
#include "pages/ui/SubForm.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace q3 {

namespace {

// A text longer than its box shows from its beginning once it is put there.
void setText(QWidget* w, const QString& text)
{
    QLineEdit* edit = qobject_cast<QLineEdit*>(w);
    if (!edit) {
        if (auto* combo = qobject_cast<QComboBox*>(w))
            edit = combo->lineEdit();
    }
    const bool differs = edit ? edit->text() != text : true;
    SetControlValue(w, text);
    if (edit && differs)
        edit->setCursorPosition(0);
}

} // namespace

void LoadSubForm(SubForm& page, DocumentSet& set)
{
    const bool dirty = set.Dirty();
    const FieldValueStore& data = set.data();
    for (const PageControl& c : page.Controls()) {
        const ControlKind kind = c.layout->kind;
        const QString& name = c.layout->name;
        switch (kind) {
        case ControlKind::TextBox:
        case ControlKind::ComboBox:
            setText(c.widget, data.contains(name) ? data.value(name).toText() : QString());
            break;
        case ControlKind::CheckBox:
        case ControlKind::OptionButton:
            if (data.contains(name)) {
                // A stored value that is no small whole number leaves the box as it is.
                bool ok = false;
                const short n = data.value(name).toText().toShort(&ok);
                if (ok && kind == ControlKind::CheckBox && (n == 0 || n == 1))
                    SetControlValue(c.widget, int(n));
                else if (ok && kind == ControlKind::OptionButton)
                    SetControlValue(c.widget, n != 0);
            } else {
                SetControlValue(c.widget, 0);
            }
            break;
        default:
            break;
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

PageSwitcher::PageSwitcher(DocumentSet& set, Placer place)
    : set_(set)
    , place_(std::move(place))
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
    SubForm* page = PageFactory::createOrFallback(pageName, nullptr, &fellBack);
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
