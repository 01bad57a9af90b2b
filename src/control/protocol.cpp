#include "control/protocol.h"

#include "db/error.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zorbis {

TableProtocol::TableProtocol(Database &db) : m_insert(std::make_unique<QSqlQuery>(db.handle()))
{
    if (!m_insert->prepare(
            QStringLiteral("INSERT INTO T_ERROR (ID, Form_ID, Section_ID, STRK, Name, ERR) VALUES (?,?,?,?,?,?)")))
        throw Error(m_insert->lastError().text());
}

TableProtocol::~TableProtocol() = default;

void TableProtocol::append(const ProtocolEntry &e)
{
    m_insert->bindValue(0, e.id);
    m_insert->bindValue(1, e.formId);
    m_insert->bindValue(2, e.sectionId);
    m_insert->bindValue(3, e.strk);
    m_insert->bindValue(4, e.name);
    m_insert->bindValue(5, e.err);
    if (!m_insert->exec())
        throw Error(m_insert->lastError().databaseText().isEmpty() ? m_insert->lastError().text()
                                                                    : m_insert->lastError().databaseText());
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
