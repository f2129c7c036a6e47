#include "Probe.h"

#include "app/DocumentSet.h"
#include "app/WorkFile.h"
#include "app/ui/DocumentTreeView.h"
#include "app/ui/MainWiring.h"
#include "app/ui/PrintCommandHost.h"
#include "app/ui/frmMain.h"
#include "platform/Settings.h"
#include "platform/ui/MessageBox.h"
#include "printing/ui/PaintedReport.h"
#include "printing/ui/frmChildTree.h"

#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

using q3::probe::tsv;

const char Usage[] = "FILE NODEKEY OUT.pdf [--set NAME=VALUE...] [--uncheck KEY...]";

int fail(QTextStream& out, const QString& message)
{
    out << tsv({QStringLiteral("error"), message}) << "\n";
    return 1;
}

// q3probe print: the print command of the main window with the node selected,
// the page picker answered OK with every node checked but the --uncheck keys
// (and, as a click on their boxes does, their descendants), and the sheets
// written to a PDF file in place of the preview. Prints a line per sheet
// handed over, one per face drawn (the sheet, its first paper page and its
// pages) and the pages in all.
int runPrint(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QStringList positional;
    QStringList sets;
    QStringList unchecked;
    QStringList* list = &positional;
    for (const QString& a : args) {
        if (a == QLatin1String("--set"))
            list = &sets;
        else if (a == QLatin1String("--uncheck"))
            list = &unchecked;
        else if (list == &sets && !a.contains(QLatin1Char('=')))
            positional << a;
        else
            *list << a;
    }
    if (positional.size() != 3) {
        err << "usage: q3probe print " << Usage << "\n";
        return 2;
    }
    const QString& file = positional.at(0);
    const QString& nodeKey = positional.at(1);
    const QString& pdfPath = positional.at(2);

    // The probe leaves the user's settings alone.
    QTemporaryDir settings;
    q3::Settings::setFolderForTests(settings.path());
    QStringList messages;
    q3::MessageBox::setResponderForTests([&messages](const q3::MessageBox::Request& r) {
        messages << r.text;
        return q3::MessageBox::Answer::Ok;
    });

    q3::DocumentSet read;
    const q3::WorkFileResult result = q3::InitializeDocuments(read, file);
    if (!result)
        return fail(out, result.message);
    q3::DocumentOptions options = read.options();
    q3::FieldValueStore data = read.data();
    QString bad;
    if (!q3::probe::applySettings(sets, options, data, &bad)) {
        err << "q3probe print: the option of " << bad << " does not take its value\n";
        return 2;
    }

    q3::frmMain main;
    // Started as the program starts: the layouts and the tables read beside the
    // window, the tables handed over at their first use.
    q3::WireMainWindow(main, q3::PrepareStartUp());
    main.Load();
    main.document().replace(std::move(data), options, read.FilePath());
    main.RebuildDocumentTree();
    main.ShowRootPage();
    QTreeWidgetItem* node = main.documentTree().findNode(nodeKey);
    if (!node)
        return fail(out, QStringLiteral("no node ") + nodeKey);
    main.tree()->setCurrentItem(node);

    auto outcome = std::make_shared<q3::PdfOutcome>();
    q3::MainPrintHost host(main, [pdfPath, outcome] { return q3::createPdfPrintSheet(pdfPath, outcome); });
    host.setPickerAnswer([&unchecked](q3::frmChildTree& picker) {
        picker.checkAll();
        for (const QString& key : unchecked) {
            if (QTreeWidgetItem* item = picker.node(key)) {
                item->setCheckState(0, Qt::Unchecked);
                picker.SetCheckboxesOfNodeChildren(item, false);
            }
        }
        return QDialog::Accepted;
    });
    host.onSheet = [&out](const QString& asked, const QString& drawn) {
        out << tsv({QStringLiteral("sheet"), asked, drawn}) << "\n";
    };
    const q3::PrintOutcome printed = q3::RunPrintCommand(host);
    if (printed == q3::PrintOutcome::Previewed && !outcome->written)
        return fail(out, outcome->error);
    // A job that wrote its PDF may still name what it left out (pictures that
    // cannot be drawn); any other message ends it.
    if (!messages.isEmpty() && printed != q3::PrintOutcome::Previewed)
        return fail(out, messages.join(QLatin1Char(' ')));
    for (const QString& m : std::as_const(messages))
        out << tsv({QStringLiteral("message"), m}) << "\n";
    int first = 1;
    for (const auto& [sheet, pages] : outcome->faces) {
        out << tsv({QStringLiteral("face"), sheet, QString::number(first), QString::number(pages)}) << "\n";
        first += pages;
    }
    out << tsv({QStringLiteral("pages"), QString::number(outcome->written ? outcome->pages : 0)}) << "\n";
    return 0;
}

} // namespace

Q3PROBE_COMMAND("print", Usage, runPrint);
