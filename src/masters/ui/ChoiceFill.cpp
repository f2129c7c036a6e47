#include "masters/ui/ChoiceFill.h"

#include "masters/ChoiceTables.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVariant>

namespace q3 {
namespace {

int fillList(QListWidget* list, const ChoiceListFill& fill)
{
    if (!list || fill.state == ChoiceListFill::State::Unknown)
        return -1;
    list->clear();
    list->addItems(fill.lines);
    if (fill.current >= 0)
        list->setCurrentRow(fill.current);
    return fill.current;
}

} // namespace

void FillComboFromChoice(QComboBox* combo)
{
    if (combo)
        FillComboFromChoice(combo, combo->property("DataMember").toString());
}

void FillComboFromChoice(QComboBox* combo, const QString& dataMember)
{
    if (!combo || !HasChoiceTable(dataMember))
        return;
    const QSignalBlocker blocker(combo);
    const QString text = combo->isEditable() ? combo->currentText() : QString();
    combo->clear();
    combo->addItems(ChoiceTexts(dataMember));
    combo->setCurrentIndex(-1);
    if (combo->isEditable())
        combo->setEditText(text);
}

int FillListFromChoice(QListWidget* list, const QString& tableName, const QString& text)
{
    return fillList(list, ChoiceListLines(tableName, text));
}

int FillListWithCodes(QListWidget* list, const QString& tableName, const QString& text)
{
    return fillList(list, ChoiceCodeLines(tableName, text));
}

} // namespace q3
