#include "printing/TemplateBooks.h"

#include "pages/LayoutLoader.h"
#include "printing/SheetIndex.h"

#include <QTest>

using namespace q3;

namespace {

QStringList pageNames(const TemplateSheet* sheet)
{
    QStringList out;
    if (sheet) {
        for (const PageLayout* p : sheet->pages())
            out << p->name;
    }
    return out;
}

PageLayout tallPage()
{
    // Rows of text every 600 twips, 300 high, on a page of 40000.
    PageLayout p;
    p.name = QStringLiteral("Sub999001");
    p.width = 12060;
    p.height = 40000;
    p.tag = QStringLiteral("KS999/");
    for (int y = 100; y + 300 <= p.height; y += 600) {
        ControlLayout c;
        c.kind = ControlKind::TextBox;
        c.name = QStringLiteral("S999001%1").arg(y / 600 + 1, 3, 10, QLatin1Char('0'));
        c.geometry = QRect(240, y, 3000, 300);
        p.controls.push_back(c);
    }
    ControlLayout line;
    line.kind = ControlKind::Line;
    line.line = QLine(100, 0, 100, 40000);
    line.geometry = QRect(100, 0, 1, 40000);
    p.controls.push_back(line);
    return p;
}

// Every book name the print can ask for, and a few it cannot.
QStringList bookNames()
{
    QStringList books{QStringLiteral("SUB002J"), QStringLiteral("SUB002T"), QStringLiteral("SUB002O"),
        QStringLiteral("SUB002N"), QStringLiteral("SUB002K"), QStringLiteral("SUB002"), QStringLiteral("SUB001T")};
    for (int d = 0; d <= 11; ++d) {
        const QString number = QStringLiteral("%1").arg(d, 3, 10, QLatin1Char('0'));
        books << QStringLiteral("SUB") + number << QStringLiteral("PLN") + number;
    }
    return books;
}

} // namespace

class TestTemplateBooks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sheetsFromPages_data();
    void sheetsFromPages();
    void missingBooks();
    void variables();
    void buildingSheetsOfBuildingOne();
    void pageTopsAtRows();
    void noScreenInstructionOnPaper();
    void outlineOfTheFirstFace();
    void planNoticeCaptions_data();
    void planNoticeCaptions();
    void compiledBooksAsWholeBooks();
    void sheetReadsItsOwnPages_data();
    void sheetReadsItsOwnPages();
    void noValueTwiceOnASheet();
    void carriedFields_data();
    void carriedFields();
    void floorNumbers_data();
    void floorNumbers();
};

void TestTemplateBooks::sheetsFromPages_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QStringList>("pages");
    QTest::newRow("power of attorney, one owner") << "SUB001" << "KS001_01" << QStringList{"Sub001_1"};
    QTest::newRow("power of attorney, three owners") << "SUB001" << "KS001_03" << QStringList{"Sub001_2"};
    QTest::newRow("power of attorney, eight owners") << "SUB001" << "KS001_08" << QStringList{"Sub001_3"};
    QTest::newRow("Tokyo edition page") << "SUB001" << "KS001_07Tokyo" << QStringList{"SubT001_3"};
    QTest::newRow("plan style attorney") << "PLN001" << "KS001_01" << QStringList{"Sub001_1"};
    QTest::newRow("first face") << "SUB002J" << "KS003_02" << QStringList{"Sub002001_2"};
    // The first face with the 【建築物概要】: the rows of the third face that it summarises.
    QTest::newRow("first face with the outline")
        << "SUB002J" << "KS005_01" << QStringList{"Sub002001_1", "Sub002006Outline"};
    QTest::newRow("Osaka first face with its outline")
        << "SUB002O" << "KS005_01Osaka" << QStringList{"SubO002001_1", "SubO002006Outline"};
    QTest::newRow("Osaka first face carries the outline")
        << "SUB002O" << "KS003_02Osaka" << QStringList{"SubO002001_2", "SubO002006Outline"};
    QTest::newRow("plan notice number on the inspection notice")
        << "PLN007" << "KT008" << QStringList{"Pln002001Number", "Sub007001"};
    QTest::newRow("second face and its continuation")
        << "SUB002J" << "KS006" << QStringList{"Sub002002", "Sub002002_2"};
    QTest::newRow("Tokyo second face") << "SUB002T" << "KS006Tokyo" << QStringList{"SubT002002", "SubT002002_2"};
    QTest::newRow("plan style second face") << "PLN002" << "KT002" << QStringList{"Sub002002", "Sub002002_2"};
    QTest::newRow("plan style first face") << "PLN002" << "KT001" << QStringList{"Pln002001"};
    QTest::newRow("Osaka continuation after the common page")
        << "SUB003" << "KS013Osaka" << QStringList{"Sub003001", "SubO003001_2", "SubO003005OutlineItems"};
    QTest::newRow("Nagoya back of the first face") << "SUB002N" << "N004Nagoya" << QStringList{"SubN002001002"};
    QTest::newRow("Kobe building pair")
        << "SUB004" << "KS020_01Kobe" << QStringList{"SubB004003001", "SubB004003002"};
    QTest::newRow("Kobe even building alone")
        << "SUB004" << "KS020_02Kobe" << QStringList{"SubB004003002"};
    QTest::newRow("Nagoya construction sheet")
        << "SUB004" << "KS020_03Nagoya" << QStringList{"SubN004003003"};
    QTest::newRow("plain construction sheet") << "SUB004" << "KS020_04" << QStringList{"Sub004003004"};
    QTest::newRow("Nagoya demolition on one sheet") << "SUB005" << "KS022Nagoya" << QStringList{"Sub005001", "Sub005002"};
    QTest::newRow("Kobe demolition on one sheet") << "SUB005" << "KS022Kobe" << QStringList{"Sub005001", "Sub005002"};
    QTest::newRow("plain demolition") << "SUB005" << "KS022" << QStringList{"Sub005001"};
    QTest::newRow("Nagoya has no second demolition sheet") << "SUB005" << "KS023Nagoya" << QStringList{};
    QTest::newRow("fourth face of building 1") << "SUB002J" << "KS010_01" << QStringList{"Sub002007001"};
    QTest::newRow("no fourth face of building 2") << "SUB002J" << "KS010_02" << QStringList{};
    QTest::newRow("Tokyo fifth faces of two floors")
        << "SUB002T" << "KS012_01_01Tokyo" << QStringList{"Sub002007003", "Sub002007004"};
    QTest::newRow("Tokyo even floor alone: the plain sheet") << "SUB002T" << "KS012_01_02Tokyo" << QStringList{};
    QTest::newRow("plain fifth face") << "SUB002T" << "KS012_01_02" << QStringList{"Sub002007004"};
    QTest::newRow("Osaka fourth face") << "SUB002O" << "KS010_01Osaka" << QStringList{"SubO002007001"};
    QTest::newRow("Osaka ventilation of building 3, own ids")
        << "SUB002O" << "O008_03Osaka" << QStringList{"SubO002009002002"};
    QTest::newRow("plan style fifth face") << "PLN002" << "KT006_01_20" << QStringList{"Sub002007022"};
    QTest::newRow("Tokyo edition holds no Osaka sheet") << "SUB002T" << "KS006Osaka" << QStringList{};
}

void TestTemplateBooks::sheetsFromPages()
{
    QFETCH(QString, book);
    QFETCH(QString, sheet);
    QFETCH(QStringList, pages);
    const TemplateBook* b = TemplateLibrary::compiled()->book(book);
    QVERIFY(b);
    QCOMPARE(pageNames(b->sheet(sheet)), pages);
}

void TestTemplateBooks::missingBooks()
{
    const auto library = TemplateLibrary::compiled();
    for (const char* name : {"SUB000", "SUB011", "SUB002", "SUB002X", "SUB001T", "XYZ002", ""})
        QVERIFY2(!library->book(QLatin1String(name)), name);
}

void TestTemplateBooks::variables()
{
    const TemplateBook* b = TemplateLibrary::compiled()->book(QStringLiteral("SUB001"));
    QVERIFY(b);
    const TemplateSheet* s = b->sheet(QStringLiteral("KS001_01"));
    QVERIFY(s);
    // Fields and check boxes are variables; labels and buttons are not.
    QVERIFY(s->hasVariable(QStringLiteral("**S001039")));
    QVERIFY(s->hasVariable(QStringLiteral("**S001014")));
    QVERIFY(!s->hasVariable(QStringLiteral("**cmdS001001")));
    QVERIFY(!s->hasVariable(QStringLiteral("**S001039x")));
    const QList<SheetCell> cells = s->cells(QStringLiteral("**S001039"));
    QCOMPARE(cells.size(), 1);
    QCOMPARE(s->rect(cells.front()), s->control(cells.front()).geometry);

    // A field on the second page of a sheet stands below the first page.
    const TemplateSheet* joined = TemplateLibrary::compiled()->book(QStringLiteral("SUB002J"))->sheet(QStringLiteral("KS006"));
    QVERIFY(joined);
    const int firstHeight = joined->sections().front().page->height;
    QCOMPARE(joined->sections().at(1).top, firstHeight);
    QCOMPARE(joined->height(), firstHeight + joined->sections().at(1).page->height);
}

void TestTemplateBooks::buildingSheetsOfBuildingOne()
{
    // Buildings 2 to 8 print on building 1's sheets, so only those are made.
    const TemplateBook* b = TemplateLibrary::compiled()->book(QStringLiteral("SUB002J"));
    QVERIFY(b);
    for (const QString& name : b->sheetNames()) {
        if (name.startsWith(QLatin1String("KS010_")) || name.startsWith(QLatin1String("KS011_"))
            || name.startsWith(QLatin1String("KS012_")))
            QVERIFY2(name.mid(6, 2) == QLatin1String("01"), qPrintable(name));
    }
}

void TestTemplateBooks::pageTopsAtRows()
{
    const PageLayout page = tallPage();
    const TemplateSheet sheet(QStringLiteral("KS999"), {&page});
    const QList<int> tops = sheet.pageTops(16000);
    QCOMPARE(tops.size(), 3);
    QCOMPARE(tops.front(), 0);
    for (int i = 1; i < tops.size(); ++i) {
        QVERIFY(tops.at(i) - tops.at(i - 1) <= 16000);
        QVERIFY(tops.at(i) - tops.at(i - 1) > 16000 - 600);
        // No cut passes through a row of text.
        for (const ControlLayout& c : page.controls) {
            if (c.kind != ControlKind::Line)
                QVERIFY2(!(c.geometry.top() < tops.at(i) && tops.at(i) < c.geometry.top() + c.geometry.height()),
                    qPrintable(c.name));
        }
    }
    // A sheet that fits is one page; an item taller than a page is cut.
    QCOMPARE(sheet.pageTops(50000), QList<int>{0});
    const QList<int> small = sheet.pageTops(200);
    QVERIFY(small.size() >= 200);
    for (int i = 1; i < small.size(); ++i)
        QVERIFY(small.at(i) > small.at(i - 1) && small.at(i) - small.at(i - 1) <= 200);
}

// The labels that speak to the screen's user stay off every sheet of every book.
void TestTemplateBooks::noScreenInstructionOnPaper()
{
    QStringList books{QStringLiteral("SUB002J"), QStringLiteral("SUB002T"), QStringLiteral("SUB002O"),
        QStringLiteral("SUB002N"), QStringLiteral("SUB002K")};
    for (int d = 1; d <= 10; ++d) {
        const QString number = QStringLiteral("%1").arg(d, 3, 10, QLatin1Char('0'));
        if (d != 2)
            books << QStringLiteral("SUB") + number;
        books << QStringLiteral("PLN") + number;
    }
    int sheets = 0;
    for (const QString& name : books) {
        const TemplateBook* b = TemplateLibrary::compiled()->book(name);
        if (!b)
            continue;
        for (const QString& sheetName : b->sheetNames()) {
            const TemplateSheet& s = *b->sheet(sheetName);
            ++sheets;
            for (const SheetSection& section : s.sections()) {
                for (const ControlLayout& c : section.page->controls) {
                    if (c.kind != ControlKind::Label || !TemplateSheet::printed(c))
                        continue;
                    const bool instruction = c.caption.startsWith(QChar(u'◎'))
                        || c.caption.contains(QStringLiteral("で入力してください"))
                        || c.caption.contains(QStringLiteral("を選択してください"))
                        || c.caption.contains(QStringLiteral("を記入してください"))
                        || c.caption.contains(QStringLiteral("搭載されておりません"));
                    QVERIFY2(!instruction, qPrintable(name + QLatin1Char(' ') + s.name() + QLatin1Char(' ') + c.caption));
                }
            }
        }
    }
    QVERIFY(sheets > 300);
}

// The 第一面 with the 【建築物概要】 holds the work's name and the third face's
// summary, not the whole third face.
void TestTemplateBooks::outlineOfTheFirstFace()
{
    const TemplateSheet* s = TemplateLibrary::compiled()->book(QStringLiteral("SUB002J"))->sheet(QStringLiteral("KS005_02"));
    QVERIFY(s);
    for (const char* id : {"S002001006", "S002001008", "S000003", "S000004", "S002006040", "S002006042",
             "S002006048", "S002006035", "S002006051", "S002006068", "S002006078", "S002006074", "S002006072"})
        QVERIFY2(s->hasVariable(QStringLiteral("**") + QLatin1String(id)), id);
    for (const char* id : {"S002006001", "S002006013", "S002006087", "S002006110"})
        QVERIFY2(!s->hasVariable(QStringLiteral("**") + QLatin1String(id)), id);
    // Each summary item once, with the heading and the work's name first.
    QCOMPARE(s->cells(QStringLiteral("**S002006068")).size(), 1);
    const PageLayout* outline = s->sections().back().page;
    QCOMPARE(outline->controls.front().caption, QStringLiteral("【建築物概要】"));
    QCOMPARE(outline->controls.at(2).name, QStringLiteral("S000003"));
    const TemplateSheet* third = TemplateLibrary::compiled()->book(QStringLiteral("SUB002J"))->sheet(QStringLiteral("KS009"));
    QVERIFY(third && s->height() < s->sections().back().top + third->height() / 2);
}

void TestTemplateBooks::planNoticeCaptions_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");
    QTest::newRow("attachment heading") << "PLN002" << "KT030_01" << "lblTitle" << "(計画通知書：第二面別紙)";
    QTest::newRow("notifier") << "PLN007" << "KT008" << "lblName" << "通知者官職";
    QTest::newRow("completion notifier") << "PLN008" << "KT016" << "lblName" << "通知者官職";
    QTest::newRow("application keeps its caption") << "SUB007" << "KS025" << "lblName" << "申請者氏名";
    QTest::newRow("application attachment") << "SUB002J" << "KS008_01" << "lblTitle" << "(確認申請書：第二面別紙)";
}

// The 計画通知 books print the captions the 計画通知 style shows on screen.
void TestTemplateBooks::planNoticeCaptions()
{
    QFETCH(QString, book);
    QFETCH(QString, sheet);
    QFETCH(QString, control);
    QFETCH(QString, caption);
    const TemplateBook* b = TemplateLibrary::compiled()->book(book);
    QVERIFY(b);
    const TemplateSheet* s = b->sheet(sheet);
    QVERIFY(s);
    QStringList found;
    QString pageName;
    for (const SheetSection& section : s->sections()) {
        if (const ControlLayout* c = section.page->control(control)) {
            found << c->caption;
            pageName = section.page->name;
        }
    }
    QCOMPARE(found, QStringList{caption});
    // The layouts themselves keep the 確認申請 captions.
    const PageLayout* layout = PageLayouts::instance().find(pageName);
    QVERIFY(layout && layout->control(control));
    QVERIFY(!layout->control(control)->caption.contains(QStringLiteral("通知")));
}

// The program's books, planned from the index of the pages' tags and each
// sheet made from its own pages when asked for, hold the sheets of the books
// of a library over every layout with every sheet made at once.
void TestTemplateBooks::compiledBooksAsWholeBooks()
{
    std::vector<const PageLayout*> every;
    for (const QString& name : PageLayouts::instance().names())
        every.push_back(PageLayouts::instance().find(name));
    const TemplateLibrary whole(every);
    const auto compiled = TemplateLibrary::compiled();
    int sheets = 0;
    for (const QString& bookName : bookNames()) {
        const TemplateBook* w = whole.book(bookName);
        const TemplateBook* c = compiled->book(bookName);
        QCOMPARE(bool(c), bool(w));
        if (!w)
            continue;
        QStringList names = w->sheetNames();
        names.sort();
        for (const QString& name : std::as_const(names))
            QVERIFY(w->sheet(name));
        QStringList asked = c->sheetNames();
        asked.sort();
        QCOMPARE(asked, names);
        // Asked for one by one, last first.
        for (auto it = asked.crbegin(); it != asked.crend(); ++it) {
            const TemplateSheet* made = c->sheet(*it);
            const TemplateSheet* all = w->sheet(*it);
            QVERIFY2(made, qPrintable(bookName + QLatin1Char(' ') + *it));
            QCOMPARE(made->name(), all->name());
            QCOMPARE(made->height(), all->height());
            QCOMPARE(made->width(), all->width());
            QCOMPARE(made->sections().size(), all->sections().size());
            for (size_t i = 0; i < all->sections().size(); ++i) {
                QCOMPARE(made->sections()[i].top, all->sections()[i].top);
                QVERIFY2(*made->sections()[i].page == *all->sections()[i].page,
                    qPrintable(bookName + QLatin1Char(' ') + *it + QLatin1Char(' ') + all->sections()[i].page->name));
            }
            QCOMPARE(c->sheet(*it), made);
            ++sheets;
        }
    }
    QVERIFY(sheets > 500);
}

void TestTemplateBooks::sheetReadsItsOwnPages_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QStringList>("read");
    QTest::newRow("fourth face") << "SUB002J"
                                 << "KS010_01" << QStringList{"Sub002007001"};
    QTest::newRow("first face with the outline") << "SUB002J"
                                                 << "KS005_01" << QStringList{"Sub002001_1", "Sub002006"};
    QTest::newRow("Tokyo floor pair") << "SUB002T"
                                      << "KS012_01_03Tokyo" << QStringList{"Sub002007005", "Sub002007006"};
    QTest::newRow("inspection notice with its number") << "PLN007"
                                                       << "KT008" << QStringList{"Pln002001", "Sub007001"};
    QTest::newRow("no such sheet") << "SUB002J"
                                   << "KS999" << QStringList{};
}

// A book is planned without reading a layout; a sheet reads the layouts of its
// own pages when first asked for, and is kept.
void TestTemplateBooks::sheetReadsItsOwnPages()
{
    QFETCH(QString, book);
    QFETCH(QString, sheet);
    QFETCH(QStringList, read);
    const std::optional<std::vector<TemplatePage>> index = SheetIndex::compiled();
    QVERIFY(index && index->size() > 400);
    QStringList asked;
    const TemplateLibrary library(*index, [&asked](const QString& name) {
        asked << name;
        return PageLayouts::instance().find(name);
    });
    const TemplateBook* b = library.book(book);
    QVERIFY(b);
    QVERIFY(asked.isEmpty());
    const TemplateSheet* s = b->sheet(sheet);
    QCOMPARE(bool(s), !read.isEmpty());
    asked.sort();
    QCOMPARE(asked, read);
    QCOMPARE(b->sheet(sheet), s);
    QCOMPARE(asked.size(), read.size());
}

// A value prints once on a sheet: no field of any sheet of any book has two
// cells (a sheet whose form had two places for a value would be named here).
void TestTemplateBooks::noValueTwiceOnASheet()
{
    const auto library = TemplateLibrary::compiled();
    QStringList twice;
    int sheets = 0;
    for (const QString& bookName : bookNames()) {
        const TemplateBook* b = library->book(bookName);
        if (!b)
            continue;
        for (const QString& name : b->sheetNames()) {
            const TemplateSheet* s = b->sheet(name);
            QVERIFY(s);
            ++sheets;
            for (const SheetSection& section : s->sections()) {
                for (const ControlLayout& c : section.page->controls) {
                    const QString where = bookName + QLatin1Char(' ') + name + QLatin1Char(' ') + c.name;
                    if (s->cells(QStringLiteral("**") + c.name).size() > 1 && !twice.contains(where))
                        twice << where;
                }
            }
        }
    }
    QVERIFY(sheets > 500);
    QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QLatin1Char('\n'))));
}

void TestTemplateBooks::carriedFields_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QStringList>("carried"); // some of the fields carried
    QTest::addColumn<QStringList>("own"); // fields of the sheet that it does not carry
    const QStringList outline{"S000003", "S000004", "S002006040", "S002006042", "S002006043", "S002006035",
        "S002006068", "S002006078", "S002006074", "S002006072"};
    QTest::newRow("Osaka first face") << "SUB002O" << "KS003_01Osaka" << outline << QStringList{"S002001006"};
    QTest::newRow("Osaka plan change") << "SUB006" << "KS024Osaka" << outline << QStringList{"S006001001"};
    QTest::newRow("first face with the outline") << "SUB002J" << "KS005_03" << outline << QStringList{"S002001010"};
    // The Osaka outline's first face names the work in its 備考: its outline does not.
    QTest::newRow("Osaka outline's first face")
        << "SUB003" << "KS013Osaka" << outline.mid(1) << QStringList{"S000003", "S000002"};
    QTest::newRow("inspection notice's number") << "PLN007" << "KT008" << QStringList{"T002001001"} << QStringList{};
    QTest::newRow("a sheet of its own pages") << "SUB002J" << "KS003_01" << QStringList{} << QStringList{"S002001006"};
    QTest::newRow("no such sheet") << "SUB006" << "KS999" << QStringList{} << QStringList{};
}

// The fields a sheet carries from other faces are the fields of its excerpts,
// every one a variable of the sheet.
void TestTemplateBooks::carriedFields()
{
    QFETCH(QString, book);
    QFETCH(QString, sheet);
    QFETCH(QStringList, carried);
    QFETCH(QStringList, own);
    const TemplateBook* b = TemplateLibrary::compiled()->book(book);
    QVERIFY(b);
    QStringList names;
    for (const ControlLayout* c : b->carriedFields(sheet))
        names << c->name;
    QCOMPARE(names.isEmpty(), carried.isEmpty());
    for (const QString& id : carried)
        QVERIFY2(names.contains(id), qPrintable(id));
    for (const QString& id : own)
        QVERIFY2(!names.contains(id), qPrintable(id));
    const TemplateSheet* s = b->sheet(sheet);
    for (const QString& id : names + own)
        QVERIFY2(s && s->hasVariable(QStringLiteral("**") + id), qPrintable(id));
}

void TestTemplateBooks::floorNumbers_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("id");
    QTest::newRow("building 1, floor 1") << "Sub002007003" << "S002007003001";
    QTest::newRow("building 2, floor 8") << "Sub002008010" << "S002008010001";
    QTest::newRow("building 8, floor 20") << "Sub002019022" << "S002019022001";
    QTest::newRow("fourth face") << "Sub002007001" << "";
    QTest::newRow("its attachment") << "Sub002007002" << "";
    QTest::newRow("past floor 20") << "Sub002007023" << "";
    QTest::newRow("no building: 第三面 pages") << "Sub002004003" << "";
    QTest::newRow("plan change") << "Sub006001" << "";
}

// On a Tokyo sheet of two floors each floor shows the building's number as a
// field of its own; the sheet of one floor shows the number itself.
void TestTemplateBooks::floorNumbers()
{
    QFETCH(QString, page);
    QFETCH(QString, id);
    QCOMPARE(FloorNumberId(page), id);

    const TemplateBook* b = TemplateLibrary::compiled()->book(QStringLiteral("SUB002T"));
    QVERIFY(b);
    const TemplateSheet* pair = b->sheet(QStringLiteral("KS012_01_05Tokyo"));
    QVERIFY(pair);
    QCOMPARE(pair->cells(QStringLiteral("**S002007007001")).size(), 1);
    QCOMPARE(pair->cells(QStringLiteral("**S002007008001")).size(), 1);
    QCOMPARE(pair->cells(QStringLiteral("**S002007008001")).front().section, 1);
    QVERIFY(!pair->hasVariable(QStringLiteral("**S002007001001")));
    const TemplateSheet* one = b->sheet(QStringLiteral("KS012_01_05"));
    QVERIFY(one && one->hasVariable(QStringLiteral("**S002007001001")));
    QVERIFY(!one->hasVariable(QStringLiteral("**S002007007001")));
}

QTEST_GUILESS_MAIN(TestTemplateBooks)
#include "tst_templatebooks.moc"
