// The yardstick of the start-up benchmark: a bare Qt program that shows an
// empty main window, writes "shown" and ends at its first paint, as quendra3 does when
// QUENDRA3_QUIT_WHEN_SHOWN is set.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <cstdio>

namespace {

class QuitOnFirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow w;
    QuitOnFirstPaint quitter;
    w.installEventFilter(&quitter);
    w.resize(740, 460);
    w.show();
    return app.exec();
}
