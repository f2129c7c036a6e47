#include "fields/NumberFormat.h"

#include "fields/Rounding.h"

#include <algorithm>
#include <cmath>

namespace q3 {

namespace {

// The building coverage ratio and the floor-area ratio are always rounded up.
bool isRatioRoundedUp(const QString& name)
{
    return name == QLatin1String("S002006052") || name == QLatin1String("S002006069");
}

} // namespace

bool IsNumericFormat(int formatType)
{
    return formatType > 0;
}

bool FormatTakesPoint(const QString& formatText)
{
    return formatText.contains(QLatin1Char('.'));
}

QString FixedText(double x, int decimals)
{
    QString text = QString::number(x, 'f', decimals);
    if (text.startsWith(QLatin1Char('-'))) {
        bool zero = true;
        for (qsizetype i = 1; i < text.size() && zero; ++i)
            zero = text.at(i) == QLatin1Char('0') || text.at(i) == QLatin1Char('.');
        if (zero)
            text.remove(0, 1);
    }
    return text;
}

QString RecalcText(const QString& name, const QString& text, int formatType, const QString& formatText, int roundLength,
    AreaRounding roundArea)
{
    if (text.isEmpty() || !IsNumericFormat(formatType))
        return text;
    const std::optional<double> number = NumberFromText(text);
    if (!number)
        return QString();
    const double x = *number;

    double value = 0;
    int decimals = 2;
    if (formatText == QLatin1String("0")) {
        value = RoundDown(x, 0);
        decimals = 0;
    } else if (formatText == QLatin1String("0.0")) {
        value = isRatioRoundedUp(name) ? RoundUp(x, 2) : RoundDown(x, 2);
    } else if (formatText == QLatin1String("0.00")) {
        decimals = roundLength >= 3 ? 3 : 2;
        value = RoundDown(x, decimals);
    } else if (formatText == QLatin1String("0.000")) {
        switch (std::clamp(roundArea, AreaRounding::Up, AreaRounding::HalfUp)) {
        case AreaRounding::Up:
            value = RoundUp(x, 2);
            break;
        case AreaRounding::Truncate:
            value = RoundDown(x, 2);
            break;
        case AreaRounding::HalfUp:
            value = RoundHalfUp(x, 2);
            break;
        }
    } else {
        return text;
    }
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
        return text;
    return FixedText(value, decimals);
}

} // namespace q3
