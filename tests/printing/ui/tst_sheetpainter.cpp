#include "printing/LayoutControls.h"
#include "platform/ui/FileDialogs.h"
#include "printing/FormFurniture.h"
#include "printing/PrintData.h"
#include "printing/PrintSheet.h"
#include "printing/ui/PaintedReport.h"
#include "printing/ui/SheetPainter.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace q3;

namespace {

using q3test::control;

// A small form: a label and a value, a number set right, two check boxes, a
// picture cell beside its path field, and a ruling.
PageLayout formPage()
{
    PageLayout p;
    p.name = QStringLiteral("Sub999001");
    p.width = 12060;
    p.height = 6000;
    p.tag = QStringLiteral("KS999/");
    p.controls.push_back(control(ControlKind::Label, QStringLiteral("Label1"), {240, 240, 1200, 300}, QStringLiteral("【氏名】")));
    p.controls.push_back(control(ControlKind::TextBox, QStringLiteral("S999001001"), {1800, 240, 4000, 300}));
    ControlLayout number = control(ControlKind::TextBox, QStringLiteral("S999001002"), {1800, 720, 2000, 300});
    number.alignment = 1;
    p.controls.push_back(number);
    p.controls.push_back(control(ControlKind::CheckBox, QStringLiteral("S999001003"), {240, 1200, 1500, 300}, QStringLiteral("新築")));
    p.controls.push_back(control(ControlKind::CheckBox, QStringLiteral("S999001004"), {2400, 1200, 1500, 300}, QStringLiteral("増築")));
    p.controls.push_back(control(ControlKind::CheckBox, QStringLiteral("S999001006"), {4800, 1200, 1500, 300}, QStringLiteral("③防火")));
    ControlLayout path = control(ControlKind::TextBox, QStringLiteral("S099001005"), {6000, 1800, 4000, 300});
    path.tag = QStringLiteral("PICTURE");
    p.controls.push_back(path);
    p.controls.push_back(control(ControlKind::Image, QStringLiteral("P099001005"), {240, 1800, 2880, 2880}));
    p.controls.push_back(control(ControlKind::CommandButton, QStringLiteral("cmdS999001001"), {6000, 240, 1200, 300}, QStringLiteral("選　択")));
    ControlLayout line = control(ControlKind::Line, QStringLiteral("Line1"), {240, 5000, 11000, 1});
    line.line = QLine(240, 5000, 11240, 5000);
    p.controls.push_back(line);
    return p;
}

// A form of rows: a text every 600 twips down a page of 45000.
PageLayout tallPage()
{
    PageLayout p;
    p.name = QStringLiteral("Sub999002");
    p.width = 12060;
    p.height = 45000;
    p.tag = QStringLiteral("KS998/");
    for (int row = 0; row * 600 + 400 <= p.height; ++row)
        p.controls.push_back(control(ControlKind::TextBox, QStringLiteral("S999002%1").arg(row + 1, 3, 10, QLatin1Char('0')),
            {240, 100 + row * 600, 3000, 300}));
    return p;
}

// A table of floors over two pages: a heading, then blocks of a floor's
// number before "階" and its area, three on the page and three on its
// continuation.
PageLayout floorPage(const QString& name, const QString& tag, int first)
{
    PageLayout p;
    p.name = name;
    p.width = 12060;
    p.height = 3000;
    p.tag = tag;
    p.controls.push_back(control(ControlKind::Label, QStringLiteral("Label1"), {240, 240, 3000, 240}, QStringLiteral("【階別用途別】")));
    for (int k = 0; k < 3; ++k) {
        const int y = 600 + k * 720;
        const QString n = QStringLiteral("%1").arg(first + 2 * k, 3, 10, QLatin1Char('0'));
        p.controls.push_back(control(ControlKind::TextBox, QStringLiteral("S999003") + n, {240, y, 600, 285}));
        p.controls.push_back(control(ControlKind::Label, QStringLiteral("Label%1").arg(k + 2), {900, y, 300, 285}, QStringLiteral("階")));
        p.controls.push_back(control(ControlKind::TextBox,
            QStringLiteral("S999003%1").arg(first + 2 * k + 1, 3, 10, QLatin1Char('0')), {1800, y + 330, 2000, 285}));
    }
    return p;
}

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Text as pdftotext gives it back: it reads the ideographic space as a space
// and separates words by runs of spaces.
QString plain(QString text)
{
    return text.replace(QChar(0x3000), QLatin1Char(' ')).simplified();
}

// The text pdftotext finds inside a rectangle of twips on the first paper page.
QString textIn(const QString& pdf, const QRect& twips, int page = 1)
{
    // 10 mm margins; the standard width fills the 190 mm between them.
    const double mmPerTwip = 190.0 / SheetPainter::StandardWidth;
    auto pt = [&](double t) { return (10.0 + t * mmPerTwip) * 72.0 / 25.4; };
    const QString x = QString::number(int(pt(twips.left()) - 1));
    const QString y = QString::number(int(pt(twips.top()) - 1));
    const QString w = QString::number(int(twips.width() * mmPerTwip * 72.0 / 25.4 + 2));
    const QString h = QString::number(int(twips.height() * mmPerTwip * 72.0 / 25.4 + 2));
    return plain(run(QStringLiteral("pdftotext"),
        {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-r"),
            QStringLiteral("72"), QStringLiteral("-x"), x, QStringLiteral("-y"), y, QStringLiteral("-W"), w,
            QStringLiteral("-H"), h, pdf, QStringLiteral("-")}));
}

// The first paper page as an image at 100 dpi.
QImage pageImage(const QString& pdf, const QString& dir)
{
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"), QStringLiteral("1"),
            QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, dir + QStringLiteral("/page")});
    return QImage(dir + QStringLiteral("/page.png"));
}

// The words of a PDF as pdftotext -bbox gives them: page (from 1), text, top and bottom in points.
struct PdfWord {
    int page = 0;
    QString text;
    double top = 0;
    double bottom = 0;
};

QList<PdfWord> pdfWords(const QString& pdf)
{
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PdfWord> out;
    int page = 0;
    for (const QString& line : run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}).split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("<page ")))
            ++page;
        else if (const QRegularExpressionMatch m = word.match(line); m.hasMatch())
            out.append({page, m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return out;
}

QRect redBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

class TestSheetPainter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void valuesAreText();
    void checkMarksRender();
    void checkBoxWithoutANumber_data();
    void checkBoxWithoutANumber();
    void pictureFitsItsCell_data();
    void pictureFitsItsCell();
    void tallPageContinues();
    void repeatedBlocksUpToTheLastFilled_data();
    void repeatedBlocksUpToTheLastFilled();
    void storedValuesOfARealSheet();
    void formRowsStayWhenEmpty();
    void rulingClosesAKeptItem();
    void previewWindow();
    void previewShowsTheWholeSheet();
    void documentTitle_data();
    void documentTitle();

private:
    // Prints the sheet with values through the driver into a PDF; the pages written.
    int print(const QString& sheet, const PrintValues& values, const QString& pdf);

    QTemporaryDir dir_;
    PageLayout form_ = formPage();
    PageLayout tall_ = tallPage();
    PageLayout floors_ = floorPage(QStringLiteral("Sub999003"), QStringLiteral("KS997/"), 1);
    PageLayout floorsNext_ = floorPage(QStringLiteral("Sub999003_2"), QStringLiteral("KS997/"), 7);
    PageLayout counted_ = floorPage(QStringLiteral("Sub999004"), QStringLiteral("KS996_03/"), 1);
    std::shared_ptr<const TemplateLibrary> library_;
};

void TestSheetPainter::initTestCase()
{
    QVERIFY(dir_.isValid());
    library_ = std::make_shared<const TemplateLibrary>(
        std::vector<const PageLayout*>{&form_, &tall_, &floors_, &floorsNext_, &counted_});
}

int TestSheetPainter::print(const QString& sheet, const PrintValues& values, const QString& pdf)
{
    auto outcome = std::make_shared<PdfOutcome>();
    PrintSheet job([&](QObject*) { return std::make_unique<PaintedReport>(pdf, outcome); },
        [this] { return library_; });
    job.Initialize(nullptr);
    if (!job.StartExcel(QStringLiteral("Sub999"), QStringLiteral("Japan")))
        return -1;
    job.PrintExcel(sheet, QStringLiteral("Japan"), values);
    job.Preview(0, 0, 9000, 9000);
    job.Terminate();
    return outcome->written ? outcome->pages : -1;
}

void TestSheetPainter::valuesAreText()
{
    const QString pdf = dir_.filePath(QStringLiteral("values.pdf"));
    PrintValues v;
    v.add(QStringLiteral("S999001001"), QStringLiteral("山田　太郎"));
    v.add(QStringLiteral("S999001002"), QStringLiteral("1,234.56"));
    v.add(QStringLiteral("S099001005"), QStringLiteral("/tmp/none.png"));
    QCOMPARE(print(QStringLiteral("KS999"), v, pdf), 1);
    QCOMPARE(textIn(pdf, {1800, 240, 4000, 300}), plain(QStringLiteral("山田　太郎")));
    QCOMPARE(textIn(pdf, {1800, 720, 2000, 300}), QStringLiteral("1,234.56"));
    QCOMPARE(textIn(pdf, {240, 240, 1200, 300}), QStringLiteral("【氏名】"));
    // No widget chrome: the button's caption is not on paper, nor a picture's path.
    const QString all = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(!all.contains(QStringLiteral("選")));
    QVERIFY(!all.contains(QStringLiteral("/tmp")));
    // The faces are embedded.
    const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
    QVERIFY2(fonts.contains(QStringLiteral("IPAexMincho")), qPrintable(fonts));
}

void TestSheetPainter::checkMarksRender()
{
    const QString pdf = dir_.filePath(QStringLiteral("marks.pdf"));
    PrintValues v;
    v.add(QStringLiteral("S999001003"), QString(CheckOnMark));
    v.add(QStringLiteral("S999001004"), QString(CheckOffMark));
    QCOMPARE(print(QStringLiteral("KS999"), v, pdf), 1);
    QCOMPARE(textIn(pdf, {240, 1200, 1500, 300}).remove(QLatin1Char(' ')), QStringLiteral("☑新築"));
    QCOMPARE(textIn(pdf, {2400, 1200, 1500, 300}).remove(QLatin1Char(' ')), QStringLiteral("□増築"));
    QVERIFY(run(QStringLiteral("pdffonts"), {pdf}).contains(QStringLiteral("IPAexGothic")));
    // The marks are drawn, not only encoded: ink where each mark stands.
    const QImage page = pageImage(pdf, dir_.path());
    QVERIFY(!page.isNull());
    auto inked = [&](int leftTwips) {
        const double pxPerTwip = 190.0 / SheetPainter::StandardWidth * 100 / 25.4;
        const int x0 = int((10 * 100 / 25.4) + leftTwips * pxPerTwip);
        const int y0 = int((10 * 100 / 25.4) + 1200 * pxPerTwip);
        int dark = 0;
        for (int y = y0; y < y0 + int(300 * pxPerTwip); ++y)
            for (int x = x0; x < x0 + int(180 * pxPerTwip); ++x)
                dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
        return dark;
    };
    QVERIFY(inked(240) > 10);
    QVERIFY(inked(2400) > 10);
}

void TestSheetPainter::checkBoxWithoutANumber_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("stored"); // the store's value
    QTest::addColumn<QString>("printed");
    QTest::newRow("plain box ticked") << "S999001003" << "1" << "☑新築";
    QTest::newRow("plain box unticked") << "S999001003" << "0" << "□新築";
    QTest::newRow("plain box, no number: blank") << "S999001003" << "True" << "新築";
    QTest::newRow("plain box, empty: blank") << "S999001003" << "" << "新築";
    QTest::newRow("numbered box ticked") << "S999001006" << "1" << "(③)防火";
    QTest::newRow("numbered box unticked") << "S999001006" << "0" << "(３)防火";
    QTest::newRow("numbered box, no number") << "S999001006" << "True" << "(３)防火";
}

// A check box whose stored value is no number gets no print value: a plain box
// prints blank, never a □ that would read as unticked, a numbered one its bare
// number, never its circled caption, which would read as ticked.
void TestSheetPainter::checkBoxWithoutANumber()
{
    QFETCH(QString, id);
    QFETCH(QString, stored);
    QFETCH(QString, printed);
    FieldValueStore store;
    store.set(id, FieldValue::text(stored));
    PrintValues v;
    std::vector<const ControlLayout*> controls;
    for (const ControlLayout& c : form_.controls)
        controls.push_back(&c);
    AddPrintData(controls, store, v);
    const QString pdf = dir_.filePath(QStringLiteral("nonumber.pdf"));
    QCOMPARE(print(QStringLiteral("KS999"), v, pdf), 1);
    const QRect cell = form_.control(id)->geometry;
    QCOMPARE(textIn(pdf, cell).remove(QLatin1Char(' ')), printed);
}

void TestSheetPainter::pictureFitsItsCell_data()
{
    QTest::addColumn<int>("width"); // pixels of the picture, 0: no picture file
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("expectedWidthMm"); // 0: the cell stays empty
    QTest::addColumn<double>("expectedHeightMm");
    const double cell = 2880 * 190.0 / SheetPainter::StandardWidth; // the 2-inch cell on paper
    const double scale = 190.0 / SheetPainter::StandardWidth * 1440 / 25.4;
    QTest::newRow("wider than the cell") << 400 << 100 << cell << cell / 4;
    QTest::newRow("taller than the cell") << 100 << 400 << cell / 4 << cell;
    QTest::newRow("smaller: own size") << 96 << 48 << 25.4 * scale << 12.7 * scale;
    QTest::newRow("missing file") << 0 << 0 << 0.0 << 0.0;
    QTest::newRow("empty file") << -1 << 0 << 0.0 << 0.0;
}

void TestSheetPainter::pictureFitsItsCell()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, expectedWidthMm);
    QFETCH(double, expectedHeightMm);
    const QString picture = dir_.filePath(QStringLiteral("picture%1x%2.png").arg(width).arg(height));
    if (width > 0) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(picture));
    } else if (width < 0) {
        QFile empty(picture);
        QVERIFY(empty.open(QIODevice::WriteOnly));
    }
    const QString pdf = dir_.filePath(QStringLiteral("picture.pdf"));
    PrintValues v;
    v.add(QStringLiteral("P099001005"), QString());
    v.add(QStringLiteral("S099001005"), picture);
    QCOMPARE(print(QStringLiteral("KS999"), v, pdf), 1);
    const QRect box = redBox(pageImage(pdf, dir_.path()));
    if (expectedWidthMm == 0) {
        QVERIFY(box.isEmpty());
        return;
    }
    const double pxPerMm = 100 / 25.4;
    QVERIFY2(qAbs(box.width() - expectedWidthMm * pxPerMm) <= 3, qPrintable(QString::number(box.width())));
    QVERIFY2(qAbs(box.height() - expectedHeightMm * pxPerMm) <= 3, qPrintable(QString::number(box.height())));
    // At the cell's top left.
    const double left = (10 + 240 * 190.0 / SheetPainter::StandardWidth) * pxPerMm;
    QVERIFY(qAbs(box.left() - left) <= 2);
}

void TestSheetPainter::tallPageContinues()
{
    const QString pdf = dir_.filePath(QStringLiteral("tall.pdf"));
    PrintValues v;
    for (const ControlLayout& c : tall_.controls)
        v.add(c.name, QStringLiteral("行") + c.name.right(3));
    const int pages = print(QStringLiteral("KS998"), v, pdf);
    // 75 rows a screen row apart: three pages at the screen's pitch, two with
    // the rows tightened.
    QCOMPARE(pages, 2);
    // Every row is on paper once, whole, and the rows run on from page to page.
    QStringList rows;
    for (int page = 1; page <= pages; ++page) {
        const QString text = run(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf,
                QStringLiteral("-")});
        rows += text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    rows.removeIf([](const QString& r) { return r.trimmed().isEmpty() || r.startsWith(QChar(0x0C)); });
    QStringList expected;
    for (const ControlLayout& c : tall_.controls)
        expected << QStringLiteral("行") + c.name.right(3);
    QCOMPARE(rows, expected);
}

void TestSheetPainter::repeatedBlocksUpToTheLastFilled_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QStringList>("filled"); // the floors' numbers given
    QTest::addColumn<int>("blocks"); // the floors printed
    QTest::addColumn<int>("pages");
    QTest::newRow("none filled: one block") << "KS997" << QStringList{} << 1 << 1;
    QTest::newRow("up to the last filled") << "KS997" << QStringList{"S999003001", "S999003005"} << 3 << 1;
    QTest::newRow("on into the continuation") << "KS997" << QStringList{"S999003009"} << 5 << 1;
    // A sheet's building number is no owner count.
    QTest::newRow("numbered sheet") << "KS996_03" << QStringList{"S999003001"} << 1 << 1;
}

// The blocks of a table print up to the last one filled, at least one; a
// continuation of empty blocks prints nothing, not even its heading.
void TestSheetPainter::repeatedBlocksUpToTheLastFilled()
{
    QFETCH(QString, sheet);
    QFETCH(QStringList, filled);
    QFETCH(int, blocks);
    QFETCH(int, pages);
    PrintValues v;
    for (const QString& id : filled)
        v.add(id, QStringLiteral("12"));
    const QString pdf = dir_.filePath(QStringLiteral("blocks.pdf"));
    QCOMPARE(print(sheet, v, pdf), pages);
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QCOMPARE(int(text.count(QStringLiteral("階"))) - int(text.count(QStringLiteral("【階別用途別】"))), blocks);
    QCOMPARE(int(text.count(QStringLiteral("【階別用途別】"))), blocks > 3 ? 2 : 1);
}

void TestSheetPainter::storedValuesOfARealSheet()
{
    const QString pdf = dir_.filePath(QStringLiteral("attorney.pdf"));
    auto outcome = std::make_shared<PdfOutcome>();
    auto job = createPdfPrintSheet(pdf, outcome);
    job->Initialize(nullptr);
    QVERIFY(job->StartExcel(QStringLiteral("Sub001"), QStringLiteral("Japan")));
    PrintValues v;
    const QStringList stored{QStringLiteral("山田　太郎"), QStringLiteral("東京都世田谷区桜丘三丁目４番５号"),
        QStringLiteral("03-9876-5432")};
    v.add(QStringLiteral("S001039"), stored.at(0));
    v.add(QStringLiteral("S001041"), stored.at(1));
    v.add(QStringLiteral("S001042"), stored.at(2));
    job->PrintExcel(QStringLiteral("KS001_01"), QStringLiteral("Japan"), v);
    QCOMPARE(job->drawnSheet(), QStringLiteral("KS001_01"));
    job->Preview(0, 0, 9000, 9000);
    job->Terminate();
    QVERIFY(outcome->written);
    const QStringList lines = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                                  .split(QLatin1Char('\n'));
    // Each value stands at the end of its row, after its label.
    for (const QString& value : stored) {
        const bool found = std::any_of(
            lines.begin(), lines.end(), [&](const QString& line) { return plain(line).endsWith(plain(value)); });
        QVERIFY2(found, qPrintable(value));
    }
}

// The rows the statutory form prints under each check box stay when nothing is
// entered: only the further rows of a box go.
void TestSheetPainter::formRowsStayWhenEmpty()
{
    const QString pdf = dir_.filePath(QStringLiteral("designers.pdf"));
    auto outcome = std::make_shared<PdfOutcome>();
    auto job = createPdfPrintSheet(pdf, outcome);
    job->Initialize(nullptr);
    QVERIFY(job->StartExcel(QStringLiteral("Sub002"), QStringLiteral("Japan")));
    job->PrintExcel(QStringLiteral("KS006"), QStringLiteral("Japan"), PrintValues());
    job->Preview(0, 0, 9000, 9000);
    job->Terminate();
    QVERIFY(outcome->written);
    QStringList lines = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                            .split(QLatin1Char('\n'));
    lines.removeIf([](const QString& l) { return l.trimmed().isEmpty(); });
    int boxes = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).contains(QStringLiteral("の表示をした者")) || !lines.at(i).contains(QStringLiteral("建築士法第20条の")))
            continue;
        ++boxes;
        QVERIFY2(i + 1 < lines.size(), qPrintable(lines.at(i)));
        const QString next = lines.at(i + 1);
        QVERIFY2(next.contains(QStringLiteral("【ｲ.氏名】")) && next.contains(QStringLiteral("【ﾛ.資格】")),
            qPrintable(lines.at(i) + QLatin1Char('/') + next));
        // One row under each box.
        QVERIFY2(i + 2 >= lines.size() || !lines.at(i + 2).contains(QStringLiteral("【ｲ.氏名】")), qPrintable(lines.at(i + 2)));
    }
    QCOMPARE(boxes, 4);
}

// The ruling that closes an item is drawn when the item's further rows are left out.
void TestSheetPainter::rulingClosesAKeptItem()
{
    const QString pdf = dir_.filePath(QStringLiteral("stages.pdf"));
    auto outcome = std::make_shared<PdfOutcome>();
    auto job = createPdfPrintSheet(pdf, outcome);
    job->Initialize(nullptr);
    QVERIFY(job->StartExcel(QStringLiteral("Sub002"), QStringLiteral("Japan")));
    PrintValues v;
    v.add(QStringLiteral("S002006093"), QStringLiteral("1"));
    v.add(QStringLiteral("S002006097"), QStringLiteral("基礎工事"));
    job->PrintExcel(QStringLiteral("KS009"), QStringLiteral("Japan"), v);
    job->Preview(0, 0, 9000, 9000);
    job->Terminate();
    QVERIFY(outcome->written);
    const QList<PdfWord> words = pdfWords(pdf);
    const auto at = [&](const QString& text) {
        const auto w = std::find_if(words.begin(), words.end(), [&](const PdfWord& x) { return x.text.contains(text); });
        return w == words.end() ? PdfWord() : *w;
    };
    const PdfWord stage = at(QStringLiteral("基礎工事"));
    const PdfWord next = at(QStringLiteral("【18.その他必要な事項】"));
    QVERIFY(stage.page > 0 && stage.page == next.page);
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"),
                                        QString::number(stage.page), QStringLiteral("-l"), QString::number(stage.page),
                                        QStringLiteral("-singlefile"), pdf, dir_.filePath(QStringLiteral("stages"))});
    const QImage image(dir_.filePath(QStringLiteral("stages.pgm")));
    QVERIFY(!image.isNull());
    int ruled = 0;
    for (int y = int(stage.bottom) + 1; y < int(next.top); ++y) {
        int dark = 0;
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
        ruled += dark > image.width() / 2 ? 1 : 0;
    }
    QVERIFY2(ruled >= 1, qPrintable(QStringLiteral("%1..%2").arg(stage.bottom).arg(next.top)));
}

void TestSheetPainter::previewWindow()
{
    QWidget owner;
    const QString saved = dir_.filePath(QStringLiteral("saved.pdf"));
    FileDialogs::setChooserForTests([&](const FileDialogRequest&) { return saved; });
    QString title;
    QRect geometry;
    bool hadSave = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        geometry = dialog->geometry();
        if (auto* save = dialog->findChild<QAction*>(QStringLiteral("actionSavePdf"))) {
            hadSave = true;
            save->trigger();
        }
        dialog->reject();
    });
    PrintSheet job([](QObject* f) { return std::make_unique<PaintedReport>(qobject_cast<QWidget*>(f)); },
        [this] { return library_; });
    job.Initialize(&owner);
    QVERIFY(job.StartExcel(QStringLiteral("Sub999"), QStringLiteral("Japan")));
    PrintValues v;
    v.add(QStringLiteral("S999001001"), QStringLiteral("保存"));
    job.PrintExcel(QStringLiteral("KS999"), QStringLiteral("Japan"), v);
    const double tpp = 1440.0 / owner.screen()->logicalDotsPerInchX();
    job.Preview(int(120 * tpp), int(80 * tpp), int(900 * tpp), int(700 * tpp));
    job.Terminate();
    FileDialogs::setChooserForTests({});
    QCOMPARE(title, QStringLiteral("印刷プレビュー"));
    QCOMPARE(geometry.topLeft(), QPoint(80, 120));
    QCOMPARE(geometry.size(), QSize(900, 700));
    QVERIFY(hadSave);
    QCOMPARE(textIn(saved, {1800, 240, 4000, 300}), QStringLiteral("保存"));
}

// The preview shows each page as it prints, at every zoom: the boxes at the
// foot of the 第一面 with all their rulings.
void TestSheetPainter::previewShowsTheWholeSheet()
{
    QWidget owner;
    PaintedReport* report = nullptr;
    PrintSheet job(
        [&](QObject* f) {
            auto r = std::make_unique<PaintedReport>(qobject_cast<QWidget*>(f));
            report = r.get();
            return r;
        },
        [] { return TemplateLibrary::compiled(); });
    job.Initialize(&owner);
    QVERIFY(job.StartExcel(QStringLiteral("Sub002"), QStringLiteral("Japan")));
    job.PrintExcel(QStringLiteral("KS003_01"), QStringLiteral("Japan"), PrintValues());
    QVERIFY(report);
    const FormFurniture* form = FormTable::compiled().find(QStringLiteral("KS003_01"));
    QVERIFY(form && form->where == FormFurniture::Where::Bottom);
    QPrinter printer(QPrinter::HighResolution);
    report->setUpPrinter(printer);
    for (const double zoom : {0.5, 0.75, 1.0, 1.25, 1.5}) {
        QPrintPreviewWidget preview(&printer, &owner);
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter* p) { report->paintPreview(p); });
        const double pxPerMm = preview.logicalDpiY() / 25.4 * zoom;
        preview.resize(int(240 * pxPerMm), int(340 * pxPerMm));
        preview.show();
        preview.updatePreview();
        preview.setZoomMode(QPrintPreviewWidget::CustomZoom);
        preview.setZoomFactor(zoom);
        QCoreApplication::processEvents();
        const QImage image = preview.grab().toImage();
        // The paper: the white run down the middle column.
        const int x = image.width() / 2;
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y) == Qt::white) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
        QVERIFY2(top >= 0 && bottom - top > 200 * pxPerMm, qPrintable(QString::number(zoom)));
        int left = -1;
        int right = -1;
        for (int i = 0; i < image.width(); ++i) {
            if (image.pixelColor(i, (top + bottom) / 2) == Qt::white) {
                if (left < 0)
                    left = i;
                right = i;
            }
        }
        // The rulings across the foot of the page, however thin the zoom draws them.
        int rulings = 0;
        bool inRuling = false;
        for (int y = top + (bottom - top) * 4 / 5; y <= bottom; ++y) {
            int ink = 0;
            for (int i = left; i <= right; ++i)
                ink += qGray(image.pixel(i, y)) < 230 ? 1 : 0;
            const bool ruling = ink > (right - left) * 3 / 5;
            rulings += ruling && !inRuling ? 1 : 0;
            inRuling = ruling;
        }
        QVERIFY2(rulings == int(form->boxes.size()) + 1, qPrintable(QStringLiteral("%1 rulings at zoom %2").arg(rulings).arg(zoom)));
    }
    job.Terminate();
}

void TestSheetPainter::documentTitle_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("title");
    QTest::newRow("form and work") << "Sub002" << "KS003_01" << "桜丘新築工事" << "確認申請書（建築物） – 桜丘新築工事";
    QTest::newRow("no work") << "Sub002" << "KS003_01" << "" << "確認申請書（建築物）";
    QTest::newRow("no form") << "Sub999" << "KS999" << "桜丘新築工事" << "桜丘新築工事";
}

// The PDF's title names the document and the work, not the preview window.
void TestSheetPainter::documentTitle()
{
    QFETCH(QString, book);
    QFETCH(QString, sheet);
    QFETCH(QString, work);
    QFETCH(QString, title);
    const QString pdf = dir_.filePath(QStringLiteral("title.pdf"));
    auto outcome = std::make_shared<PdfOutcome>();
    const auto compiled = TemplateLibrary::compiled();
    PrintSheet job([&](QObject*) { return std::make_unique<PaintedReport>(pdf, outcome); },
        [&] { return book == QLatin1String("Sub999") ? library_ : compiled; });
    job.Initialize(nullptr);
    job.SetWorkTitle(work);
    QVERIFY(job.StartExcel(book, QStringLiteral("Japan")));
    job.PrintExcel(sheet, QStringLiteral("Japan"), PrintValues());
    job.Preview(0, 0, 9000, 9000);
    job.Terminate();
    QVERIFY(outcome->written);
    const QStringList info = run(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n'));
    const auto line = std::find_if(info.begin(), info.end(), [](const QString& l) { return l.startsWith(QLatin1String("Title:")); });
    QVERIFY(line != info.end());
    QCOMPARE(line->mid(6).trimmed(), title);
}

QTEST_MAIN(TestSheetPainter)
#include "tst_sheetpainter.moc"
