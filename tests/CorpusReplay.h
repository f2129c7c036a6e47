#pragma once

// Replays a committed fuzz corpus as a table of cases: one row per file of
// Q3_TEST_DATA_DIR/<folder>, each fed to the fuzz target's body.

#include <QDir>
#include <QFile>
#include <QTest>

namespace q3test {

inline void addCorpusRows(const char* folder)
{
    QTest::addColumn<QString>("path");
    const QDir corpus(QStringLiteral(Q3_TEST_DATA_DIR "/") + QLatin1String(folder));
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    QVERIFY2(names.size() >= 10, folder);
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << corpus.filePath(name);
}

template<typename Body>
void replayCorpusRow(Body body)
{
    QFETCH(QString, path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    body(f.readAll());
}

} // namespace q3test
