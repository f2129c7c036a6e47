#include "PrintCommandFixture.h"
#include "printing/PrintCommandCatalogue.h"
#include "printing/SheetRules.h"

#include <QTest>

using namespace q3;

namespace {

// "ConfirmPref=1,BuildFloor1=5" over the Tokyo edition's defaults.
DocumentOptions optionsOf(const QString& settings)
{
    DocumentOptions o;
    o.ConfirmLimit = true;
    for (const QString& pair : settings.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        const int v = pair.section(QLatin1Char('='), 1).toInt();
        if (name == QLatin1String("ConfirmPref"))
            o.ConfirmPref = static_cast<Authority>(v); // its stored number
        else if (name == QLatin1String("ConfirmLimit"))
            o.ConfirmLimit = v != 0;
        else if (name == QLatin1String("BuildCount"))
            o.BuildCount = v;
        else if (name.startsWith(QLatin1String("BuildFloor")))
            o.setBuildFloor(name.mid(10).toInt(), v);
        else
            qFatal("unknown option %s", qPrintable(name));
    }
    return o;
}

} // namespace

class TestSheetRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rules_data();
    void rules();
    void emptySheetAfterPrinted();
};

void TestSheetRules::rules_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QStringList>("unchecked");
    QTest::addColumn<QStringList>("printed");

    QTest::newRow("tokyo: one building of five floors prints every odd floor")
        << "ConfirmPref=1,BuildFloor1=5"
        << "K002007" << QStringList{} << QStringList{"KS010_01", "KS012_01_01", "KS012_01_03", "KS012_01_05"};
    QTest::newRow("tokyo: two buildings pair their own floors")
        << "ConfirmPref=1,BuildCount=2,BuildFloor1=3,BuildFloor2=2"
        << "K002" << QStringList{"S002001_1", "ST002002", "ST002002_2", "S002006", "S002007001", "S002008001"}
        << QStringList{"KS012_01_01", "KS012_01_03", "KS012_02_01"};
    QTest::newRow("tokyo: floor 1 unchecked opens no pair")
        << "ConfirmPref=1,BuildFloor1=4"
        << "K002007" << QStringList{"S002007001", "S002007003"} << QStringList{"KS012_01_02", "KS012_01_03"};
    // Floor 2 of building 2 after floor 1 of building 1 is a sheet of its own.
    QTest::newRow("tokyo: floors of different buildings never pair")
        << "ConfirmPref=1,BuildCount=2,BuildFloor1=1,BuildFloor2=2"
        << "K002"
        << QStringList{"S002001_1", "ST002002", "ST002002_2", "S002006", "S002007001", "S002008001", "S002008003"}
        << QStringList{"KS012_01_01", "KS012_02_02"};
    QTest::newRow("osaka: every floor prints")
        << "ConfirmPref=2,BuildFloor1=3"
        << "K002007" << QStringList{"SO002007001"} << QStringList{"KS012_01_01", "KS012_01_02", "KS012_01_03"};

    QTest::newRow("kobe: building sheets pair, KS021 after them")
        << "ConfirmPref=4,BuildCount=4"
        << "K004" << QStringList{} << QStringList{"KS018", "KS019", "KS019_01", "KS020_01", "KS020_03", "KS021"};
    QTest::newRow("nagoya: every building sheet and KS021")
        << "ConfirmPref=3,BuildCount=4"
        << "K004" << QStringList{}
        << QStringList{"KS018", "KS019", "KS019_01", "KS020_01", "KS020_02", "KS020_03", "KS020_04", "KS021"};
    QTest::newRow("no edition: every building sheet") << "ConfirmLimit=0,BuildCount=3"
                                                      << "K004" << QStringList{"S004001", "S004002", "S004002001"}
                                                      << QStringList{"KS020_01", "KS020_02", "KS020_03", "KS021"};

    QTest::newRow("nagoya demolition: only the first sheet") << "ConfirmPref=3"
                                                             << "K005" << QStringList{} << QStringList{"KS022"};
    QTest::newRow("kobe demolition: only the first sheet") << "ConfirmPref=4"
                                                           << "K005" << QStringList{} << QStringList{"KS022"};
    QTest::newRow("kobe demolition, second page alone") << "ConfirmPref=4"
                                                        << "K005" << QStringList{"S005001"} << QStringList{"KS023"};
    QTest::newRow("tokyo demolition: both sheets") << "ConfirmPref=1"
                                                   << "K005" << QStringList{} << QStringList{"KS022", "KS023"};
    QTest::newRow("osaka demolition: both sheets") << "ConfirmPref=2"
                                                   << "K005" << QStringList{} << QStringList{"KS022", "KS023"};
}

void TestSheetRules::rules()
{
    QFETCH(QString, options);
    QFETCH(QString, node);
    QFETCH(QStringList, unchecked);
    QFETCH(QStringList, printed);

    FieldValueStore store;
    RecordedJobs jobs;
    CataloguePrintHost host(optionsOf(options), store, jobs.factory());
    QVERIFY(host.select(node));
    host.setUnchecked(unchecked);
    QCOMPARE(RunPrintCommand(host), PrintOutcome::Previewed);
    QCOMPARE(jobs.size(), size_t(1));
    // Only the sheets of the part under test: the 確認申請書's other pages are unchecked.
    QStringList sheets = jobs.last().printed();
    if (node == QLatin1String("K002")) {
        sheets.removeIf([](const QString& s) { return !s.startsWith(QLatin1String("KS012")); });
    }
    QCOMPARE(sheets, printed);
}

// An id without a sheet in the style is handed over once a sheet has printed,
// never first, and never twice running.
void TestSheetRules::emptySheetAfterPrinted()
{
    DocumentOptions o;
    SheetRuleState state;
    QVERIFY(!TakeSheet(o, QString(), state));
    QVERIFY(TakeSheet(o, QStringLiteral("KS025"), state));
    QVERIFY(!TakeSheet(o, QStringLiteral("KS025"), state));
    QVERIFY(TakeSheet(o, QString(), state));
    QVERIFY(!TakeSheet(o, QString(), state));
    QVERIFY(TakeSheet(o, QStringLiteral("KS026"), state));
}

QTEST_GUILESS_MAIN(TestSheetRules)
#include "tst_sheetrules.moc"
