#include "printing/PrintCommandCatalogue.h"

#include "pages/LayoutLoader.h"

namespace q3 {
namespace {

qsizetype indexOfKey(const DocumentTree& tree, const QString& key)
{
    for (qsizetype i = 0; i < tree.size(); ++i) {
        if (tree.at(i).key == key)
            return i;
    }
    return -1;
}

} // namespace

std::optional<PrintNode> PrintNodeOf(const DocumentTree& tree, const QString& key)
{
    const qsizetype at = indexOfKey(tree, key);
    if (at < 0)
        return std::nullopt;
    const int depth = tree.at(at).depth;
    PrintNode node;
    node.key = key;
    node.isRoot = tree.at(at).parentKey.isEmpty();
    node.hasChildren = at + 1 < tree.size() && tree.at(at + 1).depth > depth;
    for (qsizetype i = at - 1; i >= 0 && tree.at(i).depth >= depth; --i) {
        if (tree.at(i).depth == depth) {
            node.previousKey = tree.at(i).key;
            break;
        }
    }
    for (qsizetype i = at + 1; i < tree.size() && tree.at(i).depth >= depth; ++i) {
        if (tree.at(i).depth == depth) {
            node.nextKey = tree.at(i).key;
            break;
        }
    }
    return node;
}

QStringList BranchKeys(const DocumentTree& tree, const QString& key, const QStringList& unchecked)
{
    QStringList keys;
    const qsizetype at = indexOfKey(tree, key);
    if (at < 0)
        return keys;
    const int depth = tree.at(at).depth;
    int skipBelow = -1; // depth of an unchecked node whose branch is being passed over
    for (qsizetype i = at; i < tree.size() && (i == at || tree.at(i).depth > depth); ++i) {
        const CatalogueNode& n = tree.at(i);
        if (skipBelow >= 0 && n.depth > skipBelow)
            continue;
        skipBelow = -1;
        if (unchecked.contains(n.key)) {
            skipBelow = n.depth;
            continue;
        }
        keys << n.key;
    }
    return keys;
}

CataloguePrintHost::CataloguePrintHost(
    const DocumentOptions& options, const FieldValueStore& store, PrintSheetFactory drivers)
    : options_(options)
    , store_(store)
    , drivers_(std::move(drivers))
    , tree_(BuildDocumentTree(options))
    , copies_(LayoutPrintCopies())
{
}

bool CataloguePrintHost::select(const QString& key)
{
    if (indexOfKey(tree_, key) < 0)
        return false;
    selected_ = key;
    return true;
}

std::optional<PrintNode> CataloguePrintHost::selectedNode() const
{
    return PrintNodeOf(tree_, selected_);
}

std::optional<QStringList> CataloguePrintHost::selectPrintPages()
{
    pickerShown_ = true;
    if (pickerCancelled_)
        return std::nullopt;
    return BranchKeys(tree_, selected_, unchecked_);
}

QStringList CataloguePrintHost::allPrintPages()
{
    return BranchKeys(tree_, selected_);
}

std::optional<ShownPage> CataloguePrintHost::currentPage() const
{
    const QString name = pageNameForKey(selected_);
    const PageLayout* layout = name.isEmpty() ? nullptr : PageLayouts::instance().find(name);
    if (!layout)
        return std::nullopt;
    return ShownPage{name, layout->tag};
}

void CataloguePrintHost::setBusy(bool busy)
{
    busy_ = busy;
}

bool CataloguePrintHost::progress(int done, int total)
{
    (void)total;
    return cancelAt_ <= 0 || done < cancelAt_;
}

void CataloguePrintHost::sheetHandedOver(const QString& asked, const QString& drawn)
{
    sheets_ << asked + QLatin1Char('\t') + drawn;
}

} // namespace q3
