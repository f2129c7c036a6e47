#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace q3 {

class frmMain;
class SingleInstance;

// Start-up: single instance, splash screen, main window; returns the exit code.
// start, when given, is called once the application exists and the
// single-instance step lets the start go on: it may start work that runs
// beside the splash and the main window's construction, and returns the
// wiring that fills the main window's hooks before its load step runs.
// With QUENDRA3_QUIT_WHEN_SHOWN set in the environment there is no splash and
// the program writes "shown" to its output and ends as soon as the main
// window and its children have been painted and flushed to the screen for the
// first time (start-up measurements).
int Main(int argc, char* argv[], const std::function<std::function<void(frmMain&)>()>& start = {});

// The single-instance step of start-up: whether the start goes on. Another
// instance holding the lock ends it quietly, unless ./.debug exists; a lock that
// cannot be taken at all is named in a message with its reason, and the start
// goes on.
bool TakeSingleInstance(SingleInstance& instance);

// Runs then once window (a top-level widget) has been painted and flushed to
// the screen for the first time, when the event that painted it has been
// handled; the calls given for a window run in the order given, each queued on
// its own. One given after that paint is queued at once.
void AfterFirstFullPaint(QWidget* window, std::function<void()> then);

// Names a refused settings file in a message once the main window has been painted.
void NameRefusedSettings(frmMain& main);

// The work file named on the command line: the arguments joined by blanks,
// surrounding double quotes removed.
QString commandLineFile(const QStringList& arguments);

} // namespace q3
