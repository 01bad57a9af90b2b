#include "control/controlrun.h"

#include "control/controldataset.h"
#include "control/proverka.h"
#include "db/constants.h"
#include "db/databasecheck.h"

#include <array>

namespace zorbis {

namespace {

bool allDigits(const QString &code)
{
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

int digit(const QString &code, int i) { return code.at(i).unicode() - '0'; }

// Only organisations of a region that validates codes (SortingAZ below 100)
// and whose data rows of any form add up to more than 0 are checked. Both
// statements run as kept engine statements, once per organisation in a
// check of many. The requisites were first read as a join of T_REGION,
// T_INSTITUTION and T_DATA grouped by the organisation, whose sort cost more
// than the sum; the region's key is unique, so the rows are the same.
#define ZORBIS_REQUISITES                                                                                              \
    "SELECT T_INSTITUTION.ID, T_INSTITUTION.OKPO, T_INSTITUTION.INN, T_INSTITUTION.KPP, T_INSTITUTION.OGRN "           \
    "FROM T_INSTITUTION WHERE T_INSTITUTION.ID=:ID "                                                                   \
    "AND EXISTS (SELECT 1 FROM T_REGION WHERE T_REGION.TER = T_INSTITUTION.TER AND T_REGION.SortingAZ < 100)"
const char kRequisitesQuery[] = ZORBIS_REQUISITES
    " AND (SELECT Sum([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13]) "
    "FROM T_DATA WHERE T_DATA.ID = T_INSTITUTION.ID) > 0;";
// The same when the data are known to add up to more than 0.
const char kRequisitesOfAddingUpQuery[] = ZORBIS_REQUISITES ";";
#undef ZORBIS_REQUISITES
// Rows of another form, which a form's data set does not hold.
const char kOtherFormsQuery[] = "SELECT 1 FROM T_DATA WHERE ID=:ID AND ID_FORM<>:ID_FORM LIMIT 1;";

// Only whether a row exists matters, so the first one ends the search.
const char kHasDataQuery[] = "SELECT 1 FROM T_DATA "
                             "WHERE ID=:ID AND ID_FORM=:ID_FORM AND "
                             "([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0 "
                             "LIMIT 1;";

struct Requisite
{
    int column; // in the requisites statement: ID, OKPO, INN, KPP, OGRN
    int strk;
    bool (*valid)(const QString &);
    const char *missingName;
    const char *missingErr;
    const char *invalidName;
};

// In the order the protocol lists them.
const std::array<Requisite, 4> kRequisites{{
    {2, 1, CheckINN, "Код ИНН", "Не заполнено поле ИНН в реквизитах организации",
     "Некорректное значение ИНН в реквизитах организации"},
    {3, 2, CheckKPP, "Код КПП", "Не заполнено поле КПП в реквизитах организации",
     "Некорректное значение КПП в реквизитах организации"},
    {1, 3, CheckOKPO, "Код ОКПО", "Не заполнено поле ОКПО в реквизитах организации",
     "Некорректное значение ОКПО в реквизитах организации"},
    {4, 4, CheckOGRN, "Код ОГРН", "Не заполнено поле ОГРН в реквизитах организации",
     "Некорректное значение ОГРН в реквизитах организации"},
}};

} // namespace

bool CheckOKPO(const QString &code)
{
    if (code.size() != 8 || !allDigits(code))
        return false;
    int s1 = 0;
    int s2 = 0;
    for (int i = 0; i < 7; ++i) {
        s1 += (i + 1) * digit(code, i);
        s2 += (i + 3) * digit(code, i);
    }
    int r = s1 % 11;
    if (r > 9) {
        r = s2 % 11;
        if (r == 10)
            r = 0;
    }
    return digit(code, 7) == r;
}

bool CheckINN(const QString &code)
{
    static constexpr std::array<int, 10> weights{2, 4, 10, 3, 5, 9, 4, 6, 8, 0};
    if (code.size() != 10 || !allDigits(code))
        return false;
    int s = 0;
    for (int i = 0; i < 10; ++i)
        s += digit(code, i) * weights[std::size_t(i)];
    int r = s % 11;
    if (r > 9)
        r = r % 10;
    return digit(code, 9) == r;
}

bool CheckKPP(const QString &code) { return code.size() == 9; }

bool CheckOGRN(const QString &code)
{
    // Anything but digits (a typed space, say) makes the code invalid rather
    // than turning into some number.
    if (code.size() != 13 || !allDigits(code))
        return false;
    const qint64 n = code.left(12).toLongLong();
    int r = int(n % 11);
    if (r > 9)
        r -= 10;
    return digit(code, 12) == r;
}

namespace {

void checkRequisites(const Database &db, const char *query, int orgId, int formId, ProtocolSink &out)
{
    Statement st = db.prepare(query);
    st.bind(1, orgId);
    while (st.next()) {
        for (const Requisite &r : kRequisites) {
            const int col = r.column;
            ProtocolEntry e;
            e.id = orgId;
            e.formId = formId;
            e.sectionId = 0;
            e.strk = r.strk;
            if (st.isNull(col)) {
                e.name = QString::fromUtf8(r.missingName);
                e.err = QString::fromUtf8(r.missingErr);
            } else {
                // The code columns hold text: the engine turns any number
                // written into them into its text.
                const QString value = st.text(col);
                if (r.valid(value))
                    continue;
                e.name = QString::fromUtf8(r.invalidName);
                e.err = value;
            }
            out.append(e);
        }
    }
}

} // namespace

void CheckRequisites(const Database &db, int orgId, int formId, ProtocolSink &out)
{
    checkRequisites(db, kRequisitesQuery, orgId, formId, out);
}

void CheckRequisites(const Database &db, int orgId, int formId, const ControlDataSet &data, ProtocolSink &out)
{
    const std::optional<bool> addsUp = data.rowsAddUpAboveZero();
    if (addsUp) {
        Statement other = db.prepare(kOtherFormsQuery);
        other.bind(1, orgId).bind(2, formId);
        if (!other.next()) {
            if (*addsUp)
                checkRequisites(db, kRequisitesOfAddingUpQuery, orgId, formId, out);
            return;
        }
    }
    checkRequisites(db, kRequisitesQuery, orgId, formId, out);
}

bool hasData(const Database &db, int orgId, int formId)
{
    Statement st = db.prepare(kHasDataQuery);
    st.bind(1, orgId).bind(2, formId);
    return st.next();
}

void checkSections(const ControlDataSet &data, int orgId, int formId, int chosenParentId, ProtocolSink &out)
{
    const QString orgIdText = QString::number(orgId);
    for (int section = constants::kFirstSection; section <= constants::kLastSection; ++section)
        Proverka(data, orgIdText, formId, section, chosenParentId, out);
}

void checkSections(const Database &db, int orgId, int formId, int chosenParentId, ProtocolSink &out)
{
    checkSections(ControlDataSet::load(db, orgId, formId), orgId, formId, chosenParentId, out);
}

void checkOrganisation(const Database &db, int orgId, int formId, int chosenParentId, ProtocolSink &out)
{
    // One read of the rows serves both: the requisites ask whether they add
    // up to more than 0, the sections check them.
    const ControlDataSet data = ControlDataSet::load(db, orgId, formId);
    CheckRequisites(db, orgId, formId, data, out);
    checkSections(data, orgId, formId, chosenParentId, out);
}

namespace {

// take runs inside the run's transaction, after the entries are written,
// unless the organisation has no data.
ControlRunResult runControl(Database &db, int chosenId, int chosenParentId, UserInterface &ui,
                            const std::function<void(qsizetype written)> &take)
{
    const int formId = constants::kFormId;
    checkFormDatabase(db, formId);
    bool noData = false;
    replaceProtocol(
        db,
        [&](ProtocolSink &protocol) {
            CheckRequisites(db, chosenId, formId, protocol);
            noData = !hasData(db, chosenId, formId);
            if (!noData)
                checkSections(db, chosenId, formId, chosenParentId, protocol);
        },
        [&](qsizetype entries) {
            if (!noData)
                take(entries);
        });
    if (noData) {
        ui.message(QStringLiteral("Ошибка"),
                   QStringLiteral("Невозможно провести проверку по формулам контроля, т.к.\r\n"
                                  "отсутствуют данные по выбранной образовательной организации."),
                   MessageIcon::Warning);
        return ControlRunResult::NoData;
    }
    return ControlRunResult::Done;
}

} // namespace

ControlRunResult runControl(Database &db, int chosenId, int chosenParentId, UserInterface &ui, RecordSet *written)
{
    return runControl(db, chosenId, chosenParentId, ui, [&](qsizetype) {
        if (written)
            *written = readProtocolReport(db, chosenId);
    });
}

ControlRunResult runControl(Database &db, int chosenId, int chosenParentId, UserInterface &ui,
                            const ProtocolPrinter &printer, qsizetype &found)
{
    found = 0;
    return runControl(db, chosenId, chosenParentId, ui, [&](qsizetype entries) {
        found = entries;
        if (entries > 0)
            forEachWrittenEntry(db, chosenId, printer);
    });
}

} // namespace zorbis
