// The floor of the print benchmarks as a process of its own: starts Qt, reads
// a recording of what a print draws (PrintFloor.h) and draws it onto a PDF file.
//
//   print_bare RECORDING OUT.pdf [--timed]
//
// With --timed it reads Qt's font database first and then writes "ms <t>":
// the milliseconds from the first page begun to the file written.
#include "PrintFloor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3)
        return 2;
    QFile file(args.at(1));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QDataStream in(&file);
    q3bench::PaintRecording recording;
    in >> recording;
    if (in.status() != QDataStream::Ok)
        return 1;
    const bool timed = args.size() > 3 && args.at(3) == QLatin1String("--timed");
    if (timed && QFontDatabase::families().isEmpty())
        return 1;
    QElapsedTimer timer;
    timer.start();
    {
        QPdfWriter writer(args.at(2));
        writer.setResolution(1200);
        if (q3bench::replay(recording, writer) == 0)
            return 1;
    }
    if (timed)
        std::printf("ms %.3f\n", timer.nsecsElapsed() / 1e6);
    return 0;
}
