#include "masters/MasterTable.h"

#include "masters/CSVStream.h"
#include "masters/CsvFolder.h"
#include "masters/TablesRead.h"
#include "platform/Codec932.h"
#include "platform/Numbers.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace q3 {
namespace {

constexpr QString MasterRecord::*textMembers[MasterRecord::TextCount] = {
    &MasterRecord::KanaName,
    &MasterRecord::FullName,
    &MasterRecord::OfficeName,
    &MasterRecord::Zip,
    &MasterRecord::Address,
    &MasterRecord::Phone,
    &MasterRecord::PersonalType,
    &MasterRecord::PersonalKind,
    &MasterRecord::PersonalNo,
    &MasterRecord::OfficeType,
    &MasterRecord::OfficeKind,
    &MasterRecord::OfficeNo,
};

constexpr bool MasterRecord::*flagMembers[MasterRecord::FlagCount] = {
    &MasterRecord::IsShow1,
    &MasterRecord::IsShow2,
    &MasterRecord::IsShow3,
    &MasterRecord::IsShow4,
    &MasterRecord::IsShow5,
    &MasterRecord::IsShow6,
};

QString flagText(bool flag)
{
    return flag ? QStringLiteral("\"True\"") : QStringLiteral("\"False\"");
}

QString masterLine(const MasterRecord& r)
{
    QString line;
    line.reserve(256);
    for (int i = 0; i < MasterRecord::TextCount; ++i) {
        line += CsvQuoted(r.text(i));
        line += QLatin1Char(',');
    }
    for (int i = 0; i < MasterRecord::FlagCount; ++i) {
        if (i > 0)
            line += QLatin1Char(',');
        line += flagText(r.flag(i));
    }
    for (const bool extra : r.ExtraFlags) {
        line += QLatin1Char(',');
        line += flagText(extra);
    }
    line += QLatin1String("\r\n");
    return line;
}

// What the last load left beside the table: whether it failed (the table then
// does not hold what the file holds, and writing it would lose the parties the
// file still has) and why, and the lines set aside.
struct MasterLoadState {
    bool failed = false;
    QString error;
    QList<QByteArray> setAside;
};

MasterLoadState& loadState()
{
    AwaitTables();
    static MasterLoadState state;
    return state;
}

// The bytes of the given lines (1-based, ascending) of a file cut as CSVStream
// cuts its text: at every LF, a CR before it left out. In code page 932 neither
// byte is ever part of a character, so the lines are those of the text.
QList<QByteArray> linesOfBytes(const QByteArray& bytes, const QList<int>& numbers)
{
    QList<QByteArray> lines;
    lines.reserve(numbers.size());
    qsizetype start = 0;
    int number = 1;
    for (const int wanted : numbers) {
        for (; number < wanted && start <= bytes.size(); ++number) {
            const qsizetype lf = bytes.indexOf('\n', start);
            start = lf < 0 ? bytes.size() + 1 : lf + 1;
        }
        const qsizetype lf = bytes.indexOf('\n', start);
        qsizetype end = lf < 0 ? bytes.size() : lf;
        if (lf > start && bytes.at(lf - 1) == '\r')
            --end;
        lines.append(bytes.mid(start, end - start));
    }
    return lines;
}

} // namespace

const QString& MasterRecord::text(int i) const
{
    return this->*textMembers[i];
}

QString& MasterRecord::text(int i)
{
    return this->*textMembers[i];
}

bool MasterRecord::flag(int i) const
{
    return this->*flagMembers[i];
}

bool& MasterRecord::flag(int i)
{
    return this->*flagMembers[i];
}

bool IsPartyOfKind(const MasterRecord& r, PartyListKind kind)
{
    switch (kind) {
    case PartyListKind::Owner:
        return r.IsShow1;
    case PartyListKind::Staff:
        return r.IsShow2 || r.IsShow3 || r.IsShow5;
    case PartyListKind::Inquiry:
        return r.IsShow4;
    case PartyListKind::Contractor:
        return r.IsShow6;
    }
    return false;
}

bool MasterFlagFromText(const QString& text)
{
    // The texts the program writes.
    if (text == QLatin1String("True"))
        return true;
    if (text == QLatin1String("False"))
        return false;
    if (const std::optional<double> value = NumberFromText(text))
        return std::nearbyint(*value) != 0.0;
    return text != QLatin1String("False");
}

std::optional<MasterRecord> MasterRecordFromFields(const QStringList& fields)
{
    if (fields.size() < MasterRecord::FieldCount)
        return std::nullopt;
    MasterRecord r;
    // A lone CR read inside a line enters the table as a space, as it is written.
    for (int i = 0; i < MasterRecord::TextCount; ++i)
        r.text(i) = CsvOneLine(fields.at(i));
    for (int i = 0; i < MasterRecord::FlagCount; ++i)
        r.flag(i) = MasterFlagFromText(fields.at(MasterRecord::TextCount + i));
    for (qsizetype i = MasterRecord::FieldCount; i < fields.size(); ++i)
        r.ExtraFlags.append(MasterFlagFromText(fields.at(i)));
    return r;
}

QList<MasterRecord>& MasterTable()
{
    AwaitTables();
    static QList<MasterRecord> table;
    return table;
}

QString MasterFilePath()
{
    return CsvFolder::filePath(QStringLiteral("MASTER.csv"));
}

MasterFileRead ReadMasterFile()
{
    CsvFolder::ensureUserCopy(QStringLiteral("MASTER.csv"));
    const QString path = MasterFilePath();
    MasterFileRead read;
    const auto fail = [&](const QString& why) {
        read.ok = false;
        read.error = QStringLiteral("マスターデータを読み込めませんでした。\n%1").arg(why);
        return read;
    };
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return read;
    CSVStream stream;
    stream.setKeepBytes(true);
    if (!stream.OpenStream(path))
        return fail(stream.OpenError());
    // Every line a row, so that a row's position is its line number.
    const std::optional<CsvRowList> rows = stream.ReadToEnd(true);
    if (!rows)
        return fail(QStringLiteral("ファイル \"%1\" はコードページ 932 のテキストではありません。").arg(path));
    QList<int> setAside;
    read.records.reserve(rows->size());
    for (qsizetype i = 0; i < rows->size(); ++i) {
        const CsvRow& row = rows->at(i).row;
        if (std::optional<MasterRecord> record = MasterRecordFromFields(row.fields()))
            read.records.append(std::move(*record));
        else if (row.count() > 1 || !row.field(1).isEmpty())
            setAside.append(static_cast<int>(i + 1));
    }
    if (!setAside.isEmpty()) {
        read.setAside = linesOfBytes(stream.Bytes(), setAside);
        read.notice = QStringLiteral(
            "マスターデータのファイル \"%1\" の以下の行は書式に誤りがあるため、読み込みませんでした。\n"
            "%2\n"
            "これらの行は消さずに、保存のたびにファイルの末尾へそのまま書き込みます。")
                          .arg(path, MasterBadLineList(setAside));
    }
    return read;
}

bool InstallMaster(MasterFileRead read, QString* message)
{
    MasterLoadState& state = loadState();
    state.failed = !read.ok;
    if (!read.ok) {
        state.error = read.error;
        if (message)
            *message = read.error;
        return false;
    }
    state.error.clear();
    state.setAside = std::move(read.setAside);
    MasterTable() = std::move(read.records);
    if (message)
        *message = read.notice;
    return true;
}

bool LoadMaster(QString* message)
{
    return InstallMaster(ReadMasterFile(), message);
}

QString MasterWriteRefusal()
{
    const MasterLoadState& state = loadState();
    if (!state.failed)
        return QString();
    const QString why = state.error.isEmpty() ? QStringLiteral("マスターデータを読み込めませんでした。") : state.error;
    return why
        + QStringLiteral("\nこのファイルが読み込めるまで、マスターデータは保存、エクスポート、インポートできません。");
}

QList<QByteArray>& MasterSetAsideLines()
{
    return loadState().setAside;
}

bool SaveMaster(const QString& path, QString* error)
{
    const bool toMasterFile = path.isEmpty();
    const QString target = toMasterFile ? MasterFilePath() : path;
    if (const QString refusal = MasterWriteRefusal(); !refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    QString text;
    for (const MasterRecord& r : MasterTable())
        text += masterLine(r);
    QByteArray bytes;
    QString badChar;
    if (!Cp932::encode(text, &bytes, &badChar)) {
        if (error)
            *error = Cp932::cannotSaveMessage(badChar);
        return false;
    }
    for (const QByteArray& line : MasterSetAsideLines())
        bytes += line + QByteArrayLiteral("\r\n");
    if (toMasterFile)
        QDir().mkpath(CsvFolder::path());
    return WriteCsvFile(target, bytes, error);
}

QString MasterBadLineList(const QList<int>& lineNumbers)
{
    QStringList items;
    for (qsizetype i = 0; i < lineNumbers.size() && i < 11; ++i)
        items.append(i < 10 ? QString::number(lineNumbers.at(i)) + QStringLiteral("行目") : QStringLiteral("..."));
    return items.join(QLatin1Char(','));
}

QString MasterImportQuestion(const QString& badLineList)
{
    return QStringLiteral("マスターテーブルファイルが正しくインポートできませんでした。\r\n"
                          "以下の行の書式に誤りがあります。\r\n")
        + badLineList + QStringLiteral("\r\n書式の正常な行のみインポートしますか？");
}

int ImportMasterFile(const QString& path, const MasterImportConfirm& confirm, QString* error)
{
    if (const QString refusal = MasterWriteRefusal(); !refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return -1;
    }
    CSVStream stream;
    if (!stream.OpenStream(path)) {
        if (error)
            *error = stream.OpenError();
        return -1;
    }
    const std::optional<CsvRowList> rows = stream.ReadToEnd(true);
    if (!rows) {
        if (error)
            *error = QStringLiteral("ファイル \"%1\" を読み込めませんでした。").arg(path);
        return -1;
    }
    QList<int> badLines;
    QList<MasterRecord> records;
    for (qsizetype i = 0; i < rows->size(); ++i) {
        const CsvRow& row = rows->at(i).row;
        const bool emptyLine = row.count() == 1 && row.field(1).isEmpty();
        if (std::optional<MasterRecord> record = MasterRecordFromFields(row.fields()))
            records.append(std::move(*record));
        else if (!emptyLine)
            badLines.append(static_cast<int>(i + 1));
    }
    if (!badLines.isEmpty() && confirm && !confirm(MasterImportQuestion(MasterBadLineList(badLines))))
        return -2;

    QList<MasterRecord>& table = MasterTable();
    const qsizetype before = table.size();
    table.append(records);
    if (!SaveMaster(QString(), error)) {
        // The table mirrors its file: what could not be saved is not kept.
        table.resize(before);
        return -1;
    }
    return static_cast<int>(records.size());
}

int RegistMaster(int id, const MasterRecord& record)
{
    QList<MasterRecord>& table = MasterTable();
    if (id != -1 && (id < 1 || id > table.size()))
        return 0;
    MasterRecord entry;
    for (int i = 0; i < MasterRecord::TextCount; ++i) {
        if (!Cp932::normalizeEntry(record.text(i), &entry.text(i)))
            return 0;
    }
    for (int i = 0; i < MasterRecord::FlagCount; ++i)
        entry.flag(i) = record.flag(i);
    if (id == -1) {
        table.append(std::move(entry));
        return static_cast<int>(table.size());
    }
    table[id - 1] = std::move(entry);
    return id;
}

bool DeleteMaster(int id)
{
    QList<MasterRecord>& table = MasterTable();
    if (id < 1 || id > table.size())
        return false;
    table.removeAt(id - 1);
    return true;
}

const MasterRecord& GetMaster(int id)
{
    static const MasterRecord blank;
    const QList<MasterRecord>& table = MasterTable();
    return id >= 1 && id <= table.size() ? table.at(id - 1) : blank;
}

QList<PartyListRow> PartyListRows(PartyListKind kind)
{
    QList<PartyListRow> rows;
    rows.append({kind == PartyListKind::Contractor ? QStringLiteral("未定") : QString(), QString(), 0});
    const QList<MasterRecord>& table = MasterTable();
    for (qsizetype p = 0; p < table.size(); ++p) {
        const MasterRecord& r = table.at(p);
        if (IsPartyOfKind(r, kind))
            rows.append({r.FullName, kind == PartyListKind::Owner ? QString() : r.OfficeName, static_cast<int>(p + 1)});
    }
    return rows;
}

} // namespace q3
