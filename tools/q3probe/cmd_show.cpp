#include "Probe.h"

#include "app/DocumentSet.h"
#include "app/WorkFile.h"
#include "fields/ui/FieldWiring.h"
#include "pages/ui/PageSwitcher.h"
#include "pages/ui/SubForm.h"
#include "platform/SafeFile.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>

namespace {

// q3probe show PAGE [--file F] OUT.png: the page as it is shown, filled from
// the work file F (read through the program's reader), rendered off screen.
int runShow(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QStringList rest = args;
    QString workFile;
    const qsizetype at = rest.indexOf(QStringLiteral("--file"));
    if (at >= 0 && at + 1 < rest.size()) {
        workFile = rest.at(at + 1);
        rest.remove(at, 2);
    }
    if (rest.size() != 2 || rest.contains(QStringLiteral("--file"))) {
        err << "usage: q3probe show PAGE [--file F] OUT.png\n";
        return 2;
    }
    q3::DocumentSet set;
    if (!workFile.isEmpty()) {
        const q3::WorkFileResult read = q3::InitializeDocuments(set, workFile);
        if (!read) {
            err << "q3probe show: " << read.message << " (" << read.detail << ")\n";
            return 1;
        }
    }
    // The page's fields behave as in the program: a picture field shows its picture.
    QWidget* shown = nullptr;
    q3::PageSwitcher switcher(set, [&](QWidget* page, int, int) { shown = page; }, q3::CreatePageContext(&set));
    switcher.ChangeSubForm(rest.at(0));
    if (!shown) {
        err << "q3probe show: no page\n";
        return 1;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!shown->grab().toImage().save(&buffer, "PNG")) {
        err << "q3probe show: the picture could not be made\n";
        return 1;
    }
    QString error;
    if (!q3::SafeFile::write(rest.at(1), png, &error)) {
        err << "q3probe show: " << error << "\n";
        return 1;
    }
    out << q3::probe::tsv({QStringLiteral("shown"), shown->objectName(), rest.at(1)}) << "\n";
    return 0;
}

} // namespace

Q3PROBE_COMMAND("show", "PAGE [--file F] OUT.png", runShow);
