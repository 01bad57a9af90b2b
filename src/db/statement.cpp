/*
 * Wraps one prepared engine statement behind an opaque Handle pointer: the public constructor
 * prepares the SQL text, while the private one, used by Database, adopts a statement the
 * connection kept. Every bind and step goes through check() or next(), which turn a failing return
 * code into Error carrying the connection's message. Bound texts live in m_texts so the engine can
 * point at them without copying. Column readers map the engine's storage classes to Qt types, and
 * number()/describe() refuse anything in a value column that is not a finite number. The
 * destructor resets the statement, then either hands it back to the connection under m_keptAs or
 * finalizes it.
 */
#include "db/statement.h"

#include "db/database.h"
#include "db/engine.h"

#include <cmath>

namespace zorbis {

namespace {

// Statement::Handle is never defined: a pointer to it is the engine's
// statement under a name that keeps the engine out of the header.
sqlite3_stmt *native(const void *handle) { return static_cast<sqlite3_stmt *>(const_cast<void *>(handle)); }

// Used by bind(double) before anything reaches the engine, so a refused value leaves the previous
// binding in place.
void checkFinite(double v)
{
    if (!std::isfinite(v))
        throw Error(QStringLiteral("Недопустимое значение: бесконечность или не число."));
}

} // namespace

Statement::Statement(const Database &db, const QByteArray &sql) : m_db(&db)
{
    sqlite3 *connection = db.nativeHandle();
    sqlite3_stmt *stmt = nullptr;
    // On failure there is no statement to ask, so the message is read from the connection;
    // finalizing a null statement does nothing.
    if (sqlite3_prepare_v2(connection, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw Error(engineErrorText(connection));
    }
    m_handle = reinterpret_cast<Handle *>(stmt);
}

// A kept statement: a non-empty keptAs makes the destructor offer it back to the connection
// instead of finalizing it.
Statement::Statement(const Database &db, Handle *handle, QByteArray keptAs)
    : m_handle(handle), m_db(&db), m_keptAs(std::move(keptAs))
{}

// The moved-from object is left with a null handle, so its destructor returns at once.
Statement::Statement(Statement &&other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_db(other.m_db), m_keptAs(std::move(other.m_keptAs)),
      m_texts(std::move(other.m_texts))
{}

Statement::~Statement()
{
    if (!m_handle)
        return;
    sqlite3_stmt *stmt = native(m_handle);
    // Reset before anything else: a statement left on a row would keep the
    // database's read lock.
    sqlite3_reset(stmt);
    // Finalized when the statement is its own or when keep() declines to take it back.
    if (m_keptAs.isEmpty() || !m_db->keep(m_keptAs, m_handle))
        sqlite3_finalize(stmt);
}

// The message comes from the connection that owns this statement, not from a Database object.
void Statement::check(int rc) const
{
    if (rc != SQLITE_OK)
        throw Error(engineErrorText(sqlite3_db_handle(native(m_handle))));
}

Statement &Statement::bind(int position, int value)
{
    check(sqlite3_bind_int(native(m_handle), position, value));
    return *this;
}

Statement &Statement::bind(int position, qint64 value)
{
    check(sqlite3_bind_int64(native(m_handle), position, value));
    return *this;
}

Statement &Statement::bind(int position, double value)
{
    // Checked first, so a NaN throws before the engine sees it.
    checkFinite(value);
    check(sqlite3_bind_double(native(m_handle), position, value));
    return *this;
}

Statement &Statement::bind(int position, const QString &value)
{
    // m_texts grows only as far as the highest position bound. For example, binding position 3
    // with one stored text and three parameters resizes it to 3. A position below 1 or past the
    // parameter count goes to bindNull, whose engine call fails and throws through check().
    if (position < 1 || m_texts.size() < std::size_t(position)) {
        if (position < 1 || position > sqlite3_bind_parameter_count(native(m_handle)))
            return bindNull(position); // the engine's own message for a wrong position
        m_texts.resize(std::size_t(position));
    }
    QByteArray &text = m_texts[std::size_t(position - 1)];
    // The buffer for this position is overwritten, and its new bytes are bound right after with
    // SQLITE_STATIC, so the engine reads them in place.
    text = value.toUtf8();
    // A null QString is an empty text, never NULL: the engine would take a
    // null pointer for NULL.
    check(sqlite3_bind_text(native(m_handle), position, text.isNull() ? "" : text.constData(), int(text.size()),
                            SQLITE_STATIC));
    return *this;
}

Statement &Statement::bind(int position, const QVariant &value)
{
    // An empty variant binds NULL before its type is looked at.
    if (value.isNull())
        return bindNull(position);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    // Every whole number and Boolean goes through the 64-bit overload; true binds 1.
    case QMetaType::Bool: return bind(position, qint64(value.toLongLong()));
    case QMetaType::Double:
    // Float widens to double, so the finiteness check applies to it too.
    case QMetaType::Float: return bind(position, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes the engine copy, because the local bytes die when this case
        // returns.
        check(sqlite3_bind_blob(native(m_handle), position, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT));
        return *this;
    }
    // Any other type, a date say, is bound as its toString() text through the buffered text path.
    default: return bind(position, value.toString());
    }
}

Statement &Statement::bindNull(int position)
{
    check(sqlite3_bind_null(native(m_handle), position));
    return *this;
}

Statement &Statement::bind(const char *name, const QVariant &value)
{
    // The engine returns 0 when no parameter has this name; the name must include its prefix,
    // ":ID" and not "ID".
    const int position = sqlite3_bind_parameter_index(native(m_handle), name);
    if (position == 0)
        throw Error(QStringLiteral("Параметр %1 не найден в запросе").arg(QString::fromUtf8(name)));
    return bind(position, value);
}

Statement &Statement::bindAll(const QVariantList &values)
{
    // values[0] goes to position 1, values[1] to position 2, and so on.
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
    return *this;
}

bool Statement::next()
{
    sqlite3_stmt *stmt = native(m_handle);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    // The text of the failure before the reset, which keeps the code but
    // may replace the message.
    const QString failure = rc == SQLITE_DONE ? QString() : engineErrorText(sqlite3_db_handle(stmt));
    // Reset on completion as well as on failure, so the statement can run again at once with its
    // bindings kept.
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE)
        throw Error(failure);
    return false;
}

int Statement::run()
{
    // Any result rows are stepped over and dropped; next() resets the statement when it finishes.
    while (next()) {
    }
    // The count is read from the connection and covers the last finished insert, update or delete
    // on it.
    return sqlite3_changes(sqlite3_db_handle(native(m_handle)));
}

void Statement::reset() { sqlite3_reset(native(m_handle)); }

int Statement::columnCount() const { return sqlite3_column_count(native(m_handle)); }

Statement::Type Statement::type(int column) const
{
    switch (sqlite3_column_type(native(m_handle), column)) {
    case SQLITE_INTEGER: return Type::Integer;
    case SQLITE_FLOAT: return Type::Real;
    case SQLITE_TEXT: return Type::Text;
    case SQLITE_BLOB: return Type::Blob;
    default: return Type::Null;
    }
}

bool Statement::isNull(int column) const { return sqlite3_column_type(native(m_handle), column) == SQLITE_NULL; }

int Statement::integer(int column) const { return sqlite3_column_int(native(m_handle), column); }

qint64 Statement::int64(int column) const { return sqlite3_column_int64(native(m_handle), column); }

double Statement::real(int column) const { return sqlite3_column_double(native(m_handle), column); }

QString Statement::text(int column) const
{
    sqlite3_stmt *stmt = native(m_handle);
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL: return QString();
    // Integers are formatted from the 64-bit value; reals use QVariant's text, the form the record
    // sets show.
    case SQLITE_INTEGER: return QString::number(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt, column)).toString();
    default: {
        // Texts and blobs both end here; reading a blob this way converts it to text in the
        // engine.
        const auto *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        return QString::fromUtf8(utf8, sqlite3_column_bytes(stmt, column));
    }
    }
}

QByteArray Statement::bytes(int column) const
{
    sqlite3_stmt *stmt = native(m_handle);
    const auto *data = static_cast<const char *>(sqlite3_column_blob(stmt, column));
    return QByteArray(data, sqlite3_column_bytes(stmt, column));
}

QVariant Statement::value(int column) const
{
    sqlite3_stmt *stmt = native(m_handle);
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT: {
        // UTF-16 as the engine converts it, as the Qt driver reads texts.
        const auto *text = static_cast<const QChar *>(sqlite3_column_text16(stmt, column));
        // The byte count of the UTF-16 text divided by two is its length in QChar units.
        return QVariant(QString(text, sqlite3_column_bytes16(stmt, column) / 2));
    }
    case SQLITE_BLOB: return QVariant(bytes(column));
    default: return QVariant();
    }
}

double Statement::number(int column) const
{
    // The NULL case leaves 0, since the two-argument form sets 0 there.
    double value = 0;
    number(column, &value);
    return value;
}

bool Statement::number(int column, double *value) const
{
    sqlite3_value *stored = sqlite3_column_value(native(m_handle), column);
    switch (sqlite3_value_type(stored)) {
    case SQLITE_FLOAT:
        *value = sqlite3_value_double(stored);
        // A stored infinity or NaN breaks out of the switch and reaches the throw below.
        if (!std::isfinite(*value))
            break;
        return true;
    case SQLITE_INTEGER: *value = double(sqlite3_value_int64(stored)); return true;
    // NULL is the empty value: 0 and false, not an error.
    case SQLITE_NULL: *value = 0; return false;
    default: break;
    }
    *value = 0;
    throw DamagedValue(describe(column));
}

QString Statement::describe(int column) const
{
    sqlite3_stmt *stmt = native(m_handle);
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(stmt, column);
        // NaN, positive infinity and negative infinity are told apart only by sign once NaN is
        // ruled out.
        return std::isnan(v) ? QStringLiteral("не число")
               : v > 0       ? QStringLiteral("бесконечность")
                             : QStringLiteral("минус бесконечность");
    }
    case SQLITE_BLOB: return QStringLiteral("двоичные данные (%1 байт)").arg(sqlite3_column_bytes(stmt, column));
    case SQLITE_TEXT: {
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                                               sqlite3_column_bytes(stmt, column));
        // Only the first 40 characters are shown, with control characters turned into spaces so a
        // stored newline does not break the message. A 50-character text gives 40 characters
        // followed by an ellipsis.
        QString cut = text.left(40);
        for (QChar &c : cut)
            if (c.unicode() < 0x20)
                c = QLatin1Char(' ');
        return QStringLiteral("текст «%1%2»").arg(cut, text.size() > 40 ? QStringLiteral("…") : QString());
    }
    // NULL and integers are valid numbers, so they have no description.
    default: return QString();
    }
}

} // namespace zorbis
