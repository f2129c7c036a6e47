// Time from process start to the main window shown (its first paint):
// quendra3 (splash skipped) against a bare Qt program showing an
// empty QMainWindow, both in the same run. Reports the ratio.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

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

void BM_StartupVersusBareQt(benchmark::State& state)
{
    Sandbox sandbox;
    double quendra = 0;
    double bare = 0;
    sandbox.run(Quendra3); // first start: settings folder and tables created
    for (auto _ : state) {
        const double b = sandbox.run(Bare);
        const double q = sandbox.run(Quendra3);
        if (b < 0 || q < 0) {
            state.SkipWithError("a program did not start and end cleanly");
            return;
        }
        bare += b;
        quendra += q;
        state.SetIterationTime(q / 1000);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["quendra3_ms"] = quendra / n;
    state.counters["bare_qt_ms"] = bare / n;
    state.counters["ratio"] = quendra / bare;
}
BENCHMARK(BM_StartupVersusBareQt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
