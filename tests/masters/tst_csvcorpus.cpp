// Replays the committed corpus of tricky CSV files through the fuzz target's
// body: the splitter's invariants hold, and whatever imports or reads as a table
// writes and reads back the same.

#include "../../fuzz/CsvFuzz.h"
#include "CorpusReplay.h"

class TestCsvCorpus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replay_data() { q3test::addCorpusRows("masters/corpus"); }
    void replay() { q3test::replayCorpusRow([](const QByteArray& bytes) { q3::fuzz::oneCsvInput(bytes); }); }
};

QTEST_GUILESS_MAIN(TestCsvCorpus)
#include "tst_csvcorpus.moc"
