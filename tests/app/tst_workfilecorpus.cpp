// Replays the committed corpus of tricky work files through the fuzz target's
// body: every file that reads must write and read back to the same contents.

#include "../../fuzz/WorkFileFuzz.h"
#include "CorpusReplay.h"

class TestWorkFileCorpus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replay_data() { q3test::addCorpusRows("workfile/corpus"); }
    void replay() { q3test::replayCorpusRow([](const QByteArray& bytes) { q3::fuzz::oneInput(bytes); }); }
};

QTEST_GUILESS_MAIN(TestWorkFileCorpus)
#include "tst_workfilecorpus.moc"
