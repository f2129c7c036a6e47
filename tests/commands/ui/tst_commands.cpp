/*
 * Drives the main window's file, master-table and edit commands through menu actions and toolbar
 * buttons, and checks what reaches the document, the disk, the message boxes and the clipboard.
 * Before every run init() makes new settings, user and work folders and installs two scripted
 * callbacks: message boxes take their reply from answers_ and are logged in asked_, file dialogs
 * take theirs from choices_ and are logged in dialogs_. A test queues its replies, triggers a
 * command and then compares the logs, the document and the files. Replies are used up from the
 * front, so they must be queued in the order in which the command asks. cleanup() takes the
 * callbacks out again.
 */
#include "app/DefaultFieldValues.h"
#include "app/DocumentSet.h"
#include "app/ui/DocumentTreeView.h"
#include "app/ui/MainWiring.h"
#include "app/ui/frmMain.h"
#include "commands/DialogPaths.h"
#include "commands/ui/Commands.h"
#include "commands/ui/WorkFileMessages.h"
#include "fields/ui/FieldWiring.h"
#include "masters/MasterTable.h"
#include "masters/ui/frmMaster.h"
#include "pages/ui/PageSwitcher.h"
#include "pages/ui/SubForm.h"
#include "platform/Codec932.h"
#include "platform/Enviroment.h"
#include "platform/SafeFile.h"
#include "platform/Settings.h"
#include "platform/SettingsFolder.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TreeNodes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <memory>

using namespace q3;
using Answer = MessageBox::Answer;

namespace {

// Q3_TEST_DATA_DIR has to be defined as a string literal by the build, since QStringLiteral
// accepts nothing else. Tests that change a file from here copy it to the work folder first.
const QString DataDir = QStringLiteral(Q3_TEST_DATA_DIR);

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same to
// the caller.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The field lines of a work file, header lines left out.
QStringList fieldLines(const QString& path)
{
    // Undecodable bytes come back as one marker line instead of an empty list, so a comparison
    // fails with a readable reason and is not mistaken for a file without fields.
    QString text;
    if (!Cp932::decode(readAll(path), &text))
        return {QStringLiteral("<not code page 932>")};
    QStringList lines;
    // The file ends with a line end, and SkipEmptyParts drops the empty piece behind it. Thus
    // _OWNER=1 and S000003="一", each ended by CR LF, give the single entry S000003="一".
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1Char('_')))
            lines << line;
    }
    return lines;
}

// The lines a new set must write: 1 + 8 + 8 = 17, the same count newAsksToSaveChanges expects in a
// renewed set. The order counts too, because the lists are compared entry by entry.
QStringList defaultLines()
{
    QStringList lines{QStringLiteral("S000032=\"未定\"")};
    const QString equipment = QStringLiteral("=\"給排水・衛生設備、電気設備、換気設備\"");
    const QStringList codes{"007", "008", "009", "015", "016", "017", "018", "019"};
    // Code 007 gives the name S002007001028. The two loops stay apart so that the whole S002 group
    // comes before the SO002 group.
    for (const QString& c : codes)
        lines << QStringLiteral("S002") + c + QStringLiteral("001028") + equipment;
    // The prefix here has the letter O after the S: code 007 gives SO002007001007.
    for (const QString& c : codes)
        lines << QStringLiteral("SO002") + c + QStringLiteral("001007") + equipment;
    return lines;
}

// Asked anew on each call; a constant would be worked out once at program start, before init()
// sets QUENDRA3_USER_DIR for the test.
QString documents()
{
    return Enviroment::GetFolderPath(Enviroment::SpecialFolder::Personal);
}

// Sets one list flag and leaves the others as the record's constructor made them. The kana is the
// same for every record, so two parties differ in name and list alone.
MasterRecord party(const QString& name, int list)
{
    MasterRecord r;
    r.FullName = name;
    r.KanaName = QStringLiteral("ｶﾅ");
    r.flag(list) = true;
    return r;
}

} // namespace

// Qt Test runs the private slots. One whose name ends in _data fills the table for the slot of the
// same name, which then runs once per row, with init() and cleanup() around each row. Tests may
// therefore change the folders, queues and logs freely.
class TestCommands : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::SettingsFolder> settings_;
    std::unique_ptr<QTemporaryDir> user_;
    // Holds the files a test writes; QTemporaryDir deletes the folder with its contents when the
    // next init() replaces the pointer.
    std::unique_ptr<QTemporaryDir> work_;
    // Replies for the coming message boxes, first one first. Once it is empty, the responder falls
    // back to Ok or Cancel.
    QList<Answer> answers_;
    QList<MessageBox::Request> asked_;
    // File names for the coming file dialogs. An empty string, or an empty list, means that the
    // dialog is cancelled.
    QStringList choices_;
    // Open and save dialogs are logged in one list; the save member of a request tells them apart.
    QList<FileDialogRequest> dialogs_;

    // The caller owns the window, which goes away with the caller's scope and so before the next
    // init() changes the folders. It is wired before it is loaded and is not shown; tests that
    // depend on focus show and activate it themselves.
    std::unique_ptr<frmMain> window()
    {
        auto w = std::make_unique<frmMain>();
        WireMainWindow(*w);
        w->Load();
        return w;
    }

    // Joins the names without creating anything, so a subfolder in the name has to be made
    // beforehand.
    QString path(const QString& name) const { return work_->filePath(name); }

    // A work file holding S000003 = title, written by the program's own writer.
    QString workFile(const QString& name, const QString& title)
    {
        auto w = window();
        w->document().writeField(QStringLiteral("S000003"), FieldValue::text(title));
        // Overwrites whatever was queued, so a caller has to set its own choices_ after this
        // helper returns.
        choices_ = {path(name)};
        // A cancelled or failed save gives an empty path, which callers can check before they go
        // on.
        if (!mnuFileAllSave_Click(*w))
            return QString();
        // Wipes the traces of this save: the logged dialog and the remembered folder, both in
        // memory and in the settings. Without that, a test of the dialog's first folder would find
        // the work folder already remembered.
        dialogs_.clear();
        ResetDialogPathsForTests();
        Settings::write(QStringLiteral("Settings"), QStringLiteral("SaveLoadDialogPath"), QString());
        return path(name);
    }

    // The title field serves as the mark that tells one set from another; it reads as empty in a
    // renewed set.
    QString openedTitle(const frmMain& w) const { return w.GetDirtyFromName(QStringLiteral("S000003")); }

    // Texts in the order asked, so comparing the whole list checks the number of boxes and their
    // order at once.
    QStringList askedTexts() const
    {
        QStringList texts;
        for (const MessageBox::Request& r : asked_)
            texts << r.text;
        return texts;
    }

private Q_SLOTS:
    void init()
    {
        settings_ = std::make_unique<test::SettingsFolder>();
        user_ = std::make_unique<QTemporaryDir>();
        work_ = std::make_unique<QTemporaryDir>();
        // The folders are checked before anything is written; a failure here keeps the test itself
        // from running.
        QVERIFY(settings_->isValid() && user_->isValid() && work_->isValid());
        // The variable belongs to the whole process, so it is pointed at the new folder for each
        // run and before a test builds its window.
        qputenv("QUENDRA3_USER_DIR", user_->path().toLocal8Bit());
        // The dialog folders and the master table outlive a window, so what one test leaves in
        // them would otherwise reach the next.
        ResetDialogPathsForTests();
        MasterTable().clear();
        answers_.clear();
        asked_.clear();
        choices_.clear();
        dialogs_.clear();
        // The request is logged before the reply is chosen, so a box that nobody scripted still
        // shows up in asked_.
        MessageBox::setResponderForTests([this](const MessageBox::Request& r) {
            asked_ << r;
            if (!answers_.isEmpty())
                return answers_.takeFirst();
            // An unscripted question gets Cancel, so a command that asks more than expected is
            // stopped rather than carried on. A box with just an OK button can only be
            // acknowledged.
            return r.buttons == MessageBox::Buttons::Ok ? Answer::Ok : Answer::Cancel;
        });
        // With the queue empty the chooser returns a null string, which the commands take as a
        // cancelled dialog.
        FileDialogs::setChooserForTests([this](const FileDialogRequest& r) {
            dialogs_ << r;
            return choices_.isEmpty() ? QString() : choices_.takeFirst();
        });
    }

    // Runs after a failed test as well, so the failing device installed by
    // failedSaveKeepsTheSetChanged cannot reach a later one. The two callbacks use this object's
    // members and are taken out here too.
    void cleanup()
    {
        SafeFile::setDeviceWrapperForTests({});
        MessageBox::setResponderForTests({});
        FileDialogs::setChooserForTests({});
    }

    // The store as leaving the box with Tab leaves it, against a save made
    // with the caret still in the box: the same values, the file holding them.
    void saveWithTheCaretInANumberBox_data()
    {
        QTest::addColumn<QString>("typed");
        // The rows differ in how much finishing the box may change the text: a plain number, a
        // text that is no number, and one decimal more than the two places named in this field's
        // help line. The expected result is not spelled out, as it is taken from the window left
        // with Tab.
        QTest::newRow("whole number") << QStringLiteral("150");
        QTest::newRow("lone point") << QStringLiteral(".");
        QTest::newRow("three decimals") << QStringLiteral("12.345");
    }
    void saveWithTheCaretInANumberBox()
    {
        QFETCH(QString, typed);
        const QString site = QStringLiteral("S002006015");
        // The last two fields are not typed into. Comparing them as well catches a save that
        // stores the typed box but skips changes that leaving the box makes elsewhere.
        const QStringList ids{site, QStringLiteral("S002006035"), QStringLiteral("S004002100")};
        // Shows and activates the window, since a widget gets focus only in an active one, then
        // opens the page through the tree. A page or control of another type gives a null pointer,
        // which the callers check.
        const auto showThirdFace = [](frmMain& w) -> QLineEdit* {
            w.show();
            QApplication::setActiveWindow(&w);
            w.documentTree().NodeClick(w.documentTree().findNode(QStringLiteral("S002006")));
            auto* page = qobject_cast<SubForm*>(w.currentPage());
            return page ? qobject_cast<QLineEdit*>(page->Controls()[QStringLiteral("S002006015")]) : nullptr;
        };
        // Returns nothing because a failing QVERIFY leaves the function with a plain return.
        const auto typeInto = [&typed](QLineEdit* box) {
            box->setFocus(Qt::TabFocusReason);
            QVERIFY(QTest::qWaitFor([box] { return box->hasFocus(); }));
            // With everything selected, the typed text replaces the box's content instead of being
            // added to it.
            box->selectAll();
            QTest::keyClicks(box, typed);
        };

        // The reference run: Tab moves the focus on, which finishes the box in the ordinary way,
        // and nothing is saved.
        auto left = window();
        QLineEdit* leftBox = showThirdFace(*left);
        QVERIFY(leftBox);
        typeInto(leftBox);
        QTest::keyClick(leftBox, Qt::Key_Tab);
        QVERIFY(!leftBox->hasFocus());

        // The run under test: the same typing in a second window, with Save triggered while the
        // caret is still in the box.
        auto saved = window();
        QLineEdit* box = showThirdFace(*saved);
        QVERIFY(box);
        typeInto(box);
        const QString file = path(QStringLiteral("caret.Q3W"));
        choices_ = {file};
        // This set has no file yet, so Save goes on to Save As and takes the queued name.
        saved->mnuFileSave()->trigger();
        // The box must have been finished without moving the focus; otherwise this would be the
        // Tab case over again.
        QVERIFY(box->hasFocus());
        QVERIFY(!saved->document().Dirty());
        const QStringList lines = fieldLines(file);
        for (const QString& id : ids) {
            // An empty value needs no line in the file. Any other value v of S002006015 must stand
            // there as S002006015="v".
            const QString value = left->GetDirtyFromName(id);
            QCOMPARE(saved->GetDirtyFromName(id), value);
            QVERIFY2(value.isEmpty() || lines.contains(id + QStringLiteral("=\"") + value + QLatin1Char('"')),
                qPrintable(id + QLatin1Char('=') + value));
        }
        // The box itself has to show the finished value, not the text as it was typed.
        QCOMPARE(box->text(), saved->GetDirtyFromName(site));

        // Nothing is left to ask about when the window closes.
        asked_.clear();
        QVERIFY(saved->close());
        QVERIFY(asked_.isEmpty());
    }

    // New with the caret still in a number box: the box is finished into the
    // old set before the question, and nothing of it reaches the new one.
    void newWithTheCaretInANumberBoxLeavesTheNewSetClean()
    {
        auto w = window();
        w->show();
        QApplication::setActiveWindow(w.get());
        w->documentTree().NodeClick(w->documentTree().findNode(QStringLiteral("S002006")));
        auto* page = qobject_cast<SubForm*>(w->currentPage());
        QVERIFY(page);
        auto* box = qobject_cast<QLineEdit*>(page->Controls()[QStringLiteral("S002006015")]);
        QVERIFY(box);
        box->setFocus(Qt::TabFocusReason);
        QVERIFY(QTest::qWaitFor([box] { return box->hasFocus(); }));
        QTest::keyClicks(box, QStringLiteral("150"));
        // The expected values come from a newly seeded set, so this check follows the defaults
        // when they change. The lambda returns a copy, which outlives the local set it was read
        // from.
        const FieldValueStore fresh = [] {
            DocumentSet set;
            set.seedDefaultFieldValues();
            return set.data();
        }();
        // No drops the old set. The single question expected below shows that the unfinished
        // typing already counted as a change.
        answers_ = {Answer::No};
        w->mnuFileNew()->trigger();
        QCOMPARE(askedTexts(), QStringList{CommandTexts::saveQuestion()});
        QVERIFY(!w->document().Dirty());
        // The typed field and the two compared in saveWithTheCaretInANumberBox must hold the
        // defaults; a box finished after the switch would leave 150 or its effects in the new set.
        for (const QString& id : {QStringLiteral("S002006015"), QStringLiteral("S002006035"), QStringLiteral("S004002100")})
            QVERIFY2(w->GetDirtyFromName(id) == fresh.value(id).toText(), qPrintable(id));
    }

    // A character code page 932 lacks is named and the box keeps the stored value.
    void characterThatCannotBeSavedIsRefusedAloud_data()
    {
        // Three routes bring text into a line edit, and each has to meet the same refusal.
        QTest::addColumn<QString>("way");
        QTest::newRow("paste") << QStringLiteral("paste");
        QTest::newRow("typed") << QStringLiteral("typed");
        QTest::newRow("input method") << QStringLiteral("input method");
    }
    void characterThatCannotBeSavedIsRefusedAloud()
    {
        QFETCH(QString, way);
        auto w = window();
        w->show();
        QApplication::setActiveWindow(w.get());
        const QString id = QStringLiteral("S000003");
        // The title goes into the store first and the page is shown afterwards, so the box picks
        // it up. The changed mark is then cleared, so a set mark at the end could only come from
        // the refused input.
        w->document().writeField(id, FieldValue::text(QStringLiteral("野邸")));
        w->ShowRootPage();
        w->document().setDirty(false);
        auto* page = qobject_cast<SubForm*>(w->currentPage());
        QVERIFY(page);
        auto* box = qobject_cast<QLineEdit*>(page->Controls()[id]);
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("野邸"));
        box->setFocus(Qt::TabFocusReason);
        box->end(false);
        // This character lies outside the Basic Multilingual Plane and takes two UTF-16 units in a
        // QString, so a check made unit by unit would see two halves instead of one character.
        const QString bad = QStringLiteral("𠮷");
        if (way == QLatin1String("paste")) {
            // The rest of the pasted text could be saved. The box must still read 野邸 afterwards,
            // so the paste is refused as a whole and not just stripped of the one character.
            QGuiApplication::clipboard()->setText(bad + QStringLiteral("野邸新築工事"));
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else if (way == QLatin1String("typed")) {
            // The event is built by hand so that both halves of the character arrive as the text
            // of one key press.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, bad);
            QApplication::sendEvent(box, &press);
        } else {
            // Input methods, the usual way to enter Japanese, deliver finished text as a commit
            // string and not as key presses.
            QInputMethodEvent commit;
            commit.setCommitString(bad);
            QApplication::sendEvent(box, &commit);
        }
        QCOMPARE(box->text(), QStringLiteral("野邸"));
        QCOMPARE(w->GetDirtyFromName(id), QStringLiteral("野邸"));
        QVERIFY(!w->document().Dirty());
        // Exactly one message, naming the character whole and not once per half.
        QCOMPARE(askedTexts(), QStringList{QStringLiteral("文字 \"𠮷\" は保存できません。")});
    }

    // The status bar shows the focused field's help line or nothing.
    void statusLineFollowsTheFocusedField()
    {
        auto w = window();
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->documentTree().NodeClick(w->documentTree().findNode(QStringLiteral("S002006")));
        auto* page = qobject_cast<SubForm*>(w->currentPage());
        QVERIFY(page);
        const QString tip = QStringLiteral("小数点第2位まで。3位以下切捨て");
        auto* withTip = qobject_cast<QLineEdit*>(page->Controls()[QStringLiteral("S002006015")]);
        // Takes the first enabled line edit whose layout has no help text; controls without a
        // layout are passed over. It is looked up rather than named, so the test does not depend
        // on one field staying without help.
        QLineEdit* withoutTip = nullptr;
        for (const PageControl& c : page->Controls()) {
            auto* box = qobject_cast<QLineEdit*>(c.widget);
            if (!withoutTip && box && box->isEnabled() && c.layout && c.layout->toolTipText.isEmpty())
                withoutTip = box;
        }
        QVERIFY(withTip && withoutTip);
        // The second step matters as much as the first: moving to a field without help has to
        // clear the line, not leave the previous help standing.
        withTip->setFocus(Qt::TabFocusReason);
        QCOMPARE(w->statusBarText(), tip);
        withoutTip->setFocus(Qt::TabFocusReason);
        QCOMPARE(w->statusBarText(), QString());

        // The help line is brought back first, so the empty line after the open shows that the
        // open removed it.
        withTip->setFocus(Qt::TabFocusReason);
        QCOMPARE(w->statusBarText(), tip);
        // The helper saves from a window of its own, so the set in w stays as it is until the open
        // below.
        const QString file = workFile(QStringLiteral("status.Q3W"), QStringLiteral("題"));
        QVERIFY(!file.isEmpty());
        choices_ = {file};
        // Without the changed mark the open asks nothing and goes straight to the file dialog.
        w->document().setDirty(false);
        w->mnuFileOpen()->trigger();
        QCOMPARE(w->GetDirtyFromName(QStringLiteral("S000003")), QStringLiteral("題"));
        QCOMPARE(w->statusBarText(), QString());
    }

    void itemsAreEnabled()
    {
        auto w = window();
        for (QAction* a : {w->mnuFileNew(), w->mnuFileOpen(), w->mnuFileSave(), w->mnuFileAllSave(), w->mnuFileExit(),
                 w->mnuEditCut(), w->mnuEditCopy(), w->mnuEditPaste(), w->mnuMaintOwner(), w->mnuMaintStaff(),
                 w->mnuMaintInquiry(), w->mnuMaintKind(), w->mnuExportMaster(), w->mnuImportMaster()})
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
        // Toolbar buttons are looked up by their Japanese captions, the same keys that
        // runToolbarCommand takes.
        for (const char16_t* key : {u"新規作成", u"開く", u"上書き保存", u"切り取り", u"コピー", u"貼り付け"})
            QVERIFY(w->toolbarButton(QString::fromUtf16(key))->isEnabled());
        // Printing is the exception in a newly loaded window: disabled in the menu and on the
        // toolbar alike.
        QVERIFY(!w->mnuFilePrint()->isEnabled());
        QVERIFY(!w->toolbarButton(QStringLiteral("印刷"))->isEnabled());
    }

    // Work files ----------------------------------------------------------

    void newThenSaveAsWritesTheDefaults()
    {
        auto w = window();
        // The title makes the set changed, so New has to ask. It must also be missing from the
        // file written later, which proves that the old set is gone.
        w->document().writeField(QStringLiteral("S000003"), FieldValue::text(QStringLiteral("題")));
        answers_ = {Answer::No};
        w->mnuFileNew()->trigger();
        QVERIFY(!w->document().Dirty());
        QCOMPARE(w->tree()->topLevelItem(0)->text(0), QStringLiteral("(無題)"));
        QCOMPARE(w->currentPage()->objectName(), QStringLiteral("Sub000"));

        // Chosen without an extension; the command completes it to x.Q3W.
        choices_ = {path(QStringLiteral("x"))};
        w->runToolbarCommand(QStringLiteral("上書き保存")); // a new set goes straight to Save As
        QCOMPARE(dialogs_.size(), 1);
        const FileDialogRequest& r = dialogs_.first();
        QVERIFY(r.save);
        QCOMPARE(r.owner, w.get());
        QCOMPARE(r.fileName, QStringLiteral("*.Q3W"));
        QCOMPARE(r.initialDirectory, documents());
        // The bracketed pattern accepts either case where file names are case-sensitive:
        // *.[qQ]3[wW] matches both x.Q3W and x.q3w.
        QCOMPARE(r.nameFilters,
            QStringList({QStringLiteral("QUENDRA3 作業ファイル(*.Q3W) (*.[qQ]3[wW])"),
                QStringLiteral("すべてのファイル(*.*) (*)")}));

        const QString written = path(QStringLiteral("x.Q3W"));
        QCOMPARE(fieldLines(written), defaultLines());
        QCOMPARE(w->document().FilePath(), written);
        QVERIFY(!w->document().Dirty());
        QCOMPARE(w->windowTitle(), QStringLiteral("QUENDRA V3 [%1] ").arg(written));
        QCOMPARE(GetSaveLoadDialogPath(), work_->path() + QLatin1Char('/'));
        QCOMPARE(w->DefaultPath(), documents()); // the start folder, not the chosen one
        // The one box is New's question about saving; writing to a name not yet in use adds none.
        QCOMPARE(asked_.size(), 1);
    }

    void newAsksToSaveChanges_data()
    {
        // The column renewed tells whether the old set was replaced, saved whether kept.Q3W exists
        // afterwards. Cancelling Save As after Yes must count as cancelling New, so that row
        // expects the same as plain Cancel.
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<QString>("saveAsChoice");
        QTest::addColumn<bool>("renewed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("cancel") << QList<Answer>{Answer::Cancel} << QString() << false << false;
        QTest::newRow("no") << QList<Answer>{Answer::No} << QString() << true << false;
        QTest::newRow("yes, save as cancelled") << QList<Answer>{Answer::Yes} << QString() << false << false;
        QTest::newRow("yes, saved") << QList<Answer>{Answer::Yes} << QStringLiteral("kept") << true << true;
    }
    void newAsksToSaveChanges()
    {
        QFETCH(QList<Answer>, answers);
        QFETCH(QString, saveAsChoice);
        QFETCH(bool, renewed);
        QFETCH(bool, saved);
        auto w = window();
        w->document().writeField(QStringLiteral("S000003"), FieldValue::text(QStringLiteral("題")));
        answers_ = answers;
        if (!saveAsChoice.isEmpty())
            choices_ = {path(saveAsChoice)};
        w->mnuFileNew()->trigger();

        QCOMPARE(asked_.size(), 1);
        QCOMPARE(asked_.first().text, QStringLiteral("入力データが更新されています。\r\n現在の内容を保存しますか？"));
        QCOMPARE(asked_.first().buttons, MessageBox::Buttons::YesNoCancel);
        QCOMPARE(asked_.first().icon, MessageBox::Icon::Warning);
        QCOMPARE(openedTitle(*w), renewed ? QString() : QStringLiteral("題"));
        QCOMPARE(w->document().Dirty(), !renewed);
        // A new set holds the 17 default fields; the old one has the title on top, which makes 18.
        QCOMPARE(w->document().data().size(), renewed ? 17 : 18);
        QCOMPARE(QFile::exists(path(QStringLiteral("kept.Q3W"))), saved);
        // Holds in every row: a kept set was never saved, and where Save As did succeed the set
        // with that path has been replaced by one without.
        QCOMPARE(w->document().FilePath(), QString());
    }

    void openAnotherAsksFirst_data()
    {
        // The column opened tells whether the second file replaced the first set, firstWritten
        // whether the first file changed on disk. The read-only rows queue two answers, since a
        // second question follows the first.
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<bool>("saveAsCancelled");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("firstWritten");
        QTest::newRow("cancel") << false << QList<Answer>{Answer::Cancel} << false << false << false;
        QTest::newRow("no") << false << QList<Answer>{Answer::No} << false << true << false;
        // The first set already has a path, so Yes writes it there without a Save As dialog and
        // the queued name is left for the open.
        QTest::newRow("yes") << false << QList<Answer>{Answer::Yes} << false << true << true;
        // Yes, the read-only question's Yes, then Save As cancelled: the first set stays.
        QTest::newRow("yes, save as cancelled")
            << true << QList<Answer>{Answer::Yes, Answer::Yes} << true << false << false;
        QTest::newRow("yes, read-only question no")
            << true << QList<Answer>{Answer::Yes, Answer::No} << false << false << false;
    }
    void openAnotherAsksFirst()
    {
        QFETCH(bool, readOnly);
        QFETCH(QList<Answer>, answers);
        QFETCH(bool, saveAsCancelled);
        QFETCH(bool, opened);
        QFETCH(bool, firstWritten);
        const QString first = workFile(QStringLiteral("first.Q3W"), QStringLiteral("一"));
        const QString second = workFile(QStringLiteral("second.Q3W"), QStringLiteral("二"));
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        auto w = window();
        choices_ = {first};
        w->mnuFileOpen()->trigger();
        QCOMPARE(w->document().FilePath(), first);
        QCOMPARE(openedTitle(*w), QStringLiteral("一"));
        w->document().writeField(QStringLiteral("S000003"), FieldValue::text(QStringLiteral("一改")));
        // Made read-only after it was opened and edited, so the obstacle turns up at the save.
        if (readOnly)
            QVERIFY(QFile::setPermissions(first, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QByteArray before = readAll(first);

        answers_ = answers;
        asked_.clear();
        dialogs_.clear();
        choices_ = {second};
        // The cancelled Save As has to come first in the queue. The second file stays behind it,
        // so a command that wrongly went on would really open that file and fail the checks.
        if (saveAsCancelled)
            choices_.prepend(QString());
        w->runToolbarCommand(QStringLiteral("開く"));

        QCOMPARE(asked_.first().text, QStringLiteral("入力データが更新されています。\r\n現在の内容を保存しますか？"));
        if (readOnly)
            QCOMPARE(asked_.at(1).text, QStringLiteral("ファイルは読み取り専用になっています。別名で保存しますか？"));
        QCOMPARE(w->document().FilePath(), opened ? second : first);
        // 一改 is the edited title, so a kept set must have kept its unsaved change and not merely
        // its path.
        QCOMPARE(openedTitle(*w), opened ? QStringLiteral("二") : QStringLiteral("一改"));
        QCOMPARE(w->document().Dirty(), !opened);
        QCOMPARE(readAll(first) != before, firstWritten);
        if (firstWritten)
            QVERIFY(fieldLines(first).contains(QStringLiteral("S000003=\"一改\"")));
        // The open dialog was shown only when the command went on.
        const bool openShown = !dialogs_.isEmpty() && !dialogs_.last().save;
        QCOMPARE(openShown, opened);
    }

    void failedOpenKeepsTheSet()
    {
        const QString bad = path(QStringLiteral("bad.Q3W"));
        {
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The length is given because the text contains a NUL byte, where a QByteArray built
            // from the bare literal would stop. The 25 bytes are the whole literal: 10 for the
            // header line, 14 for the field line and its closing NUL.
            f.write(QByteArray("_OWNER=9\r\nS000003=\"x\0\"\r\n", 25));
        }
        auto w = window();
        w->document().writeField(QStringLiteral("S000003"), FieldValue::text(QStringLiteral("題")));
        answers_ = {Answer::No};
        choices_ = {bad};
        w->mnuFileOpen()->trigger();
        QCOMPARE(askedTexts().last(),
            QStringLiteral("ファイルの読込中にエラーが発生しました。\nファイル \"%1\" を読み込めませんでした。\n"
                           "テキストファイルではありません（NUL バイトがあります）。")
                .arg(bad));
        // The bad file is opened after the answer No, yet the set has to survive: No gives up the
        // changes only if another set really takes their place.
        QCOMPARE(openedTitle(*w), QStringLiteral("題"));
        QCOMPARE(w->document().FilePath(), QString());
        // The file's header says 9 owners. Still finding 1 shows that no part of a refused file
        // was applied.
        QCOMPARE(w->document().options().OwnerCount, 1);
        QVERIFY(w->document().Dirty());
        // The folder is remembered from the choice in the dialog, even though reading the file
        // then failed.
        QCOMPARE(GetSaveLoadDialogPath(), work_->path() + QLatin1Char('/'));
    }

    // An open cancelled from its progress dialog leaves the set, the window's
    // title and the page shown as they were, and says nothing.
    void cancelledOpenKeepsTheSetAndPage()
    {
        const QString longFile = path(QStringLiteral("long.Q3W"));
        {
            FieldValueStore values;
            // So many fields keep the reading busy long enough for the progress dialog to be met
            // and cancelled.
            for (int i = 0; i < 200000; ++i)
                values.set(QStringLiteral("F%1").arg(i), FieldValue::text(QStringLiteral("value")));
            DocumentSet big;
            big.replace(std::move(values), DocumentOptions(), QString());
            QVERIFY(SerializeDocuments(big, longFile).ok);
        }
        auto w = window();
        w->show();
        // A page other than the first is chosen, so a fall back to the root page would be noticed.
        w->tree()->setCurrentItem(w->documentTree().findNode(QStringLiteral("S002006")));
        QWidget* page = w->currentPage();
        QVERIFY(page);
        w->document().writeField(QStringLiteral("S000003"), FieldValue::text(QStringLiteral("題")));
        const QString title = w->windowTitle();
        answers_ = {Answer::No};
        choices_ = {longFile};
        // Zero makes the progress dialog due at once.
        setReadProgressDelayForTests(0);
        bool pressed = false;
        // Set up before the trigger, which does not return until the open is over. The timer fires
        // when events are handled during the reading, and it presses Cancel only if the dialog is
        // really on screen.
        QTimer::singleShot(0, w.get(), [&] {
            if (auto* dialog = w->findChild<QProgressDialog*>(); dialog && dialog->isVisible()) {
                dialog->cancel();
                pressed = true;
            }
        });
        w->mnuFileOpen()->trigger();
        // Put back ahead of the checks, because a failing check returns at once and would leave
        // the short delay to later tests.
        setReadProgressDelayForTests(-1);
        // Without this, an open that failed to show its dialog could not be told from one that was
        // cancelled.
        QVERIFY(pressed);
        QCOMPARE(askedTexts().size(), 1); // the save question only
        QCOMPARE(openedTitle(*w), QStringLiteral("題"));
        QCOMPARE(w->document().FilePath(), QString());
        QVERIFY(w->document().Dirty());
        QCOMPARE(w->windowTitle(), title);
        // Compares pointers: the very same page widget must still be shown, not a rebuilt one.
        QCOMPARE(w->currentPage(), page);
        QCOMPARE(TreeNodeKey(w->tree()->currentItem()), QStringLiteral("S002006"));
    }

    void openStartsInTheRememberedFolder()
    {
        // Saving does not create folders, so the subfolder has to exist before workFile() writes
        // into it.
        QDir(work_->path()).mkpath(QStringLiteral("other"));
        const QString file = workFile(QStringLiteral("other/a.Q3W"), QStringLiteral("a"));
        // Ends in a slash, the form in which the dialog paths are kept.
        const QString folder = work_->filePath(QStringLiteral("other/"));
        {
            auto w = window();
            choices_ = {file};
            w->mnuFileOpen()->trigger();
            QCOMPARE(dialogs_.size(), 1);
            const FileDialogRequest& r = dialogs_.first();
            QVERIFY(!r.save);
            // The helper wiped the remembered folder, so this first dialog starts in the documents
            // folder although the file was saved elsewhere.
            QCOMPARE(r.initialDirectory, documents());
            QCOMPARE(r.fileName, QString()); // the open dialog's name box starts empty
            QCOMPARE(r.nameFilters.first(), QStringLiteral("QUENDRA 作業ファイル(*.Q*W) (*.[qQ]*[wW])"));
            QCOMPARE(w->DefaultPath(), documents());
            QVERIFY(w->close());
        }
        ResetDialogPathsForTests(); // a new run
        {
            auto w = window();
            w->mnuFileOpen()->trigger(); // cancelled
            // The in-memory folder was reset just before, so this value must have come from the
            // settings.
            QCOMPARE(dialogs_.last().initialDirectory, folder);
            QCOMPARE(w->document().FilePath(), QString());
            QCOMPARE(GetSaveLoadDialogPath(), folder);
        }
        // A remembered folder that no longer exists is passed over in favour of the documents
        // folder.
        QVERIFY(QDir(folder).removeRecursively());
        ResetDialogPathsForTests();
        {
            auto w = window();
            w->mnuFileOpen()->trigger();
            QCOMPARE(dialogs_.last().initialDirectory, documents());
        }
    }

    void earlierVersionFileIsSavedUnderANewName_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("yes") << Answer::Yes;
        QTest::newRow("no") << Answer::No;
    }
    void earlierVersionFileIsSavedUnderANewName()
    {
        QFETCH(Answer, answer);
        const QString qdw = path(QStringLiteral("earlier.qdw"));
        // Works on a copy, so the file in the data folder stays as it is even if the command were
        // to write to it.
        QVERIFY(QFile::copy(DataDir + QStringLiteral("/import/earlier.qdw"), qdw));
        const QByteArray original = readAll(qdw);
        auto w = window();
        choices_ = {qdw};
        w->mnuFileOpen()->trigger();
        QCOMPARE(w->document().FilePath(), qdw);
        QCOMPARE(openedTitle(*w), QStringLiteral("北新町共同住宅新築工事"));
        QCOMPARE(w->document().options().OwnerCount, 2);
        QVERIFY(!w->document().Dirty());

        // Drops the logged open dialog, so the counts below concern the save alone.
        dialogs_.clear();
        answers_ = {answer};
        choices_ = {path(QStringLiteral("converted"))};
        w->mnuFileSave()->trigger();
        QCOMPARE(askedTexts(),
            QStringList(QStringLiteral("QUENDRA作業ファイルは互換モードで開いています。別名で保存しますか？")));
        // With either answer the earlier file keeps its bytes; Yes writes a new file next to it.
        QCOMPARE(readAll(qdw), original);
        if (answer == Answer::Yes) {
            QCOMPARE(dialogs_.size(), 1);
            QCOMPARE(dialogs_.first().fileName, QStringLiteral("*.Q3W"));
            QCOMPARE(w->document().FilePath(), path(QStringLiteral("converted.Q3W")));
            QVERIFY(fieldLines(path(QStringLiteral("converted.Q3W")))
                        .contains(QStringLiteral("S000003=\"北新町共同住宅新築工事\"")));
        } else {
            QVERIFY(dialogs_.isEmpty());
            // After No the set still belongs to the earlier file, so the next Save will ask again.
            QCOMPARE(w->document().FilePath(), qdw);
        }
    }

    void saveOfAReadOnlyFileAsks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<bool>("saveAsShown");
        const QString ro = QStringLiteral("ファイルは読み取り専用になっています。別名で保存しますか？");
        const QString compat = QStringLiteral("QUENDRA作業ファイルは互換モードで開いています。別名で保存しますか？");
        QTest::newRow("no") << "a.Q3W" << QList<Answer>{Answer::No} << QStringList{ro} << false;
        QTest::newRow("yes") << "a.Q3W" << QList<Answer>{Answer::Yes} << QStringList{ro} << true;
        // The extension is compared with its case: a.q3w does not count as the current format, so
        // the compatibility question follows the read-only one and needs a second Yes.
        QTest::newRow("lower-case extension")
            << "a.q3w" << QList<Answer>{Answer::Yes, Answer::Yes} << QStringList{ro, compat} << true;
    }
    void saveOfAReadOnlyFileAsks()
    {
        QFETCH(QString, name);
        QFETCH(QList<Answer>, answers);
        QFETCH(QStringList, questions);
        QFETCH(bool, saveAsShown);
        const QString file = workFile(name, QStringLiteral("一"));
        QVERIFY(!file.isEmpty());
        auto w = window();
        choices_ = {file};
        w->mnuFileOpen()->trigger();
        QCOMPARE(w->document().FilePath(), file);
        w->document().writeField(QStringLiteral("S000003"), FieldValue::text(QStringLiteral("改")));
        // Changed after the open, so the file was read in the normal way and the save is the first
        // to meet the read-only state.
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QByteArray before = readAll(file);

        dialogs_.clear();
        answers_ = answers;
        choices_ = {path(QStringLiteral("copy"))};
        w->mnuFileSave()->trigger();
        QCOMPARE(askedTexts(), questions);
        QCOMPARE(dialogs_.size(), saveAsShown ? 1 : 0);
        QCOMPARE(readAll(file), before);
        // After Yes the set is saved and belongs to copy.Q3W; after No it stays changed and keeps
        // its old path.
        QCOMPARE(w->document().Dirty(), !saveAsShown);
        QCOMPARE(w->document().FilePath(), saveAsShown ? path(QStringLiteral("copy.Q3W")) : file);
    }

    void saveAsCompletesTheName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "x"
                                      << "x.Q3W";
        QTest::newRow("Q3W") << "x.Q3W"
                             << "x.Q3W";
        // Any ending other than Q3W is kept and added to, not replaced: x.QDW becomes x.QDW.Q3W,
        // and x.txt becomes x.txt.Q3W.
        QTest::newRow("earlier version") << "x.QDW"
                                         << "x.QDW.Q3W";
        QTest::newRow("other") << "x.txt"
                               << "x.txt.Q3W";
    }
    void saveAsCompletesTheName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        auto w = window();
        choices_ = {path(typed)};
        w->mnuFileAllSave()->trigger();
        // Lists the whole folder, so a second file left under the typed name would fail the test
        // too.
        QCOMPARE(QDir(work_->path()).entryList(QDir::Files), QStringList(written));
        QCOMPARE(w->document().FilePath(), path(written));
        QVERIFY(asked_.isEmpty());
    }

    void completedNameIsAskedBeforeItIsReplaced_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("yes") << Answer::Yes;
        QTest::newRow("no") << Answer::No;
    }
    void completedNameIsAskedBeforeItIsReplaced()
    {
        QFETCH(Answer, answer);
        // The name chosen below is x, which does not exist; x.Q3W does. The command therefore has
        // to ask after completing the name, as a question about x itself would find nothing to
        // replace.
        const QString existing = path(QStringLiteral("x.Q3W"));
        {
            QFile f(existing);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        auto w = window();
        w->document().writeField(QStringLiteral("S000003"), FieldValue::text(QStringLiteral("題")));
        answers_ = {answer};
        choices_ = {path(QStringLiteral("x"))};
        w->mnuFileAllSave()->trigger();
        // The helper gets the full path and the next check spells the text out, which pins that
        // the question shows the file name without its folder.
        QCOMPARE(askedTexts(), QStringList(SaveFileDialog::overwriteQuestion(existing)));
        QCOMPARE(asked_.first().text, QStringLiteral("x.Q3W は既に存在します。\r\n上書きしますか？"));
        QCOMPARE(readAll(existing) == "old", answer == Answer::No);
        QCOMPARE(w->document().Dirty(), answer == Answer::No);
    }

    void saveWritesADeletedFileAgain()
    {
        const QString file = workFile(QStringLiteral("a.Q3W"), QStringLiteral("一"));
        auto w = window();
        choices_ = {file};
        w->mnuFileOpen()->trigger();
        // The set still has its path but the file is gone; Save must write it again without a
        // question or a dialog.
        QVERIFY(QFile::remove(file));
        dialogs_.clear();
        w->mnuFileSave()->trigger();
        QVERIFY(asked_.isEmpty());
        QVERIFY(dialogs_.isEmpty());
        QVERIFY(fieldLines(file).contains(QStringLiteral("S000003=\"一\"")));
    }

    void failedSaveKeepsTheSetChanged()
    {
        const QString file = workFile(QStringLiteral("a.Q3W"), QStringLiteral("一"));
        auto w = window();
        choices_ = {file};
        w->mnuFileOpen()->trigger();
        w->document().writeField(QStringLiteral("S000003"), FieldValue::text(QStringLiteral("改")));
        const QByteArray before = readAll(file);
        // Writes to the Linux device /dev/full fail as on a full disk. Unbuffered, so that the
        // failure appears at the write itself and is not held back in QFile's buffer.
        SafeFile::setDeviceWrapperForTests([](QIODevice*) {
            auto device = std::make_unique<QFile>(QStringLiteral("/dev/full"));
            device->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
            return device;
        });
        // Called directly and not through the menu, because the return value is checked too.
        QVERIFY(!mnuFileSave_Click(*w));
        QCOMPARE(askedTexts().size(), 1);
        const QStringList lines = askedTexts().first().split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("ファイルの保存中にエラーが発生しました。"));
        QVERIFY(lines.value(1).contains(QLatin1Char('"') + file + QLatin1Char('"')));
        QCOMPARE(asked_.first().icon, MessageBox::Icon::Critical);
        QVERIFY(w->document().Dirty());
        // The failed write must leave the earlier content untouched.
        QCOMPARE(readAll(file), before);

        // New: Yes with the save failing stops the command.
        asked_.clear();
        // The failing device is still in place, so Yes brings two boxes: the question and then the
        // error.
        answers_ = {Answer::Yes};
        w->mnuFileNew()->trigger();
        QCOMPARE(askedTexts().size(), 2);
        QCOMPARE(openedTitle(*w), QStringLiteral("改"));
        QCOMPARE(w->document().FilePath(), file);
    }

    void closeWithYesAndNoSaveStaysOpen()
    {
        auto w = window();
        w->show();
        w->document().writeField(QStringLiteral("S000003"), FieldValue::text(QStringLiteral("題")));
        // No file name is queued, so Save As counts as cancelled and the close must be given up.
        answers_ = {Answer::Yes};
        QVERIFY(!w->close()); // Save As cancelled
        QVERIFY(w->isVisible());
        answers_ = {Answer::Yes};
        choices_ = {path(QStringLiteral("closing"))};
        QVERIFY(w->close());
        QVERIFY(QFile::exists(path(QStringLiteral("closing.Q3W"))));
    }

    // Master table --------------------------------------------------------

    void exportThenImport()
    {
        MasterTable()
            = {party(QStringLiteral("一"), 0), party(QStringLiteral("二"), 1), party(QStringLiteral("三"), 5)};
        auto w = window();
        // Filled again once the window is loaded, so the test starts from these three records
        // whatever loading does to the shared table.
        MasterTable()
            = {party(QStringLiteral("一"), 0), party(QStringLiteral("二"), 1), party(QStringLiteral("三"), 5)};
        choices_ = {path(QStringLiteral("m"))};
        w->mnuExportMaster()->trigger();
        QCOMPARE(dialogs_.size(), 1);
        // Unlike the work file dialogs, this one is opened without an owner window.
        QCOMPARE(dialogs_.first().owner, nullptr);
        QCOMPARE(dialogs_.first().fileName, QStringLiteral("*.CSV"));
        QCOMPARE(dialogs_.first().initialDirectory, documents());
        QVERIFY(asked_.isEmpty());
        const QString exported = path(QStringLiteral("m.CSV"));
        QVERIFY(QFile::exists(exported));

        choices_ = {exported};
        w->mnuImportMaster()->trigger();
        // The import dialog starts in the folder the export used.
        QCOMPARE(dialogs_.last().initialDirectory, work_->path() + QLatin1Char('/'));
        QCOMPARE(dialogs_.last().nameFilters.first(),
            QStringLiteral("マスターテーブル保存ファイル(*.csv) (*.[cC][sS][vV])"));
        QCOMPARE(askedTexts(), QStringList(QStringLiteral("マスターテーブルに3件のレコードを追加しました。")));
        QCOMPARE(asked_.first().icon, MessageBox::Icon::Information);
        // Importing appends without looking for duplicates: 3 + 3 = 6. Record 3 is the first one
        // imported and equals record 0, so its name, kana and list flags came through the file
        // unchanged.
        QCOMPARE(MasterTable().size(), 6);
        QCOMPARE(MasterTable().at(3), MasterTable().at(0));
    }

    void importOutcomes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("added");
        const QString malformed = DataDir + QStringLiteral("/commands/malformed.csv");
        // The file has a bad line, on which the command stops to ask. Ok goes on and adds three
        // records; Cancel adds none at all and shows no closing message.
        QTest::newRow("bad line, ok") << malformed << QList<Answer>{Answer::Ok}
                                      << QStringLiteral("マスターテーブルに3件のレコードを追加しました。") << 3;
        QTest::newRow("bad line, cancel") << malformed << QList<Answer>{Answer::Cancel} << QString() << 0;
        QTest::newRow("empty file") << QStringLiteral("empty.csv") << QList<Answer>{}
                                    << QStringLiteral("追加するレコードは見つかりませんでした。") << 0;
        // The error names its reason.
        QTest::newRow("unreadable") << QStringLiteral("missing.csv") << QList<Answer>{}
                                    << QStringLiteral("読み込み中にエラーが発生しました。\r\n"
                                                      "ファイル \"<file>\" を読み込めませんでした。\n"
                                                      "ファイルがありません。")
                                    << 0;
    }
    void importOutcomes()
    {
        QFETCH(QString, file);
        QFETCH(QList<Answer>, answers);
        QFETCH(QString, message);
        QFETCH(int, added);
        // Creates the empty file; the temporary QFile closes it at once. Made for every row,
        // though one row alone uses it.
        QFile(path(QStringLiteral("empty.csv"))).open(QIODevice::WriteOnly);
        auto w = window();
        answers_ = answers;
        // The malformed file has an absolute path in the data folder; the other names are taken
        // from the work folder.
        const QString chosen = QDir::isAbsolutePath(file) ? file : path(file);
        choices_ = {chosen};
        w->mnuImportMaster()->trigger();
        // The work folder differs on each run, so the row holds a marker that is filled in here.
        message.replace(QStringLiteral("<file>"), chosen);
        QStringList texts = askedTexts();
        // The first box for this file reports the bad line. Its line number is checked and the box
        // taken off, so what remains is the closing message, as in the other rows.
        if (file.endsWith(QLatin1String("malformed.csv"))) {
            QVERIFY(!texts.isEmpty());
            QVERIFY2(texts.first().contains(QStringLiteral("\r\n3行目\r\n")), qPrintable(texts.first()));
            texts.removeFirst();
        }
        QCOMPARE(texts, message.isEmpty() ? QStringList() : QStringList(message));
        QCOMPARE(MasterTable().size(), added);
    }

    void exportReportsAFailedWrite()
    {
        auto w = window();
        // The folder gone does not exist, so the file cannot be created.
        choices_ = {path(QStringLiteral("gone/m.CSV"))};
        w->mnuExportMaster()->trigger();
        QCOMPARE(asked_.size(), 1);
        QVERIFY(asked_.first().text.startsWith(QStringLiteral("マスターテーブルをエクスポートできませんでした。")));
        QCOMPARE(asked_.first().icon, MessageBox::Icon::Critical);
    }

    void cancelledDialogsChangeNothing()
    {
        auto w = window();
        w->mnuExportMaster()->trigger();
        w->mnuImportMaster()->trigger();
        QCOMPARE(dialogs_.size(), 2);
        QVERIFY(asked_.isEmpty());
        // No value at all, not an empty one: a cancelled dialog must not write the setting.
        QCOMPARE(Settings::read(QStringLiteral("Settings"), QStringLiteral("ImpExpDialogPath")), std::nullopt);
    }

    void maintenanceOpensTheListOfItsKind_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("kind");
        QTest::newRow("owner") << "mnuMaintOwner" << 1;
        QTest::newRow("staff") << "mnuMaintStaff" << 2;
        QTest::newRow("inquiry") << "mnuMaintInquiry" << 3;
        QTest::newRow("contractor") << "mnuMaintKind" << 4;
    }
    void maintenanceOpensTheListOfItsKind()
    {
        QFETCH(QString, item);
        QFETCH(int, kind);
        auto w = window();
        int seenKind = 0;
        // Starts as the opposite of what is expected, so the check fails if the list never opened.
        bool seenChoiceable = true;
        QString caption;
        // The trigger below does not return while the modal list is open. The timer fires inside
        // the list's own event loop, reads its state and then rejects it, without which the test
        // would hang.
        QTimer::singleShot(0, this, [&] {
            auto* list = qobject_cast<frmMaster*>(QApplication::activeModalWidget());
            if (!list)
                return;
            seenKind = list->Kind();
            seenChoiceable = list->Choiceable();
            caption = list->windowTitle();
            list->reject();
        });
        w->action(item)->trigger();
        QCOMPARE(seenKind, kind);
        QVERIFY(!seenChoiceable);
        QCOMPARE(caption, frmMaster::captionOf(kind));
    }

    // Edit ------------------------------------------------------------------

    void cutCopyPasteOnTheFocusedField()
    {
        auto w = window();
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        auto* page = qobject_cast<SubForm*>(w->currentPage());
        QVERIFY(page);
        auto* title = qobject_cast<QLineEdit*>(page->Controls()[QStringLiteral("S000003")]);
        QVERIFY(title);
        title->setFocus();
        // Setting the text from code reaches the store as well, as the next line checks.
        title->setText(QStringLiteral("北新町共同住宅"));
        QCOMPARE(w->GetDirtyFromName(QStringLiteral("S000003")), QStringLiteral("北新町共同住宅"));

        title->setSelection(0, 3);
        w->mnuEditCopy()->trigger();
        // Retried for a while, since the effect may come only once the event loop has run.
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("北新町"));
        // Positions 3 and 4 of 北新町共同住宅 are 共同, so the cut leaves 北新町住宅.
        title->setSelection(3, 2);
        w->runToolbarCommand(QStringLiteral("切り取り"));
        QTRY_COMPARE(title->text(), QStringLiteral("北新町住宅"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("共同"));
        QCOMPARE(w->GetDirtyFromName(QStringLiteral("S000003")), QStringLiteral("北新町住宅"));

        // The same positions now hold 住宅, which the paste replaces with 団地.
        title->setSelection(3, 2);
        QGuiApplication::clipboard()->setText(QStringLiteral("団地"));
        w->runToolbarCommand(QStringLiteral("貼り付け"));
        QCOMPARE(title->text(), QStringLiteral("北新町団地"));
        QCOMPARE(w->GetDirtyFromName(QStringLiteral("S000003")), QStringLiteral("北新町団地"));
        QVERIFY(w->document().Dirty());
    }

    void cutAndCopyLeaveOtherControlsAlone()
    {
        auto w = window();
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // The focus in the tree: nothing on the page is cut.
        auto* page = qobject_cast<SubForm*>(w->currentPage());
        auto* title = qobject_cast<QLineEdit*>(page->Controls()[QStringLiteral("S000003")]);
        title->setText(QStringLiteral("題名"));
        // The title keeps a full selection while the focus goes to the tree, so a command aimed at
        // the page's last field would change it visibly.
        title->selectAll();
        w->tree()->setFocus();
        QGuiApplication::clipboard()->setText(QStringLiteral("前"));
        w->mnuEditCut()->trigger();
        w->mnuEditPaste()->trigger();
        // Gives delayed work time to run before checking that nothing happened.
        QTest::qWait(20);
        QCOMPARE(title->text(), QStringLiteral("題名"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("前"));

        // A focused button: Cut does nothing.
        QWidget* button = nullptr;
        for (const PageControl& c : page->Controls()) {
            if (c.layout->kind == ControlKind::CommandButton && c.widget->isEnabled() && c.widget->isVisible()) {
                button = c.widget;
                break;
            }
        }
        QVERIFY(button);
        button->setFocus();
        // Makes sure that the page sees the button as its active control; otherwise the untouched
        // clipboard would prove nothing.
        QCOMPARE(page->ActiveControl(), button);
        w->mnuEditCut()->trigger();
        QTest::qWait(20);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("前"));
    }

    void numericBoxTakesPasteButNotCut()
    {
        auto w = window();
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->documentTree().pages().ChangeSubForm(QStringLiteral("Sub001_1"));
        auto* page = qobject_cast<SubForm*>(w->currentPage());
        QVERIFY(page);
        QLineEdit* numeric = nullptr;
        for (const PageControl& c : page->Controls()) {
            // Number boxes are recognised by the DataFormatType property being 1. The first one
            // that is enabled and visible is used, as others could not take the focus.
            if (c.layout->kind == ControlKind::TextBox && c.widget->property("DataFormatType").toInt() == 1
                && c.widget->isEnabled() && c.widget->isVisible()) {
                numeric = qobject_cast<QLineEdit*>(c.widget);
                break;
            }
        }
        if (!numeric)
            QSKIP("no numeric box on the page");
        numeric->setFocus();
        numeric->setText(QStringLiteral("1"));
        // Everything is selected, so a Cut or Copy that did work would empty the box or put 1 on
        // the clipboard.
        numeric->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("前"));
        w->mnuEditCut()->trigger();
        w->mnuEditCopy()->trigger();
        QTest::qWait(20);
        QCOMPARE(numeric->text(), QStringLiteral("1"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("前"));

        // Paste is not filtered: a text that is no number goes in and is stored.
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        w->mnuEditPaste()->trigger();
        // The selection from before is still in place, so the paste replaces the 1 instead of
        // joining it.
        QCOMPARE(numeric->text(), QStringLiteral("x"));
        QCOMPARE(w->GetDirtyFromName(numeric->objectName()), QStringLiteral("x"));
    }

    void comboBoxTakesCutAndPaste()
    {
        auto w = window();
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->documentTree().pages().ChangeSubForm(QStringLiteral("Sub001_1"));
        auto* page = qobject_cast<SubForm*>(w->currentPage());
        QVERIFY(page);
        auto* combo = qobject_cast<QComboBox*>(page->Controls()[QStringLiteral("S001001")]);
        // Editing goes through the combo's inner line edit, which exists only while the combo is
        // editable.
        QVERIFY(combo && combo->lineEdit());
        combo->setFocus();
        combo->setEditText(QStringLiteral("甲乙丙"));
        // Selects 甲, the first of the three characters, so the cut leaves 乙丙.
        combo->lineEdit()->setSelection(0, 1);
        w->mnuEditCut()->trigger();
        QTRY_COMPARE(combo->currentText(), QStringLiteral("乙丙"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("甲"));
        QCOMPARE(w->GetDirtyFromName(QStringLiteral("S001001")), QStringLiteral("乙丙"));
        // Position 2 is the end of 乙丙, so the cut character comes back as the last one.
        combo->lineEdit()->setCursorPosition(2);
        w->mnuEditPaste()->trigger();
        QCOMPARE(combo->currentText(), QStringLiteral("乙丙甲"));
        QCOMPARE(w->GetDirtyFromName(QStringLiteral("S001001")), QStringLiteral("乙丙甲"));
    }

    void pasteItemFollowsTheClipboard()
    {
        auto w = window();
        QGuiApplication::clipboard()->clear();
        // The signal is sent by hand, so the item is updated without a menu popping up. The
        // toolbar button must stay enabled while the item is disabled.
        Q_EMIT w->mnuEdit()->aboutToShow();
        QVERIFY(!w->mnuEditPaste()->isEnabled());
        QVERIFY(w->toolbarButton(QStringLiteral("貼り付け"))->isEnabled());
        Q_EMIT w->mnuEdit()->aboutToHide();
        QTRY_VERIFY(w->mnuEditPaste()->isEnabled()); // the toolbar's button runs it again
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        Q_EMIT w->mnuEdit()->aboutToShow();
        QVERIFY(w->mnuEditPaste()->isEnabled());
    }
};

// Supplies main() with the application object. The class is declared in this source file, so the
// moc output has to be included below it.
QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
