#include "printing/ui/frmChildTree.h"

#include "masters/ui/PickDialogSupport.h"
#include "platform/ui/Pictures.h"
#include "platform/ui/TreeNodes.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

namespace q3 {
namespace {

// The picker's tree: after a left click on a node (its check box, text or
// picture) the node's state, as the click left it, goes to its descendants.
// Clicks on the expand buttons and key strokes change nothing below.
class PickerTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

    QRect checkRect(const QTreeWidgetItem* item) const
    {
        const QModelIndex index = indexFromItem(item);
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = visualRect(index);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
    }

    frmChildTree* picker = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        pressed_ = event->button() == Qt::LeftButton ? onNode(event->position().toPoint()) : nullptr;
        QTreeWidget::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QTreeWidgetItem* pressed = pressed_;
        pressed_ = nullptr;
        QTreeWidget::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton || !pressed || onNode(event->position().toPoint()) != pressed)
            return;
        if (pressed->childCount() > 0 && picker)
            picker->SetCheckboxesOfNodeChildren(pressed, pressed->checkState(0) == Qt::Checked);
    }

private:
    // The node whose check box, picture or text lies at pos; null on the
    // indentation and the expand buttons.
    QTreeWidgetItem* onNode(const QPoint& pos) const
    {
        QTreeWidgetItem* item = itemAt(pos);
        return item && visualItemRect(item).contains(pos) ? item : nullptr;
    }

    QTreeWidgetItem* pressed_ = nullptr;
};

void copyChildren(const QTreeWidgetItem* from, QTreeWidgetItem* to)
{
    for (int i = 0; i < from->childCount(); ++i) {
        const QTreeWidgetItem* child = from->child(i);
        auto* item = new QTreeWidgetItem(to);
        item->setText(0, child->text(0));
        SetTreeNodeKey(item, TreeNodeKey(child));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        if (child->childCount() > 0) {
            item->setIcon(0, ProgramIcon(QStringLiteral("filelist")));
            copyChildren(child, item);
            item->setExpanded(true);
        } else {
            item->setIcon(0, ProgramIcon(QStringLiteral("fileblue")));
        }
    }
}

void collect(const QTreeWidgetItem* item, bool checkedOnly, QStringList& keys)
{
    if (!checkedOnly || item->checkState(0) == Qt::Checked)
        keys << TreeNodeKey(item);
    for (int i = 0; i < item->childCount(); ++i)
        collect(item->child(i), checkedOnly, keys);
}

QRect twipsRect(const QWidget* w, int left, int top, int width, int height)
{
    return QRect(QPoint(TwipsWidth(w, left), TwipsSize(w, 0, top).height()), TwipsSize(w, width, height));
}

} // namespace

frmChildTree::frmChildTree(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , tree_(new PickerTree(this))
    , cmdOK_(new QPushButton(QStringLiteral("OK"), this))
    , cmdCancel_(new QPushButton(QStringLiteral("キャンセル"), this))
{
    setObjectName(QStringLiteral("frmChildTree"));
    setWindowTitle(QStringLiteral("印刷"));
    static_cast<PickerTree*>(tree_)->picker = this;
    tree_->setObjectName(QStringLiteral("TreeView1"));
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));

    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setRootIsDecorated(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setFrameShape(QFrame::NoFrame);
    tree_->setIconSize(QSize(16, 16));

    setFixedSize(TwipsSize(this, 5100, 6225));
    tree_->setGeometry(twipsRect(this, 60, 60, 4935, 5715));
    cmdOK_->setGeometry(twipsRect(this, 2040, 5820, 1455, 375));
    cmdCancel_->setGeometry(twipsRect(this, 3600, 5820, 1455, 375));
    cmdOK_->setDefault(true);
    cmdOK_->setAutoDefault(true);
    setTabOrder(tree_, cmdOK_);
    setTabOrder(cmdOK_, cmdCancel_);

    connect(cmdOK_, &QPushButton::clicked, this, [this] {
        result_ = QDialog::Accepted;
        accept();
    });
    // Esc and キャンセル both reject: Result stays Rejected.
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void frmChildTree::setBranch(const QTreeWidgetItem* node)
{
    tree_->clear();
    if (!node)
        return;
    auto* top = new QTreeWidgetItem(tree_);
    top->setText(0, node->text(0));
    SetTreeNodeKey(top, TreeNodeKey(node));
    top->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    top->setCheckState(0, Qt::Unchecked);
    top->setIcon(0, ProgramIcon(QStringLiteral("filelist")));
    copyChildren(node, top);
    top->setExpanded(true);
}

void frmChildTree::SetCheckboxesOfNodeChildren(QTreeWidgetItem* nodeParent, bool fCheck)
{
    if (!nodeParent)
        return;
    for (int i = 0; i < nodeParent->childCount(); ++i) {
        QTreeWidgetItem* child = nodeParent->child(i);
        child->setCheckState(0, fCheck ? Qt::Checked : Qt::Unchecked);
        SetCheckboxesOfNodeChildren(child, fCheck);
    }
}

QStringList frmChildTree::GetCheckedNode() const
{
    QStringList keys;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        collect(tree_->topLevelItem(i), true, keys);
    return keys;
}

QStringList frmChildTree::GetAllNode() const
{
    QStringList keys;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        collect(tree_->topLevelItem(i), false, keys);
    return keys;
}

QTreeWidgetItem* frmChildTree::node(const QString& key) const
{
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        if (TreeNodeKey(*it) == key)
            return *it;
    }
    return nullptr;
}

QRect frmChildTree::checkBoxRect(const QTreeWidgetItem* item) const
{
    return static_cast<const PickerTree*>(tree_)->checkRect(item);
}

void frmChildTree::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    checkAll();
    tree_->setFocus(Qt::OtherFocusReason);
}

void frmChildTree::checkAll()
{
    if (QTreeWidgetItem* top = tree_->topLevelItem(0)) {
        top->setCheckState(0, Qt::Checked);
        SetCheckboxesOfNodeChildren(top, true);
        tree_->setCurrentItem(top);
    }
}

} // namespace q3
