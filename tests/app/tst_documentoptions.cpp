#include "app/DocumentOptions.h"
#include "platform/Settings.h"
#include "platform/SettingsFolder.h"

#include <QTest>

using namespace q3;

class TestDocumentOptions : public QObject {
    Q_OBJECT
private:
    static void store(const QString& key, const QString& value)
    {
        Settings::write(QStringLiteral("Options"), key, value);
    }

private Q_SLOTS:
    void defaultsWithoutSection()
    {
        const test::SettingsFolder d;
        const DocumentOptions o = LoadOptionDefaults();
        QCOMPARE(o.PaperStyle, DocumentStyle::Confirmation);
        QCOMPARE(o.OwnerCount, 1);
        QCOMPARE(o.ConfirmFirst, false);
        QCOMPARE(o.ConfirmLimit, false);
        QCOMPARE(o.ConfirmPref, Authority::Tokyo);
        QCOMPARE(o.RoundLength, 3);
        QCOMPARE(o.RoundArea, AreaRounding::Up);
        QCOMPARE(o.BuildCount, 1);
        for (int n = 1; n <= 8; ++n) {
            QCOMPARE(o.buildFloor(n), 4);
            QCOMPARE(o.attachPerson(n), false);
        }
        QVERIFY(!o.BeforeProcess && !o.AfterProcess && !o.ChangeOutline && !o.AttachConfirm && !o.AttachOutline);
    }

    void storedValuesAreReadAndClamped_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("expected");
        QTest::newRow("owners in range") << "OwnerCount" << "5" << "OwnerCount" << 5;
        QTest::newRow("owners 12 clamped") << "OwnerCount" << "12" << "OwnerCount" << 8;
        QTest::newRow("owners 0 clamped") << "OwnerCount" << "0" << "OwnerCount" << 1;
        // An authority is one of a list: a value outside it is no authority (7
        // is not 神戸市用) and the default holds, as for text that does not convert.
        QTest::newRow("pref 7 outside the list: default") << "ConfirmPref" << "7" << "ConfirmPref" << 1;
        QTest::newRow("pref 0 outside the list: default") << "ConfirmPref" << "0" << "ConfirmPref" << 1;
        QTest::newRow("pref 3 kept") << "ConfirmPref" << "3" << "ConfirmPref" << 3;
        QTest::newRow("style 2 kept") << "PaperStyle" << "2" << "PaperStyle" << 2;
        QTest::newRow("style 3 clamped") << "PaperStyle" << "3" << "PaperStyle" << 2;
        QTest::newRow("style 0 clamped") << "PaperStyle" << "0" << "PaperStyle" << 1;
        QTest::newRow("area 1 kept") << "RoundArea" << "1" << "RoundArea" << 1;
        QTest::newRow("area 5 clamped") << "RoundArea" << "5" << "RoundArea" << 2;
        QTest::newRow("area -1 clamped") << "RoundArea" << "-1" << "RoundArea" << 0;
        QTest::newRow("buildings letters keep default") << "BuildCount" << "abc" << "BuildCount" << 1;
        QTest::newRow("floor empty keeps default") << "BuildFloor3" << "" << "BuildFloor3" << 4;
        QTest::newRow("floor 25 clamped") << "BuildFloor3" << "25" << "BuildFloor3" << 20;
        QTest::newRow("floor 2.5 half to even") << "BuildFloor1" << "2.5" << "BuildFloor1" << 2;
        QTest::newRow("flag letter case") << "ConfirmFirst" << "tRuE" << "ConfirmFirst" << 1;
        QTest::newRow("flag number") << "ConfirmLimit" << "-1" << "ConfirmLimit" << 1;
        QTest::newRow("attach empty is false") << "AttachPerson2" << "" << "AttachPerson2" << 0;
        QTest::newRow("attach true") << "AttachPerson2" << "True" << "AttachPerson2" << 1;
    }
    void storedValuesAreReadAndClamped()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, option);
        QFETCH(int, expected);
        const test::SettingsFolder d;
        store(key, text);
        const DocumentOptions o = LoadOptionDefaults();
        // The options of a list as the numbers the settings store.
        const QHash<QString, int> values{
            {QStringLiteral("PaperStyle"), static_cast<int>(o.PaperStyle)},
            {QStringLiteral("ConfirmPref"), static_cast<int>(o.ConfirmPref)},
            {QStringLiteral("RoundArea"), static_cast<int>(o.RoundArea)},
            {QStringLiteral("OwnerCount"), o.OwnerCount},
            {QStringLiteral("BuildCount"), o.BuildCount},      {QStringLiteral("BuildFloor1"), o.buildFloor(1)},
            {QStringLiteral("BuildFloor3"), o.buildFloor(3)},  {QStringLiteral("ConfirmFirst"), o.ConfirmFirst},
            {QStringLiteral("ConfirmLimit"), o.ConfirmLimit},  {QStringLiteral("AttachPerson2"), o.attachPerson(2)},
        };
        QCOMPARE(values.value(option, -999), expected);
    }

    void saveThenLoadRoundTrips()
    {
        const test::SettingsFolder d;
        DocumentOptions o;
        o.PaperStyle = DocumentStyle::PlanNotice;
        o.OwnerCount = 3;
        o.ConfirmLimit = true;
        o.ConfirmPref = Authority::Kobe;
        o.RoundLength = 2;
        o.RoundArea = AreaRounding::Truncate;
        o.BuildCount = 6;
        o.setBuildFloor(6, 20);
        o.setAttachPerson(5, true);
        o.AttachOutline = true;
        QVERIFY(SaveOptionDefaults(o));
        QCOMPARE(Settings::read(QStringLiteral("Options"), QStringLiteral("AttachPerson5")), QStringLiteral("True"));
        // The options of a list are stored as their numbers.
        QCOMPARE(Settings::read(QStringLiteral("Options"), QStringLiteral("PaperStyle")), QStringLiteral("2"));
        QCOMPARE(Settings::read(QStringLiteral("Options"), QStringLiteral("ConfirmPref")), QStringLiteral("4"));
        QCOMPARE(Settings::read(QStringLiteral("Options"), QStringLiteral("RoundArea")), QStringLiteral("1"));
        QVERIFY(LoadOptionDefaults() == o);
    }
};

QTEST_GUILESS_MAIN(TestDocumentOptions)
#include "tst_documentoptions.moc"
