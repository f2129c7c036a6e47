#include "printing/PrintValues.h"

#include <atomic>

namespace q3 {

void PrintValues::changed()
{
    static std::atomic<quint64> stamps{0};
    revision_ = ++stamps;
}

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
    changed();
    return true;
}

void PrintValues::set(const QString& key, const std::optional<QString>& value)
{
    const auto it = index_.constFind(key);
    if (it != index_.cend()) {
        entries_[size_t(*it)].value = value;
    } else {
        index_.insert(key, qsizetype(entries_.size()));
        entries_.push_back({key, value});
    }
    changed();
}

void PrintValues::clear()
{
    entries_.clear();
    index_.clear();
    changed();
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
