/*
 * Builds the drop-down lists of the organisation requisites and wraps the organisation's
 * T_INSTITUTION record. Every list goes through one helper that turns query records into key/text
 * pairs. The lists are filed under the T_INSTITUTION field each one fills. RequisitesRecord must
 * be opened before show picks a record by ID. Edits then wait in the record set until post or
 * cancel.
 */
#include "form/requisites.h"

namespace zorbis {

namespace {

// Keeps the key as the raw field value, so a numeric code stays numeric, and reads the text as a
// string; an empty record set gives an empty list.
QVector<RequisiteChoice> choices(const RecordSet &rows, const QString &keyField, const QString &textField)
{
    QVector<RequisiteChoice> out;
    out.reserve(rows.count());
    for (int i = 0; i < rows.count(); ++i)
        out.append({rows.valueAt(i, keyField), rows.valueAt(i, textField).toString()});
    return out;
}

} // namespace

QHash<QString, QVector<RequisiteChoice>> readRequisiteChoices(const Database &db)
{
    const QString id = QStringLiteral("ID"), name = QStringLiteral("NAME"), kodName = QStringLiteral("KODNAME");
    QHash<QString, QVector<RequisiteChoice>> out;
    // TER comes from a stored query rather than from SQL, with its own key and text field names.
    out.insert(QStringLiteral("TER"),
               choices(db.openQuery(QStringLiteral("Q_REGION")), QStringLiteral("TER"), QStringLiteral("Name")));
    out.insert(QStringLiteral("VID_OU"),
               choices(db.query(QStringLiteral("SELECT * FROM T_TITUL_VID ORDER BY ID")), id, kodName));
    out.insert(QStringLiteral("OKOGU"),
               choices(db.query(QStringLiteral("SELECT * FROM T_TITUL_OKOGU ORDER BY ID")), id, kodName));
    RecordSet okfs = db.query(QStringLiteral("SELECT * FROM T_TITUL_OKFS ORDER BY ID"));
    // Only records whose Selected flag is true become OKFS choices.
    okfs.setFilter(QStringLiteral("[Selected]=TRUE"));
    okfs.setFiltered(true);
    out.insert(QStringLiteral("OKFS"), choices(okfs, id, kodName));
    out.insert(QStringLiteral("KAT_OU"),
               choices(db.query(QStringLiteral("SELECT * FROM T_TITUL_KAT ORDER BY ID")), id, name));
    out.insert(QStringLiteral("TYPE_OU"),
               choices(db.query(QStringLiteral("SELECT * FROM T_TITUL_TYPE ORDER BY ID")), id, name));
    return out;
}

void RequisitesRecord::open(Database &db)
{
    // The set is built in a local first, so a failure while opening or filtering leaves the
    // previous record set in m_rs.
    RecordSet rs = db.openTable(QStringLiteral("T_INSTITUTION"));
    rs.setSort(QStringLiteral("[ID] ASC"));
    // Filtering is switched on here once; show() later only swaps the filter text.
    rs.setFilter(QStringLiteral("[ID]=0"));
    rs.setFiltered(true);
    m_rs = std::move(rs);
}

void RequisitesRecord::close() { m_rs = RecordSet(); }

void RequisitesRecord::show(int id) { m_rs.setFilter(QStringLiteral("[ID]=%1").arg(id)); }

bool RequisitesRecord::isEmpty() const { return m_rs.isEmpty(); }

QVariant RequisitesRecord::value(const QString &field) const { return m_rs.value(field); }

void RequisitesRecord::setValue(const QString &field, const QVariant &value) { m_rs.setValue(field, value); }

// Any state other than Browse counts as a pending change.
bool RequisitesRecord::isEditing() const { return m_rs.state() != RecordSet::State::Browse; }

void RequisitesRecord::post() { m_rs.finishEdit(); }

void RequisitesRecord::cancel() { m_rs.cancel(); }

} // namespace zorbis
