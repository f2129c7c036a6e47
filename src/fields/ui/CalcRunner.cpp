#include "fields/ui/CalcRunner.h"

#include "fields/NumberFormat.h"
#include "fields/ui/ControlRoutines.h"
#include "fields/ui/FieldContext.h"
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

PageCalcFields::PageCalcFields(QLineEdit* box, const FieldContext& context)
    : page_(box ? pageOf(box) : nullptr)
    , context_(context)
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
    if (!b)
        return QString();
    const auto* form = qobject_cast<SubForm*>(page_.data());
    const PageControl* c = form ? form->Controls().find(id) : nullptr;
    return TextBoxEx::Recalc(b, c ? c->layout->dataFormat : DataFormat(), options.roundLength, options.roundArea);
}

QString PageCalcFields::rounded(const QString& id, const QString& text, const RoundingOptions& options) const
{
    const auto* form = qobject_cast<SubForm*>(page_.data());
    const PageControl* c = form ? form->Controls().find(id) : nullptr;
    if (!c || !c->layout)
        return text;
    const DataFormat& format = c->layout->dataFormat;
    return RecalcText(id, text, format.type, format.text, options.roundLength, options.roundArea);
}

QString PageCalcFields::stored(const QString& id) const
{
    return context_.readField(id);
}

void PageCalcFields::store(const QString& id, const QString& text)
{
    context_.writeField(id, FieldValue::text(text));
}

std::optional<RoundingOptions> PageCalcFields::rounding() const
{
    return context_.rounding();
}

void RunBoxCalculation(QLineEdit* box, const FieldContext& context)
{
    if (!box)
        return;
    PageCalcFields fields(box, context);
    const auto* form = qobject_cast<SubForm*>(pageOf(box));
    const PageControl* c = form ? form->Controls().find(box->objectName()) : nullptr;
    RunCalculation(box->objectName(), c ? c->layout->tag : QString(), fields);
}

void RunBoxDerivedFieldChain(QLineEdit* box, const FieldContext& context)
{
    if (!box)
        return;
    PageCalcFields fields(box, context);
    RunDerivedFieldChain(box->objectName(), fields);
}

} // namespace q3
