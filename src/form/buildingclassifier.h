#pragma once

#include "db/database.h"
#include "db/recordset.h"

namespace zorbis {

// The dictionary buildings (ID_DIC, KOD, NAME) an organisation may still add
// to a row group of section 1.2: row 1 teaching and laboratory buildings,
// row 2 dormitories. Throws Error.
RecordSet availableBuildings(const Database &db, int formId, int orgId, int row);

// Appends a dictionary building to the organisation's row group: the key
// fields only, so that its values start at 0. Throws Error.
void addBuilding(Database &db, int formId, int orgId, int row, int dicVal);

} // namespace zorbis
