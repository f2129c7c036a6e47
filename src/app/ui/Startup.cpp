#include "app/ui/Startup.h"

#include "app/ui/AppLook.h"
#include "app/ui/Version.h"
#include "app/ui/frmMain.h"
#include "app/ui/frmSplash.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QStringList>

#include <cstdio>
#include <future>
#include <utility>
#include <vector>

namespace q3 {
namespace {

// The calls to run after a window's first full paint. Qt paints a window and
// then its children, and flushes them to the screen, in the handling of one
// event: a call queued at the window's first paint runs once that is over.
class FirstFullPaint : public QObject {
public:
    static FirstFullPaint& of(QWidget* window)
    {
        for (QObject* child : window->children()) {
            if (auto* watch = dynamic_cast<FirstFullPaint*>(child))
                return *watch;
        }
        return *new FirstFullPaint(window);
    }

    void add(std::function<void()> then)
    {
        if (painted_)
            queue(std::move(then));
        else
            waiting_.push_back(std::move(then));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            // Each queued on its own: one that opens a dialog does not hold up the next.
            for (std::function<void()>& then : std::exchange(waiting_, {}))
                queue(std::move(then));
            // Not taken off while the window's filters run.
            queue([this, watched] { watched->removeEventFilter(this); });
        }
        return false;
    }

private:
    explicit FirstFullPaint(QWidget* window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

    void queue(std::function<void()> then) { QMetaObject::invokeMethod(this, std::move(then), Qt::QueuedConnection); }

    bool painted_ = false;
    std::vector<std::function<void()>> waiting_;
};

} // namespace

QString commandLineFile(const QStringList& arguments)
{
    QString line = arguments.join(QLatin1Char(' '));
    if (line.size() >= 2 && line.startsWith(QLatin1Char('"')) && line.endsWith(QLatin1Char('"')))
        line = line.mid(1, line.size() - 2);
    return line;
}

bool TakeSingleInstance(SingleInstance& instance)
{
    QString reason;
    switch (instance.acquire(&reason)) {
    case SingleInstance::Lock::Taken:
        return true;
    case SingleInstance::Lock::HeldByAnother:
        return SingleInstance::debugMarkerPresent();
    case SingleInstance::Lock::Unavailable:
        break;
    }
    // A check that cannot be made does not keep the user out.
    MessageBox::error(nullptr,
        QStringLiteral("二重起動を確かめるロックファイル \"%1\" を使えませんでした。\n%2\nこのまま起動します。")
            .arg(instance.lockPath(), reason));
    return true;
}

void AfterFirstFullPaint(QWidget* window, std::function<void()> then)
{
    FirstFullPaint::of(window).add(std::move(then));
}

void NameRefusedSettings(frmMain& main)
{
    const QString refusal = Settings::refusal();
    if (refusal.isEmpty())
        return;
    AfterFirstFullPaint(&main, [&main, refusal] { MessageBox::error(&main, refusal); });
}

int Main(int argc, char* argv[], const std::function<std::function<void(frmMain&)>()>& start)
{
    // The font list is read beside the rest of the start-up, by a worker that
    // is made before the application and starts once the application exists.
    std::promise<void> applicationMade;
    std::future<void> fontsRead = PrepareFontDatabase(applicationMade.get_future());
    QApplication app(argc, argv);
    applicationMade.set_value();
    const auto fontsReadFirst = qScopeGuard([&fontsRead] { fontsRead.wait(); }); // before the application goes
    QApplication::setApplicationName(QStringLiteral("QUENDRA3"));
    QApplication::setOrganizationName(QStringLiteral("QUENDRA3"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2").arg(VersionMajor).arg(VersionMinor));
    const bool measuring = qEnvironmentVariableIsSet("QUENDRA3_QUIT_WHEN_SHOWN");
    ApplyProgramLook(app);

    // 1. One instance per user, unless ./.debug exists.
    SingleInstance instance;
    if (!TakeSingleInstance(instance))
        return 0;

    // What runs beside the splash and the window's construction starts here.
    const std::function<void(frmMain&)> wire = start ? start() : std::function<void(frmMain&)>();

    // 2. The splash, on top; it closes itself.
    QPointer<frmSplash> splash;
    if (!measuring) {
        splash = new frmSplash;
        splash->ShowSplash();
    }

    // 3. The main window: its load step, then show.
    frmMain main;
    if (measuring) {
        AfterFirstFullPaint(&main, [] {
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    if (wire)
        wire(main);
    main.Load(commandLineFile(QApplication::arguments().mid(1)));
    NameRefusedSettings(main);
    main.show();
    if (splash)
        splash->raise(); // stays above the main window also where no window manager keeps it on top

    const int rc = app.exec();
    delete splash.data();
    return rc;
}

} // namespace q3
