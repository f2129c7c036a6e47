#pragma once

#include "catalogue/DocumentCatalogue.h"
#include "printing/PrintCommand.h"

#include <QStringList>

namespace q3 {

// The node of key in tree; none when the tree has no such node.
std::optional<PrintNode> PrintNodeOf(const DocumentTree& tree, const QString& key);

// The keys of key's branch, key first, depth first (a node before its
// descendants), leaving out every key of unchecked and its descendants.
QStringList BranchKeys(const DocumentTree& tree, const QString& key, const QStringList& unchecked = {});

// The print command's host over the catalogue's tree of the options, without
// widgets: a selected key, the picker answered OK with every node checked but
// the unchecked ones (or cancelled), the selected node's page as the page
// shown, print copies from the layouts unless others are given, the driver
// from the factory. It notes what the command showed.
class CataloguePrintHost : public PrintCommandHost {
public:
    CataloguePrintHost(const DocumentOptions& options, const FieldValueStore& store, PrintSheetFactory drivers);

    // False when the tree has no node of key.
    bool select(const QString& key);
    void setUnchecked(const QStringList& keys) { unchecked_ = keys; }
    void setPickerCancelled(bool cancelled) { pickerCancelled_ = cancelled; }
    void setPrintCopies(PrintCopySource copies) { copies_ = std::move(copies); }
    // Cancels the job at this progress step (0: never).
    void setCancelAtStep(int step) { cancelAt_ = step; }

    const DocumentOptions& options() const override { return options_; }
    const FieldValueStore& store() const override { return store_; }
    std::optional<PrintNode> selectedNode() const override;
    std::optional<QStringList> selectPrintPages() override;
    QStringList allPrintPages() override;
    PrintCopySource printCopies() override { return copies_; }
    std::optional<ShownPage> currentPage() const override;
    std::unique_ptr<PrintSheetDriver> createDriver() override { return drivers_ ? drivers_() : nullptr; }
    QObject* owner() override { return nullptr; }
    QRect placeTwips() const override { return place_; }
    void setBusy(bool busy) override;
    bool progress(int done, int total) override;
    void showCannotPrint() override { cannotPrint_ = true; }
    void sheetHandedOver(const QString& asked, const QString& drawn) override;

    void setPlaceTwips(const QRect& place) { place_ = place; }
    const DocumentTree& tree() const { return tree_; }
    bool pickerShown() const { return pickerShown_; }
    bool cannotPrintShown() const { return cannotPrint_; }
    bool busy() const { return busy_; }
    // One line "ASKED\tDRAWN" per sheet handed over, in order.
    const QStringList& sheets() const { return sheets_; }

private:
    DocumentOptions options_;
    const FieldValueStore& store_;
    PrintSheetFactory drivers_;
    DocumentTree tree_;
    QString selected_;
    QStringList unchecked_;
    bool pickerCancelled_ = false;
    PrintCopySource copies_;
    int cancelAt_ = 0;
    QRect place_;
    bool pickerShown_ = false;
    bool cannotPrint_ = false;
    bool busy_ = false;
    QStringList sheets_;
};

} // namespace q3
