/*
 * Checks that page files can share parameterised blocks of controls, then checks the second-face
 * pages themselves. The block tests work on small JSON texts: the blocks are collected first, the
 * page text is parsed against them, and the result is either a page or a list of error messages.
 * The page tests look up layouts by name in the PageLayouts singleton and compare size, tab
 * positions, ids and check-box groups with tables written here. The two groups share no state, so
 * a fault in a real page does not disturb the block tests.
 */
#include "pages/LayoutLoader.h"
#include "pages/LayoutValidator.h"

#include <QTest>

#include <algorithm>

using namespace q3;

namespace {

// A file of blocks only, as a page file of another name uses them.
const QByteArray blockFile = R"({"blocks": {
  "party": {
    "params": {"r": "<t+2>", "tip": "氏名を記入", "phone": "1"},
    "presets": {"quiet": {"tip": ""}},
    "controls": [
      {"row": ""},
      {"label": "<caption>"},
      {"button": "cmd<f>", "caption": "選　択", "tab": "<t>", "tag": "choice61a"},
      {"button": "reg<f>", "caption": "マスター追加", "tag": "regist61a"},
      {"row": ""},
      {"text": "<f>", "tab": "<r>", "len": 60, "tip": "<tip>"},
      {"text": "<f+2>", "len": 8},
      {"text": "<f+4>", "len": 16, "if": "<phone>"}
    ]
  }
}})";

// Blocks are gathered before anything is parsed, because a use in the page text is resolved
// against them. The block file also goes through parse, since a file of blocks only has to be
// accepted and must add no page. If either step fails, the list comes back as it stands and the
// page text is not read.
std::vector<PageLayout> loadWithBlocks(const QByteArray& pageFile, QStringList* errors)
{
    LayoutBlocks blocks;
    std::vector<PageLayout> pages;
    if (!LayoutLoader::collectBlocks(blockFile, QStringLiteral("blocks.json"), &blocks, errors))
        return pages;
    if (!LayoutLoader::parse(blockFile, QStringLiteral("blocks.json"), &pages, errors, &blocks))
        return pages;
    // The return value is not needed: callers judge by the pages and by errors.
    LayoutLoader::parse(pageFile, QStringLiteral("test.json"), &pages, errors, &blocks);
    return pages;
}

// controls is the inside of a JSON array, objects separated by commas without the brackets. Name,
// size and tag of the page are fixed, so a test varies nothing but the controls.
QByteArray pageUsing(const QByteArray& controls)
{
    return R"({"pages": [{"page": "Sub999001", "size": [12060, 3000], "tag": "", "controls": [)" + controls + "]}]}";
}

// Gives name=tab pairs in the order the controls stand on the page, not sorted by tab, so a single
// comparison covers ids, tab positions and order of creation.
QString tabsOf(const PageLayout& p)
{
    QStringList out;
    for (const ControlLayout& c : p.controls) {
        if (c.kind != ControlKind::Label)
            out << QStringLiteral("%1=%2").arg(c.name).arg(c.tabIndex);
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestPagesSecondFace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void blocksAreUsedWithParameters();
    void blockFaults_data();
    void blockFaults();
    void pages_data();
    void pages();
    void architectsActTabsOutOfLine();
    void architectsAct_data();
    void architectsAct();
    void namesAreRootIds();
};

// One block of another file, twice on a page: ids and tabs by offset from
// the first, a default in terms of the others, a preset, a row left out, and
// stated tab positions that are not sequential.
void TestPagesSecondFace::blocksAreUsedWithParameters()
{
    QStringList errors;
    // In the first use the offsets turn S999001001 into 003 and 005. The main field's tab is r, by
    // default t+2, so t = 0 gives 2; a control with no tab follows the one before it, which gives
    // 1, 3 and 4. The second use starts at 5 and ends at 8, as an empty phone drops its last
    // field. The third lists five tabs, which replace the ones derived from t.
    const std::vector<PageLayout> pages = loadWithBlocks(pageUsing(R"(
        {"use": "party", "with": {"f": "S999001001", "t": 0, "caption": "【建築主】"}},
        {"use": "party", "with": {"f": "S999001006", "t": 5, "caption": "【建築主】", "phone": ""}, "preset": "quiet"},
        {"text": "S999001020", "tab": 30},
        {"use": "party", "with": {"f": "S999001011", "t": 0, "caption": "x"}, "tabs": [40, 20, 41, 21, 42]})"),
        &errors);
    QCOMPARE(errors, QStringList());
    QCOMPARE(int(pages.size()), 1);
    const PageLayout& p = pages.front();
    // The validator must accept gaps in the tabs, such as 8 to 30, and steps back, such as 40 to
    // 20.
    QCOMPARE(validateLayout(p), QStringList());
    QCOMPARE(tabsOf(p),
        QStringLiteral("cmdS999001001=0 regS999001001=1 S999001001=2 S999001003=3 S999001005=4 "
                       "cmdS999001006=5 regS999001006=6 S999001006=7 S999001008=8 S999001020=30 "
                       "cmdS999001011=40 regS999001011=20 S999001011=41 S999001013=21 S999001015=42"));
    // The first use keeps the default tip, while the second gets an empty one from its preset.
    QCOMPARE(p.control(QStringLiteral("S999001001"))->toolTipText, QStringLiteral("氏名を記入"));
    QCOMPARE(p.control(QStringLiteral("S999001006"))->toolTipText, QString());
    QCOMPARE(p.control(QStringLiteral("cmdS999001006"))->caption, QStringLiteral("選　択"));
    // The label is the first control although a row entry precedes it in the block, so a row entry
    // makes no control of its own.
    QCOMPARE(p.controls[0].caption, QStringLiteral("【建築主】"));
    // Each use stands in rows below the one before.
    QVERIFY(p.control(QStringLiteral("S999001006"))->geometry.top()
        > p.control(QStringLiteral("S999001001"))->geometry.top());
}

void TestPagesSecondFace::blockFaults_data()
{
    QTest::addColumn<QByteArray>("controls");
    QTest::addColumn<QString>("error");
    // Messages number the controls from 1.
    QTest::newRow("no block") << QByteArray(R"({"use": "owner", "with": {}})") << "control 1: no block \"owner\"";
    QTest::newRow("no preset") << QByteArray(R"({"use": "party", "with": {"f": "S999001001", "t": 0, "caption": ""},
                                                 "preset": "loud"})")
                               << "block party has no preset \"loud\"";
    // f has no default, so leaving it out makes the ids impossible to form. The message quotes the
    // placeholder with its offset, not the bare name.
    QTest::newRow("missing parameter") << QByteArray(R"({"use": "party", "with": {"t": 0, "caption": ""}})")
                                       << "unknown parameter <f+2>";
    // Two buttons and three text fields take a tab, which makes five; the label and the row
    // entries do not count. A shorter list is refused rather than applied to the first controls.
    QTest::newRow("tab count") << QByteArray(R"({"use": "party", "with": {"f": "S999001001", "t": 0, "caption": ""},
                                                 "tabs": [1, 2]})")
                               << "block party has 5 fields and buttons, tabs gives 2";
    // The word comes in as t, but r defaults to t+2 and a sum needs a number. The message is the
    // same kind as for a missing parameter.
    QTest::newRow("sum of a word") << QByteArray(R"({"use": "party", "with": {"f": "S999001001", "t": "a", "caption": ""}})")
                                   << "unknown parameter <t+2>";
    // A property that a use does not know is an error, so a misspelt name is not passed over.
    QTest::newRow("property") << QByteArray(R"({"use": "party", "width": {}})") << "unknown property \"width\"";
}

void TestPagesSecondFace::blockFaults()
{
    QFETCH(QByteArray, controls);
    QFETCH(QString, error);
    QStringList errors;
    const std::vector<PageLayout> pages = loadWithBlocks(pageUsing(controls), &errors);
    // The fault is in a single control, yet the whole page is withheld, so no partly built page
    // reaches a caller.
    QVERIFY(pages.empty());
    // One fault may produce several messages, so the expected part is searched for in all of them
    // joined together. The same text is printed on failure.
    QVERIFY2(errors.join(QLatin1Char('\n')).contains(error), qPrintable(errors.join(QLatin1Char('\n'))));
}

void TestPagesSecondFace::pages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("first"); // the control at tab 0
    QTest::addColumn<QString>("last"); // the field or button at the highest tab
    QTest::addColumn<int>("lastTab");
    QTest::addColumn<QString>("probe"); // a field placed by a block, with its tab
    QTest::addColumn<int>("probeTab");
    QTest::addColumn<QString>("count"); // a count field, its tab and the caption on its row
    QTest::addColumn<int>("countTab");
    QTest::addColumn<QString>("countRow");

    // The highest position, 207, belongs to a button inside the Architects Act block;
    // architectsActTabsOutOfLine lists the positions leading up to it.
    QTest::newRow("Sub002002") << "Sub002002" << 30495 << "KS006/KT002" << "cmdS002002001" << "cmdS002002157" << 207
                               << "S000008" << 25 << "" << -1 << "";
    QTest::newRow("SubO002002") << "SubO002002" << 30495 << "KS006/KT002" << "cmdS002002001" << "cmdS002002157"
                                << 207 << "S000015" << 71 << "" << -1 << "";
    // A row with a count field: ST002002001 must be at tab 34 beside its caption. Rows with an
    // empty count require that this id is absent.
    QTest::newRow("SubT002002") << "SubT002002" << 33000 << "KS006/" << "cmdS002002001" << "ST002002039" << 118
                                << "ST002002007" << 82 << "ST002002001" << 34 << "（代表となる設計者）";
    QTest::newRow("Sub002002_2") << "Sub002002_2" << 33000 << "KS006/KT002" << "cmdS002002065" << "S000003" << 102
                                 << "cmdS000032" << 92 << "" << -1 << "";
    QTest::newRow("SubO002002_2") << "SubO002002_2" << 33000 << "KS006/" << "cmdS002002065" << "S000003" << 103
                                  << "SO002002001" << 96 << "" << -1 << "";
    QTest::newRow("SubT002002_2 consulted") << "SubT002002_2" << 42000 << "KS006/" << "S002002148" << "S000003" << 132
                                            << "S000016" << 31 << "ST002002002" << 30
                                            << "（その他の建築設備の設計に関し意見を聴いた者　　　　名は、別紙による）";
    // The page of the row above again, as it has two count fields and a row can name only one.
    QTest::newRow("SubT002002_2 supervisors") << "SubT002002_2" << 42000 << "KS006/" << "S002002148" << "S000003"
                                              << 132 << "cmdS002002141" << 122 << "ST002002003" << 79
                                              << "（代表となる工事監理者）";
    QTest::newRow("Sub002003") << "Sub002003" << 18000 << "KS007/" << "cmdS002003001" << "S002003035" << 48
                               << "S002003032" << 45 << "" << -1 << "";
    QTest::newRow("Sub002004001") << "Sub002004001" << 38505 << "KS008_01/KT030_01" << "S002008001001"
                                  << "S002004001077" << 120 << "S002004001133" << 57 << "" << -1 << "";
    QTest::newRow("Sub002004003") << "Sub002004003" << 38505 << "KS008_03/KT030_03" << "S002015001001"
                                  << "S002004003077" << 120 << "cmdS002004003050" << 85 << "" << -1 << "";
    // The page number and the code in its first id run separately: page 001 goes with 008, 003
    // with 015 and 007 with 019.
    QTest::newRow("Sub002004007") << "Sub002004007" << 38505 << "KS008_07/KT030_07" << "S002019001001"
                                  << "S002004007077" << 120 << "S002004007152" << 84 << "" << -1 << "";
    // The continuation keeps the id prefix and the tag of its page and takes up the numbers from
    // 078.
    QTest::newRow("Sub002004001_2") << "Sub002004001_2" << 19005 << "KS008_01/KT030_01" << "cmdS002004001078"
                                    << "S002004001132" << 64 << "S002004001129" << 61 << "" << -1 << "";
    QTest::newRow("Sub002004007_2") << "Sub002004007_2" << 19005 << "KS008_07/KT030_07" << "cmdS002004007078"
                                    << "S002004007132" << 64 << "S002004007081" << 5 << "" << -1 << "";
}

// Size, print sheets, the ends of the tab order, a field placed by a block,
// and a count field at its tab on the row of its caption.
void TestPagesSecondFace::pages()
{
    QFETCH(QString, page);
    QFETCH(int, height);
    QFETCH(QString, tag);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, lastTab);
    QFETCH(QString, probe);
    QFETCH(int, probeTab);
    QFETCH(QString, count);
    QFETCH(int, countTab);
    QFETCH(QString, countRow);
    const PageLayout* p = PageLayouts::instance().find(page);
    // find gives null for an unknown page, and everything below uses the pointer.
    QVERIFY(p);
    QCOMPARE(validateLayout(*p), QStringList());
    QCOMPARE(p->width, 12060);
    QCOMPARE(p->height, height);
    QCOMPARE(p->tag, tag);
    const ControlLayout* highest = nullptr;
    for (const ControlLayout& c : p->controls) {
        // This holds for labels as well: no control other than the named one may be at position 0.
        if (c.tabIndex == 0)
            QCOMPARE(c.name, first);
        // Labels can have tab positions too, so the highest is sought only among the kinds that
        // take focus.
        if (takesFocus(c.kind) && (!highest || c.tabIndex > highest->tabIndex))
            highest = &c;
    }
    QVERIFY(highest);
    QCOMPARE(highest->name, last);
    QCOMPARE(highest->tabIndex, lastTab);
    QVERIFY2(p->control(probe), qPrintable(probe));
    QCOMPARE(p->control(probe)->tabIndex, probeTab);
    // These rows carry -1 and an empty caption for the count, so there is nothing further to
    // compare once the field is known to be absent.
    if (count.isEmpty()) {
        QVERIFY(!p->control(QStringLiteral("ST002002001")));
        return;
    }
    const ControlLayout* field = p->control(count);
    QVERIFY(field);
    QCOMPARE(field->tabIndex, countTab);
    QCOMPARE(field->maxLength, 2);
    QCOMPARE(field->alignment, 1);
    QCOMPARE(field->dataFormat.text, QStringLiteral("0"));
    QCOMPARE(field->toolTipText, QString());
    // The caption is matched in full, including its full-width spaces, and only among labels.
    const auto caption = std::find_if(p->controls.cbegin(), p->controls.cend(), [&](const ControlLayout& c) {
        return c.kind == ControlKind::Label && c.caption == countRow;
    });
    QVERIFY(caption != p->controls.cend());
    // The rectangle is a strip across the whole page at the field's height. The caption may stand
    // anywhere to the left or right but must overlap the field vertically.
    QVERIFY(caption->geometry.intersects(QRect(0, field->geometry.top(), p->width, field->geometry.height())));
}

// On the plain and Osaka faces the Architects Act block takes the tab
// positions of the sheet, not those of its order on the page.
void TestPagesSecondFace::architectsActTabsOutOfLine()
{
    // The two arrays run in parallel, in ascending tab order, and need the same length. S002002155
    // has 86 and S002002156 jumps to 181; S002002162 at 191 comes before S002002161 at 193; and
    // four buttons come last, at 204 to 207.
    const char* const order[] = {"S002002148", "cmdS002002149", "S002002149", "S002002150", "S002002151",
        "cmdS002002152", "S002002152", "S002002153", "S002002154", "cmdS002002155", "S002002155", "S002002156",
        "S002002157", "S002002158", "S002002159", "S002002160", "cmdS002002162", "S002002162", "S002002161",
        "S002002163", "S002002164", "S002002165", "S002002166", "S002002167", "cmdS002002166", "cmdS002002164",
        "cmdS002002159", "cmdS002002157"};
    const int tabs[] = {76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 181, 182, 185, 186, 189, 190, 191, 193, 195, 196,
        199, 200, 203, 204, 205, 206, 207};
    for (const char* page : {"Sub002002", "SubO002002"}) {
        const PageLayout* p = PageLayouts::instance().find(QString::fromLatin1(page));
        QVERIFY(p);
        for (size_t i = 0; i < std::size(order); ++i) {
            const ControlLayout* c = p->control(QString::fromLatin1(order[i]));
            // A missing control would be dereferenced on the next line; its id serves as the
            // failure message.
            QVERIFY2(c, order[i]);
            QCOMPARE(c->tabIndex, tabs[i]);
        }
    }
}

void TestPagesSecondFace::architectsAct_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("first"); // the first check box
    // 0 is the general format and 1 a number format, and the pages differ in which one they use.
    QTest::addColumn<int>("type"); // data format of the certificate numbers
    QTest::newRow("Sub002002") << "Sub002002" << "S002002148" << 0;
    QTest::newRow("SubO002002") << "SubO002002" << "S002002148" << 1;
    QTest::newRow("SubT002002_2") << "SubT002002_2" << "S002002148" << 1;
    // The ids here have 13 characters instead of 10. The test cuts off the last three digits, so
    // the length of the head does not matter.
    QTest::newRow("Sub002004005") << "Sub002004005" << "S002004005133" << 0;
}

// Four check boxes, each followed by the architects it governs (the offsets
// the check-box rules use), all three controls of an architect disabled.
void TestPagesSecondFace::architectsAct()
{
    QFETCH(QString, page);
    QFETCH(QString, first);
    QFETCH(int, type);
    const PageLayout* p = PageLayouts::instance().find(page);
    QVERIFY(p);
    // S002002148 splits into S002002 and 148, so offset 19 is S002002167. With S002004005133 the
    // same offsets run from 133 to 152.
    const QString head = first.left(first.size() - 3);
    const int base = first.right(3).toInt();
    const auto id = [&](int k) { return head + QStringLiteral("%1").arg(base + k, 3, 10, QLatin1Char('0')); };
    // Boxes 0 and 3 are followed by one architect each, boxes 6 and 13 by three each. With base
    // 148, box 154 stands before the names 155, 157 and 159. Four boxes, eight names and eight
    // numbers fill the offsets 0 to 19 without a gap.
    const QList<int> checks{0, 3, 6, 13};
    const QList<int> names{1, 4, 7, 9, 11, 14, 16, 18}; // each followed by its certificate number
    QStringList captions;
    for (int k = 0; k < 20; ++k) {
        const ControlLayout* c = p->control(id(k));
        QVERIFY2(c, qPrintable(id(k)));
        if (checks.contains(k)) {
            QCOMPARE(c->kind, ControlKind::CheckBox);
            QVERIFY(c->enabled);
            // Captions are gathered in ascending offset, so the comparison at the end also fixes
            // which box bears which text.
            captions << c->caption;
            continue;
        }
        QCOMPARE(c->kind, ControlKind::TextBox);
        // Disabled but without the read-only look: unlike computed totals, these are entry fields
        // that depend on a check box.
        QVERIFY(!c->enabled && !c->readOnlyLook);
        QCOMPARE(c->maxLength, 30);
        // A name has a button with the same id after cmd and no data format. The offsets left over
        // are the certificate numbers, which have a format, right alignment and no button check.
        if (names.contains(k)) {
            const ControlLayout* button = p->control(QStringLiteral("cmd") + id(k));
            QVERIFY2(button, qPrintable(id(k)));
            QCOMPARE(button->tag, QStringLiteral("choiceA1"));
            QVERIFY(!button->enabled);
            QCOMPARE(c->dataFormat.type, -1);
        } else {
            QCOMPARE(c->dataFormat.type, type);
            QCOMPARE(c->alignment, 1);
            QCOMPARE(c->toolTipText, QStringLiteral("登録番号を算用数字で記入"));
        }
    }
    QCOMPARE(captions,
        QStringList({"建築士法第20条の２第１項の表示をした者", "建築士法第20条の２第３項の表示をした者",
            "建築士法第20条の３第１項の表示をした者", "建築士法第20条の３第３項の表示をした者"}));
}

// The parties' names and offices on the second face are the root page's ids;
// the second-face items they stand for have no control.
void TestPagesSecondFace::namesAreRootIds()
{
    // A root id is S and six digits, seven characters in all, while the second face's own ids have
    // at least ten. Sorting removes the influence of page order, and with zero padding text order
    // equals number order, so the result can be compared with lists built by counting up.
    const auto rootIds = [](const QString& page) {
        QStringList ids;
        for (const ControlLayout& c : PageLayouts::instance().find(page)->controls) {
            if (isField(c.kind) && c.name.size() == 7)
                ids << c.name;
        }
        ids.sort();
        return ids;
    };
    // The comparison is exact: S000005 to S000015 must all be there, and no other root id.
    QStringList face;
    for (int n = 5; n <= 15; ++n)
        face << QStringLiteral("S%1").arg(n, 6, 10, QLatin1Char('0'));
    // The continuation has S000002 and S000003 and then goes on at 16, where the face stopped at
    // 15.
    QStringList continuation{QStringLiteral("S000002"), QStringLiteral("S000003")};
    for (int n = 16; n <= 33; ++n)
        continuation << QStringLiteral("S%1").arg(n, 6, 10, QLatin1Char('0'));
    for (const char* page : {"Sub002002", "SubO002002", "SubT002002"})
        QCOMPARE(rootIds(QString::fromLatin1(page)), face);
    for (const char* page : {"Sub002002_2", "SubO002002_2", "SubT002002_2"})
        QCOMPARE(rootIds(QString::fromLatin1(page)), continuation);
    // These are the last three digits of S002002 ids. The permit's first face shows the pattern:
    // S000005 stands between S002002001 and S002002003, in the place of 002, and S000008 in the
    // place of 020.
    const int unused[] = {2, 9, 13, 20, 24, 32, 36, 44, 48, 56, 60, 65, 66, 72, 73, 79, 80, 86, 87, 96, 100, 108, 112,
        120, 124, 132, 136, 141, 144};
    // Each number is looked for on all six pages, so an item cannot turn up on the other sheet
    // either.
    for (const char* page : {"Sub002002", "SubO002002", "SubT002002", "Sub002002_2", "SubO002002_2", "SubT002002_2"}) {
        const PageLayout* p = PageLayouts::instance().find(QString::fromLatin1(page));
        for (int n : unused)
            QVERIFY2(!p->control(QStringLiteral("S002002%1").arg(n, 3, 10, QLatin1Char('0'))), page);
    }
}

// Loading and comparing layouts needs no windows, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestPagesSecondFace)
#include "tst_pages_secondface.moc"
