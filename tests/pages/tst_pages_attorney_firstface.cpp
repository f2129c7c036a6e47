#include "LayoutChecks.h"
#include "pages/LayoutLoader.h"
#include "pages/LayoutValidator.h"

#include <QHash>
#include <QSet>
#include <QTest>

#include <algorithm>

using namespace q3;

namespace {

using q3test::atTab;
using q3test::idPlus;

const QStringList firstFaces{QStringLiteral("Sub002001_1"), QStringLiteral("Sub002001_2"),
    QStringLiteral("Sub002001_3"), QStringLiteral("SubO002001_1"), QStringLiteral("SubO002001_2"),
    QStringLiteral("SubO002001_3"), QStringLiteral("Pln002001"), QStringLiteral("SubN002001002")};
const QStringList planChanges{QStringLiteral("Sub006001"), QStringLiteral("SubO006001"), QStringLiteral("Pln006001"),
    QStringLiteral("SubN006001002")};
const QStringList attorneys{QStringLiteral("Sub001_1"), QStringLiteral("Sub001_2"), QStringLiteral("Sub001_3"),
    QStringLiteral("SubT001_1"), QStringLiteral("SubT001_2"), QStringLiteral("SubT001_3"), QStringLiteral("SubO001_1"),
    QStringLiteral("SubO001_2"), QStringLiteral("SubO001_3"), QStringLiteral("SubN001_1"), QStringLiteral("SubN001_2"),
    QStringLiteral("SubN001_3")};
const QStringList demolitions{QStringLiteral("Sub005001"), QStringLiteral("Sub005002")};

QStringList allPages()
{
    return firstFaces + planChanges + attorneys + demolitions;
}

const PageLayout& layout(const QString& name)
{
    const PageLayout* p = PageLayouts::instance().find(name);
    if (!p)
        qFatal("no layout %s", qPrintable(name));
    return *p;
}

bool hasTab(const ControlLayout& c)
{
    return c.kind != ControlKind::Line && c.kind != ControlKind::Image;
}

QStringList namesWhere(const PageLayout& p, bool (*pred)(const ControlLayout&))
{
    QStringList out;
    for (const ControlLayout& c : p.controls) {
        if (pred(c))
            out << c.name;
    }
    return out;
}

QSet<QString> fieldIds(const PageLayout& p)
{
    QSet<QString> out;
    for (const ControlLayout& c : p.controls) {
        if (isField(c.kind))
            out.insert(c.name);
    }
    return out;
}

} // namespace

class TestPagesAttorneyFirstFace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void spotValues_data();
    void spotValues();
    void tabPositionsLeaveNoGap();
    void datesAreReiwaWithThreeNumberFields();
    void buttonsFindTheirFields_data();
    void buttonsFindTheirFields();
    void pickersFillIdsOfTheirPage();
    void variantsShareTheirIds_data();
    void variantsShareTheirIds();
    void anIdKeepsItsKind();
    void labelsMayPrecedeFields();
};

void TestPagesAttorneyFirstFace::initTestCase()
{
    QCOMPARE(allPages().size(), 26);
    for (const QString& name : allPages()) {
        QVERIFY2(PageLayouts::instance().find(name), qPrintable(name));
        QCOMPARE(validateLayout(layout(name)), QStringList());
    }
}

void TestPagesAttorneyFirstFace::spotValues_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("first"); // the control at tab 0
    QTest::addColumn<QString>("last"); // the field or button of the highest tab
    QTest::addColumn<int>("lastTab");
    QTest::addColumn<int>("hidden"); // hidden fields on the page
    QTest::addColumn<QString>("aHidden");
    QTest::addColumn<QStringList>("readOnly"); // every read-only copy
    QTest::addColumn<QString>("tagged");
    QTest::addColumn<QString>("tagOfIt");

    const QStringList none;
    const QStringList copies{QStringLiteral("S002001005"), QStringLiteral("S002001006"), QStringLiteral("S002001017")};
    // clang-format off
    QTest::newRow("Sub002001_1") << "Sub002001_1" << 3000 << "KS003/" << "S002001001" << "S002001017" << 9 << 0 << "" << none << "cmdS002001005" << "choice21";
    QTest::newRow("Sub002001_2") << "Sub002001_2" << 9000 << "KS003/" << "S002001001" << "S002001017" << 24 << 0 << "" << none << "cmdS002001015" << "choice21";
    QTest::newRow("Sub002001_3") << "Sub002001_3" << 10995 << "KS003/" << "S002001001" << "S002001017" << 30 << 0 << "" << none << "cmdS002001021" << "choice21";
    QTest::newRow("SubO002001_1") << "SubO002001_1" << 4005 << "KS003/" << "S002001001" << "S002001017" << 10 << 0 << "" << none << "cmdS002001017" << "choice22";
    QTest::newRow("SubO002001_2") << "SubO002001_2" << 9000 << "KS003/" << "S002001001" << "S002001017" << 25 << 0 << "" << none << "cmdS002001017" << "choice22";
    QTest::newRow("SubO002001_3") << "SubO002001_3" << 10995 << "KS003/" << "S002001001" << "S002001017" << 31 << 0 << "" << none << "cmdS002001017" << "choice22";
    QTest::newRow("Pln002001") << "Pln002001" << 4005 << "/KT001" << "S002001001" << "S002001017" << 10 << 0 << "" << none << "cmdS002001017" << "choice02";
    QTest::newRow("SubN002001002") << "SubN002001002" << 13995 << "N004/" << "" << "" << -1 << 0 << "" << none << "" << "";
    QTest::newRow("Sub006001") << "Sub006001" << 7005 << "KS024/" << "S006001001" << "S006001014" << 17 << 0 << "" << none << "cmdS006001007" << "choice02";
    QTest::newRow("SubO006001") << "SubO006001" << 7005 << "KS024/" << "S006001001" << "S006001014" << 18 << 0 << "" << none << "cmdS006001007" << "choice22c";
    QTest::newRow("Pln006001") << "Pln006001" << 7005 << "/KT007" << "S006001001" << "S006001014" << 16 << 0 << "" << copies << "cmdS006001009" << "";
    QTest::newRow("SubN006001002") << "SubN006001002" << 13995 << "N004/" << "" << "" << -1 << 0 << "" << none << "" << "";
    QTest::newRow("Sub001_1") << "Sub001_1" << 11490 << "KS001/KS001" << "cmdS001001" << "S001042" << 48 << 1 << "SN001001" << none << "SN001001" << "dairi01";
    QTest::newRow("Sub001_2") << "Sub001_2" << 22995 << "KS001/" << "cmdS001001" << "S001067" << 83 << 1 << "SN001001" << none << "regS001063" << "regist61a";
    QTest::newRow("Sub001_3") << "Sub001_3" << 28005 << "KS001/" << "cmdS001001" << "S001077" << 97 << 1 << "SN001001" << none << "cmdS001073" << "choice61a";
    QTest::newRow("SubT001_1") << "SubT001_1" << 11490 << "KS001/" << "cmdS001001" << "S001042" << 47 << 2 << "S001038" << none << "cmdS001001" << "choice55b";
    QTest::newRow("SubT001_2") << "SubT001_2" << 21000 << "KS001/" << "cmdS001001" << "S001067" << 82 << 7 << "S001063" << none << "SN001001" << "dairi01";
    QTest::newRow("SubT001_3") << "SubT001_3" << 25005 << "KS001/" << "cmdS001001" << "S001077" << 96 << 9 << "S001073" << none << "regS001001" << "regist55b";
    QTest::newRow("SubO001_1") << "SubO001_1" << 6000 << "KS001/" << "cmdS001001" << "S001042" << 38 << 13 << "S001040" << none << "regS001004" << "regist25b";
    QTest::newRow("SubO001_2") << "SubO001_2" << 12000 << "KS001/" << "cmdS001001" << "S001067" << 83 << 28 << "S001065" << none << "S001064" << "inin06";
    QTest::newRow("SubO001_3") << "SubO001_3" << 13995 << "KS001/" << "cmdS001001" << "S001077" << 101 << 34 << "S001068" << none << "S001076" << "inin08";
    QTest::newRow("SubN001_1") << "SubN001_1" << 6000 << "KS001/" << "cmdS001001" << "S001042" << 42 << 13 << "S001001" << none << "S001004" << "dairi01";
    QTest::newRow("SubN001_2") << "SubN001_2" << 12000 << "KS001/" << "cmdS001001" << "S001067" << 87 << 28 << "S001063" << none << "regS001001" << "regist25b";
    QTest::newRow("SubN001_3") << "SubN001_3" << 15000 << "KS001/" << "cmdS001001" << "S001077" << 105 << 34 << "S001011" << none << "S001071" << "inin07";
    QTest::newRow("Sub005001") << "Sub005001" << 6000 << "KS022/KS022" << "S005001001" << "S005001009" << 11 << 0 << "" << none << "regS005001005" << "regist86a";
    QTest::newRow("Sub005002") << "Sub005002" << 7995 << "KS023/KS023" << "S002006001" << "S005002024" << 27 << 0 << "" << none << "cmdS005002012" << "TBL_SYUYOTO4";
    // clang-format on
}

void TestPagesAttorneyFirstFace::spotValues()
{
    QFETCH(QString, page);
    QFETCH(int, height);
    QFETCH(QString, tag);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, lastTab);
    QFETCH(int, hidden);
    QFETCH(QString, aHidden);
    QFETCH(QStringList, readOnly);
    QFETCH(QString, tagged);
    QFETCH(QString, tagOfIt);

    const PageLayout& p = layout(page);
    QCOMPARE(p.width, 12060);
    QCOMPARE(p.height, height);
    QCOMPARE(p.tag, tag);
    const ControlLayout* at0 = atTab(p, 0);
    QCOMPARE(at0 ? at0->name : QString(), first);

    const ControlLayout* highest = nullptr;
    for (const ControlLayout& c : p.controls) {
        if (takesFocus(c.kind) && (!highest || c.tabIndex > highest->tabIndex))
            highest = &c;
    }
    QCOMPARE(highest ? highest->name : QString(), last);
    QCOMPARE(highest ? highest->tabIndex : -1, lastTab);

    const QStringList hiddenNames = namesWhere(p, [](const ControlLayout& c) { return !c.visible; });
    QCOMPARE(hiddenNames.size(), hidden);
    if (!aHidden.isEmpty())
        QVERIFY2(hiddenNames.contains(aHidden), qPrintable(hiddenNames.join(QLatin1Char(' '))));
    QCOMPARE(namesWhere(p, [](const ControlLayout& c) { return c.readOnlyLook; }), readOnly);
    for (const QString& name : readOnly)
        QVERIFY(!p.control(name)->enabled);
    if (!tagged.isEmpty())
        QCOMPARE(p.control(tagged)->tag, tagOfIt);
}

// Labels fill the tab positions the fields and buttons leave, so the page's
// positions run from 0 without a gap (the hidden owner boxes of the Osaka and
// Nagoya forms come after the labels).
void TestPagesAttorneyFirstFace::tabPositionsLeaveNoGap()
{
    for (const QString& name : allPages()) {
        QList<int> tabs;
        for (const ControlLayout& c : layout(name).controls) {
            if (hasTab(c))
                tabs << c.tabIndex;
        }
        std::sort(tabs.begin(), tabs.end());
        for (int i = 0; i < tabs.size(); ++i)
            QVERIFY2(tabs.at(i) == i, qPrintable(QStringLiteral("%1: tab %2 at %3").arg(name).arg(tabs.at(i)).arg(i)));
    }
}

// Every "日付" button writes the year, month and day into its own id and the
// next two: three two-digit number fields of its page. The era is 令和.
void TestPagesAttorneyFirstFace::datesAreReiwaWithThreeNumberFields()
{
    int buttons = 0;
    for (const QString& name : allPages()) {
        const PageLayout& p = layout(name);
        for (const ControlLayout& c : p.controls) {
            QVERIFY2(!c.caption.contains(QStringLiteral("平成")), qPrintable(name + QLatin1Char(' ') + c.name));
            if (c.kind != ControlKind::CommandButton || c.caption != QStringLiteral("日付"))
                continue;
            ++buttons;
            QVERIFY(c.tag.isEmpty());
            for (int k = 0; k < 3; ++k) {
                const ControlLayout* f = p.control(idPlus(c.name.mid(3), k));
                QVERIFY2(f && f->kind == ControlKind::TextBox, qPrintable(name + QLatin1Char(' ') + c.name));
                QCOMPARE(f->dataFormat.type, 1);
                QCOMPARE(f->dataFormat.text, QStringLiteral("0"));
                QCOMPARE(f->maxLength, 2);
                QCOMPARE(f->alignment, 1);
            }
        }
    }
    // One on each page with fields, two on each plan-change first face.
    QCOMPARE(buttons, 24 + 3);
}

void TestPagesAttorneyFirstFace::buttonsFindTheirFields_data()
{
    QTest::addColumn<QString>("buttonTag");
    QTest::addColumn<int>("offset"); // from the button's tab position
    QTest::addColumn<QString>("field"); // the field found there, or "" for the button's id + step
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("buttons"); // buttons of that tag on the twelve pages
    QTest::newRow("owner picker: name") << "choice61a" << 3 << "" << 1 << 60;
    QTest::newRow("owner add: name") << "regist61a" << 2 << "" << 1 << 30;
    QTest::newRow("agent picker: reading") << "choice55b" << 2 << "SN001001" << 0 << 12;
    QTest::newRow("agent picker: name") << "choice55b" << 6 << "S001004" << 0 << 12;
    QTest::newRow("agent picker: office") << "choice55b" << 10 << "S001008" << 0 << 12;
    QTest::newRow("agent add: name") << "regist55b" << 5 << "S001004" << 0 << 6;
    QTest::newRow("agent add: office") << "regist55b" << 9 << "S001008" << 0 << 6;
    QTest::newRow("Osaka agent add: reading") << "regist25b" << 1 << "SN001001" << 0 << 6;
    QTest::newRow("Osaka agent add: name") << "regist25b" << 5 << "S001004" << 0 << 6;
}

// The party buttons of the power of attorney find their fields by tab
// position, on every edition and owner count.
void TestPagesAttorneyFirstFace::buttonsFindTheirFields()
{
    QFETCH(QString, buttonTag);
    QFETCH(int, offset);
    QFETCH(QString, field);
    QFETCH(int, step);
    QFETCH(int, buttons);
    int found = 0;
    for (const QString& name : attorneys) {
        const PageLayout& p = layout(name);
        for (const ControlLayout& c : p.controls) {
            if (c.kind != ControlKind::CommandButton || c.tag != buttonTag)
                continue;
            ++found;
            const ControlLayout* target = atTab(p, c.tabIndex + offset);
            const QString expected = field.isEmpty() ? idPlus(c.name.mid(3), step) : field;
            QVERIFY2(target && target->name == expected,
                qPrintable(QStringLiteral("%1 %2: %3").arg(name, c.name, target ? target->name : QStringLiteral("-"))));
        }
    }
    QCOMPARE(found, buttons);
}

// Pickers that write their own id and the next one, and the Osaka designer
// picker of the plan change, find both fields on their page.
void TestPagesAttorneyFirstFace::pickersFillIdsOfTheirPage()
{
    for (const QString& name : firstFaces + planChanges) {
        const PageLayout& p = layout(name);
        for (const ControlLayout& c : p.controls) {
            if (c.kind != ControlKind::CommandButton)
                continue;
            const QString id = c.name.mid(3);
            QStringList targets;
            if (c.tag == QStringLiteral("choice21") || c.tag == QStringLiteral("choice22"))
                targets = {id, idPlus(id, 1)};
            else if (c.tag == QStringLiteral("choice22c"))
                targets = {QStringLiteral("S006001007"), QStringLiteral("SO006001001")};
            for (const QString& t : targets) {
                const ControlLayout* f = p.control(t);
                QVERIFY2(f && f->kind == ControlKind::TextBox && f->enabled, qPrintable(name + QLatin1Char(' ') + t));
            }
        }
    }
    // The designer of 7 or 8 applicants is still 017; the applicants go on at 019.
    const PageLayout& eight = layout(QStringLiteral("Sub002001_3"));
    QCOMPARE(atTab(eight, 30)->name, QStringLiteral("S002001017"));
    QCOMPARE(atTab(eight, 29)->tag, QStringLiteral("choice02"));
    QCOMPARE(atTab(eight, 23)->name, QStringLiteral("S002001019"));
    QCOMPARE(atTab(eight, 28)->name, QStringLiteral("S002001022"));
    QVERIFY(!eight.control(QStringLiteral("S002001018")));
}

void TestPagesAttorneyFirstFace::variantsShareTheirIds_data()
{
    QTest::addColumn<QStringList>("pages"); // fewer owners first
    QTest::newRow("first face") << QStringList{"Sub002001_1", "Sub002001_2", "Sub002001_3"};
    QTest::newRow("Osaka first face") << QStringList{"SubO002001_1", "SubO002001_2", "SubO002001_3"};
    QTest::newRow("attorney") << QStringList{"Sub001_1", "Sub001_2", "Sub001_3"};
    QTest::newRow("Tokyo attorney") << QStringList{"SubT001_1", "SubT001_2", "SubT001_3"};
    QTest::newRow("Osaka attorney") << QStringList{"SubO001_1", "SubO001_2", "SubO001_3"};
    QTest::newRow("Nagoya attorney") << QStringList{"SubN001_1", "SubN001_2", "SubN001_3"};
}

// A page for fewer owners shows a part of the same ids, and the tab positions
// of what it shows are those of the larger page up to its last owner block.
void TestPagesAttorneyFirstFace::variantsShareTheirIds()
{
    QFETCH(QStringList, pages);
    for (int i = 0; i + 1 < pages.size(); ++i) {
        const QSet<QString> fewer = fieldIds(layout(pages.at(i)));
        const QSet<QString> more = fieldIds(layout(pages.at(i + 1)));
        QVERIFY2(more.contains(fewer), qPrintable(pages.at(i)));
        QVERIFY(more.size() > fewer.size());
    }
    // Owner block 1 (or applicant 1) stands at the same positions on all three.
    for (const QString& id : {QStringLiteral("S001039"), QStringLiteral("S002001006")}) {
        QList<int> tabs;
        for (const QString& name : pages) {
            if (const ControlLayout* c = layout(name).control(id))
                tabs << c->tabIndex;
        }
        QVERIFY(tabs.isEmpty() || tabs.count(tabs.front()) == pages.size());
    }
}

// One id, one value: an id is a check box on every page that has it, or on none.
void TestPagesAttorneyFirstFace::anIdKeepsItsKind()
{
    QHash<QString, QPair<bool, QString>> seen;
    for (const QString& name : allPages()) {
        for (const ControlLayout& c : layout(name).controls) {
            if (!isField(c.kind))
                continue;
            const bool check = c.kind == ControlKind::CheckBox;
            const auto it = seen.constFind(c.name);
            if (it == seen.cend())
                seen.insert(c.name, {check, name});
            else
                QVERIFY2(
                    it->first == check, qPrintable(QStringLiteral("%1 on %2 and %3").arg(c.name, it->second, name)));
        }
    }
    // The Tokyo pages caption S001033 as the plain pages caption S001029.
    QCOMPARE(layout(QStringLiteral("SubT001_3")).control(QStringLiteral("S001033"))->caption,
        layout(QStringLiteral("Sub001_3")).control(QStringLiteral("S001029"))->caption);
    QVERIFY(!layout(QStringLiteral("SubT001_1")).control(QStringLiteral("S001029")));
}

// "labelTab" numbers the labels from a stated position, so that fields may
// take the positions after them.
void TestPagesAttorneyFirstFace::labelsMayPrecedeFields()
{
    const QByteArray json = R"({"pages": [{"page": "Sub999001", "size": [12060, 3000], "tag": "", "labelTab": 2,
        "controls": [
          {"label": "a"},
          {"text": "S999001001", "tab": 0},
          {"text": "S999001002"},
          {"label": "b"},
          {"text": "S999001003", "tab": 4, "visible": false}
        ]}]})";
    std::vector<PageLayout> pages;
    QStringList errors;
    QVERIFY(LayoutLoader::parse(json, QStringLiteral("test.json"), &pages, &errors));
    QCOMPARE(errors, QStringList());
    const PageLayout& p = pages.front();
    QCOMPARE(p.control(QStringLiteral("Label1"))->tabIndex, 2);
    QCOMPARE(p.control(QStringLiteral("Label2"))->tabIndex, 3);
    QCOMPARE(p.control(QStringLiteral("S999001002"))->tabIndex, 1);
    QCOMPARE(validateLayout(p), QStringList());

    pages.clear();
    errors.clear();
    QByteArray bad = json;
    bad.replace(R"("labelTab": 2)", R"("labelTab": "x")");
    QVERIFY(!LayoutLoader::parse(bad, QStringLiteral("test.json"), &pages, &errors));
    QVERIFY2(errors.join(QLatin1Char('\n')).contains(QStringLiteral("labelTab")),
        qPrintable(errors.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestPagesAttorneyFirstFace)
#include "tst_pages_attorney_firstface.moc"
