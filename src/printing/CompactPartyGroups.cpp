#include "printing/CompactPartyGroups.h"

namespace q3 {
namespace {

bool isBlank(const QString& text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QChar(0x3000))
            return false;
    }
    return true;
}

} // namespace

int CompactPartyGroups(PrintValues& values, PartyGroups groups)
{
    // Presence: ids the map does not hold are blanked in this copy.
    qsizetype present = 0;
    for (QStringList& group : groups) {
        bool any = false;
        for (QString& id : group) {
            if (values.contains(id))
                any = true;
            else
                id.clear();
        }
        if (any)
            ++present;
    }

    size_t w = 0;
    for (size_t g = 0; g < size_t(present); ++g) {
        const QStringList& from = groups[g];
        bool filled = false;
        for (const QString& id : from) {
            if (id.isEmpty())
                continue;
            const std::optional<QString> v = values.value(id);
            if (v && !isBlank(*v)) {
                filled = true;
                break;
            }
        }
        if (!filled)
            continue;
        if (g > w) {
            const QStringList& to = groups[w];
            for (qsizetype k = 0; k < from.size() && k < to.size(); ++k) {
                if (from[k].isEmpty() || to[k].isEmpty())
                    continue;
                values.set(to[k], values.value(from[k]));
                values.set(from[k], std::nullopt);
            }
        }
        ++w;
    }
    return int(w);
}

} // namespace q3
