#pragma once

#include "db/lockfile.h"
#include "db/recordset.h"
#include "db/statement.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

struct sqlite3;

namespace zorbis {

// One connection to the form database. The program's statements are written
// in the engine's dialect; the Jet dialect is rewritten only for the saved
// queries read from the database. While the connection is open the lock file
// beside the database is held.
// All member functions are to be called from the UI thread only.
class Database
{
public:
    // Opens the database file; throws Error with the engine's message when
    // the file is missing or is not a database of this program.
    explicit Database(const QString &path);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // How long a statement waits for another program's write to end.
    static constexpr int kBusyWaitMs = 5000;

    void close();
    bool isOpen() const;
    const QString &path() const { return m_path; }
    QSqlDatabase handle() const;

    // The program's own statements, in the engine's dialect, with ":NAME"
    // parameters (named without the colon, case aside).
    // A statement's rows, read into a record set.
    RecordSet query(const QString &sql, const QVariantMap &params = {}) const;
    // The first field of the first row, or an invalid value when none.
    QVariant queryValue(const QString &sql, const QVariantMap &params = {}) const;
    // An action statement; returns the number of rows affected.
    int execute(const QString &sql, const QVariantMap &params = {});

    // A whole table as an updatable record set (its primary key as key).
    RecordSet openTable(const QString &table) const;
    // A saved query by name, parameters by position.
    RecordSet openQuery(const QString &name, const QVariantList &params = {}) const;
    // A saved action query by name, parameters by position.
    int execQuery(const QString &name, const QVariantList &params = {});

    // Columns and primary key of a table, as the file declares them.
    QStringList tableColumns(const QString &table) const;
    QStringList primaryKey(const QString &table) const;

    // A statement of the engine's dialect, prepared once per connection and
    // kept for the next call with the same text: the statements run per
    // organisation or per finding. Another use of the same text while this
    // one is alive gets a statement of its own.
    Statement prepare(const char *sql) const;

    // Several statements separated by ';', without parameters or results:
    // filling a scratch database from a script.
    void execScript(const QString &sql);

    // Runs an already rewritten statement; used by RecordSet to write back.
    int execNative(const QString &sql, const QVariantList &positional);
    RecordSet selectNative(const QString &sql, const QVariantList &positional) const;

private:
    // The engine's own connection, for the statements of the data layer.
    sqlite3 *nativeHandle() const;
    RecordSet run(const QString &sql, const QVariantMap &named, const QVariantList &positional) const;
    QString savedQueryText(const QString &name) const;
    friend class Statement;
    // Takes back a kept statement after its use; false when it is not kept.
    bool keep(const QByteArray &sql, Statement::Handle *handle) const;

    QString m_path;
    QString m_connection;
    std::unique_ptr<LockFile> m_lock;
    mutable QHash<QString, QStringList> m_columns;
    mutable QHash<QString, QStringList> m_keys;
    mutable QHash<QByteArray, Statement::Handle *> m_statements;
};

// Every write of more than one statement runs inside one of these: it rolls
// back unless commit() was called.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Database &m_db;
    bool m_done = false;
};

} // namespace zorbis
