#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace q3 {

// The print values of a check box or option button without a numbered caption,
// unticked and ticked. Code page 932 holds neither character (they are the
// codes 0xFD and 0xFE of the Windows code page), so no field text equals them.
inline constexpr QChar CheckOffMark{0xF8F1};
inline constexpr QChar CheckOnMark{0xF8F2};

// Field id (or "P" + id for a picture) to print text, one print job. Keys are
// compared exactly and enumerated in the order they were first added. A value
// may be absent (moved away by the owner compaction), which prints as the
// empty text but does not count as filled.
class PrintValues {
public:
    struct Entry {
        QString key;
        std::optional<QString> value;
    };

    bool contains(const QString& key) const { return index_.contains(key); }
    // The value under key; nullopt when the key is missing or its value absent.
    std::optional<QString> value(const QString& key) const;
    // The value as text: "" when the key is missing or its value absent.
    QString text(const QString& key) const;
    qsizetype size() const { return qsizetype(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }

    // Adds a new key at the end; false (and no change) when it is held already:
    // the first page that shows a field decides its value.
    bool add(const QString& key, const QString& value);
    // Replaces the value of key in place, or adds the key at the end.
    void set(const QString& key, const std::optional<QString>& value);

    void clear();
    const std::vector<Entry>& entries() const { return entries_; }

    // A stamp of the entries, new at every add, set and clear of any map of the
    // program, and kept by a copy: a map that still has the stamp it had and as
    // many entries holds the same entries.
    quint64 revision() const { return revision_; }

    bool operator==(const PrintValues& other) const;

private:
    void changed();

    std::vector<Entry> entries_;
    QHash<QString, qsizetype> index_;
    quint64 revision_ = 0;
};

} // namespace q3
