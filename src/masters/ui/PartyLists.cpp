#include "masters/ui/PartyLists.h"

#include <QTreeWidget>

namespace q3 {

void FillPartyList(QTreeWidget* list, PartyListKind kind)
{
    if (!list)
        return;
    list->clear();
    const bool secondColumn = kind != PartyListKind::Owner;
    QList<QTreeWidgetItem*> items;
    for (const PartyListRow& row : PartyListRows(kind)) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, row.text);
        if (secondColumn)
            item->setText(1, row.second);
        item->setData(0, Qt::UserRole, row.tag);
        items.append(item);
    }
    list->addTopLevelItems(items);
}

void FillOwnerList(QTreeWidget* list)
{
    FillPartyList(list, PartyListKind::Owner);
}

void FillStaffList(QTreeWidget* list)
{
    FillPartyList(list, PartyListKind::Staff);
}

void FillInquiryList(QTreeWidget* list)
{
    FillPartyList(list, PartyListKind::Inquiry);
}

void FillContractorList(QTreeWidget* list)
{
    FillPartyList(list, PartyListKind::Contractor);
}

int PartyListTag(const QTreeWidgetItem* item)
{
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

} // namespace q3
