#pragma once

#include "db/database.h"
#include "db/recordset.h"

#include <QHash>
#include <QVariant>
#include <QVector>

namespace zorbis {

// One entry of a requisites drop-down list: the code stored and the text shown.
struct RequisiteChoice
{
    QVariant key;
    QString text;
};

// The drop-down lists of the requisites by T_INSTITUTION field: TER,
// VID_OU, OKOGU, OKFS (the forms of ownership marked selected), KAT_OU and
// TYPE_OU. Throws Error.
QHash<QString, QVector<RequisiteChoice>> readRequisiteChoices(const Database &db);

// The T_INSTITUTION record of the organisation whose requisites are shown.
// A changed field waits in the record until post(), so that a name can be
// checked before it is stored. The database outlives the record.
class RequisitesRecord
{
public:
    // Reads the organisations' records, showing none yet. Throws Error.
    void open(Database &db);
    // Forgets the records (the window could not open them).
    void close();
    // Shows the record of the organisation; none when it has no record.
    // Throws Error.
    void show(int id);

    // No organisation is shown.
    bool isEmpty() const;
    QVariant value(const QString &field) const;
    // Changes a field of the shown record, kept until post(). Throws Error.
    void setValue(const QString &field, const QVariant &value);
    // A change waits to be stored.
    bool isEditing() const;
    // Stores the changed fields; throws Error and keeps them pending.
    void post();
    // Drops the changed fields.
    void cancel();

private:
    RecordSet m_rs;
};

} // namespace zorbis
