#pragma once

// One input of the CSV fuzz target, shared by the libFuzzer program and the
// replay of the committed corpus in the normal test run: the line cutter and
// splitter, a master import and a choice table read from the same bytes.

#include "masters/CSVStream.h"
#include "masters/ChoiceTables.h"
#include "masters/MasterTable.h"
#include "platform/Codec932.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace q3::fuzz {

[[noreturn]] inline void csvBroken(const char* what)
{
    std::fprintf(stderr, "csv fuzz: %s\n", what);
    std::abort();
}

// A private user folder and an empty installed folder, made once.
inline const QTemporaryDir& csvFolders()
{
    static QTemporaryDir dir;
    static const bool ready = [] {
        QDir(dir.path()).mkpath(QStringLiteral("user/CSV"));
        QDir(dir.path()).mkpath(QStringLiteral("installed/CSV"));
        qputenv("QUENDRA3_USER_DIR", (dir.path() + QStringLiteral("/user")).toLocal8Bit());
        qputenv("QUENDRA3_DATA_DIR", (dir.path() + QStringLiteral("/installed")).toLocal8Bit());
        return true;
    }();
    (void)ready;
    return dir;
}

inline bool writeInput(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Lines without quotes split exactly at their commas, leading blanks dropped.
inline void checkSplitter(const QString& text)
{
    const QStringList lines = CutCsvLines(text);
    if (lines.size() != text.count(u'\n') + 1)
        csvBroken("the cutter lost or added a line");
    for (const QString& line : lines) {
        const QStringList fields = SplitCsvLine(line);
        if (fields.isEmpty())
            csvBroken("a line gave no field");
        if (line.contains(u'"'))
            continue;
        QStringList expected = line.split(u',');
        for (QString& e : expected) {
            qsizetype i = 0;
            while (i < e.size() && e.at(i) == u' ')
                ++i;
            e = e.mid(i);
        }
        if (fields != expected)
            csvBroken("a line without quotes did not split at its commas");
    }
}

// What an import accepts saves and loads back as the same records.
inline void checkMasterImport(const QString& path)
{
    MasterTable().clear();
    QFile::remove(MasterFilePath());
    bool asked = false;
    const int declined = ImportMasterFile(path, [&](const QString&) {
        asked = true;
        return false;
    });
    if (asked != (declined == -2) || (declined == -2 && !MasterTable().isEmpty()))
        csvBroken("a declined import changed the table");
    MasterTable().clear();
    QFile::remove(MasterFilePath());
    const int added = ImportMasterFile(path, [](const QString& q) {
        if (!q.startsWith(QStringLiteral("マスターテーブルファイルが正しくインポートできませんでした。")))
            csvBroken("the import question lost its text");
        return true;
    });
    if (added < 0) {
        if (declined != -1 || !MasterTable().isEmpty())
            csvBroken("an import failed after its file read");
        return;
    }
    if (added != MasterTable().size())
        csvBroken("the import count differs from the records added");
    const QList<MasterRecord> imported = MasterTable();
    MasterTable().clear();
    if (!LoadMaster() || MasterTable() != imported)
        csvBroken("imported records did not load back the same");
}

// A table that reads writes and reads back the same.
inline void checkChoiceTable(const QByteArray& bytes)
{
    const QString name = QStringLiteral("TBL_KABE");
    if (!writeInput(ChoiceTablePath(name), bytes))
        csvBroken("cannot write the table file");
    LoadChoiceTables();
    const ChoiceTable* table = GetChoiceTable(name);
    if (!table)
        return;
    const QList<ChoiceTable::Entry> before = table->entries();
    if (!SerialChoice(name))
        csvBroken("a table that read cannot be written");
    LoadChoiceTables();
    table = GetChoiceTable(name);
    if (!table || table->size() != before.size())
        csvBroken("a written table does not read back");
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (table->entries().at(i).key != before.at(i).key || table->entries().at(i).text != before.at(i).text)
            csvBroken("an entry changed after writing and reading back");
    }
}

inline void oneCsvInput(const QByteArray& bytes)
{
    QString text;
    if (!Cp932::decode(bytes, &text))
        text = QString::fromLatin1(bytes);
    checkSplitter(text);

    const QString input = csvFolders().path() + QStringLiteral("/input.csv");
    if (!writeInput(input, bytes))
        csvBroken("cannot write the input file");
    checkMasterImport(input);
    checkChoiceTable(bytes);
}

} // namespace q3::fuzz
