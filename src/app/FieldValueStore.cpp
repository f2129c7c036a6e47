#include "app/FieldValueStore.h"

namespace q3 {

FieldValue FieldValue::number(qint64 n)
{
    FieldValue v;
    v.kind_ = Kind::Number;
    v.number_ = n;
    return v;
}

FieldValue FieldValue::boolean(bool b)
{
    FieldValue v;
    v.kind_ = Kind::Boolean;
    v.number_ = b ? -1 : 0;
    return v;
}

QString FieldValue::toText() const
{
    switch (kind_) {
    case Kind::Empty:
        return {};
    case Kind::Text:
        return text_;
    case Kind::Number:
        return QString::number(number_);
    case Kind::Boolean:
        return number_ != 0 ? QStringLiteral("True") : QStringLiteral("False");
    }
    return {};
}

bool FieldValue::operator==(const FieldValue& o) const
{
    const bool numeric = kind_ == Kind::Number || kind_ == Kind::Boolean;
    const bool otherNumeric = o.kind_ == Kind::Number || o.kind_ == Kind::Boolean;
    if (kind_ == Kind::Empty || o.kind_ == Kind::Empty) {
        const FieldValue& other = kind_ == Kind::Empty ? o : *this;
        switch (other.kind_) {
        case Kind::Empty:
            return true;
        case Kind::Text:
            return other.text_.isEmpty();
        case Kind::Number:
        case Kind::Boolean:
            return other.number_ == 0;
        }
    }
    if (numeric && otherNumeric)
        return number_ == o.number_;
    if (kind_ == Kind::Text && o.kind_ == Kind::Text)
        return text_ == o.text_;
    return false; // a number never equals a text
}

bool FieldValueStore::contains(const QString& id) const
{
    return index_.contains(id);
}

FieldValue FieldValueStore::value(const QString& id) const
{
    const auto it = index_.constFind(id);
    return it == index_.constEnd() ? FieldValue() : entries_[static_cast<size_t>(*it)].value;
}

bool FieldValueStore::set(const QString& id, const FieldValue& value)
{
    const auto it = index_.constFind(id);
    if (it == index_.constEnd()) {
        index_.insert(id, size());
        entries_.push_back({id, value});
        return true;
    }
    FieldValue& stored = entries_[static_cast<size_t>(*it)].value;
    if (stored == value)
        return false;
    stored = value;
    return true;
}

bool FieldValueStore::add(QString id, FieldValue value)
{
    // One look-up: a held id leaves the count as it was.
    const qsizetype n = size();
    qsizetype& at = index_[id];
    if (index_.size() == n)
        return false;
    at = n;
    entries_.push_back({std::move(id), std::move(value)});
    return true;
}

void FieldValueStore::clear()
{
    entries_.clear();
    index_.clear();
}

void FieldValueStore::reserve(qsizetype n)
{
    entries_.reserve(static_cast<size_t>(n));
    index_.reserve(n);
}

} // namespace q3
