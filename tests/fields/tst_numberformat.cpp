#include "fields/NumberFormat.h"

#include <QTest>

using namespace q3;

class TestNumberFormat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recalcText_data();
    void recalcText();
    void fixedText_data();
    void fixedText();
};

void TestNumberFormat::recalcText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("roundLength");
    QTest::addColumn<AreaRounding>("roundArea");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QString box = QStringLiteral("S998001001");
    QTest::newRow("area up") << box << 1 << "0.000" << 3 << AreaRounding::Up << "12.341"
                             << "12.35";
    QTest::newRow("area cut") << box << 1 << "0.000" << 3 << AreaRounding::Truncate << "12.341"
                              << "12.34";
    QTest::newRow("area half up low") << box << 1 << "0.000" << 3 << AreaRounding::HalfUp << "12.341"
                                      << "12.34";
    QTest::newRow("area half up half") << box << 1 << "0.000" << 3 << AreaRounding::HalfUp << "12.345"
                                       << "12.35";
    QTest::newRow("area cut half") << box << 1 << "0.000" << 3 << AreaRounding::Truncate << "12.345"
                                   << "12.34";
    QTest::newRow("area exact") << box << 1 << "0.000" << 3 << AreaRounding::Up << "12.34"
                                << "12.34";
    QTest::newRow("area negative up") << box << 1 << "0.000" << 3 << AreaRounding::Up << "-1.231"
                                      << "-1.24";
    QTest::newRow("length three") << box << 1 << "0.00" << 3 << AreaRounding::Up << "12.3456"
                                  << "12.345";
    QTest::newRow("length two") << box << 1 << "0.00" << 2 << AreaRounding::Up << "12.3456"
                                << "12.34";
    QTest::newRow("length whole three") << box << 1 << "0.00" << 3 << AreaRounding::Up << "5"
                                        << "5.000";
    QTest::newRow("length whole two") << box << 1 << "0.00" << 2 << AreaRounding::Up << "5"
                                      << "5.00";
    QTest::newRow("length negative") << box << 1 << "0.00" << 2 << AreaRounding::Up << "-1.239"
                                     << "-1.23";
    QTest::newRow("length cut to zero") << box << 1 << "0.00" << 2 << AreaRounding::Up << "-0.001"
                                        << "0.00";
    QTest::newRow("length decimal noise") << box << 1 << "0.00" << 2 << AreaRounding::Up << "4.35"
                                          << "4.35";
    QTest::newRow("ratio cut") << box << 1 << "0.0" << 3 << AreaRounding::Up << "33.339"
                               << "33.33";
    QTest::newRow("coverage ratio up") << "S002006052" << 1 << "0.0" << 3 << AreaRounding::Truncate << "33.331"
                                       << "33.34";
    QTest::newRow("floor-area ratio up") << "S002006069" << 1 << "0.0" << 3 << AreaRounding::Truncate << "33.331"
                                         << "33.34";
    QTest::newRow("whole cut") << box << 1 << "0" << 3 << AreaRounding::Up << "3.9"
                               << "3";
    QTest::newRow("whole leading zeros") << box << 1 << "0" << 3 << AreaRounding::Up << "007"
                                         << "7";
    QTest::newRow("whole toward zero") << box << 1 << "0" << 3 << AreaRounding::Up << "-3.7"
                                       << "-3";
    QTest::newRow("not a number") << box << 1 << "0.000" << 3 << AreaRounding::Up << "abc"
                                  << "";
    QTest::newRow("two points") << box << 1 << "0.00" << 3 << AreaRounding::Up << "1.2.3"
                                << "";
    QTest::newRow("empty stays empty") << box << 1 << "0.00" << 3 << AreaRounding::Up << ""
                                       << "";
    QTest::newRow("plain keeps text") << box << 0 << "" << 3 << AreaRounding::Up << "abc"
                                      << "abc";
    QTest::newRow("no format keeps text") << box << -1 << "" << 3 << AreaRounding::Up << "1.2345"
                                          << "1.2345";
    QTest::newRow("other format keeps text") << box << 1 << "#,##0" << 3 << AreaRounding::Up << "1.2345"
                                             << "1.2345";
    QTest::newRow("round length over 3") << box << 1 << "0.00" << 7 << AreaRounding::Up << "1.23456"
                                         << "1.234";
    QTest::newRow("round length under 2") << box << 1 << "0.00" << 0 << AreaRounding::Up << "1.23456"
                                          << "1.23";
    QTest::newRow("round area over 2") << box << 1 << "0.000" << 3 << static_cast<AreaRounding>(9) << "1.235"
                                       << "1.24";
    QTest::newRow("round area under 0") << box << 1 << "0.000" << 3 << static_cast<AreaRounding>(-4) << "1.231"
                                        << "1.24";
    QTest::newRow("huge number kept") << box << 1 << "0.000" << 3 << AreaRounding::Up << "1e300"
                                      << "1e300";
    QTest::newRow("exponent read") << box << 1 << "0.00" << 2 << AreaRounding::Up << "1.5e1"
                                   << "15.00";
}

void TestNumberFormat::recalcText()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(QString, format);
    QFETCH(int, roundLength);
    QFETCH(AreaRounding, roundArea);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(RecalcText(name, text, type, format, roundLength, roundArea), expected);
}

void TestNumberFormat::fixedText_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("noise prints plain") << 0.1 + 0.2 << 2 << "0.30";
    QTest::newRow("below one") << 0.5 << 2 << "0.50";
    QTest::newRow("negative") << -1.5 << 2 << "-1.50";
    QTest::newRow("negative zero") << -0.0 << 2 << "0.00";
    QTest::newRow("whole") << 1234567.0 << 0 << "1234567";
}

void TestNumberFormat::fixedText()
{
    QFETCH(double, x);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(FixedText(x, decimals), expected);
}

QTEST_APPLESS_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"
