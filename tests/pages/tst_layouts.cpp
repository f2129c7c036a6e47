#include "pages/LayoutLoader.h"
#include "pages/LayoutValidator.h"
#include "pages/PlanNotice.h"
#include "pages/RowPlacement.h"

#include <QFile>
#include <QSet>
#include <QTest>

using namespace q3;

namespace {

// One page from a layout file text; fails the test on a load error.
std::vector<PageLayout> load(const QByteArray& json, QStringList* errors = nullptr)
{
    std::vector<PageLayout> pages;
    QStringList local;
    LayoutLoader::parse(json, QStringLiteral("test.json"), &pages, errors ? errors : &local);
    if (!errors && !local.isEmpty())
        qWarning() << local;
    return pages;
}

QByteArray page(const QByteArray& controls, const QByteArray& extra = QByteArray())
{
    return R"({"pages": [{"page": "Sub999001", "size": [12060, 3000], "tag": "KS999/")" + extra + R"(, "controls": [)"
        + controls + "]}]}";
}

struct RootRow {
    int tab;
    const char* name;
    const char* kind;
    const char* caption;
    const char* tag;
    int len;
    const char* tip;
};

const char* const ownerTip = "[建築主]ボタンのクリックで、マスターデータの新規登録や選択ができる";
const char* const agentTip = "[代理者]ボタンのクリックで、マスターデータの新規登録や選択ができる";
const char* const headTip = "[代表]ボタンのクリックで、マスターデータの新規登録や選択ができる";
const char* const otherTip = "[その他]ボタンのクリックで、マスターデータの新規登録や選択ができる";
const char* const contractorTip = "[工事施工者]ボタンのクリックで、マスターデータの新規登録や選択ができる";

// The fields and buttons of Sub000 in tab order.
const RootRow sub000[] = {
    {0, "S000002", "text", "", "", 60, "フリガナを記入"},
    {1, "S000003", "text", "", "", 60, "建物名または工事名を記入"},
    {2, "S000004", "text", "", "", 60, "地名地番を記入"},
    {3, "cmdS000005", "button", "建築主", "choice01", 0, ownerTip},
    {4, "S000005", "text", "", "", 60, ""},
    {5, "cmdS000006", "button", "代理者", "choice15", 0, agentTip},
    {6, "S000006", "text", "", "", 30, ""},
    {7, "S000007", "text", "", "", 30, ""},
    {8, "cmdS000008", "button", "代表", "choice12", 0, headTip},
    {9, "S000008", "text", "", "", 30, ""},
    {10, "S000009", "text", "", "", 30, ""},
    {11, "cmdS000010", "button", "その他", "choice12a", 0, otherTip},
    {12, "S000010", "text", "", "", 30, ""},
    {13, "S000011", "text", "", "", 30, ""},
    {14, "cmdS000012", "button", "その他", "choice12b", 0, otherTip},
    {15, "S000012", "text", "", "", 30, ""},
    {16, "S000013", "text", "", "", 30, ""},
    {17, "cmdS000014", "button", "その他", "choice12c", 0, otherTip},
    {18, "S000014", "text", "", "", 30, ""},
    {19, "S000015", "text", "", "", 30, ""},
    {20, "cmdS000016", "button", "代表", "choice14", 0, headTip},
    {21, "S000016", "text", "", "", 30, ""},
    {22, "S000017", "text", "", "", 30, ""},
    {23, "cmdS000018", "button", "その他", "choice14a", 0, otherTip},
    {24, "S000018", "text", "", "", 30, ""},
    {25, "S000019", "text", "", "", 30, ""},
    {26, "cmdS000020", "button", "その他", "choice14b", 0, otherTip},
    {27, "S000020", "text", "", "", 30, ""},
    {28, "S000021", "text", "", "", 30, ""},
    {29, "cmdS000022", "button", "その他", "choice14c", 0, otherTip},
    {30, "S000022", "text", "", "", 30, ""},
    {31, "S000023", "text", "", "", 30, ""},
    {32, "cmdS000024", "button", "代表", "choice13", 0, headTip},
    {33, "S000024", "text", "", "", 30, ""},
    {34, "S000025", "text", "", "", 30, ""},
    {35, "cmdS000026", "button", "その他", "choice13a", 0, otherTip},
    {36, "S000026", "text", "", "", 30, ""},
    {37, "S000027", "text", "", "", 30, ""},
    {38, "cmdS000028", "button", "その他", "choice13b", 0, otherTip},
    {39, "S000028", "text", "", "", 30, ""},
    {40, "S000029", "text", "", "", 30, ""},
    {41, "cmdS000030", "button", "その他", "choice13c", 0, otherTip},
    {42, "S000030", "text", "", "", 30, ""},
    {43, "S000031", "text", "", "", 30, ""},
    {44, "cmdS000032", "button", "工事施工者", "choice16", 0, contractorTip},
    {45, "S000032", "text", "", "", 30, ""},
    {46, "S000033", "text", "", "", 30, ""},
};

} // namespace

class TestLayouts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyPageLoadsAndValidates();
    void totalsOfAllPages();
    void rootPage_data();
    void rootPage();
    void fallbackPage();
    void fieldIds_data();
    void fieldIds();
    void faultsFound_data();
    void faultsFound();
    void loadErrors_data();
    void loadErrors();
    void familiesExpand();
    void familyMembersAsRecords();
    void tabsFollowAndLabelsComeLast();
    void rowsPlaceControls();
    void eachRepeatsControls();
    void optionalProperties_data();
    void optionalProperties();
    void copiesReadOnly();
    void screenOnlyControls();
    void helpLinesByCaption();
    void groupsGiveHelpLines();
    void planNotice_data();
    void planNotice();
    void readmeExampleLoads();
};

// Every compiled-in page: loaded without error, states its counts, and keeps
// the rules of the validator. A page added to data/pages/ is checked here.
void TestLayouts::everyPageLoadsAndValidates()
{
    const PageLayouts& all = PageLayouts::instance();
    QCOMPARE(all.errors(), QStringList());
    QVERIFY(all.names().contains(QStringLiteral("SubNone")));
    QStringList problems;
    for (const PageLayout& p : all.layouts()) {
        if (p.expected.isEmpty())
            problems << p.name + QStringLiteral(": states no control counts (\"expect\")");
        problems << validateLayout(p);
    }
    QCOMPARE(problems, QStringList());
}

// The controls of all 409 pages add up to the stated totals, but for the
// static texts and rulings of the sheets stated field by field (the second
// face and its other designers draw no ruling): as written, the pages hold
// 207 labels more and 75 lines fewer than the stated totals.
void TestLayouts::totalsOfAllPages()
{
    const PageLayouts& all = PageLayouts::instance();
    QCOMPARE(int(all.layouts().size()), 409);
    QMap<QString, int> totals;
    for (const PageLayout& p : all.layouts()) {
        for (const ControlLayout& c : p.controls)
            ++totals[kindKey(c.kind)];
    }
    const QMap<QString, int> stated{{"text", 19318}, {"combo", 436}, {"check", 1843}, {"button", 2677}, {"image", 2},
        {"label", 16466 + 207}, {"line", 2274 - 75}};
    QCOMPARE(totals, stated);
}

void TestLayouts::rootPage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("owners"); // owner rows after the first
    QTest::addColumn<int>("texts");
    QTest::addColumn<int>("buttons");
    QTest::newRow("Sub000") << "Sub000" << 10665 << 0 << 32 << 15;
    QTest::newRow("Sub000_1") << "Sub000_1" << 13005 << 5 << 37 << 20;
    QTest::newRow("Sub000_2") << "Sub000_2" << 13995 << 7 << 39 << 22;
}

// The three root pages exactly as stated: size, counts, every field and
// button with its tab position, and the owner rows that shift the others.
void TestLayouts::rootPage()
{
    QFETCH(QString, name);
    QFETCH(int, height);
    QFETCH(int, owners);
    QFETCH(int, texts);
    QFETCH(int, buttons);
    const PageLayout* p = PageLayouts::instance().find(name);
    QVERIFY(p);
    QCOMPARE(p->width, 10080);
    QCOMPARE(p->height, height);
    QCOMPARE(p->tag, QString());
    QVERIFY(p->keyPreview);
    QCOMPARE(p->count(ControlKind::TextBox), texts);
    QCOMPARE(p->count(ControlKind::CommandButton), buttons);
    QCOMPARE(p->count(ControlKind::Label), 17);
    QCOMPARE(int(p->controls.size()), texts + buttons + 17);

    const bool tips = owners == 0;
    const int shift = 2 * owners;
    for (const RootRow& r : sub000) {
        const ControlLayout* c = p->control(QString::fromUtf8(r.name));
        QVERIFY2(c, r.name);
        const int tab = r.tab <= 4 ? r.tab : r.tab + shift;
        QCOMPARE(c->tabIndex, tab);
        QCOMPARE(kindKey(c->kind), QString::fromUtf8(r.kind));
        QCOMPARE(c->caption, QString::fromUtf8(r.caption));
        QCOMPARE(c->tag, QString::fromUtf8(r.tag));
        QCOMPARE(c->maxLength, r.len);
        QCOMPARE(c->toolTipText, tips ? QString::fromUtf8(r.tip) : QString());
        // Only the first three fields are typed here; the party rows are copies.
        const bool typed = r.tab <= 2 || c->kind == ControlKind::CommandButton;
        QCOMPARE(c->enabled, typed);
        QCOMPARE(c->readOnlyLook, !typed);
        QCOMPARE(c->alignment, 0);
        QCOMPARE(c->dataFormat.type, -1);
    }
    static const char* const ownerTags[]
        = {"choice01a", "choice01b", "choice01c", "choice01d", "choice01e", "choice01f", "choice01g"};
    for (int i = 0; i < 7; ++i) {
        const QString id = QStringLiteral("S%1").arg(34 + i, 6, 10, QLatin1Char('0'));
        const ControlLayout* field = p->control(id);
        const ControlLayout* button = p->control(QStringLiteral("cmd") + id);
        QCOMPARE(field != nullptr, i < owners);
        QCOMPARE(button != nullptr, i < owners);
        if (i < owners) {
            QCOMPARE(button->tabIndex, 5 + 2 * i);
            QCOMPARE(button->caption, QStringLiteral("建築主"));
            QCOMPARE(button->tag, QString::fromUtf8(ownerTags[i]));
            QCOMPARE(field->tabIndex, 6 + 2 * i);
            QCOMPARE(field->maxLength, 60);
            QVERIFY(field->readOnlyLook && !field->enabled);
        }
    }
    QStringList labels;
    int tab = 47 + shift;
    for (const ControlLayout& c : p->controls) {
        if (c.kind == ControlKind::Label) {
            labels << c.caption;
            QCOMPARE(c.tabIndex, tab++);
        }
    }
    QCOMPARE(labels.join(QLatin1Char(' ')),
        QStringLiteral("ﾌﾘｶﾞﾅ 建物名等 地名地番 氏名 氏名 会社名 設計者 氏名 会社名 意見者 氏名 会社名 工事監理者 氏名 "
                       "会社名 氏名 会社名"));

    // Rows run top to bottom in the order of the fields.
    int lastTop = -1;
    for (const ControlLayout& c : p->controls) {
        if (c.kind == ControlKind::TextBox) {
            QVERIFY2(c.geometry.top() >= lastTop, qPrintable(c.name));
            lastTop = c.geometry.top();
        }
    }
    // A field and the label before it share a row; names and companies align in columns.
    QCOMPARE(p->control(QStringLiteral("S000003"))->geometry.center().y(), p->controls[2].geometry.center().y());
    QCOMPARE(
        p->control(QStringLiteral("S000008"))->geometry.left(), p->control(QStringLiteral("S000032"))->geometry.left());
    QCOMPARE(
        p->control(QStringLiteral("S000009"))->geometry.left(), p->control(QStringLiteral("S000033"))->geometry.left());
}

void TestLayouts::fallbackPage()
{
    const PageLayout* p = PageLayouts::instance().find(QStringLiteral("SubNone"));
    QVERIFY(p);
    QCOMPARE(p->width, 3795);
    QCOMPARE(p->height, 645);
    QCOMPARE(p->tag, QString());
    QVERIFY(!p->keyPreview);
    QCOMPARE(int(p->controls.size()), 1);
    const ControlLayout& label = p->controls.front();
    QCOMPARE(label.kind, ControlKind::Label);
    QCOMPARE(label.name, QStringLiteral("Label1"));
    QCOMPARE(label.caption, QStringLiteral("β版ではこの機能は搭載されておりません。"));
    QCOMPARE(label.geometry, QRect(240, 240, 3375, 195));
    QCOMPARE(label.foreColor, 255);
}

void TestLayouts::fieldIds_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("valid");
    for (const char* id : {"S000003", "S001038", "S002001005", "S002007001028", "SO002007002002001", "SN001001",
             "ST002002014", "SB004002001003", "T002001001", "SO002001001"})
        QTest::newRow(id) << QString::fromLatin1(id) << true;
    for (const char* id : {"S000", "S002001", "S000003001", "S0020010", "SX002001001", "T00200100", "s000003",
             "S002001001001001001", "cmdS000005", "S00000A"})
        QTest::newRow(id) << QString::fromLatin1(id) << false;
}

void TestLayouts::fieldIds()
{
    QFETCH(QString, id);
    QFETCH(bool, valid);
    QCOMPARE(isFieldId(id), valid);
}

void TestLayouts::faultsFound_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("problem");
    QTest::newRow("name twice") << page(R"({"text": "S999001001", "tab": 0}, {"text": "S999001001", "tab": 1})")
                                << "name S999001001 used twice";
    QTest::newRow("tab twice") << page(R"({"text": "S999001001", "tab": 0}, {"label": "a", "tab": 0})")
                               << "tab 0 held by S999001001 and Label1";
    QTest::newRow("no field id") << page(R"({"text": "Text1"})") << "Text1 is no field id";
    QTest::newRow("check no id") << page(R"({"check": "chk1", "caption": "有"})") << "chk1 is no field id";
    QTest::newRow("button name") << page(R"({"button": "btnOk"})") << "button btnOk is not named cmd or reg";
    QTest::newRow("button target") << page(R"({"button": "cmdS999001002"})")
                                   << "button cmdS999001002 serves no field of the page";
    QTest::newRow("image pair") << page(R"({"text": "S999001001"}, {"image": "P999001001"})")
                                << "image P999001001 has no PICTURE field S999001001";
    QTest::newRow("number format") << page(R"({"text": "S999001001", "format": ""})")
                                   << "S999001001 is a number field without a format";
    QTest::newRow("outside") << page(R"({"label": "a", "at": [12000, 100, 600, 240]})")
                             << "Label1 lies outside the page (12000, 100, 600 × 240)";
    QTest::newRow("below") << page(R"({"label": "a", "at": [0, 2900, 600, 240]})") << "Label1 lies outside the page";
    QTest::newRow("counts") << page(R"({"text": "S999001001"})", R"(, "expect": {"text": 2})")
                            << "1 text controls, expected 2";
    QTest::newRow("line tab") << page(R"({"line": [0, 10, 100, 10], "tab": 3})")
                              << "Line1 is a line and takes no tab position";
}

void TestLayouts::faultsFound()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, problem);
    const std::vector<PageLayout> pages = load(json);
    QCOMPARE(int(pages.size()), 1);
    const QStringList problems = validateLayout(pages.front());
    QVERIFY2(problems.join(QLatin1Char('\n')).contains(problem), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestLayouts::loadErrors_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("error");
    QTest::newRow("syntax") << QByteArray("{\"pages\": [\n{\"page\": \"Sub1\",\n \"size\": [1 2]}]}") << "test.json:3:";
    QTest::newRow("no pages") << QByteArray(R"({"page": "Sub1"})") << "no \"pages\" list";
    QTest::newRow("unknown property") << page(R"({"text": "S999001001", "lenght": 3})")
                                      << "control 1: unknown property \"lenght\"";
    QTest::newRow("two kinds") << page(R"({"text": "S999001001", "label": "x"})") << "control 1 has two kinds";
    QTest::newRow("no kind") << page(R"({"caption": "x"})") << "control 1 has no kind";
    QTest::newRow("unknown token") << page(R"({"text": "S999001<item>"})") << "unknown parameter <item>";
    QTest::newRow("bad number") << page(R"({"text": "S999001001", "len": "ten"})") << "S999001001 len must be a whole";
    QTest::newRow("unnamed field") << page(R"({"text": ""})") << "control 1 (text) has no name";
    QTest::newRow("uneven params") << QByteArray(
        R"({"pages": [{"page": "Sub<a>", "params": {"a": ["1", "2"], "b": ["1"]}, "size": [1, 1],
                          "controls": []}]})")
                                   << "lists of one group must have the same length";
    QTest::newRow("group property") << page(R"({"tip": "x", "tips": false, "controls": []})")
                                    << "control 1: unknown property \"tips\"";
    QTest::newRow("alias of no caption") << QByteArray(R"({"helpLines": {"button": {"選　択": "選ぶ"},
                                                "aliases": {"選択": "選 択"}}, "pages": []})")
                                         << "help line of 選択: no caption 選 択";
    QTest::newRow("alias of a caption with a line") << QByteArray(R"({"helpLines": {"button": {"選　択": "選ぶ",
                                                "選択": "選ぶ"}, "aliases": {"選択": "選　択"}}, "pages": []})")
                                                    << "help line of 選択 defined twice";
    QTest::newRow("optional token within a text")
        << page(R"({"text": "S999001001", "tip": "第<n?>号"})") << "unknown parameter <n?>";
    QTest::newRow("unknown token in each")
        << page(R"({"each": {"r": "1..2"}, "controls": [{"text": "S999001<item>", "at": [0, "<r>", 100]}]})")
        << "unknown parameter <item>";
    QTest::newRow("bad range") << page(R"({"each": {"r": "3..1"}, "controls": []})") << "each: params: r must be";
    QTest::newRow("page property") << page("", R"(, "heigth": 3)") << "unknown page property \"heigth\"";
    QTest::newRow("members no list") << QByteArray(R"({"pages": [{"page": "Sub<a>", "members": {"a": "1"}, "size": [1, 1],
                          "controls": []}]})") << "members must be a list of records";
    QTest::newRow("member list value") << QByteArray(R"({"pages": [{"page": "Sub<a>", "members": [{"a": ["1", "2"]}],
                          "size": [1, 1], "controls": []}]})") << "members: a must be a text, a number or a flag";
    QTest::newRow("copy of a page name") << page("", R"(, "copy": "Sub002006")") << "copy must be true, false or";
    QTest::newRow("copy property") << page("", R"(, "copy": {"tips": ""})") << "copy: unknown property \"tips\"";
}

void TestLayouts::loadErrors()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, error);
    QStringList errors;
    std::vector<PageLayout> pages;
    QVERIFY(!LayoutLoader::parse(json, QStringLiteral("test.json"), &pages, &errors));
    QVERIFY2(errors.join(QLatin1Char('\n')).contains(error), qPrintable(errors.join(QLatin1Char('\n'))));
    QVERIFY(pages.empty());
}

// A family over buildings and floors gives one page per pair, every name,
// id, tag and stated number substituted.
void TestLayouts::familiesExpand()
{
    QFile file(QStringLiteral(Q3_TEST_DATA_DIR "/pages/family.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::vector<PageLayout> pages = load(file.readAll());
    QCOMPARE(int(pages.size()), 8 * 20 + 3);
    QSet<QString> names;
    for (const PageLayout& p : pages) {
        names.insert(p.name);
        QCOMPARE(validateLayout(p), QStringList());
    }
    QCOMPARE(names.size(), int(pages.size()));

    const PageLayout& first = pages.front();
    QCOMPARE(first.name, QStringLiteral("Sub002007003"));
    QCOMPARE(first.tag, QStringLiteral("KS012_01_01/KT006_01_01"));
    QVERIFY(first.control(QStringLiteral("S002007003002")));
    QCOMPARE(first.control(QStringLiteral("S002007001001"))->readOnlyLook, true);
    const PageLayout& last = pages[159];
    QCOMPARE(last.name, QStringLiteral("Sub002019022"));
    QCOMPARE(last.tag, QStringLiteral("KS012_08_20/KT006_08_20"));
    QCOMPARE(last.control(QStringLiteral("cmdS002019022004"))->tag, QString());

    // Owner variants: rows present by condition, later tabs shifted, a width from a parameter.
    const PageLayout& v1 = pages[160];
    const PageLayout& v3 = pages[162];
    QCOMPARE(v1.name, QStringLiteral("Sub999001_1"));
    QVERIFY(!v1.control(QStringLiteral("S999001003")));
    QCOMPARE(v1.control(QStringLiteral("S999001009"))->tabIndex, 1);
    QCOMPARE(v3.control(QStringLiteral("S999001003"))->tabIndex, 1);
    QCOMPARE(v3.control(QStringLiteral("S999001009"))->tabIndex, 2);
    QCOMPARE(v1.control(QStringLiteral("lblTitle"))->geometry.width(), 2850);
    QCOMPARE(v3.control(QStringLiteral("lblTitle"))->geometry.width(), 2880);
    QCOMPARE(v3.expected.value(QStringLiteral("text")), 3);
}

// Members written one record each: a name a member leaves out is empty for it
// (its "if" lines drop), flags and numbers read as in lists, and the members
// combine with the groups of params, the members outermost.
void TestLayouts::familyMembersAsRecords()
{
    const std::vector<PageLayout> pages = load(R"({"pages": [{"page": "Sub99900<b><v>",
        "members": [{"v": "", "wide": true, "texts": 2}, {"v": "_2", "texts": 1, "tip": "別紙"}],
        "params": {"b": "1..2"},
        "size": [12060, 3000], "tag": "", "expect": {"text": "<texts>"}, "controls": [
            {"text": "S99900<b>001", "tip": "<tip>"},
            {"text": "S99900<b>002", "if": "<wide>"}]}]})");
    QStringList got;
    for (const PageLayout& p : pages) {
        QStringList controls;
        for (const ControlLayout& c : p.controls)
            controls << c.name + QLatin1Char('/') + c.toolTipText;
        got << p.name + QLatin1Char(':') + controls.join(QLatin1Char(' '));
        QCOMPARE(validateLayout(p), QStringList());
    }
    QCOMPARE(got,
        QStringList({QStringLiteral("Sub999001:S999001001/ S999001002/"),
            QStringLiteral("Sub999002:S999002001/ S999002002/"), QStringLiteral("Sub999001_2:S999001001/別紙"),
            QStringLiteral("Sub999002_2:S999002001/別紙")}));
}

// Tab positions: stated ones kept (check boxes whose layout order differs from
// their tab order), unstated fields follow the one before, labels come last.
void TestLayouts::tabsFollowAndLabelsComeLast()
{
    const std::vector<PageLayout> pages = load(page(R"(
        {"label": "a"},
        {"check": "S999001030", "caption": "無", "tab": 3},
        {"check": "S999001029", "caption": "有", "tab": 2},
        {"text": "S999001001", "tab": 0},
        {"button": "cmdS999001001"},
        {"label": "b"},
        {"line": ""},
        {"text": "S999001031", "tab": 4},
        {"text": "S999001032"},
        {"label": "c", "tab": 9},
        {"label": "d"})"));
    QCOMPARE(int(pages.size()), 1);
    QStringList got;
    for (const ControlLayout& c : pages.front().controls)
        got << c.name + QLatin1Char('=') + QString::number(c.tabIndex);
    QCOMPARE(got.join(QLatin1Char(' ')),
        QStringLiteral("Label1=10 S999001030=3 S999001029=2 S999001001=0 cmdS999001001=1 Label2=11 Line1=-1 "
                       "S999001031=4 S999001032=5 Label3=9 Label4=12"));
}

// Rows: labels and fields left to right, columns by name, widths from
// MaxLength, a field too wide for the page ends at its margin, rulings between
// rows, stated coordinates kept.
void TestLayouts::rowsPlaceControls()
{
    const std::vector<PageLayout> pages = load(page(R"(
        {"row": ""},
        {"label": "氏名"},
        {"text": "S999001001", "x": "field", "len": 30},
        {"label": "様"},
        {"row": "", "gap": 100},
        {"text": "S999001002", "x": 1000, "len": 200},
        {"line": ""},
        {"text": "S999001003", "at": [50, 2000, 500]},
        {"line": [0, 2500, 12000, 2500]},
        {"text": "S999001004"})",
        R"(, "columns": {"field": 1500})"));
    QCOMPARE(int(pages.size()), 1);
    const PageLayout& p = pages.front();
    const QRect label = p.controls[0].geometry;
    const QRect field = p.control(QStringLiteral("S999001001"))->geometry;
    const QRect after = p.controls[2].geometry;
    QCOMPARE(label.left(), 240);
    QCOMPARE(label.width(), RowPlacement::textWidth(QStringLiteral("氏名")) + 30);
    QCOMPARE(field, QRect(1500, 240 + 30, 30 * 100 - 60, 300));
    QCOMPARE(label.center().y(), field.center().y());
    QCOMPARE(after.left(), field.right() + 1 + 60);
    const QRect wide = p.control(QStringLiteral("S999001002"))->geometry;
    QCOMPARE(wide.top(), 240 + 360 + 100 + 30);
    QCOMPARE(wide.right() + 1, 12060 - 240);
    const ControlLayout& rule = p.controls[4];
    QCOMPARE(rule.kind, ControlKind::Line);
    QCOMPARE(rule.line, QLine(0, 240 + 360 + 100 + 360 + 60, 12000, 240 + 360 + 100 + 360 + 60));
    QCOMPARE(p.control(QStringLiteral("S999001003"))->geometry, QRect(50, 2000, 500, 300));
    QCOMPARE(p.controls[6].line, QLine(0, 2500, 12000, 2500));
    // After the ruling, a new row below it.
    QCOMPARE(p.control(QStringLiteral("S999001004"))->geometry.top(), 240 + 360 + 100 + 360 + 120 + 30);
}

// A table written once: rows whose item numbers and tops step by ranges, and
// in each row a nested repeat over its columns.
void TestLayouts::eachRepeatsControls()
{
    const std::vector<PageLayout> pages = load(page(R"(
        {"label": "室名", "at": [135, 1260, 465, 210]},
        {"each": {"a": "001..007:3", "b": "002..008:3", "c": "003..009:3", "top": "1875..2535:330"}, "controls": [
            {"text": "S999001<a>", "at": [135, "<top>", 1920], "len": 20},
            {"text": "S999001<b>", "at": [2100, "<top>", 1110], "format": "0.000"},
            {"text": "S999001<c>", "at": [3255, "<top>", 1110], "format": "0.00"},
            {"each": {"x": [5000, 6000]}, "controls": [{"label": "㎡", "at": ["<x>", "<top>", 200]}]}
        ]},
        {"text": "S999001100"})"));
    QCOMPARE(int(pages.size()), 1);
    QStringList got;
    for (const ControlLayout& c : pages.front().controls) {
        got << QStringLiteral("%1@%2,%3/%4")
                   .arg(c.kind == ControlKind::Label ? c.caption : c.name)
                   .arg(c.geometry.left())
                   .arg(c.geometry.top())
                   .arg(c.tabIndex);
    }
    QCOMPARE(got.join(QLatin1Char(' ')),
        QStringLiteral("室名@135,1260/10 S999001001@135,1875/0 S999001002@2100,1875/1 S999001003@3255,1875/2 "
                       "㎡@5000,1875/11 ㎡@6000,1875/12 S999001004@135,2205/3 S999001005@2100,2205/4 "
                       "S999001006@3255,2205/5 ㎡@5000,2205/13 ㎡@6000,2205/14 S999001007@135,2535/6 "
                       "S999001008@2100,2535/7 S999001009@3255,2535/8 ㎡@5000,2535/15 ㎡@6000,2535/16 "
                       "S999001100@240,270/9"));
    QCOMPARE(validateLayout(pages.front()), QStringList());
}

// A property written "<name?>" takes the parameter's value where a use or a
// repeat gives one, and is left out where none is given or it is empty: the
// label then follows the control before it and the button takes the page's
// width.
void TestLayouts::optionalProperties_data()
{
    QTest::addColumn<QByteArray>("with");
    QTest::addColumn<int>("eraLeft");
    QTest::addColumn<int>("buttonWidth");
    const int afterLead = 240 + RowPlacement::textWidth(QStringLiteral("第")) + 30 + 60;
    QTest::newRow("given") << QByteArray(R"({"f": "S999001001", "x": "era", "w": 600})") << 3000 << 600;
    QTest::newRow("not given") << QByteArray(R"({"f": "S999001001"})") << afterLead << 900;
    QTest::newRow("empty") << QByteArray(R"({"f": "S999001001", "x": "", "w": ""})") << afterLead << 900;
    // The repeat around the use gives x and no w.
    QTest::newRow("passed on") << QByteArray(R"({"f": "S999001001", "x": "<x?>", "w": "<w?>"})") << 3000 << 900;
}

void TestLayouts::optionalProperties()
{
    QFETCH(QByteArray, with);
    QFETCH(int, eraLeft);
    QFETCH(int, buttonWidth);
    const std::vector<PageLayout> pages = load(R"({"blocks": {"dated": {"params": {"era": "令和"}, "controls": [
            {"label": "<era>", "x": "<x?>", "if": "<era>"},
            {"text": "<f>", "len": 2, "format": "0"},
            {"button": "cmd<f>", "caption": "日付", "w": "<w?>"}]}},
        "pages": [{"page": "Sub999001", "size": [12060, 3000], "tag": "", "grid": {"widths": {"button": 900}},
                   "columns": {"era": 3000}, "controls": [
            {"each": {"x": ["era"]}, "controls": [
                {"row": ""}, {"label": "第"}, {"use": "dated", "with": )"
        + with + R"(}]}]}]})");
    QCOMPARE(int(pages.size()), 1);
    const PageLayout& p = pages.front();
    QCOMPARE(p.controls.size(), size_t(4));
    QCOMPARE(p.controls[1].caption, QStringLiteral("令和"));
    QCOMPARE(p.controls[1].geometry.left(), eraLeft);
    QCOMPARE(p.control(QStringLiteral("cmdS999001001"))->geometry.width(), buttonWidth);
    QCOMPARE(validateLayout(p), QStringList());
}

// A block used as a copy: fields read-only without their pickers, Tags and
// tab positions, buttons left out, the copy's help line on every field; the
// block's own "copy" lines state what differs. A page in copy mode keeps the
// help lines and tabs its own lines state; readonly still works on its own.
void TestLayouts::copiesReadOnly()
{
    const QByteArray block = R"({"blocks": {"party": {"params": {"tName": "氏名を記入"}, "controls": [
        {"row": "", "gap": 120, "copy": {"gap": 0}},
        {"label": "<caption>", "tip": "見出し"},
        {"button": "cmd<f>", "caption": "選　択", "tab": "<t>", "tag": "choice61a", "tip": "[選択]"},
        {"combo": "<f>", "tab": "<t+1>", "w": 1200, "member": "TBL_SHIKAKU", "tip": "資格", "copy": {"w": null, "len": 7}},
        {"text": "<f+1>", "len": 30, "tag": "calc10", "tip": "<tName>"},
        {"check": "<f+2>", "caption": "有", "tip": "該当する"},
        {"row": "", "copy": "only"},
        {"text": "<f+3>", "len": 10, "right": true, "format": "general", "copy": {"format": "0"}},
        {"label": "（別紙）", "copy": false}
    ]}}, "pages": [)";
    const QByteArray json = block
        + R"({"page": "Sub999001", "size": [12060, 3000], "tag": "", "controls": [
            {"use": "party", "with": {"f": "S999001001", "t": 0, "caption": "【建築主】"}}]},
           {"page": "Sub999002", "size": [12060, 3000], "tag": "", "controls": [
            {"text": "S999002001", "readonly": true},
            {"use": "party", "copy": {"tip": "第二面で入力する"}, "with": {"f": "S999001001", "caption": "【建築主】"}},
            {"use": "party", "copy": true, "with": {"f": "S999001011", "caption": "【他】"}}]},
           {"page": "Sub999003", "size": [12060, 3000], "tag": "", "copy": {"tip": "第三面で入力する"}, "controls": [
            {"text": "S999001001", "tab": 5, "tag": "calc10"},
            {"text": "S999001002", "tip": ""},
            {"check": "S999001003", "caption": "有", "enabled": true},
            {"button": "cmdS999001001"},
            {"use": "party", "with": {"f": "S999001011", "caption": "【他】"}}]}]})";
    const std::vector<PageLayout> pages = load(json);
    QCOMPARE(int(pages.size()), 3);
    const auto describe = [](const PageLayout& p) {
        QStringList out;
        for (const ControlLayout& c : p.controls) {
            out << QStringLiteral("%1:%2 tab%3 len%4 fmt%5/%6 %7%8%9 [%10] tag=%11 member=%12 @%13,%14,%15")
                       .arg(kindKey(c.kind), c.kind == ControlKind::Label ? c.caption : c.name)
                       .arg(c.tabIndex)
                       .arg(c.maxLength)
                       .arg(c.dataFormat.type)
                       .arg(c.dataFormat.text)
                       .arg(c.enabled ? "E" : "-", c.readOnlyLook ? "R" : "-", c.visible ? "V" : "-")
                       .arg(c.toolTipText, c.tag, c.dataMember)
                       .arg(c.geometry.left())
                       .arg(c.geometry.top())
                       .arg(c.geometry.width());
        }
        return out;
    };
    const QStringList entered = describe(pages[0]);
    QCOMPARE(entered,
        QStringList({QStringLiteral("label:【建築主】 tab5 len0 fmt-1/ E-V [見出し] tag= member= @240,420,930"),
            QStringLiteral("button:cmdS999001001 tab0 len0 fmt-1/ E-V [[選択]] tag=choice61a member= @1230,390,900"),
            QStringLiteral("combo:S999001001 tab1 len0 fmt-1/ E-V [資格] tag= member=TBL_SHIKAKU @2190,390,1200"),
            QStringLiteral("text:S999001002 tab2 len30 fmt-1/ E-V [氏名を記入] tag=calc10 member= @3450,390,2940"),
            QStringLiteral("check:S999001003 tab3 len0 fmt-1/ E-V [該当する] tag= member= @6450,390,570"),
            QStringLiteral("text:S999001004 tab4 len10 fmt0/ E-V [] tag= member= @7080,390,1135"),
            QStringLiteral("label:（別紙） tab6 len0 fmt-1/ E-V [] tag= member= @8275,420,750")}));

    // The copies of one page: the first row without its gap, a row of its own
    // for the last field, no button and no line left out of copies.
    QCOMPARE(describe(pages[1]),
        QStringList({QStringLiteral("text:S999002001 tab0 len0 fmt-1/ -RV [] tag= member= @240,270,1800"),
            QStringLiteral("label:【建築主】 tab9 len0 fmt-1/ E-V [] tag= member= @240,660,930"),
            QStringLiteral("text:S999001001 tab1 len7 fmt-1/ -RV [第二面で入力する] tag= member= @1230,630,835"),
            QStringLiteral("text:S999001002 tab2 len30 fmt-1/ -RV [第二面で入力する] tag= member= @2125,630,2940"),
            QStringLiteral("check:S999001003 tab3 len0 fmt-1/ --V [第二面で入力する] tag= member= @5125,630,570"),
            QStringLiteral("text:S999001004 tab4 len10 fmt1/0 -RV [第二面で入力する] tag= member= @240,990,1135"),
            QStringLiteral("label:【他】 tab10 len0 fmt-1/ E-V [] tag= member= @240,1380,570"),
            QStringLiteral("text:S999001011 tab5 len7 fmt-1/ -RV [] tag= member= @870,1350,835"),
            QStringLiteral("text:S999001012 tab6 len30 fmt-1/ -RV [] tag= member= @1765,1350,2940"),
            QStringLiteral("check:S999001013 tab7 len0 fmt-1/ --V [] tag= member= @4765,1350,570"),
            QStringLiteral("text:S999001014 tab8 len10 fmt1/0 -RV [] tag= member= @240,1710,1135")}));

    // A page in copy mode: its own lines keep their tabs and help lines.
    QCOMPARE(describe(pages[2]),
        QStringList({QStringLiteral("text:S999001001 tab5 len0 fmt-1/ -RV [第三面で入力する] tag= member= @240,270,1800"),
            QStringLiteral("text:S999001002 tab6 len0 fmt-1/ -RV [] tag= member= @2100,270,1800"),
            QStringLiteral("check:S999001003 tab7 len0 fmt-1/ --V [第三面で入力する] tag= member= @3960,270,570"),
            QStringLiteral("label:【他】 tab12 len0 fmt-1/ E-V [] tag= member= @240,660,570"),
            QStringLiteral("text:S999001011 tab8 len7 fmt-1/ -RV [第三面で入力する] tag= member= @870,630,835"),
            QStringLiteral("text:S999001012 tab9 len30 fmt-1/ -RV [第三面で入力する] tag= member= @1765,630,2940"),
            QStringLiteral("check:S999001013 tab10 len0 fmt-1/ --V [第三面で入力する] tag= member= @4765,630,570"),
            QStringLiteral("text:S999001014 tab11 len10 fmt1/0 -RV [第三面で入力する] tag= member= @240,990,1135")}));
    for (const PageLayout& p : pages)
        QCOMPARE(validateLayout(p), QStringList());
}

// Labels that speak to the screen's user carry the mark, in a block and in its
// copies too; every other control and a mark stated false leave it off.
void TestLayouts::screenOnlyControls()
{
    const std::vector<PageLayout> pages = load(R"({"blocks": {"note": {"controls": [
        {"label": "◎<where>で入力してください。", "screenOnly": true},
        {"text": "<f>", "len": 10}]}}, "pages": [
        {"page": "Sub999001", "size": [12060, 3000], "tag": "KS999/", "controls": [
            {"label": "◎グレー表示の部分は、第二面で入力してください。", "name": "lblTitle", "screenOnly": true},
            {"label": "【1.建築主】"},
            {"label": "【2.代理者】", "screenOnly": false},
            {"text": "S999001001", "len": 10},
            {"use": "note", "with": {"f": "S999001002", "where": "第三面"}},
            {"use": "note", "copy": true, "with": {"f": "S999001003", "where": "第四面"}}]}]})");
    QCOMPARE(int(pages.size()), 1);
    QStringList marked;
    for (const ControlLayout& c : pages[0].controls) {
        if (c.screenOnly)
            marked << (c.kind == ControlKind::Label ? c.caption : c.name);
    }
    QCOMPARE(marked,
        QStringList({"◎グレー表示の部分は、第二面で入力してください。", "◎第三面で入力してください。",
            "◎第四面で入力してください。"}));
    QCOMPARE(validateLayout(pages[0]), QStringList());
}

// A button that states no help line takes its caption's from the table; one
// that states its own keeps it, "" or "tips": false on the line or the page
// leave none.
void TestLayouts::helpLinesByCaption()
{
    const std::vector<PageLayout> pages = load(R"({"helpLines": {"button": {"選　択": "[選択]で選ぶ", "日付": "日付を選ぶ"},
                                                               "aliases": {"選択": "選　択"}},
        "pages": [{"page": "Sub999001_<v>", "params": {"v": ["1", "2"], "tips": ["1", ""]}, "size": [12060, 3000],
                   "tag": "", "tips": "<tips>", "controls": [
            {"button": "cmdS999001001", "caption": "選　択"},
            {"button": "cmdS999001002", "caption": "選　択", "tip": "自分の行"},
            {"button": "cmdS999001003", "caption": "選　択", "tip": ""},
            {"button": "cmdS999001004", "caption": "選　択", "tips": "<v>"},
            {"button": "cmdS999001005", "caption": "日付", "tips": false},
            {"button": "cmdS999001006", "caption": "区分"},
            {"button": "cmdS999001007", "caption": "選択"},
            {"text": "S999001001", "caption": "選　択"}]}]})");
    QCOMPARE(int(pages.size()), 2);
    QStringList tips;
    for (const ControlLayout& c : pages[0].controls)
        tips << c.toolTipText;
    QCOMPARE(tips, QStringList({"[選択]で選ぶ", "自分の行", "", "[選択]で選ぶ", "", "", "[選択]で選ぶ", ""}));
    for (const ControlLayout& c : pages[1].controls)
        QCOMPARE(c.toolTipText, QString());

    // The compiled-in table reaches every page.
    const PageLayout* second = PageLayouts::instance().find(QStringLiteral("Sub002002"));
    QVERIFY(second);
    QCOMPARE(second->control(QStringLiteral("cmdS002002001"))->toolTipText,
        QStringLiteral("[選択]ボタンをクリックすると、登録してあるマスターデータから選んで、簡単に入力できる"));
    QCOMPARE(second->control(QStringLiteral("regS002002001"))->toolTipText,
        QStringLiteral("[マスター追加]ボタンをクリックすると、入力した内容をマスターデータとして登録できる"));
    const PageLayout* completion = PageLayouts::instance().find(QStringLiteral("Sub009006"));
    QVERIFY(completion);
    QCOMPARE(completion->control(QStringLiteral("cmdS009006001"))->toolTipText,
        second->control(QStringLiteral("cmdS002002001"))->toolTipText);
}

// The fields of a group that state no help line take the group's: an inner
// group's replaces it, a repeat's may hold its parameters, and a line's own
// (or "" or "tips": false) stays. Buttons keep their caption's line, labels
// none, and a block used in the group its own; a group that is left out
// leaves out all its lines.
void TestLayouts::groupsGiveHelpLines()
{
    const std::vector<PageLayout> pages = load(R"({"helpLines": {"button": {"選　択": "[選択]で選ぶ"}},
        "blocks": {"name": {"controls": [{"text": "<f>"}, {"text": "<f+1>", "tip": "氏名"}]}},
        "pages": [{"page": "Sub999001", "size": [12060, 3000], "tag": "", "controls": [
            {"tip": "該当する", "controls": [
                {"label": "【1】"},
                {"check": "S999001001", "caption": "有"},
                {"check": "S999001002", "caption": "無", "tip": "自分の"},
                {"option": "S999001003", "caption": "他", "tip": ""},
                {"combo": "S999001004", "tips": false},
                {"button": "cmdS999001004", "caption": "選　択"},
                {"tip": "内側", "controls": [{"text": "S999001005"}]},
                {"text": "S999001006"},
                {"use": "name", "with": {"f": "S999001007"}},
                {"each": {"n": ["010", "011"], "t": ["一", "二"]}, "tip": "<t>番目", "controls": [{"text": "S999001<n>"}]},
                {"tip": "外す", "if": "", "controls": [{"text": "S999001012"}]}
            ]},
            {"text": "S999001013"}]},
          {"page": "Sub999002", "size": [12060, 3000], "tag": "", "copy": {"tip": "第二面で入力する"}, "controls": [
            {"tip": "該当する", "controls": [{"check": "S999002001", "caption": "有"}]},
            {"text": "S999002002"}]}]})");
    QCOMPARE(int(pages.size()), 2);
    QStringList got;
    for (const PageLayout& p : pages) {
        for (const ControlLayout& c : p.controls)
            got << (c.kind == ControlKind::Label ? c.caption : c.name) + QLatin1Char('=') + c.toolTipText;
    }
    QCOMPARE(got,
        QStringList({"【1】=", "S999001001=該当する", "S999001002=自分の", "S999001003=", "S999001004=",
            "cmdS999001004=[選択]で選ぶ", "S999001005=内側", "S999001006=該当する", "S999001007=",
            "S999001008=氏名", "S999001010=一番目", "S999001011=二番目", "S999001013=", "S999002001=該当する",
            "S999002002=第二面で入力する"}));
}

void TestLayouts::planNotice_data()
{
    QTest::addColumn<QString>("pageName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first face") << "Sub002002"
                                << "◎グレー表示の部分は、「確認申請書第二面」で入力してください。"
                                << "◎グレー表示の部分は、「計画通知書第二面」で入力してください。";
    QTest::newRow("order") << "Sub009002"
                           << "(完了検査申請書・工事完了届・中間検査申請書)"
                           << "(工事完了通知書・工事完了通知書・特定工程工事終了通知書)";
    QTest::newRow("009001") << "Sub009001"
                            << "x"
                            << "◎グレー表示の部分は、「計画通知書第一面・通知者官職」で入力してください。";
    QTest::newRow("009006") << "Sub009006"
                            << "x"
                            << "◎グレー表示の部分は、「計画通知書第三面・第四面」で入力してください。";
}

void TestLayouts::planNotice()
{
    QFETCH(QString, pageName);
    QFETCH(QString, caption);
    QFETCH(QString, expected);
    QCOMPARE(PlanNotice::titleCaption(pageName, caption), expected);
    QCOMPARE(
        PlanNotice::nameCaption(QStringLiteral("申請者氏名・申請者氏名")), QStringLiteral("通知者官職・通知者官職"));
}

// The example of the format's description is a sound layout.
void TestLayouts::readmeExampleLoads()
{
    QFile file(QStringLiteral(Q3_SOURCE_DIR "/data/pages/README.md"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const qsizetype from = text.indexOf("```json\n") + 8;
    const qsizetype to = text.indexOf("```", from);
    QVERIFY(from > 8 && to > from);
    const std::vector<PageLayout> pages = load(text.mid(from, to - from));
    QCOMPARE(int(pages.size()), 2);
    QCOMPARE(pages[1].name, QStringLiteral("Sub002001_2"));
    for (const PageLayout& p : pages)
        QCOMPARE(validateLayout(p), QStringList());
    QCOMPARE(pages[1].control(QStringLiteral("S002001007"))->tabIndex, 4);
}

QTEST_GUILESS_MAIN(TestLayouts)
#include "tst_layouts.moc"
