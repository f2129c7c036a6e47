#include "printing/SheetIndex.h"

#include <QDataStream>
#include <QFile>

#ifndef Q3_SHEET_INDEX_TOOL
// The index lives in a static library: its resource is registered by hand.
static void initSheetIndexResource()
{
    Q_INIT_RESOURCE(sheetindex);
}
#endif

namespace q3 {
namespace {

constexpr quint32 IndexMagic = 0x51335349; // "Q3SI"
constexpr quint32 IndexVersion = 1;

} // namespace

bool SheetIndex::write(const std::vector<TemplatePage>& pages, QIODevice* device)
{
    QDataStream out(device);
    out.setVersion(QDataStream::Qt_6_4);
    out << IndexMagic << IndexVersion << quint32(pages.size());
    for (const TemplatePage& p : pages)
        out << p.name << p.tag;
    return out.status() == QDataStream::Ok;
}

std::optional<std::vector<TemplatePage>> SheetIndex::read(QIODevice* device)
{
    QDataStream in(device);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint32 version = 0;
    quint32 count = 0;
    in >> magic >> version >> count;
    if (in.status() != QDataStream::Ok || magic != IndexMagic || version != IndexVersion)
        return std::nullopt;
    std::vector<TemplatePage> pages;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        TemplatePage p;
        in >> p.name >> p.tag;
        pages.push_back(std::move(p));
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return pages;
}

#ifndef Q3_SHEET_INDEX_TOOL
std::optional<std::vector<TemplatePage>> SheetIndex::compiled()
{
    initSheetIndexResource();
    QFile f(QStringLiteral(":/sheetindex/sheets.index"));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return read(&f);
}
#endif

} // namespace q3
