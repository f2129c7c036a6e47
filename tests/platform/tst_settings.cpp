#include "platform/Settings.h"
#include "platform/SettingsFolder.h"

#include <QTest>

using namespace q3;

class TestSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << QStringLiteral("12") << true << 12;
        QTest::newRow("half to even down") << QStringLiteral("2.5") << true << 2;
        QTest::newRow("half to even up") << QStringLiteral("3.5") << true << 4;
        QTest::newRow("fraction") << QStringLiteral("2.6") << true << 3;
        QTest::newRow("letters") << QStringLiteral("abc") << false << 0;
        QTest::newRow("empty") << QString() << false << 0;
    }
    void toInt()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        const auto v = Settings::toInt(text);
        QCOMPARE(v.has_value(), ok);
        if (ok)
            QCOMPARE(*v, value);
    }

    void toFlag_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -1 does not convert
        QTest::newRow("True") << QStringLiteral("True") << 1;
        QTest::newRow("tRUE") << QStringLiteral("tRUE") << 1;
        QTest::newRow("false") << QStringLiteral("false") << 0;
        QTest::newRow("zero") << QStringLiteral("0") << 0;
        QTest::newRow("number") << QStringLiteral("-1") << 1;
        QTest::newRow("junk") << QStringLiteral("yes") << -1;
    }
    void toFlag()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        const auto v = Settings::toFlag(text);
        if (value < 0)
            QVERIFY(!v.has_value());
        else
            QCOMPARE(*v, value == 1);
    }

    void writesTextForms()
    {
        const test::SettingsFolder dir;
        Settings::write(QStringLiteral("Options"), QStringLiteral("Flag"), true);
        Settings::write(QStringLiteral("Options"), QStringLiteral("Number"), 7);
        QVERIFY(Settings::sync());
        QCOMPARE(Settings::read(QStringLiteral("Options"), QStringLiteral("Flag")), QStringLiteral("True"));
        QCOMPARE(Settings::read(QStringLiteral("Options"), QStringLiteral("Number")), QStringLiteral("7"));
        QVERIFY(!Settings::read(QStringLiteral("Options"), QStringLiteral("Missing")).has_value());
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
