#include "printing/PrintValues.h"

namespace q3 {

std::optional<QString> PrintValues::value(const QString& key) const
{
    const auto it = index_.constFind(key);
    if (it == index_.cend())
        return std::nullopt;
    return entries_[size_t(*it)].value;
}

QString PrintValues::text(const QString& key) const
{
    return value(key).value_or(QString());
}

bool PrintValues::add(const QString& key, const QString& value)
{
    if (index_.contains(key))
        return false;
    index_.insert(key, qsizetype(entries_.size()));
    entries_.push_back({key, value});
    return true;
}

void PrintValues::set(const QString& key, const std::optional<QString>& value)
{
    const auto it = index_.constFind(key);
    if (it != index_.cend()) {
        entries_[size_t(*it)].value = value;
        return;
    }
    index_.insert(key, qsizetype(entries_.size()));
    entries_.push_back({key, value});
}

void PrintValues::clear()
{
    entries_.clear();
    index_.clear();
}

bool PrintValues::operator==(const PrintValues& other) const
{
    if (entries_.size() != other.entries_.size())
        return false;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].key != other.entries_[i].key || entries_[i].value != other.entries_[i].value)
            return false;
    }
    return true;
}

} // namespace q3
