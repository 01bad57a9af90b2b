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

} // namespace zorbis
