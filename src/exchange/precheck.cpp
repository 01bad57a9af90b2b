/*
 * Implements the pre-output checks for the branch file and the full file. Each verifies the form
 * database and its integrity, then refuses with a warning message when the organisation has no
 * data; the full-file check also refuses while a required section of the head has no filled row.
 * Otherwise the organisation check runs inside replaceProtocol, whose callback gets the entry
 * count and, for a non-zero count, prints or copies this run's entries through takeProtocol. A
 * count of zero passes; any other count refuses with the protocol to show.
 */
#include "exchange/precheck.h"

#include "control/controlrun.h"
#include "db/constants.h"
#include "db/databasecheck.h"
#include "exchange/organisations.h"

namespace zorbis {

namespace {

const QString kCaption = QStringLiteral("Сообщение");

const QString kBranchNoData =
    QStringLiteral("Данные для головной образовательной организации не формируются.\n\rОтсутствуют данные по филиалу.");
const QString kBranchFindings = QStringLiteral(
    "Данные для головной образовательной организации не формируются.\n\rНаличие ошибок в протоколе контроля.");
const QString kHeadNoData =
    QStringLiteral("Выходной файл не формируется.\n\rОтсутствуют данные по головной образовательной организации.");
const QString kSectionsMissing = QStringLiteral(
    "Выходной файл не формируется.\n\rНе заполнены следующие разделы по головной образовательной организации:\n\r");
const QString kFindings = QStringLiteral("Выходной файл не формируется.\n\rНаличие ошибок в протоколе контроля.");

// An empty OrganisationCheck falls back to the default check bound to the chosen parent.
OrganisationCheck orDefault(const OrganisationCheck &check, int chosenParentId)
{
    return check ? check : defaultOrganisationCheck(chosenParentId);
}

OutputCheckResult passed()
{
    OutputCheckResult result;
    result.passed = true;
    return result;
}

// Every refusal shows its text as a warning and returns passed false with the protocol the caller
// should show.
OutputCheckResult refuse(UserInterface &ui, const QString &text, ProtocolToShow protocol)
{
    ui.message(kCaption, text, MessageIcon::Warning);
    OutputCheckResult refused;
    refused.protocol = protocol;
    return refused;
}

// Short names of the required sections in which the head organisation has
// no filled row, in section order.
QStringList emptyRequiredSections(const Database &db, int head)
{
    // Lists the sections of the form marked InRep=1 that have no T_DATA row of the head whose
    // GR3..GR13 sum exceeds 0; a section whose rows all sum to 0 counts as empty.
    const QString form = QString::number(constants::kFormId);
    const RecordSet rs =
        db.query(QStringLiteral("SELECT T_SECTION.ID_SECTION, T_SECTION.NAME_SHORT\n"
                                "FROM T_SECTION\n"
                                "WHERE (((T_SECTION.ID_FORM)=%1) AND ((T_SECTION.InRep)=1) AND ((T_SECTION.ID_SECTION) "
                                "Not In (SELECT T_DATA.ID_Section \n"
                                "FROM T_INSTITUTION INNER JOIN T_DATA ON T_INSTITUTION.ID = T_DATA.ID\n"
                                "WHERE (((T_DATA.ID_Form)=%1) AND ((T_INSTITUTION.ID)=%2) AND\n"
                                "(([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0))\n"
                                "GROUP BY T_DATA.ID_Section)))\n"
                                "ORDER BY T_SECTION.ID_SECTION;")
                     .arg(form, QString::number(head)));
    QStringList names;
    for (int i = 0; i < rs.count(); ++i)
        names << rs.valueAt(i, 1).toString();
    return names;
}

// This check's protocol: printed while the transaction holds it, or kept as
// its report reads it.
void takeProtocol(const Database &db, int orgId, const ProtocolPrinter &printer, RecordSet *written)
{
    // With a printer the entries are printed while the transaction holds them and *written stays
    // empty; otherwise the report is read into *written.
    if (printer)
        forEachWrittenEntry(db, orgId, printer);
    else
        *written = readProtocolReport(db, orgId);
}

} // namespace

OrganisationCheck defaultOrganisationCheck(int chosenParentId)
{
    // chosenParentId is captured by value, so the check stays usable after this call returns.
    return [chosenParentId](const Database &db, int orgId, ProtocolSink &out) {
        checkOrganisation(db, orgId, constants::kFormId, chosenParentId, out);
    };
}

OutputCheckResult CheckOutputXMLforFIL(Database &db, int chosenId, int chosenParentId, UserInterface &ui,
                                       const OrganisationCheck &check, const ProtocolPrinter &printer)
{
    checkFormDatabase(db, constants::kFormId);
    checkDatabaseIntact(db);
    // No check runs for a branch without data, so there is no protocol to show.
    if (organisationsWithData(db, chosenId).isEmpty())
        return refuse(ui, kBranchNoData, ProtocolToShow::None);

    RecordSet written;
    const OrganisationCheck run = orDefault(check, chosenParentId);
    // The callback takes the protocol only when the run wrote entries, so a passing check reads
    // nothing.
    const qsizetype found = replaceProtocol(
        db, [&](ProtocolSink &protocol) { run(db, chosenId, protocol); },
        [&](qsizetype entries) {
            if (entries > 0)
                takeProtocol(db, chosenId, printer, &written);
        });
    // Zero entries passes, and the empty written set is not returned.
    if (found == 0)
        return passed();

    // The refusal points the panel at the chosen organisation's protocol.
    OutputCheckResult result = refuse(ui, kBranchFindings, ProtocolToShow::Chosen);
    result.written = std::move(written);
    return result;
}

OutputCheckResult CheckOutputXML(Database &db, int chosenParentId, UserInterface &ui, const OrganisationCheck &check,
                                 const ProtocolPrinter &printer)
{
    checkFormDatabase(db, constants::kFormId);
    checkDatabaseIntact(db);
    if (organisationsWithData(db, chosenParentId).isEmpty())
        return refuse(ui, kHeadNoData, ProtocolToShow::None);

    // The missing sections are appended to the message joined by commas; sections A and B give a
    // text ending "A, B".
    const QStringList missing = emptyRequiredSections(db, chosenParentId);
    if (!missing.isEmpty())
        return refuse(ui, kSectionsMissing + missing.join(QStringLiteral(", ")), ProtocolToShow::None);

    RecordSet written;
    const OrganisationCheck run = orDefault(check, chosenParentId);
    const auto checkAll = [&](ProtocolSink &protocol) {
        // The organisations checked are exactly those the file will hold.
        const QVector<int> organisations = organisationsWithData(db);
        const QString progressText = QStringLiteral("Проверка данных организаций");
        for (int i = 0; i < organisations.size(); ++i) {
            // Progress is reported as i of n before each organisation and n of n once all are
            // done.
            ui.progress(progressText, i, int(organisations.size()));
            run(db, organisations[i], protocol);
        }
        ui.progress(progressText, int(organisations.size()), int(organisations.size()));
    };
    const qsizetype found = replaceProtocol(db, checkAll, [&](qsizetype entries) {
        if (entries > 0)
            takeProtocol(db, -1, printer, &written);
    });
    if (found == 0)
        return passed();

    // Findings may belong to any organisation checked, so the whole protocol is shown.
    OutputCheckResult result = refuse(ui, kFindings, ProtocolToShow::All);
    result.written = std::move(written);
    return result;
}

} // namespace zorbis
