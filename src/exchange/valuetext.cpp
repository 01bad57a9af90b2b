#include "exchange/valuetext.h"

#include "db/numbertext.h"

#include <cmath>

namespace zorbis {

namespace {

// n / 10^decimals with the decimal comma, trailing zeros already gone.
QByteArray scaledText(qint64 n, int decimals)
{
    const bool negative = n < 0;
    QByteArray digits = QByteArray::number(negative ? -n : n);
    if (digits.size() <= decimals)
        digits.prepend(QByteArray(decimals - digits.size() + 1, '0'));
    digits.insert(digits.size() - decimals, ',');
    if (negative)
        digits.prepend('-');
    return digits;
}

} // namespace

QByteArray valueText(double value)
{
    if (value == 0)
        return QByteArrayLiteral("0");
    const double magnitude = std::fabs(value);
    // Below 1e15 a whole number has at most 15 digits, so the general form
    // writes it exactly, in fixed notation, without a decimal part.
    if (magnitude < 1e15 && std::trunc(value) == value)
        return QByteArray::number(qint64(value));
    // One or two decimals (money, tenths): when value * 10^k lands on a whole
    // n of at most 13 digits, value lies within 1.2e-16 of n / 10^k relative
    // to itself, closer than half a step of 15 significant digits, so the
    // general form is n / 10^k.
    if (magnitude >= 0.01 && magnitude < 1e11) {
        for (int decimals = 1; decimals <= 2; ++decimals) {
            const double scaled = value * (decimals == 1 ? 10.0 : 100.0);
            if (std::trunc(scaled) == scaled && std::fmod(scaled, 10.0) != 0)
                return scaledText(qint64(scaled), decimals);
        }
    }
    return numtext::general(value).toLatin1();
}

} // namespace zorbis
