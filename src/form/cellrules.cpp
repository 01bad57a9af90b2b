/*
 * Holds the rules a value cell of a section grid applies, shared by typing and by whole texts
 * brought in at once. checkKey judges one key at a time, using isCodedRow and allowsComma to pick
 * the rows that take only codes or only whole numbers. convertText turns an editor text into the
 * stored number, rounding texts with a comma to the edit format's decimals through roundDigits.
 * acceptText chains these steps for a pasted or imported text: speed code, code row, per-key
 * check, conversion, then the whole-number test. It reports the first refusal as a user message.
 */
#include "form/cellrules.h"

#include "db/numbertext.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace zorbis::cellrules {

namespace {

// Section ids as the rules below use them: in section 3 only rows 13 to 15 take a comma, and in
// section 14 row 20 holds codes without a comma.
constexpr int kSection13 = 3;
constexpr int kSection32 = 14;

// Rounds a typed decimal text ("12,345") to the decimals, half away from
// zero, on the digits themselves: a binary double would turn 1,25 into 1,2.
// Empty when the text is not plain digits with one comma.
QString roundDigits(const QString &text, int decimals)
{
    // Callers pass only texts that hold a comma. For "12,345" with 2 decimals, whole is "12" and
    // fraction is "345"; a text like ",5" gets the whole part "0".
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    QString whole = text.left(comma);
    QString fraction = text.mid(comma + 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    // Any second comma or other character makes the text fail here, so the caller falls back to
    // formatting the parsed double.
    for (const QString &part : {whole, fraction})
        for (const QChar ch : part)
            if (!ch.isDigit())
                return {};
    // A text with no more decimals than the format shows needs no rounding and is returned exactly
    // as typed.
    if (fraction.size() <= decimals)
        return text;
    QString digits = whole + fraction.left(decimals);
    // Rounding carries through trailing nines: "9,96" to 1 decimal gives digits "99", both become
    // "0", and the prepended "1" yields "100", then "10,0".
    if (fraction[decimals] >= QLatin1Char('5')) {
        int i = int(digits.size()) - 1;
        for (; i >= 0 && digits[i] == QLatin1Char('9'); --i)
            digits[i] = QLatin1Char('0');
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
        else
            digits[i] = QChar(digits[i].unicode() + 1);
    }
    if (decimals == 0)
        return digits;
    // The comma goes back in front of the last decimals digits, so "1235" with 2 decimals becomes
    // "12,35".
    return digits.left(digits.size() - decimals) + QLatin1Char(',') + digits.right(decimals);
}

} // namespace

QChar normaliseKey(QChar ch) { return ch == QLatin1Char('.') ? QLatin1Char(',') : ch; }

bool isCodedRow(int section, int row)
{
    switch (section) {
    case 7:
    case 9:
    case 10: return true;
    case 12: return row >= 9 && row <= 11;
    case kSection32: return row == 20;
    default: return false;
    }
}

bool allowsComma(int section, int row)
{
    if (section == kSection13)
        return row >= 13 && row <= 15;
    if (section == kSection32 && row == 20)
        return false;
    return true;
}

KeyVerdict checkKey(int section, int row, QChar ch, const QString &column3EditText)
{
    // The order matters: signs, exponents and any non-digit are refused with a beep before any row
    // rule. Only a key that could belong to a number can be silently discarded.
    ch = normaliseKey(ch);
    // Signs and exponents would let a negative or an absurd number in.
    if (ch == QLatin1Char('+') || ch == QLatin1Char('-') || ch == QLatin1Char('E') || ch == QLatin1Char('e'))
        return KeyVerdict::Refuse;
    const bool comma = ch == QLatin1Char(',');
    if (!comma && !(ch >= QLatin1Char('0') && ch <= QLatin1Char('9')))
        return KeyVerdict::Refuse;
    if (comma && section == kSection13 && !allowsComma(section, row))
        return KeyVerdict::Discard;
    if (isCodedRow(section, row)) {
        const bool codeDigit = ch == QLatin1Char('0') || ch == QLatin1Char('1') || ch == QLatin1Char('2');
        // In a coded row whose column-3 text is one character long, only 0, 1 or 2 passes. A "5"
        // is dropped quietly, and once the text is empty or longer any digit is accepted.
        if (!codeDigit && column3EditText.size() == 1)
            return KeyVerdict::Discard;
        if (comma && section == kSection32)
            return KeyVerdict::Discard;
    }
    return KeyVerdict::Accept;
}

QString Conversion::message() const
{
    switch (result) {
    case TooLong: return kTooLongMessage;
    case BadNumber: return kBadNumberMessage;
    case Stored: break;
    }
    return {};
}

Conversion convertText(const QString &text, const QString &editFormat)
{
    Conversion c;
    // An empty text converts to Stored with value 0.
    if (text.isEmpty())
        return c;
    if (text.size() > kMaxTextLength) {
        c.result = Conversion::TooLong;
        return c;
    }
    // Signs and exponents never reach a cell from the keyboard; a text that
    // holds one is no number of this form.
    static const QString forbidden = QStringLiteral("+-eE");
    const bool signOrExponent = std::any_of(text.begin(), text.end(), [](QChar ch) { return forbidden.contains(ch); });
    const auto number = signOrExponent ? std::nullopt : numtext::parse(text);
    if (!number) {
        c.result = Conversion::BadNumber;
        return c;
    }
    c.value = *number;
    // Only a text with a comma is rounded. Whole numbers keep the value numtext::parse gave.
    if (text.contains(QLatin1Char(','))) {
        // Stored from the formatted text, so the value carries exactly the
        // decimals the edit format shows.
        const int decimals = numtext::formatDecimals(editFormat);
        // When formatDecimals gives a negative count, or roundDigits rejects the text, the parsed
        // double is formatted with the edit format and parsed back instead.
        QString roundedText = decimals < 0 ? QString() : roundDigits(text, decimals);
        if (roundedText.isEmpty())
            roundedText = formatValue(*number, editFormat);
        const auto rounded = numtext::parse(roundedText);
        // If the rounded text does not parse, the unrounded value stays in c.value.
        if (rounded)
            c.value = *rounded;
    }
    return c;
}

QString formatValue(double value, const QString &format) { return numtext::formatted(value, format); }

QString speedCodeText(int code)
{
    static const QStringList texts = {
        QStringLiteral("не выбрано - 0"),
        QStringLiteral("код 1 - ниже 256 Кбит/сек"),
        QStringLiteral("код 2 - 256-511 Кбит/сек"),
        QStringLiteral("код 3 - 512 Кбит/сек – 999 Кбит/сек"),
        QStringLiteral("код 4 - 1.0-1.9 Мбит/сек"),
        QStringLiteral("код 5 - 2.0-30.0 Мбит/сек"),
        QStringLiteral("код 6 - 30.1-100.0 Мбит/сек"),
        QStringLiteral("код 7 - выше 100 Мбит/сек"),
        QStringLiteral(
            "код 8 - этот вид доступа не используется (этот код может быть использован для строк 02, 03, 04)"),
    };
    // A code outside 0..8 is shown as its bare number, so a stored value is never lost from view.
    return code >= 0 && code < texts.size() ? texts[code] : QString::number(code);
}

Acceptance acceptText(int section, int row, bool speedCode, const QString &editFormat, const QString &raw)
{
    Acceptance a;
    QString text = raw.trimmed();
    // The speed-code column takes either the bare digit or the full text speedCodeText gives,
    // matched after trimming. Anything else is refused before any number rule runs.
    if (speedCode) {
        for (int code = 0; code < kSpeedCodeCount; ++code) {
            if (text == QString::number(code) || text == speedCodeText(code)) {
                a.ok = true;
                a.value = code;
                return a;
            }
        }
        a.reason = QStringLiteral("проставляется код скорости доступа от 0 до 8");
        return a;
    }
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    // The "." has already become ",", so a coded row takes exactly "0", "1" or "2"; "1,0" and "01"
    // are refused.
    if (isCodedRow(section, row) && text != QLatin1String("0") && text != QLatin1String("1") &&
        text != QLatin1String("2")) {
        a.reason = QStringLiteral("проставляется код 0, 1 или 2");
        return a;
    }
    for (const QChar ch : text) {
        if (ch == QLatin1Char(','))
            continue;
        // The empty column-3 text leaves the coded-row first-digit rule out, and commas are
        // skipped here. Whether a fraction fits the row is decided after conversion instead.
        if (checkKey(section, row, ch, QString()) != KeyVerdict::Accept) {
            a.reason = kBadNumberMessage;
            return a;
        }
    }
    const Conversion conv = convertText(text, editFormat);
    if (conv.result != Conversion::Stored) {
        a.reason = conv.message();
        return a;
    }
    // A row that takes whole numbers only still takes "5,00" from a
    // spreadsheet; a real fraction there is refused, never silently altered.
    if (text.contains(QLatin1Char(',')) && !allowsComma(section, row) && conv.value != std::floor(conv.value)) {
        a.reason = QStringLiteral("в строке допускаются только целые числа");
        return a;
    }
    a.ok = true;
    a.value = conv.value;
    return a;
}

} // namespace zorbis::cellrules
