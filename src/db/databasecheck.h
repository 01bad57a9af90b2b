#pragma once

#include "db/database.h"
#include "db/error.h"
#include "db/statement.h"

namespace zorbis {

// Refuses a database that is not a form database of this program: a table
// the program reads is missing, or the form's metadata (sections, grid
// columns) is empty, so that nothing would be shown or checked. Throws Error
// naming the file and what is missing.
void checkFormDatabase(const Database &db, int formId);

// SQLite's quick check of the file's pages; throws Error in the user's
// words when the file is damaged. Run before a file is made from the
// database or a copy of it is written.
void checkDatabaseIntact(const Database &db);

// "В базе данных неверное значение: организация …, раздел …, строка …, графа …",
// stored being DamagedValue::stored().
Error damagedValueError(const Database &db, int orgId, int section, int row, const QString &field,
                        const QString &stored);

} // namespace zorbis
