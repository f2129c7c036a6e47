#include "fields/Rounding.h"

#include <QLocale>

#include <cmath>

namespace q3 {
namespace {

constexpr int kMaxDecimals = 9; // 10^n must stay a 32-bit integer

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// ScaleForRounding read back as a double; nothing when n is out of range or the
// product is not finite.
std::optional<double> scaled(double x, int n)
{
    if (n < 0 || n > kMaxDecimals || !std::isfinite(std::pow(10.0, n) * x))
        return std::nullopt;
    return ScaleForRounding(x, n).toDouble();
}

} // namespace

std::optional<double> NumberFromText(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    qsizetype i = begin;
    auto isDigit
        = [&](qsizetype k) { return k < end && text.at(k) >= QLatin1Char('0') && text.at(k) <= QLatin1Char('9'); };
    if (i < end && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    int digits = 0;
    while (isDigit(i)) {
        ++i;
        ++digits;
    }
    if (i < end && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (isDigit(i)) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < end && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < end && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
            ++i;
        if (!isDigit(i))
            return std::nullopt;
        while (isDigit(i))
            ++i;
    }
    if (i != end)
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(QStringView(text).mid(begin, end - begin), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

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
