#pragma once

#include "app/DocumentOptions.h"

#include <QList>
#include <QString>

namespace q3 {

// One node of the document tree. A tree is a flat list in tree order: every
// parent stands before its children, siblings stand in the order they are
// shown, and depth says how far below the root a node hangs. Filling a
// QTreeWidget is one pass: the parent of a node of depth d is the last node
// seen of depth d - 1 (parentKey names it as well).
struct CatalogueNode {
    enum Kind {
        Root, // the project; shows the root page of its key
        Document, // group "K" + document number; shows no page
        Building, // group "K002" + building code; shows no page
        Page, // one sheet; shows the page of its key (pageNameForKey)
    };

    Kind kind = Page;
    int depth = 0; // 0 the root, 1 the 委任状 and the document groups, ...
    QString key; // unique within one tree, compared exactly
    QString parentKey; // "" for the root
    QString caption; // the root's is "(無題)" until the work title replaces it
    QString image; // image-list key: "bookopen", "filelist" or "filewhite"
    QString selectedImage; // image-list key while selected: "bookopen", "filelist" or "fileblue"

    bool operator==(const CatalogueNode&) const = default;
};

using DocumentTree = QList<CatalogueNode>;

// The whole document tree of the options: the root node, then the catalogue of
// the 確認申請 style or of the 計画通知 style.
// Reads the options only; values outside their ranges never yield a building
// beyond 8 or a floor beyond 20.
DocumentTree BuildDocumentTree(const DocumentOptions& options);

// "S000", "S000_1" (2 to 6 owners) or "S000_2" (any other count); always
// "S000" in the 計画通知 style.
QString rootKey(const DocumentOptions& options);

// The authority edition letter of the 確認申請 style: "T", "O", "N" or "B" for
// the authorities Tokyo, Osaka, Nagoya and Kobe while ConfirmLimit is on; ""
// otherwise and in the 計画通知 style.
QString editionPrefix(const DocumentOptions& options);

// The suffix of the sheets that depend on the owner count (確認申請 style):
// "_1" for one owner, "_2" for 2 to 6, "_3" for more.
QString ownerVariant(const DocumentOptions& options);

// The sheet number of building 1..8 in document 002 ("007", "008", "009",
// "015" … "019"); "" for any other number.
QString buildingCode(int building);

// The page a node key shows: "Pln" + the key without its first letter for a
// key beginning "T", "" for a group key (beginning "K" or "k") or an empty key,
// "Sub" + the key without its first letter for any other.
QString pageNameForKey(const QString& key);

} // namespace q3
