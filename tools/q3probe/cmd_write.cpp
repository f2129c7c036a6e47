#include "Probe.h"

#include "app/DocumentSet.h"
#include "app/WorkFile.h"

namespace {

using q3::probe::tsv;

// Reads IN (options from their built-in defaults) and writes it to OUT.
int runWrite(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.size() != 2) {
        err << "usage: q3probe write IN OUT\n";
        return 2;
    }
    q3::DocumentSet set;
    q3::WorkFileResult r = q3::InitializeDocuments(set, args.at(0));
    if (r.ok)
        r = q3::SerializeDocuments(set, args.at(1));
    if (!r.ok) {
        out << tsv({QStringLiteral("error"), r.message}) << "\n";
        return 1;
    }
    return 0;
}

} // namespace

Q3PROBE_COMMAND("write", "IN OUT", runWrite);
