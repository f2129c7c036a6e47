// Printing a full 確認申請書 (8 buildings of 20 floors) to PDF through the print
// sheet driver, against drawing the same texts and lines straight onto a
// QPdfWriter: every label, value and check mark of the sheets at its screen
// place, and every text and box of the forms' furniture, without setting them
// in their rooms or laying the faces out. Counters: sheets asked, sheets
// drawn, paper pages, peak memory; the paired run reports the ratio.

#include "PairedRuns.h"

#include "pages/LayoutLoader.h"
#include "printing/FormFurniture.h"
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

// Prints the sheets through the driver to a PDF in memory; its pages.
int printApplication(const std::shared_ptr<const TemplateLibrary>& library, const QStringList& ids,
    const PrintValues& values, int* drawn)
{
    auto outcome = std::make_shared<PdfOutcome>();
    PrintSheet job([&](QObject*) { return std::make_unique<PaintedReport>(QStringLiteral("/dev/null"), outcome); },
        [&] { return library; });
    job.Initialize(nullptr);
    job.StartExcel(QStringLiteral("Sub002"), QStringLiteral("Japan"));
    *drawn = 0;
    for (const QString& id : ids) {
        job.PrintExcel(id, QStringLiteral("Japan"), values);
        *drawn += job.drawnSheet().isEmpty() ? 0 : 1;
    }
    auto* report = static_cast<PaintedReport*>(job.ReportHandle());
    int pages = 0;
    const QByteArray pdf = report->pdf(&pages);
    benchmark::DoNotOptimize(pdf.size());
    job.Terminate();
    return pages;
}

// The same texts and lines drawn straight onto a QPdfWriter, page breaks taken
// as given: the sheets' controls at their screen places, then each face's
// furniture (its texts a line each and its boxes) on its first page.
class BarePdf {
public:
    BarePdf(const TemplateBook& book, const QStringList& ids, const PrintValues& values)
        : values_(values)
    {
        for (const QString& id : ids) {
            if (const TemplateSheet* s = book.sheet(PrintSheet::SheetName(id)))
                sheets_.push_back(s);
        }
        mincho_ = QFont(printFamily(QString::fromUtf16(PrintMinchoFont)));
        mincho_.setPixelSize(180);
        title_ = mincho_;
        title_.setPixelSize(320);
        gothic_ = QFont(printFamily(QString::fromUtf16(PrintGothicFont)));
        gothic_.setPixelSize(180);
    }

    int draw()
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        int pages = 0;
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
            for (const TemplateSheet* s : sheets_) {
                const QList<int> tops = s->pageTops(pageHeight);
                const FormFurniture* form = FormTable::compiled().find(s->name());
                for (qsizetype i = 0; i < tops.size(); ++i) {
                    const int top = tops.at(i);
                    const int bottom = i + 1 < tops.size() ? tops.at(i + 1) : s->height();
                    if (pages++ > 0)
                        writer.newPage();
                    painter.save();
                    current = nullptr;
                    painter.scale(scale, scale);
                    if (form && i == 0) {
                        int y = 200;
                        setFont(&mincho_);
                        for (const QString* t : {&form->form, &form->face, &form->section}) {
                            painter.drawText(QPointF(240, y), *t);
                            y += 240;
                        }
                        setFont(&title_);
                        painter.drawText(QPointF(4000, y), form->title);
                        setFont(&mincho_);
                        for (const QString& d : form->declaration)
                            painter.drawText(QPointF(240, y += 240), d);
                        for (const std::vector<FormBox>& row : form->boxes) {
                            const double w = 11580.0 / double(row.size());
                            for (size_t k = 0; k < row.size(); ++k) {
                                painter.drawRect(QRectF(240 + double(k) * w, y, w, 840));
                                painter.drawText(QPointF(300 + double(k) * w, y + 200), row[k].caption);
                                int ly = y + 200;
                                for (const QString& line : row[k].lines)
                                    painter.drawText(QPointF(360 + double(k) * w, ly += 240), line);
                            }
                            y += 840;
                        }
                    }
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
                                setFont(&mincho_);
                                painter.drawText(at, c.caption);
                            } else if (c.kind == ControlKind::CheckBox) {
                                setFont(&gothic_);
                                painter.drawText(at, QStringLiteral("☑"));
                                setFont(&mincho_);
                                painter.drawText(at + QPointF(240, 0), c.caption);
                            } else if (isField(c.kind)) {
                                setFont(&mincho_);
                                painter.drawText(at, values_.text(c.name));
                            }
                        }
                    }
                    painter.restore();
                }
            }
        }
        benchmark::DoNotOptimize(bytes.size());
        return pages;
    }

private:
    const PrintValues& values_;
    std::vector<const TemplateSheet*> sheets_;
    QFont mincho_;
    QFont title_;
    QFont gothic_;
};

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
    for (auto _ : state)
        pages = printApplication(library, ids, values, &drawn);
    state.counters["asked"] = double(ids.size());
    state.counters["drawn"] = drawn;
    state.counters["pages"] = pages;
    state.counters["peakMiB"] = double(peakMiB());
}

void BM_BarePdf(benchmark::State& state)
{
    const auto library = TemplateLibrary::compiled();
    const TemplateBook* book = library->book(QStringLiteral("SUB002J"));
    if (!book) {
        state.SkipWithError("no book SUB002J");
        return;
    }
    const PrintValues values = fullValues(*book);
    BarePdf bare(*book, fullApplication(), values);
    int pages = 0;
    for (auto _ : state)
        pages = bare.draw();
    state.counters["pages"] = pages;
    state.counters["peakMiB"] = double(peakMiB());
}

// The two back to back in each round: the ratio of the print to the bare drawing.
void BM_PrintVersusBare(benchmark::State& state)
{
    const auto library = TemplateLibrary::compiled();
    const TemplateBook* book = library->book(QStringLiteral("SUB002J"));
    if (!book) {
        state.SkipWithError("no book SUB002J");
        return;
    }
    const QStringList ids = fullApplication();
    const PrintValues values = fullValues(*book);
    BarePdf bare(*book, ids, values);
    int drawn = 0;
    q3bench::runPaired(
        state, [&] { printApplication(library, ids, values, &drawn); }, [&] { bare.draw(); });
}

} // namespace

BENCHMARK(BM_BarePdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintApplication)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintVersusBare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);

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
