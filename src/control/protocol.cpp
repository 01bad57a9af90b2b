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

RecordSet readProtocolReport(const Database &db, int orgId)
{
    const QString form = QString::number(constants::kFormId);
    return orgId < 0 ? db.openQuery(QStringLiteral("Q_Err_Rep_All_OU"), {form})
                     : db.openQuery(QStringLiteral("Q_Err_Rep"), {QString::number(orgId), form});
}

void forEachProtocolEntry(const RecordSet &rows, const std::function<void(const ProtocolEntry &)> &entry)
{
    const int id = rows.fieldIndex(QStringLiteral("ID"));
    const int form = rows.fieldIndex(QStringLiteral("Form_ID"));
    const int section = rows.fieldIndex(QStringLiteral("Section_ID"));
    const int strk = rows.fieldIndex(QStringLiteral("strk"));
    const int name = rows.fieldIndex(QStringLiteral("err_name"));
    const int err = rows.fieldIndex(QStringLiteral("err_value"));
    for (int i = 0; i < rows.count(); ++i)
        entry({rows.valueAt(i, id).toInt(), rows.valueAt(i, form).toInt(), rows.valueAt(i, section).toInt(),
               rows.valueAt(i, strk).toInt(), rows.valueAt(i, name).toString(), rows.valueAt(i, err).toString()});
}

QVector<ProtocolEntry> protocolEntries(const RecordSet &rows)
{
    QVector<ProtocolEntry> out;
    out.reserve(rows.count());
    forEachProtocolEntry(rows, [&out](const ProtocolEntry &e) { out.append(e); });
    return out;
}

} // namespace zorbis
