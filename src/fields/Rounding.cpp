#include "fields/Rounding.h"

#include <cmath>

namespace q3 {
namespace {

constexpr int kMaxDecimals = 9; // 10^n must stay a 32-bit integer

// ScaleForRounding read back as a double; nothing when n is out of range or the
// product is not finite.
std::optional<double> scaled(double x, int n)
{
    if (n < 0 || n > kMaxDecimals || !std::isfinite(std::pow(10.0, n) * x))
        return std::nullopt;
    return ScaleForRounding(x, n).toDouble();
}

} // namespace

double ValOrZero(const QString& text)
{
    if (text.isEmpty())
        return 0;
    return NumberFromText(text).value_or(0);
}

QString ScaleForRounding(double x, int n)
{
    if (n < 0 || n > kMaxDecimals)
        return QString::number(x, 'g', 15);
    const double p = std::pow(10.0, n);
    const double s = p * x;
    if (!std::isfinite(s))
        return QString::number(s, 'g', 15);
    const double tolerance = p * 1e-15;
    const double up = std::trunc(s + 0.5);
    const double down = std::trunc(s - 0.5);
    const double a = std::fabs(s - up);
    const double b = std::fabs(s - down);
    const double v = (a <= b ? a : b) < tolerance ? (a <= b ? up : down) : s;
    return QString::number(v, 'g', 15);
}

double RoundDown(double x, int n)
{
    const auto s = scaled(x, n);
    if (!s)
        return x;
    const double f = *s - std::trunc(*s);
    return f != 0 ? std::trunc(*s) / std::pow(10.0, n) : x;
}

double RoundUp(double x, int n)
{
    const auto s = scaled(x, n);
    if (!s)
        return x;
    const double f = *s - std::trunc(*s);
    if (f > 0)
        return std::trunc(*s + 1) / std::pow(10.0, n);
    if (f < 0)
        return std::trunc(*s - 1) / std::pow(10.0, n);
    return x;
}

double RoundHalfUp(double x, int n)
{
    const auto s = scaled(x, n);
    if (!s)
        return x;
    if (x > 0)
        return std::trunc(*s + 0.5) / std::pow(10.0, n);
    if (x < 0)
        return std::trunc(*s - 0.5) / std::pow(10.0, n);
    return x;
}

} // namespace q3
