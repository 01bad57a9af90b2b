#include "control/protocol.h"

#include "db/error.h"

#include <sqlite3.h>

namespace zorbis {

TableProtocol::TableProtocol(Database &db) : m_db(db)
{
    sqlite3 *native = db.nativeHandle();
    if (sqlite3_prepare_v2(native, "INSERT INTO T_ERROR (ID, Form_ID, Section_ID, STRK, Name, ERR) VALUES (?,?,?,?,?,?)",
                           -1, &m_insert, nullptr) != SQLITE_OK)
        throw Error(QString::fromUtf8(sqlite3_errmsg(native)));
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
        throw Error(QString::fromUtf8(sqlite3_errmsg(m_db.nativeHandle())));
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

} // namespace zorbis
