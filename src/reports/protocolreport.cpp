/*
 * Turns the protocol query's rows into a report. Each row becomes a flat T_Control entry and also
 * an entry nested under its organisation and section. A group is closed and a new one opened
 * whenever ID or Section_ID changes from the row before. Each entry's anchor carries its position
 * in the whole protocol, and the same position indexes m_locations, so entryFromAnchor on a
 * clicked anchor gives the index into locations(). An empty record set leaves the report unset and
 * the locations empty, and report() then throws.
 */
#include "reports/protocolreport.h"

#include "control/protocol.h"
#include "db/constants.h"
#include "db/error.h"
#include "db/numbertext.h"

#include <QDateTime>
#include <QRegularExpression>

namespace zorbis {

namespace {

// Shared by entryAnchor and entryFromAnchor so that each reverses the other: entryAnchor(3) gives
// "entry-3", which entryFromAnchor reads back as 3.
const QString kAnchorPrefix = QStringLiteral("entry-");

// The query's fields, as the template reads them.
const QStringList kFields{QStringLiteral("PARENT_ID"),   QStringLiteral("ID"),       QStringLiteral("Form_ID"),
                          QStringLiteral("INSTITUTION"), QStringLiteral("Section"),  QStringLiteral("Section_name"),
                          QStringLiteral("strk"),        QStringLiteral("err_name"), QStringLiteral("err_value"),
                          QStringLiteral("Section_ID")};

// Every field of a row ends up a QString, with a null value becoming the empty text.
QVariant text(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

int columnNamedIn(const QString &ruleName)
{
    // Matches a lower- or upper-case "граф" with any Cyrillic ending ("Графа", "графы"),
    // whitespace, then digits. Only the first match counts, so "Графа 4 строка 01" gives 4 and
    // "графы 4 и 5" also gives 4; a text without such a word gives 0.
    static const QRegularExpression column(QStringLiteral("[Гг]раф[а-яё]*\\s+(\\d+)"));
    const QRegularExpressionMatch m = column.match(ruleName);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString entryAnchor(int index) { return kAnchorPrefix + QString::number(index); }

int entryFromAnchor(const QString &anchor)
{
    if (!anchor.startsWith(kAnchorPrefix))
        return -1;
    bool ok = false;
    // toInt fails on "entry-" alone or "entry-x", and a negative number is refused as well, so
    // each of these yields -1.
    const int index = anchor.mid(kAnchorPrefix.size()).toInt(&ok);
    return ok && index >= 0 ? index : -1;
}

ProtocolReport ProtocolReport::read(const Database &db, const QString &templatePath, int orgId)
{
    return fromRows(readProtocolReport(db, orgId), templatePath);
}

ProtocolReport ProtocolReport::fromRows(const RecordSet &rs, const QString &templatePath)
{
    ProtocolReport out;
    // With no rows the template file is not opened, so a missing template does not throw for an
    // empty protocol.
    if (rs.isEmpty())
        return out;

    Report report = Report::fromFile(templatePath);
    QVector<ReportValues::Row> flat;
    QVariantList organisations;
    QVariantMap organisation;
    QVariantList sections;
    QVariantMap section;
    QVariantList entries;

    // Entries arrive in the order written, so one organisation's and one
    // section's entries are consecutive: a group ends where its key changes.
    const auto closeSection = [&] {
        // No entries means no section is open (first row, or just closed), so nothing is appended.
        if (entries.isEmpty())
            return;
        section.insert(QStringLiteral("entries"), entries);
        sections.append(section);
        entries.clear();
    };
    const auto closeOrganisation = [&] {
        // The pending section is closed first, so its entries land in this organisation's list
        // before the organisation is appended. An organisation left without sections is not
        // appended.
        closeSection();
        if (sections.isEmpty())
            return;
        organisation.insert(QStringLiteral("sections"), sections);
        organisations.append(organisation);
        sections.clear();
    };

    for (int i = 0; i < rs.count(); ++i) {
        ReportValues::Row row;
        for (const QString &f : kFields)
            row.insert(f, text(rs.valueAt(i, f)));
        const int id = rs.valueAt(i, QStringLiteral("ID")).toInt();
        const int sectionId = rs.valueAt(i, QStringLiteral("Section_ID")).toInt();
        const int strk = rs.valueAt(i, QStringLiteral("strk")).toInt();
        const QString ruleName = rs.valueAt(i, QStringLiteral("err_name")).toString();
        flat.append(row);

        // i == 0 forces the first organisation open even when its ID is 0, the value an empty map
        // reports. Without it, an organisation with ID 0 would keep an empty map, with no ID,
        // PARENT_ID or INSTITUTION.
        if (organisation.value(QStringLiteral("ID")).toInt() != id || i == 0) {
            closeOrganisation();
            organisation = {{QStringLiteral("ID"), row.value(QStringLiteral("ID"))},
                            {QStringLiteral("PARENT_ID"), row.value(QStringLiteral("PARENT_ID"))},
                            {QStringLiteral("INSTITUTION"), row.value(QStringLiteral("INSTITUTION"))}};
            // Clearing the section makes the check below open a new one, so the same Section_ID
            // under the next organisation still starts its own group.
            section.clear();
        }
        if (section.isEmpty() || section.value(QStringLiteral("Section_ID")).toInt() != sectionId) {
            closeSection();
            // The requisites have no section number to put before their name.
            const QString name = row.value(QStringLiteral("Section_name")).toString();
            // Section "1.1" with name N gives "1.1 N"; trimmed drops the lone space when Section
            // is empty.
            const QString heading =
                sectionId == 0 ? name : (row.value(QStringLiteral("Section")).toString() + QLatin1Char(' ') + name);
            section = {{QStringLiteral("Section"), row.value(QStringLiteral("Section"))},
                       {QStringLiteral("Section_name"), name},
                       {QStringLiteral("Section_ID"), row.value(QStringLiteral("Section_ID"))},
                       {QStringLiteral("heading"), heading.trimmed()}};
        }
        ReportValues::Row entry = row;
        // The anchor is taken before the location is appended, so entry k's anchor is "entry-k"
        // and its location is m_locations[k].
        entry.insert(QStringLiteral("anchor"), entryAnchor(out.m_locations.size()));
        entry.insert(QStringLiteral("strk_text"), strk == 0 ? QString() : QString::number(strk));
        entries.append(entry);
        // IDs, sections and rows come through toInt, so a null or non-numeric value becomes 0.
        out.m_locations.append({id, sectionId, strk, columnNamedIn(ruleName)});
    }
    // The last group is never closed inside the loop, since no later row changes its key.
    closeOrganisation();

    ReportValues &values = report.values();
    values.setDataSet(QStringLiteral("T_Control"), flat);
    QVector<ReportValues::Row> organisationRows;
    for (const QVariant &o : organisations)
        organisationRows.append(o.toMap());
    values.setDataSet(QStringLiteral("organisations"), organisationRows);
    values.setVariable(QStringLiteral("Printed"), numtext::dateTime(QDateTime::currentDateTime()));
    out.m_report = std::move(report);
    return out;
}

const Report &ProtocolReport::report() const
{
    if (!m_report)
        throw Error(QStringLiteral("Ошибки в протоколе контроля отсутствуют."));
    return *m_report;
}

} // namespace zorbis
