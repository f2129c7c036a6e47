#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace q3 {

// A named list of stock texts: an ordered map from key to text. Keys are serial
// numbers, or the codes themselves in the code tables; they are unique and
// compared exactly. The order is the order of insertion.
class ChoiceTable {
public:
    struct Entry {
        QString key;
        QString text;
    };

    const QList<Entry>& entries() const { return entries_; }
    qsizetype size() const { return entries_.size(); }
    bool isEmpty() const { return entries_.isEmpty(); }
    bool containsKey(const QString& key) const { return keys_.contains(key); }
    QStringList texts() const;

    // Appends an entry; false (and no change) when the key is already held.
    bool append(const QString& key, const QString& text);
    // Removes the first entry with exactly this text; false when none matched.
    bool removeText(const QString& text);

private:
    QList<Entry> entries_;
    QSet<QString> keys_;
};

// The 18 table names, in load order.
const QStringList& ChoiceTableNames();

// The path of a table's file in the user's table folder.
QString ChoiceTablePath(const QString& name);

// Reads one table from its file (the installed default where the user has no
// copy). A missing file gives an empty table; a file that cannot be read (a
// folder, pipe or device, one over the size limit) or cannot be read as a table
// (a line with one field, a repeated key, text that is not code page 932) gives
// no table, and *error says why. A CR inside a key or text becomes a space, as
// it would be written.
std::optional<ChoiceTable> ReadChoiceTable(const QString& name, QString* error = nullptr);

// The 18 tables as read from their files, not yet the program's set.
struct ChoiceTablesRead {
    struct Table {
        QString name;
        std::optional<ChoiceTable> table; // none when it failed to load
        QString error; // why it failed to load
    };
    QList<Table> tables; // in load order
    QStringList failures; // the user's message for each table that failed to load
};

// Reads the 18 tables, copying missing files from the installed defaults
// first, without touching the program's set, so any thread may read them.
// Shows nothing.
ChoiceTablesRead ReadChoiceTables();

// Makes a read the program's set of tables; returns its failures (a table that
// failed to load is never written in this run). The functions below that use
// the set run an expected hand-over first (ExpectTables).
QStringList InstallChoiceTables(ChoiceTablesRead read);

// Replaces the set of tables with the 18 tables read from their files:
// InstallChoiceTables of ReadChoiceTables.
QStringList LoadChoiceTables();

// Whether the name is one of the loaded set (a table that failed to load is
// one of the set, without a table).
bool HasChoiceTable(const QString& name);
// The table under name; nullptr when the name is not in the set or its table
// failed to load.
const ChoiceTable* GetChoiceTable(const QString& name);

// For a table that failed to load: why (naming its file and the reason) and
// that it is not written until it loads. Empty for a loaded table and for a
// name not in the set.
QString ChoiceWriteRefusal(const QString& name);

// The texts of a table, in order; empty when there is no such table.
QStringList ChoiceTexts(const QString& name);

// What a list filler shows for a table.
struct ChoiceListFill {
    enum class State {
        Unknown, // the name is not in the set: the list stays as it is
        Absent, // the table failed to load: the list is emptied
        Loaded,
    };
    State state = State::Unknown;
    QStringList lines;
    int current = -1; // 0-based line to make current, -1 for none
};

// The lines of a table's texts; current is the last line equal to text.
ChoiceListFill ChoiceListLines(const QString& name, const QString& text);
// The lines "key<TAB>text" of a code table; current is the last line whose key
// equals text.
ChoiceListFill ChoiceCodeLines(const QString& name, const QString& text);

// Appends text under the key that follows the last one (the key "1" in an empty
// table). The text enters as a table value: line breaks become spaces and
// look-alikes are mapped. False, without a change, when the table is unknown or
// absent, the last key is not a whole number, the new key exists, or the text
// holds a character code page 932 lacks. Does not write the file.
bool RegistChoice(const QString& name, const QString& text);

// Removes the first entry with exactly this text. Does not write the file.
bool DeleteChoice(const QString& name, const QString& text);

// Writes a table to its file (key,"text" lines, CR LF). False when the table is
// unknown or absent (the file is left alone; ChoiceWriteRefusal), the file
// would be larger than the reader takes or the write fails (the old file stays
// whole); *error then says why.
bool SerialChoice(const QString& name, QString* error = nullptr);

} // namespace q3
