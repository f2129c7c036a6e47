// What the user waits for when a page is shown, with a filled work and a real
// user folder (a master of 5,000 parties, the 18 choice tables):
// - a first visit of each of the heaviest page types, its layout read
//   included, from the switch to the canvas painted;
// - a visit of a page kept from an earlier visit;
// each against the same widgets made bare (the page's texts, lists, geometry,
// font and palettes, no wrappers, no layout), timed in pairs that take turns
// going first (PairedRuns.h). Run it offscreen, and in a real GUI under Xvfb:
//   xvfb-run -a -s "-screen 0 1600x1200x24" env QT_QPA_PLATFORM=xcb bench_visits
// Also the memory of walks over every node of the largest document set.

#include "app/DocumentSet.h"
#include "app/ui/DocumentTreeView.h"
#include "app/ui/MainWiring.h"
#include "app/ui/frmMain.h"
#include "fields/ui/FieldWiring.h"
#include "masters/ChoiceTables.h"
#include "masters/MasterTable.h"
#include "pages/PageLayouts.h"
#include "pages/ui/PageSwitcher.h"
#include "pages/ui/SubForm.h"
#include "platform/ui/TreeNodes.h"

#include "PageCanvas.h"
#include "PairedRuns.h"
#include "Parties.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <map>
#include <memory>
#include <vector>

using namespace q3;

namespace {

// Texts of the lengths and scripts a filled work holds: names, kana,
// addresses, firms, numbers of licences, dates, uses and structures.
const QStringList SampleTexts = {
    QStringLiteral("山田　太郎"),
    QStringLiteral("ヤマダ　タロウ"),
    QStringLiteral("東京都千代田区霞が関二丁目１番３号"),
    QStringLiteral("株式会社山田建築設計事務所"),
    QStringLiteral("大阪府大阪市北区中之島一丁目３番２０号　中之島ビル５階"),
    QStringLiteral("一級建築士"),
    QStringLiteral("国土交通大臣登録　第２３４５６７号"),
    QStringLiteral("令和６年４月１５日"),
    QStringLiteral("一戸建ての住宅"),
    QStringLiteral("鉄筋コンクリート造"),
    QStringLiteral("第一種中高層住居専用地域"),
    QStringLiteral("準防火地域"),
    QStringLiteral("03-3581-4321"),
    QStringLiteral("100-8918"),
    QStringLiteral("鈴木建設株式会社　代表取締役　鈴木　一郎"),
    QStringLiteral("耐火建築物"),
};

// The value a user's work holds for a field: numbers as its format writes
// them, texts of its kind cut to what its box takes, every third box ticked.
FieldValue realisticValue(const ControlLayout& c, int n)
{
    switch (c.kind) {
    case ControlKind::TextBox: {
        if (c.dataFormat.type > 0) {
            const int decimals = int(c.dataFormat.text.section(QLatin1Char('.'), 1).size());
            const double x = double((n * 7919) % 200000) / 7.0;
            return FieldValue::text(QString::number(x, 'f', decimals));
        }
        QString text = SampleTexts.at(n % SampleTexts.size());
        if (c.maxLength > 0)
            text.truncate(c.maxLength);
        return FieldValue::text(text);
    }
    case ControlKind::ComboBox: {
        const QStringList choices = ChoiceTexts(c.dataMember);
        if (!choices.isEmpty())
            return FieldValue::text(choices.at(n % choices.size()));
        return FieldValue::text(SampleTexts.at(n % SampleTexts.size()));
    }
    case ControlKind::CheckBox:
        return FieldValue::number(n % 3 == 0 ? 1 : 0);
    case ControlKind::OptionButton:
        return FieldValue::boolean(n % 2 == 0);
    default:
        return FieldValue();
    }
}

// A line as the page draws its ruling.
class BareLine : public QWidget {
public:
    BareLine(const QLine& line, QWidget* parent)
        : QWidget(parent)
        , line_(line)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawLine(line_);
    }

private:
    QLine line_;
};

// What the bare widgets of a page are given: each control's class, geometry,
// texts, list, palette and states, as a built and filled page shows them.
struct BareControl {
    ControlKind kind;
    QRect geometry;
    QString text; // the caption, or the stored value
    QStringList list; // a combo box's items
    int checked = 0;
    bool wraps = false;
    Qt::Alignment alignment;
    std::optional<QPalette> palette;
    bool enabled = true;
    bool visible = true;
    QString toolTip;
    QLine line;
};

struct BarePage {
    QSize size;
    QFont font;
    QPalette::ColorRole background = QPalette::Window;
    std::optional<QPalette> palette; // a palette of the page's own
    std::vector<BareControl> controls;
};

// The page seen in a page built and filled as the switcher fills it.
BarePage describe(SubForm& page)
{
    BarePage bare;
    bare.size = page.size();
    bare.font = page.font();
    bare.background = page.backgroundRole();
    if (page.testAttribute(Qt::WA_SetPalette))
        bare.palette = page.palette();
    for (const PageControl& c : page.Controls()) {
        BareControl b;
        b.kind = c.layout->kind;
        b.geometry = c.widget->geometry();
        b.enabled = c.layout->enabled;
        b.visible = c.layout->visible;
        b.toolTip = c.widget->toolTip();
        if (c.widget->testAttribute(Qt::WA_SetPalette))
            b.palette = c.widget->palette();
        if (auto* edit = qobject_cast<QLineEdit*>(c.widget)) {
            b.text = edit->text();
            b.alignment = edit->alignment();
        } else if (auto* combo = qobject_cast<QComboBox*>(c.widget)) {
            b.text = combo->currentText();
            for (int i = 0; i < combo->count(); ++i)
                b.list << combo->itemText(i);
        } else if (auto* box = qobject_cast<QCheckBox*>(c.widget)) {
            b.text = box->text();
            b.checked = box->checkState();
        } else if (auto* option = qobject_cast<QRadioButton*>(c.widget)) {
            b.text = option->text();
            b.checked = option->isChecked();
        } else if (auto* button = qobject_cast<QPushButton*>(c.widget)) {
            b.text = button->text();
        } else if (auto* label = qobject_cast<QLabel*>(c.widget)) {
            b.text = label->text();
            b.wraps = label->wordWrap();
            b.alignment = label->alignment();
        } else if (c.layout->kind == ControlKind::Line) {
            const int x = c.widget->x();
            const int y = c.widget->y();
            b.line = QLine(page.toPixels(c.layout->line.x1()) - x, page.toPixels(c.layout->line.y1()) - y,
                page.toPixels(c.layout->line.x2()) - x, page.toPixels(c.layout->line.y2()) - y);
        }
        bare.controls.push_back(std::move(b));
    }
    return bare;
}

// Gives a bare widget its value: the text, the list and the tick.
void fill(QWidget* w, const BareControl& b)
{
    switch (b.kind) {
    case ControlKind::TextBox:
        static_cast<QLineEdit*>(w)->setText(b.text);
        break;
    case ControlKind::ComboBox: {
        auto* combo = static_cast<QComboBox*>(w);
        combo->addItems(b.list);
        combo->setCurrentIndex(-1);
        combo->setEditText(b.text);
        break;
    }
    case ControlKind::CheckBox:
        static_cast<QCheckBox*>(w)->setCheckState(Qt::CheckState(b.checked));
        break;
    case ControlKind::OptionButton:
        static_cast<QRadioButton*>(w)->setChecked(b.checked != 0);
        break;
    default:
        break;
    }
}

// Takes a bare widget's value away, as a page put aside is reset.
void empty(QWidget* w, const BareControl& b)
{
    switch (b.kind) {
    case ControlKind::TextBox:
        static_cast<QLineEdit*>(w)->clear();
        break;
    case ControlKind::ComboBox:
        static_cast<QComboBox*>(w)->clear();
        static_cast<QComboBox*>(w)->clearEditText();
        break;
    case ControlKind::CheckBox:
        static_cast<QCheckBox*>(w)->setCheckState(Qt::Unchecked);
        break;
    case ControlKind::OptionButton:
        static_cast<QRadioButton*>(w)->setChecked(false);
        break;
    default:
        break;
    }
}

// The page made of plain Qt widgets on parent, filled; not shown.
QWidget* makeBare(const BarePage& page, QWidget* parent)
{
    auto* root = new QWidget(parent);
    root->hide();
    root->setFont(page.font);
    root->setBackgroundRole(page.background);
    if (page.palette)
        root->setPalette(*page.palette);
    root->setAutoFillBackground(true);
    root->resize(page.size);
    // Editable combo boxes share one completer that completes nothing, so
    // that each does not make its own: the least such a box costs.
    QCompleter* noCompletion = nullptr;
    for (const BareControl& b : page.controls) {
        QWidget* w = nullptr;
        switch (b.kind) {
        case ControlKind::TextBox: {
            auto* edit = new QLineEdit(root);
            edit->setAlignment(b.alignment);
            w = edit;
            break;
        }
        case ControlKind::ComboBox: {
            auto* combo = new QComboBox(root);
            auto* edit = new QLineEdit(combo);
            if (!noCompletion)
                noCompletion = new QCompleter(QStringList(), root);
            edit->setCompleter(noCompletion);
            combo->setLineEdit(edit);
            w = combo;
            break;
        }
        case ControlKind::CheckBox:
            w = new QCheckBox(b.text, root);
            break;
        case ControlKind::OptionButton:
            w = new QRadioButton(b.text, root);
            break;
        case ControlKind::CommandButton:
            w = new QPushButton(b.text, root);
            break;
        case ControlKind::Label: {
            auto* label = new QLabel(root);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(b.wraps);
            label->setAlignment(b.alignment);
            label->setText(b.text);
            w = label;
            break;
        }
        case ControlKind::Line:
            w = new BareLine(b.line, root);
            break;
        case ControlKind::Image:
            w = new QLabel(root);
            break;
        }
        w->setGeometry(b.geometry);
        if (b.palette)
            w->setPalette(*b.palette);
        if (!b.toolTip.isEmpty())
            w->setToolTip(b.toolTip);
        if (!b.enabled)
            w->setEnabled(false);
        if (!b.visible)
            w->setVisible(false);
        fill(w, b);
    }
    return root;
}

struct Visits : q3bench::PageCanvas {
    QTemporaryDir user;
    std::map<QString, BarePage> bare;

    Visits()
        : PageCanvas(QSize(1400, 1000))
    {
        qputenv("QUENDRA3_USER_DIR", user.path().toLocal8Bit());
        qputenv("QUENDRA3_DATA_DIR", Q3_BUILD_DATA_DIR);
        LoadChoiceTables();
        if (!q3bench::writeMaster(5000))
            std::abort();
        if (!LoadMaster())
            std::abort();
        FieldValueStore values;
        int n = 0;
        for (const PageLayout& page : PageLayouts::instance().layouts()) {
            for (const ControlLayout& c : page.controls) {
                if (isField(c.kind) && !values.contains(c.name))
                    values.set(c.name, realisticValue(c, n++));
            }
        }
        set.replace(std::move(values), set.options(), QString());
        while (!canvas.windowHandle() || !canvas.windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    // Up to the canvas painted and flushed.
    void paint()
    {
        QCoreApplication::sendPostedEvents();
        canvas.repaint();
        QCoreApplication::processEvents();
    }

    void show(const QString& page)
    {
        switcher->ChangeSubForm(page);
        paint();
    }

    // The time a user takes before the next click, for the work the program
    // leaves to its idle turns.
    void settle()
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 30)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    const BarePage& barePage(const QString& name)
    {
        auto it = bare.find(name);
        if (it == bare.end()) {
            show(name);
            it = bare.emplace(name, describe(*switcher->CurrentPage())).first;
        }
        return it->second;
    }

    // The bare page made, placed, shown and painted; its milliseconds.
    double showBare(const BarePage& page)
    {
        QWidget* root = nullptr;
        const double ms = q3bench::millisecondsOf([&] {
            root = makeBare(page, &canvas);
            root->move(0, 0);
            root->show();
            paint();
        });
        delete root;
        paint();
        return ms;
    }
};

std::unique_ptr<Visits> theVisits;

Visits& visits()
{
    if (!theVisits)
        theVisits = std::make_unique<Visits>();
    return *theVisits;
}

// A small page to switch from.
const QString Elsewhere = QStringLiteral("Sub000_1");

// The heaviest page types: pages of the same controls in the same places (the
// floors of a building, the buildings of a set) are one type, shown by its
// first page.
QStringList heaviestPageTypes(int count)
{
    std::vector<const PageLayout*> types;
    QSet<QByteArray> seen;
    for (const PageLayout& page : PageLayouts::instance().layouts()) {
        QCryptographicHash shape(QCryptographicHash::Sha1);
        for (const ControlLayout& c : page.controls) {
            const int place[] = {int(c.kind), c.geometry.x(), c.geometry.y(), c.geometry.width(), c.geometry.height()};
            shape.addData(QByteArrayView(reinterpret_cast<const char*>(place), sizeof place));
            shape.addData(c.caption.toUtf8());
        }
        if (!seen.contains(shape.result())) {
            seen.insert(shape.result());
            types.push_back(&page);
        }
    }
    std::stable_sort(types.begin(), types.end(),
        [](const PageLayout* a, const PageLayout* b) { return a->controls.size() > b->controls.size(); });
    QStringList names;
    for (int i = 0; i < count && i < int(types.size()); ++i)
        names << types[size_t(i)]->name;
    return names;
}

// A first visit: the page type's layout read by a registry that has shown
// only the root page (as after start-up), then the switch to the page built
// from it, filled, placed and painted; against the bare page made and painted.
void BM_FirstVisitCold(benchmark::State& state, const QString& pageName)
{
    Visits& v = visits();
    const BarePage& bare = v.barePage(pageName);
    std::vector<double> reads;
    int over16 = 0;
    q3bench::runAlternatingRounds(
        state,
        [&] {
            v.show(Elsewhere);
            v.switcher->clearKept();
            v.settle();
            PageLayouts fresh;
            fresh.find(QStringLiteral("Sub000"));
            const PageLayout* layout = nullptr;
            const double readMs = q3bench::millisecondsOf([&] { layout = fresh.find(pageName); });
            if (!layout)
                std::abort();
            reads.push_back(readMs);
            const double ms = readMs + q3bench::millisecondsOf([&] { v.show(pageName); });
            over16 += ms > 16 ? 1 : 0;
            return ms;
        },
        [&] {
            v.show(Elsewhere);
            v.switcher->clearKept();
            v.settle();
            return v.showBare(bare);
        });
    state.counters["read_ms"] = q3bench::medianOf(reads);
    state.counters["controls"] = double(bare.controls.size());
    state.counters["over_16ms"] = over16;
}

// A page shown again from the pages kept; against the bare page, kept made,
// refilled, shown and painted.
void BM_KeptVisit(benchmark::State& state, const QString& pageName)
{
    Visits& v = visits();
    const BarePage& bare = v.barePage(pageName);
    std::unique_ptr<QWidget> root(makeBare(bare, nullptr));
    const QList<QWidget*> widgets = root->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    q3bench::runAlternatingRounds(
        state,
        [&] {
            v.show(pageName);
            v.show(Elsewhere);
            if (!v.switcher->isKept(pageName))
                std::abort();
            v.settle();
            return q3bench::millisecondsOf([&] { v.show(pageName); });
        },
        [&] {
            v.show(Elsewhere);
            root->hide();
            root->setParent(nullptr);
            for (qsizetype i = 0; i < widgets.size(); ++i)
                empty(widgets[i], bare.controls[size_t(i)]);
            v.settle();
            return q3bench::millisecondsOf([&] {
                for (qsizetype i = 0; i < widgets.size(); ++i)
                    fill(widgets[i], bare.controls[size_t(i)]);
                root->setParent(&v.canvas);
                root->move(0, 0);
                root->show();
                v.paint();
            });
        });
    root->hide();
    state.counters["controls"] = double(bare.controls.size());
}

double mebibytesOf(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Walks over every node of the largest document set in the main window, each
// node clicked and its page painted: the resident memory, the heap in use and
// the count of widgets after each walk (run it alone). After the first walk
// they stay flat: a walk that adds to them keeps something of every page shown
// (the style's drawings cached for palettes of their own were such a thing).
void BM_WalkEveryNode(benchmark::State& state)
{
    Visits& v = visits();
    frmMain main;
    WireMainWindow(main);
    main.Load();
    main.document().replace(v.set.data(), main.document().options(), QString());
    DocumentOptions& o = main.document().options();
    o.OwnerCount = 2;
    o.ConfirmLimit = true;
    o.BuildCount = 8;
    o.BuildFloor.fill(20);
    o.AttachPerson.fill(true);
    o.BeforeProcess = o.AfterProcess = o.ChangeOutline = o.AttachConfirm = o.AttachOutline = true;
    main.RebuildDocumentTree();
    main.resize(1400, 1000);
    main.show();
    QTreeWidget* tree = main.tree();
    const int walks = int(state.range(0));
    int nodes = 0;
    for (auto _ : state) {
        for (int walk = 1; walk <= walks; ++walk) {
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                tree->setCurrentItem(*it);
                QCoreApplication::processEvents();
                main.repaint();
                ++nodes;
            }
            QCoreApplication::processEvents();
            state.counters["MiB_" + std::to_string(walk)] = mebibytesOf("VmRSS:");
#ifdef __GLIBC__
            state.counters["heapMiB_" + std::to_string(walk)] = double(mallinfo2().uordblks) / 1048576.0;
#endif
            state.counters["widgets_" + std::to_string(walk)] = double(QApplication::allWidgets().size());
        }
    }
    state.counters["nodes"] = nodes;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList pages = heaviestPageTypes(9);
    for (const QString& page : pages) {
        const std::string name = page.toStdString();
        benchmark::RegisterBenchmark(("BM_FirstVisitCold/" + name).c_str(), BM_FirstVisitCold, page)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(40);
    }
    for (const QString& page : pages) {
        const std::string name = page.toStdString();
        benchmark::RegisterBenchmark(("BM_KeptVisit/" + name).c_str(), BM_KeptVisit, page)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(40);
    }
    benchmark::RegisterBenchmark("BM_WalkEveryNode", BM_WalkEveryNode)
        ->Arg(5)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theVisits.reset();
    return 0;
}
