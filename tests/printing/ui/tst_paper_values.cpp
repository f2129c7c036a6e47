// Every stored value of the sample work files sought on the paper of its face.
// Each document of each sample is printed as `q3probe print` writes it and its
// text read back in drawing order (`pdftotext -raw`); each face's sheet says
// which ids it shows (its pages, a building's sheet showing that building's
// ids) and so which stored values its paper must carry: a text as stored, its
// wrapped lines joined; a check box as ☑ or □ before its caption, a numbered
// box as its number. A number or a short value is sought between the texts
// drawn right before and after it in its row, so that it is found in its
// place and not in a label or another number; each placement takes its own
// characters. Every value of a printed page reaches some face; the half of a
// pair whose floor or building is not there carries no value; a distinctive
// value prints no more often on a face than its sheet has places for it.

#include "app/DocumentSet.h"
#include "app/WorkFile.h"
#include "catalogue/DocumentCatalogue.h"
#include "pages/PageLayouts.h"
#include "printing/FormFurniture.h"
#include "printing/PrintCommand.h"
#include "printing/PrintSheet.h"
#include "printing/PrintSheetDriver.h"
#include "printing/TemplateBooks.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <deque>
#include <memory>

using namespace q3;

namespace {

// The sample work files: those of the print checks and the examples.
QMap<QString, QString> sampleFiles()
{
    QMap<QString, QString> files; // by name
    for (const QString& folder :
        {QStringLiteral(Q3_TEST_DATA_DIR "/printing"), QStringLiteral(Q3_SOURCE_DIR "/examples")}) {
        const QDir dir(folder);
        for (const QString& file :
            dir.entryList({QStringLiteral("*.q3w")}, QDir::Files | QDir::CaseSensitive, QDir::Name)
                + dir.entryList({QStringLiteral("*.Q3W")}, QDir::Files | QDir::CaseSensitive, QDir::Name))
            files.insert(QFileInfo(file).completeBaseName(), dir.filePath(file));
    }
    return files;
}

// A program run: its arguments, then its exit code and output.
struct Run {
    QString program;
    QStringList args;
    int code = -1;
    QString out;
};

// Runs every program, four at a time.
void runAll(std::vector<Run>& runs)
{
    constexpr size_t kAtOnce = 4;
    std::deque<std::pair<Run*, std::unique_ptr<QProcess>>> running;
    const auto finish = [&running] {
        auto& [r, p] = running.front();
        const bool done = p->waitForFinished(300000);
        r->code = done && p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
        r->out = QString::fromUtf8(p->readAllStandardOutput());
        running.pop_front();
    };
    for (Run& r : runs) {
        if (running.size() == kAtOnce)
            finish();
        auto p = std::make_unique<QProcess>();
        p->start(r.program, r.args);
        running.emplace_back(&r, std::move(p));
    }
    while (!running.empty())
        finish();
}

// The documents of every sample: each node of the first level of its tree.
QList<std::pair<QString, QString>> documentNodes()
{
    QList<std::pair<QString, QString>> nodes;
    const QMap<QString, QString> files = sampleFiles();
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        DocumentSet set;
        if (!InitializeDocuments(set, it.value()))
            qFatal("cannot read %s", qPrintable(it.value()));
        for (const CatalogueNode& n : BuildDocumentTree(set.options())) {
            if (n.depth == 1)
                nodes.append({it.key(), n.key});
        }
    }
    return nodes;
}

// The text as the paper gives it back, without the spaces and line ends
// between its words.
QString compact(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        if (!c.isSpace())
            out += c;
    }
    return out;
}

// A face of the print: the sheet asked for, the sheet drawn, its paper pages.
struct Face {
    QString asked;
    QString drawn;
    int first = 0;
    int pages = 0;
};

enum class Mark { None, Off, On };

// A stored check value: off, on, or none for a text that is no number.
Mark markOf(const FieldValue& stored)
{
    const QString t = stored.toText().trimmed();
    if (t.isEmpty())
        return Mark::Off;
    bool ok = false;
    const double n = t.toDouble(&ok);
    if (!ok)
        return t == QLatin1String("True") ? Mark::On : t == QLatin1String("False") ? Mark::Off : Mark::None;
    return n != 0 ? Mark::On : Mark::Off;
}

// What a check box or option button prints: its mark, then its caption; a
// caption that begins with a circled number shows "(③)" ticked and "(３)"
// not, one that begins with １ to ３ shows ① ticked.
QString checkText(const QString& caption, Mark mark)
{
    const char16_t first = caption.isEmpty() ? u'\0' : caption.front().unicode();
    const QString rest = caption.mid(1);
    if (first >= u'①' && first <= u'⑳') {
        const int n = first - u'①' + 1;
        if (mark == Mark::On)
            return QLatin1Char('(') + QChar(first) + QLatin1Char(')') + rest;
        const QString number = n <= 9 ? QString(QChar(char16_t(u'０' + n))) : QString::number(n);
        return QLatin1Char('(') + number + QLatin1Char(')') + rest;
    }
    if (first >= u'１' && first <= u'３')
        return mark == Mark::On ? QChar(char16_t(u'①' + (first - u'１'))) + rest : caption;
    return (mark == Mark::On ? QStringLiteral("☑") : QStringLiteral("□")) + caption;
}

// The store's id a control of a building's sheet shows: the sheet is building
// 1's, its ids those of building index (0 to 7).
QString shownId(const QString& name, int building)
{
    if (building < 0 || name.size() >= 17)
        return name;
    const QString code = buildingCode(building + 1);
    if (name.startsWith(QLatin1String("SO002007")) && name.size() >= 14)
        return QStringLiteral("SO002") + code + name.mid(8);
    if (name.startsWith(QLatin1String("S002007")) && name.size() >= 13)
        return QStringLiteral("S002") + code + name.mid(7);
    return name;
}

bool printedField(const ControlLayout& c)
{
    return c.visible && !c.screenOnly && isField(c.kind) && c.tag != QLatin1String("PICTURE");
}

// A value a face must carry: the texts drawn right before and after it in
// its row (when they are known), its own text, and its id.
struct Placement {
    QString before;
    QString text;
    QString after;
    QString id;
};

// Occurrences of what in text, none overlapping.
int count(const QString& text, const QString& what)
{
    int n = 0;
    for (qsizetype at = text.indexOf(what); at >= 0; at = text.indexOf(what, at + what.size()))
        ++n;
    return n;
}

// What the paper of a face must carry, what it may carry, what it must not
// carry, and the ids it shows.
struct FaceExpectation {
    std::vector<Placement> placements;
    QStringList texts; // every text the face may draw
    std::vector<Placement> absent; // values of a half whose floor or building is not there
    QSet<QString> ids;
};

// A page of a building's sheet as building index (−1 for none) has it.
QString pageOf(const QString& name, int building)
{
    const qsizetype at = name.indexOf(QLatin1String("002007"));
    if (building < 0 || at < 0 || at > 4)
        return name;
    return name.left(at) + QStringLiteral("002") + buildingCode(building + 1) + name.mid(at + 6);
}

// A value short or plain enough to be found in a label or another number:
// sought between the texts beside it.
bool plain(const QString& text)
{
    return text.size() < 4 || std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// The face of sheet for building index (−1 for none) over the stored values:
// its form's furniture, its labels and the values of the ids it shows, in
// drawing order (a section's controls in their order). An unticked box is
// sought only in a block that prints: not repeated, or a repeated block up to
// the last one filled. A page of the sheet that the document tree has not
// (pages is the tree's) is the half of a pair beyond the last floor or
// building: no value of it is sought, and none may print there.
FaceExpectation expectedOn(
    const TemplateSheet& sheet, int building, const FieldValueStore& store, const QSet<QString>& pages)
{
    FaceExpectation e;
    if (const FormFurniture* form = FormTable::compiled().find(sheet.name())) {
        e.texts << form->form << form->title << form->face << form->section << form->declaration;
        for (const std::vector<FormBox>& row : form->boxes) {
            for (const FormBox& box : row)
                e.texts << box.caption << box.lines;
        }
    }
    const auto fieldText = [&](const ControlLayout& c, Mark* mark) {
        const FieldValue stored = store.value(shownId(c.name, building));
        if (c.kind == ControlKind::CheckBox || c.kind == ControlKind::OptionButton) {
            *mark = markOf(stored);
            return *mark == Mark::None ? QString() : compact(checkText(c.caption, *mark));
        }
        *mark = Mark::None;
        return compact(stored.toText());
    };

    const SheetBands& bands = sheet.bands();
    std::vector<bool> sure(bands.bands().size(), true);
    QHash<int, int> lastFilled; // by group: the last block filled, counted from 1
    QHash<int, int> before; // by group: the blocks of its earlier runs
    for (const SheetRepeat& r : bands.repeats()) {
        for (int b = r.first; b < r.first + r.count * r.period; ++b) {
            const SheetBand& band = bands.bands()[size_t(b)];
            const PageLayout& page = *sheet.sections()[size_t(band.section)].page;
            for (const int i : band.controls) {
                const ControlLayout& c = page.controls[size_t(i)];
                Mark mark = Mark::None;
                if (printedField(c) && !fieldText(c, &mark).isEmpty() && mark != Mark::Off)
                    lastFilled[r.group]
                        = std::max(lastFilled.value(r.group), before.value(r.group) + (b - r.first) / r.period + 1);
            }
        }
        before[r.group] += r.count;
    }
    before.clear();
    for (const SheetRepeat& r : bands.repeats()) {
        for (int b = r.first; b < r.first + r.count * r.period; ++b)
            sure[size_t(b)]
                = before.value(r.group) + (b - r.first) / r.period + 1 <= std::max(1, lastFilled.value(r.group));
        before[r.group] += r.count;
    }

    // What each section draws, in order: a text in its band, or a text not known.
    struct Drawn {
        int band = -1;
        QString text;
        bool known = true;
        qsizetype placement = -1;
    };
    for (size_t s = 0; s < sheet.sections().size(); ++s) {
        const PageLayout& page = *sheet.sections()[s].page;
        const QString name = pageOf(page.name, building);
        const bool there = pages.contains(name) || !PageLayouts::instance().find(name);
        std::vector<Drawn> drawn;
        std::vector<Placement> values;
        for (size_t i = 0; i < page.controls.size(); ++i) {
            const ControlLayout& c = page.controls[i];
            const int band = bands.bandOf(int(s), int(i));
            if (band < 0 || !TemplateSheet::printed(c))
                continue;
            Drawn d{band, QString(), true, -1};
            if (c.kind == ControlKind::Label) {
                d.text = compact(c.caption);
                e.texts << d.text;
            } else if (printedField(c)) {
                const QString id = shownId(c.name, building);
                Mark mark = Mark::None;
                d.text = fieldText(c, &mark);
                if (c.kind == ControlKind::CheckBox || c.kind == ControlKind::OptionButton) {
                    e.texts << compact(checkText(c.caption, Mark::On)) << compact(checkText(c.caption, Mark::Off));
                    d.known = mark != Mark::None;
                } else {
                    e.texts << d.text;
                }
                if (there)
                    e.ids.insert(id);
                if (!d.text.isEmpty() && (there ? mark != Mark::Off || sure[size_t(band)] : mark != Mark::Off)) {
                    d.placement = qsizetype(values.size());
                    values.push_back({QString(), d.text, QString(), id});
                }
            } else {
                continue; // a picture: no text
            }
            if (!d.known || !d.text.isEmpty())
                drawn.push_back(d);
        }
        for (size_t k = 0; k < drawn.size(); ++k) {
            if (drawn[k].placement < 0)
                continue;
            Placement& p = values[size_t(drawn[k].placement)];
            if (!plain(p.text))
                continue;
            if (k > 0 && drawn[k - 1].known && drawn[k - 1].band == drawn[k].band)
                p.before = drawn[k - 1].text;
            if (k + 1 < drawn.size() && drawn[k + 1].known && drawn[k + 1].band == drawn[k].band)
                p.after = drawn[k + 1].text;
        }
        std::vector<Placement>& into = there ? e.placements : e.absent;
        into.insert(into.end(), values.begin(), values.end());
    }
    return e;
}

// The placements sought on paper: those not found, and the paper without
// the characters of those found. Each takes its own characters there, the
// longest sought (its neighbours included) first.
struct Matched {
    std::vector<Placement> missing;
    QString rest;
    std::vector<Placement> found;
};

Matched match(const QString& paper, std::vector<Placement> placements)
{
    std::stable_sort(placements.begin(), placements.end(), [](const Placement& a, const Placement& b) {
        const qsizetype soughtA = a.before.size() + a.text.size() + a.after.size();
        const qsizetype soughtB = b.before.size() + b.text.size() + b.after.size();
        return soughtA != soughtB ? soughtA > soughtB : a.text.size() > b.text.size();
    });
    Matched m;
    m.rest = paper;
    for (const Placement& p : placements) {
        const QString sought = p.before + p.text + p.after;
        bool found = false;
        for (qsizetype at = paper.indexOf(sought); at >= 0 && !found; at = paper.indexOf(sought, at + 1)) {
            const qsizetype from = at + p.before.size();
            if (std::none_of(m.rest.cbegin() + from, m.rest.cbegin() + from + p.text.size(),
                    [](QChar c) { return c.isNull(); })) {
                m.rest.replace(from, p.text.size(), QString(p.text.size(), QChar()));
                found = true;
            }
        }
        (found ? m.found : m.missing).push_back(p);
    }
    return m;
}

} // namespace

class TestPaperValues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void storedValuesOnTheirFaces_data();
    void storedValuesOnTheirFaces();

private:
    QTemporaryDir dir_;
    // Each document printed and read back, by sample and node: the probe's
    // lines and the paper's text.
    QHash<QString, std::pair<Run, Run>> printed_;
};

void TestPaperValues::initTestCase()
{
    QVERIFY(dir_.isValid());
    const QString probe = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/q3probe"));
    QVERIFY2(QFileInfo(probe).isExecutable(), qPrintable(probe));
    const QList<std::pair<QString, QString>> nodes = documentNodes();
    const QMap<QString, QString> files = sampleFiles();
    std::vector<Run> prints;
    std::vector<Run> texts;
    for (const auto& [sample, node] : nodes) {
        const QString pdf = dir_.filePath(sample + node + QStringLiteral(".pdf"));
        prints.push_back({probe, {QStringLiteral("print"), files.value(sample), node, pdf}, -1, QString()});
        texts.push_back(
            {QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")}, -1, QString()});
    }
    runAll(prints);
    runAll(texts);
    for (qsizetype i = 0; i < nodes.size(); ++i)
        printed_.insert(
            nodes.at(i).first + QLatin1Char(' ') + nodes.at(i).second, {prints[size_t(i)], texts[size_t(i)]});
}

void TestPaperValues::storedValuesOnTheirFaces_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("node");
    for (const auto& [sample, node] : documentNodes())
        QTest::addRow("%s %s", qPrintable(sample), qPrintable(node)) << sample << node;
}

void TestPaperValues::storedValuesOnTheirFaces()
{
    QFETCH(QString, sample);
    QFETCH(QString, node);
    const QString file = sampleFiles().value(sample);
    DocumentSet set;
    QVERIFY(InitializeDocuments(set, file));
    const DocumentOptions& options = set.options();
    const FieldValueStore& store = set.data();

    // The print and its paper, page by page in drawing order.
    const auto& [print, read] = printed_[sample + QLatin1Char(' ') + node];
    QVERIFY2(print.code == 0, qPrintable(print.out));
    QCOMPARE(read.code, 0);
    const QString& out = print.out;
    QList<Face> faces;
    QStringList asked;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.value(0) == QLatin1String("sheet") && f.size() == 3 && !f.at(2).isEmpty())
            asked << f.at(1);
        else if (f.value(0) == QLatin1String("face") && f.size() == 4)
            faces.append({QString(), f.at(1), f.at(2).toInt(), f.at(3).toInt()});
    }
    QCOMPARE(faces.size(), asked.size());
    for (qsizetype i = 0; i < faces.size(); ++i)
        faces[i].asked = asked.at(i);
    QStringList pages = read.out.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && compact(pages.back()).isEmpty())
        pages.removeLast();
    QVERIFY(!faces.isEmpty());
    QCOMPARE(pages.size(), qsizetype(faces.back().first + faces.back().pages - 1));

    // The book of the job: that of the document's first page with a sheet.
    const DocumentTree tree = BuildDocumentTree(options);
    QSet<QString> under{node};
    QStringList keys; // the node's pages, in tree order
    for (const CatalogueNode& n : tree) {
        if (n.key == node || under.contains(n.parentKey)) {
            under.insert(n.key);
            if (n.kind == CatalogueNode::Page)
                keys << n.key;
        }
    }
    QString firstPage;
    for (const QString& key : std::as_const(keys)) {
        const PageLayout* page = PageLayouts::instance().find(pageNameForKey(key));
        if (page && !page->tag.isEmpty()) {
            firstPage = page->name;
            break;
        }
    }
    QVERIFY(!firstPage.isEmpty());
    const QString bookName = PrintBookId(PrintBookSource(options, firstPage), AuthorityWord(options));
    const std::shared_ptr<const TemplateLibrary> library = TemplateLibrary::compiled();
    const TemplateBook* book = library->book(bookName);
    QVERIFY2(book, qPrintable(bookName));

    QStringList problems;
    const auto fault = [&](const QString& face, const QString& what) {
        problems << sample + QLatin1Char(' ') + node + QLatin1Char(' ') + face + QStringLiteral(": ") + what;
    };

    QSet<QString> treePages;
    for (const CatalogueNode& n : tree)
        treePages.insert(pageNameForKey(n.key));
    QSet<QString> shownAnywhere;
    int placed = 0; // the values sought
    int ticked = 0;
    for (const Face& face : std::as_const(faces)) {
        const TemplateSheet* sheet = book->sheet(face.drawn);
        QVERIFY2(sheet, qPrintable(face.drawn));
        const int building = PrintSheet::BuildingIndex(bookName, face.asked);
        QString paper;
        for (int p = face.first; p < face.first + face.pages; ++p)
            paper += compact(pages.at(p - 1));
        const QString name = face.drawn + QStringLiteral(" (%1, page %2)").arg(face.asked).arg(face.first);

        const FaceExpectation expected = expectedOn(*sheet, building, store, treePages);
        shownAnywhere.unite(expected.ids);
        placed += int(expected.placements.size());
        for (const Placement& p : expected.placements)
            ticked += p.text.startsWith(QStringLiteral("☑")) ? 1 : 0;
        const Matched matched = match(paper, expected.placements);
        for (const Placement& p : matched.missing) {
            QString what = QStringLiteral("%1 「%2」 not on paper").arg(p.id, p.text);
            if (!p.before.isEmpty())
                what += QStringLiteral(" after 「%1」").arg(p.before);
            if (!p.after.isEmpty())
                what += QStringLiteral(" before 「%1」").arg(p.after);
            fault(name, what);
        }

        // The half of a pair without its floor or building carries no value.
        for (const Placement& p : expected.absent) {
            const QString sought = p.before + p.text + p.after;
            int places = 0;
            for (const Placement& q : expected.placements)
                places += count(q.before + q.text + q.after, sought);
            if (count(paper, sought) > places)
                fault(name,
                    QStringLiteral("%1 「%2」 printed in the half of a floor or building not there").arg(p.id, p.text));
        }

        // A distinctive value prints no more often than the face's texts hold
        // it: none beside the values found in their places.
        QSet<QString> sought;
        for (const FieldValueStore::Entry& e : store.entries()) {
            const QString v = compact(e.value.toText());
            // Numbers run into the numbers beside them; texts stand apart.
            if (v.size() < 4 || sought.contains(v)
                || std::none_of(v.begin(), v.end(), [](QChar c) { return c.isLetter(); }))
                continue;
            sought.insert(v);
            const int printed = count(matched.rest, v);
            if (printed == 0)
                continue;
            int places = 0;
            for (const QString& t : expected.texts)
                places += count(compact(t), v);
            for (const Placement& p : matched.found)
                places -= count(p.text, v);
            if (printed > places)
                fault(name,
                    QStringLiteral("「%1」 (%2) printed %3 times, the sheet has %4 places for it")
                        .arg(v, e.id)
                        .arg(printed)
                        .arg(places));
        }
    }

    // Every value of a page printed reaches some face.
    for (const QString& key : std::as_const(keys)) {
        const PageLayout* page = PageLayouts::instance().find(pageNameForKey(key));
        if (!page || page->tag.isEmpty())
            continue;
        for (const ControlLayout& c : page->controls) {
            if (!printedField(c) || shownAnywhere.contains(c.name))
                continue;
            const QString v = compact(store.value(c.name).toText());
            if (c.kind == ControlKind::TextBox || c.kind == ControlKind::ComboBox
                    ? !v.isEmpty()
                    : markOf(store.value(c.name)) == Mark::On)
                fault(page->name, QStringLiteral("%1 「%2」 on no face").arg(c.name, v));
        }
    }

    for (const QString& p : std::as_const(problems))
        qWarning("%s", qPrintable(p));
    qInfo("%d values sought on %d faces, %d of them ☑", placed, int(faces.size()), ticked);
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 values not as stored").arg(problems.size())));
}

QTEST_GUILESS_MAIN(TestPaperValues)
#include "tst_paper_values.moc"
