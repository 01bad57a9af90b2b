#pragma once

#include <QVariant>

struct sqlite3_stmt;

namespace zorbis {

// A column of a row read with Database::forEachRow, as the data layer's
// record sets give it (whole numbers as qlonglong, reals as double, texts as
// QString, blobs as QByteArray, NULL as a null value), so that what is
// written from either read is the same.
QVariant storedValue(sqlite3_stmt *stmt, int column);

// The column as QVariant::toDouble() gives it from storedValue, without the
// variant for the numbers that nearly every column holds.
double storedNumber(sqlite3_stmt *stmt, int column);
// The same, false for NULL; one call into the engine for the common types.
bool storedNumber(sqlite3_stmt *stmt, int column, double *value);

} // namespace zorbis
