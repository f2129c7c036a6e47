/*
 * Checks page layouts held by PageLayouts against tables of expected values written in this test.
 * The registry table is expanded into one entry per page, and builtHere() decides whether a page
 * without a layout is a failure or is skipped. Two data-driven tests look pages up by name, one
 * for the captions PlanNotice produces and one for text box counts, buttons and tab order. The
 * last test instead walks the names PageLayouts reports and counts the pages that match its
 * patterns, so a page that disappears shows up as a wrong total.
 */
#include "pages/LayoutLoader.h"
#include "pages/LayoutValidator.h"
#include "pages/PlanNotice.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace q3;

namespace {

// Pads with zeros to at least two digits: 3 gives "03". The width is a minimum, so a longer number
// is not cut.
QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Same padding to three digits, as page names need: 7 gives "007" and 10 gives "010".
QString three(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// The pages of documents 007 to 010 with their heights and print sheets
// (every page is 12060 wide). A family stands for its seven members: <n>
// and <nn> the attachment number of buildings 2 to 8, <p>, <f> and <ii>
// the permit sheets of those buildings and their number.
const char* const registry[] = {
    "Sub007001 7005 KS025/KT008",
    "Sub007002 34005 KS026/KT009",
    "SubT007002 34005 KS026/",
    "Sub007002_2 21000 KS026/KT009",
    "SubT007002_2 33000 KS026/",
    "Sub007003 18000 KS027/",
    "Sub007004<n> 33000 KS028_<nn>/KT010_<nn>",
    "Sub007004<n>_2 16005 KS028_<nn>/KT010_<nn>",
    "Sub007006 18000 KS029/KT011",
    "Sub007007 3495 KS030/KT012",
    "Sub007008 3000 KS031/KT013",
    "Sub007009 13005 KS032/KT014",
    "Sub007010 45000 KS033/KT015",
    "Sub008001 7005 KS034/KT016",
    "Sub008002 34005 KS035/KT017",
    "SubT008002 34005 KS035/",
    "Sub008002_2 21000 KS035/KT017",
    "SubT008002_2 33000 KS035/",
    "Sub008003 18000 KS036/",
    "Sub008004<n> 33000 KS037_<nn>/KT018_<nn>",
    "Sub008004<n>_2 16005 KS037_<nn>/KT018_<nn>",
    "Sub008006 15000 KS038/KT019",
    "Sub008007 4005 KS039/KT020",
    "Sub008008 13005 KS040/KT021",
    "Sub008009 45000 KS041/KT022",
    "Sub009001 3000 KS042/KT023",
    "Sub009002 34005 KS043/KT024",
    "Sub009002_2 7995 KS043/KT024",
    "Sub009003 18000 KS044/",
    "Sub009004<n> 36000 KS045_<nn>/KT025_<nn>",
    "Sub009006 13005 KS046/KT026",
    "Sub009007<n> 4995 KS047_<nn>/KT027_<nn>",
    "Sub009009 13005 KS049/KT029",
    "Sub010001 10005 KS050/KS050",
    "Sub010002 18000 KS051/",
    "Sub010003<n> 6000 KS052_<nn>/KS052_<nn>",
    "Sub010005 22005 KS053/KS053",
    "Sub010006 16995 KS054_01/KS054_01",
    "Sub010007 13005 KS055_01/KS055_01",
    "Sub010007_2 10995 KS055_01/KS055_01",
    "Sub010<p> 18000 KS054_<ii>/KS054_<ii>",
    "Sub010<f> 13005 KS055_<ii>/KS055_<ii>",
    "Sub010<f>_2 10995 KS055_<ii>/KS055_<ii>",
};

// One concrete page after its placeholders are filled in; the width is not stored because the
// table has a single width.
struct Entry {
    QString page;
    int height;
    // Both print sheets as one string with the slash kept, even when nothing follows it, as in
    // "KS026/". The test compares it whole.
    QString tag;
};

// Expands the table into pages. Each line must hold three fields parted by single spaces: a
// doubled space would shift the fields, and a height that does not parse becomes 0.
std::vector<Entry> registryPages()
{
    // Page numbers for <p>, one per family member. They are not evenly spaced, so they are listed;
    // <f> is always the number after, giving the pairs 8/9, 10/11, 17/18 and so on.
    static const int permit[] = {8, 10, 17, 19, 21, 23, 25};
    std::vector<Entry> out;
    for (const char* line : registry) {
        const QStringList parts = QString::fromLatin1(line).split(QLatin1Char(' '));
        const bool family = parts[0].contains(QLatin1Char('<'));
        // A plain line runs once with k = 0, where the replacements below find nothing to replace.
        // A family line runs seven times.
        for (int k = 0; k < (family ? 7 : 1); ++k) {
            QString page = parts[0];
            QString tag = parts[2];
            page.replace(QStringLiteral("<n>"), three(k + 1))
                .replace(QStringLiteral("<p>"), three(permit[k]))
                .replace(QStringLiteral("<f>"), three(permit[k] + 1));
            // <nn> counts from 01 but <ii> from 02, since sheet 01 belongs to the single pages
            // Sub010006 and Sub010007. For k = 0, "Sub010<p>" becomes Sub010008 with
            // KS054_02/KS054_02.
            tag.replace(QStringLiteral("<nn>"), two(k + 1)).replace(QStringLiteral("<ii>"), two(k + 2));
            out.push_back({page, parts[1].toInt(), tag});
        }
    }
    return out;
}

// The pages of the inspection applications, and the sheets of the
// completion notice that share their layouts.
bool builtHere(const QString& page)
{
    static const QStringList completionNotice{QStringLiteral("Sub009002"), QStringLiteral("Sub009002_2"),
        QStringLiteral("Sub009003"), QStringLiteral("Sub009009")};
    // "SubT007002" does not start with "Sub007", so the T pages need prefixes of their own. Pages
    // such as Sub009001, Sub009006 and the Sub010 group match nothing here and may lack a layout.
    return page.startsWith(QLatin1String("Sub007")) || page.startsWith(QLatin1String("SubT007"))
        || page.startsWith(QLatin1String("Sub008")) || page.startsWith(QLatin1String("SubT008"))
        || completionNotice.contains(page) || page.startsWith(QLatin1String("Sub009004"));
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data supplies the rows for the slot
// of the same name, which then runs once per row, so the two names must stay in step.
class TestPagesInspection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void registrySizesAndSheets();
    void planNoticeTitles_data();
    void planNoticeTitles();
    void enteredAndCopied_data();
    void enteredAndCopied();
    void designerSheets();
};

// 103 pages; every page of the inspection applications is built, each page
// that has a layout has the size and print sheets of its entry.
void TestPagesInspection::registrySizesAndSheets()
{
    const std::vector<Entry> pages = registryPages();
    // 33 single lines plus 10 families of seven give 33 + 70 = 103. Adding a table line changes
    // this number by one or by seven.
    QCOMPARE(int(pages.size()), 103);
    for (const Entry& e : pages) {
        const PageLayout* p = PageLayouts::instance().find(e.page);
        // A missing layout fails only for pages builtHere() claims; others are passed over. Once
        // such a page gains a layout, the checks below apply to it without any change here.
        if (!p) {
            QVERIFY2(!builtHere(e.page), qPrintable(e.page + QStringLiteral(" has no layout")));
            continue;
        }
        QCOMPARE(p->width, 12060);
        // QVERIFY2 is used so the message names the page; the loop runs inside one test, and the
        // first failure ends it with later pages unchecked.
        QVERIFY2(p->height == e.height, qPrintable(e.page + QStringLiteral(" height %1").arg(p->height)));
        QVERIFY2(p->tag == e.tag, qPrintable(e.page + QStringLiteral(" tag ") + p->tag));
        const QStringList problems = validateLayout(*p);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
}

void TestPagesInspection::planNoticeTitles_data()
{
    // The order and types of the columns must match the values streamed into each row and the
    // QFETCH calls in the test.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("confirm"); // the caption as designed
    QTest::addColumn<QString>("plan"); // the caption in the 計画通知 style

    const QString note = QStringLiteral("◎グレー表示の部分は、");
    const QString end = QStringLiteral("で入力してください。");
    // Two rows per page, one for each label, so the row name carries a suffix to keep them apart.
    for (const char* page : {"Sub007001", "Sub008001"}) {
        QTest::addRow("%s name", page) << page << "lblName"
                                       << "申請者氏名"
                                       << "通知者官職";
        QTest::addRow("%s title", page) << page << "lblTitle"
                                        << note + "「確認申請書第一面」及び「確認申請書第二面」" + end
                                        << note + "「計画通知書第一面」及び「計画通知書第二面」" + end;
    }
    // The expected title is more than an exchange of document names: it also gains 通知者官職, which
    // the title rows of Sub007001 and Sub008001 do not.
    QTest::newRow("Sub009001") << "Sub009001"
                               << "lblTitle" << note + "「確認申請書第一面」" + end
                               << note + "「計画通知書第一面・通知者官職」" + end;
    for (const char* page : {"Sub007002", "Sub009002"})
        QTest::newRow(page) << page << "lblTitle" << note + "「確認申請書第二面」" + end
                            << note + "「計画通知書第二面」" + end;
    QTest::newRow("Sub008002") << "Sub008002"
                               << "lblTitle" << note + "「確認申請書第二面」及び「中間検査申請書第二面」" + end
                               << note + "「計画通知書第二面」及び「特定工程工事終了通知書第二面」" + end;
    for (const char* page : {"Sub007006", "Sub008006"})
        QTest::newRow(page) << page << "lblTitle" << note + "「確認申請書第三面」" + end
                            << note + "「計画通知書第三面」" + end;
    QTest::newRow("Sub009006") << "Sub009006"
                               << "lblTitle" << note + "「確認申請書第三面」及び「確認申請書第四面」" + end
                               << note + "「計画通知書第三面・第四面」" + end;
    QTest::newRow("Sub009009") << "Sub009009"
                               << "lblTitle"
                               << "（工事完了届：第三面別紙）"
                               << "（工事完了通知書：第三面別紙）";
    for (const char* page : {"Sub007007", "Sub007008", "Sub007009"})
        QTest::newRow(page) << page << "lblTitle"
                            << "（中間検査申請書：第三面別紙）"
                            << "（特定工程工事終了通知書：第三面別紙）";
    for (const char* page : {"Sub008007", "Sub008008"})
        QTest::newRow(page) << page << "lblTitle"
                            << "（完了検査申請書：第三面別紙）"
                            << "（工事完了通知書：第三面別紙）";
    // Captions are compared character by character, so bracket width matters: the 第二面別紙 rows use
    // half-width brackets, the 第三面別紙 rows full-width ones.
    for (int n = 1; n <= 7; ++n) {
        const QString nnn = three(n);
        QTest::addRow("Sub007004%s", qPrintable(nnn)) << "Sub007004" + nnn << "lblTitle"
                                                      << "(中間検査申請書：第二面別紙)"
                                                      << "(特定工程工事終了通知書：第二面別紙)";
        QTest::addRow("Sub008004%s", qPrintable(nnn)) << "Sub008004" + nnn << "lblTitle"
                                                      << "(完了検査申請書：第二面別紙)"
                                                      << "(工事完了通知書：第二面別紙)";
        QTest::addRow("Sub009004%s", qPrintable(nnn)) << "Sub009004" + nnn << "lblTitle"
                                                      << "(工事完了届：第二面別紙)"
                                                      << "(工事完了通知書：第二面別紙)";
        // U+FF10 is the full-width zero, so n = 1 gives "１" and n = 7 gives "７". This works for a
        // single digit only.
        const QString m(QChar(0xFF10 + n));
        QTest::addRow("Sub009007%s", qPrintable(nnn)) << "Sub009007" + nnn << "lblTitle"
                                                      << "（工事完了届：第三面別紙" + m + "）"
                                                      << "（工事完了通知書：第三面別紙" + m + "）";
    }
}

// The 計画通知 captions of the pages' two relabelled labels, and the
// captions as designed on every page built so far.
void TestPagesInspection::planNoticeTitles()
{
    QFETCH(QString, page);
    QFETCH(QString, label);
    QFETCH(QString, confirm);
    QFETCH(QString, plan);
    // The title rule is given the page as well as the caption, the name rule only the caption.
    const QString relabelled = label == QLatin1String("lblName") ? PlanNotice::nameCaption(confirm)
                                                                 : PlanNotice::titleCaption(page, confirm);
    QCOMPARE(relabelled, plan);
    const PageLayout* p = PageLayouts::instance().find(page);
    // The caption rule has been tested by now, so a page without a layout still checks PlanNotice;
    // only the comparison with the designed caption is left out.
    if (!p) {
        QVERIFY(!builtHere(page));
        return;
    }
    const ControlLayout* c = p->control(label);
    QVERIFY2(c, qPrintable(page + QLatin1Char(' ') + label));
    QCOMPARE(c->kind, ControlKind::Label);
    QCOMPARE(c->caption, confirm);
}

void TestPagesInspection::enteredAndCopied_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("entered"); // text boxes typed into
    QTest::addColumn<int>("copies"); // read-only text boxes
    QTest::addColumn<QString>("buttons"); // name@tab of every button

    // Four blocks, each with two buttons followed by seven boxes, so the tab positions advance by
    // nine: 0, 9, 18, 27. The 4 × 7 boxes are the 28 entered ones expected below.
    const QString consultants = QStringLiteral(
        "cmdS007002001@0 regS007002001@1 cmdS007002008@9 regS007002008@10 cmdS007002015@18 regS007002015@19 "
        "cmdS007002022@27 regS007002022@28");
    // The first block is one position longer, so later blocks start at 10, 19 and 28, and the
    // entered count is 29 instead of 28.
    const QString tokyoConsultants = QStringLiteral(
        "cmdS007002001@0 regS007002001@1 cmdS007002008@10 regS007002008@11 cmdS007002015@19 regS007002015@20 "
        "cmdS007002022@28 regS007002022@29");
    QTest::newRow("Sub007001") << "Sub007001" << 4 << 3 << "cmdS007001002@4";
    QTest::newRow("Sub008001") << "Sub008001" << 4 << 3 << "cmdS008001002@4";
    for (const char* page : {"Sub007002", "Sub008002", "Sub009002"})
        QTest::newRow(page) << page << 0 << 100 << "";
    for (const char* page : {"SubT007002", "SubT008002"})
        QTest::newRow(page) << page << 0 << 101 << "";
    // The totals pair up: 28 + 21 boxes here equal the 49 copies of Sub008002_2, and 29 + 58 equal
    // the 87 of SubT008002_2. The 008 pages have the same number of boxes, with none typed into.
    QTest::newRow("Sub007002_2") << "Sub007002_2" << 28 << 21 << consultants;
    QTest::newRow("Sub008002_2") << "Sub008002_2" << 0 << 49 << "";
    QTest::newRow("Sub009002_2") << "Sub009002_2" << 0 << 21 << "";
    QTest::newRow("SubT007002_2") << "SubT007002_2" << 29 << 58 << tokyoConsultants;
    QTest::newRow("SubT008002_2") << "SubT008002_2" << 0 << 87 << "";
    for (const char* page : {"Sub007003", "Sub008003", "Sub009003"})
        QTest::newRow(page) << page << 0 << 35 << "";
    QTest::newRow("Sub007004001") << "Sub007004001" << 0 << 97 << "";
    QTest::newRow("Sub008004004") << "Sub008004004" << 0 << 97 << "";
    QTest::newRow("Sub009004007") << "Sub009004007" << 0 << 104 << "";
    // replace() changes the string in place, so it works on a copy. "cmdS007002001@0" becomes
    // "cmdS007004005001@0", with the tab positions unchanged.
    QTest::newRow("Sub007004005_2")
        << "Sub007004005_2" << 28 << 7
        << QString(consultants).replace(QStringLiteral("S007002"), QStringLiteral("S007004005"));
    QTest::newRow("Sub008004005_2") << "Sub008004005_2" << 0 << 35 << "";
    // Reading order: the site copies, the building class, the six work kinds and the equipment box come first.
    QTest::newRow("Sub007006") << "Sub007006" << 46 << 2
                               << "cmdS007006005@15 cmdS007006009@20 cmdS007006012@24 cmdS007006016@29 "
                                  "cmdS007006024@42 cmdS007006031@46 cmdS007006036@54 cmdS007006041@58";
    // The first three buttons have the same names and tab positions as on Sub007006; only the last
    // two carry the page's own number.
    QTest::newRow("Sub008006") << "Sub008006" << 32 << 2
                               << "cmdS007006005@15 cmdS007006009@20 cmdS007006012@24 cmdS008006008@37 "
                                  "cmdS008006015@41";
    QTest::newRow("Sub007010") << "Sub007010" << 56 << 0 << "";
    QTest::newRow("Sub008009") << "Sub008009" << 56 << 0 << "";
}

// Which boxes are typed into and which are read-only copies, the buttons at
// their tab positions, and the copies after every entered box in tab order.
void TestPagesInspection::enteredAndCopied()
{
    QFETCH(QString, page);
    QFETCH(int, entered);
    QFETCH(int, copies);
    QFETCH(QString, buttons);
    // Every row here needs a layout; a missing one fails, unlike in planNoticeTitles().
    const PageLayout* p = PageLayouts::instance().find(page);
    QVERIFY(p);
    int typed = 0;
    int grey = 0;
    // Starting values that let the order check pass when a page has no entered boxes or no copies:
    // -1 is below any tab position and 1 << 30 far above them.
    int lastEntered = -1;
    int firstCopy = 1 << 30;
    QStringList found;
    for (const ControlLayout& c : p->controls) {
        if (c.kind == ControlKind::CommandButton)
            found << QStringLiteral("%1@%2").arg(c.name).arg(c.tabIndex);
        if (c.kind != ControlKind::TextBox)
            continue;
        // Look and behaviour must agree: a box looks read-only exactly when it is disabled. The
        // counts below can therefore rely on enabled alone.
        QCOMPARE(c.readOnlyLook, !c.enabled);
        if (c.enabled) {
            ++typed;
            lastEntered = std::max(lastEntered, c.tabIndex);
        } else {
            ++grey;
            firstCopy = std::min(firstCopy, c.tabIndex);
        }
    }
    QCOMPARE(typed, entered);
    QCOMPARE(grey, copies);
    // The buttons are joined in the order of p->controls without sorting, so a changed order in
    // the layout fails even if names and tab positions are right.
    QCOMPARE(found.join(QLatin1Char(' ')), buttons);
    // Only the _2 pages are held to this order. On Sub007006 and Sub008006 the copies come first,
    // so the check would fail there.
    if (page.contains(QLatin1String("002_2")) || page.endsWith(QLatin1String("_2")))
        QVERIFY(lastEntered < firstCopy);
}

// The other designers' sheets: 21 pages and 14 continuations, one family per
// kind; building i shows its own number, and the continuations name the print
// sheet of their main page.
void TestPagesInspection::designerSheets()
{
    // The end anchor keeps "Sub007004001_2" out of the main sheets. The second pattern leaves out
    // 009, whose family has no continuations: 3 × 7 = 21 sheets, 2 × 7 = 14 continuations.
    const QRegularExpression main(QStringLiteral("^Sub00[789]004\\d{3}$"));
    const QRegularExpression continuation(QStringLiteral("^Sub00[78]004\\d{3}_2$"));
    int sheets = 0;
    int continuations = 0;
    const QStringList codes{"008", "009", "015", "016", "017", "018", "019"};
    for (const QString& name : PageLayouts::instance().names()) {
        const PageLayout* p = PageLayouts::instance().find(name);
        if (main.match(name).hasMatch()) {
            ++sheets;
            // The last three digits select the code, and must lie within 1 to 7 for the list
            // access. Sub008004003 gives n = 3, code "015" and the control S002015001001.
            const int n = name.right(3).toInt();
            const ControlLayout* number
                = p->control(QStringLiteral("S002") + codes.at(n - 1) + QStringLiteral("001001"));
            QVERIFY2(number && !number->enabled && number->maxLength == 8, qPrintable(name));
            // A sheet without a continuation is compared with its own tag and passes; the count of
            // 14 at the end is what notices a lost continuation.
            QCOMPARE(p->tag,
                PageLayouts::instance().find(name + QStringLiteral("_2"))
                    ? PageLayouts::instance().find(name + QStringLiteral("_2"))->tag
                    : p->tag);
        } else if (continuation.match(name).hasMatch()) {
            ++continuations;
        }
    }
    QCOMPARE(sheets, 21);
    QCOMPARE(continuations, 14);
}

// Starts the tests with a QCoreApplication and no GUI, so nothing here may create widgets. The moc
// include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestPagesInspection)
#include "tst_pages_inspection.moc"
