#include "RecordingReport.h"

#include "printing/PrintSheet.h"

#include <QTest>

using namespace q3;

namespace {

// A driver over a recording report; the report stays reachable through *report.
std::unique_ptr<PrintSheet> driver(RecordingReport** report, std::function<void(RecordingReport&)> setUp = {})
{
    auto job = std::make_unique<PrintSheet>(
        [report, setUp](QObject*) {
            auto r = std::make_unique<RecordingReport>();
            if (setUp)
                setUp(*r);
            *report = r.get();
            return r;
        },
        [] { return std::make_shared<const TemplateLibrary>(std::vector<const PageLayout*>{}); });
    job->Initialize(nullptr);
    return job;
}

PrintValues values(const QStringList& pairs)
{
    PrintValues v;
    for (const QString& p : pairs) {
        const qsizetype eq = p.indexOf(QLatin1Char('='));
        v.add(p.left(eq), p.mid(eq + 1));
    }
    return v;
}

// The lines of the log from the first PageBegin on, without PageEnd.
QStringList pageLog(const RecordingReport& r)
{
    QStringList out;
    bool begun = false;
    for (const QString& line : r.log) {
        begun = begun || line.startsWith(QLatin1String("PageBegin"));
        if (begun && line != QLatin1String("PageEnd"))
            out << line;
    }
    return out;
}

} // namespace

class TestPrintSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startExcel();
    void sheetsAndVariables_data();
    void sheetsAndVariables();
    void checkMarks();
    void valuesOfEachSheet();
    void pictures_data();
    void pictures();
    void preview_data();
    void preview();
    void terminate();
};

void TestPrintSheet::startExcel()
{
    RecordingReport* r = nullptr;
    auto job = driver(&r);
    QVERIFY(job->StartExcel(QStringLiteral("Sub002"), QStringLiteral("Tokyo")));
    QCOMPARE(job->BookName(), QStringLiteral("SUB002T"));
    QCOMPARE(r->log, (QStringList{QStringLiteral("StartEmbed\tSUB002T"), QStringLiteral("ColorMode\t2")}));

    // A book the library does not hold: False, and no colour mode is handed over.
    auto missing = driver(&r);
    QVERIFY(!missing->StartExcel(QStringLiteral("Sub001"), QStringLiteral("Osaka")));
    QCOMPARE(r->log, QStringList{QStringLiteral("StartEmbed\tSUB001")});

    // No printer installed: the book is open all the same and the preview shows.
    auto noPrinter = driver(&r, [](RecordingReport& rep) { rep.colorMode.reset(); });
    QVERIFY(noPrinter->StartExcel(QStringLiteral("Sub002"), QStringLiteral("Tokyo")));
    noPrinter->Preview(0, 0, 1500, 1500);
    QVERIFY(r->log.last().startsWith(QLatin1String("Preview")));
}

void TestPrintSheet::sheetsAndVariables_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("pref");
    QTest::addColumn<QString>("book");
    QTest::addColumn<QStringList>("sheets"); // sheets the book holds; empty: every one
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("expected");

    const QString range = QStringLiteral("\t1-99999");
    QTest::newRow("KS010_03 on building 1's sheet")
        << "KS010_03" << "Tokyo" << "Sub002" << QStringList{"KS010_01"}
        << QStringList{"S002007001005=棟1", "S002009001005=棟3", "S002008001005=棟2"}
        << QStringList{"PageBegin\tKS010_01Tokyo" + range, "PageBegin\tKS010_01" + range,
               "Cell\t**S002007001005\t0\t0", "Put\t棟3"};
    QTest::newRow("fifth face of building 2")
        << "KS012_02_05" << "Tokyo" << "Sub002" << QStringList{"KS012_01_05Tokyo"}
        << QStringList{"S002008007010=二棟", "SO002008001002=大阪", "S002007007010=一棟"}
        << QStringList{"PageBegin\tKS012_01_05Tokyo" + range, "Cell\t**S002007007010\t0\t0", "Put\t二棟",
               "Cell\t**SO002007001002\t0\t0", "Put\t大阪"};
    QTest::newRow("Japan asks the plain name twice")
        << "KS006" << "Japan" << "Sub002" << QStringList{"none"} << QStringList{"S002002001=x"}
        << QStringList{"PageBegin\tKS006" + range, "PageBegin\tKS006" + range};
    QTest::newRow("KS008 uses every key unchanged")
        << "KS008_01" << "Tokyo" << "Sub002" << QStringList{}
        << QStringList{"S002007001005=a", "S002004001001=b"}
        << QStringList{"PageBegin\tKS008_01Tokyo" + range, "Cell\t**S002007001005\t0\t0", "Put\ta",
               "Cell\t**S002004001001\t0\t0", "Put\tb"};
    QTest::newRow("17-character key on a building sheet")
        << "KS010_02" << "Osaka" << "Sub002" << QStringList{}
        << QStringList{"SO002007002002001=室1", "S002008001001=b"}
        << QStringList{"PageBegin\tKS010_01Osaka" + range, "Cell\t**SO002007002002001\t0\t0", "Put\t室1",
               "Cell\t**S002007001001\t0\t0", "Put\tb"};
    QTest::newRow("17-character key on a plain sheet")
        << "KS003_01" << "Osaka" << "Sub002" << QStringList{} << QStringList{"SO002008002002010=室"}
        << QStringList{"PageBegin\tKS003_01Osaka" + range, "Cell\t**SO002008002002010\t0\t0", "Put\t室"};
    QTest::newRow("non-building sheet of SUB002T")
        << "KS003_01" << "Tokyo" << "Sub002" << QStringList{}
        << QStringList{"S002001005=建築主", "S002007001005=棟1", "SO002015001001=棟4", "S002006001=三面",
               "S002007=短い"}
        << QStringList{"PageBegin\tKS003_01Tokyo" + range, "Cell\t**S002001005\t0\t0", "Put\t建築主",
               "Cell\t**S002006001\t0\t0", "Put\t三面", "Cell\t**S002007\t0\t0", "Put\t短い"};
    QTest::newRow("other documents use every key")
        << "KS020_03" << "Kobe" << "Sub004" << QStringList{} << QStringList{"S002007001005=x"}
        << QStringList{"PageBegin\tKS020_03Kobe" + range, "Cell\t**S002007001005\t0\t0", "Put\tx"};
    QTest::newRow("plan style building sheet")
        << "KT006_03_02" << "Japan" << "Pln002" << QStringList{}
        << QStringList{"S002009004001=三棟", "S002007004001=一棟"}
        << QStringList{"PageBegin\tKT006_01_02" + range, "Cell\t**S002007004001\t0\t0", "Put\t三棟"};
    QTest::newRow("a sheet neither name opens")
        << "KS999" << "Tokyo" << "Sub002" << QStringList{"none"} << QStringList{"S002001005=x"}
        << QStringList{"PageBegin\tKS999Tokyo" + range, "PageBegin\tKS999" + range};
}

void TestPrintSheet::sheetsAndVariables()
{
    QFETCH(QString, id);
    QFETCH(QString, pref);
    QFETCH(QString, book);
    QFETCH(QStringList, sheets);
    QFETCH(QStringList, given);
    QFETCH(QStringList, expected);
    RecordingReport* r = nullptr;
    auto job = driver(&r, [&](RecordingReport& rep) {
        rep.books = {PrintBookId(book, pref)};
        rep.sheets = QSet<QString>(sheets.begin(), sheets.end());
    });
    QVERIFY(job->StartExcel(book, pref));
    job->PrintExcel(id, pref, values(given));
    QCOMPARE(pageLog(*r), expected);
    // The sheet drawn is the one the last page begun opened.
    QString drawn;
    for (const QString& line : expected) {
        if (line.startsWith(QLatin1String("PageBegin")))
            drawn = line.section(QLatin1Char('\t'), 1, 1);
    }
    if (sheets == QStringList{QStringLiteral("none")})
        drawn.clear();
    QCOMPARE(job->drawnSheet(), drawn);
}

// A job's sheets may be given other values, or the same values changed in
// between: each sheet shows the values it is given.
void TestPrintSheet::valuesOfEachSheet()
{
    RecordingReport* r = nullptr;
    auto job = driver(&r, [](RecordingReport& rep) { rep.books = {QStringLiteral("SUB002J")}; });
    QVERIFY(job->StartExcel(QStringLiteral("Sub002"), QStringLiteral("Japan")));
    const auto print = [&](const PrintValues& v) {
        r->log.clear();
        job->PrintExcel(QStringLiteral("KS010_02"), QStringLiteral("Japan"), v);
        QStringList cells;
        for (const QString& line : std::as_const(r->log)) {
            if (line.startsWith(QLatin1String("Cell")) || line.startsWith(QLatin1String("Put")))
                cells << line.section(QLatin1Char('\t'), 1, 1);
        }
        return cells;
    };
    PrintValues v = values({"S002008001005=棟2", "S002007001005=棟1"});
    QCOMPARE(print(v), (QStringList{"**S002007001005", "棟2"}));
    v.set(QStringLiteral("S002008001005"), QStringLiteral("二棟"));
    QCOMPARE(print(v), (QStringList{"**S002007001005", "二棟"}));
    v.add(QStringLiteral("S002008001006"), QStringLiteral("追加"));
    QCOMPARE(print(v), (QStringList{"**S002007001005", "二棟", "**S002007001006", "追加"}));
    // Emptied and filled again with as many entries.
    v.clear();
    for (const char* pair : {"S002008001009=九", "S002001001=x", "S002008001008=八"}) {
        const QString p = QString::fromUtf8(pair);
        v.add(p.section(QLatin1Char('='), 0, 0), p.section(QLatin1Char('='), 1));
    }
    QCOMPARE(print(v), (QStringList{"**S002007001009", "九", "**S002001001", "x", "**S002007001008", "八"}));
    QCOMPARE(print(values({"S002007001005=一棟", "S002008001007=別"})), (QStringList{"**S002007001007", "別"}));
}

void TestPrintSheet::checkMarks()
{
    RecordingReport* r = nullptr;
    auto job = driver(&r, [](RecordingReport& rep) { rep.books = {QStringLiteral("SUB001")}; });
    QVERIFY(job->StartExcel(QStringLiteral("Sub001"), QStringLiteral("Japan")));
    PrintValues v;
    v.add(QStringLiteral("S001014"), QString(CheckOnMark));
    v.add(QStringLiteral("S001015"), QString(CheckOffMark));
    v.add(QStringLiteral("S001016"), QStringLiteral("(③)"));
    v.add(QStringLiteral("S001017"), QString());
    v.set(QStringLiteral("S001039"), std::nullopt);
    job->PrintExcel(QStringLiteral("KS001_01"), QStringLiteral("Japan"), v);
    QCOMPARE(pageLog(*r),
        (QStringList{QStringLiteral("PageBegin\tKS001_01\t1-99999"), QStringLiteral("Cell\t**S001014\t0\t0"),
            QStringLiteral("Font\tIPAexゴシック"), QStringLiteral("Put\t☑"), QStringLiteral("Cell\t**S001015\t0\t0"),
            QStringLiteral("Put\t□"), QStringLiteral("Cell\t**S001016\t0\t0"), QStringLiteral("Put\t(③)"),
            QStringLiteral("Cell\t**S001017\t0\t0"), QStringLiteral("Put\t"), QStringLiteral("Cell\t**S001039\t0\t0"),
            QStringLiteral("Put\t")}));
}

void TestPrintSheet::pictures_data()
{
    // The cell is 50 × 30 mm; sizes in hundredths of a millimetre.
    QTest::addColumn<QString>("path");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("smaller: own size") << "/p/small.png" << 2000.0 << 1000.0
                                       << QStringList{"Cell\t**P003006001\t0\t0", "Draw\t7\t20\t10"};
    QTest::newRow("wider: the cell's width") << "/p/wide.png" << 20000.0 << 2000.0
                                             << QStringList{"Cell\t**P003006001\t0\t0", "Draw\t7\t-1\t5"};
    QTest::newRow("taller: the cell's height") << "/p/tall.png" << 3000.0 << 9000.0
                                               << QStringList{"Cell\t**P003006001\t0\t0", "Draw\t7\t10\t-1"};
    QTest::newRow("missing file: empty cell") << "/p/missing.png" << 0.0 << 0.0 << QStringList{};
    QTest::newRow("zero size: empty cell") << "/p/zero.png" << 0.0 << 1000.0 << QStringList{};
    QTest::newRow("empty path: nothing loaded") << "" << 1.0 << 1.0 << QStringList{};
}

void TestPrintSheet::pictures()
{
    QFETCH(QString, path);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QStringList, expected);
    RecordingReport* r = nullptr;
    auto job = driver(&r, [&](RecordingReport& rep) {
        rep.books = {QStringLiteral("SUB003")};
        if (!path.endsWith(QLatin1String("missing.png")))
            rep.pictures.insert(path, ReportPicture{7, width, height});
    });
    QVERIFY(job->StartExcel(QStringLiteral("Sub003"), QStringLiteral("Japan")));
    PrintValues v;
    v.add(QStringLiteral("P003006001"), QString());
    v.add(QStringLiteral("S003006001"), path);
    r->variables = {QStringLiteral("**P003006001")};
    job->PrintExcel(QStringLiteral("KS017"), QStringLiteral("Japan"), v);
    QStringList log = pageLog(*r).mid(1);
    log.removeIf([](const QString& line) { return line.startsWith(QLatin1String("Load")); });
    QCOMPARE(log, expected);
    QCOMPARE(r->log.contains(QStringLiteral("Load\t") + path), !path.isEmpty());
}

void TestPrintSheet::preview_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<QString>("expected");
    QTest::newRow("on screen") << 1500 << 3000 << "Preview\t100\t200\t640\t480";
    QTest::newRow("one pixel off the left") << -15 << -15 << "Preview\t0\t0\t640\t480";
    QTest::newRow("four pixels off") << -60 << 3000 << "Preview\t-4\t200\t640\t480";
    QTest::newRow("to the nearest pixel") << 37 << 38 << "Preview\t2\t3\t640\t480";
}

void TestPrintSheet::preview()
{
    QFETCH(int, left);
    QFETCH(int, top);
    RecordingReport* r = nullptr;
    auto job = driver(&r);
    job->Preview(top, left, 9600, 7200);
    QCOMPARE(r->log.at(0), QStringLiteral("Options\t0\t-1\t1\t-1\t印刷プレビュー\t[ ]"));
    QFETCH(QString, expected);
    QCOMPARE(r->log.at(1), expected);
}

void TestPrintSheet::terminate()
{
    RecordingReport* r = nullptr;
    auto job = driver(&r, [](RecordingReport& rep) { rep.books.clear(); });
    QVERIFY(!job->StartExcel(QStringLiteral("Sub002"), QStringLiteral("Japan")));
    job->Terminate();
    QVERIFY(!job->ReportHandle());
    job->Terminate();
    // Calls after Terminate find no report and do nothing.
    job->PrintExcel(QStringLiteral("KS006"), QStringLiteral("Japan"), PrintValues());
    job->Preview(0, 0, 0, 0);
    QVERIFY(job->drawnSheet().isEmpty());
    auto dropped = driver(&r);
    dropped.reset(); // the destructor terminates a held report
}

QTEST_GUILESS_MAIN(TestPrintSheet)
#include "tst_printsheet.moc"
