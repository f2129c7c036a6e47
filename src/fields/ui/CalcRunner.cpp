#include "fields/ui/CalcRunner.h"

#include "fields/ui/ControlRoutines.h"
#include "fields/ui/FieldServices.h"
#include "fields/ui/TextBoxEx.h"
#include "pages/ui/SubForm.h"

#include <QLineEdit>

namespace q3 {

namespace {

// The page of a box: its SubForm, else the widget that contains it.
QWidget* pageOf(QWidget* box)
{
    for (QWidget* w = box->parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<SubForm*>(w))
            return w;
    }
    return box->parentWidget();
}

} // namespace

PageCalcFields::PageCalcFields(QLineEdit* box)
    : page_(box ? pageOf(box) : nullptr)
{
}

QLineEdit* PageCalcFields::box(const QString& id) const
{
    if (!page_ || id.isEmpty())
        return nullptr;
    if (auto* form = qobject_cast<SubForm*>(page_.data()))
        return qobject_cast<QLineEdit*>(form->Controls()[id]);
    return page_->findChild<QLineEdit*>(id);
}

bool PageCalcFields::has(const QString& id) const
{
    return box(id) != nullptr;
}

QString PageCalcFields::text(const QString& id) const
{
    QLineEdit* b = box(id);
    return b ? b->text() : QString();
}

void PageCalcFields::write(const QString& id, const QString& text)
{
    if (QLineEdit* b = box(id))
        SetControlValue(b, text);
}

QString PageCalcFields::recalc(const QString& id, const RoundingOptions& options)
{
    QLineEdit* b = box(id);
    return b ? TextBoxEx::Recalc(b, options.roundLength, options.roundArea) : QString();
}

QString PageCalcFields::stored(const QString& id) const
{
    FieldServices* services = FieldServices::current();
    return services ? services->GetDirtyFromName(id) : QString();
}

void PageCalcFields::store(const QString& id, const QString& text)
{
    if (FieldServices* services = FieldServices::current())
        services->SetDirtyFromName(id, FieldValue::text(text));
}

std::optional<RoundingOptions> PageCalcFields::rounding() const
{
    FieldServices* services = FieldServices::current();
    if (!services)
        return std::nullopt;
    return RoundingOptions{services->RoundLength(), services->RoundArea()};
}

void RunBoxCalculation(QLineEdit* box)
{
    if (!box)
        return;
    PageCalcFields fields(box);
    RunCalculation(box->objectName(), box->property("Tag").toString(), fields);
}

void RunBoxDerivedFieldChain(QLineEdit* box)
{
    if (!box)
        return;
    PageCalcFields fields(box);
    RunDerivedFieldChain(box->objectName(), fields);
}

void InstallCalculations()
{
    TextBoxEx::setCalculation(&RunBoxCalculation);
    TextBoxEx::setDerivedFieldChain(&RunBoxDerivedFieldChain);
}

} // namespace q3
