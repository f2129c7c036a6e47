// The yardstick of the start-up benchmark: a bare Qt program whose main window
// shows one Japanese label and a status bar in the program's CJK font, at the
// size given in twips on its command line (converted at the screen's dpi and
// kept within the screen, as quendra3 places its window), and writes "shown"
// and ends once the window has been painted in full, as quendra3 does when
// QUENDRA3_QUIT_WHEN_SHOWN is set. Both programs pay for loading the font.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>

#include <cstdio>

namespace {

// The same watch as quendra3's: a call queued at the window's first paint runs
// once the window and its children are painted and flushed.
class QuitAfterFirstFullPaint : public QObject {
public:
    explicit QuitAfterFirstFullPaint(QWidget* window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::fputs("shown\n", stdout);
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAexGothic")});
    QApplication::setFont(font);
    QMainWindow w;
    w.setCentralWidget(new QLabel(QStringLiteral("建築確認申請書")));
    w.statusBar()->showMessage(QStringLiteral("準備完了"));
    QSize size(740, 460);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() >= 3) {
        const double twipsPerPixelX = 1440.0 / w.logicalDpiX();
        const double twipsPerPixelY = 1440.0 / w.logicalDpiY();
        size = QSize(qRound(arguments.at(1).toDouble() / twipsPerPixelX), qRound(arguments.at(2).toDouble() / twipsPerPixelY));
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    w.resize(size);
    const QuitAfterFirstFullPaint quitter(&w);
    w.show();
    return app.exec();
}
