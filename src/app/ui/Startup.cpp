#include "app/ui/Startup.h"

#include <QApplication>
#include <QMainWindow>

namespace q3 {

int Main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("QUENDRA V3"));
    w.resize(740, 460);
    w.show();
    return app.exec();
}

} // namespace q3
