/*
 * These tests run the check-box rules against an in-memory page and compare what the rules did
 * with an exact log. A test fills a page with boxes and fields, clicks one box, and the rules call
 * back into the page; a value they change there runs the rules of that box before the call
 * returns, so one click can log a chain. Log order is therefore part of most expectations. Steps
 * written into the page directly leave no log entry and run no rules, which is how a test sets up
 * a state in mid-course. Other tests ask for the rule step of a caption, the position of a circled
 * number and the rows of the dependent-field table without a page.
 */
#include "fields/CheckBoxRules.h"

#include <QMap>
#include <QRegularExpression>
#include <QTest>

using namespace q3;

namespace {

// A page of named controls. A value change of a box is logged ("S…=0") and
// runs that box's rules at once, as the check-box wrapper does.
class FakePage : public RuleControls {
public:
    // The defaults describe an enabled, empty control that is not a box. A lookup of an unknown
    // name yields these same defaults, so a mistyped id reads as value 0 and empty text instead of
    // failing.
    struct Control {
        Kind kind = Kind::Other;
        QString caption;
        int value = 0;
        bool enabled = true;
        QString text;
    };

    QMap<QString, Control> controls;
    // Holds the changes the rules made, oldest first, plus a "value of" entry for a write aimed at
    // a control that is no box. The click itself is not entered.
    QStringList log;

    // Adding a name a second time replaces the control. The returned reference lets calls be
    // chained; neither adding nor replacing runs rules.
    FakePage& box(const QString& name, const QString& caption, int value = 0)
    {
        controls[name] = {Kind::CheckBox, caption, value, true, {}};
        return *this;
    }
    // Also used for the buttons, which the rules reach as ordinary controls named "cmd" plus the
    // id of a field. Pass enabled as false when a test expects an "enable" entry, since enabling
    // an enabled control logs nothing.
    FakePage& text(const QString& name, const QString& text = {}, bool enabled = true)
    {
        controls[name] = {Kind::Other, {}, 0, enabled, text};
        return *this;
    }
    // The user sets the box to value; its rules run.
    void click(const QString& name, int value)
    {
        // The value is stored before the rules run, because they read it back through value().
        // Unlike setValue, this runs them even when the value stays the same, so a box created as
        // ticked can be clicked to 1. An unknown name would be inserted here as a control that is
        // not a box.
        controls[name].value = value;
        RunCheckBoxRules(*this, name);
    }
    int valueOf(const QString& name) const { return controls.value(name).value; }

    Kind kind(const QString& name) const override
    {
        // A missing control must be told apart from one of another kind, as some groups have gaps
        // in their numbering on real pages.
        return controls.contains(name) ? controls.value(name).kind : Kind::Missing;
    }
    QString caption(const QString& name) const override { return controls.value(name).caption; }
    int value(const QString& name) const override { return controls.value(name).value; }
    void setValue(const QString& name, int value) override
    {
        auto it = controls.find(name);
        // A value written to a field or button changes nothing but leaves a trace, so an exact log
        // comparison fails if a rule does not check the kind first. A write to a missing name
        // leaves no trace.
        if (it != controls.end() && it->kind != Kind::CheckBox)
            log << QStringLiteral("value of ") + name;
        // Dropping a write of the current value is what ends the recursion: two boxes that untick
        // each other would otherwise call back and forth without end. It also keeps the log down
        // to real changes.
        if (it == controls.end() || it->kind != Kind::CheckBox || it->value == value)
            return;
        // Store first, then log, then run the rules: the nested rules must see the new value, and
        // their entries must follow the entry that caused them.
        it->value = value;
        log << QStringLiteral("%1=%2").arg(name).arg(value);
        RunCheckBoxRules(*this, name);
    }
    void setEnabled(const QString& name, bool enabled) override
    {
        auto it = controls.find(name);
        // Any kind of control can be enabled or disabled, boxes included. Missing names and
        // unchanged states are passed over without an entry.
        if (it == controls.end() || it->enabled == enabled)
            return;
        it->enabled = enabled;
        log << (enabled ? QStringLiteral("enable ") : QStringLiteral("disable ")) + name;
    }
    void setText(const QString& name, const QString& text) override
    {
        auto it = controls.find(name);
        // Clearing a field that is already empty logs nothing, which is why the tests give a field
        // some text first when they expect a "text" entry.
        if (it == controls.end() || it->kind == Kind::CheckBox || it->text == text)
            return;
        it->text = text;
        log << QStringLiteral("text %1=%2").arg(name, text);
    }
};

// Returns the id a number of items away by counting in the last three digits: at("S004002034", 3)
// is "S004002037" and at("S004002001", -1) is "S004002000". The name must end in three digits, and
// the result must stay within 000 to 999 to keep the length of an id.
QString at(const QString& name, int offset)
{
    const qsizetype head = name.size() - 3;
    return name.left(head) + QStringLiteral("%1").arg(name.mid(head).toInt() + offset, 3, 10, QLatin1Char('0'));
}

} // namespace

// Each test builds its own page, so the tests share no state and can run in any order. Functions
// ending in _data supply the rows for the test of the same name; a column's type must match both
// the streamed value and the QFETCH that reads it.
class TestCheckBoxRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One case of every caption family: ticking a member unchecks the other
    // members of its group, and nothing beside the group.
    void circledFamilyExcludesItsGroup_data()
    {
        // In each row, size is the number of boxes in the group and member is the zero-based place
        // of the clicked box in it. The group starts at name minus member: "④ 移転" at S004002033
        // with member 3 of 4 covers 030 to 033.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("member");
        QTest::newRow("demolition reason") << "①老朽して危険があるため"
                                           << "S004006010" << 2 << 0;
        QTest::newRow("structure, other") << "②その他"
                                          << "S005002017" << 2 << 1;
        QTest::newRow("owned, full-width space") << "①持　家"
                                                 << "S005002020" << 3 << 0;
        QTest::newRow("company housing") << "③給与住宅"
                                         << "S005002022" << 3 << 2;
        QTest::newRow("building method") << "②プレハブ工法"
                                         << "S004003001014" << 3 << 1;
        QTest::newRow("funding, older name") << "③住宅金融公庫"
                                             << "S004003004009" << 5 << 2;
        QTest::newRow("owner kind, ASCII space") << "① 国"
                                                 << "S004002001" << 6 << 0;
        QTest::newRow("notice work kind") << "④ 移転"
                                          << "S004002033" << 4 << 3;
        QTest::newRow("industry, fifteenth") << "⑮ 他に分類されないもの"
                                             << "S004002021" << 15 << 14;
        QTest::newRow("area division") << "③ 区域区分非設定都市計画区域"
                                       << "S004002025" << 5 << 2;
        // The number in the caption is not the place in the group here: ⑨ is position 8 as a
        // circled number but member 6 of 7, so the group is 047 to 053. Counting back by the
        // number would start it two boxes too early.
        QTest::newRow("use, ⑨ is the seventh") << "⑨ その他"
                                               << "S004002053" << 7 << 6;
        QTest::newRow("use, third of seven") << "③ 工場、作業場"
                                             << "S004002001007" << 7 << 2;
    }
    void circledFamilyExcludesItsGroup()
    {
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(int, member);
        FakePage page;
        // The range runs from one box before the group to one box after it, all ticked. The
        // neutral caption "□" on the others shows that the members are found by their distance
        // from the clicked box and not by their own captions.
        for (int i = -1; i <= size; ++i)
            page.box(at(name, i - member), QStringLiteral("□"), 1);
        page.controls[name].caption = caption;
        page.click(name, 1);
        for (int i = 0; i < size; ++i)
            QCOMPARE(page.valueOf(at(name, i - member)), i == member ? 1 : 0);
        // The two boxes just outside the group must stay ticked; they catch a range that starts
        // too early or ends too late.
        QCOMPARE(page.valueOf(at(name, -member - 1)), 1);
        QCOMPARE(page.valueOf(at(name, size - member)), 1);
        // One entry for each other member, so none is unticked twice or switched back on the way.
        // The pattern passes over entries of other forms.
        QCOMPARE(page.log.filter(QRegularExpression(QStringLiteral("^S\\d+=0$"))).size(), size - 1);
    }

    // Captions key the rules character for character.
    void captionsCompareExactly_data()
    {
        // The step is the number of the rule a box takes when ticked; 33 is the result for a box
        // no rule claims. Most captions come in pairs, one exact and one that differs in a
        // character's width, so that a normalising comparison would fail.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("step");
        QTest::newRow("① 国") << "S004002001"
                              << "① 国" << 26;
        QTest::newRow("① 国, full-width space") << "S004002001"
                                                << "①　国" << 33;
        QTest::newRow("①持　家") << "S005002020"
                                 << "①持　家" << 23;
        QTest::newRow("①持 家, ASCII space") << "S005002020"
                                             << "①持 家" << 33;
        QTest::newRow("③共同住宅)") << "S004003001027"
                                    << "③共同住宅)" << 18;
        QTest::newRow("③共同住宅, full-width parenthesis") << "S004003001027"
                                                           << "③共同住宅）" << 33;
        QTest::newRow("elevator") << "S007001006"
                                  << "建築設備（昇降機）" << 12;
        QTest::newRow("elevator, half-width") << "S007001006"
                                              << "建築設備(昇降機)" << 33;
        QTest::newRow("art. 88") << "S008001009"
                                 << "工作物（法第８８条第１項）" << 12;
        QTest::newRow("art. 88, half-width digits") << "S008001009"
                                                    << "工作物（法第88条第1項）" << 33;
        QTest::newRow("second-list work kind") << "S001019"
                                               << "大規模な修繕" << 5;
        QTest::newRow("Osaka 外　)") << "SO002006002"
                                     << "外　)" << 33;
        QTest::newRow("work kind of one building by id") << "S004003005004"
                                                         << "①持　家" << 1;
        // One digit more than the id above, and the pattern no longer matches: it has to cover the
        // whole name, not just its beginning.
        QTest::newRow("id pattern is whole") << "S0040030050040"
                                             << "x" << 33;
        QTest::newRow("architect 20-2") << "S002002148"
                                        << "建築士法第20条の２第１項の表示をした者" << 31;
        QTest::newRow("architect 20-3") << "S002004001146"
                                        << "建築士法第20条の３第３項の表示をした者" << 32;
    }
    void captionsCompareExactly()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, step);
        QCOMPARE(CheckedRuleStep(name, caption), step);
    }

    void circledNumberPosition_data()
    {
        // Positions count from zero, so ① is 0 and ⑳ is 19; -1 means the caption does not begin
        // with a circled number.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("position");
        QTest::newRow("①") << "① 国" << 0;
        QTest::newRow("⑨") << "⑨ その他" << 8;
        QTest::newRow("⑳") << "⑳" << 19;
        QTest::newRow("no circled number") << "国" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void circledNumberPosition()
    {
        QFETCH(QString, caption);
        QFETCH(int, position);
        QCOMPARE(CircledNumberPosition(caption), position);
    }

    void yesAndNoExcludeByOffset_data()
    {
        // The column other is the distance to the box that must be cleared: +1 for the first of a
        // pair and -1 for the second.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("other");
        QTest::addColumn<QString>("otherCaption");
        QTest::newRow("有") << "有" << 1 << "無";
        QTest::newRow("無") << "無" << -1 << "有";
        QTest::newRow("内 by offset, whatever +1 says") << "内" << 1 << "外　)";
        QTest::newRow("借地") << "借地" << -1 << "自己所有地";
    }
    void yesAndNoExcludeByOffset()
    {
        QFETCH(QString, caption);
        QFETCH(int, other);
        QFETCH(QString, otherCaption);
        const QString name = QStringLiteral("S002006080");
        FakePage page;
        // With "有" at 080 the partner is 081 and the box on the other side is 079. Both start
        // ticked, so a rule that clears in both directions fails on the second check.
        page.box(name, caption).box(at(name, other), otherCaption, 1).box(at(name, -other), QStringLiteral("□"), 1);
        page.click(name, 1);
        QCOMPARE(page.valueOf(at(name, other)), 0);
        QCOMPARE(page.valueOf(at(name, -other)), 1);
    }

    void osakaOutsideMatchesNoRule()
    {
        FakePage page;
        page.box(QStringLiteral("SO002006001"), QStringLiteral("内"), 1)
            .box(QStringLiteral("SO002006002"), QStringLiteral("外　)"));
        page.click(QStringLiteral("SO002006002"), 1);
        QCOMPARE(page.valueOf(QStringLiteral("SO002006001")), 1);
    }

    void newBuildUnchecksOnlyWorkKinds()
    {
        const QString name = QStringLiteral("S002006042");
        FakePage page;
        // The boxes after the clicked one cover the cases the rule must tell apart: a work kind, a
        // box of another subject, a text field holding a work kind's caption as its text, a gap,
        // both spellings with "の" and "な", and a work kind at +7, which is out of reach.
        page.box(name, QStringLiteral("新築"))
            .box(at(name, 1), QStringLiteral("増築"), 1)
            .box(at(name, 2), QStringLiteral("防火地域"), 1)
            .text(at(name, 3), QStringLiteral("移転"))
            // +4 missing, as on the inspection pages
            .box(at(name, 5), QStringLiteral("大規模の修繕"), 1)
            .box(at(name, 6), QStringLiteral("大規模な模様替"), 1)
            .box(at(name, 7), QStringLiteral("増築"), 1);
        page.click(name, 1);
        // Entries for 043, 047 and 048 alone mean that 044 and 049 stayed ticked, that the search
        // went on past the gap at +4, and that no value was written to the field at 045.
        QCOMPARE(page.log,
            QStringList(
                {QStringLiteral("S002006043=0"), QStringLiteral("S002006047=0"), QStringLiteral("S002006048=0")}));
        QCOMPARE(page.controls[at(name, 3)].text, QStringLiteral("移転"));
    }

    void workKindUnchecksNewBuild_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("newBuild");
        // The distance back to "新築" varies by page: 5 items in this row, 1 in the next and 6 in
        // the last. The rule has to find the box, as no fixed offset would fit all three.
        QTest::newRow("大規模な修繕") << "S001019"
                                      << "大規模な修繕"
                                      << "S001014";
        QTest::newRow("増築") << "S002006043"
                              << "増築"
                              << "S002006042";
        QTest::newRow("大規模の模様替") << "S002007001018"
                                        << "大規模の模様替"
                                        << "S002007001012";
    }
    void workKindUnchecksNewBuild()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, newBuild);
        FakePage page;
        page.box(newBuild, QStringLiteral("新築"), 1).box(name, caption);
        page.click(name, 1);
        QCOMPARE(page.log, QStringList(newBuild + QStringLiteral("=0")));
    }

    void oneBuildingsWorkKindsByIdPattern()
    {
        FakePage page;
        for (int item = 1; item <= 7; ++item)
            page.box(QStringLiteral("S004003005%1").arg(item, 3, 10, QLatin1Char('0')), QStringLiteral("□"), 1);
        page.click(QStringLiteral("S004003005004"), 1);
        // Items 002 to 006 form the group, so 001 and 007 stay ticked and do not appear. The
        // captions are all "□", which leaves the id as the only thing the rule can go by.
        QCOMPARE(page.log,
            QStringList({QStringLiteral("S004003005002=0"), QStringLiteral("S004003005003=0"),
                QStringLiteral("S004003005005=0"), QStringLiteral("S004003005006=0")}));
    }

    void buildingKindsExcludeFiveOrSix_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("last");
        // The group starts at item 005 on both pages, but ends at 009 here, five boxes, and at 010
        // on the other, six.
        QTest::newRow("interim inspection") << "S007001" << 9;
        QTest::newRow("completion inspection") << "S008001" << 10;
    }
    void buildingKindsExcludeFiveOrSix()
    {
        QFETCH(QString, prefix);
        QFETCH(int, last);
        FakePage page;
        for (int item = 4; item <= 11; ++item) {
            // Item 005 carries the first building-kind caption and item 010 the sixth, on both
            // pages. On the S007001 page item 010 must stay ticked in spite of its caption, so the
            // id prefix decides where the group ends.
            const int kind = item - 5;
            page.box(prefix + QStringLiteral("%1").arg(item, 3, 10, QLatin1Char('0')),
                kind >= 0 && kind < 6 ? BuildingKindCaptions().at(kind) : QStringLiteral("□"), 1);
        }
        const QString clicked = prefix + QStringLiteral("007");
        page.click(clicked, 1);
        for (int item = 4; item <= 11; ++item) {
            const QString name = prefix + QStringLiteral("%1").arg(item, 3, 10, QLatin1Char('0'));
            QCOMPARE(page.valueOf(name), name == clicked || item < 5 || item > last ? 1 : 0);
        }
    }

    // 都市計画区域内 and its divisions and alternatives, S002006002 to 007.
    void cityPlanningAreaCascade()
    {
        FakePage page;
        page.box(QStringLiteral("S002006002"), QStringLiteral("都市計画区域内"))
            .box(QStringLiteral("S002006003"), QStringLiteral("市街化区域"))
            .box(QStringLiteral("S002006004"), QStringLiteral("市街化調整区域"))
            .box(QStringLiteral("S002006005"), QStringLiteral("区域区分非設定"))
            .box(QStringLiteral("S002006006"), QStringLiteral("準都市計画区域内"), 1)
            .box(QStringLiteral("S002006007"), QStringLiteral("都市計画区域及び準都市計画区域外"), 1);
        page.click(QStringLiteral("S002006004"), 1);
        // The division ticks its parent 002, and the parent's own rules then clear the
        // alternatives 006 and 007 within the same click.
        QCOMPARE(page.log,
            QStringList(
                {QStringLiteral("S002006002=1"), QStringLiteral("S002006006=0"), QStringLiteral("S002006007=0")}));

        // The divisions are not exclusive among themselves.
        page.log.clear();
        page.click(QStringLiteral("S002006003"), 1);
        // Parent 002 is already ticked, so writing 1 to it again is dropped and its rules do not
        // run.
        QCOMPARE(page.log, QStringList());
        QCOMPARE(page.valueOf(QStringLiteral("S002006004")), 1);

        // Unticking the parent clears the divisions, not the alternatives.
        page.controls[QStringLiteral("S002006007")].value = 1;
        page.click(QStringLiteral("S002006002"), 0);
        QCOMPARE(page.log, QStringList({QStringLiteral("S002006003=0"), QStringLiteral("S002006004=0")}));
        QCOMPARE(page.valueOf(QStringLiteral("S002006007")), 1);

        // The alternatives untick the parent and each other.
        page.log.clear();
        page.click(QStringLiteral("S002006002"), 1);
        QCOMPARE(page.log, QStringList(QStringLiteral("S002006007=0")));
        page.log.clear();
        page.click(QStringLiteral("S002006006"), 1);
        // 007 was cleared by the click before, so just the parent shows up here. The divisions are
        // clear as well and add nothing.
        QCOMPARE(page.log, QStringList(QStringLiteral("S002006002=0")));
    }

    // The housing kinds of one building, S004003001016 to 027.
    void housingChildTicksItsParent()
    {
        const QStringList captions = {QStringLiteral("①専用住宅"), QStringLiteral("①一戸建住宅"),
            QStringLiteral("②長屋建住宅"), QStringLiteral("③共同住宅)")};
        FakePage page;
        // Three blocks of four boxes: the parents are 016, 020 and 024, each followed by its three
        // children. The children's captions repeat from block to block, so a caption alone does
        // not tell which parent a child belongs to.
        for (int parent = 0; parent < 3; ++parent) {
            for (int i = 0; i < 4; ++i) {
                const QString caption = i > 0 ? captions.at(i)
                    : parent == 0             ? captions.at(0)
                    : parent == 1             ? QStringLiteral("②併用住宅")
                                              : QStringLiteral("③その他の住宅");
                page.box(QStringLiteral("S004003001%1").arg(16 + 4 * parent + i, 3, 10, QLatin1Char('0')), caption);
            }
        }
        // Start state: the third parent 024 with its child 025, and 023, a child of the second
        // block whose parent is not ticked.
        page.controls[QStringLiteral("S004003001024")].value = 1;
        page.controls[QStringLiteral("S004003001025")].value = 1;
        page.controls[QStringLiteral("S004003001023")].value = 1;

        page.click(QStringLiteral("S004003001022"), 1);
        // The clicked child 022 first clears its sibling 023, then ticks its parent 020; after
        // that the other parent 024 and its child 025 go. Boxes that were clear already, such as
        // 016, leave no entry.
        QCOMPARE(page.log,
            QStringList({QStringLiteral("S004003001023=0"), QStringLiteral("S004003001020=1"),
                QStringLiteral("S004003001024=0"), QStringLiteral("S004003001025=0")}));

        // Under a ticked parent only the siblings change.
        page.log.clear();
        page.click(QStringLiteral("S004003001021"), 1);
        QCOMPARE(page.log, QStringList(QStringLiteral("S004003001022=0")));
    }

    // ① 居住専用 (034), ② 居住産業併用 (037), ③ 産業専用 (040), each with two
    // fields and the button of the first.
    void useBoxesOwnTheirFieldsAndButton()
    {
        FakePage page;
        const QStringList captions
            = {QStringLiteral("① 居住専用"), QStringLiteral("② 居住産業併用"), QStringLiteral("③ 産業専用")};
        // Box, two fields and a button named after the first field: 034 owns 035, 036 and
        // cmdS004002035. The first set starts ticked, filled and enabled, the others clear, empty
        // and disabled.
        for (int i = 0; i < 3; ++i) {
            const QString box = QStringLiteral("S004002%1").arg(34 + 3 * i, 3, 10, QLatin1Char('0'));
            page.box(box, captions.at(i), i == 0 ? 1 : 0)
                .text(at(box, 1), i == 0 ? QStringLiteral("住宅") : QString(), i == 0)
                .text(at(box, 2), i == 0 ? QStringLiteral("12") : QString(), i == 0)
                .text(QStringLiteral("cmd") + at(box, 1), {}, i == 0);
        }
        page.click(QStringLiteral("S004002037"), 1);
        // The clicked box enables its own controls before it unticks 034; the rules of 034 then
        // disable its controls and empty its fields. Box 040 was clear, so its controls are not
        // touched in the log.
        QCOMPARE(page.log,
            QStringList({QStringLiteral("enable cmdS004002038"), QStringLiteral("enable S004002038"),
                QStringLiteral("enable S004002039"), QStringLiteral("S004002034=0"),
                QStringLiteral("disable cmdS004002035"), QStringLiteral("disable S004002035"),
                QStringLiteral("disable S004002036"), QStringLiteral("text S004002035="),
                QStringLiteral("text S004002036=")}));
    }

    void architectBoxesOwnTheirFields_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("fields");
        // A button stands at every second field: one button and two fields here, buttons at +1, +3
        // and +5 with six fields in the next row.
        QTest::newRow("20-2") << "建築士法第20条の２第３項の表示をした者" << 1 << 2;
        QTest::newRow("20-3") << "建築士法第20条の３第１項の表示をした者" << 3 << 6;
    }
    void architectBoxesOwnTheirFields()
    {
        QFETCH(QString, caption);
        QFETCH(int, buttons);
        QFETCH(int, fields);
        const QString name = QStringLiteral("S002002154");
        FakePage page;
        // Both qualified boxes, 154 and 161, start ticked with the same caption. All six fields
        // and a button for each exist in either case, so reaching too far would show in the log.
        page.box(name, caption, 1).box(at(name, 7), caption, 1);
        for (int k = 1; k <= 6; ++k)
            page.text(at(name, k), QStringLiteral("x")).text(QStringLiteral("cmd") + at(name, k));

        // The expected order is the buttons, then the fields, then the texts. For one button and
        // two fields that is cmd155, then 155 and 156 disabled, then both emptied.
        QStringList expected;
        for (int k = 1; k <= 2 * buttons; k += 2)
            expected << QStringLiteral("disable cmd") + at(name, k);
        for (int k = 1; k <= fields; ++k)
            expected << QStringLiteral("disable ") + at(name, k);
        for (int k = 1; k <= fields; ++k)
            expected << QStringLiteral("text %1=").arg(at(name, k));
        page.click(name, 0);
        QCOMPARE(page.log, expected);
        // With two fields, 157 is the first one past the box's own and must keep its "x". With
        // six, +7 is the second box, which has no text.
        QCOMPARE(page.controls[at(name, fields + 1)].text, fields < 6 ? QStringLiteral("x") : QString());

        // Ticking enables them again, empty; the other qualified box stays ticked.
        page.log.clear();
        page.click(name, 1);
        // No "text" entries are expected, as the fields were emptied before: 1 + 2 = 3 entries in
        // the first case, 3 + 6 = 9 in the second.
        QCOMPARE(page.log.size(), buttons + fields);
        QVERIFY(page.log.first().startsWith(QStringLiteral("enable cmd")));
        QCOMPARE(page.valueOf(at(name, 7)), 1);
    }

    void fundingOtherOwnsItsField()
    {
        FakePage page;
        for (int item = 7; item <= 10; ++item)
            page.box(QStringLiteral("S004003001%1").arg(item, 3, 10, QLatin1Char('0')), QStringLiteral("①民間資金"),
                item == 8);
        page.box(QStringLiteral("S004003001011"), QStringLiteral("⑤その他"))
            .text(QStringLiteral("S004003001012"), {}, false);
        page.click(QStringLiteral("S004003001011"), 1);
        // Ticking "⑤その他" does two things, in this order: it clears the ticked member of its
        // funding group, 008, and enables its own field 012.
        QCOMPARE(page.log, QStringList({QStringLiteral("S004003001008=0"), QStringLiteral("enable S004003001012")}));

        page.controls[QStringLiteral("S004003001012")].text = QStringLiteral("自己資金");
        page.log.clear();
        page.click(QStringLiteral("S004003001011"), 2); // grayed counts as unchecked
        QCOMPARE(
            page.log, QStringList({QStringLiteral("disable S004003001012"), QStringLiteral("text S004003001012=")}));
    }

    void useRelationsOwnFieldsAndExcludeNothing()
    {
        FakePage page;
        page.box(QStringLiteral("S004003001028"), QStringLiteral("①持　家"), 1)
            .box(QStringLiteral("S004003001029"), QStringLiteral("②貸　家"))
            .box(QStringLiteral("S004003001030"), QStringLiteral("③給与住宅"), 1)
            .text(QStringLiteral("S004003001033"), {}, false)
            .text(QStringLiteral("S004003001037"), {}, false);
        page.click(QStringLiteral("S004003001029"), 1);
        QCOMPARE(
            page.log, QStringList({QStringLiteral("enable S004003001033"), QStringLiteral("enable S004003001037")}));
        QCOMPARE(page.valueOf(QStringLiteral("S004003001028")), 1);
        QCOMPARE(page.valueOf(QStringLiteral("S004003001030")), 1);
    }

    void grayedTakesTheUncheckedPath()
    {
        FakePage page;
        page.box(QStringLiteral("S002006002"), QStringLiteral("都市計画区域内"))
            .box(QStringLiteral("S002006003"), QStringLiteral("市街化区域"), 1)
            .box(QStringLiteral("S002006006"), QStringLiteral("準都市計画区域内"), 1);
        page.click(QStringLiteral("S002006002"), 2);
        // A parent taken as ticked would have cleared 006; taken as unticked it clears its
        // division 003 and leaves 006 alone.
        QCOMPARE(page.log, QStringList(QStringLiteral("S002006003=0")));
    }

    // Single-use and many-uses boxes of one building; the last two rows keep
    // buildings 4 and 5 of the continuation sheet exclusive too.
    void exclusivePairs_data()
    {
        // The two boxes of a pair lie far apart or under different prefixes, so no distance
        // connects them and the pair has to be listed. Where both directions have a row, ticking
        // either box must clear the other.
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("other");
        QTest::newRow("second face, single use") << "S004002101"
                                                 << "S004002046";
        QTest::newRow("second face, many uses") << "S004002046"
                                                << "S004002101";
        QTest::newRow("continuation, building 3") << "S004002001020"
                                                  << "SB004002001003";
        QTest::newRow("continuation, building 4") << "SB004002001004"
                                                  << "S004002001060";
        QTest::newRow("continuation, building 4 back") << "S004002001060"
                                                       << "SB004002001004";
        QTest::newRow("continuation, building 5") << "SB004002001005"
                                                  << "S004002001068";
        QTest::newRow("continuation, building 5 back") << "S004002001068"
                                                       << "SB004002001005";
    }
    void exclusivePairs()
    {
        QFETCH(QString, clicked);
        QFETCH(QString, other);
        FakePage page;
        page.box(clicked, QStringLiteral("単・")).box(other, QStringLiteral("多用途　)"), 1);
        // A third ticked box with a single-use caption, which belongs to neither side of the pairs
        // tested. It must not show up in the log.
        page.box(QStringLiteral("S004002001052"), QStringLiteral("単・"), 1);
        page.click(clicked, 1);
        QCOMPARE(page.log, QStringList(other + QStringLiteral("=0")));
    }

    void boxOfNoRuleChangesNothing()
    {
        FakePage page;
        page.box(QStringLiteral("S002006008"), QStringLiteral("防火地域"))
            .box(QStringLiteral("S002006009"), QStringLiteral("準防火地域"), 1);
        page.click(QStringLiteral("S002006008"), 1);
        page.click(QStringLiteral("S002006008"), 0);
        QCOMPARE(page.log, QStringList());
    }

    void groupAlreadyClearRaisesNothing()
    {
        FakePage page;
        for (int item = 47; item <= 53; ++item)
            page.box(QStringLiteral("S004002%1").arg(item, 3, 10, QLatin1Char('0')), QStringLiteral("① 事務所等"));
        page.click(QStringLiteral("S004002050"), 1);
        // The log stays empty because setValue drops a write that changes nothing; the rule itself
        // may still visit the other members.
        QCOMPARE(page.log, QStringList());
    }

    // A text field among the members of a group keeps its text.
    void groupMembersOtherThanBoxesAreLeftAlone()
    {
        FakePage page;
        page.box(QStringLiteral("S002006080"), QStringLiteral("有"))
            .text(QStringLiteral("S002006081"), QStringLiteral("7"));
        page.box(QStringLiteral("S002006001"), QStringLiteral("① 国"))
            .text(QStringLiteral("S002006002"), QStringLiteral("8"));
        page.click(QStringLiteral("S002006080"), 1);
        page.click(QStringLiteral("S002006001"), 1);
        QCOMPARE(page.controls[QStringLiteral("S002006081")].text, QStringLiteral("7"));
        QCOMPARE(page.controls[QStringLiteral("S002006002")].text, QStringLiteral("8"));
        // Unchanged text is not enough: an empty log also rules out a "value of" entry, so the
        // rules must not even try to give the fields a value.
        QCOMPARE(page.log, QStringList());
    }

    void dependentFieldTable()
    {
        const QList<DependentField>& table = DependentFieldTable();
        // The checks pin the row order as well as the size. Rows 0 to 7 run from S004003001011 to
        // S004003008011, one box with one field each; from row 8 on a box has two fields, 4 and 8
        // items further. With four such boxes to a building that is 8 + 8 × 4 = 40 rows.
        QCOMPARE(table.size(), 40);
        QCOMPARE(table.at(0).box, QStringLiteral("S004003001011"));
        QCOMPARE(table.at(0).fields, QStringList(QStringLiteral("S004003001012")));
        QCOMPARE(table.at(7).box, QStringLiteral("S004003008011"));
        QCOMPARE(table.at(8).box, QStringLiteral("S004003001028"));
        QCOMPARE(table.at(8).fields, QStringList({QStringLiteral("S004003001032"), QStringLiteral("S004003001036")}));
        QCOMPARE(table.at(39).box, QStringLiteral("S004003008031"));
        QCOMPARE(table.at(39).fields, QStringList({QStringLiteral("S004003008035"), QStringLiteral("S004003008039")}));
    }
};

// No application object is created, so neither the rules nor these tests may depend on one or on
// an event loop.
QTEST_APPLESS_MAIN(TestCheckBoxRules)
#include "tst_checkboxrules.moc"
