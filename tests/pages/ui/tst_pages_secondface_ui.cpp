#include "PageEditor.h"
#include "app/DocumentSet.h"
#include "catalogue/DocumentCatalogue.h"
#include "fields/ui/FieldWiring.h"
#include "pages/ui/PageSwitcher.h"
#include "pages/ui/SubForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace q3;

namespace {

// The page the document tree shows for the node with that caption.
QString pageOfNode(const DocumentOptions& options, const QString& caption)
{
    for (const CatalogueNode& n : BuildDocumentTree(options)) {
        if (n.kind == CatalogueNode::Page && n.caption == caption)
            return pageNameForKey(n.key);
    }
    return QString();
}

// A document set with its field services and a window showing its pages.
using Editor = q3test::PageEditor;

} // namespace

class TestPagesSecondFaceUi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void designerNameIsOneValue();
    void buildingNumberIsACopy();
};

// The representative designer typed on the second face: read-only on the
// root page, editable on the Tokyo and Osaka faces, one value in the store.
void TestPagesSecondFaceUi::designerNameIsOneValue()
{
    Editor editor;
    const QString name = QStringLiteral("設計一郎");
    QCOMPARE(pageOfNode(editor.set.options(), QStringLiteral("第二面")), QStringLiteral("Sub002002"));
    QVERIFY(editor.show(QStringLiteral("Sub002002")));
    QVERIFY(editor.typeText(QStringLiteral("S000008"), name));
    QVERIFY(editor.typeText(QStringLiteral("S000009"), QStringLiteral("一設計事務所")));
    QCOMPARE(editor.set.readField(QStringLiteral("S000008")), name);

    QVERIFY(editor.show(QStringLiteral("Sub000")));
    QCOMPARE(editor.edit(QStringLiteral("S000008"))->text(), name);
    QVERIFY(!editor.edit(QStringLiteral("S000008"))->isEnabled());
    QCOMPARE(editor.edit(QStringLiteral("S000009"))->text(), QStringLiteral("一設計事務所"));

    editor.set.options().ConfirmLimit = true;
    for (const Authority pref : {Authority::Tokyo, Authority::Osaka}) {
        editor.set.options().ConfirmPref = pref;
        const QString page = pageOfNode(editor.set.options(), QStringLiteral("第二面"));
        QCOMPARE(page, pref == Authority::Tokyo ? QStringLiteral("SubT002002") : QStringLiteral("SubO002002"));
        QVERIFY(editor.show(page));
        QCOMPARE(editor.edit(QStringLiteral("S000008"))->text(), name);
        QVERIFY(editor.edit(QStringLiteral("S000008"))->isEnabled());
    }
    // An edit on the Osaka face is the value the plain face shows.
    QVERIFY(editor.typeText(QStringLiteral("S000008"), QStringLiteral("二")));
    QVERIFY(editor.show(QStringLiteral("Sub002002")));
    QCOMPARE(editor.edit(QStringLiteral("S000008"))->text(), name + QStringLiteral("二"));
}

// The designers' sheet of building 4 shows that building's number from its
// fourth face, read-only and empty until it is typed there.
void TestPagesSecondFaceUi::buildingNumberIsACopy()
{
    Editor editor;
    editor.set.options().BuildCount = 4;
    editor.set.options().setAttachPerson(4, true);
    const QString page = pageOfNode(editor.set.options(), QStringLiteral("第二面別紙：他の設計者等(棟4)"));
    QCOMPARE(page, QStringLiteral("Sub002004003"));
    const QString id = QStringLiteral("S002015001001");
    QVERIFY(editor.show(page));
    QCOMPARE(editor.edit(id)->text(), QString());
    QVERIFY(!editor.typeText(id, QStringLiteral("4")));
    QCOMPARE(editor.set.readField(id), QString());

    editor.set.writeField(id, FieldValue::text(QStringLiteral("4")));
    QVERIFY(editor.show(pageOfNode(editor.set.options(), QStringLiteral("第二面別紙：他の設計者等(棟4)：続き"))));
    QVERIFY(editor.show(page));
    QCOMPARE(editor.edit(id)->text(), QStringLiteral("4"));
    QVERIFY(!editor.edit(id)->isEnabled());
}

QTEST_MAIN(TestPagesSecondFaceUi)
#include "tst_pages_secondface_ui.moc"
