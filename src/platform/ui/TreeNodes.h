#pragma once

#include <QString>
#include <QTreeWidgetItem>

namespace q3 {

// The key a tree's item stands for (a node of the document tree, or its copy
// in the print picker), held as the item's data in column 0.
inline constexpr int TreeNodeKeyRole = Qt::UserRole;

// The key of item; "" for none.
inline QString TreeNodeKey(const QTreeWidgetItem* item)
{
    return item ? item->data(0, TreeNodeKeyRole).toString() : QString();
}

inline void SetTreeNodeKey(QTreeWidgetItem* item, const QString& key)
{
    item->setData(0, TreeNodeKeyRole, key);
}

} // namespace q3
