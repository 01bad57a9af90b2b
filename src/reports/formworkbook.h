#pragma once

#include "db/database.h"

#include <QString>

namespace zorbis {

// The chosen organisation's form as an XLSX workbook, one sheet per section
// ("Раздел 1.1", ...), each laid out as the section's grid: the title and
// unit, the column titles on as many lines as they have levels, the column
// numbers, then one line per row with its name, its number and its values
// as numbers in the column's display format; crossed-out cells hold "X" on
// grey, locked cells keep their value on pale green. Section 1.2 lists the
// organisation's buildings under their rows. Sections with an appendix grid
// show it below the section grid. Writes nothing to the database.
// Throws Error (database, file) and leaves no file behind then.
void writeFormWorkbook(const Database &db, int orgId, const QString &path);

// The name of a section's sheet.
QString sectionSheetName(const QString &nameShort);

} // namespace zorbis
