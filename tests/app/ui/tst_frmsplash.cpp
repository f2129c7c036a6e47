#include "app/ui/frmSplash.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace q3;

class TestFrmSplash : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void timerRunsFromLoad()
    {
        frmSplash splash;
        QCOMPARE(splash.timer()->interval(), 3000);
        QVERIFY(splash.timer()->isActive());
        QVERIFY(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(splash.windowTitle().isEmpty());
        QVERIFY(!splash.SplashShown());
    }

    void closing_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("shownBySplash"); // ShowSplash, or a plain show before it
        QTest::addColumn<bool>("closes");
        const QString key = QStringLiteral("key");
        const QString frame = QStringLiteral("frame click");
        const QString logo = QStringLiteral("logo click");
        const QString tick = QStringLiteral("timer tick");
        QTest::newRow("key") << key << true << true;
        QTest::newRow("frame click") << frame << true << true;
        QTest::newRow("logo click") << logo << true << false;
        QTest::newRow("timer tick") << tick << true << true;
        QTest::newRow("key before ShowSplash") << key << false << false;
        QTest::newRow("frame click before ShowSplash") << frame << false << false;
        QTest::newRow("timer tick before ShowSplash") << tick << false << false;
    }
    void closing()
    {
        QFETCH(QString, event);
        QFETCH(bool, shownBySplash);
        QFETCH(bool, closes);
        QPointer<frmSplash> splash = new frmSplash;
        if (shownBySplash)
            splash->ShowSplash();
        else
            splash->show();
        QVERIFY(QTest::qWaitForWindowExposed(splash));

        if (event == QLatin1String("key")) {
            QTest::keyClick(splash.data(), Qt::Key_Space);
        } else if (event == QLatin1String("frame click")) {
            // A point of the frame beside the logo.
            QFrame* frame = splash->frame();
            const QPoint p(3, frame->height() / 2);
            QVERIFY(!splash->logo()->geometry().contains(p));
            QTest::mouseClick(frame, Qt::LeftButton, {}, p);
        } else if (event == QLatin1String("logo click")) {
            QTest::mouseClick(splash->logo(), Qt::LeftButton, {}, splash->logo()->rect().center());
        } else {
            splash->Timer1_Timer();
        }
        QCOMPARE(splash && splash->isVisible(), !closes);
        if (closes)
            QTRY_VERIFY(splash.isNull()); // closing unloads it
        delete splash.data();
    }

    void firstTickAfterShowingCloses()
    {
        QPointer<frmSplash> splash = new frmSplash;
        splash->timer()->setInterval(20);
        splash->timer()->start();
        QTest::qWait(60); // ticks before it was shown change nothing
        QVERIFY(splash);
        splash->ShowSplash();
        QTRY_VERIFY(splash.isNull());
    }
};

QTEST_MAIN(TestFrmSplash)
#include "tst_frmsplash.moc"
