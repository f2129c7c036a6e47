// The yardstick of the start-up benchmark: a bare Qt program whose main window
// shows one Japanese label and a status bar in the program's CJK font, writes
// "shown" and ends at its first paint, as quendra3 does when
// QUENDRA3_QUIT_WHEN_SHOWN is set. Both programs pay for loading the font.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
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
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAexGothic")});
    QApplication::setFont(font);
    QMainWindow w;
    w.setCentralWidget(new QLabel(QStringLiteral("建築確認申請書")));
    w.statusBar()->showMessage(QStringLiteral("準備完了"));
    QuitOnFirstPaint quitter;
    w.installEventFilter(&quitter);
    w.resize(740, 460);
    w.show();
    return app.exec();
}
