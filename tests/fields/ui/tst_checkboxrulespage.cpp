#include "app/DocumentSet.h"
#include "fields/ui/CheckBoxRulesPage.h"
#include "fields/ui/ControlRoutines.h"
#include "fields/ui/FieldWiring.h"
#include "pages/LayoutLoader.h"
#include "pages/ui/PageSwitcher.h"
#include "pages/ui/SubForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace q3;

namespace {

// A page built with its field wrappers and the check-box rules, over a store.
class Editor {
public:
    DocumentSet set;
    FieldContextPtr context = CreatePageContext(&set);
    std::unique_ptr<SubForm> page;

    ~Editor() { page.reset(); }

    bool show(const QString& name)
    {
        page.reset(PageFactory::create(name, context));
        if (!page)
            return false;
        LoadSubForm(*page, set);
        page->show();
        return QTest::qWaitForWindowExposed(page.get());
    }
    QCheckBox* box(const QString& name) const { return qobject_cast<QCheckBox*>(page->Controls()[name]); }
    QLineEdit* edit(const QString& name) const { return qobject_cast<QLineEdit*>(page->Controls()[name]); }
    QWidget* control(const QString& name) const { return page->Controls()[name]; }

    // A user's click on the box.
    void click(const QString& name) const
    {
        QCheckBox* b = box(name);
        QVERIFY2(b, qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(8, b->height() / 2));
    }
    // Ticks boxes without running their rules or storing them.
    void tickQuietly(const QStringList& names) const
    {
        for (const QString& name : names) {
            const QSignalBlocker blocker(box(name));
            box(name)->setChecked(true);
        }
    }
    QString stored(const QString& name) const { return set.readField(name); }
};

QStringList ids(const QString& prefix, int from, int to)
{
    QStringList names;
    for (int item = from; item <= to; ++item)
        names << prefix + QStringLiteral("%1").arg(item, 3, 10, QLatin1Char('0'));
    return names;
}

// Records, in order, the enabling and disabling of some controls and the
// texts their line edits take, with what the store then holds.
class Recorder : public QObject {
public:
    QStringList log;

    Recorder(const Editor& editor, const QStringList& names)
        : editor_(editor)
    {
        for (const QString& name : names) {
            QWidget* w = editor.control(name);
            w->installEventFilter(this);
            if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                connect(edit, &QLineEdit::textChanged, this, [this, name](const QString& text) {
                    log << QStringLiteral("text %1=%2 stored=%3").arg(name, text, editor_.stored(name));
                });
            }
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange) {
            auto* w = static_cast<QWidget*>(watched);
            log << (w->isEnabled() ? QStringLiteral("enable ") : QStringLiteral("disable ")) + w->objectName();
        }
        return false;
    }

private:
    const Editor& editor_;
};

} // namespace

class TestCheckBoxRulesPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStringList errors;
        QVERIFY(
            PageLayouts::instance().loadFile(QStringLiteral(Q3_TEST_DATA_DIR "/checkrules/checkrules.json"), &errors));
        QCOMPARE(errors, QStringList());
    }

    void otherUseUnticksTheSixBefore()
    {
        Editor editor;
        QVERIFY(editor.show(QStringLiteral("Sub996002")));
        const QStringList six = ids(QStringLiteral("S004002"), 47, 52);
        editor.tickQuietly(six + QStringList(QStringLiteral("S004002046")));
        editor.click(QStringLiteral("S004002053"));
        QVERIFY(editor.box(QStringLiteral("S004002053"))->isChecked());
        QCOMPARE(editor.stored(QStringLiteral("S004002053")), QStringLiteral("1"));
        for (const QString& name : six) {
            QVERIFY2(!editor.box(name)->isChecked(), qPrintable(name));
            QCOMPARE(editor.stored(name), QStringLiteral("0"));
        }
        QVERIFY(editor.box(QStringLiteral("S004002046"))->isChecked());
    }

    void newBuildUnticksTheWorkKindsOnly()
    {
        Editor editor;
        QVERIFY(editor.show(QStringLiteral("Sub996001")));
        const QStringList kinds = {QStringLiteral("S002006043"), QStringLiteral("S002006044"),
            QStringLiteral("S002006046"), QStringLiteral("S002006047")};
        const QStringList others = {QStringLiteral("S002006048"), QStringLiteral("S002006049")};
        editor.tickQuietly(kinds + others);
        editor.edit(QStringLiteral("S002006045"))->setText(QStringLiteral("移転"));
        editor.click(QStringLiteral("S002006042"));
        for (const QString& name : kinds) {
            QVERIFY2(!editor.box(name)->isChecked(), qPrintable(name));
            QCOMPARE(editor.stored(name), QStringLiteral("0"));
        }
        for (const QString& name : others)
            QVERIFY2(editor.box(name)->isChecked(), qPrintable(name));
        QCOMPARE(editor.edit(QStringLiteral("S002006045"))->text(), QStringLiteral("移転"));

        // A work kind unticks 新築 again.
        editor.click(QStringLiteral("S002006046"));
        QVERIFY(!editor.box(QStringLiteral("S002006042"))->isChecked());
        QCOMPARE(editor.stored(QStringLiteral("S002006042")), QStringLiteral("0"));
    }

    void yesAndNoExcludeEachOther()
    {
        Editor editor;
        QVERIFY(editor.show(QStringLiteral("Sub996001")));
        QCheckBox* yes = editor.box(QStringLiteral("S002006080"));
        QCheckBox* no = editor.box(QStringLiteral("S002006081"));
        editor.click(QStringLiteral("S002006080"));
        editor.click(QStringLiteral("S002006081"));
        QVERIFY(!yes->isChecked());
        QVERIFY(no->isChecked());
        QCOMPARE(editor.stored(QStringLiteral("S002006080")), QStringLiteral("0"));
        editor.click(QStringLiteral("S002006080"));
        QVERIFY(yes->isChecked());
        QVERIFY(!no->isChecked());
        QCOMPARE(editor.stored(QStringLiteral("S002006081")), QStringLiteral("0"));

        // A text field at the offset keeps its text.
        editor.edit(QStringLiteral("S002006091"))->setText(QStringLiteral("7"));
        editor.click(QStringLiteral("S002006090"));
        QCOMPARE(editor.edit(QStringLiteral("S002006091"))->text(), QStringLiteral("7"));
        QCOMPARE(editor.stored(QStringLiteral("S002006091")), QStringLiteral("7"));
    }

    void cityPlanningCascade()
    {
        Editor editor;
        QVERIFY(editor.show(QStringLiteral("Sub996001")));
        editor.tickQuietly({QStringLiteral("S002006006"), QStringLiteral("S002006007")});
        editor.click(QStringLiteral("S002006004"));
        QVERIFY(editor.box(QStringLiteral("S002006002"))->isChecked());
        QCOMPARE(editor.stored(QStringLiteral("S002006002")), QStringLiteral("1"));
        for (const QString& name : {QStringLiteral("S002006006"), QStringLiteral("S002006007")}) {
            QVERIFY2(!editor.box(name)->isChecked(), qPrintable(name));
            QCOMPARE(editor.stored(name), QStringLiteral("0"));
        }
        QVERIFY(!editor.box(QStringLiteral("S002006003"))->isChecked());

        // Unticking the parent unticks its divisions.
        editor.click(QStringLiteral("S002006002"));
        QVERIFY(!editor.box(QStringLiteral("S002006004"))->isChecked());
        QCOMPARE(editor.stored(QStringLiteral("S002006004")), QStringLiteral("0"));
    }

    void housingChildTicksItsParent()
    {
        Editor editor;
        QVERIFY(editor.show(QStringLiteral("Sub996003")));
        editor.tickQuietly(
            {QStringLiteral("S004003001016"), QStringLiteral("S004003001017"), QStringLiteral("S004003001023")});
        editor.click(QStringLiteral("S004003001022"));
        QVERIFY(editor.box(QStringLiteral("S004003001020"))->isChecked());
        QCOMPARE(editor.stored(QStringLiteral("S004003001020")), QStringLiteral("1"));
        // The sibling, the other parent and that parent's child are unticked.
        for (const QString& name :
            {QStringLiteral("S004003001023"), QStringLiteral("S004003001016"), QStringLiteral("S004003001017")}) {
            QVERIFY2(!editor.box(name)->isChecked(), qPrintable(name));
            QCOMPARE(editor.stored(name), QStringLiteral("0"));
        }
        QVERIFY(editor.box(QStringLiteral("S004003001022"))->isChecked());
    }

    void untickingDisablesThenEmptiesOwnedFields()
    {
        Editor editor;
        QVERIFY(editor.show(QStringLiteral("Sub996002")));
        const QStringList owned
            = {QStringLiteral("cmdS004002035"), QStringLiteral("S004002035"), QStringLiteral("S004002036")};
        editor.click(QStringLiteral("S004002034"));
        for (const QString& name : owned)
            QVERIFY2(editor.control(name)->isEnabled(), qPrintable(name));
        editor.edit(QStringLiteral("S004002035"))->setText(QStringLiteral("住宅"));
        QTest::keyClicks(editor.edit(QStringLiteral("S004002036")), QStringLiteral("12"));
        QCOMPARE(editor.stored(QStringLiteral("S004002036")), QStringLiteral("12"));

        Recorder recorder(editor, owned);
        editor.click(QStringLiteral("S004002034"));
        QCOMPARE(recorder.log,
            QStringList({QStringLiteral("disable cmdS004002035"), QStringLiteral("disable S004002035"),
                QStringLiteral("disable S004002036"), QStringLiteral("text S004002035= stored="),
                QStringLiteral("text S004002036= stored=")}));
        QCOMPARE(editor.stored(QStringLiteral("S004002034")), QStringLiteral("0"));

        recorder.log.clear();
        editor.click(QStringLiteral("S004002034"));
        QCOMPARE(recorder.log,
            QStringList({QStringLiteral("enable cmdS004002035"), QStringLiteral("enable S004002035"),
                QStringLiteral("enable S004002036")}));
        QCOMPARE(editor.edit(QStringLiteral("S004002035"))->text(), QString());
    }

    void anotherUseBoxEmptiesTheTickedOne()
    {
        Editor editor;
        QVERIFY(editor.show(QStringLiteral("Sub996002")));
        editor.click(QStringLiteral("S004002034"));
        editor.edit(QStringLiteral("S004002035"))->setText(QStringLiteral("住宅"));
        editor.click(QStringLiteral("S004002037"));
        QVERIFY(!editor.box(QStringLiteral("S004002034"))->isChecked());
        QVERIFY(!editor.control(QStringLiteral("cmdS004002035"))->isEnabled());
        QVERIFY(!editor.edit(QStringLiteral("S004002035"))->isEnabled());
        QCOMPARE(editor.stored(QStringLiteral("S004002035")), QString());
        QVERIFY(editor.control(QStringLiteral("cmdS004002038"))->isEnabled());
        QVERIFY(editor.edit(QStringLiteral("S004002039"))->isEnabled());
    }

    void fundingOtherOwnsItsField()
    {
        Editor editor;
        QVERIFY(editor.show(QStringLiteral("Sub996003")));
        editor.tickQuietly({QStringLiteral("S004003001008")});
        QLineEdit* other = editor.edit(QStringLiteral("S004003001012"));
        QVERIFY(!other->isEnabled());
        editor.click(QStringLiteral("S004003001011"));
        QVERIFY(!editor.box(QStringLiteral("S004003001008"))->isChecked());
        QVERIFY(other->isEnabled());
        other->setText(QStringLiteral("自己資金"));
        editor.click(QStringLiteral("S004003001011"));
        QVERIFY(!other->isEnabled());
        QCOMPARE(other->text(), QString());
        QCOMPARE(editor.stored(QStringLiteral("S004003001012")), QString());
        QVERIFY(editor.set.data().contains(QStringLiteral("S004003001012")));
    }

    void useRelationsMayBeTickedTogether()
    {
        Editor editor;
        QVERIFY(editor.show(QStringLiteral("Sub996003")));
        editor.click(QStringLiteral("S004003001028"));
        editor.click(QStringLiteral("S004003001029"));
        QVERIFY(editor.box(QStringLiteral("S004003001028"))->isChecked());
        for (const QString& name : {QStringLiteral("S004003001032"), QStringLiteral("S004003001036"),
                 QStringLiteral("S004003001033"), QStringLiteral("S004003001037")})
            QVERIFY2(editor.edit(name)->isEnabled(), qPrintable(name));
        QVERIFY(!editor.edit(QStringLiteral("S004003001034"))->isEnabled());
    }

    void buildingFourSingleAndManyUses()
    {
        Editor editor;
        QVERIFY(editor.show(QStringLiteral("Sub996002")));
        editor.click(QStringLiteral("SB004002001004"));
        editor.click(QStringLiteral("S004002001060"));
        QVERIFY(!editor.box(QStringLiteral("SB004002001004"))->isChecked());
        QCOMPARE(editor.stored(QStringLiteral("SB004002001004")), QStringLiteral("0"));
        editor.click(QStringLiteral("SB004002001004"));
        QVERIFY(!editor.box(QStringLiteral("S004002001060"))->isChecked());
    }

    // Filling a page from the store runs the rules of every box set to 1, and
    // the changed flag is what it was.
    void loadingThePageRunsTheRules()
    {
        Editor editor;
        editor.set.writeField(QStringLiteral("S004003001011"), FieldValue::text(QStringLiteral("1")));
        editor.set.writeField(QStringLiteral("S004003001012"), FieldValue::text(QStringLiteral("自己資金")));
        editor.set.writeField(QStringLiteral("S004003001029"), FieldValue::text(QStringLiteral("1")));
        editor.set.setDirty(false);
        QVERIFY(editor.show(QStringLiteral("Sub996003")));
        QVERIFY(editor.edit(QStringLiteral("S004003001012"))->isEnabled());
        QCOMPARE(editor.edit(QStringLiteral("S004003001012"))->text(), QStringLiteral("自己資金"));
        QVERIFY(editor.edit(QStringLiteral("S004003001033"))->isEnabled());
        QVERIFY(editor.edit(QStringLiteral("S004003001037"))->isEnabled());
        QVERIFY(!editor.edit(QStringLiteral("S004003001032"))->isEnabled());
        QVERIFY(!editor.set.Dirty());

        // A value set from code runs them too.
        SetControlValue(editor.box(QStringLiteral("S004003001029")), 0);
        QVERIFY(!editor.edit(QStringLiteral("S004003001033"))->isEnabled());
    }

    // The same rules on the program's own pages.
    void onThePagesOfTheProgram_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("unchecked");
        QTest::newRow("⑨ その他") << "Sub004002" << ids(QStringLiteral("S004002"), 47, 52) << "S004002053"
                                  << QStringList(QStringLiteral("S004002053"))
                                  << ids(QStringLiteral("S004002"), 47, 52);
        QTest::newRow("新築") << "Sub002006" << ids(QStringLiteral("S002006"), 43, 48) << "S002006042"
                              << QStringList(QStringLiteral("S002006042")) << ids(QStringLiteral("S002006"), 43, 48);
        QTest::newRow("無") << "Sub002006" << QStringList(QStringLiteral("S002006080")) << "S002006081"
                            << QStringList(QStringLiteral("S002006081")) << QStringList(QStringLiteral("S002006080"));
        QTest::newRow("市街化調整区域") << "SubO002006" << ids(QStringLiteral("S002006"), 6, 7) << "S002006004"
                                        << QStringList({QStringLiteral("S002006002"), QStringLiteral("S002006004")})
                                        << ids(QStringLiteral("S002006"), 6, 7);
        QTest::newRow("②長屋建住宅") << "Sub004003001"
                                     << QStringList({QStringLiteral("S004003001016"), QStringLiteral("S004003001017"),
                                            QStringLiteral("S004003001023")})
                                     << "S004003001022"
                                     << QStringList({QStringLiteral("S004003001020"), QStringLiteral("S004003001022")})
                                     << QStringList({QStringLiteral("S004003001016"), QStringLiteral("S004003001017"),
                                            QStringLiteral("S004003001023")});
        QTest::newRow("many uses of building 5")
            << "SubB004002001" << QStringList(QStringLiteral("SB004002001005")) << "S004002001068"
            << QStringList(QStringLiteral("S004002001068")) << QStringList(QStringLiteral("SB004002001005"));
    }
    void onThePagesOfTheProgram()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, ticked);
        QFETCH(QString, clicked);
        QFETCH(QStringList, checked);
        QFETCH(QStringList, unchecked);
        Editor editor;
        QVERIFY(editor.show(page));
        editor.tickQuietly(ticked);
        editor.click(clicked);
        for (const QString& name : checked) {
            QVERIFY2(editor.box(name)->isChecked(), qPrintable(name));
            QCOMPARE(editor.stored(name), QStringLiteral("1"));
        }
        for (const QString& name : unchecked) {
            QVERIFY2(!editor.box(name)->isChecked(), qPrintable(name));
            QCOMPARE(editor.stored(name), QStringLiteral("0"));
        }
    }

    // One member of every family of circled captions, clicked on its page.
    void captionFamiliesOnThePages_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<bool>("exclusive");
        QTest::newRow("②その他") << "Sub004006"
                                 << "S004006011" << ids(QStringLiteral("S004006"), 10, 11) << true;
        QTest::newRow("①木造") << "Sub005002"
                               << "S005002016" << ids(QStringLiteral("S005002"), 16, 17) << true;
        QTest::newRow("①持　家, demolition") << "Sub005002"
                                             << "S005002020" << ids(QStringLiteral("S005002"), 20, 22) << true;
        QTest::newRow("①持　家, construction") << "Sub004006"
                                               << "S004006016" << ids(QStringLiteral("S004006"), 16, 18) << false;
        QTest::newRow("③枠組壁工法") << "Sub004003001"
                                     << "S004003001015" << ids(QStringLiteral("S004003001"), 13, 15) << true;
        QTest::newRow("③住宅金融公庫") << "SubT004003001"
                                       << "S004003001009" << ids(QStringLiteral("S004003001"), 7, 11) << true;
        QTest::newRow("① 国") << "Sub004002"
                              << "S004002001" << ids(QStringLiteral("S004002"), 1, 6) << true;
        QTest::newRow("③ 改築") << "Sub004002"
                                << "S004002032" << ids(QStringLiteral("S004002"), 30, 33) << true;
        QTest::newRow("⑮ 他に分類されないもの") << "Sub004002"
                                                << "S004002021" << ids(QStringLiteral("S004002"), 7, 21) << true;
        QTest::newRow("② 市街化調整区域") << "Sub004002"
                                          << "S004002024" << ids(QStringLiteral("S004002"), 23, 27) << true;
        QTest::newRow("③ 工場、作業場") << "Sub004002001"
                                        << "S004002001007" << ids(QStringLiteral("S004002001"), 5, 11) << true;
    }
    void captionFamiliesOnThePages()
    {
        QFETCH(QString, page);
        QFETCH(QString, clicked);
        QFETCH(QStringList, members);
        QFETCH(bool, exclusive);
        Editor editor;
        QVERIFY(editor.show(page));
        QStringList others = members;
        others.removeAll(clicked);
        editor.tickQuietly(others);
        editor.click(clicked);
        QCOMPARE(editor.stored(clicked), QStringLiteral("1"));
        for (const QString& name : others) {
            QCOMPARE(editor.box(name)->isChecked(), !exclusive);
            QCOMPARE(editor.stored(name), exclusive ? QStringLiteral("0") : QString());
        }
    }

    void ownedFieldsOnThePagesOfTheProgram_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("owned");
        QTest::newRow("① 居住専用") << "Sub004002"
                                    << "S004002034"
                                    << QStringList({QStringLiteral("cmdS004002035"), QStringLiteral("S004002035"),
                                           QStringLiteral("S004002036")});
        QTest::newRow("⑤その他") << "SubB004003008"
                                 << "S004003008011" << QStringList(QStringLiteral("S004003008012"));
        QTest::newRow("20条の３") << "Sub002002"
                                  << "S002002154"
                                  << QStringList({QStringLiteral("cmdS002002155"), QStringLiteral("cmdS002002157"),
                                         QStringLiteral("cmdS002002159")})
                + ids(QStringLiteral("S002002"), 155, 160);
    }
    void ownedFieldsOnThePagesOfTheProgram()
    {
        QFETCH(QString, page);
        QFETCH(QString, box);
        QFETCH(QStringList, owned);
        Editor editor;
        QVERIFY(editor.show(page));
        editor.click(box);
        for (const QString& name : owned) {
            QVERIFY2(editor.control(name)->isEnabled(), qPrintable(name));
            if (QLineEdit* edit = editor.edit(name))
                edit->setText(QStringLiteral("1"));
        }
        editor.click(box);
        for (const QString& name : owned) {
            QVERIFY2(!editor.control(name)->isEnabled(), qPrintable(name));
            if (editor.edit(name))
                QCOMPARE(editor.stored(name), QString());
        }
    }

    void checkBoxTakesNoInputMethodText()
    {
        Editor editor;
        QVERIFY(editor.show(QStringLiteral("Sub996001")));
        QCheckBox* yes = editor.box(QStringLiteral("S002006080"));
        QApplication::setActiveWindow(editor.page.get());
        yes->setFocus();
        QVERIFY(!yes->testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(!yes->inputMethodQuery(Qt::ImEnabled).toBool());
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("あ"));
        QApplication::sendEvent(yes, &commit);
        QVERIFY(!yes->isChecked());
        QCOMPARE(yes->text(), QStringLiteral("有"));
        QVERIFY(!editor.set.Dirty());
    }
};

QTEST_MAIN(TestCheckBoxRulesPage)
#include "tst_checkboxrulespage.moc"
