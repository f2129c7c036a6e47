// Time from process start to the end of the main window's first full paint
// (the window and its children painted and the backing store flushed):
// quendra3 (splash skipped) with a user folder as a user has it, a master table
// of 5,000 parties written by the program's own writer and the 18 choice
// tables, against a bare Qt main window of the same size showing a Japanese
// label and a status bar in the same CJK font. The two run in turns, each
// going first in every other round. Reports the medians, their ranges and the
// median of the per-round ratios.
//
// The floor: the same window made of plain Qt widgets, the least any program
// showing it must do. The benchmark shows quendra3's window once itself, at
// the start, and writes every widget shown (its kind, place, text, icon,
// palette and font) for startup_bare to build again.
//
// The platform is the caller's: under X (or xvfb-run) the programs show on that
// display, without one they run offscreen.
#include "app/ui/AppLook.h"
#include "app/ui/MainWiring.h"
#include "app/ui/frmMain.h"
#include "masters/MasterTable.h"

#include "PairedRuns.h"
#include "Parties.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include <array>
#include <cstdlib>

#include <sys/stat.h>

namespace {

// The window both programs show, in twips (1400 × 1000 pixels at 96 dpi); each
// converts it at its own screen's dpi and keeps it on the screen.
constexpr int WindowWidthTwips = 21000;
constexpr int WindowHeightTwips = 15000;

constexpr int MasterParties = 5000;

// The colours a widget's own palette gives, as the floor sets them.
constexpr QPalette::ColorRole PaletteRoles[]
    = {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text, QPalette::Button, QPalette::ButtonText};

// The window's widgets as the floor builds them again: each shown widget as
// the plain Qt widget of its kind, with its place in its parent, text, icon,
// palette, font and frame; the complex ones (tree, menu bar, line edit, …) whole
// with what they show, the others with their children.
class WindowWriter {
public:
    explicit WindowWriter(QString folder)
        : folder_(std::move(folder))
    {
    }

    QJsonObject window(const QWidget* window)
    {
        QJsonObject o = widget(window);
        o[QStringLiteral("appFont")] = QApplication::font().toString();
        return o;
    }

private:
    QString icon(const QIcon& icon, QSize size)
    {
        if (icon.isNull())
            return QString();
        const QString path = folder_ + QStringLiteral("/icon%1.png").arg(icons_++);
        if (!icon.pixmap(size).save(path))
            std::abort();
        return path;
    }

    QJsonObject item(const QTreeWidgetItem* item, const QTreeWidget* tree)
    {
        QJsonObject o;
        o[QStringLiteral("text")] = item->text(0);
        o[QStringLiteral("icon")] = icon(item->icon(0), tree->iconSize().isValid() ? tree->iconSize() : QSize(16, 16));
        o[QStringLiteral("expanded")] = item->isExpanded();
        o[QStringLiteral("current")] = tree->currentItem() == item;
        QJsonArray children;
        for (int i = 0; i < item->childCount(); ++i)
            children.append(this->item(item->child(i), tree));
        o[QStringLiteral("items")] = children;
        return o;
    }

    QJsonObject widget(const QWidget* w)
    {
        QJsonObject o;
        const auto set = [&o](const char* key, const QJsonValue& value) { o[QLatin1String(key)] = value; };
        const QRect g = w->geometry();
        set("x", g.x());
        set("y", g.y());
        set("w", g.width());
        set("h", g.height());
        if (w->autoFillBackground())
            set("fill", static_cast<int>(w->backgroundRole()));
        if (w->testAttribute(Qt::WA_SetPalette)) {
            QJsonObject colors;
            for (const QPalette::ColorRole role : PaletteRoles)
                colors[QString::number(role)] = w->palette().color(role).name();
            set("palette", colors);
        }
        if (w->testAttribute(Qt::WA_SetFont))
            set("font", w->font().toString());
        if (!w->isEnabled())
            set("disabled", true);
        if (w->hasFocus())
            set("focus", true);
        if (const auto* frame = qobject_cast<const QFrame*>(w))
            set("frame", frame->frameStyle());
        if (const auto* tree = qobject_cast<const QTreeWidget*>(w)) {
            set("kind", "tree");
            set("headerHidden", tree->isHeaderHidden());
            set("indentation", tree->indentation());
            set("rootDecorated", tree->rootIsDecorated());
            QJsonArray items;
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                items.append(item(tree->topLevelItem(i), tree));
            set("items", items);
        } else if (const auto* bar = qobject_cast<const QMenuBar*>(w)) {
            set("kind", "menubar");
            QJsonArray menus;
            for (const QAction* a : bar->actions())
                menus.append(a->text());
            set("menus", menus);
        } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
            set("kind", "label");
            set("text", label->text());
            set("align", static_cast<int>(label->alignment()));
            set("wrap", label->wordWrap());
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
            set("kind", "edit");
            set("text", edit->text());
            set("readOnly", edit->isReadOnly());
            set("align", static_cast<int>(edit->alignment()));
            set("hasFrame", edit->hasFrame());
        } else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
            set("kind", "combo");
            set("text", combo->currentText());
            set("editable", combo->isEditable());
        } else if (const auto* tool = qobject_cast<const QToolButton*>(w)) {
            set("kind", "tool");
            set("icon", icon(tool->icon(), tool->iconSize()));
            set("iconSize", tool->iconSize().width());
            set("autoRaise", tool->autoRaise());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            set("kind",
                qobject_cast<const QCheckBox*>(w)          ? "check"
                    : qobject_cast<const QRadioButton*>(w) ? "radio"
                                                           : "push");
            set("text", button->text());
            set("checked", button->isChecked());
        } else if (const auto* scroll = qobject_cast<const QScrollBar*>(w)) {
            set("kind", "scrollbar");
            set("orientation", static_cast<int>(scroll->orientation()));
            set("min", scroll->minimum());
            set("max", scroll->maximum());
            set("page", scroll->pageStep());
            set("value", scroll->value());
        } else if (qobject_cast<const QSizeGrip*>(w)) {
            set("kind", "grip");
        } else {
            set("kind", qobject_cast<const QStatusBar*>(w) ? "statusbar" : "widget");
            QJsonArray children;
            for (const QObject* child : w->children()) {
                if (!child->isWidgetType())
                    continue;
                const auto* c = static_cast<const QWidget*>(child);
                if (!c->isWindow() && c->isVisibleTo(w))
                    children.append(widget(c));
            }
            set("children", children);
        }
        return o;
    }

    QString folder_;
    int icons_ = 0;
};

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
        // The window's size, as the program stores it.
        QDir().mkpath(dir.filePath(QStringLiteral("config/QUENDRA3")));
        QFile settings(dir.filePath(QStringLiteral("config/QUENDRA3/QUENDRA3.ini")));
        if (!settings.open(QIODevice::WriteOnly)
            || settings.write(QStringLiteral("[Settings]\nMainWidth=%1\nMainHeight=%2\n")
                                  .arg(WindowWidthTwips)
                                  .arg(WindowHeightTwips)
                                  .toLatin1())
                < 0)
            std::abort();
    }

    // The first start copies the installed tables into the user's folder; the
    // master table is then written as the program writes it.
    bool fillUserFolder()
    {
        if (run(Quendra3) < 0)
            return false;
        qputenv("QUENDRA3_USER_DIR", QFile::encodeName(dir.filePath(QStringLiteral("user"))));
        qputenv("QUENDRA3_DATA_DIR", QByteArray(Q3_BUILD_DATA_DIR));
        return q3bench::writeMaster(MasterParties);
    }

    // Shows quendra3's window in this process, as the program shows it at the
    // end of its start over this folder, and writes it for the floor; the path
    // of the file, empty when the window did not show.
    QString writeWindow()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
        qputenv("QUENDRA3_USER_DIR", QFile::encodeName(dir.filePath(QStringLiteral("user"))));
        qputenv("QUENDRA3_DATA_DIR", QByteArray(Q3_BUILD_DATA_DIR));
        q3::ApplyProgramLook(*qApp);
        q3::frmMain main;
        q3::WireMainWindow(main);
        main.Load();
        main.show();
        QElapsedTimer waited;
        waited.start();
        while (!(main.windowHandle() && main.windowHandle()->isExposed()) && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::processEvents();
        if (!main.windowHandle() || !main.windowHandle()->isExposed())
            return QString();
        const QString folder = dir.filePath(QStringLiteral("floor"));
        QDir().mkpath(folder);
        WindowWriter writer(folder);
        const QString path = folder + QStringLiteral("/window.json");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(writer.window(&main)).toJson()) < 0)
            return QString();
        main.hide();
        return path;
    }

    // Milliseconds from the start until the program reports its first full
    // paint; negative when it did not, or did not then end cleanly.
    double run(const QString& program, const QStringList& floor = {})
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        // The bare window is told its size (and the floor what to show);
        // quendra3 reads its size from its settings.
        const QStringList arguments = program == Bare
            ? QStringList{QString::number(WindowWidthTwips), QString::number(WindowHeightTwips)} + floor
            : QStringList();
        p.start(program, arguments);
        QByteArray out;
        while (!out.contains("shown\n") && p.waitForReadyRead(30000))
            out += p.readAllStandardOutput();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (!out.contains("shown\n") || !p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit
            || p.exitCode() != 0)
            return -1;
        return ms;
    }

    static inline const QString Quendra3 = QStringLiteral(Q3_BIN_DIR "/quendra3");
    static inline const QString Bare = QStringLiteral(Q3_BENCH_DIR "/startup_bare");
};

// Rounds of quendra3 and its yardstick (the bare window, or the floor when
// given), each going first in every other round.
void runPaired(benchmark::State& state, Sandbox& sandbox, const QStringList& floor = {})
{
    sandbox.run(Sandbox::Quendra3); // a start that warms the file caches
    bool failed = false;
    bool quendraFirst = false;
    q3bench::runPairedRounds(state, [&] {
        quendraFirst = !quendraFirst;
        const double first = quendraFirst ? sandbox.run(Sandbox::Quendra3) : sandbox.run(Sandbox::Bare, floor);
        const double second = quendraFirst ? sandbox.run(Sandbox::Bare, floor) : sandbox.run(Sandbox::Quendra3);
        failed = failed || first < 0 || second < 0;
        return quendraFirst ? std::pair(first, second) : std::pair(second, first);
    });
    if (failed)
        state.SkipWithError("a program did not start and end cleanly");
}

void BM_StartupVersusBareQt(benchmark::State& state)
{
    Sandbox sandbox;
    if (!sandbox.fillUserFolder()) {
        state.SkipWithError("cannot fill the user folder");
        return;
    }
    runPaired(state, sandbox);
}
BENCHMARK(BM_StartupVersusBareQt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Against the floor: the same window made of plain widgets.
void BM_StartupVersusFloor(benchmark::State& state)
{
    Sandbox sandbox;
    if (!sandbox.fillUserFolder()) {
        state.SkipWithError("cannot fill the user folder");
        return;
    }
    const QString window = sandbox.writeWindow();
    if (window.isEmpty()) {
        state.SkipWithError("cannot show the window");
        return;
    }
    runPaired(state, sandbox, {window});
}
BENCHMARK(BM_StartupVersusFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The same with an empty master table (the folder of a first start).
void BM_StartupEmptyMasterVersusBareQt(benchmark::State& state)
{
    Sandbox sandbox;
    runPaired(state, sandbox);
}
BENCHMARK(BM_StartupEmptyMasterVersusBareQt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Three choice tables that must be refused (a pipe, a link to /dev/zero, a
// 70 MB file): the window shows as soon, and the refusal is named in a message.
void BM_StartupWithRefusedTables(benchmark::State& state)
{
    Sandbox sandbox;
    if (!sandbox.fillUserFolder()) {
        state.SkipWithError("cannot fill the user folder");
        return;
    }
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
    // The window of the floor is shown here on the platform the programs use.
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
