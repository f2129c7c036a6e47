#include "pages/PackedLayouts.h"

#include <QBuffer>
#include <QTest>

#include <climits>

using namespace q3;

namespace {

// Two pages whose every setting differs from its default, the numbers at the
// ends of their range, texts in several scripts and shared between them.
std::vector<PageLayout> samplePages()
{
    PageLayout first;
    first.name = QStringLiteral("Sub900001");
    first.width = 12060;
    first.height = 45000;
    first.tag = QStringLiteral("KS900/KS900");
    first.keyPreview = false;
    first.expected = {{QStringLiteral("text"), 2}, {QStringLiteral("line"), 1}};
    first.source = QStringLiteral("sample.json");

    ControlLayout box;
    box.kind = ControlKind::TextBox;
    box.name = QStringLiteral("S900001001");
    box.caption = QStringLiteral("㎡");
    box.geometry = QRect(-15, 0, 24000, 300);
    box.rowPlaced = true;
    box.tabIndex = 0;
    box.enabled = false;
    box.visible = false;
    box.tag = QStringLiteral("calc10");
    box.dataMember = QStringLiteral("TBL_KOUZOU");
    box.dataFormat = {1, QStringLiteral("0.00")};
    box.maxLength = 60;
    box.alignment = 1;
    box.readOnlyLook = true;
    box.toolTipText = QStringLiteral("建築物の高さを記入してください（ｍ）");
    box.foreColor = 0xFFFFFF;
    box.fieldElsewhere = true;
    box.screenOnly = true;

    ControlLayout edge = box;
    edge.name = QStringLiteral("S900001002");
    edge.geometry = QRect(-70000, 1 << 24, 0, -1);
    edge.tabIndex = INT_MAX;
    edge.maxLength = INT_MIN;
    edge.dataFormat = {-1, QString()};
    edge.foreColor = -1;

    ControlLayout line;
    line.kind = ControlKind::Line;
    line.name = QStringLiteral("Line1");
    line.line = QLine(120, 9000, 11940, 9000);
    line.geometry = QRect(line.line.p1(), line.line.p2()).normalized();

    first.controls = {box, edge, line};

    PageLayout second;
    second.name = QStringLiteral("Sub900002");
    second.width = 24000;
    second.height = 300;
    second.source = first.source;
    ControlLayout label;
    label.caption = box.toolTipText; // the same text as the first page's
    label.tabIndex = 5;
    second.controls = {label};
    return {first, second};
}

QByteArray packOf(const std::vector<PageLayout>& pages)
{
    const std::vector<PackedLayouts::File> files
        = {{QStringLiteral("sample.json"), true, false}, {QStringLiteral("その他.json"), false, true}};
    std::vector<PackedLayouts::Source> sources;
    for (const PageLayout& page : pages)
        sources.push_back({qint32(sources.size() % 2), &page});
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return PackedLayouts::write(&buffer, files, sources) ? bytes : QByteArray();
}

} // namespace

// The packed form of the layouts: what is written is read back whole, page by
// page, and a damaged pack is refused rather than read past its end.
class TestPackedLayouts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsBackWhatWasWritten()
    {
        const std::vector<PageLayout> pages = samplePages();
        const QByteArray bytes = packOf(pages);
        QVERIFY(!bytes.isEmpty());
        PackedLayouts pack;
        std::vector<PackedLayouts::File> files;
        std::vector<PackedLayouts::Page> directory;
        QVERIFY(pack.open(bytes, &files, &directory));
        QCOMPARE(files.size(), size_t(2));
        QCOMPARE(files[1].source, QStringLiteral("その他.json"));
        QVERIFY(files[0].blocks && !files[0].helpLines && !files[1].blocks && files[1].helpLines);
        QCOMPARE(directory.size(), pages.size());
        // Out of order, and one page twice.
        for (size_t i : {size_t(1), size_t(0), size_t(1)}) {
            QCOMPARE(directory[i].name, pages[i].name);
            QCOMPARE(directory[i].file, qint32(i % 2));
            PageLayout read;
            QVERIFY(pack.read(directory[i].record, &read));
            QVERIFY(read == pages[i]);
        }
    }

    void damagedPackIsRefused()
    {
        const std::vector<PageLayout> pages = samplePages();
        const QByteArray whole = packOf(pages);
        // Every pack cut short either fails to open or fails to read a page
        // that lies past the cut; none is read otherwise than written.
        for (qsizetype size = 0; size < whole.size(); ++size) {
            const QByteArray cut = whole.left(size);
            PackedLayouts pack;
            std::vector<PackedLayouts::File> files;
            std::vector<PackedLayouts::Page> directory;
            if (!pack.open(cut, &files, &directory))
                continue;
            bool allRead = directory.size() == pages.size();
            for (size_t i = 0; i < directory.size(); ++i) {
                PageLayout read;
                if (pack.read(directory[i].record, &read))
                    QVERIFY2(i < pages.size() && read == pages[i], qPrintable(QString::number(size)));
                else
                    allRead = false;
            }
            QVERIFY2(!allRead, qPrintable(QString::number(size)));
        }
        // A pack of another version, or no pack at all.
        QByteArray other = whole;
        other[7] = char(other[7] + 1);
        PackedLayouts pack;
        std::vector<PackedLayouts::File> files;
        std::vector<PackedLayouts::Page> directory;
        QVERIFY(!pack.open(other, &files, &directory));
        QVERIFY(!pack.open(QByteArray("{\"pages\": []}"), &files, &directory));
    }
};

QTEST_GUILESS_MAIN(TestPackedLayouts)
#include "tst_packedlayouts.moc"
