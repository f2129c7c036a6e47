#pragma once

#include "app/FieldValueStore.h"
#include "pages/PageLayout.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace q3 {

struct FieldContext;

// Guards the entry of text into one line edit (a text box, or the edit of a
// combo box): look-alikes of characters code page 932 lacks are mapped and line
// breaks become spaces; an edit that brings any other such character is undone;
// the user's edits (typing, paste, input-method commits) add no more than
// maxLength characters, while text set by code is never cut. Every accepted
// change, whoever made it, goes to changed; an edit undone reports nothing.
// The guard is told of the edit's signals by the wrapper that binds it
// (FieldWrapper::guardEntry).
class TextEntry {
public:
    TextEntry(QLineEdit* edit, int maxLength, std::function<void(const QString&)> changed);

    // The text after inserting into before to make after, with the insertion
    // cut so that the text holds at most maxLength characters (never less than
    // it held before); *cursor is put after what was inserted.
    static QString limitInsertion(const QString& before, const QString& after, int maxLength, int* cursor);

    // The edit's textEdited, which comes just before its textChanged for the
    // user's own edits, and its textChanged.
    void textEdited() { userEdit_ = true; }
    void textChanged(const QString& text);
    // Takes the edit's text as accepted, as a guard made now would.
    void restart();

private:
    QPointer<QLineEdit> edit_;
    int maxLength_;
    std::function<void(const QString&)> changed_;
    QString last_;
    bool userEdit_ = false;
    bool adjusting_ = false;
};

// The contract of every field wrapper: Attach binds it to one control, from
// which it then receives the events it handles, and to the context of the
// control's page, through which it reports; Detach releases both. The wrapper
// refers to the control and the context and owns neither. While detached it
// handles no event and reaches the empty context; it keeps its connections to
// the control, so that attaching it again to the same control with the same
// settings (a page shown again) binds nothing anew. Focus reporting is shared: on
// gaining the focus the field is scrolled into view and its help line shown in
// the status bar, on losing it the line is cleared. The focus leaving for
// another window or for a popup menu is no leaving of the field.
class FieldWrapper : public QObject {
    Q_OBJECT
public:
    ~FieldWrapper() override;

    // False, binding nothing, when c is not a control of the wrapper's kind.
    // The context and the layout (the control's settings; none: the defaults)
    // must outlive the binding.
    bool Attach(QWidget* c, const FieldContext& context, const ControlLayout* layout = nullptr);
    void Detach();
    // Binds the wrapper to c for its value only: none of its events is
    // handled. False when c is not of the wrapper's kind.
    bool Refer(QWidget* c);
    QWidget* control() const { return this_; }
    // The context bound; an empty one while detached.
    const FieldContext& context() const;
    // The control's settings from its page layout.
    const ControlLayout& layout() const;

    virtual ControlKind kind() const = 0;
    // The control's value as the store keeps it: a text, or a number for a
    // check box (0 unchecked, 1 checked, 2 grayed), a Boolean for an option
    // button; invalid for a button or while unbound.
    virtual QVariant value() const = 0;
    // Sets the value only when it differs, so an equal value raises no change.
    // False when the control refuses it (see SetControlValue).
    virtual bool setValue(const QVariant& value) = 0;
    // Shows the stored value (null when none is stored) as a page being filled
    // shows it; buttons keep their captions.
    virtual void load(const FieldValue* stored);
    // Finishes the entry of the field while it has the focus, as leaving it
    // would (rounding, formatting, calculations), and keeps the focus there:
    // a command about to read the store runs it first. Nothing otherwise.
    void CompleteEntry();

protected:
    explicit FieldWrapper(QObject* parent = nullptr);

    // Whether c is a control of the wrapper's kind.
    virtual bool accepts(const QWidget* c) const = 0;
    // Binds the signals of c, which is of the wrapper's kind.
    virtual void bind(QWidget* c) = 0;
    // Attached again to c, whose binding a Detach kept: brings up to date
    // what bind() set that may have changed meanwhile. Nothing by default.
    virtual void rebound(QWidget* c);
    // Events of the control other than the focus; true swallows the event.
    virtual bool controlEvent(QWidget* c, QEvent* event);
    virtual void GotFocus(QWidget* c);
    // The field is left for another control of the window: its entry is
    // finished and its help line cleared.
    virtual void LostFocus(QWidget* c);
    // What leaving the field does to its value; nothing by default.
    virtual void FinishEntry(QWidget* c);
    // A connection to the control's signals, kept until the wrapper binds another
    // control or goes.
    void keep(const QMetaObject::Connection& connection) { connections_.push_back(connection); }
    // Guards the entry into edit (TextEntry) while attached.
    // Entering the field selects the edit's whole text, so that typing replaces it.
    void guardEntry(QLineEdit* edit, int maxLength, std::function<void(const QString&)> changed);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Cuts the connections and lets the control go.
    void release();
    void selectOnEntering(Qt::FocusReason reason);
    void editMouseEvent(QEvent* event);

    QPointer<QWidget> this_; // while attached, or referred to
    const FieldContext* context_ = nullptr; // while attached
    const ControlLayout* layout_ = nullptr;
    const QMetaObject* kind_ = nullptr;
    QPointer<QWidget> bound_; // the control connected and filtered, attached or not
    const ControlLayout* boundLayout_ = nullptr;
    QList<QMetaObject::Connection> connections_;
    std::optional<TextEntry> entry_;
    QPointer<QLineEdit> edit_; // the guarded edit, selected whole on entering
    bool hasFocus_ = false;
    bool clickEntering_ = false; // entered by a click that has not ended yet
};

} // namespace q3
