#pragma once

#include "db/database.h"

#include <QString>
#include <QVector>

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

// Appends findings to T_ERROR; the caller holds the transaction.
class TableProtocol : public ProtocolSink
{
public:
    explicit TableProtocol(Database &db) : m_db(db) {}
    void append(const ProtocolEntry &entry) override;

private:
    Database &m_db;
};

// T_ERROR in the order written.
QVector<ProtocolEntry> readProtocol(const Database &db);

} // namespace zorbis
