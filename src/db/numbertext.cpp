/*
 * Writes and reads numbers and dates in one fixed form: numbers are produced by printf or as
 * integer digits and then get the decimal comma, never through the machine's locale. general picks
 * its notation from the exponent of the value rounded to 15 digits; formatted builds on fixed and
 * trims optional '#' places; parse and parseDateTime read these texts back.
 */
#include "db/numbertext.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <cstdio>

namespace zorbis::numtext {

namespace {

QString stripTrailingZeros(QString digits)
{
    // Text without a point keeps its zeros, so "100" stays as it is; "1.500" becomes "1.5" and
    // "2.000" becomes "2".
    if (!digits.contains(QLatin1Char('.')))
        return digits;
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    if (digits.endsWith(QLatin1Char('.')))
        digits.chop(1);
    return digits;
}

QString withComma(QString text)
{
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    // Compiled once: every number of a file, hash or protocol passes here.
    static const QRegularExpression negativeZero(QStringLiteral("^-0(,0+)?$"));
    // printf keeps the sign of a negative value that rounds to zero, writing "-0.00" for -0.001 at
    // two places; the minus is dropped here, giving "0,00".
    if (text == QLatin1String("-0") || negativeZero.match(text).hasMatch())
        text.remove(0, 1);
    return text;
}

} // namespace

QString general(double value)
{
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");

    // Round to 15 significant digits first; the exponent after rounding
    // decides between the fixed and the scientific notation.
    char sci[64];
    // %.14e writes one digit before the point and 14 after, 15 significant digits in all, then a
    // signed exponent such as "+17".
    std::snprintf(sci, sizeof sci, "%.14e", value);
    const QString s = QString::fromLatin1(sci);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    const int exponent = s.mid(e + 1).toInt();

    // Both limits are tested on the rounded value, so that 9.999999999999999e-6,
    // which rounds to 1e-5, is written as 1e-5 is.
    if (exponent >= -5 && exponent < 15) {
        // Enough places for 15 significant digits: 123.456 has exponent 2, so 12 places, trimmed
        // to "123,456".
        const int decimals = std::max(0, 14 - exponent);
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
        return withComma(stripTrailingZeros(QString::fromLatin1(buf)));
    }
    QString mantissa = stripTrailingZeros(s.left(e));
    return withComma(mantissa) + QLatin1Char('E') + QString::number(exponent);
}

QString fixed(double value, int decimals)
{
    // Most values are whole or carry no more decimals than asked: when the
    // scaled value is an integer the digits need no rounding, and printf,
    // which dominates a check of many organisations, can be skipped.
    static const double kScale[] = {1, 10, 100, 1000, 10000};
    if (decimals >= 0 && decimals <= 4) {
        const double scaled = value * kScale[decimals];
        // Below 9e15 the scaled value is an exact integer that fits a long long. fixed(0.5, 2): 50
        // is padded to "050", then "0,50"; a negative zero gives n = 0 and no minus.
        if (std::fabs(scaled) < 9.0e15 && scaled == std::floor(scaled)) {
            const long long n = static_cast<long long>(scaled);
            QString digits = QString::number(n < 0 ? -n : n);
            if (decimals > 0) {
                if (digits.size() <= decimals)
                    digits = QString(decimals + 1 - digits.size(), QLatin1Char('0')) + digits;
                digits.insert(digits.size() - decimals, QLatin1Char(','));
            }
            return n < 0 ? QLatin1Char('-') + digits : digits;
        }
    }
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", std::max(0, decimals), value);
    return withComma(QString::fromLatin1(buf));
}

int formatDecimals(const QString &format)
{
    if (format.trimmed().isEmpty())
        return -1;
    // Decimals are the run of '0' and '#' right after the first point: "0.0#" gives 2, "0." gives
    // 0.
    const qsizetype dot = format.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    int n = 0;
    for (qsizetype i = dot + 1; i < format.size() && (format[i] == QLatin1Char('0') || format[i] == QLatin1Char('#'));
         ++i)
        ++n;
    return n;
}

QString formatted(double value, const QString &format)
{
    const int decimals = formatDecimals(format);
    if (decimals < 0)
        return general(value);
    QString text = fixed(value, decimals);
    const qsizetype dot = format.indexOf(QLatin1Char('.'));
    int required = 0;
    // required counts only the leading '0's of that run; the rest up to decimals are optional
    // places.
    for (qsizetype i = dot + 1; dot >= 0 && i < format.size() && format[i] == QLatin1Char('0'); ++i)
        ++required;
    // Drop optional trailing zeros, then a comma left with nothing after it.
    int optional = decimals - required;
    // With "0.0#" and 1.5, "1,50" loses one zero and reads "1,5"; with "0.##" and 125, "125,00"
    // loses both zeros and then its comma.
    while (optional-- > 0 && text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}

std::optional<double> parse(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Only digits with one optional point and exponent pass, so grouping separators, inner blanks
    // or a second point reject the text; "5." and ".5" pass.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString date(const QDate &d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

QString time(const QTime &t) { return t.toString(QStringLiteral("H:mm:ss")); }

QString dateTime(const QDateTime &dt) { return date(dt.date()) + QLatin1Char(' ') + time(dt.time()); }

QString dateWithTime(const QDateTime &dt)
{
    if (!dt.isValid())
        return {};
    if (dt.time() == QTime(0, 0))
        return date(dt.date());
    return dateTime(dt);
}

QDateTime parseDateTime(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // Date-time forms are tried before date-only ones and the first valid parse wins; the
    // "d.M.yyyy" forms take one-digit days and months.
    for (const char *f : {"yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz",
                          "yyyy-MM-dd HH:mm:ss", "dd.MM.yyyy H:mm:ss", "dd.MM.yyyy HH:mm:ss", "d.M.yyyy H:mm:ss"}) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid())
            return dt;
    }
    // A date alone becomes that day's midnight, which dateWithTime writes back without a time.
    for (const char *f : {"yyyy-MM-dd", "dd.MM.yyyy", "d.M.yyyy"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    return {};
}

} // namespace zorbis::numtext
