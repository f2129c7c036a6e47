#include "app/DocumentSet.h"
#include "app/WorkFile.h"
#include "printing/PrintCommandCatalogue.h"
#include "printing/PrintSheet.h"
#include "printing/SheetReport.h"

#include <QTest>

using namespace q3;

namespace {

const QString kWork = QStringLiteral("天満橋二丁目共同住宅新築工事");
const QString kTicked = QString(QChar(0x2611));

// A report that keeps its book and what its sheets were filled with past the job.
class KeptReport : public SheetReport {
public:
    KeptReport(std::vector<FilledSheet>* kept, QString* book)
        : kept_(kept)
        , book_(book)
    {
    }
    ~KeptReport() override { *kept_ = sheets(); }
    bool StartEmbed(const TemplateLibrary* library, const QString& book) override
    {
        *book_ = book;
        return SheetReport::StartEmbed(library, book);
    }

private:
    std::vector<FilledSheet>* kept_;
    QString* book_;
};

// The sheets a print command filled through the real driver over the program's books.
struct Printed {
    std::vector<FilledSheet> sheets;
    QStringList drawn; // the sheet drawn for each one handed over
    QString book;

    const FilledSheet* sheet(const QString& name, int nth = 0) const
    {
        for (const FilledSheet& s : sheets) {
            if (s.sheet->name() == name && nth-- == 0)
                return &s;
        }
        return nullptr;
    }
};

Printed print(const DocumentOptions& o, const FieldValueStore& store, const QString& key, bool must = true)
{
    Printed out;
    CataloguePrintHost host(o, store, [&out] {
        return std::make_unique<PrintSheet>(
            [&out](QObject*) { return std::make_unique<KeptReport>(&out.sheets, &out.book); },
            [] { return TemplateLibrary::compiled(); });
    });
    if (!host.select(key))
        qFatal("no node %s", qPrintable(key));
    if (RunPrintCommand(host) != PrintOutcome::Previewed && must)
        qFatal("nothing printed for %s", qPrintable(key));
    for (const QString& line : host.sheets())
        out.drawn << line.section(QLatin1Char('\t'), 1);
    return out;
}

QString textOf(const FilledSheet& s, const QString& id)
{
    return s.values.value(QStringLiteral("**") + id).text;
}

DocumentOptions osaka(bool first)
{
    DocumentOptions o;
    o.ConfirmLimit = true;
    o.ConfirmPref = Authority::Osaka;
    o.ConfirmFirst = first;
    return o;
}

DocumentOptions tokyo(std::initializer_list<int> floors)
{
    DocumentOptions o;
    o.ConfirmLimit = true;
    o.ConfirmPref = Authority::Tokyo;
    o.BuildCount = int(floors.size());
    int b = 0;
    for (const int f : floors)
        o.setBuildFloor(++b, f);
    return o;
}

} // namespace

class TestFilledSheets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void outlineAsTheFileSays_data();
    void outlineAsTheFileSays();
    void floorPairOfTheLastFloor_data();
    void floorPairOfTheLastFloor();
    void noBoxWithoutItsValue_data();
    void noBoxWithoutItsValue();
};

void TestFilledSheets::outlineAsTheFileSays_data()
{
    QTest::addColumn<bool>("first"); // ConfirmFirst
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("sheet");
    for (const bool first : {false, true}) {
        const char* with = first ? "with the outline option" : "without the outline option";
        QTest::addRow("plan change, %s", with) << first << "K006"
                                               << "KS024Osaka";
        QTest::addRow("plan change page, %s", with) << first << "SO006001"
                                                    << "KS024Osaka";
        QTest::addRow("first face page, %s", with) << first << "SO002001_1"
                                                   << "KS003_01Osaka";
        QTest::addRow("application, %s", with) << first << "K002"
                                               << "KS003_01Osaka";
        QTest::addRow("outline's first face page, %s", with) << first << "S003001"
                                                             << "KS013Osaka";
        QTest::addRow("its continuation page, %s", with) << first << "SO003001_2"
                                                         << "KS013Osaka";
        QTest::addRow("outline, %s", with) << first << "K003"
                                           << "KS013Osaka";
    }
}

// The 【建築物概要】 an Osaka first face carries shows what the file holds,
// whichever way the sheet is printed: every check box of it ticked or not as
// stored, none left without a value, the work's name once.
void TestFilledSheets::outlineAsTheFileSays()
{
    QFETCH(bool, first);
    QFETCH(QString, node);
    QFETCH(QString, sheet);
    FieldValueStore store;
    store.set(QStringLiteral("S000003"), FieldValue::text(kWork));
    store.set(QStringLiteral("S000004"), FieldValue::text(QStringLiteral("大阪市北区天満橋二丁目３番５")));
    store.set(QStringLiteral("S002006042"), FieldValue::text(QStringLiteral("1"))); // 新築
    store.set(QStringLiteral("S002006043"), FieldValue::text(QStringLiteral("0"))); // 増築
    store.set(QStringLiteral("S002006068"), FieldValue::text(QStringLiteral("2288.400")));
    const Printed printed = print(osaka(first), store, node);
    QVERIFY2(printed.drawn.contains(sheet), qPrintable(printed.drawn.join(QLatin1Char(' '))));
    const FilledSheet* s = printed.sheet(sheet);
    QVERIFY(s);
    QCOMPARE(textOf(*s, QStringLiteral("S002006042")), kTicked);
    QCOMPARE(textOf(*s, QStringLiteral("S002006043")), QStringLiteral("□"));
    QCOMPARE(textOf(*s, QStringLiteral("S000004")), QStringLiteral("大阪市北区天満橋二丁目３番５"));
    QCOMPARE(textOf(*s, QStringLiteral("S002006068")), QStringLiteral("2288.400"));
    QCOMPARE(textOf(*s, QStringLiteral("S000003")), kWork);
    QCOMPARE(s->sheet->cells(QStringLiteral("**S000003")).size(), 1);
    // No box of the outline waits for a value the print does not have.
    const TemplateBook* book = TemplateLibrary::compiled()->book(printed.book);
    QVERIFY(book);
    int boxes = 0;
    for (const ControlLayout* c : book->carriedFields(sheet)) {
        if (c->kind != ControlKind::CheckBox)
            continue;
        ++boxes;
        QVERIFY2(s->values.contains(QStringLiteral("**") + c->name), qPrintable(c->name));
    }
    QVERIFY(boxes >= 7);
}

void TestFilledSheets::floorPairOfTheLastFloor_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<int>("nth"); // which KS012_01_05Tokyo of the job: the building
    QTest::addColumn<QString>("number");
    QTest::newRow("document, building 1") << "K002" << 0 << "1";
    QTest::newRow("document, building 2 on building 1's sheet") << "K002" << 1 << "2";
    QTest::newRow("the last floor's page") << "S002007007" << 0 << "1";
    QTest::newRow("building 2's last floor's page") << "S002008007" << 0 << "2";
}

// A Tokyo sheet of two floors for a building of five: floor 5 with its number,
// and an empty half where floor 6 would be. A sheet of two floors shows the
// number on both.
void TestFilledSheets::floorPairOfTheLastFloor()
{
    QFETCH(QString, node);
    QFETCH(int, nth);
    QFETCH(QString, number);
    FieldValueStore store;
    for (const char* b : {"007", "008"}) {
        const QString head = QStringLiteral("S002") + QLatin1String(b);
        store.set(head + QStringLiteral("001001"), FieldValue::text(b == QLatin1String("007") ? "1" : "2"));
        for (int f = 1; f <= 6; ++f) // a sixth floor's values, left from an earlier plan
            store.set(head + QStringLiteral("%1").arg(f + 2, 3, 10, QLatin1Char('0')) + QStringLiteral("002"),
                FieldValue::text(QString::number(f)));
    }
    const Printed printed = print(tokyo({5, 5}), store, node);
    const FilledSheet* pair = printed.sheet(QStringLiteral("KS012_01_05Tokyo"), nth);
    QVERIFY2(pair, qPrintable(printed.drawn.join(QLatin1Char(' '))));
    QCOMPARE(textOf(*pair, QStringLiteral("S002007007001")), number);
    QCOMPARE(textOf(*pair, QStringLiteral("S002007007002")), QStringLiteral("5"));
    for (auto it = pair->values.cbegin(); it != pair->values.cend(); ++it) {
        if (it->text.trimmed().isEmpty())
            continue;
        for (const SheetCell& cell : pair->sheet->cells(it.key()))
            QVERIFY2(cell.section == 0, qPrintable(it.key() + QLatin1Char(' ') + it->text));
    }
    if (node.startsWith(QLatin1Char('K'))) {
        const FilledSheet* full = printed.sheet(QStringLiteral("KS012_01_03Tokyo"), nth);
        QVERIFY(full);
        QCOMPARE(textOf(*full, QStringLiteral("S002007005001")), number);
        QCOMPARE(textOf(*full, QStringLiteral("S002007006001")), number);
        QCOMPARE(textOf(*full, QStringLiteral("S002007006002")), QStringLiteral("4"));
    }
}

void TestFilledSheets::noBoxWithoutItsValue_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<int>("first"); // ConfirmFirst: -1 as the sample has it, else 0 or 1
    QTest::addColumn<int>("pref"); // ConfirmPref: 0 as the sample has it
    for (const char* sample : {"estate", "osaka", "common", "plannotice"})
        QTest::newRow(sample) << QString::fromLatin1(sample) << -1 << 0;
    QTest::newRow("osaka without the outline option") << "osaka" << 0 << 0;
    QTest::newRow("estate as Nagoya") << "estate" << 1 << 3;
    QTest::newRow("estate as Kobe") << "estate" << 1 << 4;
}

// Every node of a sample printed, document and page alike: a check box without
// a number on a drawn sheet always has the value of its field, so that no □
// stands where the print does not know what the file says.
void TestFilledSheets::noBoxWithoutItsValue()
{
    QFETCH(QString, sample);
    QFETCH(int, first);
    QFETCH(int, pref);
    DocumentSet set;
    QVERIFY(InitializeDocuments(set, QStringLiteral(Q3_TEST_DATA_DIR "/printing/") + sample + QStringLiteral(".q3w")));
    DocumentOptions o = set.options();
    if (first >= 0)
        o.ConfirmFirst = first == 1;
    if (pref > 0)
        o.ConfirmPref = static_cast<Authority>(pref);
    const auto numbered = [](const QString& caption) {
        const QChar c = caption.isEmpty() ? QChar() : caption.front();
        return (c >= QChar(u'①') && c <= QChar(u'⑳')) || (c >= QChar(u'１') && c <= QChar(u'３'));
    };
    QStringList bare;
    int boxes = 0;
    for (const CatalogueNode& n : BuildDocumentTree(o)) {
        if (n.depth < 1)
            continue;
        const Printed printed = print(o, set.data(), n.key, false);
        for (const FilledSheet& s : printed.sheets) {
            for (const SheetSection& section : s.sheet->sections()) {
                for (const ControlLayout& c : section.page->controls) {
                    if (c.kind != ControlKind::CheckBox || !TemplateSheet::printed(c) || numbered(c.caption))
                        continue;
                    ++boxes;
                    const QString where = n.key + QLatin1Char(' ') + s.sheet->name() + QLatin1Char(' ') + c.name;
                    if (!s.values.contains(QStringLiteral("**") + c.name) && !bare.contains(where))
                        bare << where;
                }
            }
        }
    }
    QVERIFY(boxes > 100);
    QVERIFY2(bare.isEmpty(), qPrintable(bare.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestFilledSheets)
#include "tst_filledsheets.moc"
