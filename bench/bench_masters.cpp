// Start-up cost of the tables: loading a master table of 5,000 parties and the
// 18 installed choice tables, each alone and together, and saving the master
// table after a change.

#include "masters/CSVStream.h"
#include "masters/ChoiceTables.h"
#include "masters/MasterTable.h"
#include "platform/Codec932.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace q3;

namespace {

// A user folder holding the installed default tables and a master file of
// 5,000 records, pointed at by QUENDRA3_USER_DIR.
struct Folder {
    QTemporaryDir dir;
    static constexpr int Records = 5000;

    // Any step that fails here aborts the process, so no benchmark goes on to time a missing or
    // partial set of tables. Both environment variables are set before any loader runs, because
    // the benchmarks that load or save call folder() first.
    Folder()
    {
        const QString csv = dir.path() + QStringLiteral("/CSV");
        QDir().mkpath(csv);
        qputenv("QUENDRA3_USER_DIR", dir.path().toLocal8Bit());
        qputenv("QUENDRA3_DATA_DIR", QByteArray(Q3_BUILD_DATA_DIR));
        const QString installed = QStringLiteral(Q3_BUILD_DATA_DIR "/CSV/");
        for (const QString& name : ChoiceTableNames()) {
            // QFile::copy refuses to overwrite an existing file; the freshly made temporary folder
            // has none, so a false result means a real failure.
            if (!QFile::copy(
                    installed + name + QStringLiteral(".csv"), csv + QLatin1Char('/') + name + QStringLiteral(".csv")))
                std::abort();
        }
        QString text;
        // A single arg(i) replaces every %1 in the row, so record 7 gets 建築 太郎7, 第7支店 and 第7号.
        // Each row has 18 quoted fields and ends in CRLF.
        for (int i = 1; i <= Records; ++i) {
            text
                += QStringLiteral("\"ｹﾝﾁｸ ﾀﾛｳ%1\",\"建築 太郎%1\",\"株式会社建築設計事務所 第%1支店\",\"100-0001\","
                                  "\"東京都千代田区千代田一丁目%1番地 ①ビル\",\"03-1234-%1\",\"一級\",\"国土交通大臣\","
                                  "\"第%1号\",\"一級\",\"東京都\",\"第%1号\",\"True\",\"False\",\"False\",\"False\","
                                  "\"False\",\"True\"\r\n")
                       .arg(i);
        }
        QByteArray bytes;
        if (!Cp932::encode(text, &bytes) || !SafeFile::write(csv + QStringLiteral("/MASTER.csv"), bytes))
            std::abort();
    }
};

Folder& folder()
{
    // Built on the first call and shared by later ones; its temporary directory is removed when
    // the process exits.
    static Folder f;
    return f;
}

void BM_LoadMasterAndChoiceTables(benchmark::State& state)
{
    // Called ahead of the loop so that copying and encoding the files stay out of the timing.
    folder();
    for (auto _ : state) {
        // At start-up the tables are empty: the old ones go outside the timing.
        state.PauseTiming();
        MasterTable().clear();
        state.ResumeTiming();
        LoadMaster();
        LoadChoiceTables();
        benchmark::DoNotOptimize(MasterTable().size());
    }
    // Checked once after the loop. The exact count catches rows left out as well as rows added
    // twice.
    if (MasterTable().size() != Folder::Records || !GetChoiceTable(QStringLiteral("TBL_KUBUN")))
        state.SkipWithError("tables did not load");
}
BENCHMARK(BM_LoadMasterAndChoiceTables)->Unit(benchmark::kMillisecond);

void BM_LoadMaster(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        state.PauseTiming();
        MasterTable().clear();
        state.ResumeTiming();
        LoadMaster();
        benchmark::DoNotOptimize(MasterTable().size());
    }
}
BENCHMARK(BM_LoadMaster)->Unit(benchmark::kMillisecond);

void BM_LoadChoiceTables(benchmark::State& state)
{
    folder();
    for (auto _ : state)
        LoadChoiceTables();
}
BENCHMARK(BM_LoadChoiceTables)->Unit(benchmark::kMillisecond);

void BM_SaveMaster(benchmark::State& state)
{
    folder();
    // Fills the table once, untimed, so that each iteration writes the full set of records.
    LoadMaster();
    for (auto _ : state) {
        if (!SaveMaster())
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveMaster)->Unit(benchmark::kMillisecond);

void BM_SplitCsvLine(benchmark::State& state)
{
    // Also 18 fields, but mixing quoted and bare ones, with doubled quotes inside the second: by
    // CSV convention it reads 建築 "太郎".
    const QString line
        = QStringLiteral("\"ｶﾅ\",\"建築 \"\"太郎\"\"\",\"事務所\",\"100-0001\",\"東京都\",\"03\",\"一級\","
                         "\"国土交通大臣\",\"1\",\"一級\",\"東京都\",\"2\",True,False,False,False,False,True");
    for (auto _ : state)
        benchmark::DoNotOptimize(SplitCsvLine(line));
}
BENCHMARK(BM_SplitCsvLine);

} // namespace

// The generated main creates no QCoreApplication, so code timed here has to work without one.
BENCHMARK_MAIN();
