#pragma once

#include <QDialog>
#include <QStringList>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace q3 {

// The print page picker "印刷": a copy of one branch of the document tree with
// a check box at every node. On opening every node is checked and the top
// node selected; a click on a node carries the node's state (after the click)
// down to all its descendants, never up; Space toggles the current node alone.
// OK sets Result to Accepted; any other way of closing leaves it Rejected.
class frmChildTree : public QDialog {
    Q_OBJECT
public:
    explicit frmChildTree(QWidget* parent = nullptr);

    // Copies node and its descendants (keys and texts) as the picker's tree:
    // groups with the group picture, expanded; pages with the page picture.
    // Every node starts unchecked.
    void setBranch(const QTreeWidgetItem* node);

    QDialog::DialogCode Result() const { return result_; }
    // What opening does: checks every node and selects the top node.
    void checkAll();
    // Gives every descendant of nodeParent the state fCheck; nodeParent itself
    // keeps its own.
    void SetCheckboxesOfNodeChildren(QTreeWidgetItem* nodeParent, bool fCheck);
    // The keys of the checked nodes, a node before its descendants.
    QStringList GetCheckedNode() const;
    // The keys of every node in the same order, checked or not.
    QStringList GetAllNode() const;

    QTreeWidget* TreeView1() const { return tree_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }
    // The node of key; null when the branch has none.
    QTreeWidgetItem* node(const QString& key) const;
    // Where a node's check box is drawn, in the tree's viewport.
    QRect checkBoxRect(const QTreeWidgetItem* node) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTreeWidget* tree_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
    QDialog::DialogCode result_ = QDialog::Rejected;
    bool activated_ = false;
};

} // namespace q3
