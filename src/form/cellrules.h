#pragma once

#include <QChar>
#include <QString>

// What a value cell of a section grid accepts: the keys each section takes,
// how a typed text becomes the stored number, and how a number is shown.
// Pure functions, shared by typing, pasting and the tests.
namespace zorbis::cellrules {

inline const QString kTooLongMessage = QStringLiteral("Значение превышает предельно допустимое.");
inline const QString kBadNumberMessage = QStringLiteral("Неверный формат или значение вне допустимого диапазона");
inline const QString kErrorCaption = QStringLiteral("Ошибка");
inline const QString kInfoCaption = QStringLiteral("Сообщение");

// Longest text a cell stores.
inline constexpr int kMaxTextLength = 10;

enum class KeyVerdict {
    Accept,
    Refuse,  // refused with a beep
    Discard, // dropped silently
};

// A typed "." is the decimal comma in every value cell.
QChar normaliseKey(QChar ch);

// Rows whose values are the codes 0, 1, 2 (yes/no answers).
bool isCodedRow(int section, int row);

// Whether a decimal comma may be typed in the row at all.
bool allowsComma(int section, int row);

// The verdict for one character typed into a value cell of the row.
// column3EditText is the row's column-3 value as edit text: in a coded row
// it restricts the first digit to 0..2 while it is one character long.
KeyVerdict checkKey(int section, int row, QChar ch, const QString &column3EditText);

struct Conversion
{
    enum Result { Stored, TooLong, BadNumber };
    Result result = Stored;
    double value = 0;
    QString message() const;
};

// Turns an editor text into the value to store; a text with a comma is
// rounded to the decimals of the edit format.
Conversion convertText(const QString &text, const QString &editFormat);

// A value as shown or edited with a format such as "0", "0.0", "0.00";
// without a format the general form. Decimal comma, never grouping.
QString formatValue(double value, const QString &format);

// The speed codes of Internet access, 0..8; the text for a stored value.
inline constexpr int kSpeedCodeCount = 9;
QString speedCodeText(int code);

// What a value cell makes of a whole text brought in at once (a pasted
// block, an imported file): the keys typing would refuse are refused, a
// coded row takes 0, 1 or 2, the speed-code column a code or its text, a
// row of whole numbers takes "5,00" but no real fraction, and the text is
// converted as typing converts it. reason says why, in the user's words.
struct Acceptance
{
    bool ok = false;
    double value = 0;
    QString reason;
};
Acceptance acceptText(int section, int row, bool speedCode, const QString &editFormat, const QString &text);

} // namespace zorbis::cellrules
