#include "app/ui/DocumentTreeView.h"

#include "app/ui/frmMain.h"
#include "catalogue/DocumentCatalogue.h"
#include "pages/ui/PageSwitcher.h"
#include "platform/ui/Pictures.h"
#include "platform/ui/TreeNodes.h"

#include <QCursor>
#include <QHash>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeWidget>

namespace q3 {
DocumentTreeView::DocumentTreeView(frmMain& main)
    : QObject(&main)
    , main_(main)
    , pages_(std::make_unique<PageSwitcher>(
          main.document(), [&main](QWidget* page, int w, int h) { main.setPage(page, w, h); }, main.fieldContext(),
          KeptPages))
{
    QTreeWidget* tree = main_.tree();
    tree->viewport()->installEventFilter(this);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);

    // A press selects the node under the pointer: that selection is the click.
    // Arrow keys select too, and show the page as a click does.
    connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (building_ || !current)
            return;
        pressSwitched_ = true;
        NodeClick(current, false);
    });
    // A click on the node already selected shows its page again.
    connect(tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (!pressSwitched_)
            NodeClick(item, false);
        pressSwitched_ = false;
    });
    connect(tree, &QTreeWidget::customContextMenuRequested, this, [this, tree](const QPoint& pos) {
        if (pressButton_ != Qt::RightButton)
            return;
        QTreeWidgetItem* item = tree->itemAt(pos);
        if (!item)
            return;
        if (!pressSwitched_)
            NodeClick(item, false);
        pressSwitched_ = false;
        main_.mnuPopup()->popup(tree->viewport()->mapToGlobal(pos));
    });
}

DocumentTreeView::~DocumentTreeView() = default;

bool DocumentTreeView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        pressButton_ = static_cast<QMouseEvent*>(event)->button();
        pressSwitched_ = false;
    }
    return QObject::eventFilter(watched, event);
}

QTreeWidgetItem* DocumentTreeView::findNode(const QString& key) const
{
    QTreeWidget* tree = main_.tree();
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (TreeNodeKey(*it) == key)
            return *it;
    }
    return nullptr;
}

void DocumentTreeView::BuildDocumentTree()
{
    QTreeWidget* tree = main_.tree();
    building_ = true;
    tree->clear();

    QHash<QString, QTreeWidgetItem*> byKey;
    for (const CatalogueNode& node : q3::BuildDocumentTree(main_.document().options())) {
        QTreeWidgetItem* item = nullptr;
        if (node.parentKey.isEmpty()) {
            item = new QTreeWidgetItem(tree);
        } else {
            QTreeWidgetItem* parent = byKey.value(node.parentKey);
            if (!parent)
                continue;
            item = new QTreeWidgetItem(parent);
        }
        item->setText(0, node.caption);
        SetTreeNodeKey(item, node.key);
        item->setIcon(0, nodeIcon(node.image, node.selectedImage));
        byKey.insert(node.key, item);
    }
    if (QTreeWidgetItem* root = tree->topLevelItem(0)) {
        root->setText(0, main_.document().rootText());
        root->setExpanded(true);
    }
    building_ = false;
}

QIcon DocumentTreeView::nodeIcon(const QString& image, const QString& selectedImage)
{
    const QString key = image + QLatin1Char('/') + selectedImage;
    auto it = icons_.constFind(key);
    if (it == icons_.cend()) {
        QIcon icon = ProgramIcon(image);
        if (selectedImage != image)
            icon.addPixmap(ProgramIcon(selectedImage).pixmap(16), QIcon::Selected);
        it = icons_.insert(key, icon);
    }
    return *it;
}

void DocumentTreeView::ShowRootPage()
{
    QTreeWidget* tree = main_.tree();
    QTreeWidgetItem* root = tree->topLevelItem(0);
    if (!root)
        return;
    building_ = true;
    tree->setCurrentItem(root);
    building_ = false;
    // The set shown may be a new one (New, Open): the page that goes has
    // nothing to finish into it.
    showNode(root, false);
}

void DocumentTreeView::NodeClick(QTreeWidgetItem* node, bool rightButton)
{
    if (!node)
        return;
    main_.CompleteFieldEntry();
    showNode(node, rightButton);
}

void DocumentTreeView::showNode(QTreeWidgetItem* node, bool rightButton)
{
    pages_->ChangeSubForm(pageNameForKey(TreeNodeKey(node)));
    prepareNeighbours(node);
    if (rightButton)
        main_.mnuPopup()->popup(QCursor::pos());
}

void DocumentTreeView::prepareNeighbours(QTreeWidgetItem* node)
{
    QTreeWidget* tree = main_.tree();
    QStringList names;
    // The nearest nodes with a page on either side, in the order shown.
    for (QTreeWidgetItem* next : {tree->itemBelow(node), tree->itemAbove(node)}) {
        const bool down = next == tree->itemBelow(node);
        for (; next; next = down ? tree->itemBelow(next) : tree->itemAbove(next)) {
            const QString name = pageNameForKey(TreeNodeKey(next));
            if (!name.isEmpty()) {
                names.append(name);
                break;
            }
        }
    }
    pages_->prepare(names);
}

} // namespace q3
