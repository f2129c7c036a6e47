// Printing a full 確認申請書 (8 buildings of 20 floors) to PDF through the print
// sheet driver, against drawing the same texts and lines straight onto a
// QPdfWriter. Counters: sheets asked, sheets drawn, paper pages, peak memory.

#include "pages/LayoutLoader.h"
#include "printing/PrintSheet.h"
#include "printing/ui/PaintedReport.h"
#include "printing/ui/PrintFonts.h"
#include "printing/ui/SheetPainter.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace q3;

namespace {

QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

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

// Every field of every page of the book filled with a text of its width.
PrintValues fullValues(const TemplateBook& book)
{
    PrintValues v;
    for (const TemplateSheet& s : book.sheets) {
        for (const PageLayout* p : s.pages()) {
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

long peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

void BM_PrintApplication(benchmark::State& state)
{
    const auto library = TemplateLibrary::compiled();
    const TemplateBook* book = library->book(QStringLiteral("SUB002J"));
    if (!book) {
        state.SkipWithError("no book SUB002J");
        return;
    }
    const QStringList ids = fullApplication();
    const PrintValues values = fullValues(*book);
    int drawn = 0;
    int pages = 0;
    for (auto _ : state) {
        auto outcome = std::make_shared<PdfOutcome>();
        PrintSheet job([&](QObject*) { return std::make_unique<PaintedReport>(QStringLiteral("/dev/null"), outcome); },
            [&] { return library; });
        job.Initialize(nullptr);
        job.StartExcel(QStringLiteral("Sub002"), QStringLiteral("Japan"));
        drawn = 0;
        for (const QString& id : ids) {
            job.PrintExcel(id, QStringLiteral("Japan"), values);
            drawn += job.drawnSheet().isEmpty() ? 0 : 1;
        }
        auto* report = static_cast<PaintedReport*>(job.ReportHandle());
        const QByteArray pdf = report->pdf(&pages);
        benchmark::DoNotOptimize(pdf.size());
        job.Terminate();
    }
    state.counters["asked"] = double(ids.size());
    state.counters["drawn"] = drawn;
    state.counters["pages"] = pages;
    state.counters["peakMiB"] = double(peakMiB());
}

// The same texts and lines drawn straight onto a QPdfWriter, page breaks taken as given.
void BM_BarePdf(benchmark::State& state)
{
    const auto library = TemplateLibrary::compiled();
    const TemplateBook* book = library->book(QStringLiteral("SUB002J"));
    if (!book) {
        state.SkipWithError("no book SUB002J");
        return;
    }
    const QStringList ids = fullApplication();
    const PrintValues values = fullValues(*book);
    std::vector<const TemplateSheet*> sheets;
    for (const QString& id : ids) {
        if (const TemplateSheet* s = book->sheet(PrintSheet::SheetName(id)))
            sheets.push_back(s);
    }
    QFont mincho(printFamily(QString::fromUtf16(PrintMinchoFont)));
    mincho.setPixelSize(180);
    QFont gothic(printFamily(QString::fromUtf16(PrintGothicFont)));
    gothic.setPixelSize(180);
    int pages = 0;
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setPageLayout(SheetPainter::pageLayout());
            writer.setResolution(1200);
            QPainter painter(&writer);
            const QFont* current = nullptr;
            auto setFont = [&](const QFont* f) {
                if (f != current)
                    painter.setFont(*f);
                current = f;
            };
            const double scale = writer.width() / double(SheetPainter::StandardWidth);
            const int pageHeight = int(writer.height() / scale);
            pages = 0;
            for (const TemplateSheet* s : sheets) {
                const QList<int> tops = s->pageTops(pageHeight);
                for (qsizetype i = 0; i < tops.size(); ++i) {
                    const int top = tops.at(i);
                    const int bottom = i + 1 < tops.size() ? tops.at(i + 1) : s->height();
                    if (pages++ > 0)
                        writer.newPage();
                    painter.save();
                    current = nullptr;
                    painter.scale(scale, scale);
                    painter.translate(0, -top);
                    for (const SheetSection& section : s->sections()) {
                        for (const ControlLayout& c : section.page->controls) {
                            const QRect r = c.geometry.translated(0, section.top);
                            if (!c.visible || r.top() >= bottom || r.bottom() < top)
                                continue;
                            const QPointF at(r.left(), r.top() + 150);
                            if (c.kind == ControlKind::Line) {
                                painter.drawLine(c.line.translated(0, section.top));
                            } else if (c.kind == ControlKind::Label) {
                                setFont(&mincho);
                                painter.drawText(at, c.caption);
                            } else if (c.kind == ControlKind::CheckBox) {
                                setFont(&gothic);
                                painter.drawText(at, QStringLiteral("☑"));
                                setFont(&mincho);
                                painter.drawText(at + QPointF(240, 0), c.caption);
                            } else if (isField(c.kind)) {
                                setFont(&mincho);
                                painter.drawText(at, values.text(c.name));
                            }
                        }
                    }
                    painter.restore();
                }
            }
        }
        benchmark::DoNotOptimize(bytes.size());
    }
    state.counters["pages"] = pages;
    state.counters["peakMiB"] = double(peakMiB());
}

} // namespace

BENCHMARK(BM_BarePdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintApplication)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
