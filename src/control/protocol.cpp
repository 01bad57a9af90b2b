#include "control/protocol.h"

namespace zorbis {

void TableProtocol::append(const ProtocolEntry &e)
{
    m_db.execNative(QStringLiteral("INSERT INTO T_ERROR (ID, Form_ID, Section_ID, STRK, Name, ERR) VALUES (?,?,?,?,?,?)"),
                    {e.id, e.formId, e.sectionId, e.strk, e.name, e.err});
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
