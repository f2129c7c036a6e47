#include "fields/CheckBoxRules.h"

#include "fields/FieldNames.h"

#include <QRegularExpression>

#include <functional>
#include <vector>

namespace q3 {

namespace {

// Captions are compared whole and exactly: "① 国" holds an ASCII space,
// "①持　家" a full-width one, "③共同住宅)" ends with a half-width parenthesis.

const QString CityPlanningArea = QStringLiteral("都市計画区域内");

// A family of captions that begin with circled numbers, kept exclusive by
// UpdateXorCheckNum; idPrefix, when set, limits it to the ids that begin so.
struct CircledFamily {
    int nMax = 0;
    QStringList captions;
    QString idPrefix;
};

const QList<CircledFamily>& circledFamilies()
{
    static const QList<CircledFamily> families = {
        // 22: demolition reason and structure, two pairs each
        {2, {QStringLiteral("①老朽して危険があるため"), QStringLiteral("①木造"), QStringLiteral("②その他")}, {}},
        // 23: owned or rented, on the demolition notice only
        {3, {QStringLiteral("①持　家"), QStringLiteral("②借　家"), QStringLiteral("③給与住宅")},
            QStringLiteral("S005002")},
        // 24: building method
        {3, {QStringLiteral("①在来工法"), QStringLiteral("②プレハブ工法"), QStringLiteral("③枠組壁工法")}, {}},
        // 25: funding, with the older names of the public lenders
        {5,
            {QStringLiteral("①民間資金"), QStringLiteral("②公営"), QStringLiteral("③独立行政法人住宅金融支援機構"),
                QStringLiteral("④独立行政法人都市再生機構"), QStringLiteral("⑤その他"), QStringLiteral("③住宅金融公庫"),
                QStringLiteral("④都市基盤整備公団"), QStringLiteral("④都市再生機構"),
                QStringLiteral("③住宅金融支援機構")},
            {}},
        // 26: kind of owner
        {6,
            {QStringLiteral("① 国"), QStringLiteral("② 都道府県"), QStringLiteral("③ 市区町村"),
                QStringLiteral("④ 会社"), QStringLiteral("⑤ 会社でない団体"), QStringLiteral("⑥ 個人")},
            {}},
        // 27: work kind of the construction notice
        {4, {QStringLiteral("① 新築"), QStringLiteral("② 増築"), QStringLiteral("③ 改築"), QStringLiteral("④ 移転")},
            {}},
        // 28: industry of the owner
        {15,
            {QStringLiteral("① 農林水産業"), QStringLiteral("② 鉱業、採石業、砂利採取業、建設業"),
                QStringLiteral("③ 製造業"), QStringLiteral("④ 電気・ガス・熱供給・水道業"),
                QStringLiteral("⑤ 情報通信業"), QStringLiteral("⑥ 運輸業"), QStringLiteral("⑦ 卸売業・小売業"),
                QStringLiteral("⑧ 金融業・保険業"), QStringLiteral("⑨ 不動産業"),
                QStringLiteral("⑩ 宿泊業、飲食サービス業"), QStringLiteral("⑪ 医療、福祉"),
                QStringLiteral("⑫ 教育、学習支援業"), QStringLiteral("⑬ その他のサービス業"),
                QStringLiteral("⑭ 国家公務、地方公務"), QStringLiteral("⑮ 他に分類されないもの")},
            {}},
        // 29: area division
        {5,
            {QStringLiteral("① 市街化区域"), QStringLiteral("② 市街化調整区域"),
                QStringLiteral("③ 区域区分非設定都市計画区域"), QStringLiteral("④ 準都市計画区域内"),
                QStringLiteral("⑤ 都市計画区域及び準都市計画区域外")},
            {}},
        // 30: use of the building; "⑨ その他" is the seventh member
        {7,
            {QStringLiteral("① 事務所等"), QStringLiteral("② 物品販売業を営む店舗等"), QStringLiteral("③ 工場、作業場"),
                QStringLiteral("④ 倉庫"), QStringLiteral("⑤ 学校"), QStringLiteral("⑥ 病院、診療所"),
                QStringLiteral("⑨ その他")},
            {}},
    };
    return families;
}

// What a box owns: the buttons ("cmd" + the field at each offset), then the
// fields; enabled in that order, or disabled in that order and the fields emptied.
struct Owned {
    QList<int> buttons;
    QList<int> fields;
};

const Owned UseBoxOwns = {{1}, {1, 2}};
const Owned Architect2Owns = {{1}, {1, 2}};
const Owned Architect3Owns = {{1, 3, 5}, {1, 2, 3, 4, 5, 6}};

const QStringList UseBoxes
    = {QStringLiteral("① 居住専用"), QStringLiteral("② 居住産業併用"), QStringLiteral("③ 産業専用")};
const QStringList Architect2Boxes = {
    QStringLiteral("建築士法第20条の２第１項の表示をした者"), QStringLiteral("建築士法第20条の２第３項の表示をした者")};
const QStringList Architect3Boxes = {
    QStringLiteral("建築士法第20条の３第１項の表示をした者"), QStringLiteral("建築士法第20条の３第３項の表示をした者")};
const QStringList HousingParents
    = {QStringLiteral("①専用住宅"), QStringLiteral("②併用住宅"), QStringLiteral("③その他の住宅")};

// Only check boxes take a group's value: a text field among the members keeps
// its text.
void setBox(RuleControls& cs, const QString& name, int v)
{
    if (!name.isEmpty() && cs.kind(name) == RuleControls::Kind::CheckBox)
        cs.setValue(name, v);
}

// One click being handled.
struct Click {
    RuleControls& cs;
    QString name;
    QString caption;

    QString at(int offset) const
    {
        bool ok = false;
        const QString n = RelativeFieldName(name, offset, &ok);
        return ok ? n : QString();
    }
    void set(int offset, int v) const { setBox(cs, at(offset), v); }
    void uncheck(const QList<int>& offsets) const
    {
        for (int k : offsets)
            set(k, 0);
    }
    void setOwned(const Owned& owned, bool on) const
    {
        for (int k : owned.buttons) {
            if (const QString n = at(k); !n.isEmpty())
                cs.setEnabled(QStringLiteral("cmd") + n, on);
        }
        for (int k : owned.fields) {
            if (const QString n = at(k); !n.isEmpty())
                cs.setEnabled(n, on);
        }
        if (on)
            return;
        for (int k : owned.fields) {
            if (const QString n = at(k); !n.isEmpty())
                cs.setText(n, QString());
        }
    }
};

using Effect = std::function<void(const Click&)>;

struct Rule {
    int step;
    QStringList captions; // the box's caption is one of these
    QRegularExpression idPattern; // or its id matches this
    Effect effect;
};

Effect uncheck(QList<int> offsets)
{
    return [offsets](const Click& c) { c.uncheck(offsets); };
}

// The children that tick their parent: the siblings first, then the parent.
Effect childOf(QList<int> siblings, int parent)
{
    return [siblings, parent](const Click& c) {
        c.uncheck(siblings);
        c.set(parent, 1);
    };
}

Effect useBox(QList<int> others)
{
    return [others](const Click& c) {
        c.setOwned(UseBoxOwns, true);
        c.uncheck(others);
    };
}

Effect enableOwned(const Owned& owned)
{
    return [owned](const Click& c) { c.setOwned(owned, true); };
}

Effect disableOwned(const Owned& owned)
{
    return [owned](const Click& c) { c.setOwned(owned, false); };
}

Effect xorAt(int n, int nMax)
{
    return [n, nMax](const Click& c) { UpdateXorCheck(c.name, n, nMax, c.cs, 0); };
}

Effect circled(const CircledFamily& family)
{
    return [family](const Click& c) {
        if (family.idPrefix.isEmpty() || c.name.startsWith(family.idPrefix))
            UpdateXorCheckNum(c.name, c.caption, family.nMax, c.cs, 0);
    };
}

QStringList workKinds()
{
    QStringList all;
    for (const QStringList& list : WorkKindCaptions()) {
        for (const QString& c : list) {
            if (!c.isEmpty() && !all.contains(c))
                all.push_back(c);
        }
    }
    return all;
}

// The checked chain, in order; the first matching rule applies.
const std::vector<Rule>& checkedChain()
{
    static const std::vector<Rule> rules = [] {
        std::vector<Rule> r = {
            // The five work kinds of one building of the construction notice's
            // third face: "S00400300?002" to "S00400300?006", "?" any one character.
            {1, {}, QRegularExpression(QStringLiteral("\\AS00400300.00[2-6]\\z")),
                [](const Click& c) { UpdateXorCheck(c.name, c.name.right(1).toInt() - 2, 5, c.cs, 0); }},
            {2, {QStringLiteral("有"), QStringLiteral("内"), QStringLiteral("自己所有地")}, {}, xorAt(0, 2)},
            {3, {QStringLiteral("無"), QStringLiteral("外"), QStringLiteral("借地")}, {}, xorAt(1, 2)},
            {4, {QStringLiteral("新築")}, {},
                [](const Click& c) {
                    for (int k = 1; k <= 6; ++k) {
                        const QString n = c.at(k);
                        if (!n.isEmpty() && WorkKindPosition(c.cs.caption(n)) > 0)
                            setBox(c.cs, n, 0);
                    }
                }},
            {5, workKinds(), {}, [](const Click& c) { c.set(-WorkKindPosition(c.caption), 0); }},
            {6, {CityPlanningArea}, {}, uncheck({4, 5})},
            {7, {QStringLiteral("市街化区域")}, {}, [](const Click& c) { c.set(-1, 1); }},
            {8, {QStringLiteral("市街化調整区域")}, {}, [](const Click& c) { c.set(-2, 1); }},
            {9, {QStringLiteral("区域区分非設定")}, {}, [](const Click& c) { c.set(-3, 1); }},
            {10, {QStringLiteral("準都市計画区域内")}, {}, uncheck({-4, 1})},
            {11, {QStringLiteral("都市計画区域及び準都市計画区域外")}, {}, uncheck({-1, -5})},
            {12, BuildingKindCaptions(), {},
                [](const Click& c) {
                    const int n = int(BuildingKindCaptions().indexOf(c.caption));
                    UpdateXorCheck(c.name, n, c.name.startsWith(QStringLiteral("S008001")) ? 6 : 5, c.cs, 0);
                }},
            {13, {HousingParents.at(0)}, {}, uncheck({4, 8})},
            {14, {HousingParents.at(1)}, {}, uncheck({-4, 4})},
            {15, {HousingParents.at(2)}, {}, uncheck({-8, -4})},
            {16, {QStringLiteral("①一戸建住宅"), QStringLiteral("①一戸建ての住宅")}, {}, childOf({1, 2}, -1)},
            {17, {QStringLiteral("②長屋建住宅")}, {}, childOf({-1, 1}, -2)},
            {18, {QStringLiteral("③共同住宅"), QStringLiteral("③共同住宅)")}, {}, childOf({-1, -2}, -3)},
            {19, {UseBoxes.at(0)}, {}, useBox({3, 6})},
            {20, {UseBoxes.at(1)}, {}, useBox({-3, 3})},
            {21, {UseBoxes.at(2)}, {}, useBox({-3, -6})},
        };
        int step = 22;
        for (const CircledFamily& family : circledFamilies())
            r.push_back({step++, family.captions, {}, circled(family)});
        r.push_back({31, Architect2Boxes, {}, enableOwned(Architect2Owns)});
        r.push_back({32, Architect3Boxes, {}, enableOwned(Architect3Owns)});
        return r;
    }();
    return rules;
}

// The unchecked chain, in order; the first matching rule applies.
const std::vector<Rule>& uncheckedChain()
{
    static const std::vector<Rule> rules = {
        {1, {CityPlanningArea}, {}, uncheck({1, 2, 3})},
        {2, HousingParents, {}, uncheck({1, 2, 3})},
        {3, UseBoxes + Architect2Boxes, {}, disableOwned(UseBoxOwns)},
        {4, Architect3Boxes, {}, disableOwned(Architect3Owns)},
    };
    return rules;
}

bool matches(const Rule& rule, const QString& name, const QString& caption)
{
    if (!rule.idPattern.pattern().isEmpty())
        return rule.idPattern.match(name).hasMatch();
    return rule.captions.contains(caption);
}

const Rule* firstMatch(const std::vector<Rule>& chain, const QString& name, const QString& caption)
{
    for (const Rule& rule : chain) {
        if (matches(rule, name, caption))
            return &rule;
    }
    return nullptr;
}

void runExclusivePairs(const Click& c)
{
    for (const ExclusivePair& pair : ExclusivePairs()) {
        if (c.name == pair.first)
            setBox(c.cs, pair.second, 0);
        else if (c.name == pair.second)
            setBox(c.cs, pair.first, 0);
    }
}

void runDependentFieldTable(RuleControls& cs, const QString& name)
{
    for (const DependentField& row : DependentFieldTable()) {
        if (row.box != name)
            continue;
        const bool checked = cs.value(name) == 1;
        for (const QString& field : row.fields) {
            cs.setEnabled(field, checked);
            if (!checked)
                cs.setText(field, QString());
        }
        return;
    }
}

// Nested clicks end where values stop changing; a layout whose rules tick one
// another round in a circle is cut off here instead of exhausting the stack.
constexpr int MaxNesting = 64;
int nesting = 0;

} // namespace

int CircledNumberPosition(const QString& caption)
{
    if (caption.isEmpty())
        return -1;
    const int p = int(caption.at(0).unicode()) - 0x2460; // ①
    return p >= 0 && p < 20 ? p : -1;
}

const QList<QStringList>& WorkKindCaptions()
{
    static const QList<QStringList> lists = {
        {QString(), QStringLiteral("増築"), QStringLiteral("改築"), QStringLiteral("移転"), QStringLiteral("用途変更"),
            QStringLiteral("大規模の修繕"), QStringLiteral("大規模の模様替")},
        {QString(), QStringLiteral("増築"), QStringLiteral("改築"), QStringLiteral("移転"), QStringLiteral("用途変更"),
            QStringLiteral("大規模な修繕"), QStringLiteral("大規模な模様替")},
    };
    return lists;
}

int WorkKindPosition(const QString& caption)
{
    for (const QStringList& list : WorkKindCaptions()) {
        const int i = IndexOfText(caption, list);
        if (i >= 1 && i <= 6)
            return i;
    }
    return 0;
}

const QStringList& BuildingKindCaptions()
{
    static const QStringList captions = {QStringLiteral("建築物"), QStringLiteral("建築設備（昇降機）"),
        QStringLiteral("建築設備（昇降機以外）"), QStringLiteral("工作物（昇降機）"),
        QStringLiteral("工作物（法第８８条第１項）"), QStringLiteral("工作物（法第８８条第２項）")};
    return captions;
}

const QList<ExclusivePair>& ExclusivePairs()
{
    static const QList<ExclusivePair> pairs = {
        // second face of the construction notice, buildings 1 to 3
        {QStringLiteral("S004002101"), QStringLiteral("S004002046")},
        {QStringLiteral("S004002102"), QStringLiteral("S004002054")},
        {QStringLiteral("S004002103"), QStringLiteral("S004002062")},
        // its continuation sheet, buildings 1 to 5
        {QStringLiteral("SB004002001001"), QStringLiteral("S004002001004")},
        {QStringLiteral("SB004002001002"), QStringLiteral("S004002001012")},
        {QStringLiteral("SB004002001003"), QStringLiteral("S004002001020")},
        {QStringLiteral("SB004002001004"), QStringLiteral("S004002001060")},
        {QStringLiteral("SB004002001005"), QStringLiteral("S004002001068")},
    };
    return pairs;
}

const QList<DependentField>& DependentFieldTable()
{
    // On the third face of the construction notice of building b: "⑤その他"
    // of the funding (011) owns 012; the use relations 028 to 031 own the
    // fields four and eight numbers after them.
    static const QList<DependentField> table = [] {
        QList<DependentField> t;
        const auto id = [](int b, int item) {
            return QStringLiteral("S004003%1%2").arg(b, 3, 10, QLatin1Char('0')).arg(item, 3, 10, QLatin1Char('0'));
        };
        for (int b = 1; b <= 8; ++b)
            t.push_back({id(b, 11), {id(b, 12)}});
        for (int b = 1; b <= 8; ++b) {
            for (int item = 28; item <= 31; ++item)
                t.push_back({id(b, item), {id(b, item + 4), id(b, item + 8)}});
        }
        return t;
    }();
    return table;
}

void UpdateXorCheck(const QString& sName, int n, int nMax, RuleControls& cs, int v)
{
    for (int i = 0; i < nMax; ++i) {
        if (i == n)
            continue;
        bool ok = false;
        const QString member = RelativeFieldName(sName, i - n, &ok);
        if (ok)
            setBox(cs, member, v);
    }
}

void UpdateXorCheckNum(const QString& sName, const QString& sCaption, int nMax, RuleControls& cs, int v)
{
    int p = CircledNumberPosition(sCaption);
    if (p < 0 || nMax <= 0)
        return;
    if (p >= nMax)
        p = nMax - 1;
    for (int i = 0; i < nMax; ++i) {
        if (i == p)
            continue;
        bool ok = false;
        const QString member = RelativeFieldName(sName, i - p, &ok);
        if (ok)
            setBox(cs, member, v);
    }
}

int CheckedRuleStep(const QString& sName, const QString& sCaption)
{
    const Rule* rule = firstMatch(checkedChain(), sName, sCaption);
    return rule ? rule->step : 33;
}

QStringList CheckBoxRuleCaptions()
{
    QStringList all;
    for (const std::vector<Rule>* chain : {&checkedChain(), &uncheckedChain()}) {
        for (const Rule& rule : *chain) {
            for (const QString& c : rule.captions) {
                if (!all.contains(c))
                    all.push_back(c);
            }
        }
    }
    return all;
}

void RunCheckBoxRules(RuleControls& cs, const QString& sName)
{
    if (nesting >= MaxNesting)
        return;
    ++nesting;
    const Click click{cs, sName, cs.caption(sName)};
    // Only exactly 1 is checked; 2 (grayed) takes the unchecked path.
    if (cs.value(sName) == 1) {
        if (const Rule* rule = firstMatch(checkedChain(), sName, click.caption))
            rule->effect(click);
        else
            runExclusivePairs(click);
    } else if (const Rule* rule = firstMatch(uncheckedChain(), sName, click.caption)) {
        rule->effect(click);
    }
    runDependentFieldTable(cs, sName);
    --nesting;
}

} // namespace q3
