#include "PrintCommandFixture.h"
#include "printing/CompactPartyGroups.h"
#include "printing/PrintCommandCatalogue.h"

#include "pages/LayoutLoader.h"

#include <QTest>

using namespace q3;

namespace {

QString id(const char* prefix, int n)
{
    return QLatin1String(prefix) + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// The command over the catalogue's tree with a recording driver.
struct Job {
    explicit Job(const DocumentOptions& o)
        : host(o, store, jobs.factory())
    {
    }
    PrintOutcome run(const QString& key)
    {
        if (!host.select(key))
            qFatal("no node %s", qPrintable(key));
        return RunPrintCommand(host);
    }
    RecordingPrintSheet* driver() const { return jobs.empty() ? nullptr : &jobs.last(); }
    // The values of the last job's PrintExcel call.
    const PrintValues& valuesOf(int call) const
    {
        int n = 0;
        for (const RecordingPrintSheet::Call& c : jobs.last().calls()) {
            if (c.name == QLatin1String("PrintExcel") && n++ == call)
                return c.values;
        }
        qFatal("no PrintExcel call %d", call);
    }

    FieldValueStore store;
    RecordedJobs jobs;
    CataloguePrintHost host;
};

DocumentOptions tokyo()
{
    DocumentOptions o;
    o.ConfirmLimit = true;
    o.ConfirmPref = Authority::Tokyo;
    return o;
}

DocumentOptions osaka()
{
    DocumentOptions o = tokyo();
    o.ConfirmPref = Authority::Osaka;
    return o;
}

// A shown page other than the selected node's.
class ShownPageHost : public CataloguePrintHost {
public:
    using CataloguePrintHost::CataloguePrintHost;
    std::optional<ShownPage> shown;
    std::optional<ShownPage> currentPage() const override { return shown; }
};

} // namespace

class TestPrintCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void compaction_data();
    void compaction();
    void attorneyBlocksOneAndThree();
    void ownerCountsFromEitherPath();
    void pagePathKeys_data();
    void pagePathKeys();
    void pagePathValues();
    void fourthFaceWithEveryBuilding_data();
    void fourthFaceWithEveryBuilding();
    void documentPath();
    void bookAndAuthority_data();
    void bookAndAuthority();
    void cannotPrint();
    void rootIsRefused();
    void cancelled();
    void emptySideStillPreviews();
    void nothingToPrint();
};

void TestPrintCommand::compaction_data()
{
    QTest::addColumn<QStringList>("fields"); // id=value; id~ an absent value
    QTest::addColumn<int>("edition"); // 0 none, 1 Tokyo, 2 Osaka
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("blocks 1 and 3") << QStringList{"S001038=ア", "S001039=甲", "S001040=1", "S001041=東京",
        "S001042=03", "S001043=", "S001044=", "S001045=", "S001046=", "S001047=", "S001048=ウ", "S001049=丙",
        "S001050=3", "S001051=神戸", "S001052=078"}
                                    << 0 << 2
                                    << QStringList{"S001038=ア", "S001039=甲", "S001043=ウ", "S001044=丙", "S001045=3",
                                           "S001046=神戸", "S001047=078", "S001048~", "S001049~", "S001050~",
                                           "S001051~", "S001052~"};
    QTest::newRow("only spaces are not filled")
        << QStringList{"S001038= ", "S001039=　", "S001040=", "S001041=", "S001042=", "S001043=", "S001044=乙"} << 0
        << 1 << QStringList{"S001038=", "S001039=乙", "S001043~", "S001044~"};
    QTest::newRow("osaka: a kana name alone is no owner and stays")
        << QStringList{"S001038=ア", "S001039=", "S001041=", "S001043=イ", "S001044=乙", "S001046=大阪"} << 2 << 1
        << QStringList{"S001038=ア", "S001039=乙", "S001041=大阪", "S001043=イ", "S001044~", "S001046~"};
    QTest::newRow("tokyo: the kana name is not moved") << QStringList{"S001039=", "S001043=イ", "S001044=乙"} << 1 << 1
                                                       << QStringList{"S001039=乙", "S001043=イ", "S001044~"};
    QTest::newRow("nobody") << QStringList{"S001038=", "S001039="} << 0 << 0 << QStringList{"S001039="};
    // Two groups are present, so only the first two positions take part.
    QTest::newRow("absent blocks never take part")
        << QStringList{"S001038=", "S001048=ウ"} << 0 << 0 << QStringList{"S001048=ウ"};
}

void TestPrintCommand::compaction()
{
    QFETCH(QStringList, fields);
    QFETCH(int, edition);
    QFETCH(int, count);
    QFETCH(QStringList, after);

    PrintValues values;
    for (const QString& f : fields)
        values.add(f.section(QLatin1Char('='), 0, 0), f.section(QLatin1Char('='), 1));
    DocumentOptions o = edition == 0 ? DocumentOptions() : edition == 1 ? tokyo() : osaka();
    const PartyGroups groups = AttorneyOwnerGroups(o);
    const PartyGroups copy = groups;
    QCOMPARE(CompactPartyGroups(values, groups), count);
    QCOMPARE(groups, copy);
    for (const QString& a : after) {
        if (a.endsWith(QLatin1Char('~'))) {
            const QString key = a.chopped(1);
            QVERIFY2(values.contains(key) && !values.value(key), qPrintable(key));
        } else {
            QCOMPARE(values.value(a.section(QLatin1Char('='), 0, 0)),
                std::optional<QString>(a.section(QLatin1Char('='), 1)));
        }
    }
}

// The 委任状 for eight owners with owners in blocks 1 and 3: block 2 prints
// block 3's values and the sheet is the one for two owners.
void TestPrintCommand::attorneyBlocksOneAndThree()
{
    DocumentOptions o;
    o.OwnerCount = 8;
    Job job(o);
    for (int i = 0; i < 5; ++i) {
        job.store.set(id("S001", 38 + i), FieldValue::text(QStringLiteral("一%1").arg(i)));
        job.store.set(id("S001", 48 + i), FieldValue::text(QStringLiteral("三%1").arg(i)));
    }
    QCOMPARE(job.run(QStringLiteral("S001_3")), PrintOutcome::Previewed);
    QCOMPARE(job.driver()->printed(), QStringList{"KS001_02"});
    const PrintValues& v = job.valuesOf(0);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(v.text(id("S001", 38 + i)), QStringLiteral("一%1").arg(i));
        QCOMPARE(v.text(id("S001", 43 + i)), QStringLiteral("三%1").arg(i));
        QVERIFY(!v.value(id("S001", 48 + i)));
    }
    // The store is not touched.
    QCOMPARE(job.store.value(id("S001", 48)).toText(), QStringLiteral("三0"));
    QVERIFY(!job.store.contains(id("S001", 43)));
}

void TestPrintCommand::ownerCountsFromEitherPath()
{
    {
        Job job{DocumentOptions()};
        QCOMPARE(job.run(QStringLiteral("S001_1")), PrintOutcome::Previewed);
        QCOMPARE(job.driver()->printed(), QStringList{"KS001_01"});
    }
    {
        DocumentOptions o;
        o.OwnerCount = 3;
        o.ConfirmFirst = true;
        Job job(o);
        job.store.set(QStringLiteral("S002001008"), FieldValue::text(QStringLiteral("乙")));
        job.store.set(QStringLiteral("S002001012"), FieldValue::text(QStringLiteral("丁")));
        QCOMPARE(job.run(QStringLiteral("S002001_2")), PrintOutcome::Previewed);
        QCOMPARE(job.driver()->printed(), QStringList{"KS005_02"});
        job.host.setUnchecked({QStringLiteral("S002002"), QStringLiteral("S002002_2"), QStringLiteral("S002003"),
            QStringLiteral("S002006"), QStringLiteral("K002007")});
        QCOMPARE(job.run(QStringLiteral("K002")), PrintOutcome::Previewed);
        QCOMPARE(job.driver()->printed(), QStringList{"KS005_02"});
    }
    {
        Job job{DocumentOptions()};
        QCOMPARE(job.run(QStringLiteral("S002001_1")), PrintOutcome::Previewed);
        QCOMPARE(job.driver()->printed(), QStringList{"KS003_01"});
    }
}

void TestPrintCommand::pagePathKeys_data()
{
    QTest::addColumn<QString>("options"); // F: ConfirmFirst, digit: ConfirmPref
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("neighbours") << ""
                                << "S002002"
                                << "S002001_1"
                                << "S002002_2" << QStringList{"S002002", "S002001_1", "S002002_2"};
    QTest::newRow("first child") << ""
                                 << "S002001_1"
                                 << ""
                                 << "S002002" << QStringList{"S002001_1", "S002002"};
    QTest::newRow("last child") << ""
                                << "S005002"
                                << "S005001"
                                << "" << QStringList{"S005002", "S005001"};
    QTest::newRow("first face with outline") << "F"
                                             << "S002001_1"
                                             << ""
                                             << "S002002" << QStringList{"S002001_1", "S002002", "S002006"};
    QTest::newRow("third face next, collected once") << "F"
                                                     << "S002001_1"
                                                     << ""
                                                     << "S002006" << QStringList{"S002001_1", "S002006"};
    QTest::newRow("no outline, no companion") << ""
                                              << "S002001_1"
                                              << ""
                                              << "S002002" << QStringList{"S002001_1", "S002002"};
    QTest::newRow("osaka first face") << "F2"
                                      << "SO002001_1"
                                      << ""
                                      << "SO002002" << QStringList{"SO002001_1", "SO002002", "SO002006"};
    QTest::newRow("osaka outline") << "F2"
                                   << "S003001"
                                   << ""
                                   << "S003001_2" << QStringList{"S003001", "S003001_2", "SO003005"};
    QTest::newRow("osaka outline second face") << "F2"
                                               << "SO003005"
                                               << "S003001_2"
                                               << "" << QStringList{"SO003005", "S003001_2", "SO003001_2"};
    QTest::newRow("kobe building sheet") << "F4"
                                         << "SB004003002"
                                         << "SB004003001"
                                         << "SB004003003"
                                         << QStringList{"SB004003002", "SB004003001", "SB004003003", "S004006"};
    QTest::newRow("nagoya building sheet before the fourth face")
        << "F3"
        << "SN004003002"
        << "SN004003001"
        << "S004006" << QStringList{"SN004003002", "SN004003001", "S004006"};
    QTest::newRow("tokyo building sheet") << "F1"
                                          << "ST004003002"
                                          << "ST004003001"
                                          << "" << QStringList{"ST004003002", "ST004003001"};
}

void TestPrintCommand::pagePathKeys()
{
    QFETCH(QString, options);
    QFETCH(QString, key);
    QFETCH(QString, previous);
    QFETCH(QString, next);
    QFETCH(QStringList, keys);
    DocumentOptions o;
    o.ConfirmFirst = options.contains(QLatin1Char('F'));
    if (options.size() == 2)
        o.ConfirmPref = static_cast<Authority>(options.at(1).digitValue()); // its stored number
    QCOMPARE(PagePathKeys(o, PrintNode{key, false, false, previous, next}), keys);
}

void TestPrintCommand::pagePathValues()
{
    FieldValueStore store;
    store.set(QStringLiteral("S000003"), FieldValue::text(QStringLiteral("新築工事")));
    store.set(QStringLiteral("T002001001"), FieldValue::text(QStringLiteral("東京都")));
    DocumentOptions first;
    first.ConfirmFirst = true;
    PrintValues v;
    AddPagePathValues(first, QStringLiteral("S002001_1"), store, v);
    QCOMPARE(v.text(QStringLiteral("S000003")), QStringLiteral("新築工事"));
    QCOMPARE(v.size(), 1);

    PrintValues held;
    held.add(QStringLiteral("S000003"), QStringLiteral("collected"));
    AddPagePathValues(first, QStringLiteral("S002001_2"), store, held);
    QCOMPARE(held.text(QStringLiteral("S000003")), QStringLiteral("collected"));

    DocumentOptions plan;
    plan.PaperStyle = DocumentStyle::PlanNotice;
    PrintValues p;
    AddPagePathValues(plan, QStringLiteral("S008001"), store, p);
    QCOMPARE(p.text(QStringLiteral("T002001001")), QStringLiteral("東京都"));
    PrintValues none;
    AddPagePathValues(DocumentOptions(), QStringLiteral("S008001"), store, none);
    QVERIFY(none.isEmpty());

    // Through the command: the first face with the outline collects the third face.
    Job job(first);
    job.store.set(QStringLiteral("S000003"), FieldValue::text(QStringLiteral("新築工事")));
    QCOMPARE(job.run(QStringLiteral("S002001_1")), PrintOutcome::Previewed);
    const PrintValues& sent = job.valuesOf(0);
    QCOMPARE(sent.text(QStringLiteral("S000003")), QStringLiteral("新築工事"));
    const PageLayout* third = PageLayouts::instance().find(QStringLiteral("Sub002006"));
    QVERIFY(third);
    for (const ControlLayout& c : third->controls) {
        if (isField(c.kind))
            QVERIFY2(sent.contains(c.name), qPrintable(c.name));
    }
}

void TestPrintCommand::fourthFaceWithEveryBuilding_data()
{
    QTest::addColumn<int>("pref");
    QTest::addColumn<bool>("first"); // ConfirmFirst
    QTest::addColumn<QString>("node");
    QTest::addColumn<QStringList>("printed");
    for (const int pref : {3, 4}) {
        const QString letter = pref == 3 ? QStringLiteral("SN") : QStringLiteral("SB");
        for (int b = 1; b <= 3; ++b) {
            const QString key = letter + QStringLiteral("00400300") + QString::number(b);
            const QString sheet = QStringLiteral("KS020_0") + QString::number(b);
            QTest::addRow("edition %d, building %d of 3", pref, b)
                << pref << true << key << QStringList{sheet, "KS021"};
            QTest::addRow("edition %d, building %d of 3, no companions", pref, b)
                << pref << false << key << QStringList{sheet};
        }
    }
}

// A Nagoya or Kobe building sheet printed alone takes the fourth face with it,
// the last building's as every other's, and prints it once.
void TestPrintCommand::fourthFaceWithEveryBuilding()
{
    QFETCH(int, pref);
    QFETCH(bool, first);
    QFETCH(QString, node);
    QFETCH(QStringList, printed);
    DocumentOptions o;
    o.ConfirmLimit = true;
    o.ConfirmPref = static_cast<Authority>(pref);
    o.ConfirmFirst = first;
    o.BuildCount = 3;
    Job job(o);
    job.store.set(QStringLiteral("S004006002"), FieldValue::text(QStringLiteral("四面")));
    QCOMPARE(job.run(node), PrintOutcome::Previewed);
    QCOMPARE(job.driver()->printed(), printed);
    if (printed.size() > 1)
        QCOMPARE(job.valuesOf(1).text(QStringLiteral("S004006002")), QStringLiteral("四面"));
}

// Sheets from the checked pages, values from every page of the branch, the
// 計画通知 title added from the store; one book for the job.
void TestPrintCommand::documentPath()
{
    Job job{DocumentOptions()};
    job.store.set(QStringLiteral("S002006001"), FieldValue::text(QStringLiteral("三面")));
    job.store.set(QStringLiteral("T002001001"), FieldValue::text(QStringLiteral("知事")));
    job.store.set(QStringLiteral("S000003"), FieldValue::text(QStringLiteral(" 桜丘新築工事 ")));
    job.host.setUnchecked({QStringLiteral("S002006"), QStringLiteral("K002007")});
    QCOMPARE(job.run(QStringLiteral("K002")), PrintOutcome::Previewed);
    QVERIFY(job.host.pickerShown());
    QCOMPARE(job.driver()->printed(), (QStringList{"KS003_01", "KS006"}));
    QCOMPARE(job.driver()->log().at(1), QStringLiteral("StartExcel\tSub002\tJapan\tSUB002J"));
    const PrintValues& v = job.valuesOf(0);
    QVERIFY(v.contains(QStringLiteral("S002006001")));
    QCOMPARE(v.text(QStringLiteral("S002006001")), QStringLiteral("三面"));
    QCOMPARE(v.text(QStringLiteral("T002001001")), QStringLiteral("知事"));
    QVERIFY(!job.host.busy());
    QCOMPARE(job.host.sheets(), (QStringList{"KS003_01\tKS003_01", "KS006\tKS006"}));
    // The job is told the work it prints, for the document's title.
    QCOMPARE(job.driver()->workTitle(), QStringLiteral("桜丘新築工事"));
}

void TestPrintCommand::bookAndAuthority_data()
{
    QTest::addColumn<DocumentStyle>("style");
    QTest::addColumn<bool>("limit");
    QTest::addColumn<Authority>("pref");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("start");
    QTest::newRow("tokyo") << DocumentStyle::Confirmation << true << Authority::Tokyo << "ST002002"
                           << "StartExcel\tSub002\tTokyo\tSUB002T";
    QTest::newRow("osaka edition page") << DocumentStyle::Confirmation << true << Authority::Osaka << "SO002002"
                                        << "StartExcel\tSub002\tOsaka\tSUB002O";
    QTest::newRow("nagoya") << DocumentStyle::Confirmation << true << Authority::Nagoya << "S004001"
                            << "StartExcel\tSub004\tNagoya\tSUB004";
    QTest::newRow("kobe") << DocumentStyle::Confirmation << true << Authority::Kobe << "K005"
                          << "StartExcel\tSub005\tKobe\tSUB005";
    QTest::newRow("no edition") << DocumentStyle::Confirmation << false << Authority::Osaka << "S003005"
                                << "StartExcel\tSub003\tJapan\tSUB003";
    QTest::newRow("plan notice") << DocumentStyle::PlanNotice << true << Authority::Tokyo << "T002001"
                                 << "StartExcel\tPln002\tJapan\tPLN002";
    QTest::newRow("plan notice change") << DocumentStyle::PlanNotice << false << Authority::Tokyo << "T006001"
                                        << "StartExcel\tPln006\tJapan\tPLN006";
}

void TestPrintCommand::bookAndAuthority()
{
    QFETCH(DocumentStyle, style);
    QFETCH(bool, limit);
    QFETCH(Authority, pref);
    QFETCH(QString, node);
    QFETCH(QString, start);
    DocumentOptions o;
    o.PaperStyle = style;
    o.ConfirmLimit = limit;
    o.ConfirmPref = pref;
    Job job(o);
    job.host.setPlaceTwips(QRect(-15, 30, 12000, 9000));
    QCOMPARE(job.run(node), PrintOutcome::Previewed);
    const QStringList log = job.driver()->log();
    QCOMPARE(log.first(), QStringLiteral("Initialize"));
    QCOMPARE(log.at(1), start);
    QCOMPARE(log.at(log.size() - 2), QStringLiteral("Preview\t30\t-15\t12000\t9000"));
    QCOMPARE(log.last(), QStringLiteral("Terminate"));
    QCOMPARE(job.jobs.size(), size_t(1));
}

void TestPrintCommand::cannotPrint()
{
    Job job{DocumentOptions()};
    job.jobs.setBooks({});
    QCOMPARE(job.run(QStringLiteral("S002002")), PrintOutcome::CannotPrint);
    QVERIFY(job.host.cannotPrintShown());
    QCOMPARE(job.driver()->log(), (QStringList{"Initialize", "StartExcel\tSub002\tJapan\tSUB002J", "Terminate"}));
    QVERIFY(!job.host.busy());
}

// However the root was selected, its branch of every document prints nothing.
void TestPrintCommand::rootIsRefused()
{
    for (const int owners : {1, 3, 8}) {
        DocumentOptions o;
        o.OwnerCount = owners;
        Job job(o);
        QCOMPARE(job.run(rootKey(o)), PrintOutcome::NotRun);
        QVERIFY(!job.host.pickerShown());
        QVERIFY(job.jobs.empty());
    }
}

void TestPrintCommand::cancelled()
{
    Job picker{DocumentOptions()};
    picker.host.setPickerCancelled(true);
    QCOMPARE(picker.run(QStringLiteral("K002")), PrintOutcome::Cancelled);
    QVERIFY(picker.jobs.empty());

    Job collecting{DocumentOptions()};
    collecting.host.setCancelAtStep(2);
    QCOMPARE(collecting.run(QStringLiteral("K005")), PrintOutcome::Cancelled);
    QVERIFY(collecting.jobs.empty());
    QVERIFY(!collecting.host.busy());

    // K005: 3 checked keys, 3 keys, then the sheets.
    Job drawing{DocumentOptions()};
    drawing.host.setCancelAtStep(7);
    QCOMPARE(drawing.run(QStringLiteral("K005")), PrintOutcome::Cancelled);
    QCOMPARE(drawing.driver()->log(),
        (QStringList{"Initialize", "StartExcel\tSub005\tJapan\tSUB005", "PrintExcel\tKS022\tJapan", "Terminate"}));
}

// A page without a sheet in the style: the book is opened, no sheet handed
// over, and the preview still shown.
void TestPrintCommand::emptySideStillPreviews()
{
    DocumentOptions o;
    o.PaperStyle = DocumentStyle::PlanNotice;
    FieldValueStore store;
    RecordedJobs jobs;
    ShownPageHost host(o, store, jobs.factory());
    host.shown = ShownPage{QStringLiteral("Sub007003"), QStringLiteral("KS027/")};
    QVERIFY(host.select(QStringLiteral("S007002")));
    QCOMPARE(RunPrintCommand(host), PrintOutcome::Previewed);
    QCOMPARE(jobs.last().log(),
        (QStringList{"Initialize", "StartExcel\tPln007\tJapan\tPLN007", "Preview\t0\t0\t0\t0", "Terminate"}));
}

void TestPrintCommand::nothingToPrint()
{
    DocumentOptions o;
    FieldValueStore store;
    RecordedJobs jobs;
    ShownPageHost host(o, store, jobs.factory());
    QVERIFY(host.select(QStringLiteral("S002002")));
    host.shown = std::nullopt;
    QCOMPARE(RunPrintCommand(host), PrintOutcome::NothingToPrint);
    host.shown = ShownPage{QStringLiteral("SubNone"), QString()};
    QCOMPARE(RunPrintCommand(host), PrintOutcome::NothingToPrint);
    QVERIFY(jobs.empty());
    QVERIFY(!host.busy());
}

QTEST_GUILESS_MAIN(TestPrintCommand)
#include "tst_printcommand.moc"
