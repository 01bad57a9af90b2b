#pragma once

#include <QByteArray>
#include <QString>

// The text a PDF written by Qt shows, glyph by glyph in drawing order (word
// spaces are drawn as space glyphs). Enough to see that an export
// carries the report's words; not a general PDF reader.
QString pdfText(const QByteArray &pdf);
