// Showing a page of 600 controls (created by name from its layout, filled from
// the store, shown) against creating and showing the same widgets bare, and
// reading the layout of such a page; switching to the largest real pages, first
// visit and kept, against bare widgets; filling the tree widget; the memory
// after visiting every page type.

#include "app/DocumentSet.h"
#include "app/ui/DocumentTreeView.h"
#include "app/ui/frmMain.h"
#include "fields/ui/FieldWiring.h"
#include "masters/ChoiceTables.h"
#include "pages/LayoutLoader.h"
#include "pages/ui/PageSwitcher.h"
#include "pages/ui/SubForm.h"

#include "PageCanvas.h"
#include "PairedRuns.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace q3;

namespace {

// A sheet of 600 controls in the mix of the large pages: 40 rows of a label,
// a button and five text boxes with labels, a combo box, a check box and a rule.
constexpr int Rows = 40;

QByteArray syntheticLayout()
{
    QByteArray c;
    int item = 0;
    const auto id = [&] { return QByteArray("S999001") + QByteArray::number(++item).rightJustified(3, '0'); };
    for (int r = 0; r < Rows; ++r) {
        c += R"({"row": ""},)"
             "\n";
        c += R"({"label": "【)" + QByteArray::number(r + 1)
            + R"(.用途】"},)"
              "\n";
        const QByteArray first = id();
        c += R"({"button": "cmd)" + first
            + R"(", "caption": "選択", "tag": "choice01"},)"
              "\n";
        c += R"({"text": ")" + first
            + R"(", "len": 6, "tip": "区分を記入"},)"
              "\n";
        for (int k = 0; k < 4; ++k) {
            c += R"({"label": "面積"},)"
                 "\n";
            c += R"({"text": ")" + id()
                + R"(", "len": 8, "format": "0.000", "right": true, "tag": "calc10"},)"
                  "\n";
        }
        c += R"({"label": "㎡"},)"
             "\n";
        c += R"({"combo": ")" + id()
            + R"(", "len": 6, "member": "TBL_SHIKAKU"},)"
              "\n";
        c += R"({"check": ")" + id()
            + R"(", "caption": "有"},)"
              "\n";
        c += R"({"line": ""},)"
             "\n";
    }
    c.chop(2);
    return R"({"pages": [{"page": "Sub999001", "size": [24000, 45000], "tag": "", "controls": [)"
           "\n"
        + c + "]}]}";
}

struct Fixture {
    QWidget canvas;
    DocumentSet set;
    int controls = 0;

    Fixture()
    {
        QStringList errors;
        if (!PageLayouts::instance().loadData(syntheticLayout(), QStringLiteral("bench.json"), &errors))
            qFatal("bench layout: %s", qPrintable(errors.join(QLatin1Char('\n'))));
        const PageLayout* page = PageLayouts::instance().find(QStringLiteral("Sub999001"));
        controls = int(page->controls.size());
        FieldValueStore values;
        for (const ControlLayout& c : page->controls) {
            if (c.kind == ControlKind::TextBox)
                values.set(c.name, FieldValue::text(QStringLiteral("123.45")));
            else if (c.kind == ControlKind::CheckBox)
                values.set(c.name, FieldValue::text(QStringLiteral("1")));
        }
        set.replace(std::move(values), set.options(), QString());
        canvas.resize(800, 600);
        canvas.show();
    }
};

std::unique_ptr<Fixture> theFixture;

Fixture& fixture()
{
    if (!theFixture)
        theFixture = std::make_unique<Fixture>();
    return *theFixture;
}

void BM_ShowPage(benchmark::State& state)
{
    Fixture& f = fixture();
    QPointer<QWidget> placed;
    PageSwitcher switcher(f.set, [&](QWidget* page, int, int) {
        delete placed.data();
        placed = page;
        if (page) {
            page->setParent(&f.canvas);
            page->show();
        }
    });
    for (auto _ : state) {
        switcher.ChangeSubForm(QStringLiteral("Sub999001"));
        benchmark::DoNotOptimize(switcher.CurrentPage());
    }
    switcher.ChangeSubForm(QString());
    state.counters["controls"] = f.controls;
}
BENCHMARK(BM_ShowPage)->Unit(benchmark::kMillisecond);

// Reading the layout file of such a page (all pages are read once, at the first
// page shown: about 45,000 controls).
void BM_ReadLayout(benchmark::State& state)
{
    const QByteArray json = syntheticLayout();
    for (auto _ : state) {
        std::vector<PageLayout> pages;
        QStringList errors;
        LayoutLoader::parse(json, QStringLiteral("bench.json"), &pages, &errors);
        benchmark::DoNotOptimize(pages);
    }
}
BENCHMARK(BM_ReadLayout)->Unit(benchmark::kMillisecond);

// One control as a bare Qt widget of its kind, placed in pixels.
QWidget* bareWidget(const ControlLayout& c, QWidget* page)
{
    QWidget* w = nullptr;
    switch (c.kind) {
    case ControlKind::TextBox:
        w = new QLineEdit(page);
        break;
    case ControlKind::ComboBox: {
        auto* combo = new QComboBox(page);
        combo->setEditable(true);
        w = combo;
        break;
    }
    case ControlKind::CheckBox:
        w = new QCheckBox(c.caption, page);
        break;
    case ControlKind::OptionButton:
        w = new QRadioButton(c.caption, page);
        break;
    case ControlKind::CommandButton:
        w = new QPushButton(c.caption, page);
        break;
    case ControlKind::Label:
        w = new QLabel(c.caption, page);
        break;
    case ControlKind::Line:
    case ControlKind::Image:
        w = new QWidget(page);
        break;
    }
    w->setGeometry(
        c.geometry.left() / 15, c.geometry.top() / 15, c.geometry.width() / 15, std::max(1, c.geometry.height() / 15));
    return w;
}

// The same kinds and numbers of widgets, placed but with no layout data,
// properties, focus chain or values.
void BM_BareWidgets(benchmark::State& state)
{
    Fixture& f = fixture();
    const PageLayout* layout = PageLayouts::instance().find(QStringLiteral("Sub999001"));
    for (auto _ : state) {
        auto* page = new QWidget(&f.canvas);
        for (const ControlLayout& c : layout->controls)
            bareWidget(c, page);
        page->show();
        benchmark::DoNotOptimize(page);
        delete page;
    }
    state.counters["controls"] = f.controls;
}
BENCHMARK(BM_BareWidgets)->Unit(benchmark::kMillisecond);

// Real pages ------------------------------------------------------------------
//
// Switching to the largest real page of every layout file, and to the widest
// and the tallest page, through the main window's kind of switcher (pages
// kept, field wrappers over the store, filled, placed and painted): a first
// visit (the page built) and a page kept from an earlier visit, against
// creating, placing and painting as many bare widgets.

struct RealFixture : q3bench::PageCanvas {
    QTemporaryDir user;

    RealFixture()
        : PageCanvas(QSize(900, 700))
    {
        qputenv("QUENDRA3_USER_DIR", user.path().toLocal8Bit());
        qputenv("QUENDRA3_DATA_DIR", Q3_BUILD_DATA_DIR);
        LoadChoiceTables();
        FieldValueStore values;
        for (const PageLayout& page : PageLayouts::instance().layouts()) {
            for (const ControlLayout& c : page.controls) {
                if (c.kind == ControlKind::TextBox || c.kind == ControlKind::ComboBox)
                    values.set(c.name, FieldValue::text(QStringLiteral("12.50")));
            }
        }
        set.replace(std::move(values), set.options(), QString());
    }

    // The switch, up to the canvas painted.
    void show(const QString& page)
    {
        switcher->ChangeSubForm(page);
        QCoreApplication::sendPostedEvents();
        canvas.repaint();
    }
};

std::unique_ptr<RealFixture> theRealFixture;

RealFixture& realFixture()
{
    if (!theRealFixture)
        theRealFixture = std::make_unique<RealFixture>();
    return *theRealFixture;
}

// A small page to switch from.
const QString Elsewhere = QStringLiteral("Sub000_1");

void BM_SwitchFirstVisit(benchmark::State& state, const QString& page)
{
    RealFixture& f = realFixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.show(Elsewhere);
        f.switcher->clearKept();
        state.ResumeTiming();
        f.show(page);
    }
    state.counters["controls"] = double(PageLayouts::instance().find(page)->controls.size());
}

void BM_SwitchKept(benchmark::State& state, const QString& page)
{
    RealFixture& f = realFixture();
    f.show(page);
    for (auto _ : state) {
        state.PauseTiming();
        f.show(Elsewhere);
        state.ResumeTiming();
        f.show(page);
    }
    state.counters["controls"] = double(PageLayouts::instance().find(page)->controls.size());
}

// Bare widgets as they are created, or also given what a page must give
// them: the stored texts, the disabled and hidden states, the read-only look.
enum class Bare { Plain, Filled };

// The page's widgets bare, created, placed in pixels, shown and painted; the
// caller deletes the page.
QWidget* showBareWidgets(RealFixture& f, const PageLayout* layout, Bare bare = Bare::Plain)
{
    auto* page = new QWidget;
    for (const ControlLayout& c : layout->controls) {
        QWidget* w = bareWidget(c, page);
        if (bare == Bare::Filled) {
            const QString text = f.set.data().value(c.name).toText();
            if (auto* edit = qobject_cast<QLineEdit*>(w))
                edit->setText(text);
            else if (auto* combo = qobject_cast<QComboBox*>(w))
                combo->setEditText(text);
            if (c.readOnlyLook && (c.kind == ControlKind::TextBox || c.kind == ControlKind::ComboBox)) {
                QPalette pal = w->palette();
                for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                    pal.setColor(g, QPalette::Base, QColor(0xE3, 0xE3, 0xE3));
                    pal.setColor(g, QPalette::Text, QColor(0x30, 0x30, 0x30));
                }
                w->setPalette(pal);
            }
            if (!c.enabled)
                w->setEnabled(false);
            if (!c.visible)
                w->setVisible(false);
        }
    }
    page->resize(layout->width / 15, layout->height / 15);
    page->setParent(&f.canvas);
    page->show();
    QCoreApplication::sendPostedEvents();
    f.canvas.repaint();
    return page;
}

void BM_BareWidgetsOf(benchmark::State& state, const QString& pageName)
{
    RealFixture& f = realFixture();
    f.show(Elsewhere);
    const PageLayout* layout = PageLayouts::instance().find(pageName);
    for (auto _ : state) {
        QWidget* page = showBareWidgets(f, layout);
        state.PauseTiming();
        delete page;
        state.ResumeTiming();
    }
    state.counters["controls"] = double(layout->controls.size());
}

// The first visit and the bare widgets of a page timed back to back in each
// round (PairedRuns.h): ms and ref_ms are their medians, ratio the median of
// the rounds' ratios. Against filled bare widgets, the ratio is what the
// page's own machinery (classes, wrappers, label widths, the switch) costs.
void BM_FirstVisitVersus(benchmark::State& state, const QString& pageName, Bare kind)
{
    RealFixture& f = realFixture();
    const PageLayout* layout = PageLayouts::instance().find(pageName);
    q3bench::runPairedRounds(state, [&] {
        f.show(Elsewhere);
        f.switcher->clearKept();
        QWidget* bare = nullptr;
        const double b = q3bench::millisecondsOf([&] { bare = showBareWidgets(f, layout, kind); });
        delete bare;
        QCoreApplication::sendPostedEvents();
        return std::pair(q3bench::millisecondsOf([&] { f.show(pageName); }), b);
    });
    state.counters["controls"] = double(layout->controls.size());
}

// The least any page showing the store's values must do, against bare widgets:
// the same widgets given the page's texts and states, timed in pairs with the
// bare ones.
void BM_FilledBareVersusBare(benchmark::State& state, const QString& pageName)
{
    RealFixture& f = realFixture();
    f.show(Elsewhere);
    const PageLayout* layout = PageLayouts::instance().find(pageName);
    const auto shown = [&](Bare kind) {
        QWidget* page = nullptr;
        const double ms = q3bench::millisecondsOf([&] { page = showBareWidgets(f, layout, kind); });
        delete page;
        QCoreApplication::sendPostedEvents();
        return ms;
    };
    q3bench::runPairedRounds(state, [&] {
        const double b = shown(Bare::Plain);
        return std::pair(shown(Bare::Filled), b);
    });
    state.counters["controls"] = double(layout->controls.size());
}

void BM_FirstVisitVersusBare(benchmark::State& state, const QString& pageName)
{
    BM_FirstVisitVersus(state, pageName, Bare::Plain);
}

void BM_FirstVisitVersusFilledBare(benchmark::State& state, const QString& pageName)
{
    BM_FirstVisitVersus(state, pageName, Bare::Filled);
}

// The pages measured: the largest of every layout file, the widest and the tallest.
QStringList measuredPages()
{
    QMap<QString, const PageLayout*> largest;
    const PageLayout* widest = nullptr;
    const PageLayout* tallest = nullptr;
    for (const PageLayout& page : PageLayouts::instance().layouts()) {
        if (page.name == QLatin1String("Sub999001"))
            continue;
        const PageLayout*& best = largest[page.source];
        if (!best || page.controls.size() > best->controls.size())
            best = &page;
        if (!widest || page.width > widest->width)
            widest = &page;
        if (!tallest || page.height > tallest->height)
            tallest = &page;
    }
    QStringList names;
    for (const PageLayout* page : largest)
        names.append(page->name);
    for (const PageLayout* page : {widest, tallest}) {
        if (page && !names.contains(page->name))
            names.append(page->name);
    }
    return names;
}

// The tree of the largest document set (356 nodes) filled into the window's tree.
void BM_FillTreeWidget(benchmark::State& state)
{
    frmMain main;
    DocumentOptions& o = main.document().options();
    o.OwnerCount = 2;
    o.ConfirmLimit = true;
    o.ConfirmPref = Authority::Osaka;
    o.BuildCount = 8;
    o.BuildFloor.fill(20);
    o.AttachPerson.fill(true);
    o.BeforeProcess = o.AfterProcess = o.ChangeOutline = o.AttachConfirm = o.AttachOutline = true;
    for (auto _ : state)
        main.documentTree().BuildDocumentTree();
    int nodes = 0;
    for (QTreeWidgetItemIterator it(main.tree()); *it; ++it)
        ++nodes;
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_FillTreeWidget)->Unit(benchmark::kMillisecond);

double kibibytesOf(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

// Every page type shown once, as the main window shows them: the peak
// resident memory of the process afterwards (run it alone).
void BM_VisitEveryPage(benchmark::State& state)
{
    RealFixture& f = realFixture();
    const QStringList names = PageLayouts::instance().names();
    int pages = 0;
    for (auto _ : state) {
        for (const QString& name : names) {
            f.show(name);
            ++pages;
        }
    }
    state.counters["pages"] = pages;
    state.counters["peak_MiB"] = kibibytesOf("VmHWM:") / 1024.0;
    state.counters["now_MiB"] = kibibytesOf("VmRSS:") / 1024.0;
}
BENCHMARK(BM_VisitEveryPage)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const QString& page : measuredPages()) {
        const std::string name = page.toStdString();
        benchmark::RegisterBenchmark(("BM_SwitchFirstVisit/" + name).c_str(), BM_SwitchFirstVisit, page)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_SwitchKept/" + name).c_str(), BM_SwitchKept, page)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_BareWidgetsOf/" + name).c_str(), BM_BareWidgetsOf, page)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_FirstVisitVersusBare/" + name).c_str(), BM_FirstVisitVersusBare, page)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(100);
        benchmark::RegisterBenchmark(
            ("BM_FirstVisitVersusFilledBare/" + name).c_str(), BM_FirstVisitVersusFilledBare, page)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(100);
        benchmark::RegisterBenchmark(("BM_FilledBareVersusBare/" + name).c_str(), BM_FilledBareVersusBare, page)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(100);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theRealFixture.reset();
    theFixture.reset();
    return 0;
}
