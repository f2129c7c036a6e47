#include "app/ui/PrintCommandHost.h"

#include "app/ui/DocumentTreeView.h"
#include "app/ui/frmMain.h"
#include "pages/ui/PageSwitcher.h"
#include "pages/ui/SubForm.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TreeNodes.h"
#include "printing/ui/PrintFonts.h"
#include "printing/ui/frmChildTree.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProgressDialog>
#include <QTreeWidget>

#include <cmath>

namespace q3 {
namespace {

PrintSheetFactory& factoryForTests()
{
    static PrintSheetFactory f;
    return f;
}

QTreeWidgetItem* sibling(QTreeWidgetItem* item, int step)
{
    QTreeWidgetItem* parent = item->parent();
    QTreeWidget* tree = item->treeWidget();
    const int at = parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    const int other = at + step;
    if (other < 0 || other >= count)
        return nullptr;
    return parent ? parent->child(other) : tree->topLevelItem(other);
}

} // namespace

MainPrintHost::MainPrintHost(frmMain& main, PrintSheetFactory drivers)
    : main_(main)
    , drivers_(std::move(drivers))
{
    // The faces are prepared while the pages are chosen and collected.
    preparePrintFaces(&main_);
}

MainPrintHost::~MainPrintHost()
{
    setBusy(false);
    progressDone();
}

const DocumentOptions& MainPrintHost::options() const
{
    return main_.document().options();
}

const FieldValueStore& MainPrintHost::store() const
{
    return main_.document().data();
}

std::optional<PrintNode> MainPrintHost::selectedNode() const
{
    QTreeWidgetItem* item = main_.tree()->currentItem();
    if (!item)
        return std::nullopt;
    PrintNode node;
    node.key = TreeNodeKey(item);
    node.isRoot = item->parent() == nullptr;
    node.hasChildren = item->childCount() > 0;
    node.previousKey = TreeNodeKey(sibling(item, -1));
    node.nextKey = TreeNodeKey(sibling(item, 1));
    return node;
}

std::optional<QStringList> MainPrintHost::selectPrintPages()
{
    frmChildTree picker(&main_);
    picker.setBranch(main_.tree()->currentItem());
    const QDialog::DialogCode result = pickerAnswer_ ? pickerAnswer_(picker) : (picker.exec(), picker.Result());
    if (result != QDialog::Accepted)
        return std::nullopt;
    return picker.GetCheckedNode();
}

QStringList MainPrintHost::allPrintPages()
{
    frmChildTree picker(&main_);
    picker.setBranch(main_.tree()->currentItem());
    return picker.GetAllNode();
}

PrintCopySource MainPrintHost::printCopies()
{
    return LayoutPrintCopies();
}

std::optional<ShownPage> MainPrintHost::currentPage() const
{
    const SubForm* page = main_.documentTree().pages().CurrentPage();
    if (!page)
        return std::nullopt;
    return ShownPage{page->pageName(), page->InnerTag()};
}

std::unique_ptr<PrintSheetDriver> MainPrintHost::createDriver()
{
    return drivers_ ? drivers_() : nullptr;
}

QObject* MainPrintHost::owner()
{
    return &main_;
}

QRect MainPrintHost::placeTwips() const
{
    const QRect r = main_.frameGeometry();
    const double tx = main_.twipsPerPixelX();
    const double ty = main_.twipsPerPixelY();
    const auto tw = [](double v) { return int(std::lround(v)); };
    return QRect(tw(r.x() * tx), tw(r.y() * ty), tw(r.width() * tx), tw(r.height() * ty));
}

void MainPrintHost::setBusy(bool busy)
{
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool MainPrintHost::progress(int done, int total)
{
    if (!progress_) {
        progress_ = new QProgressDialog(
            QStringLiteral("印刷の準備をしています..."), QStringLiteral("キャンセル"), 0, total, &main_);
        progress_->setObjectName(QStringLiteral("frmPrintProgress"));
        progress_->setWindowTitle(QStringLiteral("印刷"));
        progress_->setWindowModality(Qt::WindowModal);
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
        // Shown only when the job looks like taking more than a second.
        progress_->setMinimumDuration(1000);
        progress_->setValue(0);
    }
    if (progress_->maximum() != total)
        progress_->setMaximum(total);
    progress_->setValue(done);
    return !progress_->wasCanceled();
}

void MainPrintHost::progressDone()
{
    if (progress_) {
        progress_->close();
        delete progress_;
    }
}

void MainPrintHost::showCannotPrint()
{
    MessageBox::show(&main_, QStringLiteral("印刷できません"), MessageBox::Buttons::Ok, MessageBox::Icon::Critical);
}

void MainPrintHost::showPicturesLeftOut(const QStringList& pictures)
{
    MessageBox::show(&main_, QStringLiteral("次の画像は印刷できませんでした。\n") + pictures.join(QLatin1Char('\n')),
        MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
}

void MainPrintHost::sheetHandedOver(const QString& asked, const QString& drawn)
{
    if (onSheet)
        onSheet(asked, drawn);
}

void setPrintSheetFactoryForTests(PrintSheetFactory drivers)
{
    factoryForTests() = std::move(drivers);
}

PrintOutcome mnuFilePrint_Click(frmMain& main, const PrintSheetFactory& drivers)
{
    main.CompleteFieldEntry();
    MainPrintHost host(main, factoryForTests() ? factoryForTests() : drivers);
    return RunPrintCommand(host);
}

void InstallPrintCommand(frmMain& main, PrintSheetFactory drivers)
{
    QAction* print = main.mnuFilePrint();
    QAction* popupPrint = main.mnuPopupPrint();
    for (QAction* item : {print, popupPrint}) {
        if (item)
            QObject::connect(item, &QAction::triggered, &main, [&main, drivers] { mnuFilePrint_Click(main, drivers); });
    }
    // Every node but the root prints; the items follow the current node,
    // whether it was clicked, reached by the keyboard or set by the program.
    const auto follow = [&main, print, popupPrint](QTreeWidgetItem* current) {
        const bool enabled = current && current->parent();
        main.enableCommand(print, enabled);
        if (popupPrint)
            popupPrint->setEnabled(enabled);
        if (main.mnuPopup())
            main.mnuPopup()->setEnabled(enabled);
    };
    QObject::connect(main.tree(), &QTreeWidget::currentItemChanged, &main, follow);
    follow(main.tree()->currentItem());
}

} // namespace q3
