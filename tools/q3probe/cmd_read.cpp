#include "Probe.h"

#include "app/DocumentSet.h"
#include "app/WorkFile.h"

namespace {

using q3::probe::tsv;

QString flag(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

void printSet(const q3::DocumentSet& set, QTextStream& out)
{
    const q3::DocumentOptions& o = set.options();
    auto option = [&](const QString& name, const QString& value) {
        out << tsv({QStringLiteral("option"), name, value}) << "\n";
    };
    option(QStringLiteral("PaperStyle"), QString::number(static_cast<int>(o.PaperStyle)));
    option(QStringLiteral("OwnerCount"), QString::number(o.OwnerCount));
    option(QStringLiteral("ConfirmFirst"), flag(o.ConfirmFirst));
    option(QStringLiteral("ConfirmLimit"), flag(o.ConfirmLimit));
    option(QStringLiteral("ConfirmPref"), QString::number(static_cast<int>(o.ConfirmPref)));
    option(QStringLiteral("RoundLength"), QString::number(o.RoundLength));
    option(QStringLiteral("RoundArea"), QString::number(static_cast<int>(o.RoundArea)));
    option(QStringLiteral("BuildCount"), QString::number(o.BuildCount));
    for (int n = 1; n <= q3::DocumentOptions::MaxBuildings; ++n)
        option(QStringLiteral("BuildFloor%1").arg(n), QString::number(o.buildFloor(n)));
    for (int n = 1; n <= q3::DocumentOptions::MaxBuildings; ++n)
        option(QStringLiteral("AttachPerson%1").arg(n), flag(o.attachPerson(n)));
    option(QStringLiteral("BeforeProcess"), flag(o.BeforeProcess));
    option(QStringLiteral("AfterProcess"), flag(o.AfterProcess));
    option(QStringLiteral("ChangeOutline"), flag(o.ChangeOutline));
    option(QStringLiteral("AttachConfirm"), flag(o.AttachConfirm));
    option(QStringLiteral("AttachOutline"), flag(o.AttachOutline));
    for (const auto& e : set.data().entries())
        out << tsv({QStringLiteral("field"), e.id, e.value.toText()}) << "\n";
}

// Options start from their built-in defaults, not from the user's settings.
int runRead(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.size() != 1) {
        err << "usage: q3probe read FILE\n";
        return 2;
    }
    q3::DocumentSet set;
    const q3::WorkFileResult r = q3::InitializeDocuments(set, args.at(0));
    if (!r.ok) {
        out << tsv({QStringLiteral("error"), r.message}) << "\n";
        return 1;
    }
    printSet(set, out);
    return 0;
}

} // namespace

Q3PROBE_COMMAND("read", "FILE", runRead);
