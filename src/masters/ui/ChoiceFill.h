#pragma once

#include <QString>

class QComboBox;
class QListWidget;

namespace q3 {

// Replaces a combo box's list with the texts of the table named by its
// DataMember (the dynamic property "DataMember"), signals blocked, no entry
// selected and the edit text kept. A name that is not a loaded table leaves the
// combo box unchanged.
void FillComboFromChoice(QComboBox* combo);
void FillComboFromChoice(QComboBox* combo, const QString& dataMember);

// Fills a list with a table's texts and makes current the last entry equal to
// text. Returns that 0-based position, or -1. An unknown table leaves the list
// unchanged; a table that failed to load empties it.
int FillListFromChoice(QListWidget* list, const QString& tableName, const QString& text);

// The same with lines "key<TAB>text", matching text against the key.
int FillListWithCodes(QListWidget* list, const QString& tableName, const QString& text);

} // namespace q3
