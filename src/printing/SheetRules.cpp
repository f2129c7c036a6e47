#include "printing/SheetRules.h"

namespace q3 {
namespace {

// "KS012_bb_ff": true when first and second are floors 2k-1 and 2k of the same building.
bool isFloorPair(const QString& first, const QString& second)
{
    if (first.size() != 11 || second.size() != 11 || first.left(9) != second.left(9))
        return false;
    bool ok1 = false;
    bool ok2 = false;
    const int a = first.right(2).toInt(&ok1);
    const int b = second.right(2).toInt(&ok2);
    return ok1 && ok2 && a % 2 == 1 && a >= 1 && a <= 19 && b == a + 1;
}

// "KS020_bb": true when first and second are buildings 2k-1 and 2k.
bool isBuildingPair(const QString& first, const QString& second)
{
    static const char* const pairs[][2]
        = {{"KS020_01", "KS020_02"}, {"KS020_03", "KS020_04"}, {"KS020_05", "KS020_06"}, {"KS020_07", "KS020_08"}};
    for (const auto& p : pairs) {
        if (first == QLatin1String(p[0]) && second == QLatin1String(p[1]))
            return true;
    }
    return false;
}

} // namespace

bool TakeSheet(const DocumentOptions& options, const QString& s, SheetRuleState& state)
{
    const QString family = s.left(5);
    const bool edition = options.PaperStyle == DocumentStyle::Confirmation && options.ConfirmLimit;
    const Authority pref = options.ConfirmPref;

    if (edition && pref == Authority::Tokyo && family == QLatin1String("KS012")) {
        if (isFloorPair(state.pairMark, s))
            return false;
        if (family == state.lastPrinted)
            return false;
        state.lastPrinted = s;
        state.pairMark = s;
        return true;
    }
    if (edition && state.oneSheet && (pref == Authority::Nagoya || pref == Authority::Kobe)
        && (family == QLatin1String("KS022") || family == QLatin1String("KS023"))) {
        if (s == state.lastPrinted)
            return false;
        state.lastPrinted = s;
        state.oneSheet = false;
        return true;
    }
    if (edition && (pref == Authority::Nagoya || pref == Authority::Kobe)
        && (family == QLatin1String("KS020") || family == QLatin1String("KS021"))) {
        if (pref == Authority::Kobe && isBuildingPair(state.pairMark, s))
            return false;
        if (family == state.lastPrinted)
            return false;
        state.lastPrinted = s;
        state.pairMark = s;
        return true;
    }
    if (s == state.lastPrinted || !state.oneSheet)
        return false;
    state.lastPrinted = s;
    return true;
}

} // namespace q3
