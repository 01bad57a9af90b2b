#include "control/mechanics.h"

#include "db/numbertext.h"

#include <cfenv>
#include <cmath>

namespace zorbis::mechanics {

long double steps(double x, int scale)
{
    // nearbyintl follows the current rounding mode; the ratios need
    // round-to-nearest-even whatever a caller may have set.
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const long double n = std::nearbyintl(static_cast<long double>(scale) * static_cast<long double>(x));
    if (mode != FE_TONEAREST)
        std::fesetround(mode);
    return n == 0 ? 0.0L : n; // no negative zero
}

double rounded(double x, int scale)
{
    return static_cast<double>(steps(x, scale) / static_cast<long double>(scale));
}

QString number(double x, int decimals)
{
    return numtext::fixed(x, decimals);
}

QString twoDigits(int row)
{
    return row >= 0 && row < 10 ? QStringLiteral("0") + QString::number(row) : QString::number(row);
}

} // namespace zorbis::mechanics
