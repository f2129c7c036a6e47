#pragma once

#include <QString>

#include <optional>

namespace q3 {

// The one reading of a number typed or stored as text, independent of the
// locale ("." decimal point): optional blanks, an optional sign, digits with an
// optional "." and fraction, an optional exponent, optional blanks. Nothing for
// any other text and for numbers beyond the double range.
std::optional<double> NumberFromText(const QString& text);

} // namespace q3
