/*
 * Checks page layouts as plain data, with no widgets built: the two variants of the third face
 * (Sub002006 and SubO002006), the read-only pages of copies, and the picture page. Each test
 * fetches its page through layout() and compares sizes, counts, tab positions, tags and texts with
 * values written out here. The tag test walks the same page list as the load test, so a page added
 * to ownPages() is covered by both. Several tables have to agree with each other: the tab table
 * with the expected field counts, and the expected tags with the two tag sets.
 */
#include "pages/LayoutLoader.h"
#include "pages/LayoutValidator.h"

#include <QSet>
#include <QTest>

using namespace q3;

namespace {

// The third face's fields and buttons with their tab positions on Sub002006
// and on SubO002006 (-1: not on that page), in tab order.
struct TabRow {
    // Serves both as the lookup key for the control and as the message when its check fails.
    const char* name;
    int plain;
    int osaka;
};

// The two columns drift apart where one page has boxes the other lacks. S002006011 is 11 and 13,
// because two SO boxes come before it on the Osaka page; after SO002006003 the gap grows to three
// (79 and 82). It stays three past S002006087 (94 and 97), since two more SO boxes there are
// offset by S002006085 and S002006086, which are on the plain page alone. Adding a box means
// renumbering the rest of its column.
const TabRow thirdFaceTabs[] = {
    {"S000004", 0, 0}, {"S002006001", 1, 1}, {"S002006002", 2, 2}, {"S002006003", 3, 3},
    {"S002006004", 4, 4}, {"S002006005", 5, 5}, {"S002006006", 6, 6}, {"S002006007", 7, 7},
    {"S002006008", 8, 8}, {"S002006009", 9, 9}, {"S002006010", 10, 10}, {"SO002006001", -1, 11},
    {"SO002006002", -1, 12}, {"S002006011", 11, 13}, {"S002006012", 12, 14}, {"S002006013", 13, 15},
    {"S002006014", 14, 16}, {"S002006015", 15, 17}, {"S002006016", 16, 18}, {"S002006017", 17, 19},
    {"S002006018", 18, 20}, {"S002006019", 19, 21}, {"S002006020", 20, 22}, {"S002006021", 21, 23},
    {"S002006022", 22, 24}, {"S002006023", 23, 25}, {"S002006024", 24, 26}, {"S002006025", 25, 27},
    {"S002006026", 26, 28}, {"cmdS002006023", 27, 29}, {"cmdS002006024", 28, 30}, {"cmdS002006025", 29, 31},
    {"cmdS002006026", 30, 32}, {"S002006027", 31, 33}, {"S002006028", 32, 34}, {"S002006029", 33, 35},
    {"S002006030", 34, 36}, {"S002006031", 35, 37}, {"S002006032", 36, 38}, {"S002006033", 37, 39},
    {"S002006034", 38, 40}, {"S002006035", 39, 41}, {"S002006036", 40, 42}, {"S002006037", 41, 43},
    {"S002006038", 42, 44}, {"S002006039", 43, 45}, {"cmdS002006040", 44, 46}, {"S002006040", 45, 47},
    {"S002006041", 46, 48}, {"S002006042", 47, 49}, {"S002006043", 48, 50}, {"S002006044", 49, 51},
    {"S002006045", 50, 52}, {"S002006046", 51, 53}, {"S002006047", 52, 54}, {"S002006048", 53, 55},
    {"S002006049", 54, 56}, {"S002006050", 55, 57}, {"S002006051", 56, 58}, {"S002006052", 57, 59},
    {"S002006053", 58, 60}, {"S002006054", 59, 61}, {"S002006055", 60, 62}, {"S002006056", 61, 63},
    {"S002006057", 62, 64}, {"S002006058", 63, 65}, {"S002006059", 64, 66}, {"S002006060", 65, 67},
    {"S002006061", 66, 68}, {"S002006062", 67, 69}, {"S002006063", 68, 70}, {"S002006064", 69, 71},
    {"S002006065", 70, 72}, {"S002006066", 71, 73}, {"S002006067", 72, 74}, {"S002006068", 73, 75},
    {"S002006069", 74, 76}, {"S002006070", 75, 77}, {"S002006071", 76, 78}, {"S002006072", 77, 79},
    {"S002006073", 78, 80}, {"SO002006003", -1, 81}, {"S002006074", 79, 82}, {"S002006075", 80, 83},
    {"S002006076", 81, 84}, {"S002006077", 82, 85}, {"S002006078", 83, 86}, {"cmdS002006078", 84, 87},
    {"S002006079", 85, 88}, {"cmdS002006079", 86, 89}, {"S002006080", 87, 90}, {"S002006081", 88, 91},
    {"S002006082", 89, 92}, {"S002006083", 90, 93}, {"S002006084", 91, 94}, {"SO002006004", -1, 95},
    {"SO002006005", -1, 96}, {"S002006085", 92, -1}, {"S002006086", 93, -1}, {"S002006087", 94, 97},
    {"S002006088", 95, 98}, {"S002006089", 96, 99}, {"cmdS002006087", 97, 100}, {"S002006090", 98, 101},
    {"S002006091", 99, 102}, {"S002006092", 100, 103}, {"cmdS002006090", 101, 104}, {"S002006093", 102, 105},
    {"S002006094", 103, 106}, {"S002006095", 104, 107}, {"S002006096", 105, 108}, {"cmdS002006094", 106, 109},
    {"S002006097", 107, 110}, {"S002006098", 108, 111}, {"S002006099", 109, 112}, {"S002006100", 110, 113},
    {"S002006101", 111, 114}, {"cmdS002006099", 112, 115}, {"S002006102", 113, 116}, {"S002006103", 114, 117},
    {"S002006104", 115, 118}, {"S002006105", 116, 119}, {"S002006106", 117, 120}, {"cmdS002006104", 118, 121},
    {"S002006107", 119, 122}, {"S002006108", 120, 123}, {"S002006109", 121, 124}, {"S002006110", 122, 125},
    {"S002006111", 123, 126}, {"SO002006006", -1, 127}, {"SO002006007", -1, 128},
};

// Tags that run a calculation template when the user leaves the box.
const QSet<QString>& templateTags()
{
    // Wider than what the third face uses: calc10mul or calc18, for example, are allowed here but
    // absent from the exact map in calcTagsInTheirPlaces(). This set only decides whether a tag is
    // permitted on an enabled box, not where it belongs.
    static const QSet<QString> tags{QStringLiteral("calc10mul"), QStringLiteral("calc20mul"), QStringLiteral("calc10"),
        QStringLiteral("calc20"), QStringLiteral("calc18"), QStringLiteral("calc28"), QStringLiteral("calc38"),
        QStringLiteral("calc48"), QStringLiteral("calc18a"), QStringLiteral("calc28a"), QStringLiteral("calc38a"),
        QStringLiteral("calc48a"), QStringLiteral("calc19"), QStringLiteral("calc29"), QStringLiteral("calc39"),
        QStringLiteral("calc49"), QStringLiteral("calc10c"), QStringLiteral("calc20c"), QStringLiteral("calc10d"),
        QStringLiteral("calc20d")};
    return tags;
}

// Tags of the site and area totals: no template, they start the coverage and
// floor-area chain when the (disabled) total changes.
const QSet<QString>& chainTags()
{
    // Shares no entry with templateTags(), so a tag on the wrong sort of box fails in
    // calcTagsAreTemplates(). On the third face each of these eight appears exactly once.
    static const QSet<QString> tags{QStringLiteral("calc01"), QStringLiteral("calc04"), QStringLiteral("calc07"),
        QStringLiteral("calc0A"), QStringLiteral("calc0D"), QStringLiteral("calc0F"), QStringLiteral("calc1F"),
        QStringLiteral("calc2F")};
    return tags;
}

// The list is built on the first call by the lambda and shared from then on, so callers get a
// reference to one constant list.
const QStringList& ownPages()
{
    static const QStringList pages = [] {
        QStringList p{QStringLiteral("Sub002006"), QStringLiteral("SubO002006"), QStringLiteral("Sub003001"),
            QStringLiteral("Sub003001_2"), QStringLiteral("SubO003001_2"), QStringLiteral("Sub003002"),
            QStringLiteral("Sub003005"), QStringLiteral("SubO003005"), QStringLiteral("Sub003006"),
            QStringLiteral("SubT003007"), QStringLiteral("SubO003007")};
        // Two pages for each n, the second with the suffix _2. The number is padded to three
        // digits, so n = 1 gives Sub003003001 and Sub003003001_2. The 11 names above and these 14
        // make the 25 that pagesLoadAndValidate() expects.
        for (int n = 1; n <= 7; ++n) {
            p << QStringLiteral("Sub003003%1").arg(n, 3, 10, QLatin1Char('0'));
            p << QStringLiteral("Sub003003%1_2").arg(n, 3, 10, QLatin1Char('0'));
        }
        return p;
    }();
    return pages;
}

const PageLayout& layout(const QString& name)
{
    const PageLayout* p = PageLayouts::instance().find(name);
    // qFatal ends the whole test program, not just the current row, so a misspelt page name stops
    // the run. Because it does not return, the dereference below never sees a null pointer.
    if (!p)
        qFatal("no layout %s", qPrintable(name));
    return *p;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name without the ending. A failed check leaves the
// current slot call at once, and the remaining rows still run.
class TestPagesThirdFaceOutline : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pagesLoadAndValidate();
    void thirdFaceTabOrder_data();
    void thirdFaceTabOrder();
    void thirdFaceControls_data();
    void thirdFaceControls();
    void calcTagsInTheirPlaces_data();
    void calcTagsInTheirPlaces();
    void calcTagsAreTemplates();
    void readOnlyPages_data();
    void readOnlyPages();
    void picturePage();
};

void TestPagesThirdFaceOutline::pagesLoadAndValidate()
{
    QCOMPARE(PageLayouts::instance().errors(), QStringList());
    QCOMPARE(ownPages().size(), 25);
    QStringList problems;
    // Problems of all pages are gathered before the comparison, so one faulty page does not keep
    // the others from being validated.
    for (const QString& name : ownPages())
        problems << validateLayout(layout(name));
    QCOMPARE(problems, QStringList());
}

void TestPagesThirdFaceOutline::thirdFaceTabOrder_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("osaka");
    // The third column is a cross-check on the tab table as well as on the page. Of its 131 rows
    // seven are -1 in the plain column, leaving 124, and two are -1 in the Osaka column, leaving
    // 129.
    QTest::addColumn<int>("fieldsAndButtons");
    QTest::newRow("plain") << "Sub002006" << false << 124;
    QTest::newRow("Osaka") << "SubO002006" << true << 129;
}

// Every field and button of the double table at its tab position, and nothing
// else on the page takes one of those positions.
void TestPagesThirdFaceOutline::thirdFaceTabOrder()
{
    QFETCH(QString, page);
    QFETCH(bool, osaka);
    QFETCH(int, fieldsAndButtons);
    const PageLayout& p = layout(page);
    int expected = 0;
    for (const TabRow& row : thirdFaceTabs) {
        const int tab = osaka ? row.osaka : row.plain;
        const ControlLayout* c = p.control(QLatin1String(row.name));
        // A row marked -1 is a check too: the control must be missing from this page. It then
        // skips the counter, so that expected ends up as the number of rows that do have a
        // position.
        if (tab < 0) {
            QVERIFY2(!c, row.name);
            continue;
        }
        ++expected;
        QVERIFY2(c, row.name);
        QCOMPARE(c->tabIndex, tab);
    }
    // Catches a row dropped from or added to the table before the page itself is counted. Without
    // it, a missing row would show up only as an unexplained difference in the last comparison.
    QCOMPARE(expected, fieldsAndButtons);
    int onPage = 0;
    // The rows above prove that the listed controls exist; this pass looks from the page's side.
    // If a control that takes the focus were on the page but not in the table, onPage would exceed
    // the expected count.
    for (const ControlLayout& c : p.controls) {
        if (takesFocus(c.kind))
            ++onPage;
        else if (c.kind == ControlKind::Label)
            QVERIFY2(c.tabIndex >= fieldsAndButtons, qPrintable(c.caption));
    }
    QCOMPARE(onPage, fieldsAndButtons);
}

void TestPagesThirdFaceOutline::thirdFaceControls_data()
{
    // The values streamed into each row must follow the order of these columns. Data type and
    // alignment have no column of their own, because the test derives them from the format.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("len");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("tip");

    const QString picker = QStringLiteral("[選択]ボタンをクリックすると、登録してあるマスターデータから選んで、簡単に入力できる");
    const QString area = QStringLiteral("該当する区域のチェックボックスをクリック");
    const QString stage = QStringLiteral("特定工程が指定された区域、建築物のみ記入");
    QTest::newRow("first") << "Sub002006" << "S000004" << "text" << "" << "" << 60 << "" << "住所ではなく、登記上の地名地番を記入";
    QTest::newRow("last") << "Sub002006" << "S002006111" << "text" << "" << "" << 60 << "" << "計画の変更申請の場合";
    QTest::newRow("last Osaka") << "SubO002006" << "SO002006007" << "check" << "借地" << "" << 0 << "" << "";
    // This box and the next row's are the same control name on the two pages, with an empty tip on
    // one and a help text on the other. That is why a row names its page and why one variant's
    // texts cannot stand for the other's.
    QTest::newRow("parent box") << "Sub002006" << "S002006002" << "check" << "都市計画区域内" << "" << 0 << "" << "";
    QTest::newRow("parent box Osaka") << "SubO002006" << "S002006002" << "check" << "都市計画区域内" << "" << 0 << "" << area;
    QTest::newRow("outside area") << "Sub002006" << "S002006007" << "check" << "都市計画区域及び準都市計画区域外" << "" << 0 << "" << "";
    QTest::newRow("Article 22 in") << "SubO002006" << "SO002006001" << "check" << "内" << "" << 0 << "" << area;
    QTest::newRow("works") << "SubO002006" << "S002006048" << "check" << "大規模の模様替" << "" << 0 << "" << "該当する工事のチェックボックスをクリック";
    QTest::newRow("road width") << "Sub002006" << "S002006013" << "text" << "" << "0.00" << 8 << "" << "敷地が接する最大幅員の道路（単位：ｍ）";
    QTest::newRow("ratio") << "Sub002006" << "S002006027" << "text" << "" << "0.0" << 10 << "" << "指定容積率（％）を記入";
    QTest::newRow("zoning picker") << "Sub002006" << "cmdS002006026" << "button" << "選　択" << "" << 0 << "" << picker;
    QTest::newRow("use code button") << "Sub002006" << "cmdS002006040" << "button" << "区分" << "" << 0 << "" << "";
    QTest::newRow("use code") << "Sub002006" << "S002006040" << "text" << "" << "" << 6 << "" << "用途区分の記号一覧より選ぶ";
    // The one row with a data member; the other rows expect it to be empty, which includes the
    // picker button beside this box.
    QTest::newRow("structure") << "Sub002006" << "S002006079" << "text" << "" << "" << 26 << "TBL_KOUZOU" << "混構造の場合に異なる一部の構造を記入";
    QTest::newRow("structure picker") << "Sub002006" << "cmdS002006079" << "button" << "選択" << "" << 0 << "" << picker;
    QTest::newRow("penthouse height") << "SubO002006" << "SO002006003" << "text" << "" << "0.00" << 10 << "" << "";
    QTest::newRow("highest") << "SubO002006" << "S002006072" << "text" << "" << "0.00" << 10 << "" << "";
    // The expected tip is one phrase twice in a row with nothing between. The comparison is exact,
    // so a layout holding the phrase once fails this row.
    QTest::newRow("floor area doubled tip") << "SubO002006" << "S002006066" << "text" << "" << "0.000" << 10 << ""
                                            << "同一敷地内の既存建築物の面積の合計同一敷地内の既存建築物の面積の合計";
    QTest::newRow("start month") << "Sub002006" << "S002006088" << "text" << "" << "0" << 2 << "" << "";
    QTest::newRow("start month Osaka") << "SubO002006" << "S002006088" << "text" << "" << "0" << 2 << "" << stage;
    QTest::newRow("date button") << "Sub002006" << "cmdS002006104" << "button" << "日付" << "" << 0 << "" << "";
    QTest::newRow("stage") << "Sub002006" << "S002006107" << "text" << "" << "" << 95 << "" << "";
    QTest::newRow("stage count Osaka") << "SubO002006" << "S002006103" << "text" << "" << "0" << 4 << "" << stage;
    QTest::newRow("permits") << "Sub002006" << "S002006086" << "text" << "" << "" << 60 << "" << "根拠法令・条項、許可・認定の番号・日付";
    QTest::newRow("permits Osaka") << "SubO002006" << "SO002006005" << "text" << "" << "" << 60 << "" << "";
}

void TestPagesThirdFaceOutline::thirdFaceControls()
{
    QFETCH(QString, page);
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QString, format);
    QFETCH(int, len);
    QFETCH(QString, member);
    QFETCH(QString, tip);
    const ControlLayout* c = layout(page).control(name);
    QVERIFY(c);
    QCOMPARE(kindKey(c->kind), kind);
    QCOMPARE(c->caption, caption);
    QCOMPARE(c->dataFormat.text, format);
    // A format implies type 1 and alignment 1, no format implies -1 and 0. The road width with
    // "0.00" must therefore have 1 and 1, the use code with an empty format -1 and 0.
    QCOMPARE(c->dataFormat.type, format.isEmpty() ? -1 : 1);
    QCOMPARE(c->alignment, format.isEmpty() ? 0 : 1);
    QCOMPARE(c->maxLength, len);
    QCOMPARE(c->dataMember, member);
    QCOMPARE(c->toolTipText, tip);
    // Applies to every row, so the disabled totals cannot be listed in this table; they are
    // covered by calcTagsInTheirPlaces().
    QVERIFY(c->enabled);
    QVERIFY(c->visible);
}

void TestPagesThirdFaceOutline::calcTagsInTheirPlaces_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("plain") << "Sub002006";
    QTest::newRow("Osaka") << "SubO002006";
}

// The Tags of the site-area and area rows, and the read-only fields: the
// eight totals with their Tags and the three ratios and areas without one.
void TestPagesThirdFaceOutline::calcTagsInTheirPlaces()
{
    QFETCH(QString, page);
    // Compared as a whole with what the page holds, so a missing tag, a changed one and a stray
    // one on any other control all fail. The map has 28 entries, the number that
    // calcTagsAreTemplates() counts on for each of the two pages.
    const QMap<QString, QString> tags{{"S002006015", "calc18a"}, {"S002006016", "calc28a"}, {"S002006017", "calc38a"},
        {"S002006018", "calc48a"}, {"S002006019", "calc19"}, {"S002006020", "calc29"}, {"S002006021", "calc39"},
        {"S002006022", "calc49"}, {"S002006035", "calc1F"}, {"S002006036", "calc2F"}, {"S002006049", "calc10"},
        {"S002006050", "calc20"}, {"S002006051", "calc0F"}, {"S002006053", "calc10"}, {"S002006054", "calc20"},
        {"S002006055", "calc0D"}, {"S002006056", "calc10"}, {"S002006057", "calc20"}, {"S002006058", "calc0A"},
        {"S002006059", "calc10"}, {"S002006060", "calc20"}, {"S002006061", "calc07"}, {"S002006062", "calc10"},
        {"S002006063", "calc20"}, {"S002006064", "calc04"}, {"S002006065", "calc10"}, {"S002006066", "calc20"},
        {"S002006067", "calc01"}};
    // Eleven boxes: the eight that carry a chain tag in the map above, and S002006052, S002006068
    // and S002006069, which have no tag.
    const QSet<QString> readOnly{"S002006035", "S002006036", "S002006051", "S002006052", "S002006055", "S002006058",
        "S002006061", "S002006064", "S002006067", "S002006068", "S002006069"};
    QMap<QString, QString> tagged;
    QSet<QString> disabled;
    for (const ControlLayout& c : layout(page).controls) {
        if (!c.tag.isEmpty())
            tagged.insert(c.name, c.tag);
        // Labels and buttons are left out here, as only a field's disabled state belongs in the
        // comparison. A disabled field must also have the read-only look, so that the two
        // properties do not diverge.
        if (isField(c.kind) && !c.enabled) {
            disabled.insert(c.name);
            QVERIFY2(c.readOnlyLook, qPrintable(c.name));
        }
    }
    QCOMPARE(tagged, tags);
    QCOMPARE(disabled, readOnly);
    // The ratios are shown with one decimal, the areas with three.
    for (const QString& id : readOnly) {
        // Two of the three untagged boxes are ratios; the third, S002006068, is an area and falls
        // under the three-decimal format with the totals.
        const bool ratio = id == QLatin1String("S002006052") || id == QLatin1String("S002006069");
        QCOMPARE(layout(page).control(id)->dataFormat.text, ratio ? QStringLiteral("0.0") : QStringLiteral("0.000"));
    }
}

// A calc Tag on these pages is a template Tag on a box the user fills, or a
// total's Tag on a read-only box.
void TestPagesThirdFaceOutline::calcTagsAreTemplates()
{
    int seen = 0;
    for (const QString& name : ownPages()) {
        for (const ControlLayout& c : layout(name).controls) {
            // Passes over untagged controls and tags of another sort, such as PICTURE on the boxes
            // of Sub003006.
            if (!c.tag.startsWith(QLatin1String("calc")))
                continue;
            ++seen;
            // The loop covers many pages in a single test without data rows, so the page, control
            // and tag have to be put into the message by hand.
            const QString where = name + QLatin1Char(' ') + c.name + QLatin1Char(' ') + c.tag;
            QCOMPARE(kindKey(c.kind), QStringLiteral("text"));
            if (c.enabled)
                QVERIFY2(templateTags().contains(c.tag), qPrintable(where));
            else
                QVERIFY2(chainTags().contains(c.tag), qPrintable(where));
        }
    }
    // 28 tags on each of the two third-face pages, 56 in all. Since calcTagsInTheirPlaces() fixes
    // those 28 per page, a calc tag on any other page of the list pushes the count over. It also
    // keeps the loop from passing without having found a tag.
    QCOMPARE(seen, 2 * 28);
}

void TestPagesThirdFaceOutline::readOnlyPages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("texts");
    QTest::addColumn<int>("checks");
    QTest::addColumn<int>("labels");
    // The first entry has a second use: its tool tip is compared with the tip column, so
    // reordering the list can break a row.
    QTest::addColumn<QStringList>("ids"); // spot ids: first, last and notable copies
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QString>("tip"); // help line of the first id

    const QString second = QStringLiteral("確認申請書第二面で入力する");
    QTest::newRow("first face") << "Sub003001" << 30495 << "KS013/" << 79 << 4 << 108
                                << QStringList{"S002002001", "S000005", "S002002004", "S000014", "S002002064", "S002002148", "S002002167"}
                                << QStringList{"S002002002", "S002002005", "S002002013"} << second;
    QTest::newRow("first face, continued") << "Sub003001_2" << 32505 << "KS013/" << 85 << 0 << 108
                                           << QStringList{"S000016", "S002002071", "S002002088", "S000032", "S002002147", "S000003"}
                                           << QStringList{"S002002141", "SO002002001"} << second;
    // One text box more than the plain page above, 86 against 85. SO002002001 is expected here and
    // listed as absent there.
    QTest::newRow("first face, continued, Osaka") << "SubO003001_2" << 33000 << "KS013/" << 86 << 0 << 108
                                                  << QStringList{"S000016", "SO002002001", "S002002143", "S000003"}
                                                  << QStringList{"S002002141"} << second;
    QTest::newRow("other owners") << "Sub003002" << 18000 << "KS014/" << 35 << 0 << 44
                                  << QStringList{"S002003001", "S002003035"} << QStringList{"S002003036"} << "";
    // The page number returns in the page tag and in most ids: page 001 has KS015_01/ and
    // S002004001..., page 004 has KS015_04/ and S002004004.... The leading id does not follow that
    // step (S002008, S002016 and S002019 for pages 001, 004 and 007), so it has to be looked up
    // for each page.
    QTest::newRow("designers, building 2") << "Sub003003001" << 38505 << "KS015_01/" << 93 << 4 << 123
                                           << QStringList{"S002008001001", "S002004001002", "S002004001077", "S002004001133", "S002004001152"}
                                           << QStringList{"S002004001078", "S002004001001"} << "";
    QTest::newRow("designers, building 5") << "Sub003003004" << 38505 << "KS015_04/" << 93 << 4 << 123
                                           << QStringList{"S002016001001", "S002004004002", "S002004004152"}
                                           << QStringList{"S002008001001"} << "";
    QTest::newRow("designers, building 8") << "Sub003003007" << 38505 << "KS015_07/" << 93 << 4 << 123
                                           << QStringList{"S002019001001", "S002004007002", "S002004007152"} << QStringList{} << "";
    // The _2 page takes a run out of the middle of its partner's numbers: 078 to 132 is 55 ids,
    // which equals the 55 text boxes. The partner page stops at 077 and resumes at 133, hence the
    // ids listed as absent on either side.
    QTest::newRow("supervisors, building 2") << "Sub003003001_2" << 19005 << "KS015_01/" << 55 << 0 << 74
                                             << QStringList{"S002004001078", "S002004001126", "S002004001132"}
                                             << QStringList{"S002004001133"} << "";
    QTest::newRow("supervisors, building 8") << "Sub003003007_2" << 19005 << "KS015_07/" << 55 << 0 << 74
                                             << QStringList{"S002004007078", "S002004007132"} << QStringList{} << "";
    // S000004 and the numbers 001 to 109 make 110 fields, which equals 89 text boxes and 21 check
    // boxes. S002006110 is the first number past the end.
    QTest::newRow("second face") << "Sub003005" << 28995 << "KS016/" << 89 << 21 << 74
                                 << QStringList{"S000004", "S002006035", "S002006069", "S002006085", "S002006109"}
                                 << QStringList{"S002006110", "SO002006001", "SO002006003", "SO002006004"} << "確認申請書第三面で入力する";
    // 90 and 23 make 113: the 110 of the plain page, less two boxes and plus the five from
    // SO002006001 to SO002006005, the same exchange as in the tab table.
    QTest::newRow("second face, Osaka") << "SubO003005" << 28995 << "KS016/" << 90 << 23 << 77
                                        << QStringList{"S000004", "SO002006001", "SO002006003", "SO002006005", "S002006109"}
                                        << QStringList{"S002006085", "S002006110", "SO002006006"} << "確認申請書第三面で入力する";
    // The fourth faces hold labels alone. With no fields, the loop over controls checks nothing
    // for them, and the size, tag and counts carry the test.
    QTest::newRow("fourth face, Tokyo") << "SubT003007" << 16995 << "O013/" << 0 << 0 << 40 << QStringList{} << QStringList{} << "";
    QTest::newRow("fourth face, Osaka") << "SubO003007" << 16995 << "O013/" << 0 << 0 << 39 << QStringList{} << QStringList{} << "";
}

// Pages of copies: every field disabled (text boxes on the read-only colour),
// no button, no Tag, no choice table; nothing on them takes the focus.
void TestPagesThirdFaceOutline::readOnlyPages()
{
    QFETCH(QString, page);
    QFETCH(int, height);
    QFETCH(QString, tag);
    QFETCH(int, texts);
    QFETCH(int, checks);
    QFETCH(int, labels);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, absent);
    QFETCH(QString, tip);
    const PageLayout& p = layout(page);
    QCOMPARE(p.width, 12060);
    QCOMPARE(p.height, height);
    QCOMPARE(p.tag, tag);
    QCOMPARE(p.count(ControlKind::TextBox), texts);
    QCOMPARE(p.count(ControlKind::CheckBox), checks);
    QCOMPARE(p.count(ControlKind::Label), labels);
    // A count cannot be negative, so a sum of zero means that each of the three kinds is absent.
    QCOMPARE(p.count(ControlKind::CommandButton) + p.count(ControlKind::ComboBox) + p.count(ControlKind::Image), 0);
    for (const ControlLayout& c : p.controls) {
        if (!isField(c.kind))
            continue;
        QVERIFY2(!c.enabled && c.visible, qPrintable(c.name));
        // Works in both directions: a text box must have the read-only look, a check box must not.
        QCOMPARE(c.readOnlyLook, c.kind == ControlKind::TextBox);
        QVERIFY2(c.tag.isEmpty() && c.dataMember.isEmpty(), qPrintable(c.name));
        QVERIFY2(c.dataFormat.type == -1 || c.dataFormat.type == 1, qPrintable(c.name));
        // The prefix also matches the _2 pages, but the ones tested have no check boxes, so this
        // takes effect on the designers' pages.
        if (c.kind == ControlKind::CheckBox && page.startsWith(QLatin1String("Sub003003")))
            QVERIFY2(c.caption.isEmpty(), qPrintable(c.name));
    }
    // The fetched lists are not const, and a range-for over them directly could detach and copy
    // the list; as_const avoids that.
    for (const QString& id : std::as_const(ids))
        QVERIFY2(p.control(id), qPrintable(id));
    for (const QString& id : std::as_const(absent))
        QVERIFY2(!p.control(id), qPrintable(id));
    // first() must not be called on an empty list, which is what the fourth-face rows supply.
    if (!ids.isEmpty())
        QCOMPARE(p.control(ids.first())->toolTipText, tip);
}

// The location map above the site plan: a picture-path box with its button and
// its frame each.
void TestPagesThirdFaceOutline::picturePage()
{
    const PageLayout& p = layout(QStringLiteral("Sub003006"));
    QCOMPARE(p.width, 8985);
    QCOMPARE(p.height, 5235);
    QCOMPARE(p.tag, QStringLiteral("KS017/"));
    QCOMPARE(p.count(ControlKind::Image), 2);
    // A default QRect is not valid, which lets the first picture skip the position check at the
    // end of the loop.
    QRect previous;
    for (const char* id : {"S003006001", "S003006002"}) {
        const QString field = QLatin1String(id);
        const ControlLayout* text = p.control(field);
        const ControlLayout* button = p.control(QStringLiteral("cmd") + field);
        // The three controls are tied together by name: S003006001 has the button cmdS003006001
        // and the picture P003006001, where P replaces the leading S.
        const ControlLayout* image = p.control(QLatin1Char('P') + field.mid(1));
        QVERIFY(text && button && image);
        QCOMPARE(text->tag, QStringLiteral("PICTURE"));
        QCOMPARE(text->maxLength, 256);
        QVERIFY(text->enabled);
        QCOMPARE(button->caption, QStringLiteral("画像"));
        QCOMPARE(button->tag, QString());
        // The button comes directly before its box in tab order. With the two values checked after
        // the loop, the first pair is 1 and 2 and the second 4 and 5.
        QCOMPARE(button->tabIndex + 1, text->tabIndex);
        QCOMPARE(kindKey(image->kind), QStringLiteral("image"));
        QCOMPARE(image->geometry.size(), QSize(3615, 2415));
        QCOMPARE(image->tabIndex, -1);
        // QRect::right() is left + width - 1, and bottom() works the same way, so a picture that
        // directly adjoins its neighbour passes.
        QVERIFY(image->geometry.left() >= text->geometry.right());
        QVERIFY(image->geometry.left() >= button->geometry.right());
        // The second picture may not start above the end of the first. Two heights of 2415 make
        // 4830, which fits in the page height of 5235.
        QVERIFY(!previous.isValid() || image->geometry.top() >= previous.bottom());
        previous = image->geometry;
    }
    QCOMPARE(p.control(QStringLiteral("cmdS003006001"))->tabIndex, 1);
    QCOMPARE(p.control(QStringLiteral("S003006002"))->tabIndex, 5);
    QCOMPARE(p.control(QStringLiteral("S003006001"))->toolTipText,
        QStringLiteral("[画像]ボタンをクリックし、付近見取図の画像ファイルを指定する"));
}

// Starts a QCoreApplication without a GUI, which is enough for layout data; a test that creates a
// widget would need QTEST_MAIN. The moc include after it is needed because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPagesThirdFaceOutline)
#include "tst_pages_thirdface_outline.moc"
