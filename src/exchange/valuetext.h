#pragma once

#include <QByteArray>

namespace zorbis {

// The general number text of a stored value (numtext::general) as Latin-1
// bytes. Whole numbers, most of what a form holds, skip the formatting
// machinery; the text is the same either way.
QByteArray valueText(double value);

} // namespace zorbis
