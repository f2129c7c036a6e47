#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <vector>

namespace q3 {

// One field's value: empty, a text, a whole number or a Boolean. Text and combo
// boxes store texts, check boxes the numbers 0 and 1, work files always texts.
class FieldValue {
public:
    enum class Kind { Empty, Text, Number, Boolean };

    FieldValue() = default;
    static FieldValue text(QString t)
    {
        FieldValue v;
        v.kind_ = Kind::Text;
        v.text_ = std::move(t);
        return v;
    }
    static FieldValue number(qint64 n);
    static FieldValue boolean(bool b);

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }

    // The value as text: a text unchanged, a number in decimal digits, a Boolean
    // as "True" or "False", empty as the empty text.
    QString toText() const;

    // The text of a text value; "" for the other kinds.
    const QString& textValue() const { return text_; }

    // Texts equal only character for character; numbers and Booleans by numeric
    // value; a number never equals a text; empty equals "" and 0.
    bool operator==(const FieldValue& other) const;

private:
    Kind kind_ = Kind::Empty;
    QString text_;
    qint64 number_ = 0;
};

// Every field of every document of the open set, keyed by field id (compared
// exactly, case-sensitive), enumerated in the order keys were first added: the
// entries in that order, and a hash from each id to its entry's position.
class FieldValueStore {
public:
    struct Entry {
        QString id;
        FieldValue value;
    };

    bool contains(const QString& id) const;
    // The stored value, or an empty value when the id has none.
    FieldValue value(const QString& id) const;
    qsizetype size() const { return static_cast<qsizetype>(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }

    // Adds the id at the end or replaces its value in place. True when the value
    // was new or differed.
    bool set(const QString& id, const FieldValue& value);
    // Adds a new id; false (and no change) when the id is already held.
    bool add(QString id, FieldValue value);

    void clear();
    void reserve(qsizetype n);

    // Entries in insertion order.
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    // The position of each id's entry in entries_.
    QHash<QString, qsizetype> index_;
};

} // namespace q3
