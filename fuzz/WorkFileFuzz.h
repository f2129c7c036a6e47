#pragma once

// One input of the work-file reader fuzz target, shared by the libFuzzer
// program and the replay of the committed corpus in the normal test run.

#include "app/WorkFile.h"
#include "import/QDWImport.h"

#include <QByteArray>
#include <QHash>

#include <cstdio>
#include <cstdlib>

namespace q3::fuzz {

// A few rows of each earlier-version table.
class SmallKeyMap : public LegacyKeyMap {
public:
    bool Exists(const QString& key) const override { return keys().contains(key); }
    QString Item(const QString& key, bool emptyIfNotExists) const override
    {
        return keys().value(key, emptyIfNotExists ? QString() : key);
    }
    bool ExistText(const QString& key) const override { return texts().contains(key); }
    QString ItemText(const QString& key) const override { return texts().value(key); }
    bool ExistCheck(const QString& key) const override { return key == QLatin1String("F1"); }
    QString ItemCheck(const QString& key, const QString& text) const override
    {
        return key == QLatin1String("F1") && text == QStringLiteral("耐火建築物") ? QStringLiteral("S401") : QString();
    }
    QString CopyTarget(const QString& key) const override
    {
        return key == QLatin1String("B1") ? QStringLiteral("S101") : QString();
    }

private:
    static const QHash<QString, QString>& keys()
    {
        static const QHash<QString, QString> k{{QStringLiteral("B1"), QStringLiteral("S001")},
            {QStringLiteral("S101"), QStringLiteral("S101")}, {QStringLiteral("T1"), QStringLiteral("S009")},
            {QStringLiteral("T2"), QStringLiteral("S009")}, {QStringLiteral("F1"), QStringLiteral("S400")}};
        return k;
    }
    static const QHash<QString, QString>& texts()
    {
        static const QHash<QString, QString> t{{QStringLiteral("T1"), QStringLiteral("法第22条区域")},
            {QStringLiteral("T2"), QStringLiteral("法第52条第7項適用区域")}};
        return t;
    }
};

[[noreturn]] inline void broken(const char* what)
{
    std::fprintf(stderr, "work file fuzz: %s\n", what);
    std::abort();
}

// Reads bytes as a work file of either version. Whatever a read accepts must
// write, and read back to the same options and the same written fields; only a
// set whose file would pass the reader's limits (a line its quotes lengthen,
// the joined words of many zone switches) is refused, with its own message.
inline void readWriteReadBack(const QByteArray& bytes, const LegacyKeyMap* keyMap)
{
    WorkFile::Contents first;
    if (!WorkFile::parse(bytes, DocumentOptions{}, keyMap, &first))
        return;
    QByteArray written;
    QString detail;
    QString message;
    if (!WorkFile::format(first.options, first.data, &written, &detail, &message)) {
        if (message == WorkFile::writeErrorMessage())
            broken("a file that was read cannot be written");
        return;
    }
    WorkFile::Contents second;
    if (!WorkFile::parse(written, first.options, nullptr, &second))
        broken("a written file does not read");
    if (!(second.options == first.options))
        broken("options differ after writing and reading back");
    qsizetype n = 0;
    for (const auto& e : first.data.entries()) {
        if (e.id.startsWith(QLatin1String("cmd")))
            continue;
        if (n >= second.data.size())
            broken("a field was lost");
        const auto& back = second.data.entries()[static_cast<size_t>(n++)];
        if (back.id != e.id || back.value.toText() != e.value.toText())
            broken("a field changed after writing and reading back");
    }
    if (n != second.data.size())
        broken("a field was added");
}

inline void oneInput(const QByteArray& bytes)
{
    readWriteReadBack(bytes, nullptr);
    static const SmallKeyMap map;
    readWriteReadBack(bytes, &map);
}

} // namespace q3::fuzz
