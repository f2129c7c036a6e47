// The print of a full 確認申請書 (8 buildings of 20 floors) to PDF, against its
// floor: exactly the texts and lines the print draws, drawn straight onto a
// QPdfWriter (PrintFloor.h: the print drawn once onto a recording writer, then
// replayed).
//
// The set: the document's every page filled with Japanese values of their
// fields' kinds and lengths, written by the program's work-file writer, beside
// a user folder holding the 18 choice tables and a master of 5,000 parties.
//
// - BM_PrintCommand: the print command of the main window in process, from the
//   command (the picker answered) to the PDF file written, a later print;
// - BM_FirstPrintCommand: the same, the first print of a process that has
//   started, opened the set and shown its root page (layouts read and template
//   sheets made in the print), against the floor's first drawing in a process
//   of its own (print_bare) once Qt and its font database are up; with the
//   argument 1, every page layout is read before the command, as layouts read
//   ahead of their first use would be;
// - BM_ProbePrint: `q3probe print` of the set as a whole process against
//   print_bare as a whole process (starts Qt, reads the recording, writes the PDF);
// - BM_PrintSheets: the print sheet driver alone over values already
//   collected (the earlier yardstick), against the floor of what it draws.
// Each round runs both sides, in turns first; medians, ranges and the median
// of the rounds' ratios are reported.

#include "PairedRuns.h"
#include "Parties.h"
#include "PrintFloor.h"

#include "app/DocumentSet.h"
#include "app/WorkFile.h"
#include "app/ui/DocumentTreeView.h"
#include "app/ui/MainWiring.h"
#include "app/ui/PrintCommandHost.h"
#include "app/ui/frmMain.h"
#include "catalogue/DocumentCatalogue.h"
#include "fields/NumberFormat.h"
#include "masters/ChoiceTables.h"
#include "masters/MasterTable.h"
#include "pages/PageLayouts.h"
#include "platform/Settings.h"
#include "platform/ui/MessageBox.h"
#include "printing/PrintSheet.h"
#include "printing/ui/PaintedReport.h"
#include "printing/ui/PrintFonts.h"
#include "printing/ui/SheetPainter.h"
#include "printing/ui/frmChildTree.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>

#include <unistd.h>

using namespace q3;

namespace {

const QString Probe = QStringLiteral(Q3_BIN_DIR "/q3probe");
const QString Bare = QStringLiteral(Q3_BENCH_DIR "/print_bare");
const QString DocumentNode = QStringLiteral("K002");

// The memory the process holds now, KiB.
long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------------------
// The set

// Texts of the kinds the application's fields hold, at their usual lengths.
const char16_t* const Texts[] = {
    u"東京都世田谷区桜丘三丁目１２番４号",
    u"株式会社桜丘不動産　代表取締役　山田太郎",
    u"ｶﾌﾞｼｷｶﾞｲｼｬｻｸﾗｶﾞｵｶﾌﾄﾞｳｻﾝ",
    u"一級建築士",
    u"国土交通大臣",
    u"第２３４５６７号",
    u"株式会社山田建築設計事務所",
    u"東京都知事登録",
    u"第１２３４５号",
    u"０３－３４２５－６７８９",
    u"１５４－００１７",
    u"鉄筋コンクリート造",
    u"共同住宅",
    u"第一種中高層住居専用地域",
    u"準防火地域",
    u"建築基準法第５２条第２項第二号",
    u"令和６年４月１日",
    u"グリーンヒルズ桜丘新築工事",
    u"敷地の北側は幅員６．５ｍの区道に２２．４ｍ接する",
    u"給排水・衛生設備、電気設備、換気設備",
    u"耐火建築物",
    u"新築",
    u"有",
    u"桜丘建設株式会社　東京支店",
    u"株式会社桜丘設備設計　代表取締役　佐藤花子",
    u"さくらがおか　はなこ",
    u"東京都世田谷区桜丘三丁目１２番４",
    u"第１４５６号",
    u"建築設備士",
    u"二級建築士",
};

// A value for every field of a page: numbers for the number boxes, texts cut
// to their boxes' lengths, a third of the check boxes ticked.
void fillPage(const PageLayout& page, FieldValueStore& store, int& n)
{
    for (const ControlLayout& c : page.controls) {
        if (!isField(c.kind) || store.contains(c.name) || c.tag == QLatin1String("PICTURE"))
            continue;
        ++n;
        if (c.kind == ControlKind::CheckBox || c.kind == ControlKind::OptionButton) {
            store.add(c.name, FieldValue::text(n % 3 == 0 ? QStringLiteral("1") : QStringLiteral("0")));
        } else if (IsNumericFormat(c.dataFormat.type)) {
            const int v = (n * 7919) % 99991;
            store.add(c.name,
                FieldValue::text(FormatTakesPoint(c.dataFormat.text) ? QString::number(v / 100.0, 'f', 2)
                                                                     : QString::number(v % 1000)));
        } else {
            QString t = QString::fromUtf16(Texts[size_t(n) % std::size(Texts)]);
            if (c.maxLength > 0)
                t.truncate(c.maxLength);
            store.add(c.name, FieldValue::text(t));
        }
    }
}

// The user folder, the settings folder and the work file; the recording of
// the print of the set is added by the fixture that prints it first.
struct PrintSet {
    QTemporaryDir dir;
    QString user;
    QString config;
    QString workFile;
    QString recordingFile;
    QString out;

    PrintSet()
        : user(dir.filePath(QStringLiteral("user")))
        , config(dir.filePath(QStringLiteral("config")))
        , workFile(dir.filePath(QStringLiteral("桜丘共同住宅.q3w")))
        , recordingFile(dir.filePath(QStringLiteral("print.recording")))
        , out(dir.filePath(QStringLiteral("out")))
    {
        QDir().mkpath(user + QStringLiteral("/CSV"));
        QDir().mkpath(config);
        QDir().mkpath(out);
        qputenv("QUENDRA3_USER_DIR", user.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
        Settings::setFolderForTests(config);
        const QString installed = QStringLiteral(Q3_BUILD_DATA_DIR "/CSV/");
        for (const QString& name : ChoiceTableNames()) {
            if (!QFile::copy(installed + name + QStringLiteral(".csv"),
                    user + QStringLiteral("/CSV/") + name + QStringLiteral(".csv")))
                std::abort();
        }
        if (!q3bench::writeMaster(5000))
            std::abort();

        DocumentOptions options;
        options.OwnerCount = 2;
        options.BuildCount = 8;
        for (int b = 1; b <= 8; ++b)
            options.setBuildFloor(b, 20);
        FieldValueStore store;
        int n = 0;
        for (const CatalogueNode& node : BuildDocumentTree(options)) {
            if (const PageLayout* page = PageLayouts::instance().find(pageNameForKey(node.key)))
                fillPage(*page, store, n);
        }
        store.set(QStringLiteral("S000003"), FieldValue::text(QStringLiteral("グリーンヒルズ桜丘新築工事")));
        DocumentSet set;
        set.replace(std::move(store), options, QString());
        if (!SerializeDocuments(set, workFile))
            std::abort();
    }
};

PrintSet& printSet()
{
    static PrintSet set;
    return set;
}

// ---------------------------------------------------------------------------
// The print command on a main window that opened the set

// A report whose preview records what the print draws instead.
class RecordedReport : public PaintedReport {
public:
    explicit RecordedReport(q3bench::PaintRecording* to)
        : PaintedReport(QStringLiteral("/dev/null"), nullptr)
        , to_(to)
    {
    }

    void OutPreView(int, int, int, int) override
    {
        q3bench::RecordingPdfWriter writer(to_);
        writer.setPageLayout(SheetPainter::pageLayout());
        SheetPainter::preparePaper(writer, sheets());
        QPainter painter(&writer);
        SheetPainter sheetPainter([this](int handle) { return picture(handle); });
        sheetPainter.paint(painter, writer, sheets());
        // The floor draws in the installed faces the print's own faces are
        // prepared from, as any program would.
        for (QFont& font : to_->fonts) {
            for (const char16_t* face : {PrintMinchoFont, PrintGothicFont}) {
                if (font.family() == printFamily(QString::fromUtf16(face)))
                    font.setFamily(QString::fromUtf16(face));
            }
        }
    }

private:
    q3bench::PaintRecording* to_;
};

std::unique_ptr<PrintSheetDriver> recordingDriver(q3bench::PaintRecording* to)
{
    return std::make_unique<PrintSheet>(
        [to](QObject*) { return std::make_unique<RecordedReport>(to); }, [] { return TemplateLibrary::compiled(); });
}

struct MainWindowSet {
    std::unique_ptr<frmMain> main;
    QStringList messages;

    explicit MainWindowSet(const QString& workFile)
    {
        MessageBox::setResponderForTests([this](const MessageBox::Request& r) {
            messages << r.text;
            return MessageBox::Answer::Ok;
        });
        main = std::make_unique<frmMain>();
        WireMainWindow(*main);
        main->Load();
        if (!InitializeDocuments(main->document(), workFile))
            std::abort();
        main->RebuildDocumentTree();
        main->ShowRootPage();
        QTreeWidgetItem* node = main->documentTree().findNode(DocumentNode);
        if (!node)
            std::abort();
        main->tree()->setCurrentItem(node);
    }

    // The print command with every page of the document checked; the sheets
    // handed over.
    int print(PrintSheetFactory drivers)
    {
        MainPrintHost host(*main, std::move(drivers));
        host.setPickerAnswer([](frmChildTree& picker) {
            picker.checkAll();
            return QDialog::Accepted;
        });
        int sheets = 0;
        host.onSheet = [&sheets](const QString&, const QString& drawn) { sheets += drawn.isEmpty() ? 0 : 1; };
        if (RunPrintCommand(host) != PrintOutcome::Previewed)
            std::abort();
        return sheets;
    }

    // The print to a PDF file, as the probe writes it; its paper pages.
    int printToPdf(const QString& path)
    {
        auto outcome = std::make_shared<PdfOutcome>();
        print([path, outcome] { return createPdfPrintSheet(path, outcome); });
        if (!outcome->written)
            std::abort();
        return outcome->pages;
    }
};

// The floor onto a PDF file; its pages.
int drawFloor(const q3bench::PaintRecording& recording, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    return q3bench::replay(recording, writer);
}

// The main window of the benchmark process with the set open, its first print
// done, and the recording of what that print draws, also written to a file for
// the floor's processes.
struct PrintFixture {
    PrintSet& set = printSet();
    MainWindowSet window{set.workFile};
    q3bench::PaintRecording recording;
    int sheets = 0;

    PrintFixture()
    {
        sheets = window.print([this] { return recordingDriver(&recording); });
        QFile file(set.recordingFile);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        QDataStream out(&file);
        out << recording;
    }
};

PrintFixture& fixture()
{
    static PrintFixture f;
    return f;
}

void BM_PrintCommand(benchmark::State& state)
{
    PrintFixture& f = fixture();
    const QString printed = f.set.out + QStringLiteral("/print.pdf");
    const QString floor = f.set.out + QStringLiteral("/floor.pdf");
    int pages = 0;
    int floorPages = 0;
    q3bench::runAlternatingRounds(
        state, [&] { return q3bench::millisecondsOf([&] { pages = f.window.printToPdf(printed); }); },
        [&] { return q3bench::millisecondsOf([&] { floorPages = drawFloor(f.recording, floor); }); });
    state.counters["sheets"] = f.sheets;
    state.counters["pages"] = pages;
    state.counters["floor_pages"] = floorPages;
    state.counters["texts"] = f.recording.count(q3bench::DrawnItem::Text);
    state.counters["lines"] = f.recording.count(q3bench::DrawnItem::Lines);
}

// A child process's output line "ms <value>"; negative when it failed.
double runChild(const QString& program, const QStringList& args, double* wall = nullptr, QByteArray* output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    if (wall)
        *wall = timer.nsecsElapsed() / 1e6;
    const QByteArray out = p.readAllStandardOutput();
    if (output)
        *output = out;
    for (const QByteArray& line : out.split('\n')) {
        if (line.startsWith("ms "))
            return line.mid(3).toDouble();
    }
    return 0;
}

void BM_FirstPrintCommand(benchmark::State& state)
{
    PrintFixture& f = fixture();
    const QString self = QCoreApplication::applicationFilePath();
    const QString printed = f.set.out + QStringLiteral("/first.pdf");
    const QString floor = f.set.out + QStringLiteral("/first-floor.pdf");
    double grown = 0;
    bool failed = false;
    q3bench::runAlternatingRounds(
        state,
        [&] {
            QByteArray out;
            const QString mode
                = state.range(0) ? QStringLiteral("--first-print-read") : QStringLiteral("--first-print");
            const double ms = runChild(self, {mode, f.set.workFile, printed}, nullptr, &out);
            failed = failed || ms < 0;
            for (const QByteArray& line : out.split('\n')) {
                if (line.startsWith("grownKiB "))
                    grown = line.mid(9).toDouble() / 1024;
            }
            return ms;
        },
        [&] {
            const double ms = runChild(Bare, {f.set.recordingFile, floor, QStringLiteral("--timed")});
            failed = failed || ms < 0;
            return ms;
        });
    if (failed)
        state.SkipWithError("a child process failed");
    state.counters["grown_MiB"] = grown;
}

void BM_ProbePrint(benchmark::State& state)
{
    PrintFixture& f = fixture();
    const QString printed = f.set.out + QStringLiteral("/probe.pdf");
    const QString floor = f.set.out + QStringLiteral("/probe-floor.pdf");
    bool failed = false;
    q3bench::runAlternatingRounds(
        state,
        [&] {
            double wall = 0;
            failed = failed
                || runChild(Probe, {QStringLiteral("print"), f.set.workFile, DocumentNode, printed}, &wall) < 0;
            return wall;
        },
        [&] {
            double wall = 0;
            failed = failed || runChild(Bare, {f.set.recordingFile, floor}, &wall) < 0;
            return wall;
        });
    if (failed)
        state.SkipWithError("a child process failed");
}

// ---------------------------------------------------------------------------
// The print sheet driver alone

// The sheets of the 確認申請書 with 8 buildings of 20 floors, as the print
// command asks them: first to third faces, the designers' attachments, then
// per building the fourth face, its attachment and twenty fifth faces.
QStringList fullApplication()
{
    QStringList ids{QStringLiteral("KS003_01"), QStringLiteral("KS006"), QStringLiteral("KS007")};
    for (int i = 1; i <= 7; ++i)
        ids << QStringLiteral("KS008_") + two(i);
    ids << QStringLiteral("KS009");
    for (int b = 1; b <= 8; ++b) {
        ids << QStringLiteral("KS010_") + two(b) << QStringLiteral("KS011_") + two(b);
        for (int f = 1; f <= 20; ++f)
            ids << QStringLiteral("KS012_") + two(b) + QLatin1Char('_') + two(f);
    }
    return ids;
}

// Every field of the sheets filled with a text of its width.
PrintValues fullValues(const TemplateBook& book, const QStringList& ids)
{
    PrintValues v;
    for (const QString& id : ids) {
        const TemplateSheet* s = book.sheet(PrintSheet::SheetName(id));
        if (!s)
            continue;
        for (const PageLayout* p : s->pages()) {
            for (const ControlLayout& c : p->controls) {
                if (c.kind == ControlKind::CheckBox)
                    v.add(c.name, QString(CheckOnMark));
                else if (isField(c.kind))
                    v.add(c.name, QStringLiteral("記入値%1").arg(c.tabIndex));
            }
        }
    }
    return v;
}

// Prints the sheets through the driver onto report and hands it to finish;
// the sheets drawn.
int printSheets(std::unique_ptr<PaintedReport> report, const QStringList& ids, const PrintValues& values,
    const std::function<void(PaintedReport&)>& finish)
{
    PaintedReport* painted = report.get();
    PrintSheet job([&report](QObject*) { return std::unique_ptr<Report>(std::move(report)); },
        [] { return TemplateLibrary::compiled(); });
    job.Initialize(nullptr);
    job.StartExcel(QStringLiteral("Sub002"), QStringLiteral("Japan"));
    int drawn = 0;
    for (const QString& id : ids) {
        job.PrintExcel(id, QStringLiteral("Japan"), values);
        drawn += job.drawnSheet().isEmpty() ? 0 : 1;
    }
    finish(*painted);
    job.Terminate();
    return drawn;
}

void BM_PrintSheets(benchmark::State& state)
{
    const TemplateBook* book = TemplateLibrary::compiled()->book(QStringLiteral("SUB002J"));
    if (!book) {
        state.SkipWithError("no book SUB002J");
        return;
    }
    const QStringList ids = fullApplication();
    const PrintValues values = fullValues(*book, ids);
    q3bench::PaintRecording recording;
    printSheets(std::make_unique<RecordedReport>(&recording), ids, values,
        [](PaintedReport& report) { report.OutPreView(0, 0, 0, 0); });
    int drawn = 0;
    int pages = 0;
    q3bench::runAlternatingRounds(
        state,
        [&] {
            return q3bench::millisecondsOf([&] {
                drawn = printSheets(std::make_unique<PaintedReport>(QStringLiteral("/dev/null"), nullptr), ids, values,
                    [&pages](PaintedReport& report) { benchmark::DoNotOptimize(report.pdf(&pages).size()); });
            });
        },
        [&] {
            return q3bench::millisecondsOf([&] {
                QByteArray bytes;
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                QPdfWriter writer(&buffer);
                writer.setResolution(1200);
                q3bench::replay(recording, writer);
                benchmark::DoNotOptimize(bytes.size());
            });
        });
    state.counters["asked"] = double(ids.size());
    state.counters["drawn"] = drawn;
    state.counters["pages"] = pages;
    state.counters["floor_pages"] = double(recording.pages.size());
}

// The child of BM_FirstPrintCommand: opens the set as the program does (and
// reads every page layout when asked), then writes the milliseconds of its
// first print and how much memory it kept.
int firstPrint(const QString& workFile, const QString& pdf, bool layoutsRead)
{
    QTemporaryDir config;
    Settings::setFolderForTests(config.path());
    MainWindowSet window(workFile);
    if (layoutsRead)
        benchmark::DoNotOptimize(PageLayouts::instance().layouts().size());
    const long before = residentKiB();
    QElapsedTimer timer;
    timer.start();
    window.printToPdf(pdf);
    const double ms = timer.nsecsElapsed() / 1e6;
    std::printf("ms %.3f\ngrownKiB %ld\n", ms, residentKiB() - before);
    return 0;
}

} // namespace

BENCHMARK(BM_PrintCommand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);
BENCHMARK(BM_FirstPrintCommand)
    ->ArgName("layouts_read")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_ProbePrint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PrintSheets)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QUENDRA3_DATA_DIR"))
        qputenv("QUENDRA3_DATA_DIR", Q3_BUILD_DATA_DIR);
    QApplication app(argc, argv);
    if (argc == 4 && (qstrcmp(argv[1], "--first-print") == 0 || qstrcmp(argv[1], "--first-print-read") == 0))
        return firstPrint(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
            qstrcmp(argv[1], "--first-print-read") == 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
