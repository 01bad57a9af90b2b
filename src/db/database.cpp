/*
 * Wraps one SQLite connection, opened through Qt's QSQLITE driver, and turns every engine failure
 * into an Error whose text the user can act on. The constructor refuses a missing file, opens a
 * uniquely named Qt connection, switches on foreign keys, reads the schema to prove the file is a
 * database, and only then takes the lock file beside it. Named-parameter statements (query,
 * execute) and positional ones (execNative, selectNative, saved queries) bind values only after
 * checkFinite. Table columns and keys are read once per table and cached, and prepared native
 * statements are handed out by prepare() and taken back by keep(). Transaction brackets BEGIN and
 * COMMIT and rolls back otherwise.
 */
#include "db/database.h"

#include "db/engine.h"
#include "db/error.h"
#include "db/jetsql.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <cmath>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zorbis {

namespace {

// Qt registers connections globally by name, so each Database takes the next number for a name of
// its own; relaxed ordering is enough because only the number's uniqueness matters.
QAtomicInt connectionCounter;

// No infinity or NaN is ever written: every reader of the file takes its
// numbers for finite, and a seal would write such a value as 0.
void checkFinite(const QVariant &v)
{
    // Only Double and Float variants are tested; integers, strings and null values pass unchanged.
    if ((v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) && !std::isfinite(v.toDouble()))
        throw Error(QStringLiteral("Недопустимое значение: бесконечность или не число."));
}

// Binds the named parameters the statement uses; ":ID" must not match ":ID_FORM".
void bindNamed(QSqlQuery &q, const QString &sql, const QVariantMap &named)
{
    if (named.isEmpty())
        return;
    // The greedy name part takes the whole identifier, so ":ID_FORM" captures "ID_FORM" and a key
    // "ID" cannot bind it. captured(0) keeps the colon and is the name bindValue needs.
    static const QRegularExpression parameterName(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    QSet<QString> bound;
    for (auto m = parameterName.globalMatch(sql); m.hasNext();) {
        const auto match = m.next();
        const QString used = match.captured(0);
        // A name that occurs twice in the statement is bound on its first occurrence only.
        if (bound.contains(used))
            continue;
        // Keys match without regard to case and with or without a leading colon, so both
        // {"ID_FORM", 5} and {":id_form", 5} bind ":ID_FORM". A key the statement does not use is
        // ignored, and a used name with no key stays unbound.
        for (auto it = named.begin(); it != named.end(); ++it) {
            QString key = it.key();
            if (key.startsWith(QLatin1Char(':')))
                key.remove(0, 1);
            if (key.compare(match.captured(1), Qt::CaseInsensitive) == 0) {
                checkFinite(it.value());
                q.bindValue(used, it.value());
                bound.insert(used);
                break;
            }
        }
    }
}

bool isBusyCode(int code)
{
    // Extended result codes keep the primary code in their low byte, so masking with 0xFF also
    // counts the extended busy and locked variants.
    const int primary = code & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool isDamageCode(int code)
{
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

QString damagedDatabaseText(const QString &engine)
{
    return QStringLiteral("Файл базы данных повреждён или не является базой данных программы (%1). Восстановите "
                          "базу данных из резервной копии.")
        .arg(engine);
}

QString engineMessage(const QSqlError &e)
{
    // The engine's "database is locked" says nothing to the user; another
    // program has kept the database busy for longer than the wait.
    bool numeric = false;
    // The code comes as a string; when it is not numeric, neither the busy nor the damage text is
    // chosen and the plain text is returned.
    const int code = e.nativeErrorCode().toInt(&numeric);
    if (numeric && isBusyCode(code))
        return busyDatabaseText();
    // The driver's own text is preferred, and Qt's composed text is used only when the driver gave
    // none.
    QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    if (numeric && isDamageCode(code))
        return damagedDatabaseText(text.trimmed());
    return text.trimmed();
}

} // namespace

// The same classification for failures raised through the native handle, such as execScript, read
// from the extended code of the last call on that connection.
QString engineErrorText(sqlite3 *native)
{
    const int code = sqlite3_extended_errcode(native);
    if (isBusyCode(code))
        return busyDatabaseText();
    if (isDamageCode(code))
        return damagedDatabaseText(QString::fromUtf8(sqlite3_errmsg(native)));
    return QString::fromUtf8(sqlite3_errmsg(native));
}

Database::Database(const QString &path) : m_path(path)
{
    // The engine would create an empty file where none exists; a missing
    // database is an error of the connection, and nothing is created.
    if (!QFileInfo(path).isFile())
        throw Error(QStringLiteral("Не удается найти файл '%1'.").arg(path));

    m_connection = QStringLiteral("zorbis-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(path);
        // The engine waits up to kBusyWaitMs for another writer before giving up with a busy code,
        // which engineMessage then turns into the busy text.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyWaitMs));
        // The local copy is dropped before removeDatabase, because Qt keeps a connection alive
        // while any QSqlDatabase still refers to it; clearing the name makes isOpen() false.
        if (!db.open()) {
            const QString message = engineMessage(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connection);
            m_connection.clear();
            throw Error(message);
        }
    }
    // Any failure after the open goes through close(), so the connection and any lock taken are
    // released before the exception leaves the constructor.
    try {
        // SQLite keeps this setting per connection, so it is set on every open.
        execNative(QStringLiteral("PRAGMA foreign_keys = ON"), {});
        // Reading the schema proves the file is a database at all.
        queryValue(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        // The lock comes last, so a file that failed the schema read never gets a lock file
        // written beside it.
        m_lock = std::make_unique<LockFile>(QFileInfo(path).absoluteDir().filePath(QStringLiteral("dbzorbis.ldb")));
        m_lock->acquire();
    } catch (...) {
        close();
        throw;
    }
}

Database::~Database() { close(); }

void Database::close()
{
    // An empty name marks the connection as closed, so a second call, including the one from the
    // destructor, returns here.
    if (m_connection.isEmpty())
        return;
    // Kept statements would keep the engine's connection from closing.
    for (Statement::Handle *stmt : std::as_const(m_statements))
        sqlite3_finalize(reinterpret_cast<sqlite3_stmt *>(stmt));
    m_statements.clear();
    {
        // The false argument fetches the existing connection without trying to open it again.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
    if (m_lock)
        m_lock->release();
    m_lock.reset();
}

bool Database::isOpen() const { return !m_connection.isEmpty(); }

QSqlDatabase Database::handle() const
{
    if (m_connection.isEmpty())
        throw Error(QStringLiteral("Соединение с базой данных закрыто"));
    return QSqlDatabase::database(m_connection, false);
}

sqlite3 *Database::nativeHandle() const
{
    // The driver hands its handle out as a QVariant; the type name is checked before the cast, so
    // another driver or a closed handle throws instead of being misread.
    const QVariant v = handle().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw Error(QStringLiteral("Соединение с базой данных закрыто"));
    return *static_cast<sqlite3 *const *>(v.constData());
}

Statement Database::prepare(const char *sql) const
{
    // take() removes the handle from the cache, so while it is in use a second prepare of the same
    // text finds nothing and gets a fresh statement. Both carry the text, and keep() accepts
    // whichever comes back first.
    QByteArray key(sql);
    if (Statement::Handle *kept = m_statements.take(key))
        return Statement(*this, kept, std::move(key));
    Statement fresh(*this, key);
    // The fresh statement remembers its text so that it can be offered back through keep() when
    // its use ends.
    fresh.m_keptAs = std::move(key);
    return fresh;
}

bool Database::keep(const QByteArray &sql, Statement::Handle *handle) const
{
    // A closed connection has already finalized every kept handle, and only one handle is kept per
    // text; false leaves the handle with the caller.
    if (!isOpen() || m_statements.contains(sql))
        return false;
    // Clearing the bindings stops the next user of this text from running it with the previous
    // call's values.
    sqlite3_clear_bindings(reinterpret_cast<sqlite3_stmt *>(handle));
    m_statements.insert(sql, handle);
    return true;
}

void Database::execScript(const QString &sql)
{
    sqlite3 *native = nativeHandle();
    // The script's statements run in order and stop at the first failure, and the ones before it
    // stay applied unless the caller wrapped them in a transaction.
    if (sqlite3_exec(native, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw Error(engineErrorText(native));
}

RecordSet Database::run(const QString &sql, const QVariantMap &named, const QVariantList &positional) const
{
    QSqlQuery q(handle());
    // Rows are copied out once from first to last, so Qt need not keep them for backward
    // navigation.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw Error(engineMessage(q.lastError()));
    bindNamed(q, sql, named);
    for (const QVariant &v : positional) {
        checkFinite(v);
        q.addBindValue(v);
    }
    if (!q.exec())
        throw Error(engineMessage(q.lastError()));

    QStringList fields;
    QVector<QVector<QVariant>> rows;
    // An action statement gives a record set with neither fields nor rows.
    if (q.isSelect()) {
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            fields << rec.fieldName(i);
        while (q.next()) {
            QVector<QVariant> row(fields.size());
            for (int i = 0; i < fields.size(); ++i)
                row[i] = q.value(i);
            rows.append(std::move(row));
        }
        // A failure while stepping ends the loop as if the rows had run out, so lastError is
        // checked afterwards to keep a failed read from passing as a shorter result.
        if (q.lastError().isValid())
            throw Error(engineMessage(q.lastError()));
    }
    RecordSet rs(fields, std::move(rows));
    return rs;
}

RecordSet Database::query(const QString &sql, const QVariantMap &params) const { return run(sql, params, {}); }

QVariant Database::queryValue(const QString &sql, const QVariantMap &params) const
{
    const RecordSet rs = query(sql, params);
    return rs.isEmpty() ? QVariant() : rs.value(0);
}

int Database::execute(const QString &sql, const QVariantMap &params)
{
    QSqlQuery q(handle());
    if (!q.prepare(sql))
        throw Error(engineMessage(q.lastError()));
    bindNamed(q, sql, params);
    if (!q.exec())
        throw Error(engineMessage(q.lastError()));
    return q.numRowsAffected();
}

int Database::execNative(const QString &sql, const QVariantList &positional)
{
    QSqlQuery q(handle());
    if (!q.prepare(sql))
        throw Error(engineMessage(q.lastError()));
    for (const QVariant &v : positional) {
        checkFinite(v);
        q.addBindValue(v);
    }
    if (!q.exec())
        throw Error(engineMessage(q.lastError()));
    return q.numRowsAffected();
}

RecordSet Database::selectNative(const QString &sql, const QVariantList &positional) const
{
    return run(sql, {}, positional);
}

QStringList Database::tableColumns(const QString &table) const
{
    // SQLite names ignore case, so "T_DATA" and "t_data" share one cache entry.
    const QString key = table.toLower();
    auto it = m_columns.find(key);
    if (it != m_columns.end())
        return *it;
    QStringList cols, keys;
    QVector<QPair<int, QString>> ordered;
    // An unknown table gives no rows, so its column list comes back empty; callers rely on this to
    // test for a table.
    const RecordSet info = selectNative(QStringLiteral("SELECT name, pk FROM pragma_table_info(?)"), {table});
    for (int i = 0; i < info.count(); ++i) {
        cols << info.valueAt(i, 0).toString();
        // pk is 0 for columns outside the key and otherwise the column's 1-based place in it. For
        // example ID_FORM with pk 2 and ID with pk 1 sort into the key [ID, ID_FORM].
        if (info.valueAt(i, 1).toInt() > 0)
            ordered.append({info.valueAt(i, 1).toInt(), info.valueAt(i, 0).toString()});
    }
    std::sort(ordered.begin(), ordered.end());
    for (const auto &p : ordered)
        keys << p.second;
    m_columns.insert(key, cols);
    m_keys.insert(key, keys);
    return cols;
}

QStringList Database::primaryKey(const QString &table) const
{
    // Called for its side effect: it fills m_keys when the table is not cached yet.
    tableColumns(table);
    return m_keys.value(table.toLower());
}

RecordSet Database::openTable(const QString &table) const
{
    if (tableColumns(table).isEmpty())
        throw Error(QStringLiteral("Таблица '%1' не найдена").arg(table));
    RecordSet rs = selectNative(QStringLiteral("SELECT * FROM \"%1\"").arg(table), {});
    QStringList key = primaryKey(table);
    if (key.isEmpty())
        key = tableColumns(table); // a table without a key is written back by all its fields
    // The record set writes its changes back through execNative, which is not const, hence the
    // cast.
    rs.setUpdateTarget(const_cast<Database *>(this), table, key);
    return rs;
}

QString Database::savedQueryText(const QString &name) const
{
    // A saved query is looked up by name without regard to case, and failing that a view of that
    // name is read whole; any other name throws.
    const RecordSet rs =
        selectNative(QStringLiteral("SELECT SQL FROM T_SAVED_QUERY WHERE NAME = ? COLLATE NOCASE"), {name});
    if (!rs.isEmpty())
        return rs.value(0).toString();
    const QVariant view =
        selectNative(QStringLiteral("SELECT name FROM sqlite_master WHERE type='view' AND name = ? COLLATE NOCASE"),
                     {name})
            .value(0);
    if (view.isValid() && !view.isNull())
        return QStringLiteral("SELECT * FROM \"%1\"").arg(view.toString());
    throw Error(QStringLiteral("Запрос '%1' не найден").arg(name));
}

RecordSet Database::openQuery(const QString &name, const QVariantList &params) const
{
    return selectNative(savedQueryText(name), params);
}

int Database::execQuery(const QString &name, const QVariantList &params)
{
    return execNative(savedQueryText(name), params);
}

// A failed BEGIN throws from the constructor, so no Transaction exists that would roll back in its
// destructor.
Transaction::Transaction(Database &db) : m_db(db) { m_db.execNative(QStringLiteral("BEGIN"), {}); }

Transaction::~Transaction()
{
    // m_done is set only after COMMIT succeeds, so a failed commit still rolls back here. The
    // isOpen check matters because after close() handle() would throw.
    if (!m_done && m_db.isOpen()) {
        try {
            // A destructor must not throw, and it may run during stack unwinding, so a failed
            // rollback is swallowed.
            m_db.execNative(QStringLiteral("ROLLBACK"), {});
        } catch (const Error &) {
            // Nothing more can be done while unwinding.
        }
    }
}

void Transaction::commit()
{
    m_db.execNative(QStringLiteral("COMMIT"), {});
    // A commit throws before m_done is set when COMMIT fails.
    m_done = true;
}

} // namespace zorbis
