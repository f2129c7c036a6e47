#include "fields/ui/FieldContext.h"

#include "app/DocumentSet.h"

#include <QPointer>
#include <QWidget>

namespace q3 {

void FieldContext::report(const QWidget* field, const FieldValue& value) const
{
    if (field && storeValue)
        storeValue(field, value);
}

bool FieldContext::writeField(const QString& id, const FieldValue& value) const
{
    return writeById && writeById(id, value);
}

QString FieldContext::readField(const QString& id) const
{
    return readById ? readById(id) : QString();
}

std::optional<RoundingOptions> FieldContext::rounding() const
{
    if (!roundingOptions)
        return std::nullopt;
    return roundingOptions();
}

void FieldContext::track(int left, int top, int width, int height) const
{
    if (trackScroll)
        trackScroll(left, top, width, height);
}

void FieldContext::status(const QString& text) const
{
    if (showStatus)
        showStatus(text);
}

void FieldContext::scrollBy(int delta) const
{
    if (scroll)
        scroll(delta);
}

void FieldContext::useDocument(DocumentSet* set)
{
    if (!set) {
        storeValue = nullptr;
        writeById = nullptr;
        readById = nullptr;
        roundingOptions = nullptr;
        return;
    }
    const QPointer<DocumentSet> document(set);
    storeValue = [document](const QWidget* field, const FieldValue& value) {
        if (document)
            document->writeField(field->objectName(), value);
    };
    writeById = [document](
                    const QString& id, const FieldValue& value) { return document && document->writeField(id, value); };
    readById = [document](const QString& id) { return document ? document->readField(id) : QString(); };
    roundingOptions = [document] {
        const DocumentOptions options = document ? document->options() : DocumentOptions();
        return RoundingOptions{options.RoundLength, options.RoundArea};
    };
}

} // namespace q3
