#pragma once

#include <cmath>

namespace q3 {

// Layout positions and sizes are in twips: 1440 per inch, 15 per pixel at 96 dpi.
constexpr int TwipsPerInch = 1440;

inline int twipsToPixels(double twips, double dpi = 96.0)
{
    return static_cast<int>(std::lround(twips * dpi / TwipsPerInch));
}

inline double pixelsToTwips(double pixels, double dpi = 96.0)
{
    return pixels * TwipsPerInch / dpi;
}

} // namespace q3
