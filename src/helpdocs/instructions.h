#pragma once

#include "db/database.h"

#include <QString>

namespace zorbis::helpdocs {

// The filling instructions: the introduction of the template with, in place
// of its "<!-- sections -->" line, every section of the form as the
// metadata describes it (title, units, columns, rows and the reference rows
// of its appendix) and beside it the Names of the section's control ratios.
QString instructions(const Database &db, int formId, const QString &templateHtml);

} // namespace zorbis::helpdocs
