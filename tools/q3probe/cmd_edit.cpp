/*
 * Runs a scripted editing session on one page and prints the outcome as TSV. The arguments are
 * split into page, work file, settings and actions; the document set is filled from the file and
 * then the settings, and a page switcher builds the page on that set. Each action is turned into
 * Qt events sent to the page's widgets, so the edits go through the page's own event handling. At
 * the end the fields and the dirty flag are read back from the document set, not from the widgets.
 * Exit code 2 means wrong arguments, 1 a failure while running.
 */
#include "Probe.h"

#include "app/DocumentSet.h"
#include "app/WorkFile.h"
#include "fields/ui/FieldWiring.h"
#include "pages/ui/PageSwitcher.h"
#include "pages/ui/SubForm.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

#include <functional>

namespace {

using q3::probe::tsv;

const char Usage[] = "PAGE [--file F] [--set NAME=VALUE…] ACTION…  (ACTION: type:ID=TEXT, paste:ID=TEXT, "
                     "click:ID, leave:ID; NAME: a document option or a field id)";

bool isAction(const QString& arg)
{
    for (const char* prefix : {"type:", "paste:", "click:", "leave:"}) {
        if (arg.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

// sendEvent delivers at once and does not take the event over, so callers can build events on the
// stack. A null receiver, as when nothing has the focus, drops the event.
void send(QObject* receiver, QEvent* event)
{
    if (receiver)
        QApplication::sendEvent(receiver, event);
}

// One key as a keyboard sends it to the focused widget; characters beyond
// ASCII arrive as the input method's commit, as Japanese text does.
void typeCharacter(QChar ch)
{
    // Looked up again for each character, because handling the previous one may have moved the
    // focus.
    QWidget* target = QApplication::focusWidget();
    if (ch.unicode() >= 0x80) {
        QInputMethodEvent commit;
        commit.setCommitString(QString(ch));
        send(target, &commit);
        return;
    }
    // Qt's key codes for ASCII letters are those of the capitals: 'a' is sent with key 0x41
    // (Key_A) while the event's text stays "a".
    const int key = ch.toUpper().unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
    send(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
    // Goes to whichever widget has the focus after the press, as on a real keyboard.
    send(QApplication::focusWidget(), &release);
}

// Tab makes Qt move the focus on, so the field sees the same focus change as when a user leaves
// it.
void pressTab()
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    send(QApplication::focusWidget(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    send(QApplication::focusWidget(), &release);
}

// Null for a combo box that is not editable and for any widget that is neither a combo box nor a
// line edit; callers must check.
QLineEdit* editOf(QWidget* control)
{
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(control);
}

// Focuses the field and selects its text, as entering it does.
bool focusField(QWidget* control)
{
    control->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    // With the old text selected, the first character typed or the pasted text replaces it: typing
    // 5 into a field holding 12 gives 5, not 125.
    if (QLineEdit* edit = editOf(control))
        edit->selectAll();
    // For an editable combo box, either the box or its inner line edit may report the focus; both
    // count.
    return control->hasFocus() || (editOf(control) && editOf(control)->hasFocus());
}

void click(QWidget* control)
{
    const QPointF at(control->width() / 2.0, control->height() / 2.0);
    const QPointF global = control->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    send(control, &press);
    // The last button argument is what is still held after the event: the left button for the
    // press, none for the release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    send(control, &release);
    QApplication::processEvents();
}

// q3probe edit: a page built off screen with its real field wrappers, filled
// from a work file and the given values, edited with real key and mouse events.
int runEdit(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString page;
    QString workFile;
    QStringList sets;
    QStringList actions;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // A closing --file without a path fails this test and ends in the usage error below, as do
        // other unknown options and a second page name.
        if (a == QLatin1String("--file") && i + 1 < args.size()) {
            workFile = args.at(++i);
        } else if (a == QLatin1String("--set")) {
            // Takes settings up to the first argument that is none. In "--set A=1 B=2 type:C=3" it
            // takes A=1 and B=2; the action also contains '=', so only isAction stops it from
            // being read as a setting.
            while (i + 1 < args.size() && args.at(i + 1).contains(QLatin1Char('=')) && !isAction(args.at(i + 1))
                && !args.at(i + 1).startsWith(QLatin1String("--")))
                sets << args.at(++i);
        } else if (isAction(a)) {
            actions << a;
        } else if (page.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            page = a;
        } else {
            err << "usage: q3probe edit " << Usage << "\n";
            return 2;
        }
    }
    if (page.isEmpty()) {
        err << "usage: q3probe edit " << Usage << "\n";
        return 2;
    }

    q3::DocumentSet set;
    if (!workFile.isEmpty()) {
        const q3::WorkFileResult read = q3::InitializeDocuments(set, workFile);
        if (!read) {
            err << "q3probe edit: " << read.message << " (" << read.detail << ")\n";
            return 1;
        }
    }
    // The settings work on copies that go back into the set only after all have been applied, so a
    // bad one leaves the set as loaded. Coming after the file, they override its values.
    q3::DocumentOptions options = set.options();
    q3::FieldValueStore data = set.data();
    QString bad;
    if (!q3::probe::applySettings(sets, options, data, &bad)) {
        err << "q3probe edit: the option of " << bad << " does not take its value\n";
        return 2;
    }
    set.replace(std::move(data), options, set.FilePath());

    // A message the program would show is printed instead; it takes OK, a question its cancel.
    q3::MessageBox::setResponderForTests([&out](const q3::MessageBox::Request& r) {
        out << tsv({QStringLiteral("message"), r.text}) << "\n";
        return r.buttons == q3::MessageBox::Buttons::Ok ? q3::MessageBox::Answer::Ok : q3::MessageBox::Answer::Cancel;
    });

    // Filled by the switcher's callback; a QPointer becomes null by itself if the page is deleted.
    QPointer<QWidget> shown;
    q3::PageSwitcher switcher(
        set, [&](QWidget* p, int, int) { shown = p; }, q3::CreatePageContext(&set));
    switcher.ChangeSubForm(page);
    // An unknown page may show nothing or leave another page showing, so the name is compared too.
    if (!shown || shown->objectName() != page) {
        err << "q3probe edit: no page " << page << "\n";
        return 1;
    }
    shown->show();
    QApplication::setActiveWindow(shown);
    // A widget gets the keyboard focus only in the active window, and activation can arrive
    // through the event loop. The wait ends after 5 seconds at most; if the window is still
    // inactive, focusField reports it for the first action that needs the focus.
    for (QDeadlineTimer deadline(5000); QApplication::activeWindow() != shown && !deadline.hasExpired();)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // The cast is unchecked: it relies on each page the switcher shows being a SubForm.
    auto* form = static_cast<q3::SubForm*>(shown.data());

    for (const QString& action : std::as_const(actions)) {
        const qsizetype colon = action.indexOf(QLatin1Char(':'));
        const QString verb = action.left(colon);
        const QString rest = action.mid(colon + 1);
        // Split at the first '=' only, so type:F1=a=b puts "a=b" into F1.
        const qsizetype eq = rest.indexOf(QLatin1Char('='));
        const bool takesText = verb == QLatin1String("type") || verb == QLatin1String("paste");
        // type and paste need an '=', click and leave must have none. An error in this loop
        // returns at once: earlier actions have run, but no field lines are printed.
        if (takesText != (eq >= 0)) {
            err << "usage: q3probe edit " << Usage << "\n";
            return 2;
        }
        const QString id = takesText ? rest.left(eq) : rest;
        const QString text = takesText ? rest.mid(eq + 1) : QString();
        QWidget* control = form->Controls()[id];
        if (!control) {
            err << "q3probe edit: no control " << id << " on " << page << "\n";
            return 1;
        }
        if (verb == QLatin1String("click")) {
            if (!qobject_cast<QAbstractButton*>(control)) {
                err << "q3probe edit: " << id << " is no check box or button\n";
                return 1;
            }
            click(control);
            // A click is sent straight to the button, without focusing it first and without the
            // closing Tab.
            continue;
        }
        if (!focusField(control)) {
            err << "q3probe edit: " << id << " cannot take the focus\n";
            return 1;
        }
        // leave matches neither branch: the field is only entered and left again by Tab. type with
        // empty text does the same.
        if (verb == QLatin1String("type")) {
            for (const QChar ch : text)
                typeCharacter(ch);
        } else if (verb == QLatin1String("paste")) {
            QLineEdit* edit = editOf(control);
            if (!edit) {
                err << "q3probe edit: " << id << " takes no text\n";
                return 1;
            }
            // The text passes through the application's clipboard, replacing what it held, and is
            // inserted in one step instead of key by key.
            QApplication::clipboard()->setText(text);
            edit->paste();
        }
        pressTab();
        // Lets work queued by leaving the field finish before the next action or the final output.
        QApplication::processEvents();
    }

    // Lists the entries of the whole document set, not only the fields on this page.
    for (const auto& e : set.data().entries())
        out << tsv({QStringLiteral("field"), e.id, e.value.toText()}) << "\n";
    out << tsv({QStringLiteral("dirty"), set.Dirty() ? QStringLiteral("True") : QStringLiteral("False")}) << "\n";
    return 0;
}

} // namespace

// The registrar is a static object, so the command registers before main runs and no header has to
// declare runEdit.
Q3PROBE_COMMAND("edit", Usage, runEdit);
