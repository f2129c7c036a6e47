#include "OptionLists.h"
#include "PageEditor.h"
#include "catalogue/DocumentCatalogue.h"
#include "pages/LayoutLoader.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace q3;

namespace {

// Option sets whose trees together hold every node the catalogue can give:
// both styles, every edition, the three owner variants, and for each the
// smallest and the largest document (eight buildings of 20 floors with every
// attachment).
std::vector<DocumentOptions> optionSets()
{
    std::vector<DocumentOptions> out;
    for (const DocumentStyle style : q3test::kStyles) {
        for (const std::optional<Authority> edition : q3test::kEditions) {
            for (int owners : {1, 2, 7}) {
                for (bool largest : {false, true}) {
                    DocumentOptions o;
                    o.PaperStyle = style;
                    q3test::setEdition(o, edition);
                    o.OwnerCount = owners;
                    o.BuildCount = largest ? 8 : 1;
                    for (int b = 1; b <= 8; ++b) {
                        o.setBuildFloor(b, largest ? 20 : 1);
                        o.setAttachPerson(b, largest);
                    }
                    o.BeforeProcess = o.AfterProcess = o.ChangeOutline = largest;
                    o.AttachConfirm = o.AttachOutline = largest;
                    out.push_back(o);
                }
            }
        }
    }
    return out;
}

// The pages the nodes of the trees show, in tree order, each once.
QStringList treePages(const QRegularExpression& keys)
{
    QStringList pages;
    QSet<QString> seen;
    for (const DocumentOptions& o : optionSets()) {
        for (const CatalogueNode& n : BuildDocumentTree(o)) {
            if (!keys.match(n.key).hasMatch())
                continue;
            const QString page = pageNameForKey(n.key);
            if (!page.isEmpty() && !seen.contains(page)) {
                seen.insert(page);
                pages << page;
            }
        }
    }
    return pages;
}

// The page keys of one document group of the tree, in order.
QStringList groupKeys(const DocumentTree& tree, const QString& group)
{
    QStringList keys;
    for (const CatalogueNode& n : tree) {
        if (n.parentKey == group)
            keys << n.key;
    }
    return keys;
}

} // namespace

class TestTreePages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // No node of any tree falls back to the placeholder page.
    void everyNodeHasItsLayout()
    {
        const QStringList pages = treePages(QRegularExpression(QStringLiteral("^[ST]")));
        QVERIFY(pages.size() > 400);
        QStringList missing;
        for (const QString& page : pages) {
            if (!PageLayouts::instance().find(page))
                missing << page;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
    }

    // Every node of the completion notice and the permit application, for
    // every option set, shows its own page.
    void completionAndPermitShowTheirPages()
    {
        const QStringList pages = treePages(QRegularExpression(QStringLiteral("^S0(09|10)")));
        QCOMPARE(pages.size(), 20 + 34);
        q3test::PageEditor editor;
        for (const QString& page : pages)
            QVERIFY2(editor.show(page), qPrintable(page));
    }

    // Two owners, three buildings of 15, 4 and 6 floors, other designers for
    // building 2 only, the minor-change sheet on: the completion notice and the
    // permit application hold these nodes in both styles, each showing its page.
    void workedExampleTree()
    {
        q3test::PageEditor editor;
        DocumentOptions& o = editor.set.options();
        o.OwnerCount = 2;
        o.BuildCount = 3;
        o.setBuildFloor(1, 15);
        o.setBuildFloor(2, 4);
        o.setBuildFloor(3, 6);
        o.setAttachPerson(2, true);
        o.setAttachPerson(3, false);
        o.AttachOutline = true;

        const QStringList notice{"S009001", "S009002", "S009002_2", "S009003", "S009004001", "S009006", "S009007001",
            "S009007002", "S009009"};
        const QStringList permit{"S010001", "S010002", "S010003001", "S010005", "S010006", "S010007", "S010007_2",
            "S010008", "S010010", "S010011"};
        for (const DocumentStyle style : q3test::kStyles) {
            o.PaperStyle = style;
            const DocumentTree tree = BuildDocumentTree(o);
            QStringList n = notice;
            QStringList p = permit;
            if (style == DocumentStyle::PlanNotice) {
                n.removeAll(QStringLiteral("S009003"));
                p.removeAll(QStringLiteral("S010002"));
            }
            QCOMPARE(groupKeys(tree, QStringLiteral("K009")), n);
            QCOMPARE(groupKeys(tree, QStringLiteral("K010")), p);
            for (const QString& key : n + p)
                QVERIFY2(editor.show(pageNameForKey(key)), qPrintable(key + QStringLiteral(" shows no page of its own")));
        }
    }
};

QTEST_MAIN(TestTreePages)
#include "tst_tree_pages.moc"
