#include "app/FieldValueStore.h"

#include "platform/TextHash.h"

#include <algorithm>
#include <array>
#include <limits>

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

namespace {

size_t hashOf(QStringView id)
{
    return hashText(id);
}

} // namespace

FieldValueStore& FieldValueStore::operator=(const FieldValueStore& other)
{
    FieldValueStore copy(other);
    swap(copy);
    return *this;
}

FieldValueStore& FieldValueStore::operator=(FieldValueStore&& other) noexcept
{
    FieldValueStore taken(std::move(other));
    swap(taken);
    return *this;
}

FieldValueStore::~FieldValueStore()
{
    release(&entries_);
}

void FieldValueStore::swap(FieldValueStore& other) noexcept
{
    entries_.swap(other.entries_);
    slots_.swap(other.slots_);
    hashes_.swap(other.hashes_);
}

void FieldValueStore::release(std::vector<Entry>* entries)
{
    // The ids and values of a work file read are slices of one buffer (an
    // import's ids of another), one holder each: letting them go one by one
    // would lower a shared count twice an entry. The texts on each of the few
    // buffers met last are taken out of their QStrings instead and given back
    // in one step, the last holder through QString so that the buffer is
    // freed as usual.
    struct Run {
        QTypedArrayData<char16_t>* buffer = nullptr;
        char16_t* text = nullptr;
        int holders = 0;

        void giveBack()
        {
            if (holders > 1)
                buffer->ref_.fetchAndSubOrdered(holders - 1);
            if (holders > 0)
                QString last(QStringPrivate(buffer, text, 0)); // the last holder
            holders = 0;
        }
    };
    std::array<Run, 4> runs;
    size_t next = 0; // the run given back when a new buffer comes
    const auto take = [&](QString& text) {
        QStringPrivate& d = text.data_ptr();
        if (!d.d)
            return; // a text of the program: no holders counted
        Run* run = std::find_if(runs.begin(), runs.end(), [&](const Run& r) { return r.buffer == d.d; });
        if (run == runs.end() || run->holders == std::numeric_limits<int>::max()) {
            if (run == runs.end()) {
                run = &runs[next];
                next = (next + 1) % runs.size();
            }
            run->giveBack();
            run->buffer = d.d;
            run->text = d.ptr;
        }
        ++run->holders;
        d.d = nullptr;
        d.ptr = nullptr;
        d.size = 0;
    };
    for (Entry& e : *entries) {
        take(e.id);
        take(e.value.text_);
    }
    for (Run& run : runs)
        run.giveBack();
    entries->clear();
}

size_t FieldValueStore::slotOf(QStringView id, size_t hash) const
{
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const quint32 slot = slots_[i];
        if (slot == 0)
            return i;
        const size_t e = slot - 1;
        if (hashes_[e] == hash && entries_[e].id == id)
            return i;
    }
}

void FieldValueStore::rehash(size_t n)
{
    if (n * 2 <= slots_.size())
        return; // room already: the common case of every add
    size_t size = 16;
    while (size < n * 2)
        size *= 2;
    if (size <= slots_.size())
        return;
    slots_.assign(size, 0);
    for (size_t e = 0; e < entries_.size(); ++e) {
        size_t i = hashes_[e] & (size - 1);
        while (slots_[i] != 0)
            i = (i + 1) & (size - 1);
        slots_[i] = static_cast<quint32>(e + 1);
    }
}

bool FieldValueStore::contains(const QString& id) const
{
    return !slots_.empty() && slots_[slotOf(id, hashOf(id))] != 0;
}

FieldValue FieldValueStore::value(const QString& id) const
{
    if (slots_.empty())
        return {};
    const quint32 slot = slots_[slotOf(id, hashOf(id))];
    return slot == 0 ? FieldValue() : entries_[slot - 1].value;
}

bool FieldValueStore::set(const QString& id, const FieldValue& value)
{
    rehash(entries_.size() + 1);
    const size_t hash = hashOf(id);
    const size_t i = slotOf(id, hash);
    if (slots_[i] == 0) {
        slots_[i] = static_cast<quint32>(entries_.size() + 1);
        entries_.push_back({id, value});
        hashes_.push_back(hash);
        return true;
    }
    FieldValue& stored = entries_[slots_[i] - 1].value;
    if (stored == value)
        return false;
    stored = value;
    return true;
}

bool FieldValueStore::add(QString id, FieldValue value)
{
    rehash(entries_.size() + 1);
    const size_t hash = hashOf(id);
    const size_t i = slotOf(id, hash);
    if (slots_[i] != 0)
        return false;
    slots_[i] = static_cast<quint32>(entries_.size() + 1);
    entries_.push_back({std::move(id), std::move(value)});
    hashes_.push_back(hash);
    return true;
}

void FieldValueStore::Builder::reserve(qsizetype n)
{
    entries_.reserve(static_cast<size_t>(n));
    hashes_.reserve(static_cast<size_t>(n));
}

void FieldValueStore::Builder::add(QString id, FieldValue value)
{
    hashes_.push_back(hashOf(id));
    entries_.push_back({std::move(id), std::move(value)});
}

qsizetype FieldValueStore::Builder::indexOf(QStringView id) const
{
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id == id)
            return static_cast<qsizetype>(i);
    }
    return -1;
}

bool FieldValueStore::Builder::build(FieldValueStore* out, QString* twice)
{
    FieldValueStore store;
    const size_t n = entries_.size();
    store.rehash(n); // with no entries yet: every slot free
    store.entries_ = std::move(entries_);
    store.hashes_ = std::move(hashes_);
    entries_.clear();
    hashes_.clear();
    const size_t mask = store.slots_.size() - 1;
    // The slot of the id some entries ahead is fetched while this one goes in.
    constexpr size_t ahead = 8;
    for (size_t e = 0; e < n; ++e) {
        if (e + ahead < n)
            __builtin_prefetch(&store.slots_[store.hashes_[e + ahead] & mask]);
        const size_t i = store.slotOf(store.entries_[e].id, store.hashes_[e]);
        if (store.slots_[i] != 0) {
            if (twice)
                *twice = store.entries_[e].id;
            return false;
        }
        store.slots_[i] = static_cast<quint32>(e + 1);
    }
    *out = std::move(store);
    return true;
}

void FieldValueStore::clear()
{
    release(&entries_);
    hashes_.clear();
    slots_.clear();
}

void FieldValueStore::reserve(qsizetype n)
{
    entries_.reserve(static_cast<size_t>(n));
    hashes_.reserve(static_cast<size_t>(n));
    rehash(static_cast<size_t>(n));
}

} // namespace q3
