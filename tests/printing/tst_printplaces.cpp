#include "PrintCommandFixture.h"
#include "printing/PrintCommandCatalogue.h"
#include "printing/PrintSheet.h"
#include "printing/SheetReport.h"

#include "catalogue/DocumentCatalogue.h"
#include "pages/LayoutLoader.h"

#include <QSet>
#include <QTest>

#include <algorithm>

using namespace q3;

namespace {

// One sheet handed to the driver: the id asked, the sheet drawn, the values.
struct Handed {
    QString asked;
    QString drawn;
    PrintValues values;
};

// The real driver over the compiled books, each sheet it is handed recorded.
class Watched : public PrintSheetDriver {
public:
    Watched(std::vector<Handed>* handed, QString* book)
        : sheet_([](QObject*) { return std::make_unique<SheetReport>(); }, [] { return TemplateLibrary::compiled(); })
        , handed_(handed)
        , book_(book)
    {
    }
    void Initialize(QObject* f) override { sheet_.Initialize(f); }
    bool StartExcel(const QString& sID, const QString& sPref) override
    {
        const bool open = sheet_.StartExcel(sID, sPref);
        *book_ = sheet_.BookName();
        return open;
    }
    void PrintExcel(const QString& t, const QString& p, const PrintValues& v) override
    {
        sheet_.PrintExcel(t, p, v);
        handed_->push_back({t, sheet_.drawnSheet(), v});
    }
    void Preview(int top, int left, int width, int height) override { sheet_.Preview(top, left, width, height); }
    void Terminate() override { sheet_.Terminate(); }
    QString drawnSheet() const override { return sheet_.drawnSheet(); }

private:
    PrintSheet sheet_;
    std::vector<Handed>* handed_;
    QString* book_;
};

// Field ids of the pages of keys that no sheet of the style prints: hidden, a
// picture's path, or only on pages without a sheet in the style.
QSet<QString> neverPrinted(const DocumentOptions& o, const QStringList& keys)
{
    QSet<QString> printed;
    QSet<QString> all;
    for (const QString& key : keys) {
        const PageLayout* page = PageLayouts::instance().find(pageNameForKey(key));
        if (!page)
            continue;
        const PageLayout& p = *page;
        const bool sheet = !PrintSheetOfTag(p.tag, o).isEmpty();
        for (const ControlLayout& c : p.controls) {
            if (!isField(c.kind) && c.kind != ControlKind::Image)
                continue;
            all.insert(c.name);
            if (sheet && TemplateSheet::printed(c))
                printed.insert(c.name);
        }
    }
    return all.subtract(printed);
}

struct Run {
    QString book;
    std::vector<Handed> handed;
    QStringList keys; // the pages of the node's branch
};

Run print(const DocumentOptions& o, const QString& node, const FieldValueStore& store = FieldValueStore())
{
    Run run;
    CataloguePrintHost host(o, store, [&run] { return std::make_unique<Watched>(&run.handed, &run.book); });
    if (!host.select(node))
        qFatal("no node %s", qPrintable(node));
    run.keys = host.allPrintPages();
    RunPrintCommand(host);
    return run;
}

// The collected values that reach no sheet the job printed.
QStringList unplaced(const Run& run, const DocumentOptions& o)
{
    const QSet<QString> never = neverPrinted(o, run.keys);
    const auto library = TemplateLibrary::compiled();
    const TemplateBook* book = library->book(run.book);
    QSet<QString> keys;
    QSet<QString> placed;
    for (const Handed& h : run.handed) {
        const TemplateSheet* sheet = book ? book->sheet(h.drawn) : nullptr;
        const int building = PrintSheet::BuildingIndex(run.book, h.asked);
        for (const PrintValues::Entry& e : h.values.entries()) {
            keys.insert(e.key);
            const QString v = PrintSheet::VariableId(run.book, h.asked, building, e.key);
            if (sheet && !v.isEmpty() && sheet->hasVariable(QStringLiteral("**") + v))
                placed.insert(e.key);
        }
    }
    QStringList out;
    for (const QString& k : keys) {
        if (!placed.contains(k) && !never.contains(k))
            out << k;
    }
    out.sort();
    return out;
}

DocumentOptions edition(int pref)
{
    DocumentOptions o;
    o.ConfirmLimit = pref > 0;
    o.ConfirmPref = static_cast<Authority>(std::max(pref, 1));
    o.BuildCount = 2;
    o.setBuildFloor(1, 3);
    o.setBuildFloor(2, 2);
    return o;
}

} // namespace

class TestPrintPlaces : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyDocumentValueHasItsPlace_data();
    void everyDocumentValueHasItsPlace();
    void companionValuesHaveTheirPlace_data();
    void companionValuesHaveTheirPlace();
};

void TestPrintPlaces::everyDocumentValueHasItsPlace_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("pref"); // 0: no authority edition
    QTest::addColumn<bool>("first");
    QTest::addColumn<QString>("node");
    const QStringList documents{"K002", "K003", "K004", "K005", "K006", "K007", "K008", "K009", "K010"};
    for (const int pref : {0, 1, 2, 3, 4}) {
        for (const QString& d : documents)
            QTest::addRow("edition %d %s", pref, qPrintable(d)) << 1 << pref << false << d;
    }
    for (const QString& d : documents)
        QTest::addRow("outline %s", qPrintable(d)) << 1 << 0 << true << d;
    // The 計画通知 set has no 建築計画概要書.
    for (const QString& d : documents) {
        if (d != QLatin1String("K003"))
            QTest::addRow("plan %s", qPrintable(d)) << 2 << 0 << false << d;
    }
}

// Printing a whole document, every value the print data collects reaches a
// sheet of the job, but for fields no sheet of the style prints.
void TestPrintPlaces::everyDocumentValueHasItsPlace()
{
    QFETCH(int, style);
    QFETCH(int, pref);
    QFETCH(bool, first);
    QFETCH(QString, node);
    DocumentOptions o = edition(pref);
    o.PaperStyle = static_cast<DocumentStyle>(style);
    o.ConfirmFirst = first;
    CataloguePrintHost probe(o, FieldValueStore(), {});
    QVERIFY(probe.select(node));
    const Run run = print(o, node);
    QVERIFY(!run.handed.empty());
    QStringList missing = unplaced(run, o);
    // The command adds the 計画通知 number to every document it prints; the
    // 計画通知書 and its notices hold it, other forms have no place for it.
    if (style != 2 || !QStringList{"K002", "K007", "K008", "K009"}.contains(node))
        missing.removeAll(QStringLiteral("T002001001"));
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
}

void TestPrintPlaces::companionValuesHaveTheirPlace_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("pref");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QStringList>("sheets"); // the sheets printed
    QTest::addColumn<QStringList>("ids"); // values of the companions or added from the store
    const QStringList outline{"S000003", "S000004", "S002006040", "S002006042", "S002006048", "S002006035",
        "S002006051", "S002006068", "S002006078", "S002006074", "S002006072"};
    QTest::newRow("first face with the outline") << 1 << 0 << "S002001_1" << QStringList{"KS005_01"} << outline;
    QTest::newRow("Osaka first face") << 1 << 2 << "SO002001_1" << QStringList{"KS003_01Osaka"} << outline;
    QTest::newRow("Osaka plan change") << 1 << 2 << "SO006001" << QStringList{"KS024Osaka"} << outline.mid(1);
    QTest::newRow("Osaka outline's first face") << 1 << 2 << "S003001" << QStringList{"KS013Osaka"} << outline.mid(1);
    // The fourth face taken with a building sheet prints on its own form after it.
    const QStringList fourth{"S004006001", "S004006010", "S004006014", "S004006019", "S004006020"};
    QTest::newRow("Nagoya building") << 1 << 3 << "SN004003001" << QStringList{"KS020_01Nagoya", "KS021"} << fourth;
    QTest::newRow("Kobe building") << 1 << 4 << "SB004003001" << QStringList{"KS020_01Kobe", "KS021"} << fourth;
    const QStringList number{"T002001001"};
    QTest::newRow("inspection notice") << 2 << 0 << "S007001" << QStringList{"KT008"} << number;
    QTest::newRow("completion notice") << 2 << 0 << "S008001" << QStringList{"KT016"} << number;
    QTest::newRow("completion notice, other form") << 2 << 0 << "S009001" << QStringList{"KT023"} << number;
}

// A page printed alone collects the values of its companion pages and a few
// from the store: the sheets show those their forms hold.
void TestPrintPlaces::companionValuesHaveTheirPlace()
{
    QFETCH(int, style);
    QFETCH(int, pref);
    QFETCH(QString, node);
    QFETCH(QStringList, sheets);
    QFETCH(QStringList, ids);
    DocumentOptions o = edition(pref);
    o.PaperStyle = static_cast<DocumentStyle>(style);
    o.ConfirmFirst = true;
    const Run run = print(o, node);
    QStringList drawn;
    for (const auto& h : run.handed)
        drawn << h.drawn;
    QCOMPARE(drawn, sheets);
    const QStringList missing = unplaced(run, o);
    for (const QString& id : ids) {
        const bool collected = std::any_of(
            run.handed.begin(), run.handed.end(), [&id](const auto& h) { return h.values.contains(id); });
        QVERIFY2(collected, qPrintable(id));
        QVERIFY2(!missing.contains(id), qPrintable(id));
    }
}

QTEST_GUILESS_MAIN(TestPrintPlaces)
#include "tst_printplaces.moc"
