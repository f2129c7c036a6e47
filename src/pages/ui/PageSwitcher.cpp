#include "pages/ui/PageSwitcher.h"

#include "app/DocumentSet.h"
#include "pages/PlanNotice.h"
#include "pages/ui/SubForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace q3 {

namespace {

void setText(QWidget* w, ControlKind kind, const QString& text)
{
    if (kind == ControlKind::TextBox) {
        auto* edit = static_cast<QLineEdit*>(w);
        if (edit->text() != text) {
            edit->setText(text);
            // A text longer than the box shows from its beginning.
            edit->setCursorPosition(0);
        }
    } else if (auto* combo = static_cast<QComboBox*>(w); combo->currentText() != text) {
        combo->setEditText(text);
        if (combo->lineEdit())
            combo->lineEdit()->setCursorPosition(0);
    }
}

void setChecked(QWidget* w, bool on)
{
    auto* button = static_cast<QAbstractButton*>(w);
    if (button->isChecked() != on)
        button->setChecked(on);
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
            setText(c.widget, kind, data.contains(name) ? data.value(name).toText() : QString());
            break;
        case ControlKind::CheckBox:
        case ControlKind::OptionButton:
            if (data.contains(name)) {
                // A stored value that is no small whole number leaves the box as it is.
                bool ok = false;
                const short n = data.value(name).toText().toShort(&ok);
                if (ok && kind == ControlKind::CheckBox && (n == 0 || n == 1))
                    setChecked(c.widget, n == 1);
                else if (ok && kind == ControlKind::OptionButton)
                    setChecked(c.widget, n != 0);
            } else {
                setChecked(c.widget, false);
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
