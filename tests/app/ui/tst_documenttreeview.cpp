/*
 * Drives a whole main window and checks that its document tree, the page on show and the
 * document's options and dirty mark stay in step. A test sets options or stored values straight on
 * the document, has the tree rebuilt, then clicks nodes through the view's own handler and reads
 * the page switcher. The tree does not follow directly set options by itself, so
 * RebuildDocumentTree comes before any look at its nodes.
 */
#include "app/StoredValues.h"
#include "app/ui/DocumentTreeView.h"
#include "app/ui/MainWiring.h"
#include "app/ui/frmMain.h"
#include "pages/ui/PageSwitcher.h"
#include "pages/ui/SubForm.h"
#include "platform/Settings.h"
#include "platform/SettingsFolder.h"
#include "platform/ui/TreeNodes.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

using namespace q3;

class TestDocumentTreeView : public QObject {
    Q_OBJECT
private:
    // Declared before the window, so that implicit destruction, which runs in reverse order, also
    // ends the window before its folder.
    std::unique_ptr<test::SettingsFolder> dir_;
    std::unique_ptr<frmMain> main_;

    // An empty result stands for no page on show; the tests of group nodes rely on that.
    QString shownPage() const
    {
        SubForm* page = main_->documentTree().pages().CurrentPage();
        return page ? page->objectName() : QString();
    }

    // A failed check here returns from this helper alone; the calling test runs on, already marked
    // as failed.
    void clickNode(const QString& key)
    {
        QTreeWidgetItem* node = main_->documentTree().findNode(key);
        QVERIFY2(node, qPrintable(key));
        main_->documentTree().NodeClick(node);
    }

private Q_SLOTS:
    // Runs before every test and every data row, so options, dirty mark and kept pages never carry
    // over from one case to the next.
    void init()
    {
        dir_ = std::make_unique<test::SettingsFolder>();
        // Set before the window is made, so that the folder is already in place for whatever its
        // construction reads.
        qputenv("QUENDRA3_USER_DIR", dir_->path().toLocal8Bit());
        main_ = std::make_unique<frmMain>();
        WireMainWindow(*main_);
    }
    void cleanup()
    {
        main_.reset();
        dir_.reset();
    }

    // The owner count picks the root in the confirmation style: 1 gives S000, 3 gives S000_1, 8
    // gives S000_2. A plan notice stays at S000 even with three owners.
    void rootPageFollowsOwnersAndStyle_data()
    {
        QTest::addColumn<DocumentStyle>("style");
        QTest::addColumn<int>("owners");
        QTest::addColumn<QString>("rootKey");
        QTest::addColumn<QString>("page");
        QTest::newRow("one owner") << DocumentStyle::Confirmation << 1 << "S000"
                                   << "Sub000";
        QTest::newRow("three owners") << DocumentStyle::Confirmation << 3 << "S000_1"
                                      << "Sub000_1";
        QTest::newRow("eight owners") << DocumentStyle::Confirmation << 8 << "S000_2"
                                      << "Sub000_2";
        QTest::newRow("plan notice, three owners") << DocumentStyle::PlanNotice << 3 << "S000"
                                                   << "Sub000";
    }
    void rootPageFollowsOwnersAndStyle()
    {
        QFETCH(DocumentStyle, style);
        QFETCH(int, owners);
        QFETCH(QString, rootKey);
        QFETCH(QString, page);
        main_->document().options().PaperStyle = style;
        main_->document().options().OwnerCount = owners;
        main_->RebuildDocumentTree();
        QCOMPARE(TreeNodeKey(main_->tree()->topLevelItem(0)), rootKey);
        main_->ShowRootPage();
        QCOMPARE(shownPage(), page);
        QCOMPARE(main_->currentPage(), main_->documentTree().pages().CurrentPage());
    }

    void groupNodeShowsNoPage()
    {
        main_->RebuildDocumentTree();
        main_->ShowRootPage();
        // The root page is on show by now, so the click has a page to take away rather than
        // finding none.
        clickNode(QStringLiteral("K002"));
        QCOMPARE(shownPage(), QString());
        QVERIFY(!main_->currentPage());
    }

    void rootTextTracksTitleAndChanges()
    {
        test::storeAsRead(main_->document(), {{QStringLiteral("S000003"), FieldValue::text(QStringLiteral("山田邸"))}});
        main_->RebuildDocumentTree();
        QTreeWidgetItem* root = main_->tree()->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("山田邸"));
        QVERIFY(root->isExpanded());
        // The root item fetched earlier is read again below, so a change must update its text in
        // place; a rebuild here would leave the pointer dangling.
        main_->SetDirtyFromName(QStringLiteral("S000004"), FieldValue::text(QStringLiteral("x")));
        QCOMPARE(root->text(0), QStringLiteral("山田邸*"));
    }

    void storedValueShownAndDirtyKept()
    {
        test::storeAsRead(main_->document(), {{QStringLiteral("S000002"), FieldValue::text(QStringLiteral("ﾔﾏﾀﾞ"))}});
        main_->RebuildDocumentTree();
        main_->ShowRootPage();
        SubForm* page = main_->documentTree().pages().CurrentPage();
        QVERIFY(page);
        auto* box = page->findChild<QWidget*>(QStringLiteral("S000002"));
        QVERIFY(box);
        QCOMPARE(box->property("text").toString(), QStringLiteral("ﾔﾏﾀﾞ"));
        // Filling a box from the document can raise the same change signals as typing, and that
        // must not count as an edit.
        QVERIFY(!main_->document().Dirty());
    }

    void formatSettingsRebuildTheTree()
    {
        // 3 buildings of 7, 1 and 1 floors, chosen in the dialog and confirmed.
        main_->RebuildDocumentTree();
        main_->ShowRootPage();
        // The command blocks while its modal dialog is open, so the clicks are queued beforehand
        // and run inside the dialog's own event loop. Queued after the call, they would come too
        // late to close it.
        QTimer::singleShot(0, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            auto choose = [dialog](const char* name, int index) {
                auto* c = dialog->findChild<QComboBox*>(QLatin1String(name));
                QVERIFY2(c, name);
                c->setCurrentIndex(index);
            };
            // The indexes count from zero: 2 picks 3 buildings, 6 picks 7 floors and 0 picks 1
            // floor.
            choose("cboBuildCount", 2);
            choose("cboBuild1", 6);
            choose("cboBuild2", 0);
            choose("cboBuild3", 0);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        });
        RunFormatSettingsCommand(*main_);
        const DocumentOptions& o = main_->document().options();
        QCOMPARE(o.BuildCount, 3);
        QCOMPARE(o.buildFloor(1), 7);
        QVERIFY(main_->document().Dirty());
        QVERIFY(main_->tree()->topLevelItem(0)->text(0).endsWith(QLatin1Char('*')));
        QCOMPARE(shownPage(), QStringLiteral("Sub000"));

        // The nodes are looked up after the command, since the rebuild replaces the earlier items.
        // The first building must list floors up to 7 and no 8, while the one-floor buildings have
        // two children.
        QTreeWidgetItem* first = main_->documentTree().findNode(QStringLiteral("K002007"));
        QTreeWidgetItem* second = main_->documentTree().findNode(QStringLiteral("K002008"));
        QTreeWidgetItem* third = main_->documentTree().findNode(QStringLiteral("K002009"));
        QVERIFY(first && second && third);
        QStringList captions;
        for (int i = 0; i < first->childCount(); ++i)
            captions << first->child(i)->text(0);
        QCOMPARE(captions.first(), QStringLiteral("第四面"));
        QVERIFY(captions.contains(QStringLiteral("第四面別紙")));
        QVERIFY(captions.contains(QStringLiteral("第五面(7)")));
        QVERIFY(!captions.contains(QStringLiteral("第五面(8)")));
        QCOMPARE(second->childCount(), 2);
        QCOMPARE(third->childCount(), 2);
    }

    void everyPageNodeShowsAPage()
    {
        // The largest tree: every node shows its page or, while a page is not
        // written yet, the fallback page; none fails.
        DocumentOptions& o = main_->document().options();
        o.OwnerCount = 8;
        o.ConfirmLimit = true;
        o.ConfirmPref = Authority::Osaka;
        o.BuildCount = 8;
        o.BuildFloor.fill(20);
        o.AttachPerson.fill(true);
        o.BeforeProcess = o.AfterProcess = o.ChangeOutline = o.AttachConfirm = o.AttachOutline = true;
        main_->RebuildDocumentTree();
        int shown = 0;
        for (QTreeWidgetItemIterator it(main_->tree()); *it; ++it) {
            const QString key = TreeNodeKey(*it);
            main_->documentTree().NodeClick(*it);
            // Keys starting with K are group nodes, which clear the page; the others must show
            // one.
            if (key.startsWith(QLatin1Char('K')))
                QCOMPARE(shownPage(), QString());
            else
                QVERIFY2(!shownPage().isEmpty(), qPrintable(key));
            ++shown;
        }
        // Guards against a loop that passes because the tree came out nearly empty.
        QVERIFY(shown > 300);
        QVERIFY(!main_->document().Dirty());
    }

    void walksAddNoPalettes()
    {
        // The style caches its drawings of buttons and boxes by palette. Walked
        // over again and again, forth and back (pages built anew and kept), the
        // pages' controls draw with the one palette of the canvas, but those
        // with a look of their own: the walks add no palette, so nothing piles
        // up in that cache.
        main_->RebuildDocumentTree();
        main_->ShowRootPage();
        // Collected once so that the walk can also run backwards; the pointers hold because
        // nothing rebuilds the tree meanwhile.
        QList<QTreeWidgetItem*> nodes;
        for (QTreeWidgetItemIterator it(main_->tree()); *it; ++it)
            nodes << *it;
        QVERIFY(nodes.size() > 12); // more than the pages kept
        QSet<qint64> palettes;
        int controls = 0;
        const auto walk = [&](const QList<QTreeWidgetItem*>& order) {
            for (QTreeWidgetItem* node : order) {
                main_->documentTree().NodeClick(node);
                // Handles posted events before the palettes are read, so that late changes to a
                // control count too.
                QCoreApplication::processEvents();
                SubForm* page = main_->documentTree().pages().CurrentPage();
                if (!page)
                    continue;
                for (QWidget* w : page->findChildren<QWidget*>()) {
                    bool ownLook = false;
                    // Climbs from the control up to, but not including, the page. A palette set on
                    // a parent is inherited, so a control inside such a parent is left out as
                    // well. A palette set on the page itself would not be excused and would show
                    // up in the set.
                    for (QWidget* up = w; up != page && !ownLook; up = up->parentWidget())
                        ownLook = up->testAttribute(Qt::WA_SetPalette);
                    if (!ownLook) {
                        // The key names the shared palette data, not its colours: two palettes
                        // with equal colours but separate data count as two.
                        palettes.insert(w->palette().cacheKey());
                        ++controls;
                    }
                }
            }
        };
        // For nodes A, B, C the two rounds visit A B C C B A A B C C B A, so pages near a turn
        // come back soon and those far from it after many others.
        QList<QTreeWidgetItem*> back(nodes.rbegin(), nodes.rend());
        for (int i = 0; i < 2; ++i) {
            walk(nodes);
            walk(back);
        }
        QVERIFY(controls > 1000);
        // Exactly one key may be left, the canvas's own; a single control with separate palette
        // data makes this fail.
        QCOMPARE(palettes, QSet<qint64>{main_->canvas()->palette().cacheKey()});
    }
};

QTEST_MAIN(TestDocumentTreeView)
#include "tst_documenttreeview.moc"
