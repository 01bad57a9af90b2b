#pragma once

#include <QString>

namespace zorbis {

// Rewrites a statement of the Jet dialect into SQLite with the Jet meaning:
// "DELETE FROM", double-quoted string literals, True/False, the "&"
// concatenation, Nz and Format(Now(),"YYYYMMDD"). Square-bracketed names,
// IIf, parenthesised joins and ":NAME" parameters SQLite takes as they are.
QString jetToSqlite(const QString &jet);

} // namespace zorbis
