#pragma once

#include "db/database.h"
#include "db/error.h"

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

} // namespace zorbis

struct sqlite3_stmt;

namespace zorbis {

// A value column (GR3 … GR13) must hold a finite number, or nothing (the
// empty value). Text, bytes or an infinity there were written by another
// tool; reading them as 0 would seal a wrong value, so they are refused.
enum class ValueKind { Finite, Empty, Damaged };
ValueKind readValueColumn(sqlite3_stmt *stmt, int column, double *value);
// The same for a value read into a record set.
ValueKind readValue(const QVariant &stored, double *value);

// Thrown where a damaged value is met without knowing its place; the reader
// that knows the row catches it and calls damagedValueError.
class DamagedValue : public Error
{
public:
    explicit DamagedValue(QString stored) : Error(QStringLiteral("значение не является числом")), m_stored(std::move(stored)) {}
    const QString &stored() const { return m_stored; }

private:
    QString m_stored;
};

// The stored value as a short text for a message.
QString damagedValueText(sqlite3_stmt *stmt, int column);
QString damagedValueText(const QVariant &stored);
// "В базе данных неверное значение: организация …, раздел …, строка …, графа …".
Error damagedValueError(const Database &db, int orgId, int section, int row, const QString &field,
                        const QString &stored);

} // namespace zorbis
