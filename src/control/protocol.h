#pragma once

#include "db/database.h"

#include <QString>
#include <QVector>
#include <functional>
#include <memory>

namespace zorbis {

// One finding: a T_ERROR record.
struct ProtocolEntry
{
    int id = 0;
    int formId = 0;
    int sectionId = 0;
    int strk = 0;
    QString name;
    QString err;
    bool operator==(const ProtocolEntry &) const = default;
};

// Where findings go. The checks only ever append.
class ProtocolSink
{
public:
    virtual ~ProtocolSink() = default;
    virtual void append(const ProtocolEntry &entry) = 0;
};

// Keeps findings in memory (tests, the command-line tool).
class ListProtocol : public ProtocolSink
{
public:
    void append(const ProtocolEntry &entry) override { entries.append(entry); }
    QVector<ProtocolEntry> entries;
};

// Appends findings to T_ERROR; the caller holds the transaction. The insert
// is prepared once: a check of many organisations writes many entries.
class TableProtocol : public ProtocolSink
{
public:
    explicit TableProtocol(Database &db);
    void append(const ProtocolEntry &entry) override;
    // How many entries this sink wrote: whether a check found anything is
    // known without reading the protocol back.
    qsizetype count() const { return m_count; }

private:
    Statement m_insert;
    qsizetype m_count = 0;
};

// Where a run's protocol goes when it is not kept for the protocol panel:
// handed entry by entry, in the order written, while the run's transaction
// still holds it, so that a long protocol is never held whole (the
// command-line tool prints it so).
using ProtocolPrinter = std::function<void(const ProtocolEntry &entry)>;

// Replaces the protocol by a new one: empties T_ERROR and writes what fill
// appends, in one transaction, so that a failure half-way leaves the previous
// protocol in place. Before the transaction ends (afterwards another
// program's run may already have replaced the protocol) take is given the
// number of entries written, to read or print them. Returns that number.
qsizetype replaceProtocol(Database &db, const std::function<void(ProtocolSink &out)> &fill,
                          const std::function<void(qsizetype written)> &take = {});

// T_ERROR in the order written.
QVector<ProtocolEntry> readProtocol(const Database &db);
// The same, of one organisation (orgId >= 0) or of all, an entry at a time,
// so that a long protocol is never held whole.
void forEachWrittenEntry(const Database &db, int orgId, const ProtocolPrinter &entry);

// The protocol as its report reads it: Q_Err_Rep for one organisation,
// Q_Err_Rep_All_OU for all (orgId < 0). A run reads it before its
// transaction ends, so that another program's run on the same database
// cannot put its own protocol in its place.
RecordSet readProtocolReport(const Database &db, int orgId);

} // namespace zorbis
