#include "fields/CheckBoxRules.h"
#include "pages/PageLayouts.h"

#include <QHash>
#include <QSet>
#include <QTest>

#include <algorithm>

using namespace q3;

namespace {

// The controls of one compiled-in page as the rules see them, every box
// unchecked. What the rules ask of it is recorded, nothing changes: a value
// given to a box raises no further rules.
class LayoutControls : public RuleControls {
public:
    explicit LayoutControls(const PageLayout& page)
    {
        for (const ControlLayout& c : page.controls) {
            if (!c.name.isEmpty() && !controls_.contains(c.name))
                controls_.insert(c.name, &c);
        }
    }

    QString clicked; // the box clicked, and its value
    int clickedValue = 0;
    mutable QStringList missing; // names asked for that the page lacks
    QStringList given; // boxes given a value, in order

    Kind kind(const QString& name) const override
    {
        const ControlLayout* c = controls_.value(name);
        if (!c) {
            missing << name;
            return Kind::Missing;
        }
        return c->kind == ControlKind::CheckBox ? Kind::CheckBox : Kind::Other;
    }
    QString caption(const QString& name) const override
    {
        const ControlLayout* c = controls_.value(name);
        return c && c->kind == ControlKind::CheckBox ? c->caption : QString();
    }
    int value(const QString& name) const override { return name == clicked ? clickedValue : 0; }
    void setValue(const QString& name, int) override
    {
        if (kind(name) == Kind::CheckBox)
            given << name;
    }
    void setEnabled(const QString& name, bool) override { kind(name); }
    void setText(const QString& name, const QString&) override { kind(name); }

private:
    QHash<QString, const ControlLayout*> controls_;
};

// The steps that keep a group of boxes exclusive: the id pattern, the building
// kinds and the circled-number families. Every member of such a group takes the
// same step as the box clicked, so a member whose caption has changed is found.
const QSet<int> GroupSteps = {1, 12, 22, 23, 24, 25, 26, 27, 28, 29, 30};

struct Box {
    QString page;
    QString name;
    QString caption;
};

QList<Box> everyCheckBox()
{
    QList<Box> boxes;
    for (const PageLayout& page : PageLayouts::instance().layouts()) {
        for (const ControlLayout& c : page.controls) {
            if (c.kind == ControlKind::CheckBox)
                boxes.push_back({page.name, c.name, c.caption});
        }
    }
    return boxes;
}

} // namespace

// The check-box rules name boxes by caption and by id; the pages carry both in
// their layout data. These tests hold the two together.
class TestCheckBoxRulePages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(PageLayouts::instance().errors().isEmpty()); }

    // Every caption a rule keys on is the caption of a box of some page.
    void everyCaptionIsOnAPage()
    {
        QSet<QString> onPages;
        for (const Box& b : everyCheckBox())
            onPages.insert(b.caption);
        // The housing rule keys on "③共同住宅" as well; the pages write "③共同住宅)".
        const QStringList onNoPage = {QStringLiteral("③共同住宅")};
        QStringList faults;
        const QStringList captions = CheckBoxRuleCaptions();
        QVERIFY(captions.size() > 90);
        for (const QString& c : captions) {
            if (!onPages.contains(c) && !onNoPage.contains(c))
                faults << QLatin1Char('"') + c + QLatin1Char('"');
        }
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("no box has the caption ") + faults.join(u' ')));
    }

    // Every id of the pair table and the dependent-field table is on a page
    // together with the other ids of its row; the boxes are check boxes.
    void everyIdIsOnAPage()
    {
        QList<QStringList> rows;
        for (const ExclusivePair& p : ExclusivePairs())
            rows.push_back({p.first, p.second});
        for (const DependentField& d : DependentFieldTable())
            rows.push_back(QStringList{d.box} + d.fields);
        QStringList faults;
        for (const QStringList& row : rows) {
            bool found = false;
            for (const PageLayout& page : PageLayouts::instance().layouts()) {
                const ControlLayout* box = page.control(row.first());
                if (!box || box->kind != ControlKind::CheckBox)
                    continue;
                found = std::all_of(row.begin(), row.end(), [&page](const QString& id) { return page.control(id); });
                if (found)
                    break;
            }
            if (!found)
                faults << row.join(u' ');
        }
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("on no page together: ") + faults.join(QStringLiteral("; "))));
    }

    // Each box of each page, ticked and unticked: every field and button its
    // rules reach is on its page, and the members of its group take its step.
    void everyRuleFindsItsTargets()
    {
        QStringList faults;
        int grouped = 0;
        for (const PageLayout& page : PageLayouts::instance().layouts()) {
            for (const ControlLayout& c : page.controls) {
                if (c.kind != ControlKind::CheckBox)
                    continue;
                for (int v : {1, 0}) {
                    LayoutControls cs(page);
                    cs.clicked = c.name;
                    cs.clickedValue = v;
                    RunCheckBoxRules(cs, c.name);
                    const QString where = QStringLiteral("%1 %2 \"%3\" = %4: ").arg(page.name, c.name, c.caption).arg(v);
                    for (const QString& name : std::as_const(cs.missing))
                        faults << where + name + QStringLiteral(" is missing");
                    const int step = CheckedRuleStep(c.name, c.caption);
                    if (v != 1 || !GroupSteps.contains(step))
                        continue;
                    ++grouped;
                    for (const QString& member : std::as_const(cs.given)) {
                        const int theirs = CheckedRuleStep(member, cs.caption(member));
                        if (theirs != step) {
                            faults << where + QStringLiteral("%1 \"%2\" takes step %3, not %4")
                                                  .arg(member, cs.caption(member)).arg(theirs).arg(step);
                        }
                    }
                }
            }
        }
        QVERIFY(grouped > 500);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestCheckBoxRulePages)
#include "tst_checkboxrulepages.moc"
