#include "Probe.h"

#include "app/DocumentSet.h"
#include "pages/ui/PageSwitcher.h"
#include "pages/ui/SubForm.h"
#include "platform/SafeFile.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>

namespace {

// q3probe show PAGE OUT.png: the page as it is shown, rendered off screen.
int runShow(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.size() != 2) {
        err << "usage: q3probe show PAGE OUT.png\n";
        return 2;
    }
    q3::DocumentSet set;
    QWidget* shown = nullptr;
    q3::PageSwitcher switcher(set, [&](QWidget* page, int, int) { shown = page; });
    switcher.ChangeSubForm(args.at(0));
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
    if (!q3::SafeFile::write(args.at(1), png, &error)) {
        err << "q3probe show: " << error << "\n";
        return 1;
    }
    out << q3::probe::tsv({QStringLiteral("shown"), shown->objectName(), args.at(1)}) << "\n";
    return 0;
}

} // namespace

Q3PROBE_COMMAND("show", "PAGE OUT.png", runShow);
