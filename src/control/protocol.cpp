#include "control/protocol.h"

#include "db/constants.h"
#include "db/error.h"

#include <sqlite3.h>

namespace zorbis {

TableProtocol::TableProtocol(Database &db) : m_db(db)
{
    sqlite3 *native = db.nativeHandle();
    if (sqlite3_prepare_v2(native, "INSERT INTO T_ERROR (ID, Form_ID, Section_ID, STRK, Name, ERR) VALUES (?,?,?,?,?,?)",
                           -1, &m_insert, nullptr) != SQLITE_OK)
        throw Error(engineErrorText(native));
}

TableProtocol::~TableProtocol()
{
    sqlite3_finalize(m_insert);
}

void TableProtocol::append(const ProtocolEntry &e)
{
    const QByteArray name = e.name.toUtf8();
    const QByteArray err = e.err.toUtf8();
    sqlite3_bind_int(m_insert, 1, e.id);
    sqlite3_bind_int(m_insert, 2, e.formId);
    sqlite3_bind_int(m_insert, 3, e.sectionId);
    sqlite3_bind_int(m_insert, 4, e.strk);
    sqlite3_bind_text(m_insert, 5, name.constData(), int(name.size()), SQLITE_STATIC);
    sqlite3_bind_text(m_insert, 6, err.constData(), int(err.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(m_insert);
    sqlite3_reset(m_insert);
    sqlite3_clear_bindings(m_insert);
    if (rc != SQLITE_DONE)
        throw Error(engineErrorText(m_db.nativeHandle()));
    ++m_count;
}

QVector<ProtocolEntry> readProtocol(const Database &db)
{
    const RecordSet rs =
        db.selectNative(QStringLiteral("SELECT ID, Form_ID, Section_ID, STRK, Name, ERR FROM T_ERROR ORDER BY rowid"), {});
    QVector<ProtocolEntry> out;
    out.reserve(rs.count());
    for (int i = 0; i < rs.count(); ++i)
        out.append({rs.valueAt(i, 0).toInt(), rs.valueAt(i, 1).toInt(), rs.valueAt(i, 2).toInt(), rs.valueAt(i, 3).toInt(),
                    rs.valueAt(i, 4).toString(), rs.valueAt(i, 5).toString()});
    return out;
}

void forEachWrittenEntry(const Database &db, int orgId, const std::function<void(const ProtocolEntry &)> &entry)
{
    const auto text = [](sqlite3_stmt *row, int column) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(row, column)),
                                 sqlite3_column_bytes(row, column));
    };
    const auto read = [&](sqlite3_stmt *row) {
        entry({sqlite3_column_int(row, 0), sqlite3_column_int(row, 1), sqlite3_column_int(row, 2),
               sqlite3_column_int(row, 3), text(row, 4), text(row, 5)});
    };
    if (orgId >= 0)
        db.forEachRow("SELECT ID, Form_ID, Section_ID, STRK, Name, ERR FROM T_ERROR WHERE ID = ? AND Form_ID = ? "
                      "ORDER BY rowid",
                      {orgId, constants::kFormId}, read);
    else
        db.forEachRow("SELECT ID, Form_ID, Section_ID, STRK, Name, ERR FROM T_ERROR WHERE Form_ID = ? ORDER BY rowid",
                      {constants::kFormId}, read);
}

RecordSet readProtocolReport(const Database &db, int orgId)
{
    const QString form = QString::number(constants::kFormId);
    return orgId < 0 ? db.openQuery(QStringLiteral("Q_Err_Rep_All_OU"), {form})
                     : db.openQuery(QStringLiteral("Q_Err_Rep"), {QString::number(orgId), form});
}

QVector<ProtocolEntry> protocolEntries(const RecordSet &rows)
{
    const int id = rows.fieldIndex(QStringLiteral("ID"));
    const int form = rows.fieldIndex(QStringLiteral("Form_ID"));
    const int section = rows.fieldIndex(QStringLiteral("Section_ID"));
    const int strk = rows.fieldIndex(QStringLiteral("strk"));
    const int name = rows.fieldIndex(QStringLiteral("err_name"));
    const int err = rows.fieldIndex(QStringLiteral("err_value"));
    QVector<ProtocolEntry> out;
    out.reserve(rows.count());
    for (int i = 0; i < rows.count(); ++i)
        out.append({rows.valueAt(i, id).toInt(), rows.valueAt(i, form).toInt(), rows.valueAt(i, section).toInt(),
                    rows.valueAt(i, strk).toInt(), rows.valueAt(i, name).toString(), rows.valueAt(i, err).toString()});
    return out;
}

} // namespace zorbis
