/*
 * Drives the main window from outside: stored placement, the close question, the load steps,
 * scrolling, the splitter, bars, menus and the help viewer. init() gives a test a fresh settings
 * folder; tests that measure or need a visible window get one from loadedWindow() or
 * sizedWindow(), the others build a bare one. A responder answers message boxes and hooks on the
 * window replace outside steps, so nothing waits for a user. The window measures in twips and Qt
 * in pixels, so expected values go through px() or the window's own ratio.
 */
#include "app/ui/HtmlViewer.h"
#include "app/ui/MainLayout.h"
#include "app/ui/Startup.h"
#include "app/ui/frmMain.h"
#include "platform/Codec932.h"
#include "platform/Enviroment.h"
#include "platform/Settings.h"
#include "platform/SettingsFolder.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>

#include <memory>

using namespace q3;

namespace {

// The section in which the window keeps its placement and folder; tests write to it before Load()
// and read it back after close().
const QString Section = QStringLiteral("Settings");

QString stored(const char* key)
{
    return Settings::read(Section, QString::fromLatin1(key)).value_or(QStringLiteral("<none>"));
}

// Turns twips into whole pixels, rounding to the nearest: at 15 twips per pixel 2700 gives 180 and
// 2000 gives 133. The vertical ratio serves widths too, so both axes are taken to have the same
// ratio.
int px(const frmMain& w, double twips)
{
    return qRound(twips / w.twipsPerPixelY());
}

// A page of the given size in pixels.
QWidget* makePage(int width, int height)
{
    // Made without a parent, since setPage() puts the page on the canvas and takes over its
    // lifetime.
    auto* page = new QWidget;
    page->resize(width, height);
    return page;
}

} // namespace

class TestFrmMain : public QObject {
    Q_OBJECT
private:
    // Holds the settings file of the running test. init() replaces it, so no stored placement
    // passes from one test to the next.
    std::unique_ptr<test::SettingsFolder> dir_;

    // Load() comes before show(), so the stored placement is applied by the time the window
    // appears. The result is null if the window is never exposed, which callers check before they
    // use it.
    std::unique_ptr<frmMain> loadedWindow()
    {
        auto w = std::make_unique<frmMain>();
        w->Load();
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            return nullptr;
        return w;
    }

    // A shown window with a pane area of a known size.
    std::unique_ptr<frmMain> sizedWindow()
    {
        auto w = loadedWindow();
        w->resize(740, 460);
        // Lets the event loop run once, so that the layout has followed the new size before a test
        // measures panes.
        QTest::qWait(0);
        return w;
    }

private Q_SLOTS:
    // Qt Test calls this before every test and again before every data row, so rows do not share
    // settings either.
    void init()
    {
        dir_ = std::make_unique<test::SettingsFolder>();
        QVERIFY(dir_->isValid());
        MessageBox::setResponderForTests({});
    }
    // Runs also after a failed check, which leaves its test early. Responders refer to locals of
    // their test, so one left in place would be called with dead references.
    void cleanup()
    {
        MessageBox::setResponderForTests({});
        // The list is a copy, so deleting viewers inside the loop does not disturb the walk over
        // it.
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* w : windows) {
            if (qobject_cast<HtmlViewer*>(w))
                delete w;
        }
    }

    // Placement ----------------------------------------------------------

    void firstStartIsCentred740By460()
    {
        auto w = loadedWindow();
        QVERIFY(w);
        const QRect screen = w->screen()->geometry();
        const QRect frame = w->frameGeometry();
        QCOMPARE(frame.size(), QSize(740, 460));
        // One pixel of play, because an odd remainder has no exact half: on a screen 1025 wide the
        // window belongs at 142.5, while the integer division here gives 142.
        QVERIFY(qAbs(frame.x() - (screen.x() + (screen.width() - 740) / 2)) <= 1);
        QVERIFY(qAbs(frame.y() - (screen.y() + (screen.height() - 460) / 2)) <= 1);
        QCOMPARE(w->windowTitle(), QStringLiteral("QUENDRA V3"));
        // With no folder stored, the window falls back to the system's answer instead of an empty
        // path.
        QCOMPARE(w->DefaultPath(), Enviroment::GetFolderPath());
    }

    void placementComesBackAfterRestart()
    {
        QRect before;
        double t = 15;
        {
            // The block destroys the first window before the second is loaded, so the placement
            // can travel between them only through the settings.
            auto w = loadedWindow();
            QVERIFY(w);
            w->setGeometry(60, 50, 600, 380);
            before = w->frameGeometry();
            t = w->twipsPerPixelX();
            QVERIFY(w->close());
        }
        // Placement is stored as twips of the outer frame, not of the client area. At 15 twips per
        // pixel a frame at x 60 is stored as 900 and a width of 600 as 9000.
        QCOMPARE(stored("MainLeft"), QString::number(before.x() * t));
        QCOMPARE(stored("MainTop"), QString::number(before.y() * t));
        QCOMPARE(stored("MainWidth"), QString::number(before.width() * t));
        QCOMPARE(stored("MainHeight"), QString::number(before.height() * t));
        auto again = loadedWindow();
        QVERIFY(again);
        QCOMPARE(again->frameGeometry(), before);
    }

    // A settings file near the reader's limit that the window's keys would
    // take past it: the close says why once, the file stays as it was, and
    // the next start reads it.
    void closeThatWouldPassTheSettingsLimitSaysSoAndKeepsTheFile()
    {
        const QString path = dir_->filePath(QStringLiteral("QUENDRA3/QUENDRA3.ini"));
        // The section line, the key with its equals sign and the final line break take 13 bytes (7
        // + 5 + 1), so the whole file is exactly 1048539 bytes long.
        const QByteArray file = "[Mine]\nNote=" + QByteArray(1048539 - 13, 'x') + '\n';
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        {
            // The file is closed at the end of this block, so its bytes are on disk before the
            // window reads the settings.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(file) == file.size());
        }
        QList<MessageBox::Request> shown;
        MessageBox::setResponderForTests([&](const MessageBox::Request& r) {
            shown.append(r);
            return MessageBox::Answer::Ok;
        });
        {
            auto w = loadedWindow();
            QVERIFY(w);
            QVERIFY(w->close());
        }
        // One message for the whole close, although the placement and the folder are several keys
        // that each fail to fit.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().icon, MessageBox::Icon::Critical);
        QVERIFY2(shown.first().text.contains(path), qPrintable(shown.first().text));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The refused write must leave the file equal byte for byte: neither cut short nor partly
        // extended with the window's keys.
        QVERIFY(f.readAll() == file);
        // Plays the part of the restart, so that the value below has to come from the file again.
        Settings::closeForTests();
        QCOMPARE(
            Settings::read(QStringLiteral("Mine"), QStringLiteral("Note")).value_or(QString()).size(), 1048539 - 13);
        // The file itself is still within the limit, so reading it must not be refused; only the
        // added keys were too much.
        QVERIFY(Settings::refusal().isEmpty());
    }

    void storedPlacementOutOfRangeStaysOnTheScreen()
    {
        // The sizes are far too big but fit an int, while 1e308 does not even after division by
        // the ratio. Such a double has to be limited before it is converted, because converting an
        // out of range double to int is undefined in C++.
        Settings::write(Section, QStringLiteral("MainWidth"), QStringLiteral("2147483647"));
        Settings::write(Section, QStringLiteral("MainHeight"), QStringLiteral("2147483647"));
        Settings::write(Section, QStringLiteral("MainLeft"), QStringLiteral("1e308"));
        Settings::write(Section, QStringLiteral("MainTop"), QStringLiteral("-1e308"));
        auto w = loadedWindow();
        QVERIFY(w);
        // The virtual geometry spans all screens of the desktop, so a frame on a second screen
        // would also count as visible.
        const QRect desktop = w->screen()->availableVirtualGeometry();
        QVERIFY2(desktop.contains(w->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                     .arg(w->frameGeometry().x())
                                                                     .arg(w->frameGeometry().y())
                                                                     .arg(w->frameGeometry().width())
                                                                     .arg(w->frameGeometry().height())));
        QVERIFY(w->close());
        // Closing writes the corrected place back, so the absurd value does not survive into the
        // next start.
        QVERIFY(std::abs(stored("MainLeft").toDouble()) <= desktop.right() * w->twipsPerPixelX());
    }

    // A tiny window stored in the far corner of a larger screen comes back at
    // its least size, its title bar on the screen.
    void absurdPlacementKeepsTheTitleBarOnTheScreen()
    {
        // At 15 twips per pixel this is a window of 1 by 1 pixel at about 1600,1200, the corner
        // just beyond a screen of that size.
        Settings::write(Section, QStringLiteral("MainWidth"), QStringLiteral("15"));
        Settings::write(Section, QStringLiteral("MainHeight"), QStringLiteral("15"));
        Settings::write(Section, QStringLiteral("MainLeft"), QStringLiteral("23999"));
        Settings::write(Section, QStringLiteral("MainTop"), QStringLiteral("17999"));
        auto w = loadedWindow();
        QVERIFY(w);
        const QRect frame = w->frameGeometry();
        const QRect available = w->screen()->availableGeometry();
        const QString place = QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                  .arg(frame.x())
                                  .arg(frame.y())
                                  .arg(frame.width())
                                  .arg(frame.height())
                                  .arg(available.width())
                                  .arg(available.height());
        // The least size is applied to stored values as well, not just when a user drags the
        // frame.
        QVERIFY2(frame.width() >= px(*w, MainLayout::MinWindowWidth), qPrintable(place));
        QVERIFY2(frame.height() >= px(*w, MainLayout::MinPlacedHeight), qPrintable(place));
        // Both top corners must be inside, which leaves the whole title bar within reach. The
        // lower edge is not asked for.
        QVERIFY2(available.contains(frame.topLeft()) && available.contains(frame.topRight()), qPrintable(place));
    }

    void minimizedCloseKeepsPlaceButStoresFolder()
    {
        // These values differ from the geometry set below, which at 15 twips per pixel would be
        // stored as 150, 150, 7500 and 4500. If the close wrote the placement, the comparisons
        // would show it.
        Settings::write(Section, QStringLiteral("MainLeft"), QStringLiteral("900"));
        Settings::write(Section, QStringLiteral("MainTop"), QStringLiteral("750"));
        Settings::write(Section, QStringLiteral("MainWidth"), QStringLiteral("9000"));
        Settings::write(Section, QStringLiteral("MainHeight"), QStringLiteral("6000"));
        auto w = loadedWindow();
        QVERIFY(w);
        w->setGeometry(10, 10, 500, 300);
        w->setDefaultPath(dir_->path());
        // The place of a minimized window is not one to come back to, so the close leaves the four
        // placement keys alone.
        w->setWindowState(Qt::WindowMinimized);
        QVERIFY(w->isMinimized());
        QVERIFY(w->close());
        QCOMPARE(stored("MainLeft"), QStringLiteral("900"));
        QCOMPARE(stored("MainTop"), QStringLiteral("750"));
        QCOMPARE(stored("MainWidth"), QStringLiteral("9000"));
        QCOMPARE(stored("MainHeight"), QStringLiteral("6000"));
        // The folder does not depend on the window state and is stored all the same.
        QCOMPARE(stored("DefaultPath"), dir_->path());
    }

    void defaultPath_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("kept");
        // The marks in angle brackets are replaced inside the test, because Qt Test calls the data
        // function before init() has made the folder for the row.
        QTest::newRow("existing folder") << QStringLiteral("<tmp>") << true;
        QTest::newRow("folder gone") << QStringLiteral("/nonexistent/quendra3/folder") << false;
        QTest::newRow("a file, not a folder") << QStringLiteral("<file>") << false;
    }
    void defaultPath()
    {
        // The fetched value is a local copy, so it can be overwritten with the real path. It hides
        // the stored() helper within this test.
        QFETCH(QString, stored);
        QFETCH(bool, kept);
        if (stored == QLatin1String("<tmp>"))
            stored = dir_->path();
        if (stored == QLatin1String("<file>")) {
            stored = dir_->filePath(QStringLiteral("plain"));
            // Opening for writing creates an empty file. The path then exists, which shows that
            // existence alone is not enough for a default folder.
            QFile f(stored);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        Settings::write(Section, QStringLiteral("DefaultPath"), stored);
        // Load() reads the folder without the window being shown, so the bare window will do.
        frmMain w;
        w.Load();
        QCOMPARE(w.DefaultPath(), kept ? stored : Enviroment::GetFolderPath());
    }

    void narrowWindowSpringsBack()
    {
        auto w = loadedWindow();
        QVERIFY(w);
        // 40 pixels is less than the 2000 twips minimum, which is 133 pixels at 15 twips per
        // pixel. Only the width springs back; the height asked for is kept.
        w->resize(40, 300);
        QVERIFY(w->width() >= px(*w, 2000));
        QCOMPARE(w->height(), 300);
    }

    // Close question -------------------------------------------------------

    void closeQuestion_data()
    {
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<int>("answer"); // MessageBox::Answer
        // The hook column tells whether saveHook is set and what it returns; the saves column
        // counts its calls.
        QTest::addColumn<int>("hook"); // 0 none, 1 saves, 2 does not save
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("saves");
        const int yes = int(MessageBox::Answer::Yes);
        const int no = int(MessageBox::Answer::No);
        const int cancel = int(MessageBox::Answer::Cancel);
        // Cancel is the prepared answer here, so if the question were asked after all, the window
        // would stay open and the row would fail.
        QTest::newRow("clean: no question") << false << cancel << 1 << true << 0;
        QTest::newRow("no") << true << no << 1 << true << 0;
        QTest::newRow("cancel") << true << cancel << 1 << false << 0;
        QTest::newRow("yes, saved") << true << yes << 1 << true << 1;
        // A save that reports failure counts like a cancel: closing anyway would lose the input.
        QTest::newRow("yes, not saved") << true << yes << 2 << false << 1;
        // Yes without a hook must also keep the window, since nothing has written the data.
        QTest::newRow("yes, no save yet") << true << yes << 0 << false << 0;
    }
    void closeQuestion()
    {
        QFETCH(bool, dirty);
        QFETCH(int, answer);
        QFETCH(int, hook);
        QFETCH(bool, closed);
        QFETCH(int, saves);
        auto w = loadedWindow();
        QVERIFY(w);
        // Setting a field marks the document dirty. The clean row then clears just the flag and
        // keeps the value, so the flag alone decides whether the question comes.
        w->SetDirtyFromName(QStringLiteral("S000032"), FieldValue::text(QStringLiteral("x")));
        if (!dirty)
            w->document().setDirty(false);
        int asked = 0;
        MessageBox::Request seen;
        MessageBox::setResponderForTests([&](const MessageBox::Request& r) {
            ++asked;
            seen = r;
            return MessageBox::Answer(answer);
        });
        int saveCalls = 0;
        // Left unset for hook 0, which is a case of its own: the window has to cope with an empty
        // function.
        if (hook)
            w->saveHook = [&] {
                ++saveCalls;
                return hook == 1;
            };
        // close() returns false when the window turned the close event down, so no further wait is
        // needed.
        QCOMPARE(w->close(), closed);
        QCOMPARE(saveCalls, saves);
        // Asked once at the most, also when the save fails: the question is not repeated.
        QCOMPARE(asked, dirty ? 1 : 0);
        if (dirty) {
            QCOMPARE(seen.text, QStringLiteral("入力データが変更されています。\r\n現在の内容を保存しますか？"));
            QCOMPARE(seen.buttons, MessageBox::Buttons::YesNoCancel);
            QCOMPARE(seen.icon, MessageBox::Icon::Warning);
            QCOMPARE(seen.title, QStringLiteral("QUENDRA3"));
        }
        // A close that was turned down must change nothing: the window stays, the document is
        // still dirty and the field keeps its value.
        if (!closed) {
            QVERIFY(w->isVisible());
            QVERIFY(w->document().Dirty());
            QCOMPARE(w->GetDirtyFromName(QStringLiteral("S000032")), QStringLiteral("x"));
        }
    }

    void exitRunsTheCloseQuestion()
    {
        auto w = loadedWindow();
        QVERIFY(w);
        w->document().setDirty(true);
        MessageBox::setResponderForTests([](const MessageBox::Request&) { return MessageBox::Answer::Cancel; });
        QVERIFY(w->mnuFileExit()->isEnabled());
        // The menu item has to go through the same question as the window's close button. If it
        // ended the program directly, the Cancel answer would never be asked for.
        w->mnuFileExit()->trigger();
        QVERIFY(w->isVisible());
    }

    void closingClosesTheOtherWindows()
    {
        auto w = loadedWindow();
        QVERIFY(w);
        // The window has no parent, so it cannot vanish through ownership; it goes because the
        // main window closes it. WA_DeleteOnClose then deletes it and the QPointer turns null.
        QPointer<QWidget> other = new QWidget;
        other->setAttribute(Qt::WA_DeleteOnClose);
        other->show();
        QVERIFY(w->close());
        // The deletion is posted to the event loop, so this keeps processing events until it has
        // happened.
        QTRY_VERIFY(other.isNull());
    }

    // Load step ---------------------------------------------------------------

    void loadStepRunsItsHooksInOrder()
    {
        // Each hook adds its name to one list, so the list shows the order as well as which steps
        // ran. Two of them throw after they have noted their name.
        frmMain w;
        QStringList order;
        w.loadMaster = [&] { order << QStringLiteral("master"); };
        w.loadChoiceTables = [&] {
            order << QStringLiteral("choices");
            throw std::runtime_error("table"); // a failing step does not stop the others
        };
        w.seedDefaultFieldValues = [&] {
            order << QStringLiteral("defaults");
            // The hook replaces the window's own step, so it has to seed the document itself for
            // the default value checked below.
            w.document().seedDefaultFieldValues();
        };
        w.openCommandLineFile = [&](const QString& path) { order << QStringLiteral("open ") + path; };
        w.buildDocumentTree = [&] {
            order << QStringLiteral("tree");
            throw 7; // nor does one that throws something else
        };
        w.showRootPage = [&] { order << QStringLiteral("root"); };
        // Must be registered before Load() runs. Qt Test also fails the test if an expected
        // message does not come, so this proves that the failures are logged.
        QTest::ignoreMessage(QtCriticalMsg, "frmMain::Load: step loadChoiceTables failed: table");
        QTest::ignoreMessage(
            QtCriticalMsg, "frmMain::Load: step buildDocumentTree failed with an exception of no known type");
        w.Load(QStringLiteral("/tmp/a b.Q3W"));
        QCOMPARE(order,
            (QStringList{QStringLiteral("master"), QStringLiteral("choices"), QStringLiteral("defaults"),
                QStringLiteral("open /tmp/a b.Q3W"), QStringLiteral("tree"), QStringLiteral("root")}));
        // Seeding default values writes fields but must not count as a change by the user, or
        // every start would end in the close question.
        QVERIFY(!w.document().Dirty());
        QCOMPARE(w.GetDirtyFromName(QStringLiteral("S000032")), QStringLiteral("未定"));
        // The root page step was replaced by a hook that shows nothing, so there is no page.
        QCOMPARE(w.currentPage(), nullptr);

        // Without a path the step is left out altogether, rather than called with an empty name.
        frmMain noFile;
        bool opened = false;
        noFile.openCommandLineFile = [&](const QString&) { opened = true; };
        noFile.Load();
        QVERIFY(!opened);
    }

    void commandLineNamesTheWorkFile_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::newRow("none") << QStringList() << QString();
        QTest::newRow("plain") << QStringList{QStringLiteral("/w/a.Q3W")} << QStringLiteral("/w/a.Q3W");
        // A pair of enclosing quotes is taken off, and the blank inside is kept.
        QTest::newRow("quoted") << QStringList{QStringLiteral("\"/w/a b.Q3W\"")} << QStringLiteral("/w/a b.Q3W");
        // The arguments are joined with one blank, so a path with a blank that came without quotes
        // is whole again.
        QTest::newRow("split by blanks") << QStringList{QStringLiteral("/w/a"), QStringLiteral("b.Q3W")}
                                         << QStringLiteral("/w/a b.Q3W");
        // One character cannot be both the opening and the closing quote, so it is left as it is.
        QTest::newRow("lone quote") << QStringList{QStringLiteral("\"")} << QStringLiteral("\"");
    }
    void commandLineNamesTheWorkFile()
    {
        QFETCH(QStringList, arguments);
        QTEST(commandLineFile(arguments), "file");
    }

    // Services ----------------------------------------------------------------

    void fieldServicesReachTheDocument()
    {
        frmMain w;
        w.Load();
        // The object name is what ties a control to its field in the document; the control needs
        // no place on a page.
        QLineEdit field;
        field.setObjectName(QStringLiteral("S000003"));
        w.SetDirty(&field, FieldValue::text(QStringLiteral("○○ビル")));
        QVERIFY(w.document().Dirty());
        QCOMPARE(w.GetDirtyFromName(QStringLiteral("S000003")), QStringLiteral("○○ビル"));
        // The first tree item shows the value of S000003, here with a star as the document is
        // dirty. It follows the change without a separate call.
        QCOMPARE(w.tree()->topLevelItem(0)->text(0), QStringLiteral("○○ビル*"));
        w.SetDirty(nullptr, FieldValue::text(QStringLiteral("y"))); // passed over
        w.SetStatusBarText(QStringLiteral("help line"));
        QCOMPARE(w.statusBarText(), QStringLiteral("help line"));
        // A null text empties the line and is not taken as a wish to leave it unchanged.
        w.SetStatusBarText(QString());
        QCOMPARE(w.statusBarText(), QString());
    }

    void captionFollowsTheFile()
    {
        frmMain w;
        w.Load();
        QCOMPARE(w.windowTitle(), QStringLiteral("QUENDRA V3"));
        // The path is set on the document alone, so the title can be right only if the window
        // follows the document's changes.
        w.document().setFilePath(QStringLiteral("/home/u/a.Q3W"));
        QCOMPARE(w.windowTitle(), w.document().caption());
        QVERIFY(w.windowTitle().contains(QStringLiteral("/home/u/a.Q3W")));
        w.document().setFilePath(QString());
        QCOMPARE(w.windowTitle(), QStringLiteral("QUENDRA V3"));
    }

    // Page pane and scrolling ---------------------------------------------------

    void scrollBarsFollowThePageSize_data()
    {
        QTest::addColumn<int>("extraWidth"); // beyond the page pane, pixels
        QTest::addColumn<int>("extraHeight");
        QTest::addColumn<bool>("vVisible");
        QTest::addColumn<bool>("hVisible");
        // The 50 spare pixels leave room for a scroll bar in that direction, so in the next two
        // rows one bar does not bring about the other.
        QTest::newRow("fits") << -50 << -50 << false << false;
        QTest::newRow("too high") << -50 << 300 << true << false;
        QTest::newRow("too wide") << 300 << -50 << false << true;
        QTest::newRow("both") << 300 << 300 << true << true;
    }
    void scrollBarsFollowThePageSize()
    {
        QFETCH(int, extraWidth);
        QFETCH(int, extraHeight);
        QFETCH(bool, vVisible);
        QFETCH(bool, hVisible);
        auto w = sizedWindow();
        QVERIFY(w);
        QWidget* pane = w->pagePane();
        const int width = pane->width() + extraWidth;
        const int height = pane->height() + extraHeight;
        const double t = w->twipsPerPixelX();
        // The page is sized in pixels but announced in twips. The round trip must come back to the
        // exact pixel, which the canvas size below checks.
        w->setPage(makePage(width, height), qRound(width * t), qRound(height * t));
        QCOMPARE(w->canvas()->size(), QSize(width, height));
        // The scroll area shows and hides its bars once back in the event loop.
        QTRY_COMPARE(w->verticalBar()->isVisible(), vVisible);
        QTRY_COMPARE(w->horizontalBar()->isVisible(), hVisible);
        QCOMPARE(w->verticalBar()->value(), 0);
        QCOMPARE(w->horizontalBar()->value(), 0);
        const int vThick = w->verticalBar()->width();
        const int hThick = w->horizontalBar()->height();
        // Each bar takes room from the other direction. With a pane 300 high, a page 600 high and
        // a bar 16 thick, 284 pixels are in view and the maximum is 600 - 284 = 316, which is the
        // extra 300 plus 16.
        if (vVisible) {
            QCOMPARE(w->verticalBar()->maximum(), extraHeight + (hVisible ? hThick : 0));
            QCOMPARE(w->verticalBar()->pageStep(), pane->height() - (hVisible ? hThick : 0));
        }
        if (hVisible)
            QCOMPARE(w->horizontalBar()->maximum(), extraWidth + (vVisible ? vThick : 0));
        // The whole page can be scrolled into view: its far corner to the bars.
        w->verticalBar()->setValue(w->verticalBar()->maximum());
        w->horizontalBar()->setValue(w->horizontalBar()->maximum());
        // At both maximums the page's lower right corner has to meet the inner edges of the bars,
        // with neither a hidden strip nor a gap.
        const QPoint farCorner = w->canvas()->mapTo(pane, QPoint(width, height));
        if (vVisible)
            QCOMPARE(farCorner.y(), pane->height() - (hVisible ? hThick : 0));
        if (hVisible)
            QCOMPARE(farCorner.x(), pane->width() - (vVisible ? vThick : 0));
    }

    void setPageReplacesAndDeletesThePage()
    {
        auto w = sizedWindow();
        QVERIFY(w);
        // The QPointer turns null when the page is deleted, so the test can tell a page that was
        // taken off from one that is gone.
        QPointer<QWidget> first = makePage(2000, 3000);
        w->setPage(first, 30000, 45000);
        w->verticalBar()->setValue(100);
        // The bar's value is the page's offset in pixels with the sign turned round.
        QCOMPARE(w->canvas()->y(), -100);
        QWidget* second = makePage(100, 100);
        w->setPage(second, 1500, 1500);
        QCOMPARE(w->currentPage(), second);
        QCOMPARE(second->parentWidget(), w->canvas());
        QCOMPARE(second->pos(), QPoint(0, 0));
        // The scroll position of the old page does not carry over; a new page starts at its upper
        // left corner.
        QCOMPARE(w->canvas()->pos(), QPoint(0, 0));
        // The old page is off the canvas at once but still alive, so a page may be replaced from
        // within one of its own event handlers.
        QVERIFY(!first.isNull() && first->parent() == nullptr);
        // Deferred deletions wait for the event loop, which does not run here, so they are
        // delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        // Passing the current page again must not put it through the deletion meant for a replaced
        // page.
        w->setPage(second, 1500, 1500); // the same page again stays
        QCOMPARE(w->currentPage(), second);
        QVERIFY(!w->verticalBar()->isVisible());
    }

    void canvasShowsItsColourWithoutAPage()
    {
        auto w = sizedWindow();
        QVERIFY(w);
        // Deleting a QObject also drops a deferred deletion waiting for it, and no event loop runs
        // before the end of the test, so this owner cannot delete the page a second time.
        const std::unique_ptr<QWidget> page(makePage(200, 200));
        w->setPage(page.get(), 3000, 3000);
        w->setPage(nullptr, 0, 0);
        // Makes sure that the pixel at 10,10 lies within the picture and is not read from outside
        // it.
        QVERIFY(w->canvas()->width() > 20 && w->canvas()->height() > 20);
        QCOMPARE(w->canvas()->grab().toImage().pixelColor(10, 10), QColor(252, 252, 252));
    }

    void doScrollMovesByTheDelta()
    {
        auto w = sizedWindow();
        QVERIFY(w);
        const double t = w->twipsPerPixelY();
        w->setPage(makePage(100, 3000), qRound(100 * t), qRound(3000 * t));
        QScrollBar* bar = w->verticalBar();
        // A negative delta moves down the page, as with a wheel: -120 brings the bar to 120, and a
        // further -240 brings it to 360.
        w->DoScroll(-120);
        QCOMPARE(bar->value(), 120);
        QCOMPARE(w->canvas()->y(), -120);
        w->DoScroll(-240);
        QCOMPARE(bar->value(), 360);
        // 360 - 1000 would be below zero, so the bar stops at its minimum; the next call stops at
        // the maximum in the same way.
        w->DoScroll(1000);
        QCOMPARE(bar->value(), 0);
        w->DoScroll(-100000);
        QCOMPARE(bar->value(), bar->maximum());

        // Wheel turns that reach the window (those no control took) scroll the page.
        bar->setValue(240);
        // The turn is given as an angle delta of 120, one notch of a common wheel, with no pixel
        // delta. The page goes up by that number in pixels, from 240 to 120.
        QWheelEvent wheel(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.get(), &wheel);
        QCOMPARE(bar->value(), 120);

        // A page that fits does not move.
        w->setPage(makePage(50, 50), 750, 750);
        w->DoScroll(-120);
        QCOMPARE(bar->value(), 0);
    }

    void trackScrollBringsTheFieldIntoView()
    {
        auto w = sizedWindow();
        QVERIFY(w);
        const double t = w->twipsPerPixelY();
        QWidget* page = makePage(300, 3000);
        // Three fields near the top, in the middle and at the end of a page 3000 high cover a
        // target already in view, one that can be placed with its margin and one stopped by the
        // end of the bar.
        auto* near = new QLineEdit(page);
        near->setGeometry(10, 20, 100, 20);
        auto* far = new QLineEdit(page);
        far->setGeometry(10, 1500, 100, 20);
        auto* last = new QLineEdit(page);
        last->setGeometry(10, 2970, 100, 20);
        w->setPage(page, qRound(300 * t), qRound(3000 * t));
        const int paneHeight = w->pagePane()->height();
        const int margin = px(*w, 900);

        w->TrackScroll(near);
        QCOMPARE(w->verticalBar()->value(), 0); // in view: nothing moves

        // With a pane 400 high and a margin of 60, the field's bottom at 1520 goes to 340 in the
        // pane, so the bar moves to 1180. The pixel of play allows for rounding from twips.
        w->TrackScroll(far); // below: its bottom ends 900 twips above the pane's bottom
        QVERIFY(qAbs(far->mapTo(w->pagePane(), QPoint(0, far->height())).y() - (paneHeight - margin)) <= 1);

        // By the same sum the bottom at 2990 would need 2650, but the bar ends at 3000 - 400 =
        // 2600.
        w->TrackScroll(last); // near the end: to Max
        QCOMPARE(w->verticalBar()->value(), w->verticalBar()->maximum());

        // The top at 20 less a margin of 60 would be -40, so the bar stops at 0.
        w->TrackScroll(near); // above: its top 900 twips below the pane's top, or Min
        QCOMPARE(w->verticalBar()->value(), 0);
        w->TrackScroll(far);
        // Starting from the end puts the middle field above the view. Its top at 1500 is then
        // placed 60 below the pane's top, at a bar value of 1440, not where the approach from
        // above left it.
        w->verticalBar()->setValue(w->verticalBar()->maximum());
        w->TrackScroll(far);
        QVERIFY(qAbs(far->mapTo(w->pagePane(), QPoint(0, 0)).y() - margin) <= 1);

        QLineEdit elsewhere;
        const int before = w->verticalBar()->value();
        w->TrackScroll(&elsewhere); // not on the page: passed over
        QCOMPARE(w->verticalBar()->value(), before);
    }

    // Only the window's own rules scroll the page: moving the focus and the
    // keys a field leaves do not.
    void onlyTheWindowScrollsThePage_data()
    {
        QTest::addColumn<int>("key");
        // A plain QScrollArea scrolls a field into view when Tab gives it the focus; that must not
        // happen here.
        QTest::newRow("Tab to a field far right and down") << int(Qt::Key_Tab);
        // A one line edit has no use for this key and lets it pass to its parents, where a scroll
        // area would by default move its bar. The same holds for Page Down.
        QTest::newRow("Down") << int(Qt::Key_Down);
        QTest::newRow("Page Down") << int(Qt::Key_PageDown);
    }
    void onlyTheWindowScrollsThePage()
    {
        QFETCH(int, key);
        auto w = sizedWindow();
        QVERIFY(w);
        const double t = w->twipsPerPixelY();
        QWidget* page = makePage(3000, 3000);
        auto* first = new QLineEdit(page);
        first->setGeometry(10, 10, 100, 20);
        auto* far = new QLineEdit(page);
        far->setGeometry(2800, 2900, 100, 20);
        w->setPage(page, qRound(3000 * t), qRound(3000 * t));
        first->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(first->hasFocus());
        QTest::keyClick(first, Qt::Key(key));
        // Shows that the focus did reach the far field; otherwise bars at zero would prove
        // nothing.
        if (key == Qt::Key_Tab)
            QTRY_VERIFY(far->hasFocus());
        QCOMPARE(w->verticalBar()->value(), 0);
        QCOMPARE(w->horizontalBar()->value(), 0);
    }

    // A click on the page off its fields leaves the focus where it was: the
    // pane takes no focus, by click or by Tab.
    void clickOffTheFieldsKeepsTheFocus()
    {
        auto w = sizedWindow();
        QVERIFY(w);
        const double t = w->twipsPerPixelY();
        QWidget* page = makePage(300, 300);
        auto* field = new QLineEdit(page);
        field->setGeometry(10, 10, 100, 20);
        w->setPage(page, qRound(300 * t), qRound(300 * t));
        // A widget gets the keyboard focus only in the active window, so the window is made active
        // first.
        QApplication::setActiveWindow(w.get());
        field->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(field->hasFocus());
        QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(200, 200));
        QVERIFY(field->hasFocus());
        // The second click goes straight to the viewport, which lies behind the page and could
        // take the focus on its own account.
        QTest::mouseClick(w->pagePane()->viewport(), Qt::LeftButton, {}, QPoint(250, 250));
        QVERIFY(field->hasFocus());
    }

    // A wheel turn that reaches the page pane (one no field took) moves the
    // page by the turn's delta.
    void wheelOverThePagePaneMovesThePageByTheDelta()
    {
        auto w = sizedWindow();
        QVERIFY(w);
        const double t = w->twipsPerPixelY();
        w->setPage(makePage(100, 3000), qRound(100 * t), qRound(3000 * t));
        // Wheel events go to the viewport of a scroll area, not to the area itself. By default Qt
        // would turn the delta into a number of lines, so exactly 240 shows that the window's rule
        // applies, and applies once.
        QWidget* target = w->pagePane()->viewport();
        QWheelEvent wheel(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -240), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        QCOMPARE(w->verticalBar()->value(), 240);
        QCOMPARE(w->canvas()->y(), -240);
    }

    // The tree pane keeps its width when the window is resized, also after the
    // window was too narrow for it.
    void treePaneKeepsItsWidthOnResize()
    {
        auto w = sizedWindow();
        QVERIFY(w);
        const int tree = w->treePane()->width();
        // 2700 twips are 180 pixels at 15 twips per pixel.
        QCOMPARE(tree, px(*w, 2700));
        w->resize(1000, 500);
        QTRY_COMPARE(w->centralWidget()->width(), 1000);
        QCOMPARE(w->treePane()->width(), tree);
        // At 2000 twips, 133 pixels, the window is narrower than the tree pane, so the pane has to
        // be squeezed.
        w->resize(px(*w, 2000), 500);
        QTRY_VERIFY(w->centralWidget()->width() < tree);
        w->resize(740, 460);
        QTRY_COMPARE(w->centralWidget()->width(), 740);
        // The width from before the squeeze returns, so the window must remember it and not take
        // the squeezed width as the new one.
        QCOMPARE(w->treePane()->width(), tree);
        // The splitter between the panes is 60 twips wide, 4 pixels at 15 twips per pixel.
        QCOMPARE(w->pagePane()->x(), tree + px(*w, 60));
    }

    void splitterDragIsClamped_data()
    {
        QTest::addColumn<int>("offset"); // mouse x within the splitter, pixels
        QTest::addColumn<QString>("expect");
        // The expected text names the limit that applies, in twips: the tree pane keeps at least
        // 120, and the page pane is left with about 60.
        QTest::newRow("far left") << -5000 << QStringLiteral("tree 120");
        QTest::newRow("far right") << 5000 << QStringLiteral("page 60");
        QTest::newRow("a little right") << 30 << QStringLiteral("moved 30");
    }
    void splitterDragIsClamped()
    {
        QFETCH(int, offset);
        QFETCH(QString, expect);
        auto w = sizedWindow();
        QVERIFY(w);
        // QSplitter counts a hidden handle 0 before the first pane, so the grip between the two
        // panes is number 1.
        QWidget* grip = w->splitter()->handle(1);
        const int start = grip->x();
        QCOMPARE(start, px(*w, 2700));
        QCOMPARE(w->treePane()->width(), start);
        QCOMPARE(w->pagePane()->x(), start + px(*w, 60));

        // Sends mouse events straight to the grip, with x counted from its left edge. A move names
        // no button as its cause and carries the held one in the button state, as real events do.
        const auto send = [grip](QEvent::Type type, int x, Qt::MouseButtons buttons) {
            QMouseEvent e(type, QPointF(x, 5), grip->mapToGlobal(QPointF(x, 5)),
                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(grip, &e);
        };
        send(QEvent::MouseButtonPress, 0, Qt::LeftButton);
        QVERIFY(w->SplitterDragging());
        send(QEvent::MouseMove, offset, Qt::LeftButton);
        QCOMPARE(w->treePane()->width(), start); // the panes wait for the release
        send(QEvent::MouseButtonRelease, offset, Qt::NoButton);
        QVERIFY(!w->SplitterDragging());

        // On the far right the splitter starts 120 twips before the inner edge. With 740 pixels
        // inside that is 740 - 8 = 732; the splitter takes 4, so the page pane keeps 740 - 732 - 4
        // = 4.
        const int innerWidth = w->centralWidget()->width();
        if (expect == QLatin1String("tree 120"))
            QCOMPARE(w->treePane()->width(), px(*w, 120));
        else if (expect == QLatin1String("page 60"))
            QCOMPARE(w->pagePane()->width(), innerWidth - (innerWidth - px(*w, 120)) - px(*w, 60));
        else
            QCOMPARE(w->treePane()->width(), start + offset);
        // The tree is narrower than its pane by 60 twips, and this has to hold after a drag as
        // well.
        QCOMPARE(w->tree()->width(), w->treePane()->width() - px(*w, 60));
    }

    // Bars, toolbar and menus ---------------------------------------------------

    void viewItemsHideTheBars()
    {
        auto w = sizedWindow();
        QVERIFY(w);
        QVERIFY(w->mnuViewToolbar()->isChecked());
        // Taken in window coordinates while the toolbar is shown, to check later that the panes
        // return to the same height.
        const int top = w->treePane()->mapTo(w.get(), QPoint()).y();
        w->mnuViewToolbar()->trigger();
        QVERIFY(w->toolBar()->isHidden());
        QVERIFY(!w->mnuViewToolbar()->isChecked());
        // The panes move up to the lower edge of the menu bar. The layout does this in the event
        // loop, hence the repeated check.
        QTRY_COMPARE(w->treePane()->mapTo(w.get(), QPoint()).y(), w->menuBar()->height());
        QVERIFY(w->treePane()->mapTo(w.get(), QPoint()).y() < top);
        w->mnuViewToolbar()->trigger();
        QTRY_COMPARE(w->treePane()->mapTo(w.get(), QPoint()).y(), top);

        w->mnuViewStatusbar()->trigger();
        QVERIFY(w->statusBar()->isHidden());
        // Without the status bar the lower edge of both panes is the lower edge of the window,
        // with no empty strip left.
        QTRY_COMPARE(w->treePane()->mapTo(w.get(), QPoint(0, w->treePane()->height())).y(), w->height());
        QTRY_COMPARE(w->pagePane()->mapTo(w.get(), QPoint(0, w->pagePane()->height())).y(), w->height());

        // On activation the check marks follow the bars.
        w->statusBar()->show();
        // The bar was shown without its menu item, so the check mark is out of step until this
        // event. It is delivered directly and has taken effect when sendEvent() returns.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(w.get(), &activate);
        QVERIFY(w->mnuViewStatusbar()->isChecked());
    }

    void toolbarRunsTheCommandOfItsKey()
    {
        frmMain w;
        const QList<QAction*> entries = w.toolBar()->actions();
        QCOMPARE(entries.size(), 11);
        // An empty string stands for a separator at that place, so the list fixes the grouping as
        // well as the order.
        const QStringList keys{QStringLiteral("新規作成"), QStringLiteral("開く"), QStringLiteral("上書き保存"),
            QString(), QStringLiteral("書式設定"), QString(), QStringLiteral("印刷"), QString(),
            QStringLiteral("切り取り"), QStringLiteral("コピー"), QStringLiteral("貼り付け")};
        for (int i = 0; i < entries.size(); ++i) {
            QCOMPARE(entries[i]->isSeparator(), keys[i].isEmpty());
            if (!keys[i].isEmpty()) {
                QCOMPARE(entries[i]->data().toString(), keys[i]);
                QVERIFY(!entries[i]->icon().isNull());
                QVERIFY(!entries[i]->isEnabled()); // no command behind it yet
            }
        }

        int runs = 0;
        // The count hangs on the menu action, so it rises only when a toolbar button leads to the
        // menu command.
        connect(w.mnuFilePrint(), &QAction::triggered, this, [&] { ++runs; });
        w.runToolbarCommand(QStringLiteral("印刷"));
        QCOMPARE(runs, 0); // a disabled command does not pretend to run
        // One call switches the menu item and the button of the same command together; they must
        // not drift apart.
        w.enableCommand(w.mnuFilePrint(), true);
        QVERIFY(w.toolbarButton(QStringLiteral("印刷"))->isEnabled());
        w.toolbarButton(QStringLiteral("印刷"))->trigger();
        QCOMPARE(runs, 1);
        // A key that matches no button, even the same word in other characters, and an empty key
        // are passed over without running anything.
        w.runToolbarCommand(QStringLiteral("いんさつ"));
        w.runToolbarCommand(QString());
        QCOMPARE(runs, 1);
        w.enableCommand(w.mnuFilePrint(), false);
        QVERIFY(!w.toolbarButton(QStringLiteral("印刷"))->isEnabled());
        QVERIFY(!w.mnuFilePrint()->isEnabled());
    }

    void unbuiltCommandsAreDisabled()
    {
        frmMain w;
        const char* disabled[] = {"mnuFileNew", "mnuFileOpen", "mnuFileSave", "mnuFileAllSave", "mnuFileSetting",
            "mnuFilePrint", "mnuEditCut", "mnuEditCopy", "mnuEditPaste", "mnuMaintOwner", "mnuMaintStaff",
            "mnuMaintInquiry", "mnuMaintKind", "mnuExportMaster", "mnuImportMaster", "mnuPopupPrint"};
        for (const char* name : disabled) {
            QAction* a = w.action(QString::fromLatin1(name));
            // The lookup is by object name, so a renamed action is reported here by name before
            // the pointer is used.
            QVERIFY2(a, name);
            QVERIFY2(!a->isEnabled(), name);
        }
        for (QAction* a : {w.mnuFileExit(), w.mnuViewToolbar(), w.mnuViewStatusbar(), w.mnuQuendraHelp(), w.mnuZyobun(),
                 w.mnuHelpAbout()})
            QVERIFY(a->isEnabled());
        QCOMPARE(w.mnuQuendraHelp()->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(w.mnuFileSave()->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        // This item exists but is hidden, which is a different state from the disabled ones above.
        QVERIFY(!w.action(QStringLiteral("mnuFileFD"))->isVisible());
    }

    // Help pages ----------------------------------------------------------------

    void helpOpensTheInstalledPage_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("desktopOpens");
        QTest::newRow("HELP, desktop") << QStringLiteral("HELP") << true;
        QTest::newRow("HELP, fallback viewer") << QStringLiteral("HELP") << false;
        QTest::newRow("HTML, fallback viewer") << QStringLiteral("HTML") << false;
    }
    void helpOpensTheInstalledPage()
    {
        QFETCH(QString, folder);
        QFETCH(bool, desktopOpens);
        frmMain w;
        QStringList asked;
        // Takes the place of the desktop's opener; the return value tells the window whether the
        // page was opened.
        w.htmlOpener = [&](const QString& path) {
            asked << path;
            return desktopOpens;
        };
        (folder == QLatin1String("HELP") ? w.mnuQuendraHelp() : w.mnuZyobun())->trigger();
        const QString page
            = qEnvironmentVariable("QUENDRA3_DATA_DIR") + QLatin1Char('/') + folder + QStringLiteral("/index.html");
        // The opener is asked exactly once and with the full path, also when it then declines.
        QCOMPARE(asked, QStringList{page});
        HtmlViewer* viewer = w.findChild<HtmlViewer*>();
        // The window's own viewer is the fallback, so it must not exist when the desktop has
        // opened the page.
        QCOMPARE(viewer != nullptr, !desktopOpens);
        if (viewer) {
            QCOMPARE(viewer->path(), page);
            QVERIFY(viewer->isVisible());
            QVERIFY(viewer->browser()->toPlainText().contains(QStringLiteral("建築基準法")));
        }
    }

    void helpAskedAgainRaisesTheOneWindow()
    {
        frmMain w;
        w.htmlOpener = [](const QString&) { return false; };
        w.mnuQuendraHelp()->trigger();
        HtmlViewer* first = w.findChild<HtmlViewer*>();
        QVERIFY(first);
        // Hidden as if the user had put it away: the next request must show this viewer again, not
        // build a second one beside it.
        first->hide();
        w.mnuQuendraHelp()->trigger();
        w.mnuZyobun()->trigger();
        QCOMPARE(w.findChildren<HtmlViewer*>().size(), 1);
        QVERIFY(first->isVisible());
        // The other menu item loads its page into the same viewer, so the last request decides
        // what is shown.
        QVERIFY(first->path().endsWith(QStringLiteral("HTML/index.html")));
    }

    void indexPathUnderTheDataFolder_data()
    {
        QTest::addColumn<QString>("dataDir");
        QTest::addColumn<QString>("page");
        QTest::newRow("folder") << QStringLiteral("/opt/q3/share/quendra3")
                                << QStringLiteral("/opt/q3/share/quendra3/HELP/index.html");
        QTest::newRow("trailing slash") << QStringLiteral("/opt/q3/") << QStringLiteral("/opt/q3/HELP/index.html");
        // The data folder already ends in a slash here, so simply adding another would give two at
        // the start.
        QTest::newRow("root: one slash") << QStringLiteral("/") << QStringLiteral("/HELP/index.html");
    }
    void indexPathUnderTheDataFolder()
    {
        QFETCH(QString, dataDir);
        // The variable holds for the whole process. It is set back before the comparison, because
        // a failing comparison returns at once and would leave later tests with a wrong data
        // folder.
        qputenv("QUENDRA3_DATA_DIR", dataDir.toLocal8Bit());
        const QString page = HtmlViewer::indexPath(QStringLiteral("HELP"));
        qputenv("QUENDRA3_DATA_DIR", QByteArray(Q3_BUILD_DATA_DIR));
        QTEST(page, "page");
    }

    void missingPageGoesToTheViewer()
    {
        // The fresh settings folder contains no HELP folder, so the page cannot be found there.
        qputenv("QUENDRA3_DATA_DIR", dir_->path().toLocal8Bit());
        frmMain w;
        bool asked = false;
        // The hook would report success, so a viewer can appear only because the window checks for
        // the file before it asks the desktop.
        w.htmlOpener = [&](const QString&) { return asked = true; };
        w.ShowHtmlIndex(QStringLiteral("HELP"));
        qputenv("QUENDRA3_DATA_DIR", QByteArray(Q3_BUILD_DATA_DIR));
        QVERIFY(!asked);
        HtmlViewer* viewer = w.findChild<HtmlViewer*>();
        QVERIFY(viewer);
        // The viewer names the file it could not find and does not stay blank.
        QVERIFY(viewer->browser()->toPlainText().contains(QStringLiteral("index.html")));
    }

    void viewerReadsCodePage932()
    {
        const QString path = dir_->filePath(QStringLiteral("page.html"));
        QByteArray bytes;
        // The page declares no character set, so the viewer has to decode it as code page 932 by
        // itself. The full width dash and tilde are chosen because other Shift_JIS tables map
        // these bytes to different characters.
        QVERIFY(Cp932::encode(QStringLiteral("<html><head><title>条文－一覧</title></head><body>"
                                             "<p>第一条（目的）～</p></body></html>"),
            &bytes));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing writes out the buffered bytes before the viewer opens the same path.
        f.close();
        HtmlViewer viewer;
        viewer.open(path);
        QCOMPARE(viewer.windowTitle(), QStringLiteral("条文－一覧"));
        QVERIFY(viewer.browser()->toPlainText().contains(QStringLiteral("第一条（目的）～")));
    }

    void installedPagesAreCodePage932()
    {
        for (const char* folder : {"HELP", "HTML"}) {
            // Reads the pages from the source tree and not from the data folder of the build, so
            // the files themselves are checked.
            QFile f(QStringLiteral(Q3_SOURCE_DIR "/data/help/%1/index.html").arg(QLatin1String(folder)));
            QVERIFY2(f.open(QIODevice::ReadOnly), folder);
            QString text;
            // decode() reports bytes that do not fit the code page, so a page saved in another
            // encoding is caught here.
            QVERIFY2(Cp932::decode(f.readAll(), &text), folder);
            QVERIFY(text.contains(QStringLiteral("QUENDRA")));
        }
        QFile law(QStringLiteral(Q3_SOURCE_DIR "/data/help/HTML/index.html"));
        QVERIFY(law.open(QIODevice::ReadOnly));
        // The address is plain ASCII, which has the same bytes in code page 932, so it can be
        // searched for without decoding.
        QVERIFY(law.readAll().contains("https://laws.e-gov.go.jp/law/325AC0000000201"));
    }
};

// Supplies main() with a QApplication. The moc output is included below because the class with
// Q_OBJECT is declared in a source file.
QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
