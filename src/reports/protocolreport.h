#pragma once

#include "db/database.h"
#include "reports/report.h"

#include <QVector>
#include <optional>

namespace zorbis {

// Where a protocol entry points in the form.
struct ProtocolLocation
{
    int orgId = 0;
    int section = 0; // 0 for the requisites
    int row = 0;     // STRK
    int column = 0;  // the column the rule's text names, 0 when none
    bool operator==(const ProtocolLocation &) const = default;
};

// The protocol report: the rows of Q_Err_Rep (one organisation) or
// Q_Err_Rep_All_OU (all), grouped by organisation and section for the
// template "RezultProverka.html".
//
// The template receives:
//   T_Control      every entry with the query's fields (PARENT_ID, ID,
//                  Form_ID, INSTITUTION, Section, Section_name, strk,
//                  err_name, err_value, Section_ID), in the order written;
//   organisations  ID, PARENT_ID, INSTITUTION and sections: Section,
//                  Section_name, Section_ID, heading (number and name) and
//                  entries: the fields above
//                  plus anchor and strk_text (empty for row 0);
//   Printed        the date and time of the report.
// An entry's anchor names it in the document (see entryAnchor); the entry's
// location is locations[index].
class ProtocolReport
{
public:
    // Reads the protocol; the template is read only when there is an entry.
    // orgId < 0 reads the protocol of all organisations.
    static ProtocolReport read(const Database &db, const QString &templatePath, int orgId);
    // The same over rows already read (readProtocolReport).
    static ProtocolReport fromRows(const RecordSet &rs, const QString &templatePath);

    bool isEmpty() const { return m_locations.isEmpty(); }
    int entryCount() const { return int(m_locations.size()); }
    const QVector<ProtocolLocation> &locations() const { return m_locations; }
    // Throws Error when called on an empty protocol.
    const Report &report() const;

private:
    std::optional<Report> m_report;
    QVector<ProtocolLocation> m_locations;
};

// The column named by a rule's text ("Графа 4 строка 01 ...", "... графы 4"),
// 0 when it names none.
int columnNamedIn(const QString &ruleName);

// Anchor names of protocol entries in the rendered document.
QString entryAnchor(int index);
int entryFromAnchor(const QString &anchor); // -1 when it is not an entry's anchor

} // namespace zorbis
