#include "LayoutChecks.h"
#include "pages/LayoutLoader.h"
#include "pages/LayoutValidator.h"

#include <QSet>
#include <QTest>

#include <algorithm>

using namespace q3;

namespace {

using q3test::atTab;
using q3test::idPlus;

const QStringList editions{QString(), QStringLiteral("T"), QStringLiteral("N"), QStringLiteral("B")};

QString thirdFace(const QString& edition, int building)
{
    return QStringLiteral("Sub") + edition + QStringLiteral("004003%1").arg(building, 3, 10, QLatin1Char('0'));
}

// The id of item n of building b's third face.
QString thirdFaceItem(int b, int n)
{
    return QStringLiteral("S004003") + QStringLiteral("%1").arg(b, 3, 10, QLatin1Char('0'))
        + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

QStringList constructionPages()
{
    QStringList out{QStringLiteral("Sub004001"), QStringLiteral("Sub004002"), QStringLiteral("SubB004002"),
        QStringLiteral("Sub004002001"), QStringLiteral("SubB004002001"), QStringLiteral("Sub004006")};
    for (const QString& ed : editions) {
        for (int b = 1; b <= 8; ++b)
            out << thirdFace(ed, b);
    }
    return out;
}

const PageLayout& layout(const QString& name)
{
    const PageLayout* p = PageLayouts::instance().find(name);
    if (!p)
        qFatal("no layout %s", qPrintable(name));
    return *p;
}

const ControlLayout& control(const PageLayout& p, const QString& name)
{
    const ControlLayout* c = p.control(name);
    if (!c)
        qFatal("%s has no control %s", qPrintable(p.name), qPrintable(name));
    return *c;
}

QMap<QString, QString> fieldKinds(const PageLayout& p)
{
    QMap<QString, QString> out;
    for (const ControlLayout& c : p.controls) {
        if (isField(c.kind))
            out.insert(c.name, kindKey(c.kind));
    }
    return out;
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

const QStringList useCaptions{QStringLiteral("① 事務所等"), QStringLiteral("② 物品販売業を営む店舗等"),
    QStringLiteral("③ 工場、作業場"), QStringLiteral("④ 倉庫"), QStringLiteral("⑤ 学校"),
    QStringLiteral("⑥ 病院、診療所"), QStringLiteral("⑨ その他")};
const QStringList structureCaptions{QStringLiteral("① 木　　造"), QStringLiteral("② 鉄骨鉄筋ｺﾝｸﾘｰﾄ造"),
    QStringLiteral("③ 鉄筋ｺﾝｸﾘｰﾄ造"), QStringLiteral("④ 鉄　骨　造"), QStringLiteral("⑤ ｺﾝｸﾘｰﾄﾌﾞﾛｯｸ造"),
    QStringLiteral("⑥ そ　の　他")};

} // namespace

class TestPagesConstruction : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void spotValues_data();
    void spotValues();
    void tabPositionsLeaveNoGap();
    void buildingColumns_data();
    void buildingColumns();
    void singleUseBoxesKeepTheirControlOrder();
    void kobeSecondFaceWording();
    void buttons_data();
    void buttons();
    void enabledStates_data();
    void enabledStates();
    void editionMatrix_data();
    void editionMatrix();
    void editionsShareTheirIds();
};

void TestPagesConstruction::initTestCase()
{
    QCOMPARE(PageLayouts::instance().errors(), QStringList());
    QCOMPARE(constructionPages().size(), 38);
    for (const QString& name : constructionPages()) {
        QVERIFY2(PageLayouts::instance().find(name), qPrintable(name));
        const QStringList problems = validateLayout(layout(name));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
}

void TestPagesConstruction::spotValues_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("title"); // caption of lblTitle, empty when the page has none
    QTest::addColumn<QString>("first"); // the control at tab 0
    QTest::addColumn<QString>("last"); // the field or button of the highest tab
    QTest::addColumn<int>("lastTab");
    QTest::addColumn<int>("firstLabelTab");

    const QString note2 = QStringLiteral("◎グレー表示の部分は、「確認申請書第二面」で入力してください。");
    const QString note3 = QStringLiteral("◎グレー表示の部分は、「確認申請書第三面」で入力してください。");
    const QString attachment = QStringLiteral("(建築工事届：第二面別紙)");
    // clang-format off
    QTest::newRow("Sub004001") << "Sub004001" << 13995 << "KS018/KS018" << note2 << "S004001001" << "S004001024" << 35 << 36;
    QTest::newRow("Sub004002") << "Sub004002" << 19995 << "KS019/KS019" << note3 << "S004002001" << "S004002101" << 154 << 111;
    QTest::newRow("SubB004002") << "SubB004002" << 19995 << "KS019/" << "" << "S004002001" << "S004002100" << 113 << 114;
    QTest::newRow("Sub004002001") << "Sub004002001" << 16995 << "KS019_01/KS019_01" << attachment << "S004002001001" << "SB004002001003" << 130 << 95;
    QTest::newRow("SubB004002001") << "SubB004002001" << 16995 << "KS019_01/KS019_01" << attachment << "S004002001001" << "S004002001095" << 99 << 100;
    QTest::newRow("Sub004006") << "Sub004006" << 7005 << "KS021/KS021" << "" << "S004006001" << "S004006020" << 22 << 23;
    // clang-format on
    const char* const numbers[] = {"S004002043", "S004002044", "S004002045", "S004002001001", "S004002001002",
        "S004002001003", "S004002001058", "S004002001059"};
    for (const QString& ed : editions) {
        for (int b = 1; b <= 8; ++b) {
            const QString page = thirdFace(ed, b);
            const QString tag = QStringLiteral("KS020_%1/KS020_%1").arg(b, 2, 10, QLatin1Char('0'));
            QTest::newRow(qPrintable(page))
                << page << 7005 << tag << "" << numbers[b - 1] << thirdFaceItem(b, 39) << 38 << 39;
        }
    }
}

void TestPagesConstruction::spotValues()
{
    QFETCH(QString, page);
    QFETCH(int, height);
    QFETCH(QString, tag);
    QFETCH(QString, title);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, lastTab);
    QFETCH(int, firstLabelTab);

    const PageLayout& p = layout(page);
    QCOMPARE(p.width, 12060);
    QCOMPARE(p.height, height);
    QCOMPARE(p.tag, tag);
    QVERIFY(p.keyPreview);
    const ControlLayout* titleLabel = p.control(QStringLiteral("lblTitle"));
    QCOMPARE(titleLabel ? titleLabel->caption : QString(), title);
    QCOMPARE(p.control(QStringLiteral("lblName")), nullptr);
    const ControlLayout* at0 = atTab(p, 0);
    QCOMPARE(at0 ? at0->name : QString(), first);

    const ControlLayout* highest = nullptr;
    int lowestLabel = INT_MAX;
    for (const ControlLayout& c : p.controls) {
        if (takesFocus(c.kind) && (!highest || c.tabIndex > highest->tabIndex))
            highest = &c;
        if (c.kind == ControlKind::Label)
            lowestLabel = std::min(lowestLabel, c.tabIndex);
    }
    QVERIFY(highest);
    QCOMPARE(highest->name, last);
    QCOMPARE(highest->tabIndex, lastTab);
    QCOMPARE(lowestLabel, firstLabelTab);
}

// Labels take the positions the fields and buttons leave: every page's
// positions run from 0 without a gap.
void TestPagesConstruction::tabPositionsLeaveNoGap()
{
    for (const QString& name : constructionPages()) {
        QList<int> tabs;
        for (const ControlLayout& c : layout(name).controls) {
            if (c.kind != ControlKind::Line && c.kind != ControlKind::Image)
                tabs << c.tabIndex;
        }
        std::sort(tabs.begin(), tabs.end());
        for (int i = 0; i < tabs.size(); ++i)
            QVERIFY2(
                tabs.at(i) == i, qPrintable(QStringLiteral("%1: position %2 is %3").arg(name).arg(i).arg(tabs.at(i))));
    }
}

void TestPagesConstruction::buildingColumns_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("columns"); // of its block: the tab step from row to row
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("numberTab");
    QTest::addColumn<QString>("single");
    QTest::addColumn<int>("singleTab");
    QTest::addColumn<QString>("multi");
    QTest::addColumn<int>("multiTab");
    QTest::addColumn<int>("useTab"); // "① 事務所等"; the other rows follow at the step
    QTest::addColumn<QString>("structure"); // "① 木　　造"
    QTest::addColumn<QString>("area"); // floor area; cost and storeys follow at the step
    QTest::addColumn<int>("areaTab");

    // clang-format off
    QTest::newRow("Sub004002 1") << "Sub004002" << 3 << "S004002043" << 53 << "S004002101" << 154 << "S004002046" << 56 << 59 << "S004002070" << "S004002088" << 98;
    QTest::newRow("Sub004002 2") << "Sub004002" << 3 << "S004002044" << 54 << "S004002102" << 153 << "S004002054" << 57 << 60 << "S004002076" << "S004002089" << 99;
    QTest::newRow("Sub004002 3") << "Sub004002" << 3 << "S004002045" << 55 << "S004002103" << 152 << "S004002062" << 58 << 61 << "S004002082" << "S004002090" << 100;
    QTest::newRow("SubB004002 1") << "SubB004002" << 3 << "S004002043" << 53 << "S004002101" << 56 << "S004002046" << 57 << 62 << "S004002070" << "S004002088" << 101;
    QTest::newRow("SubB004002 2") << "SubB004002" << 3 << "S004002044" << 54 << "S004002102" << 58 << "S004002054" << 59 << 63 << "S004002076" << "S004002089" << 102;
    QTest::newRow("SubB004002 3") << "SubB004002" << 3 << "S004002045" << 55 << "S004002103" << 60 << "S004002062" << 61 << 64 << "S004002082" << "S004002090" << 103;
    QTest::newRow("Sub004002001 4") << "Sub004002001" << 3 << "S004002001001" << 0 << "SB004002001001" << 128 << "S004002001004" << 3 << 6 << "S004002001028" << "S004002001046" << 45;
    QTest::newRow("Sub004002001 5") << "Sub004002001" << 3 << "S004002001002" << 1 << "SB004002001002" << 129 << "S004002001012" << 4 << 7 << "S004002001034" << "S004002001047" << 46;
    QTest::newRow("Sub004002001 6") << "Sub004002001" << 3 << "S004002001003" << 2 << "SB004002001003" << 130 << "S004002001020" << 5 << 8 << "S004002001040" << "S004002001048" << 47;
    QTest::newRow("Sub004002001 7") << "Sub004002001" << 2 << "S004002001058" << 57 << "SB004002001004" << 126 << "S004002001060" << 59 << 61 << "S004002001076" << "S004002001088" << 87;
    QTest::newRow("Sub004002001 8") << "Sub004002001" << 2 << "S004002001059" << 58 << "SB004002001005" << 127 << "S004002001068" << 60 << 62 << "S004002001082" << "S004002001089" << 88;
    QTest::newRow("SubB004002001 4") << "SubB004002001" << 3 << "S004002001001" << 0 << "SB004002001001" << 3 << "S004002001004" << 4 << 9 << "S004002001028" << "S004002001046" << 48;
    QTest::newRow("SubB004002001 5") << "SubB004002001" << 3 << "S004002001002" << 1 << "SB004002001002" << 5 << "S004002001012" << 6 << 10 << "S004002001034" << "S004002001047" << 49;
    QTest::newRow("SubB004002001 6") << "SubB004002001" << 3 << "S004002001003" << 2 << "SB004002001003" << 7 << "S004002001020" << 8 << 11 << "S004002001040" << "S004002001048" << 50;
    QTest::newRow("SubB004002001 7") << "SubB004002001" << 2 << "S004002001058" << 60 << "SB004002001004" << 62 << "S004002001060" << 63 << 66 << "S004002001076" << "S004002001088" << 92;
    QTest::newRow("SubB004002001 8") << "SubB004002001" << 2 << "S004002001059" << 61 << "SB004002001005" << 64 << "S004002001068" << 65 << 67 << "S004002001082" << "S004002001089" << 93;
    // clang-format on
}

// One building column: its number, the single-use and multi-use boxes, the
// seven use and six structure rows with their captions, ids and tab
// positions, and the four number rows below them.
void TestPagesConstruction::buildingColumns()
{
    QFETCH(QString, page);
    QFETCH(int, columns);
    QFETCH(QString, number);
    QFETCH(int, numberTab);
    QFETCH(QString, single);
    QFETCH(int, singleTab);
    QFETCH(QString, multi);
    QFETCH(int, multiTab);
    QFETCH(int, useTab);
    QFETCH(QString, structure);
    QFETCH(QString, area);
    QFETCH(int, areaTab);

    const PageLayout& p = layout(page);
    const bool kobe = page.startsWith(QLatin1String("SubB"));

    const ControlLayout& no = control(p, number);
    QCOMPARE(no.kind, ControlKind::TextBox);
    QCOMPARE(no.tabIndex, numberTab);
    QCOMPARE(no.maxLength, 6);
    QCOMPARE(no.alignment, 0);
    QCOMPARE(no.dataFormat.text, QStringLiteral("0"));
    QCOMPARE(no.toolTipText, QStringLiteral("1棟ごとに記入"));

    const ControlLayout& s = control(p, single);
    QCOMPARE(s.kind, ControlKind::CheckBox);
    QCOMPARE(s.caption, QStringLiteral("単・"));
    QCOMPARE(s.tabIndex, singleTab);
    QCOMPARE(s.visible, kobe);
    QCOMPARE(s.toolTipText, QString());
    const ControlLayout& m = control(p, multi);
    QCOMPARE(m.caption, QStringLiteral("多用途　)"));
    QCOMPARE(m.tabIndex, multiTab);
    QCOMPARE(m.toolTipText, kobe ? QString() : QStringLiteral("3用途以上のときチェックを入れる"));
    if (kobe) {
        // "(" "単・" "多用途　)" read left to right in the column.
        QVERIFY(s.geometry.right() < m.geometry.left());
        QCOMPARE(m.tabIndex, s.tabIndex + 1);
    }

    for (int k = 0; k < 13; ++k) {
        const bool isUse = k < 7;
        const QString id = isUse ? idPlus(multi, 1 + k) : idPlus(structure, k - 7);
        const ControlLayout& c = control(p, id);
        QCOMPARE(c.kind, ControlKind::CheckBox);
        QCOMPARE(c.caption, isUse ? useCaptions.at(k) : structureCaptions.at(k - 7));
        QCOMPARE(c.tabIndex, useTab + columns * k);
        QCOMPARE(c.toolTipText, isUse ? QStringLiteral("棟ごとの用途を選択") : QStringLiteral("棟ごとの構造を選択"));
        QVERIFY(c.visible && c.enabled);
        QCOMPARE(c.geometry.left(), no.geometry.left()); // in the building's column
    }
    // The structure rows follow the use rows; the number rows follow them.
    QCOMPARE(control(p, structure).tabIndex, useTab + columns * 7);

    const int lens[] = {10, 14, 6, 6};
    const char* const formats[] = {"0.000", "0", "0", "0"};
    for (int r = 0; r < 4; ++r) {
        const ControlLayout& c = control(p, idPlus(area, columns * r));
        QCOMPARE(c.kind, ControlKind::TextBox);
        QCOMPARE(c.tabIndex, areaTab + columns * r);
        QCOMPARE(c.maxLength, lens[r]);
        QCOMPARE(c.alignment, 1);
        QCOMPARE(c.dataFormat.type, 1);
        QCOMPARE(c.dataFormat.text, QString::fromLatin1(formats[r]));
        QCOMPARE(c.geometry.left(), no.geometry.left());
    }
    QCOMPARE(
        control(p, idPlus(area, 3 * columns)).toolTipText, QStringLiteral("地階＝天井高×1/3≦床面から地盤面までの高さ"));
}

// The single-use boxes stand in their columns in control order, building by
// building, while their tab positions on the plain pages run otherwise.
void TestPagesConstruction::singleUseBoxesKeepTheirControlOrder()
{
    const auto singles = [](const QString& page) {
        QStringList out;
        for (const ControlLayout& c : layout(page).controls) {
            if (c.caption == QStringLiteral("単・"))
                out << QStringLiteral("%1=%2").arg(c.name).arg(c.tabIndex);
        }
        return out.join(QLatin1Char(' '));
    };
    QCOMPARE(singles(QStringLiteral("Sub004002")), QStringLiteral("S004002101=154 S004002102=153 S004002103=152"));
    QCOMPARE(singles(QStringLiteral("SubB004002")), QStringLiteral("S004002101=56 S004002102=58 S004002103=60"));
    QCOMPARE(singles(QStringLiteral("Sub004002001")),
        QStringLiteral(
            "SB004002001001=128 SB004002001002=129 SB004002001003=130 SB004002001004=126 SB004002001005=127"));
    QCOMPARE(singles(QStringLiteral("SubB004002001")),
        QStringLiteral("SB004002001001=3 SB004002001002=5 SB004002001003=7 SB004002001004=62 SB004002001005=64"));

    // Each stands before its building's multi-use box in control order.
    const PageLayout& p = layout(QStringLiteral("Sub004002"));
    const auto indexOf = [&](const QString& name) {
        return std::find_if(p.controls.cbegin(), p.controls.cend(), [&](const ControlLayout& c) {
            return c.name == name;
        }) - p.controls.cbegin();
    };
    QVERIFY(indexOf(QStringLiteral("S004002101")) < indexOf(QStringLiteral("S004002046")));
    QVERIFY(indexOf(QStringLiteral("S004002046")) < indexOf(QStringLiteral("S004002102")));
    QVERIFY(indexOf(QStringLiteral("S004002062")) < indexOf(QStringLiteral("S004002047")));
}

// The Kobe second face: its note in red in an ordinary label and the period
// heading worded otherwise; the attachment's title keeps the default colour.
void TestPagesConstruction::kobeSecondFaceWording()
{
    const auto captions = [](const QString& page) {
        QMap<QString, QString> out;
        for (const ControlLayout& c : layout(page).controls) {
            if (c.kind == ControlKind::Label)
                out.insert(c.caption, c.name + QLatin1Char('/') + QString::number(c.foreColor));
        }
        return out;
    };
    const QString note = QStringLiteral("◎グレー表示の部分は、「確認申請書第三面」で入力してください。");
    const QMap<QString, QString> plain = captions(QStringLiteral("Sub004002"));
    const QMap<QString, QString> kobe = captions(QStringLiteral("SubB004002"));
    QCOMPARE(plain.value(note), QStringLiteral("lblTitle/255"));
    QCOMPARE(kobe.value(note), QStringLiteral("Label1/255"));
    QVERIFY(plain.contains(QStringLiteral("【3.工事予定期間】")) && !plain.contains(QStringLiteral("【3.予定期間】")));
    QVERIFY(kobe.contains(QStringLiteral("【3.予定期間】")) && !kobe.contains(QStringLiteral("【3.工事予定期間】")));
    QCOMPARE(plain.size(), kobe.size());
    QCOMPARE(captions(QStringLiteral("Sub004001"))
                 .value(QStringLiteral("◎グレー表示の部分は、「確認申請書第二面」で入力してください。")),
        QStringLiteral("lblTitle/255"));
    QCOMPARE(captions(QStringLiteral("SubB004002001")).value(QStringLiteral("(建築工事届：第二面別紙)")),
        QStringLiteral("lblTitle/-1"));
    // Dates are in the current era.
    QVERIFY(plain.contains(QStringLiteral("令和")) && !plain.contains(QStringLiteral("平成")));
    QVERIFY(!captions(QStringLiteral("Sub004001")).contains(QStringLiteral("平成")));
}

void TestPagesConstruction::buttons_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("elsewhere");
    QTest::addColumn<bool>("tip");

    // clang-format off
    QTest::newRow("date") << "Sub004001" << "cmdS004001001" << 3 << "日付" << "" << true << false << false;
    QTest::newRow("contractor") << "Sub004001" << "cmdS004001005" << 9 << "工事施工者" << "choice76a" << true << false << false;
    QTest::newRow("designer or agent") << "Sub004001" << "cmdS004001005002" << 10 << "設計者・代理者" << "choice72" << true << true << false;
    QTest::newRow("supervisor") << "Sub004001" << "cmdS004001010" << 16 << "工事監理者" << "choice73a" << true << false << false;
    QTest::newRow("add supervisor") << "Sub004001" << "regS004001010" << 17 << "マスター追加" << "regist73a" << true << false << true;
    QTest::newRow("certificate date") << "Sub004001" << "cmdS004001016" << 27 << "日付" << "" << true << false << false;
    QTest::newRow("demolition contractor") << "Sub004001" << "cmdS004001020" << 29 << "選　択" << "choice76a" << true << false << true;
    QTest::newRow("add demolition contractor") << "Sub004001" << "regS004001020" << 30 << "マスター追加" << "regist76a" << true << false << true;
    QTest::newRow("period") << "Sub004002" << "cmdS002006087" << 36 << "期間算出" << "" << true << false << false;
    QTest::newRow("dwelling use") << "Sub004002" << "cmdS004002035" << 42 << "区分" << "TBL_SYUYOTO3" << false << false << false;
    QTest::newRow("mixed use") << "Sub004002" << "cmdS004002038" << 46 << "区分" << "TBL_SYUYOTO4" << false << false << false;
    QTest::newRow("industrial use") << "SubB004002" << "cmdS004002041" << 50 << "区分" << "TBL_SYUYOTO4" << false << false << false;
    QTest::newRow("demolished dwelling use") << "Sub004006" << "cmdS004006002" << 1 << "区分" << "TBL_SYUYOTO3" << false << false << false;
    QTest::newRow("demolished industrial use") << "Sub004006" << "cmdS004006008" << 9 << "区分" << "TBL_SYUYOTO4" << false << false << false;
    // clang-format on
}

void TestPagesConstruction::buttons()
{
    QFETCH(QString, page);
    QFETCH(QString, name);
    QFETCH(int, tab);
    QFETCH(QString, caption);
    QFETCH(QString, tag);
    QFETCH(bool, enabled);
    QFETCH(bool, elsewhere);
    QFETCH(bool, tip);

    const PageLayout& p = layout(page);
    const ControlLayout& b = control(p, name);
    QCOMPARE(b.kind, ControlKind::CommandButton);
    QCOMPARE(b.tabIndex, tab);
    QCOMPARE(b.caption, caption);
    QCOMPARE(b.tag, tag);
    QCOMPARE(b.enabled, enabled);
    QCOMPARE(b.fieldElsewhere, elsewhere);
    QCOMPARE(!b.toolTipText.isEmpty(), tip);
    // A picker fills the name at its tab + 2 (the contractor's two at + 2 and + 1).
    if (tag.startsWith(QLatin1String("choice"))) {
        const int offset = name == QLatin1String("cmdS004001005002") ? 1 : 2;
        const ControlLayout* target = atTab(p, tab + offset);
        QVERIFY(target);
        QCOMPARE(target->kind, ControlKind::TextBox);
        QCOMPARE(target->maxLength, 30);
    }
    // A use-code button stands between its box and the code and name it fills.
    if (caption == QStringLiteral("区分")) {
        const QString code = name.mid(3);
        QCOMPARE(atTab(p, tab - 1)->name, idPlus(code, -1));
        QCOMPARE(atTab(p, tab + 1)->name, code);
        QCOMPARE(atTab(p, tab + 2)->name, idPlus(code, 1));
    }
}

void TestPagesConstruction::enabledStates_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("readOnly"); // copies, in control order
    QTest::addColumn<QStringList>("dependent"); // disabled until a box enables them

    const QStringList none;
    const QStringList dates{QStringLiteral("S002006087"), QStringLiteral("S002006088"), QStringLiteral("S002006089"),
        QStringLiteral("S002006090"), QStringLiteral("S002006091"), QStringLiteral("S002006092")};
    const auto uses = [](const QString& f) {
        QStringList out;
        for (int k = 0; k < 9; k += 3)
            out << QStringLiteral("cmd") + idPlus(f, k + 1) << idPlus(f, k + 1) << idPlus(f, k + 2);
        return out;
    };

    QTest::newRow("Sub004001") << "Sub004001"
                               << QStringList{QStringLiteral("S000005"), QStringLiteral("S002002003"),
                                      QStringLiteral("S002002004"), QStringLiteral("S002002005")}
                               << none;
    QTest::newRow("Sub004002") << "Sub004002" << dates << uses(QStringLiteral("S004002034"));
    QTest::newRow("SubB004002") << "SubB004002" << dates << uses(QStringLiteral("S004002034"));
    QTest::newRow("Sub004002001") << "Sub004002001" << none << none;
    QTest::newRow("Sub004006") << "Sub004006" << none << uses(QStringLiteral("S004006001"));

    const char* const numbers[] = {"S004002043", "S004002044", "S004002045", "S004002001001", "S004002001002",
        "S004002001003", "S004002001058", "S004002001059"};
    for (const QString& ed : editions) {
        for (int b = 1; b <= 8; ++b) {
            const QString base = thirdFaceItem(b, 0);
            QStringList dependent{idPlus(base, 12)};
            // The tenure figures start enabled on the plain pages of buildings 6 and 8.
            if (!(ed.isEmpty() && (b == 6 || b == 8))) {
                for (int i = 32; i <= 39; ++i)
                    dependent << idPlus(base, i);
            }
            QTest::newRow(qPrintable(thirdFace(ed, b)))
                << thirdFace(ed, b) << QStringList{QString::fromLatin1(numbers[b - 1])} << dependent;
        }
    }
}

void TestPagesConstruction::enabledStates()
{
    QFETCH(QString, page);
    QFETCH(QStringList, readOnly);
    QFETCH(QStringList, dependent);

    const PageLayout& p = layout(page);
    QCOMPARE(namesWhere(p, [](const ControlLayout& c) { return c.readOnlyLook; }), readOnly);
    for (const QString& name : readOnly)
        QVERIFY(!control(p, name).enabled);
    QCOMPARE(namesWhere(p, [](const ControlLayout& c) { return takesFocus(c.kind) && !c.enabled && !c.readOnlyLook; }),
        dependent);
}

void TestPagesConstruction::editionMatrix_data()
{
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("funds3"); // item 009
    QTest::addColumn<QString>("funds4"); // item 010
    QTest::addColumn<QString>("detached"); // items 017, 021, 025
    QTest::addColumn<bool>("tips");

    QTest::newRow("plain") << ""
                           << "③独立行政法人住宅金融支援機構"
                           << "④独立行政法人都市再生機構"
                           << "①一戸建住宅" << true;
    QTest::newRow("Tokyo") << "T"
                           << "③住宅金融公庫"
                           << "④独立行政法人都市再生機構"
                           << "①一戸建ての住宅" << false;
    QTest::newRow("Nagoya") << "N"
                            << "③住宅金融公庫"
                            << "④都市基盤整備公団"
                            << "①一戸建住宅" << false;
    QTest::newRow("Kobe") << "B"
                          << "③住宅金融支援機構"
                          << "④都市再生機構"
                          << "①一戸建住宅" << false;
}

// The points in which the editions of the third face differ, on every
// building; the rest of the layout is the same on all 32 pages.
void TestPagesConstruction::editionMatrix()
{
    QFETCH(QString, edition);
    QFETCH(QString, funds3);
    QFETCH(QString, funds4);
    QFETCH(QString, detached);
    QFETCH(bool, tips);

    const PageLayout& plain1 = layout(thirdFace(QString(), 1));
    for (int b = 1; b <= 8; ++b) {
        const PageLayout& p = layout(thirdFace(edition, b));
        const QString base = thirdFaceItem(b, 0);
        QCOMPARE(control(p, idPlus(base, 9)).caption, funds3);
        QCOMPARE(control(p, idPlus(base, 10)).caption, funds4);
        for (int item : {17, 21, 25})
            QCOMPARE(control(p, idPlus(base, item)).caption, detached);
        int withTip = 0;
        for (const ControlLayout& c : p.controls)
            withTip += c.toolTipText.isEmpty() ? 0 : 1;
        QCOMPARE(withTip, tips ? 38 : 0); // every field but item 012
        if (tips)
            QCOMPARE(control(p, idPlus(base, 2)).toolTipText, QStringLiteral("独立して居住できるもの"));

        // Same controls as building 1's plain page, item by item and tab by tab.
        QCOMPARE(p.controls.size(), plain1.controls.size());
        for (std::size_t i = 0; i < p.controls.size(); ++i) {
            const ControlLayout& c = p.controls[i];
            const ControlLayout& c1 = plain1.controls[i];
            QCOMPARE(c.kind, c1.kind);
            QCOMPARE(c.tabIndex, c1.tabIndex);
            QCOMPARE(c.geometry.topLeft(), c1.geometry.topLeft());
            if (isField(c.kind) && c.tabIndex > 0)
                QCOMPARE(c.name.right(3), c1.name.right(3));
            const int item = c.name.right(3).toInt();
            if (c.kind == ControlKind::CheckBox && item != 9 && item != 10 && item != 17 && item != 21 && item != 25)
                QCOMPARE(c.caption, c1.caption);
        }
    }
}

// Edition pages of one sheet use the same ids, each of one kind.
void TestPagesConstruction::editionsShareTheirIds()
{
    QCOMPARE(fieldKinds(layout(QStringLiteral("SubB004002"))), fieldKinds(layout(QStringLiteral("Sub004002"))));
    QCOMPARE(fieldKinds(layout(QStringLiteral("SubB004002001"))), fieldKinds(layout(QStringLiteral("Sub004002001"))));
    for (int b = 1; b <= 8; ++b) {
        const QMap<QString, QString> plain = fieldKinds(layout(thirdFace(QString(), b)));
        QCOMPARE(plain.size(), 39);
        for (const QString& ed : editions)
            QCOMPARE(fieldKinds(layout(thirdFace(ed, b))), plain);
    }
    // The site, the owner and the dates are the ids of the pages that own them.
    const QMap<QString, QString> second = fieldKinds(layout(QStringLiteral("Sub004002")));
    QCOMPARE(second.value(QStringLiteral("S000004")), QStringLiteral("text"));
    QCOMPARE(second.size(), 32 + 78);
    const QMap<QString, QString> first = fieldKinds(layout(QStringLiteral("Sub004001")));
    QCOMPARE(first.value(QStringLiteral("S004001004")), QStringLiteral("combo"));
    QCOMPARE(control(layout(QStringLiteral("Sub004001")), QStringLiteral("S004001004")).dataMember,
        QStringLiteral("TBL_TOUROKU2"));
}

QTEST_GUILESS_MAIN(TestPagesConstruction)
#include "tst_pages_construction.moc"
