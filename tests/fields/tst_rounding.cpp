#include "fields/Rounding.h"

#include <QLocale>
#include <QTest>

#include <cmath>
#include <limits>

using namespace q3;

class TestRounding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A locale with a decimal comma must not change any result.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void rounding_data()
    {
        QTest::addColumn<QString>("routine");
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("expected");
        QTest::newRow("down 4.35") << "down" << 4.35 << 2 << 4.35;
        QTest::newRow("down 8.2") << "down" << 8.2 << 2 << 8.2;
        QTest::newRow("down 33.33…") << "down" << 33.333333333333336 << 2 << 33.33;
        QTest::newRow("down -1.239") << "down" << -1.239 << 2 << -1.23;
        QTest::newRow("down 3.7, n 0") << "down" << 3.7 << 0 << 3.0;
        QTest::newRow("down -3.7, n 0") << "down" << -3.7 << 0 << -3.0;
        QTest::newRow("down 1.2345, n 3") << "down" << 1.2345 << 3 << 1.234;
        QTest::newRow("down 0") << "down" << 0.0 << 2 << 0.0;
        QTest::newRow("up 1.1") << "up" << 1.1 << 2 << 1.1;
        QTest::newRow("up 2.0001") << "up" << 2.0001 << 2 << 2.01;
        QTest::newRow("up 33.33…") << "up" << 33.333333333333336 << 2 << 33.34;
        QTest::newRow("up -1.234") << "up" << -1.234 << 2 << -1.24;
        QTest::newRow("up 0.1 + 0.2 unchanged") << "up" << (0.1 + 0.2) << 2 << (0.1 + 0.2);
        QTest::newRow("up 0") << "up" << 0.0 << 2 << 0.0;
        QTest::newRow("half up 0.285") << "halfup" << 0.285 << 2 << 0.29;
        QTest::newRow("half up 1.005") << "halfup" << 1.005 << 2 << 1.01;
        QTest::newRow("half up -0.285") << "halfup" << -0.285 << 2 << -0.29;
        QTest::newRow("half up 12.5, n 0") << "halfup" << 12.5 << 0 << 13.0;
        QTest::newRow("half up -12.5, n 0") << "halfup" << -12.5 << 0 << -13.0;
        QTest::newRow("half up 1.234") << "halfup" << 1.234 << 2 << 1.23;
        QTest::newRow("half up 0") << "halfup" << 0.0 << 2 << 0.0;
    }
    void rounding()
    {
        QFETCH(QString, routine);
        QFETCH(double, x);
        QFETCH(int, n);
        QFETCH(double, expected);
        const double r = routine == QLatin1String("down") ? RoundDown(x, n)
            : routine == QLatin1String("up")              ? RoundUp(x, n)
                                                          : RoundHalfUp(x, n);
        // Exactly the nearest double, not merely close to it.
        QCOMPARE(QString::number(r, 'g', 17), QString::number(expected, 'g', 17));
    }

    void scale_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("4.35 snapped") << 4.35 << 2 << "435";
        QTest::newRow("0.285 by 15 digits") << 0.285 << 2 << "28.5";
        QTest::newRow("1.005 by 15 digits") << 1.005 << 2 << "100.5";
        QTest::newRow("12.999999999999998") << 12.999999999999998 << 2 << "1300";
        QTest::newRow("-12.999999999999998") << -12.999999999999998 << 2 << "-1300";
        QTest::newRow("1.2345, n 3") << 1.2345 << 3 << "1234.5";
    }
    void scale()
    {
        QFETCH(double, x);
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(ScaleForRounding(x, n), expected);
    }

    void outOfRangeIsLeftAlone()
    {
        const double big = std::numeric_limits<double>::max();
        QCOMPARE(RoundUp(big, 3), big);
        QCOMPARE(RoundDown(-big, 2), -big);
        QCOMPARE(RoundHalfUp(big, 2), big);
        QCOMPARE(RoundDown(1.25, 12), 1.25);
        QCOMPARE(RoundUp(1.25, -1), 1.25);
    }

    void valOrZero_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("12.5") << "12.5" << 12.5;
        QTest::newRow("minus") << "-3.25" << -3.25;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("trailing point") << "5." << 5.0;
        QTest::newRow("surrounding blanks") << " 7 " << 7.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("blanks only") << "   " << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("two points") << "1.2.3" << 0.0;
        QTest::newRow("decimal comma") << "1,5" << 0.0;
        QTest::newRow("full-width digits") << "１２" << 0.0;
        QTest::newRow("sign only") << "-" << 0.0;
        QTest::newRow("beyond double range") << "1e400" << 0.0;
        QTest::newRow("inf") << "inf" << 0.0;
    }
    void valOrZero()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(ValOrZero(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestRounding)
#include "tst_rounding.moc"
