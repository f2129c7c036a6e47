#include "app/DocumentSet.h"

#include "app/DefaultFieldValues.h"
#include "platform/Codec932.h"

namespace q3 {

DocumentSet::DocumentSet(QObject* parent)
    : QObject(parent)
    , lastRootText_(rootText())
{
}

void DocumentSet::setDirty(bool dirty)
{
    if (dirty_ != dirty) {
        dirty_ = dirty;
        Q_EMIT dirtyChanged(dirty_);
    }
    refreshRootText();
}

void DocumentSet::setFilePath(const QString& path)
{
    filePath_ = path;
    Q_EMIT filePathChanged(filePath_);
}

bool DocumentSet::writeField(const QString& id, const FieldValue& value)
{
    if (id.isEmpty())
        return false;
    bool changed = false;
    if (value.kind() == FieldValue::Kind::Text) {
        QString text;
        if (!Cp932::normalizeEntry(value.textValue(), &text))
            return false;
        changed = data_.set(id, FieldValue::text(text));
    } else {
        changed = data_.set(id, value);
    }
    if (changed && !dirty_) {
        dirty_ = true;
        Q_EMIT dirtyChanged(true);
    }
    if (dirty_)
        refreshRootText();
    return true;
}

QString DocumentSet::readField(const QString& id) const
{
    return data_.value(id).toText();
}

void DocumentSet::seedDefaultFieldValues()
{
    SeedDefaultFieldValues(data_);
    refreshRootText();
}

void DocumentSet::replace(FieldValueStore data, const DocumentOptions& options, const QString& filePath)
{
    data_ = std::move(data);
    options_ = options;
    setFilePath(filePath);
    dirty_ = false;
    Q_EMIT dirtyChanged(false);
    refreshRootText();
}

QString DocumentSet::rootText() const
{
    QString title = data_.value(QStringLiteral("S000003")).toText();
    if (title.isEmpty())
        title = QStringLiteral("(無題)");
    if (dirty_)
        title += QLatin1Char('*');
    return title;
}

QString DocumentSet::caption() const
{
    if (filePath_.isEmpty())
        return QStringLiteral("QUENDRA V3");
    return QStringLiteral("QUENDRA V3 [") + filePath_ + QStringLiteral("] ");
}

void DocumentSet::refreshRootText()
{
    const QString text = rootText();
    if (text != lastRootText_) {
        lastRootText_ = text;
        Q_EMIT rootTextChanged(text);
    }
}

} // namespace q3
