// Writes the index of the compiled-in layout files, every page built and
// packed, read at run time in place of the files themselves. Ends with an
// error, and writes nothing, when a file cannot be read, a page fails to build
// or a file names a page twice.
#include "pages/PageLayouts.h"

#include <QSaveFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: q3pageindex OUT\n", stderr);
        return 2;
    }
    const q3::PageLayouts layouts{q3::PageLayouts::ReadEveryFile{}};
    const QStringList& errors = layouts.errors();
    if (!errors.isEmpty()) {
        for (const QString& e : errors)
            std::fprintf(stderr, "q3pageindex: %s\n", qPrintable(e));
        return 1;
    }
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || !layouts.writeIndex(&out) || !out.commit()) {
        std::fprintf(stderr, "q3pageindex: cannot write %s: %s\n", argv[1], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
