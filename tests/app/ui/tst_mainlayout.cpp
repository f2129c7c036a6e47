#include "app/ui/MainLayout.h"

#include <QTest>

using namespace q3;
using namespace q3::MainLayout;

class TestMainLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Page pane 6000 twips high, range 0..400, 15 twips per pixel.
    void trackScroll_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<double>("scrolledOff");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("expected");
        QTest::newRow("in view") << 0 << 0.0 << 1000.0 << 300.0 << 0;
        QTest::newRow("bottom on the pane's edge") << 0 << 0.0 << 5700.0 << 300.0 << 0;
        QTest::newRow("below: bottom 900 above the edge") << 0 << 0.0 << 5800.0 << 300.0 << 67;
        QTest::newRow("below: to Max") << 0 << 0.0 << 11800.0 << 300.0 << 400;
        QTest::newRow("above: top 900 below the edge") << 100 << 1500.0 << 1200.0 << 300.0 << 20;
        QTest::newRow("above: to Min") << 100 << 1500.0 << 300.0 << 300.0 << 0;
        QTest::newRow("partly above") << 100 << 1500.0 << 1400.0 << 600.0 << 33;
        QTest::newRow("top at the scrolled-off edge stays") << 100 << 1500.0 << 1500.0 << 300.0 << 100;
        QTest::newRow("half to even down") << 200 << 3000.0 << 1207.5 << 10.0 << 20;
        QTest::newRow("half to even up") << 200 << 3000.0 << 1222.5 << 10.0 << 22;
    }
    void trackScroll()
    {
        QFETCH(int, value);
        QFETCH(double, scrolledOff);
        QFETCH(double, top);
        QFETCH(double, height);
        QTEST(MainLayout::trackScroll(value, 0, 400, scrolledOff, top, height, 6000, 15), "expected");
    }

    void doScroll_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("expected");
        QTest::newRow("notch away from the user") << 200 << 120 << 80;
        QTest::newRow("notch towards the user") << 200 << -120 << 320;
        QTest::newRow("stops at Min") << 100 << 120 << 0;
        QTest::newRow("reaches Min") << 120 << 120 << 0;
        QTest::newRow("stops at Max") << 300 << -120 << 400;
        QTest::newRow("reaches Max") << 280 << -120 << 400;
        QTest::newRow("fine delta") << 200 << 15 << 185;
        QTest::newRow("extreme delta") << 200 << -2147483647 - 1 << 400;
    }
    void doScroll()
    {
        QFETCH(int, value);
        QFETCH(int, delta);
        QTEST(MainLayout::doScroll(value, delta, 0, 400), "expected");
    }

    // A screen of 1024 x 768 pixels at 15 twips per pixel: 15360 x 11520 twips.
    void mainPlacement_data()
    {
        QTest::addColumn<QStringList>("stored"); // width, height, left, top; "<none>" = absent
        QTest::addColumn<QRectF>("expected");
        QTest::addColumn<bool>("centred");
        const QString none = QStringLiteral("<none>");
        QTest::newRow("first start") << QStringList{none, none, none, none} << QRectF(2130, 2310, 11100, 6900) << true;
        QTest::newRow("stored") << QStringList{QStringLiteral("9000"), QStringLiteral("6000"), QStringLiteral("1500"),
            QStringLiteral("750")}
                                << QRectF(1500, 750, 9000, 6000) << false;
        QTest::newRow("left -1 centres both")
            << QStringList{QStringLiteral("9000"), QStringLiteral("6000"), QStringLiteral("-1"), QStringLiteral("750")}
            << QRectF(3180, 2760, 9000, 6000) << true;
        QTest::newRow("top not a number centres")
            << QStringList{QStringLiteral("9000"), QStringLiteral("6000"), QStringLiteral("1500"), QStringLiteral("x")}
            << QRectF(3180, 2760, 9000, 6000) << true;
        QTest::newRow("width not a number: designed")
            << QStringList{QStringLiteral("wide"), QStringLiteral("6000"), QStringLiteral("0"), QStringLiteral("0")}
            << QRectF(0, 0, 11100, 6000) << false;
        QTest::newRow("negative place on a left screen") << QStringList{QStringLiteral("9000"), QStringLiteral("6000"),
            QStringLiteral("-4500"), QStringLiteral("30")}
                                                         << QRectF(-4500, 30, 9000, 6000) << false;
        QTest::newRow("decimal texts") << QStringList{QStringLiteral("9000.5"), QStringLiteral(" 6000 "),
            QStringLiteral("15.25"), QStringLiteral("30")}
                                       << QRectF(15.25, 30, 9000.5, 6000) << false;
    }
    void mainPlacement()
    {
        QFETCH(QStringList, stored);
        std::optional<QString> v[4];
        for (int i = 0; i < 4; ++i) {
            if (stored[i] != QLatin1String("<none>"))
                v[i] = stored[i];
        }
        // The screen, with a second one to its left.
        const Placement p = MainLayout::mainPlacement(v[0], v[1], v[2], v[3], QRectF(0, 0, 15360, 11520),
            {QRectF(-15360, 0, 15360, 11520), QRectF(0, 0, 15360, 11520)}, 15, 15);
        QTEST(QRectF(p.left, p.top, p.width, p.height), "expected");
        QTEST(p.centred, "centred");
    }

    // Stored texts out of every range neither overflow a conversion nor put the
    // window off the screen or beyond its size.
    void placementKeptOnTheScreen_data()
    {
        QTest::addColumn<QStringList>("stored"); // width, height, left, top
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("largest whole numbers") << QStringList{QStringLiteral("2147483647"),
            QStringLiteral("2147483647"), QStringLiteral("0"), QStringLiteral("0")}
                                               << QRectF(0, 0, 15360, 11100);
        QTest::newRow("left 1e308") << QStringList{QStringLiteral("9000"), QStringLiteral("6000"),
            QStringLiteral("1e308"), QStringLiteral("750")}
                                    << QRectF(3180, 2760, 9000, 6000);
        QTest::newRow("size beyond a single float") << QStringList{QStringLiteral("1e39"), QStringLiteral("-1e39"),
            QStringLiteral("0"), QStringLiteral("0")}
                                                    << QRectF(0, 0, 11100, 6900);
        QTest::newRow("past the right and bottom edges") << QStringList{QStringLiteral("9000"),
            QStringLiteral("6000"), QStringLiteral("100000"), QStringLiteral("99999")}
                                                         << QRectF(6360, 5100, 9000, 6000);
        QTest::newRow("past the left and top edges") << QStringList{QStringLiteral("9000"), QStringLiteral("6000"),
            QStringLiteral("-30000"), QStringLiteral("-2e7")}
                                                     << QRectF(0, 0, 9000, 6000);
        QTest::newRow("negative size") << QStringList{QStringLiteral("-9000"), QStringLiteral("-1"),
            QStringLiteral("30"), QStringLiteral("30")}
                                       << QRectF(30, 30, 2000, 2000);
    }
    void placementKeptOnTheScreen()
    {
        QFETCH(QStringList, stored);
        // A screen whose bottom 420 twips are a panel.
        const Placement p = MainLayout::mainPlacement(stored[0], stored[1], stored[2], stored[3],
            QRectF(0, 0, 15360, 11520), {QRectF(0, 0, 15360, 11100)}, 15, 15);
        QTEST(QRectF(p.left, p.top, p.width, p.height), "expected");
    }

    // Whatever the settings say, the window has its least size and a screen
    // shows its title bar: a screen of 24000 x 18000 twips, and a second one
    // to its right, shorter, either top-aligned or bottom-aligned.
    void placementKeepsTheTitleBarOnAScreen_data()
    {
        QTest::addColumn<QStringList>("stored"); // width, height, left, top
        QTest::addColumn<QList<QRectF>>("screens");
        QTest::addColumn<QRectF>("expected");
        const QList<QRectF> one{QRectF(0, 0, 24000, 18000)};
        const QList<QRectF> topAligned{QRectF(0, 0, 24000, 18000), QRectF(24000, 0, 15360, 11520)};
        const QList<QRectF> bottomAligned{QRectF(0, 0, 24000, 18000), QRectF(24000, 3600, 15360, 14400)};
        QTest::newRow("a tiny window in the far corner")
            << QStringList{"15", "15", "23999", "17999"} << one << QRectF(22000, 16000, 2000, 2000);
        QTest::newRow("far below and left")
            << QStringList{"-1e30", "-1e30", "-1e30", "1e30"} << one << QRectF(0, 16000, 2000, 2000);
        QTest::newRow("infinite") << QStringList{"inf", "-inf", "inf", "inf"} << one << QRectF(6450, 5550, 11100, 6900);
        QTest::newRow("below the shorter screen")
            << QStringList{"9000", "3000", "30000", "14000"} << topAligned << QRectF(30000, 8520, 9000, 3000);
        QTest::newRow("above the lower screen")
            << QStringList{"9000", "3000", "35000", "0"} << bottomAligned << QRectF(30360, 3600, 9000, 3000);
        QTest::newRow("above the lower screen, nearer the other")
            << QStringList{"9000", "3000", "27000", "0"} << bottomAligned << QRectF(15000, 0, 9000, 3000);
        QTest::newRow("title bar across both screens")
            << QStringList{"9000", "6000", "20000", "12000"} << topAligned << QRectF(20000, 12000, 9000, 6000);
        QTest::newRow("larger than the desktop")
            << QStringList{"99999", "99999", "0", "0"} << topAligned << QRectF(0, 0, 39360, 18000);
    }
    void placementKeepsTheTitleBarOnAScreen()
    {
        QFETCH(QStringList, stored);
        QFETCH(QList<QRectF>, screens);
        const Placement p
            = MainLayout::mainPlacement(stored[0], stored[1], stored[2], stored[3], screens.first(), screens, 15, 15);
        QTEST(QRectF(p.left, p.top, p.width, p.height), "expected");
    }

    void twipsText_data()
    {
        QTest::addColumn<double>("twips");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 11100.0 << QStringLiteral("11100");
        QTest::newRow("negative") << -4500.0 << QStringLiteral("-4500");
        QTest::newRow("fraction") << 1234.5 << QStringLiteral("1234.5");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0");
    }
    void twipsText()
    {
        QFETCH(double, twips);
        QTEST(MainLayout::twipsText(twips), "text");
    }
};

QTEST_APPLESS_MAIN(TestMainLayout)
#include "tst_mainlayout.moc"
