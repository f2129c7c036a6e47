// Replays the committed corpus of tricky CSV files through the fuzz target's
// body: the splitter's invariants hold, and whatever imports or reads as a table
// writes and reads back the same.

#include "../../fuzz/CsvFuzz.h"

#include <QDir>
#include <QTest>

class TestCsvCorpus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replay_data()
    {
        QTest::addColumn<QString>("path");
        const QDir corpus(QStringLiteral(Q3_TEST_DATA_DIR "/masters/corpus"));
        const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
        QVERIFY(names.size() >= 10);
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << corpus.filePath(name);
    }
    void replay()
    {
        QFETCH(QString, path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        q3::fuzz::oneCsvInput(f.readAll());
    }
};

QTEST_GUILESS_MAIN(TestCsvCorpus)
#include "tst_csvcorpus.moc"
