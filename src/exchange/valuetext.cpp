#include "exchange/valuetext.h"

#include "db/numbertext.h"

#include <charconv>
#include <cmath>

namespace zorbis {

namespace {

void appendWhole(QByteArray &out, qint64 n)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end - digits);
}

// n / 10^decimals with the decimal comma, trailing zeros already gone.
void appendScaled(QByteArray &out, qint64 n, int decimals)
{
    if (n < 0) {
        out += '-';
        n = -n;
    }
    char digits[24];
    const int size = int(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
    if (size <= decimals) {
        out += "0,";
        out.append(decimals - size, '0');
        out.append(digits, size);
        return;
    }
    out.append(digits, size - decimals);
    out += ',';
    out.append(digits + size - decimals, decimals);
}

} // namespace

void appendValueText(QByteArray &out, double value)
{
    if (value == 0) {
        out += '0';
        return;
    }
    const double magnitude = std::fabs(value);
    // Below 1e15 a whole number has at most 15 digits, so the general form
    // writes it exactly, in fixed notation, without a decimal part.
    if (magnitude < 1e15 && std::trunc(value) == value) {
        appendWhole(out, qint64(value));
        return;
    }
    // One or two decimals (money, tenths): when value * 10^k lands on a whole
    // n of at most 13 digits, value lies within 1.2e-16 of n / 10^k relative
    // to itself, closer than half a step of 15 significant digits, so the
    // general form is n / 10^k.
    if (magnitude >= 0.01 && magnitude < 1e11) {
        for (int decimals = 1; decimals <= 2; ++decimals) {
            const double scaled = value * (decimals == 1 ? 10.0 : 100.0);
            if (std::trunc(scaled) == scaled && std::fmod(scaled, 10.0) != 0) {
                appendScaled(out, qint64(scaled), decimals);
                return;
            }
        }
    }
    out += numtext::general(value).toLatin1();
}

QByteArray valueText(double value)
{
    QByteArray text;
    appendValueText(text, value);
    return text;
}

} // namespace zorbis
