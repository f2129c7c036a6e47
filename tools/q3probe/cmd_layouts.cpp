#include "Probe.h"

#include "pages/LayoutLoader.h"

namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// q3probe layouts [PAGE…]: every page (or those named), one line for the page
// and one per control in layout order.
int runLayouts(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const q3::PageLayouts& all = q3::PageLayouts::instance();
    for (const QString& e : all.errors())
        err << "q3probe layouts: " << e << "\n";
    const QStringList names = args.isEmpty() ? all.names() : args;
    int rc = all.errors().isEmpty() ? 0 : 1;
    for (const QString& name : names) {
        const q3::PageLayout* page = all.find(name);
        if (!page) {
            err << "q3probe layouts: no page " << name << "\n";
            rc = 1;
            continue;
        }
        out << q3::probe::tsv({QStringLiteral("page"), page->name, QString::number(page->width),
            QString::number(page->height), page->tag})
            << "\n";
        for (const q3::ControlLayout& c : page->controls) {
            out << q3::probe::tsv({QStringLiteral("control"), page->name, q3::kindKey(c.kind), c.name,
                c.tabIndex < 0 ? QString() : QString::number(c.tabIndex), c.caption, c.tag, c.dataMember,
                c.dataFormat.type < 0 ? QString() : QString::number(c.dataFormat.type), c.dataFormat.text,
                QString::number(c.maxLength), QString::number(c.alignment), flag(c.enabled), flag(c.visible),
                flag(c.readOnlyLook), c.toolTipText})
                << "\n";
        }
    }
    return rc;
}

} // namespace

Q3PROBE_COMMAND("layouts", "[PAGE ...]", runLayouts);
