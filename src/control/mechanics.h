#pragma once

#include <QString>

// The arithmetic and the texts that every control ratio shares.
namespace zorbis::mechanics {

// A value rounded to a step of 1/scale (scale 10: one decimal, 100: two),
// held as the whole number of steps so that comparisons are exact.
// 10·x and 100·x of any double are exact in long double, so the tie rule
// (half to even) applies to the value as stored: 1.25 gives 12 tenths,
// a stored 12.35 (just below 12.35) gives 123.
long double steps(double x, int scale = 10);

// R(x) as a number: steps(x, scale) / scale.
double rounded(double x, int scale = 10);

// F(x): the raw value with a fixed number of decimals (patterns "0", "0.0",
// "0.00"), decimal comma, "-" for negatives.
QString number(double x, int decimals);

// Row number as two digits: "05", "12".
QString twoDigits(int row);

// The same texts appended to out, without a string of their own each: a
// check of many organisations writes millions of them.
void appendNumber(QString &out, double x, int decimals);

// number(x, decimals) written at text, which has room for kShortNumber
// characters, for decimals 0 to 4 and values below 9e15 in steps of the
// last decimal; returns its length, or 0 when x needs number().
constexpr int kShortNumber = 32;
int writeShortNumber(char16_t *text, double x, int decimals);
void appendInteger(QString &out, long long n);
void appendTwoDigits(QString &out, int row);

} // namespace zorbis::mechanics
