/*
 * Checks the loaded page layouts of the permit application by comparing their tab order, captions,
 * tags, formats, read-only fields and positions with expected values. A test fetches a layout by
 * page name from the PageLayouts singleton, builds the ids it expects and compares them with the
 * layout in focus order. Tests with a table take their rows from the function of the same name
 * ending in _data. For the building tests, a number from 1 to 8 first becomes a set of three-digit
 * codes, and the ids are built on those. The layouts are only read, so the tests do not depend on
 * each other's order.
 */
#include "LayoutChecks.h"
#include "pages/LayoutLoader.h"

#include <QSet>
#include <QTest>

using namespace q3;
using namespace q3test;

namespace {

// Pads with zeros on the left, so 7 gives 007 and 135 stays 135. The width is a minimum: a number
// above 999 would come out longer and shift the positions at which ids are cut.
QString three(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// A name that is not found ends the whole program, not just the current test, so callers can use
// the reference without a null check. QVERIFY would not do here, as it returns without a value.
const PageLayout& layout(const QString& name)
{
    const PageLayout* p = PageLayouts::instance().find(name);
    if (!p)
        qFatal("no layout %s", qPrintable(name));
    return *p;
}

// Building i (1 to 8): its code on the application's sheets, the permit's
// third face and floor-area sheet.
struct Building {
    QString code;
    QString face;
    QString floors;
};

// i counts from 1 and must stay within 1 to 8, as it indexes both tables directly. The floor-area
// sheet is numbered one above the face: building 3 gives 009, 010 and 011, building 4 gives 015,
// 017 and 018.
Building building(int i)
{
    // The tables run in parallel and follow no single step: after building 3 the codes jump from 9
    // to 15 and the faces from 10 to 17.
    static const int codes[] = {7, 8, 9, 15, 16, 17, 18, 19};
    static const int faces[] = {6, 8, 10, 17, 19, 21, 23, 25};
    return {three(codes[i - 1]), three(faces[i - 1]), three(faces[i - 1] + 1)};
}

const QString Picker = QStringLiteral("[選択]ボタンをクリックすると、登録してあるマスターデータから選んで、簡単に入力できる");

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is not a test of
// its own but supplies rows, so its name must match its test exactly.
class TestPagesPermit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstFaceTabs();
    void controls_data();
    void controls();
    void secondFaceIsTheSiteSheet();
    void thirdFaceRows_data();
    void thirdFaceRows();
    void floorAreaSheets_data();
    void floorAreaSheets();
    void familiesAgree();
};

// The first face's tab positions, on which the pickers' targets depend.
void TestPagesPermit::firstFaceTabs()
{
    // Focus order does not follow the ids. The button cmdS010001006 comes after S010001008, and
    // the root ids S000005, S000008 and S000009 stand where items 002, 020 and 024 of S002002
    // would be.
    const QStringList order{"S010001001", "S010001002", "S010001003", "S010001004", "S010001005", "S010001006",
        "S010001007", "S010001008", "cmdS010001006", "S010001009", "cmdS010001009", "S010001010", "cmdS002002001",
        "regS002002001", "S002002001", "S000005", "S002002003", "S002002004", "S002002005", "cmdS002002017",
        "regS002002017", "S002002017", "S002002018", "S002002019", "S000008", "S002002021", "S002002022",
        "S002002023", "S000009", "S002002025", "S002002026", "S002002027"};
    const PageLayout& p = layout(QStringLiteral("Sub010001"));
    QCOMPARE(focusOrder(p), order);
    // The list of names proves the sequence but not the tab numbers themselves, so the run and its
    // length are checked as well.
    int count = 0;
    QCOMPARE(runOfTabs(p, &count), QString());
    QCOMPARE(count, 32);
    for (const ControlLayout& c : p.controls)
        QVERIFY2(c.enabled && c.name != QLatin1String("lblTitle") && c.name != QLatin1String("lblName"), qPrintable(c.name));
}

void TestPagesPermit::controls_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");
    // An empty text in this and the next columns is an expectation too: the control must have no
    // caption, tag or table.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("format"); // "general", a number format or ""
    // 0 is expected on the buttons and on some fields with a table, such as S002002017. A table
    // does not imply it: S002016001019 has one and a length of 26.
    QTest::addColumn<int>("len");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("tip");

    const QString addHelp = QStringLiteral("[マスター追加]ボタンをクリックすると、入力した内容をマスターデータとして登録できる");
    QTest::newRow("article") << "Sub010001" << "S010001001" << "" << "" << "" << "" << 8 << true << "";
    QTest::newRow("after the article") << "Sub010001" << "S010001002" << "" << "" << "" << "" << 8 << false << "";
    QTest::newRow("date") << "Sub010001" << "S010001006" << "" << "" << "" << "0" << 2 << true << "";
    QTest::newRow("date button") << "Sub010001" << "cmdS010001006" << "日付" << "" << "" << "" << 0 << false << "";
    QTest::newRow("name picker") << "Sub010001" << "cmdS010001009" << "選　択" << "choice21" << "" << "" << 0 << false
                                 << Picker;
    QTest::newRow("name") << "Sub010001" << "S010001010" << "" << "" << "" << "" << 30 << false
                          << "建築主の名前を記入。法人等の場合は代表職";
    QTest::newRow("applicant picker") << "Sub010001" << "cmdS002002001" << "選　択" << "choice61a" << "" << "" << 0
                                      << false << Picker;
    QTest::newRow("applicant to master") << "Sub010001" << "regS002002001" << "マスター追加" << "regist61a" << ""
                                         << "" << 0 << false << addHelp;
    QTest::newRow("applicant") << "Sub010001" << "S000005" << "" << "" << "" << "" << 60 << false
                               << "複数のときは、代表となる建築主の氏名とともに｢他○名｣と記入（例：建築太郎、他2名）";
    QTest::newRow("designer picker") << "Sub010001" << "cmdS002002017" << "選　択" << "choice52a" << "" << "" << 0
                                     << false << Picker;
    QTest::newRow("designer grade") << "Sub010001" << "S002002017" << "" << "" << "TBL_SHIKAKU" << "" << 0 << false
                                    << "1級、2級、木造の資格の別を記入";
    QTest::newRow("office prefecture") << "Sub010001" << "S002002022" << "" << "" << "TBL_TOUROKU2" << "" << 0
                                       << false << "登録した都道府県の知事（○○知事）を記入";
    QTest::newRow("licence number") << "Sub010001" << "S002002019" << "" << "" << "" << "general" << 30 << true
                                    << "登録番号を算用数字で記入";
    QTest::newRow("designer") << "Sub010001" << "S000008" << "" << "" << "" << "" << 30 << false
                              << "通常は管理建築士の氏名を記入";
    QTest::newRow("office") << "Sub010001" << "S000009" << "" << "" << "" << "" << 60 << false
                            << "会社名を記入（例：ホロテ設計株式会社）";
    QTest::newRow("applicant 8 to master") << "Sub010002" << "regS002003031" << "マスター追加" << "regist61a" << ""
                                           << "" << 0 << false << addHelp;
    QTest::newRow("applicant 8 telephone") << "Sub010002" << "S002003035" << "" << "" << "" << "" << 16 << false
                                           << "算用数字で記入（例：03-1234-****）";
    // Page n of Sub010003 belongs to building n + 1, so 007 is building 8. familiesAgree relies on
    // the same pairing.
    QTest::newRow("designer of building 8") << "Sub010003007" << "cmdS002004007002" << "選　択" << "choice52a" << ""
                                            << "" << 0 << false << Picker;
    QTest::newRow("its office number") << "Sub010003007" << "S002004007008" << "" << "" << "" << "general" << 30
                                       << true << "登録番号を算用数字で記入";
    QTest::newRow("other districts") << "Sub010005" << "S002006012" << "" << "" << "" << "" << 60 << false
                                     << "建築物の敷地が存する【3】欄に掲げる地域以外の区域、地域、地区又は街区を記入";
    QTest::newRow("zoning picker") << "Sub010005" << "cmdS002006026" << "選　択" << "" << "" << "" << 0 << false
                                   << Picker;
    QTest::newRow("housing total") << "Sub010005" << "S002006058" << "" << "calc0A" << "" << "0.000" << 10 << true
                                   << "(④)＋(⑤)";
    QTest::newRow("other matters") << "Sub010005" << "S010005002" << "" << "" << "" << "" << 80 << false
                                   << "第二面に書き表せない事項で特に許可を受けようとする事項を記入";
    QTest::newRow("structure") << "Sub010019" << "S002016001019" << "" << "" << "TBL_KOUZOU" << "" << 26 << false
                               << "木、鉄骨、鉄筋コンクリート、鉄骨鉄筋コンクリートなど";
    // This caption has no full-width space, unlike the other pickers in this table. The comparison
    // is exact, so the two spellings are not interchangeable.
    QTest::newRow("structure picker") << "Sub010019" << "cmdS002016001020" << "選択" << "" << "" << "" << 0 << false
                                      << Picker;
    QTest::newRow("existing") << "Sub010019" << "S010019001" << "既設" << "" << "" << "" << 0 << false
                              << "棟単位の工事の種類を記入";
    QTest::newRow("eaves") << "Sub010019" << "S002016001027" << "" << "" << "" << "0.00" << 8 << true
                           << "地盤面からの軒高";
    // The general format does not imply right alignment: this field is aligned left, the licence
    // number above right. Hence the separate column.
    QTest::newRow("floor") << "Sub010019" << "S010019006" << "" << "" << "" << "general" << 6 << false
                           << "建築基準法48条第1～12項の規定による許可を申請する場合、最上階から下の階へ順に用途別の床面積を記入";
    QTest::newRow("third face's other part") << "Sub010019" << "S010019010" << "" << "calc20" << "" << "0.000" << 10
                                             << true << "申請部分の面積";
    QTest::newRow("remarks") << "Sub010006" << "S010006135" << "" << "" << "" << "" << 60 << false
                             << "高床式住宅の場合に記入";
    QTest::newRow("sheet's other part") << "Sub010007" << "S010007019" << "" << "calc20" << "" << "0.000" << 10 << true
                                        << "既存部分の面積";
}

// Captions, Tags, tables, formats, lengths and help lines as the sheets have them.
void TestPagesPermit::controls()
{
    QFETCH(QString, page);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, tag);
    QFETCH(QString, member);
    QFETCH(QString, format);
    QFETCH(int, len);
    QFETCH(bool, right);
    QFETCH(QString, tip);
    const ControlLayout* c = layout(page).control(name);
    // Everything below dereferences the pointer, so a missing control has to end this row here.
    // The remaining rows still run.
    QVERIFY(c);
    QCOMPARE(c->caption, caption);
    QCOMPARE(c->tag, tag);
    QCOMPARE(c->dataMember, member);
    // An empty format column means type -1, the word general means 0, and a number format such as
    // 0.000 means 1. Only type 1 has a text to compare.
    QCOMPARE(c->dataFormat.type, format.isEmpty() ? -1 : format == QLatin1String("general") ? 0 : 1);
    if (c->dataFormat.type == 1)
        QCOMPARE(c->dataFormat.text, format);
    QCOMPARE(c->maxLength, len);
    QCOMPARE(c->alignment, right ? 1 : 0);
    QCOMPARE(c->toolTipText, tip);
}

// The second face: every field and button in reading order from 0 to 82, the
// eleven computed totals and ratios read-only, the site areas summing without
// the construction notice's copy, and the totals starting the ratio chain.
void TestPagesPermit::secondFaceIsTheSiteSheet()
{
    const PageLayout& p = layout(QStringLiteral("Sub010005"));
    int count = 0;
    QCOMPARE(runOfTabs(p, &count), QString());
    QCOMPARE(count, 83);
    // The run check says nothing about which control holds which position, so both ends are
    // checked by name.
    QCOMPARE(focusOrder(p).first(), QStringLiteral("S000004"));
    QCOMPARE(focusOrder(p).last(), QStringLiteral("S010005004"));

    // Keys are the last three digits of an S002006 id. From 53 to 67 they go in threes, a calc10
    // field, a calc20 field and a computed one, as in 56, 57 and 58. Items 52, 68 and 69 are
    // computed as well but must have no tag.
    const QMap<int, QString> tags{{15, "calc18"}, {16, "calc28"}, {17, "calc38"}, {18, "calc48"}, {19, "calc19"},
        {20, "calc29"}, {21, "calc39"}, {22, "calc49"}, {35, "calc1F"}, {36, "calc2F"}, {49, "calc10"}, {50, "calc20"},
        {51, "calc0F"}, {52, ""}, {53, "calc10"}, {54, "calc20"}, {55, "calc0D"}, {56, "calc10"}, {57, "calc20"},
        {58, "calc0A"}, {59, "calc10"}, {60, "calc20"}, {61, "calc07"}, {62, "calc10"}, {63, "calc20"},
        {64, "calc04"}, {65, "calc10"}, {66, "calc20"}, {67, "calc01"}, {68, ""}, {69, ""}};
    const QSet<int> computed{35, 36, 51, 52, 55, 58, 61, 64, 67, 68, 69};
    // Comparing whole sets catches both errors, a computed item left editable and an ordinary
    // field made read-only.
    QSet<QString> readOnly;
    for (const ControlLayout& c : p.controls) {
        if (c.readOnlyLook)
            readOnly.insert(c.name);
        // Look and behaviour must agree on every control of the page: what looks read-only is
        // disabled, and nothing else is.
        QVERIFY2(c.enabled == !c.readOnlyLook, qPrintable(c.name));
    }
    QSet<QString> expected;
    for (int item : computed)
        expected.insert(QStringLiteral("S002006") + three(item));
    QCOMPARE(readOnly, expected);
    for (auto it = tags.cbegin(); it != tags.cend(); ++it)
        QCOMPARE(p.control(QStringLiteral("S002006") + three(it.key()))->tag, it.value());
}

void TestPagesPermit::thirdFaceRows_data()
{
    QTest::addColumn<int>("building");
    for (int i = 1; i <= 8; ++i)
        QTest::addRow("building %d", i) << i;
}

// A third face: the serial number read-only at tab 0, the shared ids of the
// building's code, 25 use rows of 区分, code, name, two areas and their
// read-only total, floor fields on the first row of each floor, tabs 0 to 173.
void TestPagesPermit::thirdFaceRows()
{
    QFETCH(int, building);
    // The fetched variable hides the function of the same name, so the call needs the leading
    // colons.
    const Building b = ::building(building);
    const PageLayout& p = layout(QStringLiteral("Sub010") + b.face);
    QCOMPARE(int(p.controls.size()), building == 1 ? 212 : 214);
    // For building 2 own is S010008 and shared is S002008001; for building 1 they are S010006 and
    // S002007001. Three more digits complete an id, giving 10 and 13 characters.
    const QString own = QStringLiteral("S010") + b.face;
    const QString shared = QStringLiteral("S002") + b.code + QStringLiteral("001");

    const QStringList order = focusOrder(p);
    QCOMPARE(order.size(), 174);
    // The 174 entries are 15 at the head, 150 for 25 rows of one button and five fields, five
    // floor fields and four closing fields. The serial number is among them although it is
    // disabled, so focusOrder does not leave out disabled fields.
    QStringList expected{shared + "001"};
    for (int k = 12; k <= 18; ++k)
        expected << shared + three(k);
    expected << own + "001" << shared + "019" << "cmd" + shared + "019" << shared + "020" << "cmd" + shared + "020"
             << shared + "026" << shared + "027";
    for (int r = 0; r < 25; ++r) {
        // A row takes five ids: row 0 has 007 to 011 and row 24 has 127 to 131, just before the
        // closing fields at 132.
        const int base = 7 + 5 * r;
        // A floor spans four rows, so rows 0, 4, 8, 12 and 16 bring in 002 to 006. Rows 20 and 24
        // also divide by 4 but have no floor field, hence the upper limit.
        if (r < 20 && r % 4 == 0)
            expected << own + three(2 + r / 4);
        for (int k = 0; k < 5; ++k) {
            // The button shares the id of the row's first field and comes right before it.
            if (k == 0)
                expected << "cmd" + own + three(base);
            expected << own + three(base + k);
        }
    }
    expected << own + "132" << own + "133" << own + "134" << own + "135";
    QCOMPARE(order, expected);
    int count = 0;
    QCOMPARE(runOfTabs(p, &count), QString());
    QCOMPARE(count, 174);

    for (const ControlLayout& c : p.controls) {
        // The totals are 011, 016 and so on to 131. The lower bound matters because 001 and 006
        // also leave a remainder of 0. Button names start with cmd, so they do not match own.
        const bool grey = c.name == shared + "001" || (c.name.startsWith(own) && c.name.size() == 10
            && c.name.mid(7).toInt() >= 11 && c.name.mid(7).toInt() <= 131 && (c.name.mid(7).toInt() - 11) % 5 == 0);
        QVERIFY2(c.readOnlyLook == grey && c.enabled == !grey, qPrintable(c.name));
    }
    for (int r = 0; r < 25; ++r) {
        const int base = 7 + 5 * r;
        QCOMPARE(p.control("cmd" + own + three(base))->caption, QStringLiteral("区分"));
        QCOMPARE(p.control(own + three(base))->maxLength, 6);
        QCOMPARE(p.control(own + three(base + 1))->maxLength, 20);
        QCOMPARE(p.control(own + three(base + 2))->tag, QStringLiteral("calc10"));
        QCOMPARE(p.control(own + three(base + 3))->tag, QStringLiteral("calc20"));
        QCOMPARE(p.control(own + three(base + 4))->tag, QString());
        QCOMPARE(p.control(own + three(base + 4))->toolTipText, QStringLiteral("合計"));
    }
    // Building 1 has the main face and the others numbered attachments. 0xFF10 is the full-width
    // zero, so building 2 shows １ and building 8 shows ７; the sum works for a single digit only.
    const ControlLayout* title = p.control(QStringLiteral("Label1"));
    QVERIFY(title);
    QCOMPARE(title->caption, building == 1 ? QStringLiteral("【1.番号】")
                                           : QStringLiteral("（許可申請書：第三面別紙%1）").arg(QChar(0xFF10 + building - 1)));
}

void TestPagesPermit::floorAreaSheets_data()
{
    QTest::addColumn<int>("building");
    QTest::addColumn<bool>("continuation");
    for (int i = 1; i <= 8; ++i) {
        QTest::addRow("building %d", i) << i << false;
        QTest::addRow("building %d, continuation", i) << i << true;
    }
}

// The floor-area sheets: slots 1 to 8 (the continuation 9 to 15), four use
// rows a slot with their totals, help lines on slots 1 to 5 (9 and 10) only,
// the labels after every field in tab order.
void TestPagesPermit::floorAreaSheets()
{
    QFETCH(int, building);
    QFETCH(bool, continuation);
    const QString own = QStringLiteral("S010") + ::building(building).floors;
    const PageLayout& p = layout(QStringLiteral("Sub010") + ::building(building).floors + (continuation ? "_2" : ""));
    QCOMPARE(int(p.controls.size()), continuation ? 189 : 217);
    // Both sheets share one id prefix and one numbering. Slot fields are 001 to 015, and the ids
    // of the use rows begin after them at 016.
    const int first = continuation ? 9 : 1;
    const int last = continuation ? 15 : 8;
    QStringList expected;
    for (int s = first; s <= last; ++s) {
        const bool tips = continuation ? s <= 10 : s <= 5;
        expected << own + three(s);
        // This works both ways: a missing help line fails on the slots that need one, and a stray
        // one fails on the others.
        QCOMPARE(p.control(own + three(s))->toolTipText.isEmpty(), !tips);
        QCOMPARE(p.control(own + three(s))->dataFormat.type, 0);
        // Use rows count from 1 through both sheets, four to a slot: slot 1 has rows 1 to 4, slot
        // 9 has rows 33 to 36. Row 1 starts at id 016 and row 60 ends at 315, so no id is used on
        // both sheets.
        for (int r = 4 * s - 3; r <= 4 * s; ++r) {
            const int k = 11 + 5 * r;
            expected << "cmd" + own + three(k);
            for (int j = 0; j < 5; ++j) {
                expected << own + three(k + j);
                QCOMPARE(p.control(own + three(k + j))->toolTipText.isEmpty(), !tips);
            }
            QCOMPARE(p.control(own + three(k + 2))->tag, QStringLiteral("calc10"));
            QCOMPARE(p.control(own + three(k + 3))->tag, QStringLiteral("calc20"));
            QVERIFY(p.control(own + three(k + 4))->readOnlyLook);
            QVERIFY(!p.control(own + three(k + 4))->enabled);
            QCOMPARE(p.control(own + three(k + 4))->dataFormat.text, QStringLiteral("0.000"));
        }
    }
    // A slot contributes its own field and four rows of six, 25 entries, which makes 200 on the
    // first sheet and 175 on the continuation.
    QCOMPARE(focusOrder(p), expected);
    int count = 0;
    QCOMPARE(runOfTabs(p, &count), QString());
    QCOMPARE(count, int(expected.size()));
}

// The members of each family differ only by their codes.
void TestPagesPermit::familiesAgree()
{
    for (int i = 3; i <= 8; ++i) {
        const Building b = building(i);
        const Building two = building(2);
        // The pairs name the texts that may differ and a placeholder for each. Building 3's
        // S002009, S010010 and ２ must therefore match building 2's S002008, S010008 and １.
        // Building 1 is compared separately below because its face is laid out differently.
        QCOMPARE(signatures(layout("Sub010" + b.face), {{"S002" + b.code, "<c>"}, {"S010" + b.face, "<p>"},
                     {QString(QChar(0xFF10 + i - 1)), "<m>"}}),
            signatures(layout("Sub010" + two.face),
                {{"S002" + two.code, "<c>"}, {"S010" + two.face, "<p>"}, {QStringLiteral("１"), "<m>"}}));
        for (const char* suffix : {"", "_2"})
            QCOMPARE(signatures(layout("Sub010" + b.floors + suffix), {{"S010" + b.floors, "<f>"}}),
                signatures(layout("Sub010" + two.floors + suffix), {{"S010" + two.floors, "<f>"}}));
    }
    // Page n carries the code of building n + 1, so 002 goes with code 009 and 007 with 019. Page
    // 001, with building 2's code 008, is the pattern.
    for (int n = 2; n <= 7; ++n)
        QCOMPARE(signatures(layout("Sub010003" + three(n)), {{"S002004" + three(n), "<n>"}, {"S002" + building(n + 1).code, "<c>"}}),
            signatures(layout("Sub010003001"), {{"S002004001", "<n>"}, {"S002008", "<c>"}}));
    // Building 1's face is building 2's without the title, 615 twips higher.
    const PageLayout& face1 = layout("Sub010006");
    const PageLayout& face2 = layout("Sub010008");
    for (const ControlLayout& c : face1.controls) {
        if (c.kind == ControlKind::Label || c.kind == ControlKind::Line)
            continue;
        QString other = c.name;
        // Replacing inside the name keeps the cmd prefix and the last digits: cmdS010006007 is
        // looked up as cmdS010008007.
        other.replace(QStringLiteral("S002007"), QStringLiteral("S002008")).replace(QStringLiteral("S010006"), QStringLiteral("S010008"));
        QVERIFY2(face2.control(other)->geometry.top() - c.geometry.top() == 615, qPrintable(c.name));
    }
    QStringList first = signatures(layout("Sub010006"), {{"S002007", "<c>"}, {"S010006", "<p>"}});
    QStringList second = signatures(layout("Sub010008"), {{"S002008", "<c>"}, {"S010008", "<p>"}});
    // Building 2's first entry has no partner on building 1's face. Dropping it lines the lists
    // up, and their sizes must agree before one index reads both.
    second.removeFirst();
    QCOMPARE(first.size(), second.size());
    for (qsizetype k = 0; k < first.size(); ++k) {
        // Labels count towards the size but their entries are not compared.
        if (!first[k].startsWith(QLatin1String("label")))
            QCOMPARE(first[k], second[k]);
    }
}

// No test opens a window, so a main without a GUI application is enough. The .moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestPagesPermit)
#include "tst_pages_permit.moc"
