#include "printing/SheetPagination.h"

#include <QTest>

using namespace q3;

namespace {

// Items written as letters: r a row of 300 with 60 above it, h a heading of
// 240, I a row that begins a numbered item, B one that begins a block, T a
// fixed block of 1000 (the form's title), F a fixed foot of 1000, X a row
// taller than a page.
std::vector<PaperItem> items(const QString& text)
{
    std::vector<PaperItem> out;
    for (const QChar c : text) {
        PaperItem it;
        it.height = 300;
        it.gapBefore = 60;
        it.least = 200;
        switch (c.unicode()) {
        case 'h':
            it.height = 240;
            it.keepWithNext = true;
            break;
        case 'I':
            it.level = 2;
            break;
        case 'B':
            it.level = 1;
            break;
        case 'T':
            it = PaperItem();
            it.height = 1000;
            it.fixed = true;
            it.keepWithNext = true;
            break;
        case 'F':
            it = PaperItem();
            it.height = 1000;
            it.gapBefore = 120;
            it.fixed = true;
            it.keepWithPrevious = true;
            it.atFoot = true;
            break;
        case 'X':
            it.height = 20000;
            it.least = 20000;
            break;
        default:
            break;
        }
        out.push_back(it);
    }
    return out;
}

// The items as letters, one group a page: "rrr|rr".
QString pages(const QString& text, const PaperLayout& layout)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (i > 0 && layout.places[size_t(i)].page != layout.places[size_t(i - 1)].page)
            out += QLatin1Char('|');
        out += text.at(i);
    }
    return out;
}

} // namespace

class TestSheetPagination : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rules_data();
    void rules();
    void pitchAsLooseAsThePagesAllow();
    void aTighterPitchNeverTakesMorePages_data();
    void aTighterPitchNeverTakesMorePages();
    void placesWithinThePage();
};

void TestSheetPagination::rules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("page"); // twips
    QTest::addColumn<QString>("expected");
    QTest::newRow("fits") << "Trrrr" << 5000.0 << "Trrrr";
    QTest::newRow("rows run on") << "rrrrrrrrrr" << 1500.0 << "rrrr|rrrr|rr";
    QTest::newRow("heading kept with its rows") << "rrrhrr" << 1300.0 << "rrr|hrr";
    QTest::newRow("title on the first page") << "Trrrrr" << 1900.0 << "Trr|rrr";
    QTest::newRow("an item moves whole") << "rrrrIrrr" << 2100.0 << "rrrr|Irrr";
    QTest::newRow("a block moves whole inside a long item")
        << "IrrrBrrrBrrr" << 2400.0 << "Irrr|Brrr|Brrr";
    QTest::newRow("no lone row on the last page") << "rrrrr" << 1300.0 << "rrr|rr";
    QTest::newRow("no heading and lone row either") << "rrrrhr" << 1400.0 << "rrr|rhr";
    QTest::newRow("a lone row stays where the row before would not fit") << "rrrrX" << 1500.0 << "rrrr|X";
    QTest::newRow("the foot stays with the last row") << "rrrF" << 1500.0 << "rr|rF";
    QTest::newRow("a row taller than a page stands alone") << "rXr" << 1500.0 << "r|X|r";
    QTest::newRow("an item that would leave the page nearly empty breaks")
        << "rIrrrrrr" << 2000.0 << "rIrrr|rrr";
    QTest::newRow("a spill of a few items goes with the item before it")
        << "IrrrIrrrIr" << 3000.0 << "Irrr|IrrrIr";
}

void TestSheetPagination::rules()
{
    QFETCH(QString, text);
    QFETCH(double, page);
    QFETCH(QString, expected);
    // At the full pitch only: least pitch 1.
    const PaperLayout layout = layOutPaper(items(text), page, 1.0);
    QCOMPARE(pages(text, layout), expected);
    QCOMPARE(layout.pages, int(expected.count(QLatin1Char('|'))) + 1);
    QCOMPARE(layout.pitch, 1.0);
}

// A face that overflows its page by a row tightens its pitch and keeps one
// page; one that needs more pages at the least pitch keeps that many, each
// as loose as they allow.
void TestSheetPagination::pitchAsLooseAsThePagesAllow()
{
    const QString text = QStringLiteral("rrrrrrrrrrr");
    // 11 rows: 11 × 300 + 10 × 60 = 3900 at the full pitch.
    const PaperLayout one = layOutPaper(items(text), 3600, 0.7);
    QCOMPARE(one.pages, 1);
    QVERIFY(one.pitch < 1.0 && one.pitch > 0.85);
    const PaperLayout two = layOutPaper(items(text), 2000, 0.7);
    QCOMPARE(two.pages, 2);
    // Rows never shrink below their least height.
    const PaperLayout tight = layOutPaper(items(text), 2400, 0.1);
    for (const PaperPlace& p : tight.places)
        QVERIFY(p.height >= 200);
    QCOMPARE(layOutPaper({}, 1000, 0.7).pages, 0);
}

void TestSheetPagination::aTighterPitchNeverTakesMorePages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("page");
    QTest::addColumn<int>("pages"); // at the least pitch 0.7
    // Tightened to the least pitch, the first page's break falls before the
    // item of the second heading and the face takes three pages.
    QTest::newRow("items under headings") << "IhIrrrr" << 1300.0 << 2;
    QTest::newRow("blocks") << "hrrhhBrrrBrrr" << 1200.0 << 4;
    QTest::newRow("items and blocks") << "rhhIrrrrIBrr" << 1300.0 << 3;
}

// Allowing a tighter pitch never makes a face take more pages.
void TestSheetPagination::aTighterPitchNeverTakesMorePages()
{
    QFETCH(QString, text);
    QFETCH(double, page);
    QFETCH(int, pages);
    const PaperLayout tight = layOutPaper(items(text), page, 0.7);
    QCOMPARE(tight.pages, pages);
    for (const double least : {0.75, 0.8, 0.9, 1.0})
        QVERIFY2(tight.pages <= layOutPaper(items(text), page, least).pages, qPrintable(QString::number(least)));
    QVERIFY(tight.pitch >= 0.7 && tight.pitch <= 1.0);
}

void TestSheetPagination::placesWithinThePage()
{
    const QString text = QStringLiteral("TrrhrrrrrrrrrF");
    const PaperLayout layout = layOutPaper(items(text), 2500, 0.8);
    double bottom = 0;
    int page = 0;
    for (size_t i = 0; i < layout.places.size(); ++i) {
        const PaperPlace& p = layout.places[i];
        if (p.page != page) {
            QCOMPARE(p.page, page + 1);
            QCOMPARE(p.top, 0.0);
            page = p.page;
            bottom = 0;
        }
        QVERIFY(p.top >= bottom);
        QVERIFY(p.top + p.height <= 2500 + 0.001);
        bottom = p.top + p.height;
    }
    // The foot stands at the foot of the last page.
    QCOMPARE(layout.places.back().top + layout.places.back().height, 2500.0);
    QCOMPARE(layout.places.back().page, layout.pages - 1);
}

QTEST_GUILESS_MAIN(TestSheetPagination)
#include "tst_sheetpagination.moc"
