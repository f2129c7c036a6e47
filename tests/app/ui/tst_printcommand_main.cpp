#include "app/ui/DocumentTreeView.h"
#include "app/ui/MainWiring.h"
#include "app/ui/PrintCommandHost.h"
#include "app/ui/frmMain.h"
#include "fields/ui/PictureFiles.h"
#include "pages/ui/PageSwitcher.h"
#include "pages/ui/SubForm.h"
#include "platform/Settings.h"
#include "platform/SettingsFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TreeNodes.h"
#include "printing/PrintCommandFixture.h"
#include "printing/ui/PaintedReport.h"
#include "printing/ui/frmChildTree.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <memory>

using namespace q3;

namespace {

// Counts the widgets named "…Print" that are ever shown, those removed from
// the main window again, and every widget the main window is given.
class ShowWatch : public QObject {
public:
    int shown = 0;
    int removed = 0;
    int added = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched->isWidgetType() && watched->objectName().endsWith(QLatin1String("Print"))
            && event->type() == QEvent::Show)
            ++shown;
        if (event->type() == QEvent::ChildAdded && qobject_cast<frmMain*>(watched)
            && static_cast<QChildEvent*>(event)->child()->isWidgetType())
            ++added;
        if (event->type() == QEvent::ChildRemoved && qobject_cast<frmMain*>(watched)
            && static_cast<QChildEvent*>(event)->child()->objectName().endsWith(QLatin1String("Print")))
            ++removed;
        return false;
    }
};

// Records like RecordingPrintSheet and cancels the progress dialog at its first sheet.
class CancellingDriver : public RecordingPrintSheet {
public:
    CancellingDriver(QWidget* main, QStringList* log)
        : main_(main)
        , log_(log)
    {
    }
    void PrintExcel(const QString& t, const QString& p, const PrintValues& v) override
    {
        RecordingPrintSheet::PrintExcel(t, p, v);
        if (auto* progress = main_->findChild<QProgressDialog*>(QStringLiteral("frmPrintProgress")))
            progress->cancel();
    }
    void Terminate() override
    {
        RecordingPrintSheet::Terminate();
        *log_ = log();
    }

private:
    QWidget* main_;
    QStringList* log_;
};

} // namespace

class TestPrintCommandMain : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::SettingsFolder> dir_;
    std::unique_ptr<frmMain> main_;
    RecordedJobs jobs_;
    QList<MessageBox::Request> asked_;

    void select(const QString& key)
    {
        QTreeWidgetItem* node = main_->documentTree().findNode(key);
        QVERIFY2(node, qPrintable(key));
        main_->tree()->setCurrentItem(node);
    }

    QAction* toolbarPrint() const { return main_->toolbarButton(QStringLiteral("印刷")); }

    bool printItemsEnabled() const
    {
        const bool file = main_->mnuFilePrint()->isEnabled();
        const bool button = toolbarPrint()->isEnabled();
        const bool popup = main_->mnuPopupPrint()->isEnabled() && main_->mnuPopup()->isEnabled();
        if (file != button || file != popup)
            qWarning("print items disagree: menu %d, toolbar %d, popup %d", file, button, popup);
        return file && button && popup;
    }

    // Answers the picker when it opens: unchecks the given nodes by their
    // boxes, then presses OK, or キャンセル when cancel is set.
    void answerPicker(const QStringList& uncheck, bool cancel)
    {
        QTimer::singleShot(0, this, [uncheck, cancel] {
            auto* picker = qobject_cast<frmChildTree*>(QApplication::activeModalWidget());
            QVERIFY(picker);
            for (const QString& key : uncheck) {
                QTest::mouseClick(picker->TreeView1()->viewport(), Qt::LeftButton, {},
                    picker->checkBoxRect(picker->node(key)).center());
            }
            QTest::mouseClick(cancel ? picker->cmdCancel() : picker->cmdOK(), Qt::LeftButton);
        });
    }

private Q_SLOTS:
    void init()
    {
        dir_ = std::make_unique<test::SettingsFolder>();
        qputenv("QUENDRA3_USER_DIR", dir_->path().toLocal8Bit());
        asked_.clear();
        MessageBox::setResponderForTests([this](const MessageBox::Request& r) {
            asked_ << r;
            return MessageBox::Answer::Ok;
        });
        jobs_ = RecordedJobs();
        setPrintSheetFactoryForTests(jobs_.factory());
        main_ = std::make_unique<frmMain>();
        WireMainWindow(*main_);
        main_->Load();
        main_->show();
        QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    }

    void cleanup()
    {
        main_.reset();
        setPrintSheetFactoryForTests({});
        MessageBox::setResponderForTests({});
        dir_.reset();
    }

    // Enabled on every node but the root, whether the node was clicked,
    // reached by the keyboard or set by the program.
    void itemsFollowTheCurrentNode()
    {
        QCOMPARE(TreeNodeKey(main_->tree()->currentItem()), QStringLiteral("S000"));
        QVERIFY(!printItemsEnabled());
        main_->tree()->setFocus();
        QTest::keyClick(main_->tree(), Qt::Key_Down);
        QCOMPARE(TreeNodeKey(main_->tree()->currentItem()), QStringLiteral("S001_1"));
        QVERIFY(printItemsEnabled());
        QTest::keyClick(main_->tree(), Qt::Key_Home);
        QVERIFY(!printItemsEnabled());
        select(QStringLiteral("K002"));
        QVERIFY(printItemsEnabled());
        main_->ShowRootPage();
        QVERIFY(!printItemsEnabled());
        main_->RebuildDocumentTree();
        main_->ShowRootPage();
        QVERIFY(!printItemsEnabled());

        // The root prints nothing even when the command is reached.
        QCOMPARE(mnuFilePrint_Click(*main_, jobs_.factory()), PrintOutcome::NotRun);
        QVERIFY(jobs_.empty());
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A page node prints the page's sheet and previews at the window's place;
    // no widget is made for the pages collected and the set is not touched.
    void pageNodePrintsItsSheet()
    {
        ShowWatch watch;
        qApp->installEventFilter(&watch);
        main_->move(40, 30);
        main_->SetDirtyFromName(QStringLiteral("S002002001"), FieldValue::text(QStringLiteral("第二面の値")));
        main_->document().setDirty(false);
        const qsizetype stored = main_->document().data().size();
        select(QStringLiteral("S002002"));
        QCOMPARE(main_->documentTree().pages().CurrentPage()->pageName(), QStringLiteral("Sub002002"));
        toolbarPrint()->trigger();
        qApp->removeEventFilter(&watch);

        QCOMPARE(jobs_.size(), size_t(1));
        const RecordingPrintSheet& job = jobs_.last();
        QCOMPARE(job.owner(), main_.get());
        QCOMPARE(job.printed(), QStringList{"KS006"});
        const QRect r = main_->frameGeometry();
        const auto tw = [](double v) { return QString::number(std::lround(v)); };
        const double tx = main_->twipsPerPixelX();
        const double ty = main_->twipsPerPixelY();
        QCOMPARE(job.log().at(job.log().size() - 2),
            QStringList({"Preview", tw(r.y() * ty), tw(r.x() * tx), tw(r.width() * tx), tw(r.height() * ty)})
                .join(QLatin1Char('\t')));
        QCOMPARE(job.calls().at(2).values.text(QStringLiteral("S002002001")), QStringLiteral("第二面の値"));

        QCOMPARE(watch.added, 1); // the progress dialog: no copy of the page or its two neighbours
        QCOMPARE(watch.removed, 0);
        QCOMPARE(watch.shown, 0);
        QVERIFY(!main_->findChild<SubForm*>(QStringLiteral("Sub002002Print")));
        QVERIFY(!main_->document().Dirty());
        QCOMPARE(main_->document().data().size(), stored);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(main_->documentTree().pages().CurrentPage()->pageName(), QStringLiteral("Sub002002"));
    }

    // The installed driver: the preview opens over the window at its place with
    // the page's sheet.
    void previewAtTheWindowsPlace()
    {
        setPrintSheetFactoryForTests({});
        main_->setGeometry(120, 90, 900, 640);
        main_->SetDirtyFromName(QStringLiteral("S002006001"), FieldValue::text(QStringLiteral("三面の値")));
        select(QStringLiteral("S002006"));
        QRect place;
        QString caption;
        int pages = 0;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!preview)
                return;
            poll.stop();
            place = preview->geometry();
            caption = preview->windowTitle();
            if (auto* widget = preview->findChild<QPrintPreviewWidget*>())
                pages = widget->pageCount();
            preview->reject();
        });
        poll.start(20);
        const QRect frame = main_->frameGeometry();
        toolbarPrint()->trigger();
        QCOMPARE(caption, QStringLiteral("印刷プレビュー"));
        QCOMPARE(place.topLeft(), frame.topLeft());
        QCOMPARE(place.size(), frame.size());
        QVERIFY(pages >= 1);
    }

    void pickerCancelPrintsNothing()
    {
        select(QStringLiteral("K002"));
        answerPicker({}, true);
        main_->mnuFilePrint()->trigger();
        QVERIFY(jobs_.empty());
        QVERIFY(asked_.isEmpty());
    }

    void pickerChoosesTheSheets()
    {
        select(QStringLiteral("K002"));
        answerPicker({QStringLiteral("S002002"), QStringLiteral("S002002_2"), QStringLiteral("K002007")}, false);
        main_->mnuPopupPrint()->trigger();
        QCOMPARE(jobs_.size(), size_t(1));
        QCOMPARE(jobs_.last().printed(), (QStringList{"KS003_01", "KS009"}));
        QVERIFY(!QApplication::overrideCursor());
    }

    void missingBook()
    {
        jobs_.setBooks({});
        select(QStringLiteral("S002006"));
        main_->mnuFilePrint()->trigger();
        QCOMPARE(asked_.size(), 1);
        QCOMPARE(asked_.first().text, QStringLiteral("印刷できません"));
        QCOMPARE(asked_.first().icon, MessageBox::Icon::Critical);
        QVERIFY(!jobs_.last().log().contains(QStringLiteral("Preview\t")));
        QVERIFY(!QApplication::overrideCursor());
    }

    // Cancelling the progress dialog stops the job before the preview.
    void progressCancelPrintsNothing()
    {
        QStringList log;
        frmMain* main = main_.get();
        select(QStringLiteral("K005"));
        answerPicker({}, false);
        MainPrintHost host(*main_, [main, &log] { return std::make_unique<CancellingDriver>(main, &log); });
        // Every step: the dialog exists from the first one, shown or not.
        QCOMPARE(RunPrintCommand(host), PrintOutcome::Cancelled);
        QCOMPARE(log,
            (QStringList{"Initialize", "StartExcel\tSub005\tJapan\tSUB005", "PrintExcel\tKS022\tJapan", "Terminate"}));
        QVERIFY(!main_->findChild<QProgressDialog*>());
        QVERIFY(!QApplication::overrideCursor());
    }

    // Pictures that cannot be drawn are left out of the print and named, with
    // why, in one message after the job, which prints every page all the same.
    void undrawablePicturesAreNamedAfterThePrint()
    {
        QTemporaryDir dir;
        const QString oversized = test::oversizedPicture(dir.path());
        const QString truncated = test::truncatedPicture(dir.path());
        QVERIFY(!oversized.isEmpty() && !truncated.isEmpty());
        const auto print = [&](const QString& name) {
            auto outcome = std::make_shared<PdfOutcome>();
            const QString pdf = dir.filePath(name);
            MainPrintHost host(*main_, [pdf, outcome] { return createPdfPrintSheet(pdf, outcome); });
            select(QStringLiteral("S003006"));
            return RunPrintCommand(host) == PrintOutcome::Previewed && outcome->written ? outcome->pages : -1;
        };
        const int pages = print(QStringLiteral("without.pdf"));
        QVERIFY(pages >= 1);
        QVERIFY(asked_.isEmpty());

        main_->SetDirtyFromName(QStringLiteral("S003006001"), FieldValue::text(oversized));
        main_->SetDirtyFromName(QStringLiteral("S003006002"), FieldValue::text(truncated));
        QCOMPARE(print(QStringLiteral("with.pdf")), pages);
        QCOMPARE(asked_.size(), 1);
        QCOMPARE(asked_.first().icon, MessageBox::Icon::Warning);
        const QStringList lines = asked_.first().text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(1).startsWith(oversized) && lines.at(1).contains(QStringLiteral("画像が大きすぎます")));
        QVERIFY(lines.at(2).startsWith(truncated) && lines.at(2).contains(QStringLiteral("途中で切れています")));
    }
};

QTEST_MAIN(TestPrintCommandMain)
#include "tst_printcommand_main.moc"
