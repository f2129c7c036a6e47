#include "printing/LayoutControls.h"
#include "printing/SheetBands.h"
#include "printing/TemplateBooks.h"

#include "pages/LayoutLoader.h"

#include <QTest>

using namespace q3;

namespace {

using q3test::control;

ControlLayout ruling(int y)
{
    ControlLayout c;
    c.kind = ControlKind::Line;
    c.line = QLine(120, y, 11880, y);
    c.geometry = QRect(120, y, 11760, 1);
    return c;
}

// A page of parties: an item heading, a row, then three blocks of a bracketed
// heading and two rows each, a ruling, and a row with a value set right
// before a circled number.
PageLayout partyPage()
{
    PageLayout p;
    p.name = QStringLiteral("Sub999001");
    p.width = 12060;
    p.height = 9000;
    p.tag = QStringLiteral("KS999/");
    int y = 240;
    const auto row = [&](int step = 360) {
        const int at = y;
        y += step;
        return at;
    };
    p.controls.push_back(control(ControlKind::Label, QStringLiteral("Label1"), {240, row(), 2000, 240}, QStringLiteral("【3.設計者】")));
    int at = row();
    p.controls.push_back(control(ControlKind::Label, QStringLiteral("Label2"), {240, at, 1500, 285}, QStringLiteral("【ｲ.氏名】")));
    p.controls.push_back(control(ControlKind::TextBox, QStringLiteral("S999001001"), {1800, at, 4000, 285}));
    for (int b = 0; b < 3; ++b) {
        p.controls.push_back(control(ControlKind::Label, QStringLiteral("LabelH%1").arg(b), {240, row(), 3000, 240},
            QStringLiteral("（その他の設計者）")));
        at = row();
        p.controls.push_back(control(ControlKind::Label, QStringLiteral("LabelA%1").arg(b), {240, at, 1500, 285}, QStringLiteral("【ﾛ.氏名】")));
        p.controls.push_back(control(ControlKind::TextBox, QStringLiteral("S99900101%1").arg(b), {1800, at, 4000, 285}));
        at = row();
        p.controls.push_back(control(ControlKind::Label, QStringLiteral("LabelB%1").arg(b), {240, at, 1500, 285}, QStringLiteral("【ﾊ.所在地】")));
        p.controls.push_back(control(ControlKind::TextBox, QStringLiteral("S99900102%1").arg(b), {1800, at, 8000, 285}));
    }
    p.controls.push_back(ruling(y - 40));
    at = row();
    p.controls.push_back(control(ControlKind::Label, QStringLiteral("Label9"), {240, at, 1500, 285}, QStringLiteral("【ﾍ.延べ面積】")));
    ControlLayout area = control(ControlKind::TextBox, QStringLiteral("S999001030"), {1800, at, 1500, 285});
    area.alignment = 1;
    p.controls.push_back(area);
    p.controls.push_back(control(ControlKind::Label, QStringLiteral("Label10"), {3300, at, 240, 285}, QStringLiteral("②")));
    // A label with room for a value inside its spaces, and the value written there.
    at = row();
    p.controls.push_back(control(ControlKind::Label, QStringLiteral("Label11"), {240, at, 6000, 285},
        QStringLiteral("【ﾛ.資格】 構造設計一級建築士交付第　　　　　　号")));
    p.controls.push_back(control(ControlKind::TextBox, QStringLiteral("S999001031"), {4200, at, 1500, 285}));
    p.controls.push_back(control(ControlKind::CommandButton, QStringLiteral("cmdS999001001"), {6000, 240, 900, 285}, QStringLiteral("選　択")));
    return p;
}

} // namespace

class TestSheetBands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bandsOfRows();
    void repeatedBlocksStartAtTheirHeading();
    void roomOfTexts_data();
    void roomOfTexts();
    void blocksOfRealSheets_data();
    void blocksOfRealSheets();
    void runsOfOnePageAreTablesOfTheirOwn();
};

void TestSheetBands::bandsOfRows()
{
    const PageLayout page = partyPage();
    const TemplateSheet sheet(QStringLiteral("KS999"), {&page, &page});
    const std::vector<SheetBand>& bands = sheet.bands().bands();
    // 2 + 3 × 3 + 2 rows on each of the two pages; the button is no band.
    QCOMPARE(int(bands.size()), 2 * 13);
    QCOMPARE(bands[0].level, int(SheetBand::Page));
    QVERIFY(bands[0].heading);
    QVERIFY(!bands[1].heading);
    QCOMPARE(bands[2].level, int(SheetBand::SubBlock));
    QVERIFY(bands[2].heading);
    QCOMPARE(bands[3].level, int(SheetBand::Row));
    QCOMPARE(bands[11].level, int(SheetBand::Item)); // after the ruling
    QCOMPARE(bands[13].level, int(SheetBand::Page)); // the second page
    QCOMPARE(bands[13].top, page.height + 240);
    QCOMPARE(bands[13].section, 1);
    // Every printed control has its band; the button and the ruling have none.
    QCOMPARE(sheet.bands().bandOf(0, page.indexOf(QStringLiteral("S999001001"))), 1);
    QCOMPARE(sheet.bands().bandOf(1, page.indexOf(QStringLiteral("S999001001"))), 14);
    QCOMPARE(sheet.bands().bandOf(0, page.indexOf(QStringLiteral("cmdS999001001"))), -1);
    QCOMPARE(sheet.bands().bandOf(0, int(page.controls.size())), -1);
}

void TestSheetBands::repeatedBlocksStartAtTheirHeading()
{
    const PageLayout page = partyPage();
    const TemplateSheet sheet(QStringLiteral("KS999"), {&page});
    const std::vector<SheetRepeat>& repeats = sheet.bands().repeats();
    QCOMPARE(int(repeats.size()), 1);
    QCOMPARE(repeats[0].first, 2);
    QCOMPARE(repeats[0].period, 3);
    QCOMPARE(repeats[0].count, 3);
}

void TestSheetBands::roomOfTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    // A value widens into the free space to its right, up to the page's margin.
    QTest::newRow("value") << "S999001001" << 1800 << 12060 - 120 - SheetBands::TextGap;
    // A label keeps its own box, which ends before the value beside it.
    QTest::newRow("label before a value") << "Label2" << 240 << 1740;
    // A number set right keeps clear of the circled number after it; the
    // label before it leaves it no more than its own box.
    QTest::newRow("number set right") << "S999001030" << 1800 << 3300 - SheetBands::TextGap;
    // A label keeps its box where a value is written into its spaces.
    QTest::newRow("label around a value") << "Label11" << 240 << 6240;
}

void TestSheetBands::roomOfTexts()
{
    QFETCH(QString, name);
    QFETCH(int, left);
    QFETCH(int, right);
    const PageLayout page = partyPage();
    const TemplateSheet sheet(QStringLiteral("KS999"), {&page});
    const QRect room = sheet.bands().textRoom(0, page.indexOf(name));
    QCOMPARE(room.left(), left);
    QCOMPARE(room.right() + 1, right);
    QCOMPARE(room.top(), page.control(name)->geometry.top());
}

void TestSheetBands::blocksOfRealSheets_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("heading"); // the first caption of every block
    QTest::addColumn<int>("count");
    QTest::newRow("other owners") << "SUB002J" << "KS007" << "【建築主】" << 7;
    QTest::newRow("owners of the power of attorney") << "SUB001" << "KS001_02" << "【委任者】" << 6;
    QTest::newRow("other designers") << "SUB002T" << "KS006Tokyo" << "（その他の設計者）" << 6;
    QTest::newRow("other designers of an attachment") << "SUB002J" << "KS008_01" << "（その他の設計者）" << 3;
}

// The repeated party blocks of the sheets are found whole, heading first.
void TestSheetBands::blocksOfRealSheets()
{
    QFETCH(QString, book);
    QFETCH(QString, sheet);
    QFETCH(QString, heading);
    QFETCH(int, count);
    const TemplateBook* b = TemplateLibrary::compiled()->book(book);
    QVERIFY(b);
    const TemplateSheet* s = b->sheet(sheet);
    QVERIFY(s);
    const SheetBands& bands = s->bands();
    const auto found = std::find_if(bands.repeats().begin(), bands.repeats().end(), [&](const SheetRepeat& r) {
        const SheetBand& first = bands.bands()[size_t(r.first)];
        const ControlLayout& c = s->sections()[size_t(first.section)].page->controls[size_t(first.controls.front())];
        return c.caption == heading;
    });
    QVERIFY2(found != bands.repeats().end(), qPrintable(heading));
    QCOMPARE(found->count, count);
    for (int k = 0; k < count; ++k) {
        const SheetBand& first = bands.bands()[size_t(found->first + k * found->period)];
        const ControlLayout& c = s->sections()[size_t(first.section)].page->controls[size_t(first.controls.front())];
        QCOMPARE(c.caption, heading);
    }
}

// Rows under each of two check boxes of one page repeat the same signature:
// two tables, one group each; the same rows on the sheet's next page carry on
// the page's last table.
void TestSheetBands::runsOfOnePageAreTablesOfTheirOwn()
{
    const auto boxes = [](const QString& name) {
        PageLayout p;
        p.name = name;
        p.width = 12060;
        p.height = 4000;
        p.tag = QStringLiteral("KS999/");
        int y = 240;
        for (int box = 0; box < 2; ++box) {
            p.controls.push_back(control(ControlKind::CheckBox, QStringLiteral("S99900%1%2").arg(name.right(1)).arg(box * 10, 3, 10, QLatin1Char('0')),
                {600, y, 5000, 285}, box == 0 ? QStringLiteral("第１項の表示をした者") : QStringLiteral("第３項の表示をした者")));
            y += 360;
            for (int row = 0; row < 3; ++row, y += 360) {
                p.controls.push_back(control(ControlKind::Label, QStringLiteral("L%1%2").arg(box).arg(row), {840, y, 1200, 285}, QStringLiteral("【ｲ.氏名】")));
                p.controls.push_back(control(ControlKind::TextBox,
                    QStringLiteral("S99900%1%2").arg(name.right(1)).arg(box * 10 + row + 1, 3, 10, QLatin1Char('0')), {2100, y, 2400, 285}));
            }
        }
        return p;
    };
    const PageLayout first = boxes(QStringLiteral("Sub999001"));
    const PageLayout next = boxes(QStringLiteral("Sub999002"));
    const TemplateSheet sheet(QStringLiteral("KS999"), {&first, &next});
    const std::vector<SheetRepeat>& repeats = sheet.bands().repeats();
    QCOMPARE(int(repeats.size()), 4);
    for (const SheetRepeat& r : repeats) {
        QCOMPARE(r.period, 1);
        QCOMPARE(r.count, 3);
    }
    QVERIFY(repeats[0].group != repeats[1].group);
    QCOMPARE(repeats[2].group, repeats[1].group);
    QVERIFY(repeats[3].group != repeats[2].group);
}

QTEST_GUILESS_MAIN(TestSheetBands)
#include "tst_sheetbands.moc"
