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
#include <QTimer>

#include <cstdio>
#include <future>
#include <memory>

namespace q3 {
namespace {

// Ends the program once a window has been painted in full. Qt paints a window
// and its children and flushes them to the screen in one turn of the event
// loop: a zero timer started at each paint of the window or of a child runs
// once that turn is over.
class QuitAfterFirstFullPaint : public QObject {
public:
    explicit QuitAfterFirstFullPaint(QWidget* window)
        : window_(window)
    {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] {
            qApp->removeEventFilter(this);
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget == window_ || window_->isAncestorOf(widget))
                timer_.start(0);
        }
        return false;
    }

private:
    QWidget* window_;
    QTimer timer_;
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

void NameRefusedSettings(frmMain& main)
{
    const QString refusal = Settings::refusal();
    if (refusal.isEmpty())
        return;
    QObject::connect(
        &main, &frmMain::firstShown, &main, [&main, refusal] { MessageBox::error(&main, refusal); },
        Qt::QueuedConnection);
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
    if (wire)
        wire(main);
    main.Load(commandLineFile(QApplication::arguments().mid(1)));
    NameRefusedSettings(main);
    std::unique_ptr<QuitAfterFirstFullPaint> quitter;
    if (measuring)
        quitter = std::make_unique<QuitAfterFirstFullPaint>(&main);
    main.show();
    if (splash)
        splash->raise(); // stays above the main window also where no window manager keeps it on top

    const int rc = app.exec();
    delete splash.data();
    return rc;
}

} // namespace q3
