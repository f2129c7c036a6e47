#pragma once

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QString>

#include <memory>

class QTreeWidgetItem;

namespace q3 {

class frmMain;
class PageSwitcher;

// The document tree of the main window and the page it shows: fills the tree
// from the catalogue, turns a node click into a page switch and pops up the
// tree's menu after a right-button click.
class DocumentTreeView : public QObject {
    Q_OBJECT
public:
    explicit DocumentTreeView(frmMain& main);
    ~DocumentTreeView() override;

    // Clears the tree and fills it for the current options: the root node
    // (its text from the set's title and change mark), then the catalogue's
    // documents, groups and pages; the root is expanded. The page shown is left.
    void BuildDocumentTree();

    // The program's own click on the root node: shows the root page; no popup.
    void ShowRootPage();

    // A click on node: finishes the entry of the focused field, shows the
    // node's page (none for a group node) and, when the click was made with
    // the right button, pops up the tree's menu.
    void NodeClick(QTreeWidgetItem* node, bool rightButton = false);

    PageSwitcher& pages() { return *pages_; }
    QTreeWidgetItem* findNode(const QString& key) const;

    // The pages kept aside for the next switches.
    static constexpr int KeptPages = 12;

private:
    void showNode(QTreeWidgetItem* node, bool rightButton);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The icon of a node, with its picture when selected; one a pair, made once.
    QIcon nodeIcon(const QString& image, const QString& selectedImage);
    // Builds the pages of the nodes above and below node while idle.
    void prepareNeighbours(QTreeWidgetItem* node);

    frmMain& main_;
    std::unique_ptr<PageSwitcher> pages_;
    QHash<QString, QIcon> icons_;
    bool building_ = false;
    bool pressSwitched_ = false;
    Qt::MouseButton pressButton_ = Qt::NoButton;
};

} // namespace q3
