#pragma once

#include <QString>

namespace q3 {

// How the third decimal of an area is treated (the option RoundArea). The
// values are the numbers the work file and the settings store. A work file may
// hold another number, which is kept as read: below Up it rounds as Up, above
// HalfUp as HalfUp.
enum class AreaRounding { Up = 0, Truncate = 1, HalfUp = 2 };

// Number formats of text boxes. The format type 0 (general) or none marks a
// plain text box; any other type a numeric one, whose format text is "0"
// (whole numbers), "0.0" (ratios in percent, shown with two decimals), "0.00"
// (lengths, two or three decimals by RoundLength) or "0.000" (areas, two
// decimals, the third rounded up, cut or rounded half up by RoundArea).
bool IsNumericFormat(int formatType);

// Whether "." may be typed into a box of the format text.
bool FormatTakesPoint(const QString& formatText);

// The text Recalc leaves in the box called name: the empty text stays empty; a
// plain box keeps its text; a numeric box whose text is no number is emptied,
// a number is rounded and written with the format's decimals. RoundLength below
// 2 counts as 2 and above 3 as 3; a format text other than the four, and a
// result of 10^15 or more (beyond the digits a double holds with its
// decimals), keep the text.
QString RecalcText(const QString& name, const QString& text, int formatType, const QString& formatText, int roundLength,
    AreaRounding roundArea);

// x written with exactly decimals digits after ".", at least one integer digit,
// no grouping, "-" before a negative value that shows a digit other than 0.
QString FixedText(double x, int decimals);

} // namespace q3
