#include "PageEditor.h"
#include "app/DocumentSet.h"
#include "app/WorkFile.h"
#include "catalogue/DocumentCatalogue.h"
#include "fields/ui/FieldWiring.h"
#include "pages/ui/PageSwitcher.h"
#include "pages/ui/SubForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace q3;

namespace {

// The page a node of the document tree shows: the page node with that caption
// under the group groupKey (any parent when it is empty).
QString pageOfNode(const DocumentOptions& options, const QString& groupKey, const QString& caption)
{
    for (const CatalogueNode& n : BuildDocumentTree(options)) {
        if (n.kind == CatalogueNode::Page && (groupKey.isEmpty() || n.parentKey == groupKey) && n.caption == caption)
            return pageNameForKey(n.key);
    }
    return QString();
}

// A document set, its services for the field wrappers, and a window in which
// the switcher shows its pages.
using Editor = q3test::PageEditor;

} // namespace

class TestPagesAttorneyUi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void longAddressSurvivesOtherEditions();
    void notifierShowsReadOnlyOnPlanChange();
    void sevenOwnersKeepTheDesigner();
};

// Owner block 2's address takes 60 characters on the Osaka form and 30 on the
// plain one: a longer value typed on the Osaka form shows whole on the plain
// one, is not cut when that page is left, and is saved and read back whole.
void TestPagesAttorneyUi::longAddressSurvivesOtherEditions()
{
    const QString address
        = QStringLiteral("大阪府大阪市北区中之島一丁目三番二十号　大阪市役所本庁舎　第一庁舎十二階東側会議室前の受付");
    QCOMPARE(address.size(), 45);
    const QString id = QStringLiteral("S001046");
    Editor editor;
    editor.set.options().OwnerCount = 3;
    editor.set.options().ConfirmLimit = true;
    editor.set.options().ConfirmPref = Authority::Osaka;
    QCOMPARE(pageOfNode(editor.set.options(), QString(), QStringLiteral("委任状")), QStringLiteral("SubO001_2"));

    QVERIFY(editor.show(QStringLiteral("SubO001_2")));
    QVERIFY(editor.typeText(id, address));
    QCOMPARE(editor.set.readField(id), address);

    QVERIFY(editor.show(QStringLiteral("Sub001_2")));
    QCOMPARE(editor.edit(id)->text(), address);
    // Typing is limited to 30 there: one more character is refused.
    QVERIFY(editor.typeText(id, QStringLiteral("x")));
    QCOMPARE(editor.edit(id)->text(), address);
    QVERIFY(editor.show(QStringLiteral("SubO001_2")));
    QCOMPARE(editor.edit(id)->text(), address);
    QCOMPARE(editor.set.readField(id), address);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("attorney.Q3W"));
    QVERIFY(SerializeDocuments(editor.set, file));
    DocumentSet reopened;
    QVERIFY(InitializeDocuments(reopened, file));
    QCOMPARE(reopened.readField(id), address);
    QCOMPARE(reopened.options().ConfirmPref, Authority::Osaka);
}

// In the 計画通知 style the notifier is entered on the planning notice's first
// face; the plan-change notice shows it read-only.
void TestPagesAttorneyUi::notifierShowsReadOnlyOnPlanChange()
{
    Editor editor;
    editor.set.options().PaperStyle = DocumentStyle::PlanNotice;
    const QString first = pageOfNode(editor.set.options(), QStringLiteral("K002"), QStringLiteral("第一面"));
    const QString change = pageOfNode(editor.set.options(), QStringLiteral("K006"), QStringLiteral("第一面"));
    QCOMPARE(first, QStringLiteral("Pln002001"));
    QCOMPARE(change, QStringLiteral("Pln006001"));

    const QString notifier = QStringLiteral("国土交通大臣");
    QVERIFY(editor.show(first));
    QVERIFY(editor.typeText(QStringLiteral("S002001006"), notifier));
    QVERIFY(editor.typeText(QStringLiteral("T002001001"), QStringLiteral("R05-123")));

    QVERIFY(editor.show(change));
    QLineEdit* copy = editor.edit(QStringLiteral("S002001006"));
    QCOMPARE(copy->text(), notifier);
    QVERIFY(!copy->isEnabled());
    QVERIFY(!editor.edit(QStringLiteral("S002001005"))->isEnabled());
    QVERIFY(!editor.edit(QStringLiteral("S002001017"))->isEnabled());
    // The receipt number is one value, editable on both pages.
    QLineEdit* receipt = editor.edit(QStringLiteral("T002001001"));
    QVERIFY(receipt->isEnabled());
    QCOMPARE(receipt->text(), QStringLiteral("R05-123"));
    QVERIFY(editor.typeText(QStringLiteral("T002001001"), QStringLiteral("4")));
    QCOMPARE(editor.set.readField(QStringLiteral("T002001001")), QStringLiteral("R05-1234"));
    QVERIFY(editor.show(first));
    QCOMPARE(editor.edit(QStringLiteral("T002001001"))->text(), QStringLiteral("R05-1234"));
}

// Seven owners show the page of eight applicants: applicants 7 and 8 are
// S002001019 to S002001022, and S002001017 stays the designer's name.
void TestPagesAttorneyUi::sevenOwnersKeepTheDesigner()
{
    Editor editor;
    editor.set.options().OwnerCount = 7;
    const QString page = pageOfNode(editor.set.options(), QStringLiteral("K002"), QStringLiteral("第一面"));
    QCOMPARE(page, QStringLiteral("Sub002001_3"));
    QVERIFY(editor.show(page));
    QVERIFY(editor.typeText(QStringLiteral("S002001020"), QStringLiteral("七番目建築主")));
    QVERIFY(editor.typeText(QStringLiteral("S002001022"), QStringLiteral("八番目建築主")));
    QVERIFY(editor.typeText(QStringLiteral("S002001017"), QStringLiteral("設計太郎")));
    QCOMPARE(editor.set.readField(QStringLiteral("S002001020")), QStringLiteral("七番目建築主"));
    QCOMPARE(editor.set.readField(QStringLiteral("S002001017")), QStringLiteral("設計太郎"));
    QCOMPARE(editor.set.readField(QStringLiteral("S002001018")), QString());

    // Down to six owners: the designer shows, the seventh stays in the store.
    editor.set.options().OwnerCount = 6;
    QVERIFY(editor.show(pageOfNode(editor.set.options(), QStringLiteral("K002"), QStringLiteral("第一面"))));
    QCOMPARE(editor.switcher->CurrentPage()->objectName(), QStringLiteral("Sub002001_2"));
    QCOMPARE(editor.edit(QStringLiteral("S002001017"))->text(), QStringLiteral("設計太郎"));
    QVERIFY(!editor.edit(QStringLiteral("S002001020")));
    QCOMPARE(editor.set.readField(QStringLiteral("S002001020")), QStringLiteral("七番目建築主"));
}

QTEST_MAIN(TestPagesAttorneyUi)
#include "tst_pages_attorney_ui.moc"
