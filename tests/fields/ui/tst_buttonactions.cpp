/*
 * Clicks the forms' buttons as a user would and checks what lands in the page fields, the document
 * set and the master table. A test shows a page through the switcher, queues one Answer per dialog
 * it expects and clicks; the runner installed in initTestCase hands the opened dialogs the queued
 * answers in turn, while message boxes are recorded and answered with OK. RecordingServices sits
 * between the buttons and the set and logs the values written by id, so copies meant for other
 * documents can be compared in order. The fixture is rebuilt by init and torn down by cleanup
 * around each test, because the choice tables and the master table are global. Expected party
 * texts come from the one record that everyone() builds.
 */
#include "app/DocumentSet.h"
#include "commands/DialogPaths.h"
#include "fields/ButtonRules.h"
#include "fields/ui/ButtonActions.h"
#include "fields/ui/CommandButtonEx.h"
#include "fields/ui/DialogRoutines.h"
#include "fields/ui/FieldWiring.h"
#include "masters/ChoiceTables.h"
#include "masters/MasterTable.h"
#include "masters/TestFolders.h"
#include "masters/ui/frmCalendar.h"
#include "masters/ui/frmChoice.h"
#include "masters/ui/frmListBox.h"
#include "masters/ui/frmMaster.h"
#include "masters/ui/frmMasterEdit.h"
#include "pages/LayoutLoader.h"
#include "pages/ui/PageSwitcher.h"
#include "pages/ui/SubForm.h"
#include "platform/SafeFile.h"
#include "platform/Settings.h"
#include "platform/SettingsFolder.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <deque>
#include <functional>
#include <memory>

using namespace q3;

namespace {

using Answer = std::function<void(QDialog&)>;
using Written = QList<QPair<QString, QString>>;

// A page context that also records the values written by id (the copies to
// other documents).
struct RecordingServices {
    // The set is kept by reference in the writer below, so it must outlive this object and the
    // context. The writer also captures this, so the struct has to stay at one address; the
    // fixture holds it by pointer for that reason.
    explicit RecordingServices(DocumentSet& set)
        : context(CreatePageContext(&set))
    {
        // Logs first, then forwards to the set and returns its result, so the button sees the
        // outcome of a real write while the test keeps the order of calls.
        context->writeById = [this, &set](const QString& id, const FieldValue& value) {
            copies.append({id, value.toText()});
            return set.writeField(id, value);
        };
    }
    FieldContextPtr context;
    // Id and text in the order of the calls. It grows until a test clears it, so tests that click
    // more than once clear it between clicks.
    Written copies;
};

// Null when the dialog has no push button of that object name; cancel() relies on this to try a
// second name.
QPushButton* dialogButton(const QDialog& d, const char* name)
{
    return d.findChild<QPushButton*>(QLatin1String(name));
}

// The mouse positions used by the answers come from laid-out views, so the window has to be
// exposed before a row or button is clicked. False means the wait timed out.
bool showDialog(QDialog& d)
{
    // Shown without a nested event loop: the answer goes on to drive the dialog itself, and the
    // runner checks afterwards that it was closed.
    d.show();
    return QTest::qWaitForWindowExposed(&d);
}

// Picks the row of the record id in the master list, then OK, by mouse.
Answer pickRecord(int id)
{
    // The id is captured by value because the answer runs later, inside click(). Id 1 is the only
    // record of the table that init sets up, and id 0 is the first row, which stands for no
    // record.
    return [id](QDialog& d) {
        auto* master = qobject_cast<frmMaster*>(&d);
        // A failed check in an answer leaves only the lambda. The failure is recorded, but the
        // click and the runner's own checks still go on.
        QVERIFY(master);
        QVERIFY(showDialog(d));
        QTreeWidget* list = master->ListView1();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            // The rows are found by the id kept in column 0, not by position, so the extra first
            // row does not shift the result.
            if (list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == id) {
                // The item rectangle is in viewport coordinates, so the click on the next line has
                // to go to the viewport and not to the tree widget.
                const QPoint at = list->visualItemRect(list->topLevelItem(i)).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseClick(dialogButton(d, "btnOK"), Qt::LeftButton);
                // Without this return a successful pick would run on into the failure after the
                // loop.
                return;
            }
        }
        QFAIL("the record is not listed");
    };
}

// Dialogs name their cancel button in two ways, btnCancel or cmdCancel; one answer serves both,
// and a dialog with neither fails the test.
Answer cancel()
{
    return [](QDialog& d) {
        QPushButton* b = dialogButton(d, "btnCancel");
        if (!b)
            b = dialogButton(d, "cmdCancel");
        QVERIFY(b);
        QVERIFY(showDialog(d));
        QTest::mouseClick(b, Qt::LeftButton);
    };
}

// The record that every list offers; each item its own text.
MasterRecord everyone()
{
    // The texts differ from one another, so a button that swaps two items, say Zip and Phone,
    // cannot pass by chance.
    MasterRecord r;
    r.KanaName = QStringLiteral("カナ");
    r.FullName = QStringLiteral("氏名");
    r.OfficeName = QStringLiteral("事務所");
    r.Zip = QStringLiteral("530-0005");
    r.Address = QStringLiteral("住所");
    r.Phone = QStringLiteral("06-1234-5678");
    r.PersonalType = QStringLiteral("一級");
    r.PersonalKind = QStringLiteral("大臣");
    r.PersonalNo = QStringLiteral("123456");
    r.OfficeType = QStringLiteral("一級事務所");
    r.OfficeKind = QStringLiteral("大阪府知事");
    r.OfficeNo = QStringLiteral("7890");
    // With all flags on, the record is offered whatever kind of party a picker lists, so one
    // record serves the owner, staff and contractor buttons alike.
    for (int i = 0; i < MasterRecord::FlagCount; ++i)
        r.flag(i) = true;
    return r;
}

// The text of a record item (by its name) of the record id picked; another
// text stands for itself.
QString itemText(const QString& item, int id)
{
    const MasterRecord r = everyone();
    // The order must match the index of MasterRecord::text(): "Zip" stands at 3, so it yields
    // text(3), which is 530-0005. Moving a name here would compare a field with the wrong item.
    static const QStringList names = {QStringLiteral("KanaName"), QStringLiteral("FullName"),
        QStringLiteral("OfficeName"), QStringLiteral("Zip"), QStringLiteral("Address"), QStringLiteral("Phone"),
        QStringLiteral("PersonalType"), QStringLiteral("PersonalKind"), QStringLiteral("PersonalNo"),
        QStringLiteral("OfficeType"), QStringLiteral("OfficeKind"), QStringLiteral("OfficeNo")};
    const qsizetype i = names.indexOf(item);
    // Three cases: "未定" is no item name and comes back as it is; "Zip" with id 0 gives an empty
    // text, as the blank row has no data; "Zip" with another id gives 530-0005.
    return i < 0 ? item : id == 0 ? QString() : r.text(int(i));
}

// A null or another kind of widget gives a marker text instead of a crash. The marker is not
// empty, so a missing field also fails where an empty text is expected.
QString textOf(const QWidget* w)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    return QStringLiteral("<no field>");
}

} // namespace

// Qt Test runs initTestCase and cleanupTestCase once, and init and cleanup around each test
// function and each row of its _data function. The helpers above the slots are ordinary members
// and not slots, so they are not run as tests.
class TestButtonActions : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempFolders> folders_;
    // services_ and switcher_ both refer to this set, so it is created before them and released
    // after them.
    std::unique_ptr<DocumentSet> set_;
    std::unique_ptr<RecordingServices> services_;
    // Parent of the page on show, and the window whose focus widget the focus tests read.
    std::unique_ptr<QWidget> window_;
    std::unique_ptr<PageSwitcher> switcher_;
    // Answers still to be given. click() fills the queue and the dialog runner takes from its
    // front; it has to be empty again when the click returns.
    std::deque<Answer> answers_;
    // Object names of the dialogs in the order they opened, including one that no answer was
    // queued for.
    QStringList dialogs_;
    QStringList messages_;

    // Null when the page asked for did not become the current one, so callers wrap the call in
    // QVERIFY before they touch any control.
    SubForm* show(const QString& page)
    {
        switcher_->ChangeSubForm(page);
        SubForm* p = switcher_->CurrentPage();
        return p && p->objectName() == page ? p : nullptr;
    }
    // Looks only at the page now on show and gives null for an id that is not on it. partyPickers
    // uses that to tell a page field from a copy to another document.
    QWidget* control(const QString& id) const { return switcher_->CurrentPage()->Controls()[id]; }
    // Also null when the id belongs to a control that is not a push button.
    QPushButton* button(const QString& name) const { return qobject_cast<QPushButton*>(control(name)); }
    QString stored(const QString& id) const { return set_->readField(id); }

    // Clicks the button as the user does, the dialogs answered in turn.
    void click(QPushButton* b, std::initializer_list<Answer> answers)
    {
        // Replaces whatever an earlier failed click left behind, so old answers cannot reach the
        // new dialogs.
        answers_.assign(answers.begin(), answers.end());
        // The dialogs run inside this call, so the queue can be judged as soon as it returns. A
        // disabled button ignores the click, which is why some tests enable theirs first.
        QTest::mouseClick(b, Qt::LeftButton);
        // Catches a dialog that never came; the opposite case, one dialog too many, fails in the
        // runner. An empty answer list therefore states that no picker dialog may open.
        QVERIFY2(answers_.empty(), "a dialog was expected");
    }

    // Takes the table name without its extension, ends each line with CR LF and saves the text in
    // code page 932. The lines must already be in CSV form, with their quotes.
    static void writeTable(const QString& folder, const QString& name, const QStringList& lines)
    {
        QString text;
        for (const QString& l : lines)
            text += l + QStringLiteral("\r\n");
        QVERIFY(test::writeCp932(folder + QLatin1Char('/') + name + QStringLiteral(".csv"), text));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Takes the place of running a dialog modally: whatever the answer does to the dialog
        // before it returns is what the button gets as the user's reply.
        PickDialogs::setRunnerForTests([this](QDialog& d) {
            dialogs_.append(d.objectName());
            if (answers_.empty()) {
                QFAIL("an unexpected dialog");
                return;
            }
            // Copied and removed from the queue before it runs, so a dialog opened from within an
            // answer would take the next one and not the same one again.
            const Answer answer = answers_.front();
            answers_.pop_front();
            answer(d);
            // An answer has to close the dialog it showed. If a click misses its button, the
            // dialog stays visible and the test fails here.
            QVERIFY(!d.isVisible());
            // The dialog took the activation. Handing it back to the main window lets the focus
            // checks after the click see where the focus settles.
            QApplication::setActiveWindow(window_.get());
        });
        // Keeps only the text. The OK answer lets the code that asked go on without a person at
        // the screen.
        MessageBox::setResponderForTests([this](const MessageBox::Request& r) {
            messages_.append(r.text);
            return MessageBox::Answer::Ok;
        });
    }
    void cleanupTestCase()
    {
        // Both hooks capture this, so they are removed before the test object goes away.
        PickDialogs::setRunnerForTests({});
        MessageBox::setResponderForTests({});
    }

    // The order matters: the folders come first, then the table files, then loading them; the set
    // exists before the services, and those before the switcher that is given their context.
    void init()
    {
        folders_ = std::make_unique<test::TempFolders>();
        QDir().mkpath(folders_->userCsv());
        // A line holds a code and a quoted name. codeLists picks the first one and expects 01 and
        // 建築主, so the order of these lines is part of that test.
        writeTable(folders_->userCsv(), QStringLiteral("TBL_KUBUN"),
            {QStringLiteral("01,\"建築主\""), QStringLiteral("02,\"代理者\"")});
        writeTable(folders_->userCsv(), QStringLiteral("TBL_SYUYOTO3"),
            {QStringLiteral("08010,\"一戸建ての住宅\""), QStringLiteral("08020,\"長屋\"")});
        // Reads the files just written, so it has to follow both writeTable calls; the tables are
        // global and would otherwise keep the content of an earlier load.
        LoadChoiceTables();
        // Exactly one record: tests pick it as id 1, and the tests that add a party count from one
        // to two.
        MasterTable() = {everyone()};
        set_ = std::make_unique<DocumentSet>();
        services_ = std::make_unique<RecordingServices>(*set_);
        window_ = std::make_unique<QWidget>();
        switcher_ = std::make_unique<PageSwitcher>(
            *set_,
            [this](QWidget* page, int, int) {
                // The callback can be handed a null page, which leaves nothing to place.
                if (page) {
                    page->setParent(window_.get());
                    // setParent hides a widget, so the page has to be shown again after it moves
                    // into the window; a hidden page would get no usable clicks or focus.
                    page->show();
                }
            },
            services_->context);
        window_->resize(900, 700);
        window_->show();
        // Focus is only reported reliably in an active window, and the date and list tests compare
        // the focus widget.
        QApplication::setActiveWindow(window_.get());
        dialogs_.clear();
        messages_.clear();
    }
    void cleanup()
    {
        // Reverse order of init: the switcher goes while the window, the context and the set it
        // was built with still exist, and the services go before the set their writer refers to.
        switcher_.reset();
        window_.reset();
        services_.reset();
        set_.reset();
        // Undoes the full-disk device of addToMasterFailedSave. It is done here so that it also
        // happens when that test stops halfway.
        SafeFile::setDeviceWrapperForTests({});
        MasterTable().clear();
        folders_.reset();
    }

    // Every button of every page has a rule, and every field its rule names
    // is on the page.
    void everyButtonFindsItsTargets()
    {
        // Faults are gathered and reported together, so one run names all buttons that lack a rule
        // or a target.
        QStringList faults;
        int buttons = 0;
        for (const QString& name : PageLayouts::instance().names()) {
            // Builds the page directly, without the switcher or a context, because only its layout
            // is examined. A layout name for which the factory gives no page is passed over.
            std::unique_ptr<SubForm> page(PageFactory::create(name));
            if (!page)
                continue;
            for (const PageControl& c : page->Controls()) {
                auto* b = qobject_cast<QPushButton*>(c.widget);
                if (!b)
                    continue;
                ++buttons;
                // The same lookup that lookupIsExact tests: the Tag and the caption together
                // decide the rule.
                const ButtonRule* rule = FindButtonRule(b->property("Tag").toString(), b->text());
                if (!rule) {
                    faults << name + QLatin1Char(' ') + b->objectName() + QStringLiteral(": no rule");
                    continue;
                }
                for (const FieldRef& ref : rule->fields) {
                    // None and Empty are references that name no field, so there is nothing to
                    // find for them; any other kind must resolve to a control beside this button.
                    if (ref.kind != FieldRef::None && ref.kind != FieldRef::Empty && !ResolveButtonField(b, ref))
                        faults << name + QLatin1Char(' ') + b->objectName() + QStringLiteral(": a target is missing");
                }
            }
        }
        // Guards against an empty pass: if the layouts failed to load, the loop would find no
        // buttons and therefore no faults.
        QVERIFY(buttons > 600);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Every copy of a root row is the name, the office or an item its picker
    // hands out; only the rows with an office field copy the office.
    void everyCopyIsAnItemOfItsPicker()
    {
        int rows = 0;
        int copies = 0;
        for (const ButtonRule& rule : ButtonRules()) {
            if (rule.action != ButtonAction::PickRootParty)
                continue;
            ++rows;
            // The items this kind of picker hands out, as indexes into MasterRecord::text(). A
            // copy of an item outside this list could never get a value from the pick.
            const QList<int> items = PartyPickerItems(rule.list);
            const auto found = FanOutCopies(QStringView(rule.key));
            QVERIFY2(!found.empty(), qPrintable(QString::fromUtf16(rule.key)));
            for (const FanOutCopy& c : found) {
                ++copies;
                // The office needs a place of its own on the root page, the third field of the
                // rule, so a row without that field must not copy it. The name needs no check, as
                // it comes with any pick.
                if (c.item == PartyItem::Office)
                    QVERIFY(rule.fields[2].kind == FieldRef::Id);
                else if (c.item != PartyItem::Name)
                    QVERIFY2(items.contains(MasterTextIndex(c.item)), qPrintable(QString::fromUtf16(c.id)));
            }
        }
        // Exact totals, so that a row or a copy lost from the tables shows up even when the
        // remaining ones are consistent. fanOutWritesTwoHundredSeven reaches the same 207 by
        // clicking.
        QCOMPARE(rows, 22);
        QCOMPARE(copies, 207);
        // A key that is not a root row has no copies, so a party button on another page writes
        // only its own fields.
        QVERIFY(FanOutCopies(u"choice02").empty());
    }

    // A layout that lacks some targets of its button: the others are written.
    void missingTargetsArePassedOver()
    {
        QWidget page;
        // Built by hand because a real layout has its targets. The page owns the button and the
        // fields as their parent.
        auto* button = new QPushButton(QStringLiteral("選\u3000択"), &page);
        button->setObjectName(QStringLiteral("cmdS001038"));
        button->setProperty("Tag", QStringLiteral("choice61a"));
        // The name would be looked for at tab index 42 + 3 = 45. The fields below have 44 and 48,
        // so that target is really missing.
        button->setProperty("tabIndex", 42);
        // Kana (fid) and address (f+3) only: no name at t+3, no zip, no phone.
        auto* kana = new QLineEdit(&page);
        kana->setObjectName(QStringLiteral("S001038"));
        kana->setProperty("tabIndex", 44);
        auto* address = new QLineEdit(&page);
        // The address is found by id: S001038 from the button's name plus 3 is S001041.
        address->setObjectName(QStringLiteral("S001041"));
        address->setProperty("tabIndex", 48);
        CommandButtonEx wrapper;
        // Pages attach their buttons themselves; here the wrapper is attached by hand, with the
        // fixture's context.
        QVERIFY(wrapper.Attach(button, *services_->context));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        click(button, {pickRecord(1)});
        QCOMPARE(kana->text(), QStringLiteral("カナ"));
        QCOMPARE(address->text(), QStringLiteral("住所"));
        // A date button without its fields opens the calendar and writes nothing.
        button->setObjectName(QStringLiteral("cmdS001090"));
        button->setProperty("Tag", QString());
        button->setText(QStringLiteral("日付"));
        click(button, {[](QDialog& d) { QTest::mouseClick(dialogButton(d, "cmdOK"), Qt::LeftButton); }});
        QCOMPARE(kana->text(), QStringLiteral("カナ"));
        QCOMPARE(address->text(), QStringLiteral("住所"));
        // Lets go of the button before the page and its children are destroyed at the end of the
        // function.
        wrapper.Detach();
    }

    void lookupIsExact_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("action"); // -1: none
        // The first two rows differ only by the full-width space U+3000 inside the caption, yet
        // lead to different actions; trimming or normalising captions would merge them.
        QTest::newRow("選択") << QString() << QStringLiteral("選択") << int(ButtonAction::ChooseFromTable);
        QTest::newRow("選　択") << QString() << QStringLiteral("選\u3000択") << int(ButtonAction::ChooseBuildingUse);
        QTest::newRow("選 択, ASCII space") << QString() << QStringLiteral("選 択") << -1;
        QTest::newRow("party tag, 選　択")
            << QStringLiteral("choice52a") << QStringLiteral("選\u3000択") << int(ButtonAction::PickParty);
        QTest::newRow("code tag, 区分") << QStringLiteral("TBL_SYUYOTO4") << QStringLiteral("区分")
                                        << int(ButtonAction::ChooseSyuyoto4);
        // An unknown Tag does not fall back to the caption, although 日付 with no Tag is the date
        // button.
        QTest::newRow("unknown tag, 日付") << QStringLiteral("choice99") << QStringLiteral("日付") << -1;
        QTest::newRow("tag in another case") << QStringLiteral("CHOICE01") << QString() << -1;
    }
    void lookupIsExact()
    {
        QFETCH(QString, tag);
        QFETCH(QString, caption);
        QFETCH(int, action);
        const ButtonRule* rule = FindButtonRule(tag, caption);
        // A missing rule is mapped to -1, the value the data rows use for none, so both outcomes
        // fit one comparison.
        QCOMPARE(rule ? int(rule->action) : -1, action);
    }

    // A Tag not in the table does nothing, whatever the caption says.
    void unknownTagDoesNothing()
    {
        QVERIFY(show(QStringLiteral("Sub002001_1")));
        QPushButton* date = button(QStringLiteral("cmdS002001002"));
        QVERIFY(date);
        // Changed after the page is built and its button attached, so the Tag has to be read at
        // the time of the click.
        date->setProperty("Tag", QStringLiteral("choice99"));
        // No answers: a dialog opened because of the 日付 caption would fail in the runner.
        click(date, {});
        QVERIFY(dialogs_.isEmpty());
        QVERIFY(!set_->Dirty());
    }

    // The worked examples: button, the record picked, the fields written.
    void partyPickers_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("record"); // the row picked: its record id
        QTest::addColumn<QStringList>("written"); // id=item, page fields and copies in writing order
        // Read "S001039=FullName" as: field S001039 must hold 氏名 after the pick. Ids that are not
        // on the page shown are expected as copies, and only for those is the order compared.
        QTest::newRow("attorney principal")
            << "Sub001_1"
            << "cmdS001038" << 1
            << QStringList{"S001039=FullName", "S001038=KanaName", "S001040=Zip", "S001041=Address", "S001042=Phone"};
        QTest::newRow("attorney agent") << "Sub001_1"
                                        << "cmdS001001" << 1
                                        << QStringList{"S001004=FullName", "SN001001=KanaName", "S001008=OfficeName",
                                               "S001009=Zip", "S001010=Address", "S001011=Phone",
                                               "S001001=PersonalType", "S001002=PersonalKind", "S001003=PersonalNo",
                                               "S001005=OfficeType", "S001006=OfficeKind", "S001007=OfficeNo"};
        QTest::newRow("second face designer")
            << "Sub002002"
            << "cmdS002002053" << 1
            << QStringList{"S000014=FullName", "S000015=OfficeName", "S002002061=Zip", "S002002062=Address",
                   "S002002063=Phone", "S002002053=PersonalType", "S002002054=PersonalKind", "S002002055=PersonalNo",
                   "S002002057=OfficeType", "S002002058=OfficeKind", "S002002059=OfficeNo"};
        QTest::newRow("construction notice designer")
            << "Sub004001"
            << "cmdS004001005002" << 1
            << QStringList{"S004001005=FullName", "S004001006=OfficeName", "S004001007=Zip", "S004001008=Address",
                   "S004001009=Phone"};
        QTest::newRow("second face contractor")
            << "Sub002002_2"
            << "cmdS000032" << 1
            << QStringList{"S000032=FullName", "S000033=OfficeName", "S002002145=Zip", "S002002146=Address",
                   "S002002147=Phone", "S002002142=PersonalKind", "S002002143=PersonalNo"};
        QTest::newRow("demolition contractor") << "Sub005001"
                                               << "cmdS005001005" << 1
                                               << QStringList{"S005001008=FullName", "S005001005=OfficeName",
                                                      "S005001006=Zip", "S005001007=Address", "S005001009=Phone"};
        // These targets start disabled on the page; they must be written all the same.
        QTest::newRow("Architects Act block, disabled targets")
            << "Sub002002"
            << "cmdS002002157" << 1 << QStringList{"S002002157=FullName", "S002002158=PersonalNo"};
        QTest::newRow("first face designer, name only") << "Sub002001_1"
                                                        << "cmdS002001017" << 1 << QStringList{"S002001017=FullName"};
        // Only S000005 is a field of this page. The other ids belong to further documents, so the
        // test expects them in the recorder, in exactly this order.
        QTest::newRow("root: owner 1") << "Sub000_2"
                                       << "cmdS000005" << 1
                                       << (QStringList{"S000005=FullName"}
                                              + QStringList{"S002002001=KanaName", "S002002003=Zip",
                                                  "S002002004=Address", "S002002005=Phone", "S002001005=KanaName",
                                                  "S002001006=FullName", "S001038=KanaName", "S001039=FullName",
                                                  "S001040=Zip", "S001041=Address", "S001042=Phone"});
        QTest::newRow("root: owner 8") << "Sub000_2"
                                       << "cmdS000040" << 1
                                       << (QStringList{"S000040=FullName"}
                                              + QStringList{"S002001021=KanaName", "S002001022=FullName",
                                                  "S001073=KanaName", "S001074=FullName", "S001075=Zip",
                                                  "S001076=Address", "S001077=Phone", "S002003031=KanaName",
                                                  "S002003032=FullName", "S002003033=Zip", "S002003034=Address",
                                                  "S002003035=Phone"});
        QTest::newRow("root: agent") << "Sub000_2"
                                     << "cmdS000006" << 1
                                     << (QStringList{"S000006=FullName", "S000007=OfficeName"}
                                            + QStringList{"S002002006=PersonalType", "S002002007=PersonalKind",
                                                "S002002008=PersonalNo", "S002002010=OfficeType",
                                                "S002002011=OfficeKind", "S002002012=OfficeNo", "S002002014=Zip",
                                                "S002002015=Address", "S002002016=Phone", "S001001=PersonalType",
                                                "S001002=PersonalKind", "S001003=PersonalNo", "S001004=FullName",
                                                "S001005=OfficeType", "S001006=OfficeKind", "S001007=OfficeNo",
                                                "S001008=OfficeName", "S001009=Zip", "S001010=Address", "S001011=Phone",
                                                "SN001001=KanaName"});
        QTest::newRow("root: representative designer")
            << "Sub000_2"
            << "cmdS000008" << 1
            << (QStringList{"S000008=FullName", "S000009=OfficeName"}
                   + QStringList{"S002002017=PersonalType", "S002002018=PersonalKind", "S002002019=PersonalNo",
                       "S002002021=OfficeType", "S002002022=OfficeKind", "S002002023=OfficeNo", "S002002025=Zip",
                       "S002002026=Address", "S002002027=Phone", "S002001017=FullName", "S002001018=KanaName"});
        QTest::newRow("root: supervisor 4")
            << "Sub000_2"
            << "cmdS000030" << 1
            << (QStringList{"S000030=FullName", "S000031=OfficeName"}
                   + QStringList{"S002002129=PersonalType", "S002002130=PersonalKind", "S002002131=PersonalNo",
                       "S002002133=OfficeType", "S002002134=OfficeKind", "S002002135=OfficeNo", "S002002137=Zip",
                       "S002002138=Address", "S002002139=Phone"});
        QTest::newRow("root: consulted person 4")
            << "Sub000_2"
            << "cmdS000022" << 1
            << (QStringList{"S000022=FullName", "S000023=OfficeName"}
                   + QStringList{"S002002088=Zip", "S002002089=Address", "S002002090=Phone"});
        QTest::newRow("root: contractor") << "Sub000_2"
                                          << "cmdS000032" << 1
                                          << (QStringList{"S000032=FullName", "S000033=OfficeName"}
                                                 + QStringList{"S002002142=PersonalKind", "S002002143=PersonalNo",
                                                     "S002002145=Zip", "S002002146=Address", "S002002147=Phone"});
        // Record 0 is the blank row. The item names stay the same as for owner 1, but itemText
        // turns each of them into an empty text.
        QTest::newRow("root: owner 1, blank row")
            << "Sub000"
            << "cmdS000005" << 0
            << QStringList{"S000005=FullName", "S002002001=KanaName", "S002002003=Zip", "S002002004=Address",
                   "S002002005=Phone", "S002001005=KanaName", "S002001006=FullName", "S001038=KanaName",
                   "S001039=FullName", "S001040=Zip", "S001041=Address", "S001042=Phone"};
        // The contractor's first row carries a text of its own. "未定" is no item name, so itemText
        // leaves it as it is, while the other items are empty.
        QTest::newRow("root: contractor, 未定 row")
            << "Sub000"
            << "cmdS000032" << 0
            << QStringList{"S000032=未定", "S000033=OfficeName", "S002002142=PersonalKind", "S002002143=PersonalNo",
                   "S002002145=Zip", "S002002146=Address", "S002002147=Phone"};
    }

    void partyPickers()
    {
        QFETCH(QString, page);
        QFETCH(QString, button);
        QFETCH(int, record);
        QFETCH(QStringList, written);
        QVERIFY(show(page));
        // The fetched text named button hides the member function, hence the explicit this.
        QPushButton* b = this->button(button);
        QVERIFY(b);
        b->setEnabled(true); // some start disabled, their targets too
        click(b, {pickRecord(record)});
        QCOMPARE(dialogs_, QStringList{QStringLiteral("frmMaster")});
        Written copies;
        qsizetype storedCount = 0;
        for (const QString& w : written) {
            const QString id = w.section(QLatin1Char('='), 0, 0);
            const QString value = itemText(w.section(QLatin1Char('='), 1), record);
            // The page decides the kind of check: an id with a control is compared on screen, any
            // other id joins the expected copies.
            if (QWidget* field = control(id))
                QCOMPARE(textOf(field), value);
            else
                copies.append({id, value});
            // An empty field of the new set stays unstored when it stays empty.
            if (!value.isEmpty() || !control(id))
                ++storedCount;
            // Applies to both kinds: the value shown on the page must also have reached the
            // document set.
            QCOMPARE(stored(id), value);
        }
        // The copies in their order, each stored, and nothing else stored.
        QCOMPARE(services_->copies, copies);
        // An unstored field also reads as empty text, so for the blank row only the presence of
        // the key proves that an empty copy was written.
        for (const auto& copy : copies)
            QVERIFY(set_->data().contains(copy.first));
        // For the 未定 row the count is 6: the name and five empty copies, while the empty S000033
        // on the page is not stored. For the blank owner row it is 11, the copies alone.
        QCOMPARE(set_->data().size(), storedCount);
        QVERIFY(set_->Dirty());
    }

    // All the root rows together copy 207 values, each id once, in the
    // order of the rows.
    void fanOutWritesTwoHundredSeven()
    {
        QVERIFY(show(QStringLiteral("Sub000_2")));
        // In the order of the table, which the last loop depends on; it is not the order of the
        // numbers, as cmdS000034 follows cmdS000005.
        const QStringList rows = {"cmdS000005", "cmdS000034", "cmdS000035", "cmdS000036", "cmdS000037", "cmdS000038",
            "cmdS000039", "cmdS000040", "cmdS000006", "cmdS000008", "cmdS000010", "cmdS000012", "cmdS000014",
            "cmdS000024", "cmdS000026", "cmdS000028", "cmdS000030", "cmdS000016", "cmdS000018", "cmdS000020",
            "cmdS000022", "cmdS000032"};
        // Copies expected per button, parallel to rows: 11 + 7×12 + 21 + 11 + 7×9 + 4×3 + 5 = 207.
        const QList<int> counts = {11, 12, 12, 12, 12, 12, 12, 12, 21, 11, 9, 9, 9, 9, 9, 9, 9, 3, 3, 3, 3, 5};
        Written all;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // Cleared for each button so that its own count can be checked; the pieces are put
            // together again in all.
            services_->copies.clear();
            QPushButton* b = button(rows.at(i));
            QVERIFY2(b, qPrintable(rows.at(i)));
            click(b, {pickRecord(1)});
            QCOMPARE(services_->copies.size(), qsizetype(counts.at(i)));
            all += services_->copies;
        }
        QCOMPARE(all.size(), 207);
        QSet<QString> ids;
        for (const auto& c : all)
            ids.insert(c.first);
        // As many different ids as copies, so no row overwrites what another row wrote.
        QCOMPARE(ids.size(), 207);
        // The table in its own order is the same sequence.
        Written table;
        // Only the ids are compared with the table, so the texts are left empty here.
        for (const FanOutCopy& c : FanOutTable())
            table.append({QString::fromUtf16(c.id), QString()});
        QCOMPARE(table.size(), 207);
        for (qsizetype i = 0; i < all.size(); ++i)
            QCOMPARE(all.at(i).first, table.at(i).first);
    }

    // The blank first row empties the name and every copy; the contractor's
    // first row is "未定".
    void blankRowEmptiesTheTargets()
    {
        QVERIFY(show(QStringLiteral("Sub000")));
        // Fills the targets first; otherwise empty values after the second click would prove
        // nothing.
        click(button(QStringLiteral("cmdS000005")), {pickRecord(1)});
        QCOMPARE(stored(QStringLiteral("S001041")), QStringLiteral("住所"));
        // Drops the copies of the first pick, so that the 11 counted below come from the blank row
        // alone.
        services_->copies.clear();
        click(button(QStringLiteral("cmdS000005")), {pickRecord(0)});
        QCOMPARE(textOf(control(QStringLiteral("S000005"))), QString());
        QCOMPARE(stored(QStringLiteral("S000005")), QString());
        QCOMPARE(services_->copies.size(), 11);
        for (const auto& [id, value] : services_->copies) {
            QCOMPARE(value, QString());
            QCOMPARE(stored(id), QString());
        }

        // The earlier clicks already marked the set as changed. Resetting it makes the last check
        // speak for the contractor's button only.
        set_->setDirty(false);
        services_->copies.clear();
        click(button(QStringLiteral("cmdS000032")), {pickRecord(0)});
        QCOMPARE(stored(QStringLiteral("S000032")), QStringLiteral("未定"));
        QCOMPARE(stored(QStringLiteral("S000033")), QString());
        QCOMPARE(services_->copies.size(), 5);
        for (const auto& [id, value] : services_->copies) {
            QCOMPARE(value, QString());
            QVERIFY(set_->data().contains(id));
        }
        QVERIFY(set_->Dirty());
    }

    void cancelChangesNothing_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("button");
        QTest::newRow("root owner") << "Sub000"
                                    << "cmdS000005";
        QTest::newRow("root contractor") << "Sub000"
                                         << "cmdS000032";
        QTest::newRow("attorney principal") << "Sub001_1"
                                            << "cmdS001038";
        QTest::newRow("date") << "Sub002001_1"
                              << "cmdS002001002";
        QTest::newRow("choice list") << "Sub001_1"
                                     << "cmdS001013";
        QTest::newRow("add to master") << "Sub001_1"
                                       << "regS001038";
    }
    void cancelChangesNothing()
    {
        QFETCH(QString, page);
        QFETCH(QString, button);
        QVERIFY(show(page));
        // Taken after the page is shown, so that anything stored by showing it does not count
        // against the button.
        const FieldValueStore before = set_->data();
        // The same answer fits the master list, the calendar, the choice list and the master
        // editor, as cancel() knows both button names.
        click(this->button(button), {cancel()});
        QCOMPARE(set_->data().size(), before.size());
        QVERIFY(!set_->Dirty());
        // Checked apart from the set: the recorder would also show a write that left the set's
        // size as it was.
        QVERIFY(services_->copies.isEmpty());
        QVERIFY(messages_.isEmpty());
        QCOMPARE(MasterTable().size(), 1);
    }

    // The date dialog opens on the date the fields spell in 令和, else today.
    void dateOpensOnTheFieldsDate_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QDate>("shown");
        // 令和 years count from 2018: 5 + 2018 = 2023.
        QTest::newRow("令和5年4月1日") << QStringList{"5", "4", "1"} << QDate(2023, 4, 1);
        // April has 30 days, so the three numbers make no date and the calendar falls back to
        // today.
        QTest::newRow("no 31 April") << QStringList{"5", "4", "31"} << QDate::currentDate();
        QTest::newRow("empty") << QStringList{"", "", ""} << QDate::currentDate();
        // 0 + 2018 would be a valid date, 1 January 2018, so year 0 has to be refused on its own
        // and not by the date check.
        QTest::newRow("year 0") << QStringList{"0", "1", "1"} << QDate::currentDate();
        // A kanji numeral is not read as a number.
        QTest::newRow("not digits") << QStringList{"五", "4", "1"} << QDate::currentDate();
    }
    void dateOpensOnTheFieldsDate()
    {
        QFETCH(QStringList, fields);
        QFETCH(QDate, shown);
        QVERIFY(show(QStringLiteral("Sub002001_1")));
        const QStringList ids = {"S002001002", "S002001003", "S002001004"};
        for (int i = 0; i < 3; ++i)
            qobject_cast<QLineEdit*>(control(ids.at(i)))->setText(fields.at(i));
        // Setting the texts may count as an edit, so the flag is cleared to make the check at the
        // end speak for the dialog alone.
        set_->setDirty(false);
        click(button(QStringLiteral("cmdS002001002")), {[shown](QDialog& d) {
            auto* calendar = qobject_cast<frmCalendar*>(&d);
            QVERIFY(calendar);
            QVERIFY(showDialog(d));
            QCOMPARE(calendar->MonthView1()->selectedDate(), shown);
            // Builds the cancel answer and runs it at once on this dialog.
            cancel()(d);
        }});
        for (int i = 0; i < 3; ++i)
            QCOMPARE(textOf(control(ids.at(i))), fields.at(i));
        QVERIFY(!set_->Dirty());
    }

    // OK by mouse writes the 令和 year, month and day without leading zeros
    // and leaves the focus on the button; Enter moves it on.
    void dateWritesReiwa_data()
    {
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QStringList>("written");
        const QDate today = QDate::currentDate();
        // An invalid date means that the answer leaves the calendar on the day it opened with,
        // which is today, as the fields are empty.
        QTest::newRow("today, OK by mouse") << QDate() << false
                                            << QStringList{QString::number(today.year() - 2018),
                                                   QString::number(today.month()), QString::number(today.day())};
        // The first day of 令和: 2019 - 2018 = 1. Month and day are written as 5 and 1, not 05 and
        // 01.
        QTest::newRow("令和1年5月1日, Enter") << QDate(2019, 5, 1) << true << QStringList{"1", "5", "1"};
        QTest::newRow("令和6年12月9日, OK by mouse") << QDate(2024, 12, 9) << false << QStringList{"6", "12", "9"};
    }
    void dateWritesReiwa()
    {
        QFETCH(QDate, picked);
        QFETCH(bool, enter);
        QFETCH(QStringList, written);
        QVERIFY(show(QStringLiteral("Sub002001_1")));
        QPushButton* b = button(QStringLiteral("cmdS002001002"));
        b->setFocus();
        click(b, {[picked, enter](QDialog& d) {
            auto* calendar = qobject_cast<frmCalendar*>(&d);
            QVERIFY(calendar);
            QVERIFY(showDialog(d));
            if (picked.isValid())
                calendar->MonthView1()->setSelectedDate(picked);
            if (enter) {
                // QCalendarWidget draws its days in an inner item view, and that view takes the
                // keys; sending Enter to the dialog would not follow the user's path.
                QAbstractItemView* view = calendar->MonthView1()->findChild<QAbstractItemView*>();
                view->setFocus();
                QTest::keyClick(view, Qt::Key_Return);
            } else {
                QTest::mouseClick(dialogButton(d, "cmdOK"), Qt::LeftButton);
            }
        }});
        const QStringList ids = {"S002001002", "S002001003", "S002001004"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(textOf(control(ids.at(i))), written.at(i));
            QCOMPARE(stored(ids.at(i)), written.at(i));
        }
        if (enter) {
            // The focus may move only once the event loop runs again, so this waits for the field
            // that follows the three date fields.
            QTRY_COMPARE(window_->focusWidget(), control(QStringLiteral("S002001005")));
        } else {
            // Gives a late focus move time to happen; checked at once, the test could pass before
            // a wrong move took place.
            QTest::qWait(20);
            QCOMPARE(window_->focusWidget(), b);
        }
    }

    // Choice lists: the field's table (or TBL_YOUTO), the field's text; the
    // focus back on the button and no Tab, even after Enter.
    void choiceLists_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("table");
        QTest::newRow("選択: the field's table") << "Sub001_1"
                                                 << "cmdS001013"
                                                 << "TBL_KUBUN";
        QTest::newRow("選　択: building use") << "Sub002006"
                                              << "cmdS002006023"
                                              << "TBL_YOUTO";
    }
    void choiceLists()
    {
        QFETCH(QString, page);
        QFETCH(QString, button);
        QFETCH(QString, table);
        QVERIFY(show(page));
        // The name of the field is the button's name without its three-letter prefix: cmdS001013
        // writes S001013.
        const QString id = button.mid(3);
        // The old value must be handed to the dialog as its starting text, which the answer checks
        // before it types the new one.
        qobject_cast<QLineEdit*>(control(id))->setText(QStringLiteral("前の値"));
        QPushButton* b = this->button(button);
        click(b, {[table](QDialog& d) {
            auto* choice = qobject_cast<frmChoice*>(&d);
            QVERIFY(choice);
            QCOMPARE(choice->Table(), table);
            QCOMPARE(choice->Text(), QStringLiteral("前の値"));
            QVERIFY(showDialog(d));
            choice->Text1()->setText(QStringLiteral("新しい値"));
            // Enter in the text box accepts the dialog; the runner then finds it closed.
            QTest::keyClick(choice->Text1(), Qt::Key_Return);
        }});
        QCOMPARE(textOf(control(id)), QStringLiteral("新しい値"));
        QCOMPARE(stored(id), QStringLiteral("新しい値"));
        QTest::qWait(20);
        // The focus is compared for the TBL_KUBUN row only; the building use row ends with its
        // field and stored value.
        if (table == QLatin1String("TBL_KUBUN"))
            QCOMPARE(window_->focusWidget(), b);
    }

    // Code lists split the picked line at its first TAB.
    void codeLists_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("line"); // the text of the line picked; empty: as listed
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("区分") << "Sub002006"
                              << "cmdS002006040"
                              << "TBL_KUBUN"
                              << ""
                              << "01"
                              << "建築主";
        QTest::newRow("区分 with TBL_SYUYOTO3") << "Sub004002"
                                                << "cmdS004002035"
                                                << "TBL_SYUYOTO3"
                                                << ""
                                                << "08010"
                                                << "一戸建ての住宅";
        // "09\t名\t称" splits into 09 and "名\t称": the second TAB belongs to the name.
        QTest::newRow("a further TAB stays in the name") << "Sub002006"
                                                         << "cmdS002006040"
                                                         << "TBL_KUBUN"
                                                         << "09\t名\t称"
                                                         << "09"
                                                         << "名\t称";
        // The expected texts are the ones codeLists puts into the fields beforehand, so they show
        // that neither field was touched.
        QTest::newRow("no TAB: nothing written") << "Sub002006"
                                                 << "cmdS002006040"
                                                 << "TBL_KUBUN"
                                                 << "0901"
                                                 << "元"
                                                 << "元の名";
    }
    void codeLists()
    {
        QFETCH(QString, page);
        QFETCH(QString, button);
        QFETCH(QString, table);
        QFETCH(QString, line);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QVERIFY(show(page));
        const QString codeId = button.mid(3);
        // The name field is the one numbered after the code field: S002006040 holds the code and
        // S002006041 the name.
        const QString nameId = RelativeId(codeId);
        // Known old texts in both fields, so that an untouched field can be told from an emptied
        // one.
        qobject_cast<QLineEdit*>(control(codeId))->setText(QStringLiteral("元"));
        qobject_cast<QLineEdit*>(control(nameId))->setText(QStringLiteral("元の名"));
        QPushButton* b = this->button(button);
        b->setEnabled(true); // enabled by its check box
        click(b, {[table, line](QDialog& d) {
            auto* list = qobject_cast<frmListBox*>(&d);
            QVERIFY(list);
            QCOMPARE(list->Table(), table);
            QVERIFY(showDialog(d));
            QListWidgetItem* item = list->List1()->item(0);
            QVERIFY(item);
            // The text is changed in the open list, which allows lines that the loaded table does
            // not contain. An empty line keeps the first entry of the file.
            if (!line.isEmpty())
                item->setText(line);
            QTest::mouseClick(
                list->List1()->viewport(), Qt::LeftButton, {}, list->List1()->visualItemRect(item).center());
            QTest::mouseClick(dialogButton(d, "cmdOK"), Qt::LeftButton);
        }});
        QCOMPARE(textOf(control(codeId)), code);
        QCOMPARE(textOf(control(nameId)), name);
        QTest::qWait(20);
        QCOMPARE(window_->focusWidget(), b);
    }
    static QString RelativeId(const QString& id)
    {
        // Adds one to the last three digits and pads them again: S004002035 gives S004002036, and
        // an ending of 009 gives 010, not 10. The id must end in three digits, and 999 would grow
        // to four.
        return id.left(id.size() - 3) + QString::number(id.right(3).toInt() + 1).rightJustified(3, QLatin1Char('0'));
    }

    // The party on the page goes to the master table through the editor.
    void addToMaster_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("button");
        // Twelve entries, one for each text of the record in its index order; an empty entry means
        // that the button leaves this item blank.
        QTest::addColumn<QStringList>("texts"); // record order; an id stands for its field's text
        QTest::addColumn<int>("list");
        QTest::newRow("attorney principal")
            << "Sub001_1"
            << "regS001038"
            << QStringList{"S001038", "S001039", "", "S001040", "S001041", "S001042", "", "", "", "", "", ""}
            << int(PartyListKind::Owner);
        QTest::newRow("Osaka principal: the owners' list")
            << "SubN001_1"
            << "regS001039" << QStringList{"", "S001039", "", "", "S001041", "", "", "", "", "", "", ""}
            << int(PartyListKind::Owner);
        QTest::newRow("second face designer")
            << "Sub002002"
            << "regS002002053"
            << QStringList{"", "S000014", "S000015", "S002002061", "S002002062", "S002002063", "S002002053",
                   "S002002054", "S002002055", "S002002057", "S002002058", "S002002059"}
            << int(PartyListKind::Staff);
        QTest::newRow("attorney agent: no kana")
            << "Sub001_1"
            << "regS001001"
            << QStringList{"", "S001004", "S001008", "S001009", "S001010", "S001011", "S001001", "S001002", "S001003",
                   "S001005", "S001006", "S001007"}
            << int(PartyListKind::Staff);
        // The fields are not visible on this page but are still among its controls, so they can be
        // filled here and have to reach the record.
        QTest::newRow("Osaka agent: name and kana, hidden fields")
            << "SubO001_1"
            << "regS001004" << QStringList{"SN001001", "S001004", "", "", "", "", "", "", "", "", "", ""}
            << int(PartyListKind::Staff);
        QTest::newRow("demolition contractor") << "Sub005001"
                                               << "regS005001005"
                                               << QStringList{"", "S005001008", "S005001005", "S005001006",
                                                      "S005001007", "S005001009", "", "", "", "", "", ""}
                                               << int(PartyListKind::Contractor);
    }
    void addToMaster()
    {
        QFETCH(QString, page);
        QFETCH(QString, button);
        QFETCH(QStringList, texts);
        QFETCH(int, list);
        QVERIFY(show(page));
        MasterRecord expected;
        for (int i = 0; i < MasterRecord::TextCount; ++i) {
            if (texts.at(i).isEmpty())
                continue;
            // Any id named in the data must exist on the page, or the row fails with that id as
            // its message.
            QWidget* w = control(texts.at(i));
            QVERIFY2(w, qPrintable(texts.at(i)));
            if (auto* e = qobject_cast<QLineEdit*>(w))
                e->setText(QStringLiteral("値") + texts.at(i));
            else if (auto* c = qobject_cast<QComboBox*>(w))
                c->setEditText(QStringLiteral("値") + texts.at(i));
            // The id is part of the text, so each item has a value of its own and a mix-up between
            // two fields shows.
            expected.text(i) = QStringLiteral("値") + texts.at(i);
        }
        const FieldValueStore before = set_->data();
        set_->setDirty(false);
        // Filled by the answer through a reference; this holds because click() returns only after
        // the dialog has been answered.
        MasterRecord seen;
        click(this->button(button), {[&seen](QDialog& d) {
            auto* editor = qobject_cast<frmMasterEdit*>(&d);
            QVERIFY(editor);
            // Read before OK, so it is the record the button proposed from the page, without any
            // change by the editor.
            seen = editor->record();
            QVERIFY(showDialog(d));
            QTest::mouseClick(dialogButton(d, "cmdOK"), Qt::LeftButton);
        }});
        for (int i = 0; i < MasterRecord::TextCount; ++i)
            QCOMPARE(seen.text(i), expected.text(i));
        for (int i = 0; i < MasterRecord::FlagCount; ++i)
            expected.flag(i) = seen.flag(i);
        // The new record must belong to the kind of the button and to none of the other three, or
        // it would turn up in the wrong pickers.
        for (int k = 1; k <= 4; ++k)
            QCOMPARE(IsPartyOfKind(seen, PartyListKind(k)), k == list);
        QCOMPARE(MasterTable().size(), 2);
        // The new record goes to the end, after the one from init, and is stored as the editor
        // showed it.
        QCOMPARE(MasterTable().last(), seen);
        QCOMPARE(messages_, QStringList{QStringLiteral("マスターに追加しました。")});
        // Saved: the file holds it.
        MasterTable().clear();
        QVERIFY(LoadMaster());
        QCOMPARE(MasterTable().size(), 2);
        QCOMPARE(MasterTable().last().FullName, expected.FullName);
        // The page is not changed.
        QVERIFY(!set_->Dirty());
        QCOMPARE(set_->data().size(), before.size());
    }

    // A master file that cannot be written: an error, no announcement, no record.
    void addToMasterFailedSave()
    {
        QVERIFY(show(QStringLiteral("Sub001_1")));
        qobject_cast<QLineEdit*>(control(QStringLiteral("S001039")))->setText(QStringLiteral("大阪太郎"));
        // Puts a proper file in place while the folder can still be written, so the failure
        // concerns the later save only.
        QVERIFY(SaveMaster());
        test::makeReadOnly(folders_->userCsv());
        // A user such as root can write despite the permissions, so the folder is tested and a
        // second way of failing is used where needed.
        if (QFileInfo(folders_->userCsv()).isWritable()) {
            // Permissions do not stop this user: the disk is full instead.
            SafeFile::setDeviceWrapperForTests([](QIODevice*) {
                // On Linux each write to /dev/full fails for lack of space. Unbuffered makes the
                // error appear at the write itself and not at a later flush.
                auto device = std::make_unique<QFile>(QStringLiteral("/dev/full"));
                device->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
                return device;
            });
        }
        click(button(QStringLiteral("regS001038")),
            {[](QDialog& d) { QTest::mouseClick(dialogButton(d, "cmdOK"), Qt::LeftButton); }});
        // A single message: the error alone, without the announcement of success.
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_.first().startsWith(QStringLiteral("マスターデータを保存できませんでした。")),
            qPrintable(messages_.first()));
        // The record must not stay in memory after the failed save, or the lists would offer a
        // party that the file does not have.
        QCOMPARE(MasterTable().size(), 1);
        QCOMPARE(MasterTable().first(), everyone());
    }

    // A master that failed to load: the button says why before the editor
    // opens, and the file stays as it is.
    void addToMasterRefusedWhileMasterFailedToLoad()
    {
        const QString path = folders_->userCsv() + QStringLiteral("/MASTER.csv");
        QVERIFY(test::writeBytes(path, QByteArray("\"\x81\"\r\n"))); // not code page 932
        // The load state outlives the test: a master that loads puts it back.
        const auto reload = qScopeGuard([&] {
            test::writeBytes(path, QByteArray());
            LoadMaster();
        });
        QVERIFY(!LoadMaster());
        const QByteArray before = test::readBytes(path);
        QVERIFY(show(QStringLiteral("Sub001_1")));
        qobject_cast<QLineEdit*>(control(QStringLiteral("S001039")))->setText(QStringLiteral("大阪太郎"));
        // No answers: the refusal has to come before the editor opens, so the user does not fill
        // it in for nothing.
        click(button(QStringLiteral("regS001038")), {});
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_.first().startsWith(QStringLiteral("マスターデータを保存できませんでした。")),
            qPrintable(messages_.first()));
        // The message has to name the file, so that the user can tell which one is at fault.
        QVERIFY2(messages_.first().contains(QStringLiteral("MASTER.csv")), qPrintable(messages_.first()));
        QCOMPARE(test::readBytes(path), before);
    }

    // The picture button: the remembered folder, the path written, the folder
    // remembered for the next picture.
    void pictureFile()
    {
        const test::SettingsFolder settings;
        // Forgets a folder remembered in memory by an earlier test, so the first request shows the
        // default.
        ResetDialogPathsForTests();
        QTemporaryDir pictures;
        const QString first = pictures.filePath(QStringLiteral("map.jpg"));
        QVERIFY(test::writeBytes(first, "JFIF"));
        QVERIFY(show(QStringLiteral("Sub003006")));
        QList<FileDialogRequest> requests;
        // The chooser reads this by reference, so changing it later changes the reply to the next
        // request.
        QString answer = first;
        FileDialogs::setChooserForTests([&](const FileDialogRequest& r) {
            requests.append(r);
            return answer;
        });
        // Asked for before the click, as a successful choice replaces it.
        const QString documents = GetImgLoadDialogPath();
        // The file dialog goes through the chooser and not through the dialog runner, so no answer
        // is queued.
        click(button(QStringLiteral("cmdS003006001")), {});
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).initialDirectory, documents);
        QCOMPARE(requests.at(0).nameFilters.size(), 4);
        QVERIFY(requests.at(0).nameFilters.first().startsWith(QStringLiteral("画像ファイル")));
        QCOMPARE(textOf(control(QStringLiteral("S003006001"))), first);
        QCOMPARE(stored(QStringLiteral("S003006001")), first);
        // An empty path is the reply of a cancelled dialog.
        answer.clear();
        click(button(QStringLiteral("cmdS003006002")), {});
        QCOMPARE(requests.size(), 2);
        // The folder of the first picture, with a slash at the end.
        QCOMPARE(requests.at(1).initialDirectory, pictures.path() + QLatin1Char('/'));
        QCOMPARE(textOf(control(QStringLiteral("S003006002"))), QString());
        // The cancelled second choice leaves the remembered folder alone.
        QCOMPARE(GetImgLoadDialogPath(), pictures.path() + QLatin1Char('/'));
        ResetDialogPathsForTests(); // a new run
        // The copy in memory is gone, so the folder can only come back from the settings.
        QCOMPARE(GetImgLoadDialogPath(), pictures.path() + QLatin1Char('/'));
        // The chooser holds references to local variables, so it is removed before they go out of
        // scope.
        FileDialogs::setChooserForTests({});
        Settings::setFolderForTests(QString());
    }

    // The construction period from the six date copies.
    void period_data()
    {
        QTest::addColumn<QStringList>("dates"); // start y m d, completion y m d
        QTest::addColumn<QString>("years");
        QTest::addColumn<QString>("months");
        // Months are counted as year × 12 + month: 255 - 244 = 11. The days 15 and 1 play no part.
        QTest::newRow("20.4.15 to 21.3.1") << QStringList{"20", "4", "15", "21", "3", "1"} << "0"
                                           << "11";
        // One day apart, but in different months, so it counts as one month.
        QTest::newRow("20.1.31 to 20.2.1") << QStringList{"20", "1", "31", "20", "2", "1"} << "0"
                                           << "1";
        // The dates of the first row exchanged: the distance is taken without its sign.
        QTest::newRow("completion first") << QStringList{"21", "3", "1", "20", "4", "15"} << "0"
                                          << "11";
        QTest::newRow("same month") << QStringList{"6", "7", "1", "6", "7", "31"} << "0"
                                    << "0";
        // 8 × 12 + 1 - (5 × 12 + 10) = 27 months, which is 2 years and 3 months.
        QTest::newRow("years and months") << QStringList{"5", "10", "1", "8", "1", "1"} << "2"
                                          << "3";
        // Month 13 is not refused: 5 × 12 + 13 = 73 against 6 × 12 + 2 = 74 leaves one month.
        QTest::newRow("month 13 carries") << QStringList{"5", "13", "1", "6", "2", "1"} << "0"
                                          << "1";
        QTest::newRow("not a number") << QStringList{"5", "1", "1", "6", "二", "1"} << ""
                                      << "";
        // The days do not enter the count, but all six fields must be filled; one empty day leaves
        // both results empty.
        QTest::newRow("one field empty") << QStringList{"5", "1", "", "6", "2", "1"} << ""
                                         << "";
    }
    void period()
    {
        QFETCH(QStringList, dates);
        QFETCH(QString, years);
        QFETCH(QString, months);
        QVERIFY(show(QStringLiteral("Sub004002")));
        // Start year, month and day, then completion, in the order of the data. The ids belong to
        // another document's number range but stand on this page as fields.
        const QStringList ids = {"S002006087", "S002006088", "S002006089", "S002006090", "S002006091", "S002006092"};
        for (int i = 0; i < 6; ++i)
            qobject_cast<QLineEdit*>(control(ids.at(i)))->setText(dates.at(i));
        // The period is worked out without a dialog, so an empty answer list is right here.
        click(button(QStringLiteral("cmdS002006087")), {});
        QCOMPARE(textOf(control(QStringLiteral("S004002028"))), years);
        QCOMPARE(textOf(control(QStringLiteral("S004002029"))), months);
        QCOMPARE(stored(QStringLiteral("S004002028")), years);
    }
};

// Creates the application object and runs the slots. The .moc include below is needed because the
// Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestButtonActions)
#include "tst_buttonactions.moc"
