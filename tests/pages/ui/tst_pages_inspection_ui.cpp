#include "OptionLists.h"
#include "PageEditor.h"
#include "app/WorkFile.h"
#include "app/ui/DocumentTreeView.h"
#include "app/ui/MainWiring.h"
#include "app/ui/frmMain.h"
#include "catalogue/DocumentCatalogue.h"
#include "fields/ui/ButtonActions.h"
#include "fields/ui/CommandButtonEx.h"
#include "fields/ui/DialogRoutines.h"
#include "fields/ui/FieldWiring.h"
#include "masters/MasterTable.h"
#include "masters/ui/frmCalendar.h"
#include "masters/ui/frmMaster.h"
#include "pages/LayoutLoader.h"
#include "pages/ui/SubForm.h"
#include "platform/Settings.h"

#include "masters/TestFolders.h"
#include "platform/SettingsFolder.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace q3;

namespace {

struct Editor : q3test::PageEditor {
    QString text(const QString& id) const
    {
        QLineEdit* e = edit(id);
        return e ? e->text() : QStringLiteral("(none)");
    }
    QString stored(const QString& id) const { return set.readField(id); }
    // Types any text into the box, key by key, and leaves it with Tab.
    bool enter(const QString& id, const QString& value)
    {
        QLineEdit* e = edit(id);
        if (!e || !e->isEnabled())
            return false;
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        if (!typeText(id, value))
            return false;
        QTest::keyClick(e, Qt::Key_Tab);
        return !e->hasFocus();
    }
    QPushButton* button(const QString& name) const
    {
        return qobject_cast<QPushButton*>(switcher->CurrentPage()->Controls()[name]);
    }
};

// The page of the node with that caption under the group, for the options.
QString pageOfNode(const DocumentOptions& o, const QString& group, const QString& caption)
{
    for (const CatalogueNode& n : BuildDocumentTree(o)) {
        if (n.parentKey == group && n.caption == caption)
            return pageNameForKey(n.key);
    }
    return QString();
}

// Answers the next dialog by pressing its OK button.
void pressOk(QDialog& d)
{
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QPushButton* ok = d.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    if (!ok)
        ok = d.findChild<QPushButton*>(QStringLiteral("btnOK"));
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
}

} // namespace

class TestPagesInspectionUi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanupTestCase()
    {
        PickDialogs::setRunnerForTests({});
        MasterTable().clear();
    }

    void agentOnEverySecondFace();
    void tokyoSecondFaceShowsSixDesigners();
    void consultantsAreOneValue();
    void consultantPicker();
    void certificateNumberSurvivesTheInterimFace();
    void dateButtonWritesToday_data();
    void dateButtonWritesToday();
    void kindsOfObjectAreExclusive();
    void everyNodeShowsItsPage();
    void fourthFaceIsWholeAndInItemOrder();
    void fourthFaceScrollsInThePagePane();
    void planNoticeRelabelsEachShowing();
};

// The agent typed on the application's second face shows, read-only, on the
// second faces of the interim and completion applications and of the
// completion notice, which take no input.
void TestPagesInspectionUi::agentOnEverySecondFace()
{
    Editor editor;
    const QString name = QStringLiteral("代理一郎");
    QVERIFY(editor.show(QStringLiteral("Sub002002")));
    QVERIFY(editor.typeText(QStringLiteral("S000006"), name));
    QVERIFY(editor.enter(QStringLiteral("S002002015"), QStringLiteral("東京都千代田区1-1")));
    editor.set.setDirty(false);
    for (const char* group : {"K007", "K008", "K009"}) {
        const QString page = pageOfNode(editor.set.options(), QString::fromLatin1(group), QStringLiteral("第二面"));
        QVERIFY(editor.show(page));
        QCOMPARE(page.left(9), QStringLiteral("Sub00") + QString::fromLatin1(group).mid(3) + QStringLiteral("002"));
        for (const char* id : {"S000006", "S002002015"}) {
            QLineEdit* e = editor.edit(QString::fromLatin1(id));
            QVERIFY2(e && !e->isEnabled(), id);
            QCOMPARE(e->focusPolicy() == Qt::NoFocus || !e->isEnabled(), true);
        }
        QCOMPARE(editor.text(QStringLiteral("S000006")), name);
        QCOMPARE(editor.text(QStringLiteral("S002002015")), QStringLiteral("東京都千代田区1-1"));
        QVERIFY(!editor.typeText(QStringLiteral("S000006"), QStringLiteral("x")));
        QVERIFY(!editor.set.Dirty());
    }
    QCOMPARE(editor.stored(QStringLiteral("S000006")), name);
}

// In the 東京都用 edition the second faces of the inspection applications are
// the Tokyo pages: six other designers and their count, no supervisors; the
// completion notice keeps its plain page.
void TestPagesInspectionUi::tokyoSecondFaceShowsSixDesigners()
{
    Editor editor;
    DocumentOptions& o = editor.set.options();
    o.ConfirmLimit = true;
    o.ConfirmPref = Authority::Tokyo;
    const QString face = pageOfNode(o, QStringLiteral("K002"), QStringLiteral("第二面"));
    QCOMPARE(face, QStringLiteral("SubT002002"));
    QVERIFY(editor.show(face));
    const QStringList names{"S000010", "S000012", "S000014", "ST002002007", "ST002002019", "ST002002031"};
    for (int k = 0; k < names.size(); ++k)
        QVERIFY(editor.typeText(names[k], QStringLiteral("設計%1").arg(k + 2)));
    QVERIFY(editor.enter(QStringLiteral("ST002002001"), QStringLiteral("3")));
    QVERIFY(editor.typeText(QStringLiteral("S000008"), QStringLiteral("代表設計")));

    for (const char* group : {"K007", "K008"}) {
        const QString page = pageOfNode(o, QString::fromLatin1(group), QStringLiteral("第二面"));
        QCOMPARE(page, QStringLiteral("SubT") + QString::fromLatin1(group).mid(1) + QStringLiteral("002"));
        QVERIFY(editor.show(page));
        for (int k = 0; k < names.size(); ++k) {
            QCOMPARE(editor.text(names[k]), QStringLiteral("設計%1").arg(k + 2));
            QVERIFY(!editor.edit(names[k])->isEnabled());
        }
        QCOMPARE(editor.text(QStringLiteral("ST002002001")), QStringLiteral("3"));
        QCOMPARE(editor.text(QStringLiteral("S000008")), QStringLiteral("代表設計"));
        QVERIFY(!editor.edit(QStringLiteral("S000024")));
    }
    const QString notice = pageOfNode(o, QStringLiteral("K009"), QStringLiteral("第二面"));
    QCOMPARE(notice, QStringLiteral("Sub009002"));
    QVERIFY(editor.show(notice));
    QVERIFY(editor.edit(QStringLiteral("S000024")));
    QVERIFY(!editor.edit(QStringLiteral("ST002002007")));
}

// Persons consulted, typed on the interim application's continuations, are
// the values the completion application's continuations show read-only.
void TestPagesInspectionUi::consultantsAreOneValue()
{
    Editor editor;
    const QList<std::pair<QString, QString>> pages{
        {"Sub007002_2", "Sub008002_2"}, {"SubT007002_2", "SubT008002_2"}, {"Sub007004003_2", "Sub008004003_2"}};
    for (const auto& [entered, copy] : pages) {
        const QString head
            = entered.startsWith(QLatin1String("Sub007004")) ? QStringLiteral("S007004003") : QStringLiteral("S007002");
        const QString registration = head + QStringLiteral("020");
        const QString value = entered + QStringLiteral(" 第123号");
        QVERIFY(editor.show(entered));
        QVERIFY(editor.enter(registration, value));
        QVERIFY(editor.show(copy));
        QCOMPARE(editor.text(registration), value);
        QVERIFY(!editor.edit(registration)->isEnabled());
        QVERIFY(!editor.button(QStringLiteral("cmd") + head + QStringLiteral("015")));
        QCOMPARE(editor.stored(registration), value);
    }
}

// The third person's picker on the continuation fills name, employer,
// postal code, address and telephone of that person only.
void TestPagesInspectionUi::consultantPicker()
{
    Editor editor;
    MasterRecord r;
    r.KanaName = QStringLiteral("セツビハナコ");
    r.FullName = QStringLiteral("設備花子");
    r.OfficeName = QStringLiteral("設備研究所");
    r.Zip = QStringLiteral("100-0001");
    r.Address = QStringLiteral("千代田区1-1");
    r.Phone = QStringLiteral("03-1111-2222");
    r.IsShow4 = true;
    MasterTable() = {r};
    PickDialogs::setRunnerForTests([](QDialog& d) {
        auto* master = qobject_cast<frmMaster*>(&d);
        QVERIFY(master);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTreeWidget* list = master->ListView1();
        QTreeWidgetItem* row = list->topLevelItem(1);
        QVERIFY(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    for (const char* page : {"Sub007002_2", "SubT007002_2"}) {
        QVERIFY(editor.show(QString::fromLatin1(page)));
        QVERIFY(editor.enter(QStringLiteral("S007002020"), QStringLiteral("登録1")));
        QVERIFY(editor.enter(QStringLiteral("S007002014"), QStringLiteral("前の人")));
        QTest::mouseClick(editor.button(QStringLiteral("cmdS007002015")), Qt::LeftButton);
        QCOMPARE(editor.stored(QStringLiteral("S007002015")), r.FullName);
        QCOMPARE(editor.stored(QStringLiteral("S007002016")), r.OfficeName);
        QCOMPARE(editor.stored(QStringLiteral("S007002017")), r.Zip);
        QCOMPARE(editor.stored(QStringLiteral("S007002018")), r.Address);
        QCOMPARE(editor.stored(QStringLiteral("S007002019")), r.Phone);
        QCOMPARE(editor.stored(QStringLiteral("S007002020")), QStringLiteral("登録1"));
        QCOMPARE(editor.stored(QStringLiteral("S007002014")), QStringLiteral("前の人"));
        QCOMPARE(editor.stored(QStringLiteral("S007002021")), QString());
        QCOMPARE(editor.stored(QStringLiteral("ST007002001")), QString());
        for (int k = 15; k <= 19; ++k)
            editor.set.writeField(QStringLiteral("S0070020%1").arg(k), FieldValue::text(QString()));
    }
    PickDialogs::setRunnerForTests({});
    MasterTable().clear();
}

// A certificate number of 24 characters typed on the completion notice's
// third face is whole after the interim application's third face (whose box
// takes 20 when typing) has been shown, saved and read back.
void TestPagesInspectionUi::certificateNumberSurvivesTheInterimFace()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("certificate.Q3W"));
    const QString id = QStringLiteral("S007006004");
    const QString number = QStringLiteral("第ABC-1234567890-XYZ-9876");
    QCOMPARE(number.size(), 24);
    {
        Editor editor;
        QVERIFY(editor.show(QStringLiteral("Sub009006")));
        QVERIFY(editor.enter(id, number));
        QCOMPARE(editor.stored(id), number);
        for (const char* page : {"Sub007006", "Sub008006"}) {
            QVERIFY(editor.show(QString::fromLatin1(page)));
            QCOMPARE(editor.text(id), number);
            QLineEdit* e = editor.edit(id);
            e->setFocus(Qt::TabFocusReason);
            e->clearFocus();
        }
        QVERIFY(editor.show(QStringLiteral("Sub009001")));
        QCOMPARE(editor.stored(id), number);
        QVERIFY(SerializeDocuments(editor.set, file));
    }
    Editor reopened;
    QVERIFY(InitializeDocuments(reopened.set, file));
    QCOMPARE(reopened.stored(id), number);
    QVERIFY(reopened.show(QStringLiteral("Sub007006")));
    QCOMPARE(reopened.text(id), number);
    QVERIFY(reopened.show(QStringLiteral("Sub009006")));
    QCOMPARE(reopened.text(id), number);
}

void TestPagesInspectionUi::dateButtonWritesToday_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::newRow("interim first face") << "Sub007001"
                                        << "cmdS007001002";
    QTest::newRow("completion first face") << "Sub008001"
                                           << "cmdS008001002";
    QTest::newRow("certificate date") << "Sub008006"
                                      << "cmdS007006005";
    QTest::newRow("earlier inspection, right column") << "Sub007006"
                                                      << "cmdS007006031";
    QTest::newRow("later process, right column") << "Sub007008"
                                                 << "cmdS007008008";
    QTest::newRow("other inspection") << "Sub008007"
                                      << "cmdS008007012";
}

// 日付 on an empty date opens the calendar on today; OK writes today's 令和
// year, month and day into the three fields of the button's id.
void TestPagesInspectionUi::dateButtonWritesToday()
{
    QFETCH(QString, page);
    QFETCH(QString, button);
    Editor editor;
    QDate shown;
    PickDialogs::setRunnerForTests([&shown](QDialog& d) {
        auto* calendar = qobject_cast<frmCalendar*>(&d);
        QVERIFY(calendar);
        shown = calendar->MonthView1()->selectedDate();
        pressOk(d);
    });
    QVERIFY(editor.show(page));
    const QString year = button.mid(3);
    const auto item = [&](int k) {
        return year.left(7) + QStringLiteral("%1").arg(year.mid(7).toInt() + k, 3, 10, QLatin1Char('0'));
    };
    QCOMPARE(editor.text(item(0)) + editor.text(item(1)) + editor.text(item(2)), QString());
    QTest::mouseClick(editor.button(button), Qt::LeftButton);
    const QDate today = QDate::currentDate();
    QCOMPARE(shown, today);
    QCOMPARE(editor.stored(item(0)), QString::number(today.year() - 2018));
    QCOMPARE(editor.stored(item(1)), QString::number(today.month()));
    QCOMPARE(editor.stored(item(2)), QString::number(today.day()));
    QCOMPARE(editor.text(item(0)), QString::number(today.year() - 2018));
    PickDialogs::setRunnerForTests({});
}

// The kinds of object inspected are one choice: five on the interim
// application, six on the completion application.
void TestPagesInspectionUi::kindsOfObjectAreExclusive()
{
    Editor editor;
    for (const char* d : {"007", "008"}) {
        const QString head = QStringLiteral("S") + QString::fromLatin1(d) + QStringLiteral("001");
        QVERIFY(editor.show(QStringLiteral("Sub") + QString::fromLatin1(d) + QStringLiteral("001")));
        const auto box = [&](int k) {
            return qobject_cast<QAbstractButton*>(
                editor.switcher->CurrentPage()
                    ->Controls()[head + QStringLiteral("%1").arg(k, 3, 10, QLatin1Char('0'))]);
        };
        const int last = QLatin1String(d) == QLatin1String("007") ? 9 : 10;
        QVERIFY(!box(last + 1));
        QTest::mouseClick(box(5), Qt::LeftButton);
        QTest::mouseClick(box(last), Qt::LeftButton);
        QCOMPARE(editor.stored(head + QStringLiteral("005")), QStringLiteral("0"));
        for (int k = 6; k < last; ++k)
            QVERIFY(!box(k)->isChecked());
        QCOMPARE(editor.stored(head + QStringLiteral("%1").arg(last, 3, 10, QLatin1Char('0'))), QStringLiteral("1"));
    }
}

// Every node of the interim and completion applications, for every style,
// edition, owner count and attachment option, shows its own page.
void TestPagesInspectionUi::everyNodeShowsItsPage()
{
    QStringList pages;
    QSet<QString> seen;
    for (const DocumentStyle style : q3test::kStyles)
        for (const std::optional<Authority> edition : q3test::kEditions)
            for (int owners : {1, 2, 8})
                for (int buildings = 1; buildings <= 8; ++buildings)
                    for (bool attachments : {false, true}) {
                        DocumentOptions o;
                        o.PaperStyle = style;
                        q3test::setEdition(o, edition);
                        o.OwnerCount = owners;
                        o.BuildCount = buildings;
                        o.AttachPerson.fill(attachments);
                        o.BeforeProcess = o.AfterProcess = o.ChangeOutline = o.AttachConfirm = o.AttachOutline
                            = attachments;
                        for (const CatalogueNode& n : BuildDocumentTree(o)) {
                            if ((n.parentKey == QLatin1String("K007") || n.parentKey == QLatin1String("K008"))
                                && !seen.contains(n.key)) {
                                seen.insert(n.key);
                                pages << pageNameForKey(n.key);
                            }
                        }
                    }
    QCOMPARE(pages.size(), 25 + 24);
    Editor editor;
    for (const QString& page : pages)
        QVERIFY2(editor.show(page), qPrintable(page));
}

// The fourth face is 45000 twips high with nothing cut off, and Tab runs
// through its 56 reports in item order.
void TestPagesInspectionUi::fourthFaceIsWholeAndInItemOrder()
{
    Editor editor;
    for (const char* p : {"S007010", "S008009"}) {
        const QString prefix = QString::fromLatin1(p);
        QVERIFY(editor.show(QStringLiteral("Sub") + prefix.mid(1)));
        SubForm* page = editor.switcher->CurrentPage();
        QCOMPARE(int(page->InnerHeight()), 45000);
        QLineEdit* last = editor.edit(prefix + QStringLiteral("056"));
        QVERIFY(last);
        QVERIFY(last->geometry().bottom() < page->height());
        QVERIFY(page->height() >= 2900);
        QLineEdit* first = editor.edit(prefix + QStringLiteral("001"));
        first->setFocus(Qt::TabFocusReason);
        QVERIFY(QTest::qWaitFor([first] { return first->hasFocus(); }));
        for (int k = 2; k <= 56; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(),
                prefix + QStringLiteral("%1").arg(k, 3, 10, QLatin1Char('0')));
        }
        QVERIFY(editor.enter(prefix + QStringLiteral("019"), prefix));
    }
    QCOMPARE(editor.stored(QStringLiteral("S007010019")), QStringLiteral("S007010"));
    QCOMPARE(editor.stored(QStringLiteral("S008009019")), QStringLiteral("S008009"));
}

// In the main window the page pane follows the focus down the 45000-twip
// page to its last report and back.
void TestPagesInspectionUi::fourthFaceScrollsInThePagePane()
{
    const test::SettingsFolder settings;
    test::TempFolders folders(false);
    frmMain main;
    WireMainWindow(main);
    main.Load();
    main.resize(900, 600);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    main.documentTree().pages().ChangeSubForm(QStringLiteral("Sub007010"));
    SubForm* page = main.documentTree().pages().CurrentPage();
    QVERIFY(page && page->objectName() == QLatin1String("Sub007010"));
    QScrollBar* bar = main.verticalBar();
    QVERIFY(bar->isVisible());
    QVERIFY(bar->maximum() >= page->height() - main.pagePane()->height());
    const auto inView = [&](const QString& id) {
        QWidget* w = page->Controls()[id];
        const int top = w->mapTo(main.pagePane(), QPoint(0, 0)).y();
        return top >= 0 && top + w->height() <= main.pagePane()->height();
    };
    QWidget* first = page->Controls()[QStringLiteral("S007010001")];
    first->setFocus(Qt::TabFocusReason);
    QVERIFY(QTest::qWaitFor([first] { return first->hasFocus(); }));
    for (int k = 2; k <= 56; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QString id = QStringLiteral("S007010%1").arg(k, 3, 10, QLatin1Char('0'));
        QCOMPARE(QApplication::focusWidget()->objectName(), id);
        QVERIFY2(inView(id), qPrintable(id));
    }
    QVERIFY(bar->value() > bar->maximum() / 2);
    first->setFocus(Qt::TabFocusReason);
    QVERIFY(QTest::qWaitFor([first] { return first->hasFocus(); }));
    QVERIFY(inView(QStringLiteral("S007010001")));
    QVERIFY(bar->value() < 60);
    main.document().setDirty(false);
}

// In the 計画通知 style the pages' titles and the applicant's label read as
// that style's documents; every showing starts again from the design.
void TestPagesInspectionUi::planNoticeRelabelsEachShowing()
{
    Editor editor;
    const auto label = [&](const char* name) {
        return qobject_cast<QLabel*>(editor.switcher->CurrentPage()->Controls()[QString::fromLatin1(name)])->text();
    };
    struct Case {
        const char* page;
        const char* name;
        const char* confirm;
        const char* plan;
    };
    const Case cases[] = {
        {"Sub007004002", "lblTitle", "(中間検査申請書：第二面別紙)", "(特定工程工事終了通知書：第二面別紙)"},
        {"Sub008002", "lblTitle",
            "◎グレー表示の部分は、「確認申請書第二面」及び「中間検査申請書第二面」で入力してください。",
            "◎グレー表示の部分は、「計画通知書第二面」及び「特定工程工事終了通知書第二面」で入力してください。"},
        {"Sub008001", "lblName", "申請者氏名", "通知者官職"},
        {"Sub009009", "lblTitle", "（工事完了届：第三面別紙）", "（工事完了通知書：第三面別紙）"},
    };
    for (const Case& c : cases) {
        for (const DocumentStyle style :
            {DocumentStyle::PlanNotice, DocumentStyle::Confirmation, DocumentStyle::PlanNotice}) {
            editor.set.options().PaperStyle = style;
            QVERIFY(editor.show(QString::fromLatin1(c.page)));
            QCOMPARE(label(c.name), QString::fromUtf8(style == DocumentStyle::Confirmation ? c.confirm : c.plan));
        }
    }
}

QTEST_MAIN(TestPagesInspectionUi)
#include "tst_pages_inspection_ui.moc"
