#include "app/ui/DocumentTreeView.h"
#include "app/ui/MainWiring.h"
#include "app/ui/frmMain.h"
#include "masters/ChoiceTables.h"
#include "masters/MasterTable.h"
#include "pages/ui/PageSwitcher.h"
#include "pages/ui/SubForm.h"
#include "platform/Settings.h"
#include "platform/SettingsFolder.h"
#include "platform/ui/MessageBox.h"

#include "masters/TestFolders.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QTest>

using namespace q3;

class TestStartupLoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { MessageBox::setResponderForTests({}); }

    // Tables that cannot be read neither hold up start-up nor pass unnoticed:
    // the window shows, and one message names each refused table once, whether
    // the load step read them or start-up did beside the window's construction.
    void refusedTablesAreNamedOnceWhenTheWindowShows_data()
    {
        QTest::addColumn<bool>("readAtStartUp");
        QTest::newRow("load step") << false;
        QTest::newRow("start-up") << true;
    }

    void refusedTablesAreNamedOnceWhenTheWindowShows()
    {
        QFETCH(bool, readAtStartUp);
        const test::SettingsFolder settings;
        test::TempFolders folders(false);
        QVERIFY(test::makeRefusedFile(ChoiceTablePath(QStringLiteral("TBL_KABE")), QStringLiteral("fifo")));
        QVERIFY(test::makeRefusedFile(ChoiceTablePath(QStringLiteral("TBL_NOKI")), QStringLiteral("zero")));
        QVERIFY(test::makeRefusedFile(ChoiceTablePath(QStringLiteral("TBL_YANE")), QStringLiteral("large")));
        QVERIFY(test::writeBytes(MasterFilePath(), "\"\x81\"\r\n"));
        QList<MessageBox::Request> shown;
        MessageBox::setResponderForTests([&](const MessageBox::Request& r) {
            shown.append(r);
            return MessageBox::Answer::Ok;
        });

        StartUpRead prepared;
        if (readAtStartUp)
            prepared = PrepareStartUp();
        frmMain main;
        WireMainWindow(main, std::move(prepared));
        main.Load();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(shown.first().icon, MessageBox::Icon::Critical);
        for (const char* name : {"TBL_KABE.csv", "TBL_NOKI.csv", "TBL_YANE.csv", "MASTER.csv"})
            QCOMPARE(shown.first().text.count(QLatin1String(name)), 1);
        QVERIFY(GetChoiceTable(QStringLiteral("TBL_BENJO")));
        QTest::qWait(50);
        QCOMPARE(shown.size(), 1);
    }

    // A picture named in the work file opened at start-up shows in its frame
    // when its page is shown.
    void pictureOfTheWorkFileShowsOnItsPage()
    {
        const test::SettingsFolder dir;
        test::TempFolders folders(false);
        const QString picture = dir.filePath(QStringLiteral("map.png"));
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(picture, "PNG"));
        const QString work = dir.filePath(QStringLiteral("house.Q3W"));
        QVERIFY(test::writeCp932(work, QStringLiteral("_DOCUMENT=0\r\nS003006001=\"%1\"\r\n").arg(picture)));

        frmMain main;
        WireMainWindow(main);
        main.Load(work);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.documentTree().pages().ChangeSubForm(QStringLiteral("Sub003006"));
        SubForm* page = main.documentTree().pages().CurrentPage();
        QVERIFY(page);
        const auto* frame = page->findChild<QLabel*>(QStringLiteral("P003006001"));
        QVERIFY(frame);
        QVERIFY(!frame->pixmap().isNull());
        QCOMPARE(frame->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
        const auto* empty = page->findChild<QLabel*>(QStringLiteral("P003006002"));
        QVERIFY(empty && empty->pixmap().isNull());

        // The probe shows the page as the program does.
        const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/q3probe");
        if (!QFileInfo::exists(probe))
            QSKIP("q3probe is not built");
        const QString out = dir.filePath(QStringLiteral("page.png"));
        QProcess p;
        p.start(probe, {QStringLiteral("show"), QStringLiteral("Sub003006"), QStringLiteral("--file"), work, out});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QImage shown(out);
        QCOMPARE(shown.pixelColor(frame->geometry().topLeft() + QPoint(5, 5)), QColor(Qt::red));
        QVERIFY(shown.pixelColor(empty->geometry().topLeft() + QPoint(5, 5)) != QColor(Qt::red));
    }
};

QTEST_MAIN(TestStartupLoad)
#include "tst_startupload.moc"
