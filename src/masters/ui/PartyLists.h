#pragma once

#include "masters/MasterTable.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace q3 {

// Fill a report-view list with the parties of one kind: the rows of
// PartyListRows, the name in column 0, OfficeName in column 1 for lists 2 to 4,
// the record's id (0 for the first row) as the row's tag (Qt::UserRole of
// column 0).
void FillPartyList(QTreeWidget* list, PartyListKind kind);
void FillOwnerList(QTreeWidget* list);
void FillStaffList(QTreeWidget* list);
void FillInquiryList(QTreeWidget* list);
void FillContractorList(QTreeWidget* list);

// The tag of a row filled above.
int PartyListTag(const QTreeWidgetItem* item);

} // namespace q3
