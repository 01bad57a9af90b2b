#pragma once

// The engine's own interface, for the data layer's sources alone: nothing
// above src/db sees a type of the engine.

#include <QString>
#include <sqlite3.h>

namespace zorbis {

// The engine's message for its last failure on a connection, in the
// user's words where the database was busy or its file is damaged.
QString engineErrorText(sqlite3 *native);

} // namespace zorbis
