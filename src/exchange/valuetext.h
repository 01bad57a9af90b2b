#pragma once

#include <QByteArray>

namespace zorbis {

// The general number text of a stored value (numtext::general) as Latin-1
// bytes. Whole numbers, most of what a form holds, skip the formatting
// machinery; the text is the same either way.
QByteArray valueText(double value);

// The same text appended to out: a file or a hash text takes a million of
// these, and a buffer of its own for each would cost more than the digits.
void appendValueText(QByteArray &out, double value);

// The shortcuts alone, for writers with a buffer of their own: the text is
// written into buffer, which has room for kShortValueText bytes, and its
// length returned; -1 when only the general formatter can write the value.
inline constexpr int kShortValueText = 24;
int shortValueText(char *buffer, double value);

} // namespace zorbis
