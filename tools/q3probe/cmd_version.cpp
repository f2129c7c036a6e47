#include "Probe.h"

#include <QCoreApplication>

namespace {

int runVersion(const QStringList&, QTextStream& out, QTextStream&)
{
    out << q3::probe::tsv({QStringLiteral("version"), QStringLiteral(QT_VERSION_STR)}) << "\n";
    return 0;
}

} // namespace

Q3PROBE_COMMAND("version", "", runVersion);
