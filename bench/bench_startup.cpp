// Time from process start to the main window shown (its first paint):
// quendra3 (splash skipped) against a bare Qt main window showing a Japanese
// label and a status bar in the same CJK font, run in turns. Reports the ratio
// of the medians and their ranges.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include <sys/stat.h>

namespace {

struct Sandbox {
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    Sandbox()
    {
        // A private settings folder, and a .debug marker so that a running
        // editor does not turn the measured one away.
        QFile marker(dir.filePath(QStringLiteral(".debug")));
        marker.open(QIODevice::WriteOnly);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QUENDRA3_USER_DIR"), dir.filePath(QStringLiteral("user")));
        env.insert(QStringLiteral("QUENDRA3_DATA_DIR"), QStringLiteral(Q3_BUILD_DATA_DIR));
        env.insert(QStringLiteral("QUENDRA3_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
        if (!env.contains(QStringLiteral("DISPLAY")) && !env.contains(QStringLiteral("WAYLAND_DISPLAY")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    // Milliseconds from the start until the program reports its window shown;
    // negative when it did not, or did not then end cleanly.
    double run(const QString& program)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        p.start(program, {});
        QByteArray out;
        while (!out.contains("shown\n") && p.waitForReadyRead(30000))
            out += p.readAllStandardOutput();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (!out.contains("shown\n") || !p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit
            || p.exitCode() != 0)
            return -1;
        return ms;
    }
};

const QString Quendra3 = QStringLiteral(Q3_BIN_DIR "/quendra3");
const QString Bare = QStringLiteral(Q3_BENCH_DIR "/startup_bare");

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Paired runs, the reference first: medians, ranges and the ratio of the medians.
void runPaired(benchmark::State& state, Sandbox& sandbox)
{
    sandbox.run(Quendra3); // first start: settings folder and tables created
    std::vector<double> quendra;
    std::vector<double> bare;
    std::vector<double> ratios;
    for (auto _ : state) {
        const double b = sandbox.run(Bare);
        const double q = sandbox.run(Quendra3);
        if (b < 0 || q < 0) {
            state.SkipWithError("a program did not start and end cleanly");
            return;
        }
        bare.push_back(b);
        quendra.push_back(q);
        ratios.push_back(q / b);
        state.SetIterationTime(q / 1000);
    }
    state.counters["quendra3_ms"] = median(quendra);
    state.counters["quendra3_min"] = *std::min_element(quendra.begin(), quendra.end());
    state.counters["quendra3_max"] = *std::max_element(quendra.begin(), quendra.end());
    state.counters["reference_ms"] = median(bare);
    state.counters["reference_min"] = *std::min_element(bare.begin(), bare.end());
    state.counters["reference_max"] = *std::max_element(bare.begin(), bare.end());
    state.counters["ratio"] = median(quendra) / median(bare);
    state.counters["pair_ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["pair_ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
}

void BM_StartupVersusBareQt(benchmark::State& state)
{
    Sandbox sandbox;
    runPaired(state, sandbox);
}
BENCHMARK(BM_StartupVersusBareQt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Three choice tables that must be refused (a pipe, a link to /dev/zero, a
// 70 MB file): the window shows as soon, and the refusal is named in a message.
void BM_StartupWithRefusedTables(benchmark::State& state)
{
    Sandbox sandbox;
    sandbox.run(Quendra3);
    const QString csv = sandbox.dir.filePath(QStringLiteral("user/CSV/"));
    QFile::remove(csv + QStringLiteral("TBL_KABE.csv"));
    QFile::remove(csv + QStringLiteral("TBL_NOKI.csv"));
    QFile::remove(csv + QStringLiteral("TBL_YANE.csv"));
    if (mkfifo(QFile::encodeName(csv + QStringLiteral("TBL_KABE.csv")).constData(), 0644) != 0
        || !QFile::link(QStringLiteral("/dev/zero"), csv + QStringLiteral("TBL_NOKI.csv"))) {
        state.SkipWithError("cannot make the refused tables");
        return;
    }
    QFile large(csv + QStringLiteral("TBL_YANE.csv"));
    if (!large.open(QIODevice::WriteOnly) || !large.resize(70LL * 1000 * 1000)) {
        state.SkipWithError("cannot make the large table");
        return;
    }
    large.close();
    runPaired(state, sandbox);
}
BENCHMARK(BM_StartupWithRefusedTables)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
