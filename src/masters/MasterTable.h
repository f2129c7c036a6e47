#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace q3 {

// One recurring party: 12 texts, then the six list flags. A record's id is its
// 1-based position in the master table.
struct MasterRecord {
    static constexpr int TextCount = 12;
    static constexpr int FlagCount = 6;
    static constexpr int FieldCount = TextCount + FlagCount;

    QString KanaName;
    QString FullName;
    QString OfficeName;
    QString Zip;
    QString Address;
    QString Phone;
    QString PersonalType;
    QString PersonalKind;
    QString PersonalNo;
    QString OfficeType;
    QString OfficeKind;
    QString OfficeNo;
    bool IsShow1 = false; // owners and authorities
    bool IsShow2 = false; // staff
    bool IsShow3 = false; // staff
    bool IsShow4 = false; // persons consulted on building equipment
    bool IsShow5 = false; // staff
    bool IsShow6 = false; // contractors
    // Flags after the 18th field of a record read from a file, passed through.
    QList<bool> ExtraFlags;

    // Text i (0-based, 0 … 11) in field order.
    const QString& text(int i) const;
    QString& text(int i);
    // Flag i (0-based, 0 … 5): IsShow1 … IsShow6.
    bool flag(int i) const;
    bool& flag(int i);

    bool operator==(const MasterRecord& other) const = default;
};

enum class PartyListKind {
    Owner = 1, // IsShow1
    Staff = 2, // IsShow2, IsShow3 or IsShow5
    Inquiry = 3, // IsShow4
    Contractor = 4, // IsShow6
};

bool IsPartyOfKind(const MasterRecord& record, PartyListKind kind);

// A flag field as read from a file: a text that reads as a number is true
// unless it rounds (halves to even) to 0; otherwise only "False" is false.
bool MasterFlagFromText(const QString& text);

// A record from the fields of a line; nothing when there are fewer than 18.
// Fields after the 12th are flags; a CR inside a text becomes a space.
std::optional<MasterRecord> MasterRecordFromFields(const QStringList& fields);

// The program-wide master table (once an expected hand-over is in: ExpectTables).
QList<MasterRecord>& MasterTable();

// The one master file, "MASTER.csv" in the user's table folder.
QString MasterFilePath();

// The master file as read, not yet the program's table: its records (none for
// a missing file) and the lines set aside, or why it could not be read (a
// folder, pipe or device, a file over the size limit, text that is not code
// page 932).
struct MasterFileRead {
    bool ok = true;
    QList<MasterRecord> records;
    // The lines that hold no record (fewer than 18 fields; empty lines aside),
    // as their bytes stand in the file, without the line end.
    QList<QByteArray> setAside;
    // When lines were set aside: their numbers, the first ten, for the user.
    QString notice;
    QString error; // the user's message when not ok
};

// Reads the master file (copied from the installed default when missing)
// without touching the program's table, so any thread may read it. Shows nothing.
MasterFileRead ReadMasterFile();

// Makes a read the program's table and its lines set aside. On a failed read
// the table is left as it was, *message says why and false is returned: the
// table is then written nowhere (not saved, exported or imported into) until a
// later load succeeds. On a good read *message is the read's notice (empty
// when no line was set aside).
bool InstallMaster(MasterFileRead read, QString* message = nullptr);

// Replaces the table with the records of the master file: InstallMaster of
// ReadMasterFile.
bool LoadMaster(QString* message = nullptr);

// While the master file has failed to load: the load's message (naming the
// file and the reason) and that the table is written nowhere until it loads.
// Empty once it has loaded, and before any load.
QString MasterWriteRefusal();

// The lines of the master file that hold no record, as read: every save
// writes them back after the records, byte for byte.
QList<QByteArray>& MasterSetAsideLines();

// Writes the table to path, or to the master file when path is empty: every
// field quoted, flags as "True" or "False", CR LF line ends, line breaks in a
// text written as spaces; then the lines set aside. False when the write fails
// (the old file stays whole), when the file would be larger than the reader
// takes, or while the master file has failed to load (MasterWriteRefusal);
// *error then says why.
bool SaveMaster(const QString& path = QString(), QString* error = nullptr);

// The list of bad lines in the import question: the first ten as "n行目", then
// "...", joined by commas.
QString MasterBadLineList(const QList<int>& lineNumbers);
// The import question for a list of bad lines.
QString MasterImportQuestion(const QString& badLineList);

// Asked with the question text when an import file has bad lines; true goes on.
using MasterImportConfirm = std::function<bool(const QString& question)>;

// Appends the records of an import file (lines of 18 or more fields) and saves
// the table to the master file. Returns the number appended, -2 when confirm
// declined (nothing changes), -1 when the file cannot be read or the save fails,
// also when the master file would grow past what its reader takes (the table and
// its file are then as before; *error says why). While the master file has
// failed to load, -1 at once: nothing is read or asked. An empty confirm accepts.
int ImportMasterFile(const QString& path, const MasterImportConfirm& confirm, QString* error = nullptr);

// Stores a record: id -1 appends and returns the new count; an id of the table
// replaces that record and returns id. The texts enter as table values (line
// breaks become spaces, look-alikes are mapped). Returns 0, without a change,
// for an id outside the table or a text code page 932 cannot hold. Does not save.
int RegistMaster(int id, const MasterRecord& record);

// Removes the record at id; false, without a change, for an id outside the table.
bool DeleteMaster(int id);

// The record at id, or a blank record when id addresses none.
const MasterRecord& GetMaster(int id);

// One row of a party list: tag is the record's id, 0 for the first row.
struct PartyListRow {
    QString text;
    QString second; // OfficeName for lists 2 to 4
    int tag = 0;
};

// The rows of a party list: first an empty row ("未定" for contractors), then
// every member of the kind in table order.
QList<PartyListRow> PartyListRows(PartyListKind kind);

} // namespace q3
