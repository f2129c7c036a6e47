// Writes the index of the compiled-in pages' names and tags that the template
// books are planned from. Ends with an error, and writes nothing, when a
// layout file cannot be read.
#include "pages/PageLayouts.h"
#include "printing/SheetIndex.h"

#include <QSaveFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: q3sheetindex OUT\n", stderr);
        return 2;
    }
    const q3::PageLayouts layouts{q3::PageLayouts::ReadEveryFile{}};
    const QStringList& errors = layouts.errors();
    if (!errors.isEmpty()) {
        for (const QString& e : errors)
            std::fprintf(stderr, "q3sheetindex: %s\n", qPrintable(e));
        return 1;
    }
    std::vector<q3::TemplatePage> pages;
    for (const QString& name : layouts.names())
        pages.push_back({name, layouts.find(name)->tag});
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || !q3::SheetIndex::write(pages, &out) || !out.commit()) {
        std::fprintf(stderr, "q3sheetindex: cannot write %s: %s\n", argv[1], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
