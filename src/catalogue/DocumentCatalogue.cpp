#include "catalogue/DocumentCatalogue.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace q3 {
namespace {

// Three-digit number of a key: 1 → "001", 15 → "015".
QString three(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// One full-width digit: 1 → "１".
QString fullWidth(int digit)
{
    return QString(QChar(0xFF10 + digit));
}

// Adds nodes the way the tree view does: a node whose key is already in the
// tree, or whose parent is not, is left out without a report (so are its
// children, whose own adds then fail).
class TreeBuilder {
public:
    explicit TreeBuilder(DocumentTree* tree)
        : tree_(tree)
    {
        tree_->reserve(400);
    }

    void add(CatalogueNode::Kind kind, const QString& parent, const QString& key, const QString& caption)
    {
        if (depthOf_.contains(key))
            return;
        int depth = 0;
        if (kind != CatalogueNode::Root) {
            const auto it = depthOf_.constFind(parent);
            if (it == depthOf_.constEnd())
                return;
            depth = it.value() + 1;
        }
        CatalogueNode node;
        node.kind = kind;
        node.depth = depth;
        node.key = key;
        node.parentKey = kind == CatalogueNode::Root ? QString() : parent;
        node.caption = caption;
        switch (kind) {
        case CatalogueNode::Root:
            node.image = node.selectedImage = QStringLiteral("bookopen");
            break;
        case CatalogueNode::Document:
        case CatalogueNode::Building:
            node.image = node.selectedImage = QStringLiteral("filelist");
            break;
        case CatalogueNode::Page:
            node.image = QStringLiteral("filewhite");
            node.selectedImage = QStringLiteral("fileblue");
            break;
        }
        depthOf_.insert(key, depth);
        tree_->append(node);
    }

private:
    DocumentTree* tree_;
    QHash<QString, int> depthOf_;
};

// What the rows of the catalogue read, worked out once per build. In the
// 計画通知 style the edition is empty and the owner count is not read.
class Catalogue {
public:
    Catalogue(const DocumentOptions& options, TreeBuilder& builder)
        : o_(options)
        , b_(builder)
        , confirm_(options.PaperStyle == DocumentStyle::Confirmation)
        , edition_(editionPrefix(options))
        , variant_(ownerVariant(options))
        , root_(rootKey(options))
        , otherOwners_(confirm_ && options.OwnerCount >= 2)
        , buildings_(std::clamp(options.BuildCount, 0, DocumentOptions::MaxBuildings))
    {
    }

    // 確認申請 style: every document, the plan summary K003 included.
    void buildConfirmStyle()
    {
        powerOfAttorney();
        application();
        planSummary();
        commonDocuments();
    }

    // 計画通知 style: the same documents without the plan summary.
    void buildPlanStyle()
    {
        powerOfAttorney();
        application();
        commonDocuments();
    }

private:
    // K004 to K010, in this order, in both styles.
    void commonDocuments()
    {
        constructionNotice();
        demolitionNotice();
        planChange();
        interimInspection();
        completionInspection();
        completionNotice();
        permit();
    }

    // 委任状: one page under the root.
    void powerOfAttorney()
    {
        AddPageNode(root_, confirm_ ? edition(QStringLiteral("S001") + variant_, u"TON") : QStringLiteral("S001_1"),
            QStringLiteral("委任状"));
    }

    // K002 確認申請書 / 計画通知書, with one group per building.
    void application()
    {
        const QString k = QStringLiteral("K002");
        group(k, confirm_ ? QStringLiteral("確認申請書") : QStringLiteral("計画通知書"));
        AddPageNode(k, confirm_ ? edition(QStringLiteral("S002001") + variant_, u"O") : QStringLiteral("T002001"),
            QStringLiteral("第一面"));
        if (edition_ == u"N")
            AddPageNode(k, QStringLiteral("SN002001002"), QStringLiteral("第一面（裏面）"));
        AddPageNode(k, edition(QStringLiteral("S002002"), u"TO"), QStringLiteral("第二面"));
        AddPageNode(k, edition(QStringLiteral("S002002_2"), u"TO"), QStringLiteral("第二面：続き"));
        if (otherOwners_)
            AddPageNode(k, QStringLiteral("S002003"), QStringLiteral("第二面別紙：他の建築主"));
        otherDesigners(k, QStringLiteral("S002004"), QStringLiteral("第二面別紙"), true);
        AddPageNode(k, edition(QStringLiteral("S002006"), u"O"), QStringLiteral("第三面"));
        for (int i = 1; i <= buildings_; ++i) {
            const QString c = buildingCode(i);
            const QString g = k + c;
            const int f = floors(i);
            b_.add(CatalogueNode::Building, k, g, QStringLiteral("棟") + QString::number(i));
            AddPageNode(g, edition(QStringLiteral("S002") + c + QStringLiteral("001"), u"O"), QStringLiteral("第四面"));
            if (f >= 7) {
                AddPageNode(g, QStringLiteral("S002") + c + QStringLiteral("002"), QStringLiteral("第四面別紙"));
                if (edition_ == u"O")
                    AddPageNode(g, QStringLiteral("SO002") + c + QStringLiteral("002002"),
                        QStringLiteral("第四面別紙（裏面）"));
            }
            for (int j = 1; j <= f; ++j)
                AddPageNode(g, QStringLiteral("S002") + c + three(j + 2),
                    QStringLiteral("第五面(") + QString::number(j) + QLatin1Char(')'));
        }
    }

    // K003 建築計画概要書 (確認申請 style only).
    void planSummary()
    {
        const QString k = QStringLiteral("K003");
        group(k, QStringLiteral("建築計画概要書"));
        AddPageNode(k, QStringLiteral("S003001"), QStringLiteral("第一面"));
        AddPageNode(k, edition(QStringLiteral("S003001_2"), u"O"), QStringLiteral("第一面：続き"));
        if (otherOwners_)
            AddPageNode(k, QStringLiteral("S003002"), QStringLiteral("第一面別紙：他の建築主"));
        otherDesigners(k, QStringLiteral("S003003"), QStringLiteral("第一面別紙"), true);
        AddPageNode(k, edition(QStringLiteral("S003005"), u"O"), QStringLiteral("第二面"));
        AddPageNode(k, QStringLiteral("S003006"), QStringLiteral("第三面"));
        if (edition_ == u"T" || edition_ == u"O")
            AddPageNode(k, edition(QStringLiteral("S003007"), u"TO"), QStringLiteral("第四面"));
    }

    // K004 建築工事届: one third face per building.
    void constructionNotice()
    {
        const QString k = QStringLiteral("K004");
        group(k, QStringLiteral("建築工事届"));
        AddPageNode(k, QStringLiteral("S004001"), QStringLiteral("第一面"));
        AddPageNode(k, edition(QStringLiteral("S004002"), u"B"), QStringLiteral("第二面"));
        if (buildings_ >= 4)
            AddPageNode(k, edition(QStringLiteral("S004002001"), u"B"), QStringLiteral("第二面：別紙"));
        AddPageNode(k, edition(QStringLiteral("S004003001"), u"TNB"), QStringLiteral("第三面"));
        for (int i = 2; i <= buildings_; ++i)
            AddPageNode(k, edition(QStringLiteral("S004003") + three(i), u"TNB"),
                QStringLiteral("第三面(") + QString::number(i) + QLatin1Char(')'));
        AddPageNode(k, QStringLiteral("S004006"), QStringLiteral("第四面"));
    }

    // K005 建築物除却届.
    void demolitionNotice()
    {
        const QString k = QStringLiteral("K005");
        group(k, QStringLiteral("建築物除却届"));
        AddPageNode(k, QStringLiteral("S005001"), QStringLiteral("第一面"));
        AddPageNode(k, QStringLiteral("S005002"), QStringLiteral("第二面"));
    }

    // K006 計画変更確認申請書 / 計画変更通知書.
    void planChange()
    {
        const QString k = QStringLiteral("K006");
        group(k, confirm_ ? QStringLiteral("計画変更確認申請書") : QStringLiteral("計画変更通知書"));
        AddPageNode(k, confirm_ ? edition(QStringLiteral("S006001"), u"O") : QStringLiteral("T006001"),
            QStringLiteral("第一面"));
        if (edition_ == u"N")
            AddPageNode(k, QStringLiteral("SN006001002"), QStringLiteral("第一面（裏面）"));
    }

    // K007 中間検査申請書 / 特定工程工事終了通知書.
    void interimInspection()
    {
        const QString k = QStringLiteral("K007");
        group(k, confirm_ ? QStringLiteral("中間検査申請書") : QStringLiteral("特定工程工事終了通知書"));
        AddPageNode(k, QStringLiteral("S007001"), QStringLiteral("第一面"));
        AddPageNode(k, edition(QStringLiteral("S007002"), u"T"), QStringLiteral("第二面"));
        AddPageNode(k, edition(QStringLiteral("S007002_2"), u"T"), QStringLiteral("第二面：続き"));
        if (otherOwners_)
            AddPageNode(k, QStringLiteral("S007003"), QStringLiteral("第二面別紙：他の建築主"));
        otherDesigners(k, QStringLiteral("S007004"), QStringLiteral("第二面別紙"), true);
        AddPageNode(k, QStringLiteral("S007006"), QStringLiteral("第三面"));
        if (o_.BeforeProcess)
            AddPageNode(k, QStringLiteral("S007007"), QStringLiteral("第三面別紙：今回申請以前の検査過程"));
        if (o_.AfterProcess)
            AddPageNode(k, QStringLiteral("S007008"), QStringLiteral("第三面別紙：今回申請以降の検査過程"));
        if (o_.ChangeOutline)
            AddPageNode(k, QStringLiteral("S007009"), QStringLiteral("第三面別紙：軽微な変更の概要"));
        AddPageNode(k, QStringLiteral("S007010"), QStringLiteral("第四面"));
    }

    // K008 完了検査申請書 / 工事完了通知書（第十三号様式）.
    void completionInspection()
    {
        const QString k = QStringLiteral("K008");
        group(k, confirm_ ? QStringLiteral("完了検査申請書") : QStringLiteral("工事完了通知書（第十三号様式）"));
        AddPageNode(k, QStringLiteral("S008001"), QStringLiteral("第一面"));
        AddPageNode(k, edition(QStringLiteral("S008002"), u"T"), QStringLiteral("第二面"));
        AddPageNode(k, edition(QStringLiteral("S008002_2"), u"T"), QStringLiteral("第二面：続き"));
        if (otherOwners_)
            AddPageNode(k, QStringLiteral("S008003"), QStringLiteral("第二面別紙：他の建築主"));
        otherDesigners(k, QStringLiteral("S008004"), QStringLiteral("第二面別紙"), true);
        AddPageNode(k, QStringLiteral("S008006"), QStringLiteral("第三面"));
        if (o_.AttachConfirm)
            AddPageNode(k, QStringLiteral("S008007"), QStringLiteral("第三面別紙：他の検査過程"));
        if (o_.AttachOutline)
            AddPageNode(k, QStringLiteral("S008008"), QStringLiteral("第三面別紙：軽微な変更の概要"));
        AddPageNode(k, QStringLiteral("S008009"), QStringLiteral("第四面"));
    }

    // K009 工事完了届 / 工事完了通知書（第十四号様式）.
    void completionNotice()
    {
        const QString k = QStringLiteral("K009");
        group(k, confirm_ ? QStringLiteral("工事完了届") : QStringLiteral("工事完了通知書（第十四号様式）"));
        AddPageNode(k, QStringLiteral("S009001"), QStringLiteral("第一面"));
        AddPageNode(k, QStringLiteral("S009002"), QStringLiteral("第二面"));
        AddPageNode(k, QStringLiteral("S009002_2"), QStringLiteral("第二面：続き"));
        if (otherOwners_)
            AddPageNode(k, QStringLiteral("S009003"), QStringLiteral("第二面別紙：他の建築主"));
        otherDesigners(k, QStringLiteral("S009004"), QStringLiteral("第二面別紙"), false);
        AddPageNode(k, QStringLiteral("S009006"), QStringLiteral("第三面"));
        for (int i = 2; i <= buildings_; ++i)
            AddPageNode(k, QStringLiteral("S009007") + three(i - 1), QStringLiteral("第三面別紙") + fullWidth(i - 1));
        if (o_.AttachOutline)
            AddPageNode(k, QStringLiteral("S009009"),
                confirm_ ? QStringLiteral("第三面：軽微な変更の概要") : QStringLiteral("第三面別紙：軽微な変更の概要"));
    }

    // K010 許可申請書: a third face per building, with floor-area sheets by its floors.
    void permit()
    {
        const QString k = QStringLiteral("K010");
        group(k, QStringLiteral("許可申請書"));
        AddPageNode(k, QStringLiteral("S010001"), QStringLiteral("第一面"));
        if (otherOwners_)
            AddPageNode(k, QStringLiteral("S010002"), QStringLiteral("第一面：他の申請者"));
        otherDesigners(k, QStringLiteral("S010003"), QStringLiteral("第一面別紙"), false);
        AddPageNode(k, QStringLiteral("S010005"), QStringLiteral("第二面"));
        AddPageNode(k, QStringLiteral("S010006"), QStringLiteral("第三面"));
        if (o_.buildFloor(1) >= 6)
            AddPageNode(k, QStringLiteral("S010007"), QStringLiteral("第三面別紙：階別床面積"));
        if (o_.buildFloor(1) >= 14)
            AddPageNode(k, QStringLiteral("S010007_2"), QStringLiteral("第三面別紙：階別床面積：続き"));
        // Sheet of the third face of buildings 2 to 8; its floor-area sheet is the next number.
        static constexpr std::array<int, 7> kThirdFace{8, 10, 17, 19, 21, 23, 25};
        for (int i = 2; i <= buildings_; ++i) {
            const int p = kThirdFace.at(static_cast<size_t>(i - 2));
            const QString face = QStringLiteral("第三面(") + QString::number(i) + QLatin1Char(')');
            const int f = o_.buildFloor(i);
            AddPageNode(k, QStringLiteral("S010") + three(p), face);
            if (f >= 6)
                AddPageNode(k, QStringLiteral("S010") + three(p + 1), face + QStringLiteral("別紙：階別床面積"));
            if (f >= 14)
                AddPageNode(k, QStringLiteral("S010") + three(p + 1) + QStringLiteral("_2"),
                    face + QStringLiteral("別紙：階別床面積：続き"));
        }
    }

    // The sheets of other designers etc. of buildings 2 to BuildCount whose
    // AttachPerson flag is on; the key carries the building number less one.
    void otherDesigners(const QString& parent, const QString& prefix, const QString& sheet, bool continuation)
    {
        for (int i = 2; i <= buildings_; ++i) {
            if (!o_.attachPerson(i))
                continue;
            const QString key = prefix + three(i - 1);
            const QString caption = sheet + QStringLiteral("：他の設計者等(棟") + QString::number(i) + QLatin1Char(')');
            AddPageNode(parent, key, caption);
            if (continuation)
                AddPageNode(parent, key + QStringLiteral("_2"), caption + QStringLiteral("：続き"));
        }
    }

    // The plain key, or its edition page ("S" + letter + the rest) when the
    // edition in force is one of the letters that this sheet has a page for.
    QString edition(const QString& plain, QStringView letters) const
    {
        if (!edition_.isEmpty() && letters.contains(edition_.at(0)))
            return QLatin1Char('S') + edition_ + plain.mid(1);
        return plain;
    }

    int floors(int building) const { return std::min(o_.buildFloor(building), int(DocumentOptions::MaxFloors)); }

    void group(const QString& key, const QString& caption) { b_.add(CatalogueNode::Document, root_, key, caption); }
    void AddPageNode(const QString& parent, const QString& key, const QString& caption)
    {
        b_.add(CatalogueNode::Page, parent, key, caption);
    }

    const DocumentOptions& o_;
    TreeBuilder& b_;
    const bool confirm_;
    const QString edition_;
    const QString variant_;
    const QString root_;
    const bool otherOwners_;
    const int buildings_;
};

// The catalogue of the 確認申請 style under the root.
void BuildConfirmTree(TreeBuilder& builder, const DocumentOptions& options)
{
    Catalogue(options, builder).buildConfirmStyle();
}

// The catalogue of the 計画通知 style under the root.
void BuildPlanTree(TreeBuilder& builder, const DocumentOptions& options)
{
    Catalogue(options, builder).buildPlanStyle();
}

} // namespace

DocumentTree BuildDocumentTree(const DocumentOptions& options)
{
    DocumentTree tree;
    TreeBuilder builder(&tree);
    builder.add(CatalogueNode::Root, QString(), rootKey(options), QStringLiteral("(無題)"));
    if (options.PaperStyle == DocumentStyle::Confirmation)
        BuildConfirmTree(builder, options);
    else
        BuildPlanTree(builder, options);
    return tree;
}

QString rootKey(const DocumentOptions& options)
{
    if (options.PaperStyle != DocumentStyle::Confirmation || options.OwnerCount == 1)
        return QStringLiteral("S000");
    if (options.OwnerCount >= 2 && options.OwnerCount <= 6)
        return QStringLiteral("S000_1");
    return QStringLiteral("S000_2");
}

QString editionPrefix(const DocumentOptions& options)
{
    if (options.PaperStyle != DocumentStyle::Confirmation || !options.ConfirmLimit)
        return QString();
    switch (options.ConfirmPref) {
    case Authority::Tokyo:
        return QStringLiteral("T");
    case Authority::Osaka:
        return QStringLiteral("O");
    case Authority::Nagoya:
        return QStringLiteral("N");
    case Authority::Kobe:
        return QStringLiteral("B");
    default:
        return QString();
    }
}

QString ownerVariant(const DocumentOptions& options)
{
    if (options.OwnerCount == 1)
        return QStringLiteral("_1");
    if (options.OwnerCount >= 2 && options.OwnerCount <= 6)
        return QStringLiteral("_2");
    return QStringLiteral("_3");
}

QString buildingCode(int building)
{
    static constexpr std::array<int, DocumentOptions::MaxBuildings> kCodes{7, 8, 9, 15, 16, 17, 18, 19};
    if (building < 1 || building > DocumentOptions::MaxBuildings)
        return QString();
    return three(kCodes.at(static_cast<size_t>(building - 1)));
}

QString pageNameForKey(const QString& key)
{
    if (key.isEmpty() || key.front() == QLatin1Char('K') || key.front() == QLatin1Char('k'))
        return QString();
    if (key.front() == QLatin1Char('T'))
        return QStringLiteral("Pln") + key.mid(1);
    return QStringLiteral("Sub") + key.mid(1);
}

} // namespace q3
