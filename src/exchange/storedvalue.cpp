/*
 * Turns one column of the current SQLite row into values the exchange code writes. storedValue
 * maps each storage class to a QVariant. The storedNumber forms read a number column through
 * readValueColumn and either return it or throw DamagedValue with a text about the column.
 */
#include "exchange/storedvalue.h"

#include "db/databasecheck.h"

#include <QByteArray>
#include <QString>
#include <sqlite3.h>

namespace zorbis {

QVariant storedValue(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT: {
        // UTF-16 as the engine converts it, as the Qt driver reads texts.
        const auto *text = static_cast<const QChar *>(sqlite3_column_text16(stmt, column));
        // sqlite3_column_bytes16 counts bytes, so halving it gives the number of UTF-16 units: 10
        // bytes make a 5-character QString.
        return QVariant(QString(text, sqlite3_column_bytes16(stmt, column) / 2));
    }
    case SQLITE_BLOB: {
        const auto *blob = static_cast<const char *>(sqlite3_column_blob(stmt, column));
        return QVariant(QByteArray(blob, sqlite3_column_bytes(stmt, column)));
    }
    default:
        return QVariant();
    }
}

double storedNumber(sqlite3_stmt *stmt, int column)
{
    double value = 0;
    storedNumber(stmt, column, &value);
    return value;
}

bool storedNumber(sqlite3_stmt *stmt, int column, double *value)
{
    switch (readValueColumn(stmt, column, value)) {
    case ValueKind::Finite:
        return true;
    case ValueKind::Empty:
        return false;
    case ValueKind::Damaged:
        break;
    }
    // Only Damaged leaves the switch, so finite values and NULL never reach this throw.
    throw DamagedValue(damagedValueText(stmt, column));
}

} // namespace zorbis
