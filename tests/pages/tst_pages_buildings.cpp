#include "LayoutChecks.h"
#include "pages/LayoutLoader.h"

#include <QRegularExpression>
#include <QTest>

using namespace q3;
using namespace q3test;

namespace {

const QStringList Codes{"007", "008", "009", "015", "016", "017", "018", "019"};

QString three(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

const PageLayout& layout(const QString& name)
{
    const PageLayout* p = PageLayouts::instance().find(name);
    if (!p)
        qFatal("no layout %s", qPrintable(name));
    return *p;
}

// The fourth face's field of item n, building code c.
QString face(const QString& c, int n)
{
    return QStringLiteral("S002") + c + QStringLiteral("001") + three(n);
}

QStringList checkOrder(const PageLayout& p)
{
    QStringList out;
    for (const ControlLayout& c : p.controls) {
        if (c.kind == ControlKind::CheckBox)
            out << c.name;
    }
    return out;
}

const QString Picker = QStringLiteral("[選択]ボタンをクリックすると、登録してあるマスターデータから選んで、簡単に入力できる");

} // namespace

class TestPagesBuildings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pageKinds_data();
    void pageKinds();
    void fourthFaceTabs();
    void osakaFourthFaceTabs();
    void attachmentAndFifthFaceTabs();
    void ventilationTabs();
    void checkBoxFillOrder();
    void fields_data();
    void fields();
    void buttonsFindTheirFields();
    void familiesAgree();
};

void TestPagesBuildings::pageKinds_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QList<int>>("counts"); // text, check, button, label, line

    for (int i = 1; i <= 8; ++i) {
        const QString c = Codes[i - 1];
        const QString b = two(i);
        QTest::addRow("fourth face %d", i) << "Sub002" + c + "001" << QSize(12060, 21000)
                                           << "KS010_" + b + "/KT004_" + b << QList<int>{59, 9, 12, 56, 16};
        QTest::addRow("attachment %d", i) << "Sub002" + c + "002" << QSize(12060, 7005)
                                          << "KS011_" + b + "/KT005_" + b << QList<int>{59, 0, 0, 35, 1};
        for (int j = 1; j <= 20; ++j) {
            QTest::addRow("fifth face %d/%d", i, j)
                << "Sub002" + c + three(j + 2) << QSize(12060, 10005)
                << "KS012_" + b + "_" + two(j) + "/KT006_" + b + "_" + two(j) << QList<int>{28, 0, 6, 22, 8};
        }
        QTest::addRow("Osaka fourth face %d", i)
            << "SubO002" + c + "001" << QSize(12060, 22005) << "KS010_" + b + "/" << QList<int>{60, 14, 11, 58, 16};
        QTest::addRow("ventilation %d", i) << "SubO002" + c + "002002" << QSize(24000, 10005) << "O008_" + b + "/"
                                           << QList<int>{197, 0, 0, 21, 2};
    }
}

// The 192 building pages: size, print sheets and their controls by kind;
// no combo box, option button or picture on any of them.
void TestPagesBuildings::pageKinds()
{
    QFETCH(QString, page);
    QFETCH(QSize, size);
    QFETCH(QString, tag);
    QFETCH(QList<int>, counts);
    const PageLayout& p = layout(page);
    QCOMPARE(QSize(p.width, p.height), size);
    QCOMPARE(p.tag, tag);
    const QList<int> got{p.count(ControlKind::TextBox), p.count(ControlKind::CheckBox),
        p.count(ControlKind::CommandButton), p.count(ControlKind::Label), p.count(ControlKind::Line)};
    QCOMPARE(got, counts);
    QCOMPARE(int(p.controls.size()), counts[0] + counts[1] + counts[2] + counts[3] + counts[4]);
    QCOMPARE(p.expected.value(QStringLiteral("text")), counts[0]);
}

// Buttons find their targets by tab position: the whole order of the fourth
// face, each 区分 before its code box, each 選択 after its box.
void TestPagesBuildings::fourthFaceTabs()
{
    const QString c = QStringLiteral("018");
    QStringList order{face(c, 1)};
    for (int n = 2; n <= 10; n += 2)
        order << "cmd" + face(c, n) << face(c, n) << face(c, n + 1);
    for (int n = 12; n <= 18; ++n)
        order << face(c, n);
    for (int n : {19, 20, 21})
        order << face(c, n) << "cmd" + face(c, n);
    for (int n = 22; n <= 68; ++n) {
        order << face(c, n);
        if (n == 61 || n == 62 || n == 63 || n == 65)
            order << "cmd" + face(c, n);
    }
    const PageLayout& p = layout("Sub002" + c + "001");
    QCOMPARE(focusOrder(p), order);
    for (int i = 0; i < order.size(); ++i)
        QCOMPARE(p.control(order[i])->tabIndex, i);
    // The labels follow every field and button.
    for (const ControlLayout& l : p.controls) {
        if (l.kind == ControlKind::Label)
            QVERIFY(l.tabIndex >= 80 && l.tabIndex <= 135);
    }
}

// The Osaka page: five fire-resistance boxes in place of 021 and its button,
// the penthouse height after 026, two equipment lines in place of 028.
void TestPagesBuildings::osakaFourthFaceTabs()
{
    const QString c = QStringLiteral("009");
    const QString own = QStringLiteral("SO002") + c + QStringLiteral("001");
    QStringList order{face(c, 1)};
    for (int n = 2; n <= 10; n += 2)
        order << "cmd" + face(c, n) << face(c, n) << face(c, n + 1);
    for (int n = 12; n <= 18; ++n)
        order << face(c, n);
    order << face(c, 19) << "cmd" + face(c, 19) << face(c, 20) << "cmd" + face(c, 20);
    for (int n = 1; n <= 5; ++n)
        order << own + three(n);
    order << face(c, 22) << face(c, 23) << face(c, 24) << face(c, 25) << face(c, 26) << own + "006" << face(c, 27)
          << own + "007" << own + "008";
    for (int n = 29; n <= 68; ++n) {
        order << face(c, n);
        if (n == 61 || n == 62 || n == 63 || n == 65)
            order << "cmd" + face(c, n);
    }
    const PageLayout& p = layout("SubO002" + c + "001");
    QCOMPARE(focusOrder(p), order);
    QCOMPARE(p.control(face(c, 68))->tabIndex, 84);
    QVERIFY(!p.control(face(c, 21)) && !p.control(face(c, 28)) && !p.control("cmd" + face(c, 21)));
    int labels = 0;
    for (const ControlLayout& l : p.controls) {
        if (l.kind == ControlKind::Label) {
            QVERIFY(l.tabIndex >= 85 && l.tabIndex <= 142);
            ++labels;
        }
    }
    QCOMPARE(labels, 58);
}

// The attachment runs name, 申請部分, 申請以外の部分, total along each row, the
// hidden totals last; the fifth face starts at its number copy.
void TestPagesBuildings::attachmentAndFifthFaceTabs()
{
    const PageLayout& attachment = layout(QStringLiteral("Sub002016002"));
    QStringList order;
    for (int n = 1; n <= 59; ++n)
        order << QStringLiteral("S002016002") + three(n);
    QCOMPARE(focusOrder(attachment), order);
    int count = 0;
    QCOMPARE(runOfTabs(attachment, &count), QString());
    QCOMPARE(count, 59);

    const PageLayout& fifth = layout(QStringLiteral("Sub002019022"));
    QStringList floor{QStringLiteral("S002019001001")};
    for (int n = 2; n <= 7; ++n)
        floor << QStringLiteral("S002019022") + three(n);
    for (int n = 8; n <= 23; n += 3)
        floor << QStringLiteral("cmdS002019022") + three(n) << QStringLiteral("S002019022") + three(n)
              << QStringLiteral("S002019022") + three(n + 1) << QStringLiteral("S002019022") + three(n + 2);
    floor << QStringLiteral("S002019022026") << QStringLiteral("S002019022027") << QStringLiteral("S002019022028");
    QCOMPARE(focusOrder(fifth), floor);
    QCOMPARE(runOfTabs(fifth, &count), QString());
    QCOMPARE(count, 34);
}

// The ventilation sheet: the room table by item, then the ceiling grid along
// its rows although its ids run down its columns.
void TestPagesBuildings::ventilationTabs()
{
    const QString id = QStringLiteral("SO002017002002");
    QStringList order;
    for (int n = 1; n <= 117; ++n)
        order << id + three(n);
    for (int r = 0; r < 8; ++r) {
        order << id + three(118 + r);
        for (int k = 0; k < 9; ++k)
            order << id + three(126 + 8 * k + r);
    }
    const PageLayout& p = layout(QStringLiteral("SubO002017002002"));
    QCOMPARE(focusOrder(p), order);
    int count = 0;
    QCOMPARE(runOfTabs(p, &count), QString());
    QCOMPARE(count, 197);
    // Room column 9 of the header row, the far right of the sheet, lies inside it.
    const QRect far = p.control(id + "117")->geometry;
    QCOMPARE(far.left(), 20580);
    QVERIFY(far.right() < p.width);
    QCOMPARE(p.control(id + "190")->geometry.topLeft(), QPoint(20580, 7095));
    QCOMPARE(p.control(id + "133")->geometry.topLeft(), QPoint(2100, 9405));
}

// The fill order of the check boxes decides which of a stored conflicting
// pair wins: 有/無 before the work kinds on the plain page, every group last
// to first on the Osaka page.
void TestPagesBuildings::checkBoxFillOrder()
{
    for (const QString& c : Codes) {
        QStringList plain{face(c, 29), face(c, 30)};
        for (int n = 12; n <= 18; ++n)
            plain << face(c, n);
        QCOMPARE(checkOrder(layout("Sub002" + c + "001")), plain);
        QStringList osaka;
        for (int n = 5; n >= 1; --n)
            osaka << QStringLiteral("SO002") + c + QStringLiteral("001") + three(n);
        for (int n = 18; n >= 12; --n)
            osaka << face(c, n);
        osaka << face(c, 30) << face(c, 29);
        QCOMPARE(checkOrder(layout("SubO002" + c + "001")), osaka);
    }
}

void TestPagesBuildings::fields_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("format"); // "", "general" or a number format
    QTest::addColumn<int>("len");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("state"); // "input", "computed", "hidden", "hidden computed"
    QTest::addColumn<QString>("tip");

    const QString t = QStringLiteral("Sub002007001");
    QTest::newRow("number") << t << "S002007001001" << "" << "" << "0" << 8 << true << "input"
                            << "棟ごとに通し番号で記入";
    QTest::newRow("use code") << t << "S002007001002" << "" << "" << "" << 6 << false << "input"
                              << "左の区分コードのボタンを押し、建物単位で階の用途を選ぶ";
    QTest::newRow("区分") << t << "cmdS002007001002" << "" << "" << "" << 0 << false << "input" << "";
    QTest::newRow("part structure") << t << "S002007001020" << "" << "TBL_KOUZOU" << "" << 26 << false << "input"
                                    << "混構造の場合に異なる一部の構造を記入";
    QTest::newRow("選択") << t << "cmdS002007001021" << "" << "" << "" << 0 << false << "input" << Picker;
    QTest::newRow("height") << t << "S002007001026" << "" << "" << "0.00" << 8 << true << "input"
                            << "地盤面からの建築物の高さを記入";
    QTest::newRow("eaves") << t << "S002007001027" << "" << "" << "0.00" << 8 << true << "input" << "地盤面からの軒高";
    QTest::newRow("equipment") << t << "S002007001028" << "" << "" << "" << 60 << false << "input"
                               << "給排水、衛生設備、電気設備、換気設備";
    QTest::newRow("certification") << t << "S002007001033" << "" << "" << "general" << 20 << true << "input"
                                   << "上記が｢有｣の場合に該当認定番号を記入";
    QTest::newRow("floor name") << t << "S002007001054" << "" << "" << "general" << 6 << false << "input"
                                << "階の名称を記入（最上階から下の階へ順に）";
    QTest::newRow("applied") << t << "S002007001055" << "calc10c" << "" << "0.000" << 10 << true << "input"
                             << "申請をしようとする部分";
    QTest::newRow("other") << t << "S002007001056" << "calc20c" << "" << "0.000" << 10 << true << "input"
                           << "既存部分";
    QTest::newRow("row total") << t << "S002007001057" << "" << "" << "0.000" << 10 << true << "computed" << "";
    QTest::newRow("grand total") << t << "S002007001060" << "" << "" << "0.000" << 10 << true << "computed" << "";
    QTest::newRow("toilet") << t << "S002007001065" << "" << "TBL_BENJO" << "" << 16 << false << "input"
                            << "｢水洗｣｢くみ取り｣｢くみ取り(改良)｣から選んで記入";
    QTest::newRow("remarks") << t << "S002007001068" << "" << "" << "" << 60 << false << "input"
                             << "高床式住宅、計画の申請変更の場合に記入";

    const QString a = QStringLiteral("Sub002019002");
    QTest::newRow("attachment applied") << a << "S002019002054" << "calc10d" << "" << "0.000" << 10 << true << "input"
                                        << "申請をしようとする部分";
    QTest::newRow("attachment other") << a << "S002019002003" << "calc20d" << "" << "0.000" << 10 << true << "input"
                                      << "既存部分";
    QTest::newRow("attachment row total") << a << "S002019002056" << "" << "" << "0.000" << 10 << true << "computed"
                                          << "";
    QTest::newRow("hidden applied total") << a << "S002019002057" << "calc10" << "" << "0.000" << 10 << true
                                          << "hidden" << "申請をしようとする部分";
    QTest::newRow("hidden other total") << a << "S002019002058" << "calc20" << "" << "0.000" << 10 << true
                                        << "hidden" << "既存部分";
    QTest::newRow("hidden grand total") << a << "S002019002059" << "" << "" << "0.000" << 10 << true
                                        << "hidden computed" << "";

    const QString f = QStringLiteral("Sub002015009");
    QTest::newRow("number copy") << f << "S002015001001" << "" << "" << "0" << 8 << true << "computed"
                                 << "第四面の【1.番号】と同じ番号";
    QTest::newRow("floor") << f << "S002015009002" << "" << "" << "general" << 6 << false << "input"
                           << "F1、P1、B1など階の名称を記入";
    QTest::newRow("use area") << f << "S002015009025" << "" << "" << "0.000" << 10 << true << "input" << "";
    QTest::newRow("other matters") << f << "S002015009026" << "" << "" << "" << 60 << false << "input"
                                   << "未記入でも可";

    const QString o = QStringLiteral("SubO002016001");
    QTest::newRow("Osaka part structure") << o << "S002016001020" << "" << "TBL_KOUZOU" << "" << 26 << false
                                          << "input" << "木、鉄骨、鉄筋コンクリート、鉄骨鉄筋コンクリートなど";
    QTest::newRow("Osaka eaves") << o << "S002016001027" << "" << "" << "0.00" << 8 << true << "input"
                                 << "盤面からの軒高";
    QTest::newRow("Osaka penthouse") << o << "SO002016001006" << "" << "" << "0.00" << 8 << true << "input" << "";
    QTest::newRow("Osaka fire resistance") << o << "SO002016001003" << "" << "" << "" << 0 << false << "input"
                                           << "該当する建築物の耐火性能を記入";
    QTest::newRow("Osaka 無") << o << "S002016001030" << "" << "" << "" << 0 << false << "input"
                              << "該当するチェックボックスをクリック";
    QTest::newRow("Osaka remarks") << o << "S002016001067" << "" << "" << "" << 60 << false << "input" << "";

    const QString v = QStringLiteral("SubO002008002002");
    QTest::newRow("room area") << v << "SO002008002002101" << "calc10mul" << "" << "0.000" << 10 << true << "input"
                               << "";
    QTest::newRow("ceiling height") << v << "SO002008002002102" << "calc20mul" << "" << "0.00" << 10 << true
                                    << "input" << "";
    QTest::newRow("air volume") << v << "SO002008002002103" << "" << "" << "0.000" << 10 << true << "computed" << "";
    QTest::newRow("air changes") << v << "SO002008002002107" << "" << "" << "0" << 10 << true << "input" << "";
    QTest::newRow("grid cell") << v << "SO002008002002197" << "" << "" << "" << 20 << false << "input" << "";
}

void TestPagesBuildings::fields()
{
    QFETCH(QString, page);
    QFETCH(QString, name);
    QFETCH(QString, tag);
    QFETCH(QString, member);
    QFETCH(QString, format);
    QFETCH(int, len);
    QFETCH(bool, right);
    QFETCH(QString, state);
    QFETCH(QString, tip);
    const ControlLayout* c = layout(page).control(name);
    QVERIFY(c);
    QCOMPARE(c->tag, tag);
    QCOMPARE(c->dataMember, member);
    const QString shownFormat = c->dataFormat.type == 1 ? c->dataFormat.text
                                                        : (c->dataFormat.type == 0 ? QStringLiteral("general") : "");
    QCOMPARE(shownFormat, format);
    if (c->dataFormat.type == 0)
        QCOMPARE(c->dataFormat.text, QStringLiteral("0"));
    QCOMPARE(c->maxLength, len);
    QCOMPARE(c->alignment, right ? 1 : 0);
    const bool computed = state.endsWith(QLatin1String("computed"));
    QCOMPARE(c->enabled, !computed);
    QCOMPARE(c->readOnlyLook, computed);
    QCOMPARE(c->visible, !state.startsWith(QLatin1String("hidden")));
    QCOMPARE(c->toolTipText, tip);
}

// Every 区分 fills its code box and the box after it; every 選択 serves a
// field that names its choice table.
void TestPagesBuildings::buttonsFindTheirFields()
{
    for (const PageLayout& p : PageLayouts::instance().layouts()) {
        if (!p.name.contains(QRegularExpression(QStringLiteral("^SubO?002(007|008|009|015|016|017|018|019)"))))
            continue;
        for (const ControlLayout& b : p.controls) {
            if (b.kind != ControlKind::CommandButton)
                continue;
            const QString id = b.name.mid(3);
            const ControlLayout* field = p.control(id);
            QVERIFY2(field && b.name.startsWith(QLatin1String("cmd")), qPrintable(p.name + ' ' + b.name));
            QVERIFY2(b.tag.isEmpty(), qPrintable(b.name));
            if (b.caption == QStringLiteral("区分")) {
                QVERIFY(p.control(id.left(id.size() - 3) + three(id.right(3).toInt() + 1)));
                QCOMPARE(p.control(id)->tabIndex, b.tabIndex + 1);
            } else {
                QCOMPARE(b.caption, QStringLiteral("選択"));
                QVERIFY2(field->dataMember.startsWith(QLatin1String("TBL_")), qPrintable(id));
                QCOMPARE(field->tabIndex, b.tabIndex - 1);
            }
        }
    }
}

// The members of a family differ only in their codes: every control in the
// same order with the same properties (places apart, on the Osaka page).
void TestPagesBuildings::familiesAgree()
{
    const auto codes = [](int i) {
        return QList<QPair<QString, QString>>{{"S002" + Codes[i - 1], "<c>"}, {"SO002" + Codes[i - 1], "O<c>"}};
    };
    for (int i = 2; i <= 8; ++i) {
        for (const auto& [head, sheet] : {std::pair{"Sub002", "001"}, {"Sub002", "002"}, {"SubO002", "001"},
                 {"SubO002", "002002"}}) {
            const auto name = [head = head, sheet = sheet](int b) { return QLatin1String(head) + Codes[b - 1] + QLatin1String(sheet); };
            QCOMPARE(signatures(layout(name(i)), codes(i)), signatures(layout(name(1)), codes(1)));
        }
        for (int j = 1; j <= 20; ++j) {
            const QString ff = three(j + 2);
            QCOMPARE(signatures(layout("Sub002" + Codes[i - 1] + ff), codes(i)),
                signatures(layout("Sub002" + Codes[0] + ff), codes(1)));
        }
    }
    // The floors of one building: the same page but for the floor code.
    for (int j = 2; j <= 20; ++j) {
        const auto floor = [](int n) {
            return QList<QPair<QString, QString>>{{"S002007" + three(n + 2), "<f>"}};
        };
        QCOMPARE(signatures(layout("Sub002007" + three(j + 2)), floor(j)), signatures(layout("Sub002007003"), floor(1)));
    }
}

QTEST_GUILESS_MAIN(TestPagesBuildings)
#include "tst_pages_buildings.moc"
