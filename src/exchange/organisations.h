#pragma once

#include "db/database.h"

#include <QVector>

namespace zorbis {

// The organisations an output file holds: every organisation with a
// T_INSTITUTION record and a filled row of the form, in ascending ID;
// with only set, that organisation alone and only if it has data.
QVector<int> organisationsWithData(const Database &db);
QVector<int> organisationsWithData(const Database &db, int only);

} // namespace zorbis
