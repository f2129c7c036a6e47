// Switching to two building sheets (created by name from their layouts, their
// fields wrapped, filled from the store and shown) against creating and
// showing as many bare widgets of the same kinds: the Osaka ventilation sheet
// (24000 twips wide, 220 controls) and a fourth face (152 controls).

#include "app/DocumentSet.h"
#include "fields/ui/FieldWiring.h"
#include "pages/LayoutLoader.h"
#include "pages/ui/PageSwitcher.h"
#include "pages/ui/SubForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <memory>

using namespace q3;

namespace {

const QString Ventilation = QStringLiteral("SubO002017002002");
const QString FourthFace = QStringLiteral("Sub002017001");

// A document whose two sheets are filled in every field, the main window's
// canvas, and a switcher whose pages report to the document.
struct Fixture {
    QWidget canvas;
    DocumentSet set;
    FieldContextPtr context = CreatePageContext(&set);

    Fixture()
    {
        for (const QString& name : {Ventilation, FourthFace}) {
            const PageLayout* page = PageLayouts::instance().find(name);
            if (!page)
                qFatal("no layout %s", qPrintable(name));
            for (const ControlLayout& c : page->controls) {
                if (c.kind == ControlKind::TextBox)
                    set.data().set(c.name, FieldValue::text(QStringLiteral("12.35")));
                else if (c.kind == ControlKind::CheckBox)
                    set.data().set(c.name, FieldValue::text(QStringLiteral("1")));
            }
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

void showPage(benchmark::State& state, const QString& name)
{
    Fixture& f = fixture();
    QPointer<QWidget> placed;
    PageSwitcher switcher(
        f.set,
        [&](QWidget* page, int, int) {
            delete placed.data();
            placed = page;
            if (page) {
                page->setParent(&f.canvas);
                page->show();
            }
        },
        f.context);
    for (auto _ : state) {
        switcher.ChangeSubForm(name);
        QApplication::processEvents();
        benchmark::DoNotOptimize(switcher.CurrentPage());
    }
    switcher.ChangeSubForm(QString());
    state.counters["controls"] = double(PageLayouts::instance().find(name)->controls.size());
}

// The same kinds and numbers of widgets at the same places, with their texts,
// but with no layout data, properties, wrappers or store.
void bareWidgets(benchmark::State& state, const QString& name)
{
    Fixture& f = fixture();
    const PageLayout* layout = PageLayouts::instance().find(name);
    for (auto _ : state) {
        auto* page = new QWidget(&f.canvas);
        page->resize(layout->width / 15, layout->height / 15);
        for (const ControlLayout& c : layout->controls) {
            QWidget* w = nullptr;
            switch (c.kind) {
            case ControlKind::TextBox:
                w = new QLineEdit(QStringLiteral("12.35"), page);
                break;
            case ControlKind::CheckBox: {
                auto* box = new QCheckBox(c.caption, page);
                box->setChecked(true);
                w = box;
                break;
            }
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
            w->setGeometry(c.geometry.left() / 15, c.geometry.top() / 15, std::max(1, c.geometry.width() / 15),
                std::max(1, c.geometry.height() / 15));
        }
        page->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(page);
        delete page;
    }
    state.counters["controls"] = double(layout->controls.size());
}

void BM_ShowVentilationSheet(benchmark::State& state)
{
    showPage(state, Ventilation);
}
BENCHMARK(BM_ShowVentilationSheet)->Unit(benchmark::kMillisecond);

void BM_BareVentilationWidgets(benchmark::State& state)
{
    bareWidgets(state, Ventilation);
}
BENCHMARK(BM_BareVentilationWidgets)->Unit(benchmark::kMillisecond);

void BM_ShowFourthFace(benchmark::State& state)
{
    showPage(state, FourthFace);
}
BENCHMARK(BM_ShowFourthFace)->Unit(benchmark::kMillisecond);

void BM_BareFourthFaceWidgets(benchmark::State& state)
{
    bareWidgets(state, FourthFace);
}
BENCHMARK(BM_BareFourthFaceWidgets)->Unit(benchmark::kMillisecond);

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
