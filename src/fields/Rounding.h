#pragma once

#include "platform/Numbers.h"

#include <QString>

#include <optional>

namespace q3 {

// Decimal rounding of typed numbers held as doubles. The value is scaled by 10^n,
// snapped to a near integer and passed through a 15-digit decimal text before it
// is cut or rounded, so the rule applies to the number the user typed: 4.35 cut
// to two decimals stays 4.35 although 4.35 × 100 is 434.99999999999994.
// Numbers are read and written independent of the locale ("." decimal point).

// 0 for the empty text and for a text that is no number, else its number.
double ValOrZero(const QString& text);

// x × 10^n, snapped to an integer when within 10^n × 10^-15 of it, as decimal text
// of at most 15 significant digits. n is 0..9.
QString ScaleForRounding(double x, int n);

// x cut toward zero to n decimals.
double RoundDown(double x, int n);
// x rounded away from zero to n decimals.
double RoundUp(double x, int n);
// x rounded to n decimals, halves away from zero.
double RoundHalfUp(double x, int n);

} // namespace q3
