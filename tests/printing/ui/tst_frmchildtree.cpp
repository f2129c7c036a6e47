#include "catalogue/DocumentCatalogue.h"
#include "printing/PrintCommandCatalogue.h"
#include "printing/ui/frmChildTree.h"

#include <QHash>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace q3;

namespace {

// The main window's tree for the options: keys in Qt::UserRole.
void fillTree(QTreeWidget& tree, const DocumentTree& nodes)
{
    QHash<QString, QTreeWidgetItem*> byKey;
    for (const CatalogueNode& n : nodes) {
        auto* item = n.parentKey.isEmpty() ? new QTreeWidgetItem(&tree) : new QTreeWidgetItem(byKey.value(n.parentKey));
        item->setText(0, n.caption);
        item->setData(0, Qt::UserRole, n.key);
        byKey.insert(n.key, item);
    }
}

} // namespace

class TestFrmChildTree : public QObject {
    Q_OBJECT
private:
    DocumentTree nodes_;
    QTreeWidget main_;
    std::unique_ptr<frmChildTree> picker_;

    QTreeWidgetItem* mainNode(const QString& key)
    {
        for (QTreeWidgetItemIterator it(&main_); *it; ++it) {
            if ((*it)->data(0, Qt::UserRole).toString() == key)
                return *it;
        }
        return nullptr;
    }
    QTreeWidgetItem* node(const char* key) const { return picker_->node(QLatin1String(key)); }
    bool checked(const char* key) const { return node(key)->checkState(0) == Qt::Checked; }
    void clickBox(const char* key)
    {
        QTest::mouseClick(
            picker_->TreeView1()->viewport(), Qt::LeftButton, {}, picker_->checkBoxRect(node(key)).center());
    }
    void clickText(const char* key)
    {
        const QRect r = picker_->TreeView1()->visualItemRect(node(key));
        QTest::mouseClick(picker_->TreeView1()->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 4, r.center().y()));
    }
    QStringList all() const { return BranchKeys(nodes_, QStringLiteral("K002")); }

private Q_SLOTS:
    void initTestCase()
    {
        DocumentOptions options;
        options.BuildCount = 2;
        nodes_ = BuildDocumentTree(options);
        fillTree(main_, nodes_);
    }

    void init()
    {
        picker_ = std::make_unique<frmChildTree>();
        picker_->setBranch(mainNode(QStringLiteral("K002")));
        picker_->show();
        QVERIFY(QTest::qWaitForWindowExposed(picker_.get()));
    }

    void cleanup() { picker_.reset(); }

    void opensAllChecked()
    {
        QCOMPARE(picker_->windowTitle(), QStringLiteral("印刷"));
        QCOMPARE(picker_->TreeView1()->currentItem(), node("K002"));
        QVERIFY(node("K002007")->isExpanded());
        QCOMPARE(picker_->GetCheckedNode(), all());
        QCOMPARE(picker_->GetCheckedNode().first(), QStringLiteral("K002"));
        QCOMPARE(picker_->GetAllNode(), all());
        // Two calls give the same keys.
        QCOMPARE(picker_->GetCheckedNode(), picker_->GetCheckedNode());
        QVERIFY(!(
            picker_->TreeView1()->model()->flags(picker_->TreeView1()->model()->index(0, 0)) & Qt::ItemIsAutoTristate));
    }

    void groupBoxCarriesDown()
    {
        clickBox("K002007");
        QVERIFY(!checked("K002007"));
        QVERIFY(!checked("S002007001"));
        QVERIFY(!checked("S002007006"));
        QVERIFY(checked("K002008"));
        QVERIFY(checked("S002008001"));
        QVERIFY(checked("K002"));
        QStringList expected = all();
        expected.removeIf([](const QString& k) { return k.startsWith(QLatin1String("S002007")) || k == "K002007"; });
        QCOMPARE(picker_->GetCheckedNode(), expected);

        clickBox("K002007");
        QCOMPARE(picker_->GetCheckedNode(), all());
    }

    void leafAloneAndGroupTextRestores()
    {
        clickBox("S002007004");
        QVERIFY(!checked("S002007004"));
        QVERIFY(checked("S002007003") && checked("S002007005") && checked("K002007"));
        // The text of a checked group checks its descendants again.
        clickText("K002007");
        QVERIFY(checked("S002007004"));
        QVERIFY(checked("K002007"));
    }

    void spaceTogglesAlone()
    {
        picker_->TreeView1()->setFocus();
        picker_->TreeView1()->setCurrentItem(node("K002007"));
        QTest::keyClick(picker_->TreeView1(), Qt::Key_Space);
        QVERIFY(!checked("K002007"));
        QVERIFY(checked("S002007001") && checked("S002007003"));
        QStringList expected = all();
        expected.removeAll(QStringLiteral("K002007"));
        QCOMPARE(picker_->GetCheckedNode(), expected);
    }

    void groupStaysWhenChildrenGo()
    {
        for (const char* k : {"S002008001", "S002008003", "S002008004", "S002008005", "S002008006"})
            clickBox(k);
        QVERIFY(checked("K002008"));
        QVERIFY(picker_->GetCheckedNode().contains(QStringLiteral("K002008")));
    }

    void okAndCancel()
    {
        clickBox("K002");
        QVERIFY(!checked("S002001_1"));
        QTest::mouseClick(picker_->cmdOK(), Qt::LeftButton);
        QCOMPARE(picker_->Result(), QDialog::Accepted);
        QCOMPARE(picker_->GetCheckedNode(), QStringList());

        for (const bool escape : {false, true}) {
            frmChildTree other;
            other.setBranch(mainNode(QStringLiteral("K002007")));
            other.show();
            QVERIFY(QTest::qWaitForWindowExposed(&other));
            if (escape)
                QTest::keyClick(&other, Qt::Key_Escape);
            else
                QTest::mouseClick(other.cmdCancel(), Qt::LeftButton);
            QCOMPARE(other.Result(), QDialog::Rejected);
            QVERIFY(!other.isVisible());
        }
    }

    void hiddenPickerListsEverything()
    {
        frmChildTree hidden;
        hidden.setBranch(mainNode(QStringLiteral("K002")));
        QCOMPARE(hidden.GetCheckedNode(), QStringList());
        QCOMPARE(hidden.GetAllNode(), all());
    }
};

QTEST_MAIN(TestFrmChildTree)
#include "tst_frmchildtree.moc"
