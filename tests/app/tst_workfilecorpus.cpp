// Replays the committed corpus of tricky work files through the fuzz target's
// body: every file that reads must write and read back to the same contents.

#include "../../fuzz/WorkFileFuzz.h"

#include <QDir>
#include <QTest>

class TestWorkFileCorpus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replay_data()
    {
        QTest::addColumn<QString>("path");
        const QDir corpus(QStringLiteral(Q3_TEST_DATA_DIR "/workfile/corpus"));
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
        q3::fuzz::oneInput(f.readAll());
    }
};

QTEST_GUILESS_MAIN(TestWorkFileCorpus)
#include "tst_workfilecorpus.moc"
