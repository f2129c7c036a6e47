#include "Probe.h"

#include "app/DocumentSet.h"
#include "app/WorkFile.h"
#include "pages/LayoutLoader.h"
#include "printing/PrintCommand.h"
#include "printing/PrintData.h"
#include "printing/PrintSheet.h"
#include "printing/TemplateBooks.h"
#include "printing/ui/PaintedReport.h"

namespace {

using q3::probe::tsv;

int fail(QTextStream& out, const QString& message)
{
    out << tsv({QStringLiteral("error"), message}) << "\n";
    return 1;
}

// The id a page's Tag carries for a sheet id: owner-count sheets drop "_0n".
bool tagCarries(const QString& side, const QString& id)
{
    if (side == id)
        return true;
    const QString base = id.left(5);
    return id.size() == 8 && id.mid(5, 2) == QLatin1String("_0") && side == base
        && (base == QLatin1String("KS001") || base == QLatin1String("KS003") || base == QLatin1String("KS005"));
}

// The sheet id on the style's side of a page's Tag.
QString sideOf(const q3::PageLayout& p, q3::DocumentStyle paperStyle)
{
    const qsizetype slash = p.tag.indexOf(QLatin1Char('/'));
    return paperStyle == q3::DocumentStyle::PlanNotice && slash >= 0 ? p.tag.mid(slash + 1) : p.tag.left(slash);
}

void addPage(const q3::PageLayout& p, const q3::FieldValueStore& store, q3::PrintValues& values)
{
    std::vector<const q3::ControlLayout*> controls;
    for (const q3::ControlLayout& c : p.controls)
        controls.push_back(&c);
    q3::AddPrintData(controls, store, values);
}

// The book id of the first page whose Tag carries id on the style's side, as
// the print command makes it from that page's name; "" when no page does.
QString bookOf(const QString& id, const q3::DocumentOptions& options)
{
    const QString wanted = id.startsWith(QLatin1String("KS005")) ? QStringLiteral("KS003") + id.mid(5) : id;
    for (const q3::PageLayout& p : q3::PageLayouts::instance().layouts()) {
        const QString side = sideOf(p, options.PaperStyle);
        if (!side.isEmpty() && tagCarries(side, wanted))
            return q3::PrintBookSource(options, p.name);
    }
    return QString();
}

// q3probe sheets FILE OUT.pdf [--book ID] [--pref WORD] SHEETID…: the sheets
// filled with every stored value of the work file (the fields of the sheets'
// pages encoded as for print), drawn through the print sheet driver into a PDF.
int runSheets(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QStringList rest = args;
    QString book;
    QString pref;
    for (const QString& option : {QStringLiteral("--book"), QStringLiteral("--pref")}) {
        const qsizetype at = rest.indexOf(option);
        if (at < 0)
            continue;
        if (at + 1 >= rest.size()) {
            err << "usage: q3probe sheets FILE OUT.pdf [--book ID] [--pref WORD] SHEETID...\n";
            return 2;
        }
        (option == QLatin1String("--book") ? book : pref) = rest.at(at + 1);
        rest.remove(at, 2);
    }
    if (rest.size() < 3) {
        err << "usage: q3probe sheets FILE OUT.pdf [--book ID] [--pref WORD] SHEETID...\n";
        return 2;
    }
    q3::DocumentSet set;
    const q3::WorkFileResult read = q3::InitializeDocuments(set, rest.at(0));
    if (!read)
        return fail(out, read.message);
    const QStringList ids = rest.mid(2);
    if (book.isEmpty())
        book = bookOf(ids.front(), set.options());
    if (book.isEmpty())
        return fail(out, QStringLiteral("no page carries the sheet ") + ids.front());
    if (pref.isEmpty())
        pref = q3::AuthorityWord(set.options());

    // The fields of the pages whose Tag carries an asked id and of the sheets'
    // pages as the print data collection encodes them (check boxes as marks),
    // then every other stored value as it is.
    q3::PrintValues values;
    for (const QString& id : ids) {
        for (const q3::PageLayout& p : q3::PageLayouts::instance().layouts()) {
            const QString side = sideOf(p, set.options().PaperStyle);
            if (!side.isEmpty() && tagCarries(side, id))
                addPage(p, set.data(), values);
        }
    }
    if (const q3::TemplateBook* b = q3::TemplateLibrary::compiled()->book(q3::PrintBookId(book, pref))) {
        for (const QString& id : ids) {
            const QString sheet = q3::PrintSheet::SheetName(id);
            const q3::TemplateSheet* s = b->sheet(sheet + pref);
            if (!s)
                s = b->sheet(sheet);
            if (!s)
                continue;
            for (const q3::PageLayout* p : s->pages())
                addPage(*p, set.data(), values);
        }
    }
    for (const auto& e : set.data().entries())
        values.add(e.id, e.value.toText());

    auto outcome = std::make_shared<q3::PdfOutcome>();
    std::unique_ptr<q3::PrintSheetDriver> job = q3::createPdfPrintSheet(rest.at(1), outcome);
    job->Initialize(nullptr);
    if (!job->StartExcel(book, pref)) {
        job->Terminate();
        return fail(out, QStringLiteral("印刷できません"));
    }
    for (const QString& id : ids) {
        job->PrintExcel(id, pref, values);
        out << tsv({QStringLiteral("sheet"), id, job->drawnSheet()}) << "\n";
    }
    job->Preview(0, 0, 12000, 9000);
    job->Terminate();
    if (!outcome->written)
        return fail(out, outcome->error);
    out << tsv({QStringLiteral("pages"), QString::number(outcome->pages)}) << "\n";
    return 0;
}

} // namespace

Q3PROBE_COMMAND("sheets", "FILE OUT.pdf [--book ID] [--pref WORD] SHEETID...", runSheets);
