#pragma once

#include "db/database.h"

#include <QString>
#include <QStringList>

namespace zorbis::test {

// Small fixtures for the exchange tests, written straight into the tables.
// Data rows are given as text: "ORG SECTION ROW DIC [FORM]: GR3 GR4 ..."
// with the values not named left at 0 and the form 227 unless named, so a
// table of cases reads like the rows it makes.
void addOrganisation(Database &db, int id, int parentId, const QString &name = QString());
void addRows(Database &db, const QStringList &rows);

// Replaces the form's sections and data columns by a few of its own, so that
// what the tests expect does not move with the shipped metadata.
// The form's Selfname is "ZORBIS". Sections: 0 (never written), 1 "1.1" (GR3..GR5), 2 "1.2" (GR3..GR8),
// 3 "1.3" (GR3, no rows in the fixtures).
void useSmallForm(Database &db);

} // namespace zorbis::test
