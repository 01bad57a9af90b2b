/*
 * Writes findings to T_ERROR through one prepared insert and reads them back three ways: whole
 * into memory, one entry at a time, or as the report query's record set. replaceProtocol ties the
 * writing together: it opens the transaction, empties the table, lets fill append through a
 * TableProtocol, hands take the count and only then commits.
 */
#include "control/protocol.h"

#include "db/constants.h"
#include "db/error.h"

namespace zorbis {

TableProtocol::TableProtocol(Database &db)
    : m_insert(db, "INSERT INTO T_ERROR (ID, Form_ID, Section_ID, STRK, Name, ERR) VALUES (?,?,?,?,?,?)")
{}

void TableProtocol::append(const ProtocolEntry &e)
{
    // The six binds follow the insert's column order; m_count rises only once run has returned.
    m_insert.bind(1, e.id).bind(2, e.formId).bind(3, e.sectionId).bind(4, e.strk).bind(5, e.name).bind(6, e.err);
    m_insert.run();
    ++m_count;
}

qsizetype replaceProtocol(Database &db, const std::function<void(ProtocolSink &out)> &fill,
                          const std::function<void(qsizetype written)> &take)
{
    Transaction tx(db);
    // The delete runs inside the transaction, so until commit the old rows are gone only for this
    // connection.
    db.execute(QStringLiteral("DELETE FROM T_ERROR;"));
    TableProtocol protocol(db);
    fill(protocol);
    // take reads while the transaction still holds the new rows; an empty function is skipped.
    if (take)
        take(protocol.count());
    tx.commit();
    return protocol.count();
}

QVector<ProtocolEntry> readProtocol(const Database &db)
{
    const RecordSet rs = db.selectNative(
        QStringLiteral("SELECT ID, Form_ID, Section_ID, STRK, Name, ERR FROM T_ERROR ORDER BY rowid"), {});
    QVector<ProtocolEntry> out;
    out.reserve(rs.count());
    for (int i = 0; i < rs.count(); ++i)
        out.append({rs.valueAt(i, 0).toInt(), rs.valueAt(i, 1).toInt(), rs.valueAt(i, 2).toInt(),
                    rs.valueAt(i, 3).toInt(), rs.valueAt(i, 4).toString(), rs.valueAt(i, 5).toString()});
    return out;
}

void forEachWrittenEntry(const Database &db, int orgId, const ProtocolPrinter &entry)
{
    // A negative orgId selects every organisation of the form, and each branch binds its own
    // number of parameters.
    Statement rows = orgId >= 0 ? db.prepare("SELECT ID, Form_ID, Section_ID, STRK, Name, ERR FROM T_ERROR "
                                             "WHERE ID = ? AND Form_ID = ? ORDER BY rowid")
                                : db.prepare("SELECT ID, Form_ID, Section_ID, STRK, Name, ERR FROM T_ERROR "
                                             "WHERE Form_ID = ? ORDER BY rowid");
    if (orgId >= 0)
        rows.bind(1, orgId).bind(2, constants::kFormId);
    else
        rows.bind(1, constants::kFormId);
    while (rows.next())
        entry({rows.integer(0), rows.integer(1), rows.integer(2), rows.integer(3), rows.text(4), rows.text(5)});
}

RecordSet readProtocolReport(const Database &db, int orgId)
{
    const QString form = QString::number(constants::kFormId);
    return orgId < 0 ? db.openQuery(QStringLiteral("Q_Err_Rep_All_OU"), {form})
                     : db.openQuery(QStringLiteral("Q_Err_Rep"), {QString::number(orgId), form});
}

} // namespace zorbis
