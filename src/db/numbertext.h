#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Number and date texts with the decimal comma and the Russian date forms,
// fixed whatever the machine's locale, so that a file written on one machine
// reads back on another and hashes agree everywhere.
namespace zorbis::numtext {

// General form: up to 15 significant digits, trailing zeros dropped, no
// grouping; fixed notation when 1e-5 <= |x| and the integer part has at most
// 15 digits, both after the rounding to 15 digits, scientific otherwise
// ("1E15", "1E-6", "1,23456789012346E17").
QString general(double value);

// Fixed number of decimals ("0", "0.0", "0.00" patterns), "-" for negatives.
QString fixed(double value, int decimals);

// Decimals of a display or edit format such as "0", "0.0", "0.##";
// -1 when the format is empty (no rounding).
int formatDecimals(const QString &format);

// A value in a display or edit format: "0" digits after the point are always
// written, "#" digits only when they are not trailing zeros ("0.##" writes
// 125 and 2,25). An empty format gives the general form.
QString formatted(double value, const QString &format);

// Reads a number typed or stored with "," or "." as the decimal separator;
// nothing when the text is not a number.
std::optional<double> parse(const QString &text);

// "dd.MM.yyyy", "H:mm:ss", and the two joined by a blank.
QString date(const QDate &date);
QString time(const QTime &time);
QString dateTime(const QDateTime &dateTime);
// Short date, plus the long time when the time of day is not midnight.
QString dateWithTime(const QDateTime &dateTime);

// Reads a stored or written date: ISO forms and "dd.MM.yyyy[ H:mm:ss]".
QDateTime parseDateTime(const QString &text);

} // namespace zorbis::numtext
