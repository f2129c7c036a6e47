// Showing a page of 600 controls (created by name from its layout, filled from
// the store, shown) against creating and showing the same widgets bare, and
// reading the layout of such a page.

#include "app/DocumentSet.h"
#include "pages/LayoutLoader.h"
#include "pages/ui/PageSwitcher.h"
#include "pages/ui/SubForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <memory>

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
        for (const ControlLayout& c : page->controls) {
            if (c.kind == ControlKind::TextBox)
                set.data().set(c.name, FieldValue::text(QStringLiteral("123.45")));
            else if (c.kind == ControlKind::CheckBox)
                set.data().set(c.name, FieldValue::text(QStringLiteral("1")));
        }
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

// The same kinds and numbers of widgets, placed but with no layout data,
// properties, focus chain or values.
void BM_BareWidgets(benchmark::State& state)
{
    Fixture& f = fixture();
    const PageLayout* layout = PageLayouts::instance().find(QStringLiteral("Sub999001"));
    for (auto _ : state) {
        auto* page = new QWidget(&f.canvas);
        for (const ControlLayout& c : layout->controls) {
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
            case ControlKind::CommandButton:
                w = new QPushButton(c.caption, page);
                break;
            case ControlKind::Label:
                w = new QLabel(c.caption, page);
                break;
            default:
                w = new QWidget(page);
                break;
            }
            w->setGeometry(c.geometry.left() / 15, c.geometry.top() / 15, c.geometry.width() / 15,
                std::max(1, c.geometry.height() / 15));
        }
        page->show();
        benchmark::DoNotOptimize(page);
        delete page;
    }
    state.counters["controls"] = f.controls;
}
BENCHMARK(BM_BareWidgets)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theFixture.reset();
    return 0;
}
