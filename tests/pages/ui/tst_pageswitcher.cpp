#include "app/DocumentSet.h"
#include "app/StoredValues.h"
#include "catalogue/DocumentCatalogue.h"
#include "fields/ui/FieldContext.h"
#include "pages/LayoutLoader.h"
#include "pages/ui/PageSwitcher.h"
#include "pages/ui/SubForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace q3;

namespace {

// The canvas of the main window: owns the page placed on it and destroys the
// one it held before.
struct Placed {
    QWidget canvas;
    QPointer<QWidget> page;
    int width = -1;
    int height = -1;
    int calls = 0;

    PageSwitcher::Placer placer()
    {
        return [this](QWidget* p, int w, int h) {
            if (page && page != p)
                delete page.data();
            page = p;
            if (p)
                p->setParent(&canvas);
            width = w;
            height = h;
            ++calls;
        };
    }
};

QString textOf(SubForm* page, const char* name)
{
    QWidget* w = page->Controls()[QString::fromLatin1(name)];
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    return qobject_cast<QComboBox*>(w)->currentText();
}

bool checked(SubForm* page, const char* name)
{
    return qobject_cast<QCheckBox*>(page->Controls()[QString::fromLatin1(name)])->isChecked();
}

} // namespace

class TestPageSwitcher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void switchesPages();
    void oldPageDestroyedWhateverTheCanvas_data();
    void oldPageDestroyedWhateverTheCanvas();
    void unknownPageShowsSubNone();
    void groupNodeShowsNoPage();
    void rootKeyShowsItsPage_data();
    void rootKeyShowsItsPage();
    void loadsStoredValues();
    void loadKeepsDirty_data();
    void loadKeepsDirty();
    void longValueStaysWhole();
    void setsOnlyWhatDiffers();
    void relabelsInPlanNoticeStyle_data();
    void relabelsInPlanNoticeStyle();
};

void TestPageSwitcher::initTestCase()
{
    QStringList errors;
    QVERIFY(PageLayouts::instance().loadFile(QStringLiteral(Q3_TEST_DATA_DIR "/pages/widgets.json"), &errors));
}

// Every switch detaches and destroys the page shown and creates the next anew.
void TestPageSwitcher::switchesPages()
{
    DocumentSet set;
    Placed placed;
    PageSwitcher switcher(set, placed.placer());
    switcher.ChangeSubForm(QStringLiteral("Sub000"));
    QPointer<SubForm> first = switcher.CurrentPage();
    QVERIFY(first);
    QCOMPARE(placed.page.data(), first.data());
    QCOMPARE(placed.width, 10080);
    QCOMPARE(placed.height, 10665);
    QCOMPARE(first->objectName(), QStringLiteral("Sub000"));
    QSignalSpy detached(first.data(), &SubForm::detached);

    // Detached and removed before the next page is created: no other page
    // exists while the first is destroyed.
    bool removedFirst = false;
    QObject::connect(first.data(), &QObject::destroyed, [&] {
        const QWidgetList widgets = QApplication::allWidgets();
        removedFirst = std::none_of(
            widgets.begin(), widgets.end(), [](QWidget* w) { return qobject_cast<SubForm*>(w) != nullptr; });
    });
    switcher.ChangeSubForm(QStringLiteral("Sub000"));
    QVERIFY(removedFirst);
    QCOMPARE(detached.count(), 1);
    QVERIFY(switcher.CurrentPage());
    QCOMPARE(placed.page.data(), switcher.CurrentPage());
    QCOMPARE(placed.calls, 3); // removed, then the new one placed

    switcher.ChangeSubForm(QStringLiteral("Sub000_2"));
    QCOMPARE(placed.height, 13995);
    QCOMPARE(switcher.CurrentPage()->objectName(), QStringLiteral("Sub000_2"));
}

void TestPageSwitcher::oldPageDestroyedWhateverTheCanvas_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("canvas only lets go") << 0;
    QTest::newRow("canvas deletes") << 1;
    QTest::newRow("canvas deletes later") << 2;
}

// The page removed is destroyed at the switch, whether the canvas only drops
// it, deletes it, or schedules its deletion.
void TestPageSwitcher::oldPageDestroyedWhateverTheCanvas()
{
    QFETCH(int, mode);
    DocumentSet set;
    QWidget canvas;
    QPointer<QWidget> held;
    PageSwitcher switcher(set, [&](QWidget* page, int, int) {
        if (!page && held) {
            if (mode == 1)
                delete held.data();
            else if (mode == 2)
                held->deleteLater();
        }
        held = page;
        if (page)
            page->setParent(&canvas);
    });
    switcher.ChangeSubForm(QStringLiteral("Sub000"));
    QPointer<SubForm> first = switcher.CurrentPage();
    switcher.ChangeSubForm(QStringLiteral("Sub000_1"));
    QVERIFY(!first);
    QCOMPARE(canvas.findChildren<SubForm*>(Qt::FindDirectChildrenOnly).size(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(canvas.findChildren<SubForm*>(Qt::FindDirectChildrenOnly).size(), 1);
}

void TestPageSwitcher::unknownPageShowsSubNone()
{
    DocumentSet set;
    set.writeField(QStringLiteral("S000003"), FieldValue::text(QStringLiteral("x")));
    Placed placed;
    PageSwitcher switcher(set, placed.placer());
    switcher.ChangeSubForm(QStringLiteral("Sub123456"));
    QVERIFY(placed.page);
    QCOMPARE(placed.page->objectName(), QStringLiteral("SubNone"));
    QCOMPARE(placed.width, 3795);
    QCOMPARE(placed.height, 645);
    QVERIFY(set.Dirty());
}

void TestPageSwitcher::groupNodeShowsNoPage()
{
    DocumentSet set;
    Placed placed;
    PageSwitcher switcher(set, placed.placer());
    switcher.ChangeSubForm(QStringLiteral("Sub000"));
    QPointer<SubForm> shown = switcher.CurrentPage();
    switcher.ChangeSubForm(pageNameForKey(QStringLiteral("K002")));
    QVERIFY(!shown);
    QVERIFY(!switcher.CurrentPage());
    QVERIFY(!placed.page);
    QCOMPARE(placed.calls, 2);
    // Nothing shown: the next group node removes nothing.
    switcher.ChangeSubForm(QString());
    QCOMPARE(placed.calls, 2);
}

void TestPageSwitcher::rootKeyShowsItsPage_data()
{
    QTest::addColumn<DocumentStyle>("style");
    QTest::addColumn<int>("owners");
    QTest::addColumn<QString>("page");
    QTest::newRow("one owner") << DocumentStyle::Confirmation << 1 << "Sub000";
    QTest::newRow("two owners") << DocumentStyle::Confirmation << 2 << "Sub000_1";
    QTest::newRow("six owners") << DocumentStyle::Confirmation << 6 << "Sub000_1";
    QTest::newRow("seven owners") << DocumentStyle::Confirmation << 7 << "Sub000_2";
    QTest::newRow("eight owners") << DocumentStyle::Confirmation << 8 << "Sub000_2";
    QTest::newRow("plan notice, three owners") << DocumentStyle::PlanNotice << 3 << "Sub000";
    QTest::newRow("plan notice, eight owners") << DocumentStyle::PlanNotice << 8 << "Sub000";
}

// The root node of the tree shows the root page of the owner count and style.
void TestPageSwitcher::rootKeyShowsItsPage()
{
    QFETCH(DocumentStyle, style);
    QFETCH(int, owners);
    QFETCH(QString, page);
    DocumentSet set;
    set.options().PaperStyle = style;
    set.options().OwnerCount = owners;
    PageSwitcher switcher(set, {});
    switcher.ChangeSubForm(pageNameForKey(rootKey(set.options())));
    QCOMPARE(switcher.CurrentPage()->objectName(), page);
}

void TestPageSwitcher::loadsStoredValues()
{
    DocumentSet set;
    test::storeAsRead(set,
        {{QStringLiteral("S999001001"), FieldValue::text(QStringLiteral("12.5"))},
            {QStringLiteral("S999001002"), FieldValue::text(QStringLiteral("一級建築士"))},
            {QStringLiteral("S999001003"), FieldValue::text(QStringLiteral("1"))},
            {QStringLiteral("S999001004"), FieldValue::number(0)},
            {QStringLiteral("S999001005"), FieldValue::text(QStringLiteral("disabled"))},
            {QStringLiteral("S999001007"), FieldValue::text(QStringLiteral("hidden"))}});
    PageSwitcher switcher(set, {});
    switcher.ChangeSubForm(QStringLiteral("Sub999001"));
    SubForm* page = switcher.CurrentPage();
    QCOMPARE(textOf(page, "S999001001"), QStringLiteral("12.5"));
    QCOMPARE(textOf(page, "S999001002"), QStringLiteral("一級建築士"));
    QVERIFY(checked(page, "S999001003"));
    QVERIFY(!checked(page, "S999001004"));
    // Disabled and hidden fields are filled like the others.
    QCOMPARE(textOf(page, "S999001005"), QStringLiteral("disabled"));
    QCOMPARE(textOf(page, "S999001007"), QStringLiteral("hidden"));
    QCOMPARE(textOf(page, "S999001006"), QString());

    // Values not stored are cleared, whatever the page held; a value that is
    // no number leaves a check box as it is.
    qobject_cast<QLineEdit*>(page->Controls()[QStringLiteral("S999001006")])->setText(QStringLiteral("typed"));
    test::storeAsRead(set,
        {{QStringLiteral("S999001003"), FieldValue::text(QStringLiteral("x"))},
            {QStringLiteral("S999001004"), FieldValue::text(QString())}});
    qobject_cast<QCheckBox*>(page->Controls()[QStringLiteral("S999001004")])->setChecked(true);
    LoadSubForm(*page, set);
    QCOMPARE(textOf(page, "S999001006"), QString());
    QVERIFY(checked(page, "S999001003"));
    QVERIFY(checked(page, "S999001004"));
    // Labels and buttons keep their captions.
    QCOMPARE(qobject_cast<QLabel*>(page->Controls()[QStringLiteral("lblName")])->text(), QStringLiteral("申請者氏名"));
}

void TestPageSwitcher::loadKeepsDirty_data()
{
    QTest::addColumn<bool>("dirty");
    QTest::newRow("clean") << false;
    QTest::newRow("changed") << true;
}

// Showing a page whose stored check boxes are "1" leaves the changed flag and
// the root text as they were.
void TestPageSwitcher::loadKeepsDirty()
{
    QFETCH(bool, dirty);
    DocumentSet set;
    test::storeAsRead(set,
        {{QStringLiteral("S999001003"), FieldValue::text(QStringLiteral("1"))},
            {QStringLiteral("S999001004"), FieldValue::text(QStringLiteral("1"))}});
    set.setDirty(dirty);
    const QString root = set.rootText();
    // The field wrappers write every value set back to the store (no rules run).
    auto context = std::make_shared<FieldContext>();
    context->useDocument(&set);
    PageSwitcher switcher(set, {}, context);
    switcher.ChangeSubForm(QStringLiteral("Sub999001"));
    QVERIFY(checked(switcher.CurrentPage(), "S999001003"));
    QVERIFY(checked(switcher.CurrentPage(), "S999001004"));
    QCOMPARE(set.Dirty(), dirty);
    QCOMPARE(set.rootText(), root);
    QCOMPARE(set.data().value(QStringLiteral("S999001003")), FieldValue::number(1));
}

// MaxLength limits typing only: a longer stored value shows whole and stays
// whole in the store once its page is shown and left.
void TestPageSwitcher::longValueStaysWhole()
{
    DocumentSet set;
    const QString longValue = QStringLiteral(
        "建築主の名前が六十文字より長い場合でも、保存された値は表示されたときに切り詰められてはならない。"
        "そのまま全部を表示し、ページを離れた後も、保存された値はそのまま残っていなければならない。");
    QVERIFY(longValue.size() > 60);
    test::storeAsRead(set,
        {{QStringLiteral("S000005"), FieldValue::text(longValue)},
            {QStringLiteral("S999001001"), FieldValue::text(QStringLiteral("123456789"))}});
    PageSwitcher switcher(set, {});
    switcher.ChangeSubForm(QStringLiteral("Sub000"));
    QCOMPARE(textOf(switcher.CurrentPage(), "S000005"), longValue);
    switcher.ChangeSubForm(QStringLiteral("Sub999001"));
    QCOMPARE(textOf(switcher.CurrentPage(), "S999001001"), QStringLiteral("123456789"));
    switcher.ChangeSubForm(QStringLiteral("Sub000_1"));
    QCOMPARE(set.data().value(QStringLiteral("S000005")).toText(), longValue);
    QCOMPARE(set.data().value(QStringLiteral("S999001001")).toText(), QStringLiteral("123456789"));
    QVERIFY(!set.Dirty());
}

// A value equal to the control's own is not set again, so the field's change
// handling runs only for real changes.
void TestPageSwitcher::setsOnlyWhatDiffers()
{
    DocumentSet set;
    test::storeAsRead(set,
        {{QStringLiteral("S999001001"), FieldValue::text(QStringLiteral("1"))},
            {QStringLiteral("S999001002"), FieldValue::text(QStringLiteral("a"))},
            {QStringLiteral("S999001003"), FieldValue::text(QStringLiteral("1"))}});
    PageSwitcher switcher(set, {});
    switcher.ChangeSubForm(QStringLiteral("Sub999001"));
    SubForm* page = switcher.CurrentPage();
    QSignalSpy text(qobject_cast<QLineEdit*>(page->Controls()[QStringLiteral("S999001001")]), &QLineEdit::textChanged);
    QSignalSpy combo(
        qobject_cast<QComboBox*>(page->Controls()[QStringLiteral("S999001002")]), &QComboBox::editTextChanged);
    QSignalSpy check(qobject_cast<QCheckBox*>(page->Controls()[QStringLiteral("S999001003")]), &QCheckBox::toggled);
    QSignalSpy empty(qobject_cast<QLineEdit*>(page->Controls()[QStringLiteral("S999001006")]), &QLineEdit::textChanged);
    LoadSubForm(*page, set);
    QCOMPARE(text.count() + combo.count() + check.count() + empty.count(), 0);
    test::storeAsRead(set, {{QStringLiteral("S999001001"), FieldValue::text(QStringLiteral("2"))}});
    LoadSubForm(*page, set);
    QCOMPARE(text.count(), 1);
    QCOMPARE(combo.count() + check.count() + empty.count(), 0);
}

void TestPageSwitcher::relabelsInPlanNoticeStyle_data()
{
    QTest::addColumn<DocumentStyle>("style");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::newRow("confirmation") << DocumentStyle::Confirmation << "(確認申請書：第一面・完了検査申請書)"
                                  << "申請者氏名";
    QTest::newRow("plan notice") << DocumentStyle::PlanNotice << "(計画通知書：第一面・工事完了通知書)"
                                 << "通知者官職";
}

void TestPageSwitcher::relabelsInPlanNoticeStyle()
{
    QFETCH(DocumentStyle, style);
    QFETCH(QString, title);
    QFETCH(QString, name);
    DocumentSet set;
    set.options().PaperStyle = style;
    PageSwitcher switcher(set, {});
    switcher.ChangeSubForm(QStringLiteral("Sub999001"));
    SubForm* page = switcher.CurrentPage();
    QCOMPARE(qobject_cast<QLabel*>(page->Controls()[QStringLiteral("lblTitle")])->text(), title);
    QCOMPARE(qobject_cast<QLabel*>(page->Controls()[QStringLiteral("lblName")])->text(), name);
    // Pages without the two labels are shown unchanged.
    switcher.ChangeSubForm(QStringLiteral("Sub000"));
    QCOMPARE(switcher.CurrentPage()->objectName(), QStringLiteral("Sub000"));
}

QTEST_MAIN(TestPageSwitcher)
#include "tst_pageswitcher.moc"
