#include "exchange/valuetext.h"

#include "db/numbertext.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace zorbis {

namespace {

// n / 10^decimals with the decimal comma; n has no trailing zero.
int scaledText(char *buffer, qint64 n, int decimals)
{
    char *out = buffer;
    if (n < 0) {
        *out++ = '-';
        n = -n;
    }
    char digits[20];
    const int size = int(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
    if (size <= decimals) {
        *out++ = '0';
        *out++ = ',';
        for (int i = size; i < decimals; ++i)
            *out++ = '0';
        std::memcpy(out, digits, std::size_t(size));
        return int(out - buffer) + size;
    }
    std::memcpy(out, digits, std::size_t(size - decimals));
    out += size - decimals;
    *out++ = ',';
    std::memcpy(out, digits + size - decimals, std::size_t(decimals));
    return int(out - buffer) + decimals;
}

} // namespace

int shortValueText(char *buffer, double value)
{
    if (value == 0) {
        buffer[0] = '0';
        return 1;
    }
    const double magnitude = std::fabs(value);
    // Below 1e15 a whole number has at most 15 digits, so the general form
    // writes it exactly, in fixed notation, without a decimal part.
    if (magnitude < 1e15 && std::trunc(value) == value)
        return int(std::to_chars(buffer, buffer + kShortValueText, qint64(value)).ptr - buffer);
    // One or two decimals (money, tenths): when value is the double nearest
    // to n / 100 for a whole n of at most 13 digits, it lies within 1.2e-16
    // of n / 100 relative to itself, closer than half a step of 15
    // significant digits, so the general form is n / 100. The product
    // value * 100 itself is often a hair off the whole number.
    if (magnitude >= 0.01 && magnitude < 1e11) {
        const qint64 n = std::llround(value * 100.0);
        // n / 100 with n a multiple of 100 would be whole, written above.
        if (double(n) / 100.0 == value)
            return n % 10 == 0 ? scaledText(buffer, n / 10, 1) : scaledText(buffer, n, 2);
    }
    return -1;
}

void appendValueText(QByteArray &out, double value)
{
    char buffer[kShortValueText];
    const int size = shortValueText(buffer, value);
    if (size >= 0)
        out.append(buffer, size);
    else
        out += numtext::general(value).toLatin1();
}

QByteArray valueText(double value)
{
    QByteArray text;
    appendValueText(text, value);
    return text;
}

} // namespace zorbis
