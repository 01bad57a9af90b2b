#pragma once

#include <QVariant>

struct sqlite3_stmt;

namespace zorbis {

// A column of a row read with Database::forEachRow, as the data layer's
// record sets give it (whole numbers as qlonglong, reals as double, texts as
// QString, blobs as QByteArray, NULL as a null value), so that what is
// written from either read is the same.
QVariant storedValue(sqlite3_stmt *stmt, int column);

// A number column: its value, 0 for NULL. Anything but a finite number
// (text, bytes, an infinity written by another tool) throws DamagedValue,
// which the reader that knows the row turns into damagedValueError.
double storedNumber(sqlite3_stmt *stmt, int column);
// The same, false for NULL (the empty value).
bool storedNumber(sqlite3_stmt *stmt, int column, double *value);

} // namespace zorbis
