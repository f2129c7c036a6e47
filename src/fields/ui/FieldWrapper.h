#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace q3 {

// The contract of every field wrapper: Attach binds it to one control, from
// which it then receives the events it handles; Detach releases it. The wrapper
// refers to the control and does not own it. Focus reporting is shared: on
// gaining the focus the field is scrolled into view and its help line shown in
// the status bar, on losing it the line is cleared. The focus leaving for
// another window or for a popup menu is no leaving of the field.
class FieldWrapper : public QObject {
    Q_OBJECT
public:
    ~FieldWrapper() override;

    // False, binding nothing, when c is not a control of the wrapper's kind.
    bool Attach(QWidget* c);
    void Detach();
    QWidget* control() const { return this_; }

    // What gaining the focus reports for any control: TrackScroll with its
    // place in its page in twips, then its "ToolTipText" in the status bar.
    static void ReportFocus(QWidget* c);

protected:
    explicit FieldWrapper(QObject* parent = nullptr);

    // Binds the signals of c, which is of the wrapper's kind; false refuses c.
    virtual bool bind(QWidget* c) = 0;
    // Events of the control other than the focus; true swallows the event.
    virtual bool controlEvent(QWidget* c, QEvent* event);
    virtual void GotFocus(QWidget* c);
    // The field is left for another control of the window.
    virtual void LostFocus(QWidget* c);
    // A connection to the control's signals; Detach cuts it.
    void keep(const QMetaObject::Connection& connection) { connections_.push_back(connection); }
    // An object that serves the binding; Detach deletes it.
    void own(QObject* helper) { helpers_.push_back(helper); }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);

    QPointer<QWidget> this_;
    const QMetaObject* kind_ = nullptr;
    QList<QMetaObject::Connection> connections_;
    QList<QPointer<QObject>> watched_;
    QList<QPointer<QObject>> helpers_;
    bool hasFocus_ = false;
};

// Guards the entry of text into one line edit (a text box, or the edit of a
// combo box): look-alikes of characters code page 932 lacks are mapped and line
// breaks become spaces; an edit that brings any other such character is undone;
// the user's edits (typing, paste, input-method commits) add no more than
// maxLength characters, while text set by code is never cut. Every accepted
// change, whoever made it, goes to changed; an edit undone reports nothing.
class TextEntry : public QObject {
    Q_OBJECT
public:
    TextEntry(QLineEdit* edit, int maxLength, std::function<void(const QString&)> changed, QObject* parent);

    // The text after inserting into before to make after, with the insertion
    // cut so that the text holds at most maxLength characters (never less than
    // it held before); *cursor is put after what was inserted.
    static QString limitInsertion(const QString& before, const QString& after, int maxLength, int* cursor);

private:
    void onTextChanged(const QString& text);

    QPointer<QLineEdit> edit_;
    int maxLength_;
    std::function<void(const QString&)> changed_;
    QString last_;
    bool userEdit_ = false;
    bool adjusting_ = false;
};

} // namespace q3
