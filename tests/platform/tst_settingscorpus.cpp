// Replays the committed corpus of tricky settings files through the fuzz
// target's body: whatever reads writes and reads back the same.

#include "../../fuzz/SettingsFuzz.h"
#include "CorpusReplay.h"

class TestSettingsCorpus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replay_data() { q3test::addCorpusRows("settings/corpus"); }
    void replay()
    {
        q3test::replayCorpusRow([](const QByteArray& bytes) { q3::fuzz::oneSettingsInput(bytes); });
    }
};

QTEST_GUILESS_MAIN(TestSettingsCorpus)
#include "tst_settingscorpus.moc"
