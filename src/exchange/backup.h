#pragma once

#include "db/programfolder.h"
#include "db/userinterface.h"

#include <QString>

namespace zorbis {

// Backup and restore of the program's database. Both work while the main
// window's connection is closed, and the caller reconnects on every path,
// refusals and errors included. Another connection is one that another
// process holds (a second copy of the program): the operating-system lock
// on "dbzorbis.ldb" tells, not the file's presence, so a file left by a
// crash never blocks. Errors of the file system are thrown as Error.

// The archive a backup writes into folder.
QString backupArchivePath(const QString &folder);

// Writes a consistent copy of the database as the only entry "dbzorbis.mdb"
// of folder/"dbzorbis.zip" (an existing archive's entry is replaced).
// False after telling the user that another connection holds the database.
bool MakeBackup(const ProgramFolder &folder, const QString &backupPath, UserInterface &ui);

enum class RestoreResult { Restored, NotValid, Refused };

// Restores the database from a backup archive: reads only an entry named
// "dbzorbis.mdb" (any letter case, no folder part), tests it in "Copy" and,
// when valid, replaces the live file by a rename of a fully written
// temporary file; the database it replaces is kept as
// "Copy/DBZORBIS-before-restore.mdb". Refusals and errors are told
// through ui; success is told by tellRestored() once the caller has
// reconnected.
RestoreResult RestoreBackup(const ProgramFolder &folder, const QString &archivePath, UserInterface &ui);
void tellRestored(UserInterface &ui);

// Where the replaced database is kept.
QString beforeRestoreCopy(const ProgramFolder &folder);

} // namespace zorbis
