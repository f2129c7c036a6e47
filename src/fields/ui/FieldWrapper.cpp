#include "fields/ui/FieldWrapper.h"

#include "fields/ui/FieldContext.h"
#include "platform/Codec932.h"
#include "platform/Twips.h"
#include "platform/ui/MessageBox.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace q3 {

namespace {

// The field keeps the focus while another window or a popup menu has it.
bool isFieldFocusChange(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

int toTwips(int pixels, double dpi)
{
    return static_cast<int>(std::lround(pixelsToTwips(pixels, dpi)));
}

const FieldContext NoContext;
const ControlLayout NoLayout;

} // namespace

FieldWrapper::FieldWrapper(QObject* parent)
    : QObject(parent)
{
}

FieldWrapper::~FieldWrapper()
{
    release();
}

bool FieldWrapper::Attach(QWidget* c, const FieldContext& context, const ControlLayout* layout)
{
    Detach();
    // The same control of the same kind with the same settings: its binding serves again.
    if (c && c == bound_ && layout == boundLayout_ && c->metaObject() == kind_) {
        context_ = &context;
        layout_ = layout;
        this_ = c;
        if (entry_)
            entry_->restart();
        rebound(c);
        return true;
    }
    release();
    if (!c || !accepts(c))
        return false;
    context_ = &context;
    layout_ = layout;
    bind(c);
    this_ = c;
    kind_ = c->metaObject();
    bound_ = c;
    boundLayout_ = layout;
    c->installEventFilter(this);
    // A combo box's edit takes the clicks into its text.
    if (edit_ && edit_ != c)
        edit_->installEventFilter(this);
    return true;
}

void FieldWrapper::Detach()
{
    clickEntering_ = false;
    this_ = nullptr;
    context_ = nullptr;
    layout_ = nullptr;
    hasFocus_ = false;
}

void FieldWrapper::release()
{
    Detach();
    for (const QMetaObject::Connection& connection : std::as_const(connections_))
        disconnect(connection);
    connections_.clear();
    if (bound_)
        bound_->removeEventFilter(this);
    if (edit_)
        edit_->removeEventFilter(this);
    bound_ = nullptr;
    boundLayout_ = nullptr;
    kind_ = nullptr;
    entry_.reset();
    edit_ = nullptr;
}

void FieldWrapper::rebound(QWidget*) { }

bool FieldWrapper::Refer(QWidget* c)
{
    release();
    if (!c || !accepts(c))
        return false;
    this_ = c;
    return true;
}

const ControlLayout& FieldWrapper::layout() const
{
    return layout_ ? *layout_ : NoLayout;
}

void FieldWrapper::load(const FieldValue*) { }

const FieldContext& FieldWrapper::context() const
{
    return context_ ? *context_ : NoContext;
}

void FieldWrapper::guardEntry(QLineEdit* edit, int maxLength, std::function<void(const QString&)> changed)
{
    entry_.emplace(edit, maxLength, std::move(changed));
    edit_ = edit;
    keep(connect(edit, &QLineEdit::textEdited, this, [this] {
        if (context_)
            entry_->textEdited();
    }));
    keep(connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (context_)
            entry_->textChanged(text);
    }));
}

bool FieldWrapper::controlEvent(QWidget*, QEvent*)
{
    return false;
}

void FieldWrapper::GotFocus(QWidget* c)
{
    // The place in the page, in twips, then the help line.
    const QWidget* page = c->parentWidget();
    const QPoint at = page ? c->mapTo(page, QPoint(0, 0)) : QPoint(0, 0);
    const double dpi = c->logicalDpiY() > 0 ? c->logicalDpiY() : 96.0;
    context().track(toTwips(at.x(), dpi), toTwips(at.y(), dpi), toTwips(c->width(), dpi), toTwips(c->height(), dpi));
    context().status(layout().toolTipText);
}

void FieldWrapper::LostFocus(QWidget* c)
{
    FinishEntry(c);
    context().status(QString());
}

void FieldWrapper::FinishEntry(QWidget*) { }

void FieldWrapper::CompleteEntry()
{
    QWidget* c = this_;
    if (c && hasFocus_ && c->metaObject() == kind_)
        FinishEntry(c);
}

void FieldWrapper::selectOnEntering(Qt::FocusReason reason)
{
    if (!edit_)
        return;
    // Typing replaces the whole value. A click's press would put the caret
    // where it lands: the text is selected when the click ends instead, unless
    // the press dragged a selection of its own.
    if (reason == Qt::MouseFocusReason)
        clickEntering_ = true;
    else
        edit_->selectAll();
}

void FieldWrapper::editMouseEvent(QEvent* event)
{
    if (!clickEntering_)
        return;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (event->type() == QEvent::MouseButtonPress && mouse->button() != Qt::LeftButton)
        clickEntering_ = false;
    if (event->type() == QEvent::MouseButtonRelease) {
        clickEntering_ = false;
        if (mouse->button() == Qt::LeftButton && edit_ && !edit_->hasSelectedText())
            edit_->selectAll();
    }
}

bool FieldWrapper::eventFilter(QObject* watched, QEvent* event)
{
    // Nothing while detached. A control being destroyed is no longer of its
    // kind (its own destructor has run): its last events, such as losing the
    // focus, are not handled.
    QWidget* c = this_;
    if (!c || !context_ || c->metaObject() != kind_)
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        if (watched == edit_)
            editMouseEvent(event);
        else
            clickEntering_ = false; // a combo box's button, not its text
    }
    if (watched != c)
        return false;
    switch (type) {
    case QEvent::FocusIn: {
        // Coming back from another window or a popup menu is no entering,
        // unless the field was left meanwhile.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (!hasFocus_ || isFieldFocusChange(reason)) {
            hasFocus_ = true;
            GotFocus(c);
            selectOnEntering(reason);
        }
        return false;
    }
    case QEvent::FocusOut:
        clickEntering_ = false;
        if (hasFocus_ && isFieldFocusChange(static_cast<QFocusEvent*>(event)->reason())) {
            hasFocus_ = false;
            LostFocus(c);
        }
        return false;
    default:
        return controlEvent(c, event);
    }
}

// TextEntry ---------------------------------------------------------------

TextEntry::TextEntry(QLineEdit* edit, int maxLength, std::function<void(const QString&)> changed)
    : edit_(edit)
    , maxLength_(maxLength)
    , changed_(std::move(changed))
    , last_(edit->text())
{
}

QString TextEntry::limitInsertion(const QString& before, const QString& after, int maxLength, int* cursor)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before.at(prefix) == after.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    const qsizetype inserted = after.size() - prefix - suffix;
    qsizetype take = std::clamp<qsizetype>(qsizetype(maxLength) - (prefix + suffix), 0, inserted);
    if (take > 0 && take < inserted && after.at(prefix + take - 1).isHighSurrogate())
        --take;
    if (cursor)
        *cursor = int(prefix + take);
    // A full box takes nothing: the edit does not happen.
    if (take == 0 && inserted > 0)
        return before;
    return after.left(prefix) + after.mid(prefix, take) + after.right(suffix);
}

void TextEntry::restart()
{
    last_ = edit_ ? edit_->text() : QString();
    userEdit_ = false;
}

void TextEntry::textChanged(const QString& text)
{
    if (adjusting_ || !edit_)
        return;
    const bool user = std::exchange(userEdit_, false);
    QString accepted;
    QString badChar;
    int cursor = edit_->cursorPosition();
    if (!Cp932::normalizeEntry(text, &accepted, &badChar)) {
        // Refused: the text goes back to what it was, the caret to where the edit began.
        accepted = limitInsertion(last_, text, 0, &cursor);
    } else if (user && maxLength_ > 0 && accepted.size() > maxLength_ && accepted.size() > last_.size()) {
        accepted = limitInsertion(last_, accepted, maxLength_, &cursor);
    }
    if (accepted != text) {
        adjusting_ = true;
        edit_->setText(accepted);
        edit_->setCursorPosition(std::min<int>(cursor, int(accepted.size())));
        adjusting_ = false;
        if (!badChar.isEmpty())
            MessageBox::error(edit_->window(), Cp932::cannotSaveMessage(badChar));
        if (accepted == last_)
            return; // undone: nothing changed
    }
    last_ = accepted;
    if (changed_)
        changed_(accepted);
}

} // namespace q3
