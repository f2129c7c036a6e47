#include "masters/ChoiceTables.h"

#include "masters/CSVStream.h"
#include "masters/CsvFolder.h"
#include "masters/TablesRead.h"
#include "platform/Codec932.h"

#include <QDir>
#include <QFileInfo>

#include <limits>
#include <utility>

namespace q3 {
namespace {

using NamedTable = ChoiceTablesRead::Table;

// The program-wide set of tables, in load order.
QList<NamedTable>& choiceTables()
{
    static QList<NamedTable> tables;
    return tables;
}

NamedTable* findNamed(const QString& name)
{
    AwaitTables();
    for (NamedTable& t : choiceTables()) {
        if (t.name == name)
            return &t;
    }
    return nullptr;
}

ChoiceTable* findTable(const QString& name)
{
    NamedTable* named = findNamed(name);
    return named && named->table ? &*named->table : nullptr;
}

// Keys are written bare; one that would not read back as itself is quoted.
QString writtenKey(const QString& key)
{
    const QString line = CsvOneLine(key);
    if (line.contains(u',') || line.contains(u'"') || line.startsWith(u' '))
        return CsvQuoted(line);
    return line;
}

std::optional<qint64> wholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

ChoiceListFill listLines(const QString& name, const QString& text, bool codes)
{
    ChoiceListFill fill;
    const NamedTable* named = findNamed(name);
    if (!named)
        return fill;
    if (!named->table) {
        fill.state = ChoiceListFill::State::Absent;
        return fill;
    }
    fill.state = ChoiceListFill::State::Loaded;
    const QList<ChoiceTable::Entry>& entries = named->table->entries();
    fill.lines.reserve(entries.size());
    for (const ChoiceTable::Entry& e : entries) {
        fill.lines.append(codes ? e.key + QLatin1Char('\t') + e.text : e.text);
        if ((codes ? e.key : e.text) == text)
            fill.current = static_cast<int>(fill.lines.size() - 1);
    }
    return fill;
}

} // namespace

QStringList ChoiceTable::texts() const
{
    QStringList out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_)
        out.append(e.text);
    return out;
}

bool ChoiceTable::append(const QString& key, const QString& text)
{
    if (keys_.contains(key))
        return false;
    keys_.insert(key);
    entries_.append({key, text});
    return true;
}

bool ChoiceTable::removeText(const QString& text)
{
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (entries_.at(i).text == text) {
            keys_.remove(entries_.at(i).key);
            entries_.removeAt(i);
            return true;
        }
    }
    return false;
}

const QStringList& ChoiceTableNames()
{
    static const QStringList names = {
        QStringLiteral("TBL_BENJO"),
        QStringLiteral("TBL_GYOUSHU"),
        QStringLiteral("TBL_KABE"),
        QStringLiteral("TBL_KOUZOU"),
        QStringLiteral("TBL_KUBUN"),
        QStringLiteral("TBL_NOKI"),
        QStringLiteral("TBL_SHIKAKU"),
        QStringLiteral("TBL_SHINSEI"),
        QStringLiteral("TBL_SYUYOTO2"),
        QStringLiteral("TBL_SYUYOTO3"),
        QStringLiteral("TBL_SYUYOTO4"),
        QStringLiteral("TBL_TAIKA"),
        QStringLiteral("TBL_TOUROKU"),
        QStringLiteral("TBL_TOUROKU2"),
        QStringLiteral("TBL_SONOTA"),
        QStringLiteral("TBL_YANE"),
        QStringLiteral("TBL_YOUTO"),
        QStringLiteral("TBL_YOUTOLONG"),
    };
    return names;
}

QString ChoiceTablePath(const QString& name)
{
    return CsvFolder::filePath(name + QStringLiteral(".csv"));
}

std::optional<ChoiceTable> ReadChoiceTable(const QString& name, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("選択テーブル \"%1\" を読み込めませんでした。\n%2").arg(name, why);
        return std::nullopt;
    };
    // Where the user's copy could not be made, the installed default is read.
    QString path = ChoiceTablePath(name);
    if (!QFileInfo::exists(path))
        path = CsvFolder::installedFilePath(name + QStringLiteral(".csv"));
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return ChoiceTable();
    CSVStream stream;
    if (!stream.OpenStream(path))
        return fail(stream.OpenError());
    const std::optional<CsvRowList> rows = stream.ReadToEnd(false);
    if (!rows)
        return fail(QStringLiteral("ファイル \"%1\" はコードページ 932 のテキストではありません。").arg(path));
    ChoiceTable table;
    for (const CsvKeyedRow& r : *rows) {
        // A lone CR read inside a line enters the table as a space, as it is written.
        if (r.row.count() < 2)
            return fail(QStringLiteral("ファイル \"%1\" の %2 件目にテキストがありません。").arg(path, r.key));
        if (!table.append(CsvOneLine(r.row.field(1)), CsvOneLine(r.row.field(2))))
            return fail(QStringLiteral("ファイル \"%1\" にキー \"%2\" が二度あります。").arg(path, r.row.field(1)));
    }
    return table;
}

ChoiceTablesRead ReadChoiceTables()
{
    ChoiceTablesRead read;
    for (const QString& name : ChoiceTableNames()) {
        CsvFolder::ensureUserCopy(name + QStringLiteral(".csv"));
        QString error;
        read.tables.append({name, ReadChoiceTable(name, &error), error});
        if (!read.tables.constLast().table)
            read.failures.append(error);
    }
    return read;
}

QStringList InstallChoiceTables(ChoiceTablesRead read)
{
    AwaitTables(); // what was expected comes in first, and this read replaces it
    choiceTables() = std::move(read.tables);
    return read.failures;
}

QStringList LoadChoiceTables()
{
    return InstallChoiceTables(ReadChoiceTables());
}

bool HasChoiceTable(const QString& name)
{
    return findNamed(name) != nullptr;
}

const ChoiceTable* GetChoiceTable(const QString& name)
{
    return findTable(name);
}

QString ChoiceWriteRefusal(const QString& name)
{
    const NamedTable* named = findNamed(name);
    if (!named || named->table)
        return QString();
    const QString why = named->error.isEmpty()
        ? QStringLiteral("選択テーブル \"%1\" を読み込めませんでした。").arg(name)
        : named->error;
    return why + QStringLiteral("\nこのファイルが読み込めるまで、この選択肢は登録も削除もできません。");
}

QStringList ChoiceTexts(const QString& name)
{
    const ChoiceTable* table = findTable(name);
    return table ? table->texts() : QStringList();
}

ChoiceListFill ChoiceListLines(const QString& name, const QString& text)
{
    return listLines(name, text, false);
}

ChoiceListFill ChoiceCodeLines(const QString& name, const QString& text)
{
    return listLines(name, text, true);
}

bool RegistChoice(const QString& name, const QString& text)
{
    ChoiceTable* table = findTable(name);
    if (!table)
        return false;
    QString entry;
    if (!Cp932::normalizeEntry(text, &entry))
        return false;
    QString key = QStringLiteral("1");
    if (!table->isEmpty()) {
        const std::optional<qint64> last = wholeNumber(table->entries().constLast().key);
        if (!last || *last == std::numeric_limits<qint64>::max())
            return false;
        key = QString::number(*last + 1);
    }
    return table->append(key, entry);
}

bool DeleteChoice(const QString& name, const QString& text)
{
    ChoiceTable* table = findTable(name);
    return table && table->removeText(text);
}

bool SerialChoice(const QString& name, QString* error)
{
    const ChoiceTable* table = findTable(name);
    if (!table) {
        if (error) {
            *error = ChoiceWriteRefusal(name);
            if (error->isEmpty())
                *error = QStringLiteral("選択テーブル \"%1\" は読み込まれていません。").arg(name);
        }
        return false;
    }
    QString text;
    for (const ChoiceTable::Entry& e : table->entries())
        text += writtenKey(e.key) + QLatin1Char(',') + CsvQuoted(e.text) + QLatin1String("\r\n");
    QByteArray bytes;
    QString badChar;
    if (!Cp932::encode(text, &bytes, &badChar)) {
        if (error)
            *error = Cp932::cannotSaveMessage(badChar);
        return false;
    }
    QDir().mkpath(CsvFolder::path());
    return WriteCsvFile(ChoiceTablePath(name), bytes, error);
}

} // namespace q3
