#include "control/mechanics.h"

#include "db/numbertext.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace zorbis::mechanics {

long double steps(double x, int scale)
{
    // Whole values, the usual case, are whole numbers of steps already.
    if (std::fabs(x) < 9.0e15 && x == static_cast<double>(static_cast<long long>(x)))
        return x == 0 ? 0.0L : static_cast<long double>(scale) * static_cast<long double>(x);
    // rintl follows the current rounding mode; the ratios need
    // round-to-nearest-even whatever a caller may have set. (nearbyintl
    // rounds the same but saves and restores the whole floating-point
    // environment to keep the inexact flag, which nothing here reads, and
    // that cost more than all the rest of a ratio.)
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const long double n = std::rintl(static_cast<long double>(scale) * static_cast<long double>(x));
    if (mode != FE_TONEAREST)
        std::fesetround(mode);
    return n == 0 ? 0.0L : n; // no negative zero
}

double rounded(double x, int scale) { return static_cast<double>(steps(x, scale) / static_cast<long double>(scale)); }

QString number(double x, int decimals) { return numtext::fixed(x, decimals); }

QString twoDigits(int row)
{
    return row >= 0 && row < 10 ? QStringLiteral("0") + QString::number(row) : QString::number(row);
}

namespace {

// The decimal digits of n, last first; returns how many.
int reversedDigits(unsigned long long n, char16_t *buf)
{
    int len = 0;
    do {
        buf[len++] = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n);
    return len;
}

} // namespace

int writeShortNumber(char16_t *text, double x, int decimals)
{
    // x times 10^decimals is exact in a 64-bit long double (the power of
    // five takes at most 10 bits), so rounding that product to a whole
    // number rounds x itself to the decimals, as printf does: by the current
    // rounding mode, half to even when nearest.
    static_assert(std::numeric_limits<long double>::digits >= 64, "products of a double and 10^4 must be exact");
    static const long double kScale[] = {1, 10, 100, 1000, 10000};
    if (decimals < 0 || decimals > 4)
        return 0;
    const long double scaled = std::rintl(static_cast<long double>(x) * kScale[decimals]);
    if (!(std::fabs(scaled) < 9.0e15L))
        return 0;
    const long long n = static_cast<long long>(scaled);
    char16_t digits[24];
    int len = reversedDigits(static_cast<unsigned long long>(n < 0 ? -n : n), digits);
    while (len <= decimals)
        digits[len++] = u'0';
    // A negative value that rounds to nothing is written without its sign.
    int size = 0;
    if (n < 0)
        text[size++] = u'-';
    for (int i = len - 1; i >= 0; --i) {
        text[size++] = digits[i];
        if (i == decimals && decimals > 0)
            text[size++] = u',';
    }
    return size;
}

void appendNumber(QString &out, double x, int decimals)
{
    char16_t text[kShortNumber];
    if (const int size = writeShortNumber(text, x, decimals))
        out.append(reinterpret_cast<const QChar *>(text), size);
    else
        out += number(x, decimals);
}

void appendInteger(QString &out, long long n)
{
    char16_t digits[24];
    const int len =
        reversedDigits(n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n), digits);
    char16_t text[24];
    int size = 0;
    if (n < 0)
        text[size++] = u'-';
    for (int i = len - 1; i >= 0; --i)
        text[size++] = digits[i];
    out.append(reinterpret_cast<const QChar *>(text), size);
}

void appendTwoDigits(QString &out, int row)
{
    if (row >= 0 && row < 10)
        out += QLatin1Char('0');
    appendInteger(out, row);
}

} // namespace zorbis::mechanics
