#include "fields/ui/ComboBoxEx.h"

#include "fields/ui/FieldContext.h"
#include "masters/ChoiceTables.h"
#include "masters/ui/ChoiceFill.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace q3 {

ComboBoxEx::ComboBoxEx(QObject* parent)
    : FieldWrapper(parent)
{
}

ComboBoxEx::~ComboBoxEx() = default;

bool ComboBoxEx::accepts(const QWidget* c) const
{
    return qobject_cast<const QComboBox*>(c);
}

void ComboBoxEx::bind(QWidget* c)
{
    auto* combo = static_cast<QComboBox*>(c);
    combo->setInsertPolicy(QComboBox::NoInsert);
    rebound(combo);
    if (QLineEdit* edit = combo->lineEdit()) {
        // The text is what the user typed: no completion from the list.
        combo->setCompleter(nullptr);
        guardEntry(edit, layout().maxLength, [this, combo](const QString&) { Report(combo); });
    } else {
        keep(connect(combo, &QComboBox::currentTextChanged, this, [this, combo] { Report(combo); }));
    }
    // A pick from the list reports the text again, changed or not.
    keep(connect(combo, &QComboBox::activated, this, [this, combo] { Report(combo); }));
}

void ComboBoxEx::rebound(QWidget* c)
{
    const QString& table = layout().dataMember;
    if (table.isEmpty() || !HasChoiceTable(table))
        return;
    auto* combo = static_cast<QComboBox*>(c);
    QStringList texts = ChoiceTexts(table);
    if (texts == filled_ && combo->count() == filled_.size()) {
        // The list it holds: left as a fill leaves it, no item chosen, the text kept.
        const QSignalBlocker blocker(combo);
        const QString text = combo->currentText();
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->setEditText(text);
        return;
    }
    FillComboFromChoice(combo, table);
    filled_ = std::move(texts);
}

QVariant ComboBoxEx::value() const
{
    const auto* combo = static_cast<const QComboBox*>(control());
    return combo ? QVariant(combo->currentText()) : QVariant();
}

bool ComboBoxEx::setValue(const QVariant& value)
{
    auto* combo = static_cast<QComboBox*>(control());
    const QString text = value.toString();
    if (!combo || combo->currentText() == text)
        return true;
    if (combo->isEditable()) {
        combo->setEditText(text);
        return true;
    }
    // A list-only combo shows the empty text with no item selected.
    const int index = text.isEmpty() ? -1 : combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 && !text.isEmpty())
        return false;
    combo->setCurrentIndex(index);
    return true;
}

void ComboBoxEx::load(const FieldValue* stored)
{
    // A text longer than its box shows from its beginning.
    auto* combo = static_cast<QComboBox*>(control());
    if (!combo)
        return;
    const QString text = stored ? stored->toText() : QString();
    const bool differs = combo->lineEdit() && combo->lineEdit()->text() != text;
    setValue(text);
    if (differs)
        combo->lineEdit()->setCursorPosition(0);
}

void ComboBoxEx::Report(QComboBox* combo)
{
    context().report(combo, FieldValue::text(combo->currentText()));
}

} // namespace q3
