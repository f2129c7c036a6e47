#include "fields/ui/CalcRunner.h"

#include "fields/NumberFormat.h"
#include "fields/ui/ControlRoutines.h"
#include "fields/ui/FieldContext.h"
#include "fields/ui/FieldPage.h"
#include "fields/ui/TextBoxEx.h"

#include <QLineEdit>

namespace q3 {

namespace {

// The page of a box: its field page, else the widget that contains it.
QWidget* pageOf(QWidget* box)
{
    QWidget* page = FieldPage::holding(box);
    return page ? page : box->parentWidget();
}

// The control called id of page when it is a field page; null otherwise.
const PageControl* controlOf(const QWidget* page, const QString& id)
{
    const PageControls* controls = FieldPage::controlsOf(page);
    return controls ? controls->find(id) : nullptr;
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
    if (const PageControls* controls = FieldPage::controlsOf(page_))
        return qobject_cast<QLineEdit*>((*controls)[id]);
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
    const PageControl* c = controlOf(page_, id);
    return TextBoxEx::Recalc(b, c ? c->layout->dataFormat : DataFormat(), options.roundLength, options.roundArea);
}

QString PageCalcFields::rounded(const QString& id, const QString& text, const RoundingOptions& options) const
{
    const PageControl* c = controlOf(page_, id);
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
    const PageControl* c = controlOf(pageOf(box), box->objectName());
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
