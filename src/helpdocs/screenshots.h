#pragma once

#include <QString>

namespace zorbis::helpdocs {

// Pictures of the program for its help, made by the program itself on a
// scratch copy of the program folder with the demo values entered, so that
// they always show the windows as they are. Writes one PNG per scene into
// outDir; returns false after printing why on standard error.
bool screenshots(const QString &programDir, const QString &demoValuesSql, const QString &outDir);

} // namespace zorbis::helpdocs
