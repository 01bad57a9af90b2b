/*
 * Reads the branch list of the head organisation's database and takes one branch's parsed file
 * into it. readBranchList and FindListFil find the file's organisation among the branches, and
 * targetHasData and the merge texts shape the question put before a change. replaceBranch or
 * addBranch then check the file, open a transaction and call Import_OU_FROM_XML. That call writes
 * the single organisation record and its data rows under IDs the caller chooses.
 */
#include "exchange/branchmerge.h"

#include "db/constants.h"
#include "db/error.h"

#include <QDateTime>
#include <QSet>

namespace zorbis {

namespace {

// %1 is the form ID, filled in by readBranchList. CheckData is 1 when the institution has at least
// one row of that form whose GR3 to GR13 sum above zero, else 0. The PARENT_ID<>ID filter drops
// any record that is its own parent.
const QString kBranchList = QStringLiteral(
    "SELECT T_INSTITUTION.ID, T_INSTITUTION.PARENT_ID, T_INSTITUTION.NAME, IIf([T_INSTITUTION].[ID] In "
    "(SELECT T_INSTITUTION.ID FROM T_INSTITUTION INNER JOIN T_DATA ON T_INSTITUTION.ID = T_DATA.ID "
    "WHERE ((([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0) AND ((T_DATA.ID_Form)=%1))"
    "GROUP BY T_INSTITUTION.ID),1,0) AS CheckData "
    "FROM T_INSTITUTION "
    "WHERE (((T_INSTITUTION.PARENT_ID)<>[ID]));");

// Whatever the file holds goes into sections the form has: a row of another
// section would be stored where no grid, check or file ever shows it.
void requireFormSections(const Database &db, const OutputFileContent &file, int organisation)
{
    // Section IDs of zero or below are never put in this set, so a file row with such a section is
    // refused.
    QSet<int> known;
    const RecordSet sections =
        db.query(QStringLiteral("SELECT ID_SECTION FROM T_SECTION WHERE ID_FORM=:ID_FORM AND ID_SECTION>0"),
                 {{QStringLiteral("ID_FORM"), constants::kFormId}});
    for (int i = 0; i < sections.count(); ++i)
        known.insert(sections.valueAt(i, 0).toInt());
    // Only rows of the given organisation are checked, the same rows Import_OU_FROM_XML stores;
    // rows of other institutions pass unchecked.
    for (const FileRow &r : file.rows)
        if (r.institutionId == organisation && !known.contains(r.section))
            throw FileFormatError(
                QStringLiteral("В файле есть данные раздела %1, которого нет в форме.").arg(r.section));
}

const FileOrganisation &onlyOrganisation(const OutputFileContent &file)
{
    // No organisation and two or more are both refused, with the count in the message.
    if (file.organisations.size() != 1)
        throw FileFormatError(
            QStringLiteral("В файле филиала должна быть одна организация, а их %1.").arg(file.organisations.size()));
    return file.organisations.first();
}

QVariant storedColumn(const QVariant &value)
{
    // A date-time goes in as text in this fixed format; every other value goes in as read.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return value;
}

} // namespace

QVector<BranchListEntry> readBranchList(const Database &db)
{
    const RecordSet rs = db.query(kBranchList.arg(constants::kFormId));
    QVector<BranchListEntry> list;
    list.reserve(rs.count());
    // Column 3 is CheckData, so hasData is true only when it is 1.
    for (int i = 0; i < rs.count(); ++i)
        list.append({rs.valueAt(i, 0).toInt(), rs.valueAt(i, 1).toInt(), rs.valueAt(i, 2).toString(),
                     rs.valueAt(i, 3).toInt() == 1});
    return list;
}

int FindListFil(const QVector<BranchListEntry> &list, int fileOrganisationId)
{
    // Linear search; with duplicate IDs the first index is returned.
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].id == fileOrganisationId)
            return int(i);
    return -1;
}

bool targetHasData(const Database &db, int id)
{
    // Unlike kBranchList this has no form filter, so a filled row of any form counts.
    const RecordSet rs = db.query(
        QStringLiteral("SELECT T_DATA.* \nFROM T_INSTITUTION INNER JOIN T_DATA ON T_INSTITUTION.ID = T_DATA.ID\n"
                       "WHERE T_INSTITUTION.ID=%1 AND "
                       "([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0;")
            .arg(id));
    return !rs.isEmpty();
}

QString merge::replaceQuestion(const QString &targetName, bool hasData, const QString &fileName)
{
    if (hasData)
        return QStringLiteral("В БД уже есть данные по: ") + targetName + QStringLiteral("\r\n") +
               QStringLiteral("Заменить его данными: ") + fileName + QStringLiteral("?");
    return QStringLiteral("Заменить в БД данные: ") + targetName + QStringLiteral("\r\n") +
           QStringLiteral("на данные: ") + fileName + QStringLiteral("?");
}

QString merge::replacedMessage(const QString &fileName) { return fileName + QStringLiteral(" заменен в БД"); }

QString merge::addedMessage(const QString &fileName) { return fileName + QStringLiteral(" добавлен в БД."); }

void Import_OU_FROM_XML(Database &db, const OutputFileContent &file, int ID_Import, int ID_PARENT_Import)
{
    const FileOrganisation &org = onlyOrganisation(file);
    const auto &columns = FileOrganisation::columns();
    QString names;
    QString marks;
    QVariantList values;
    // Builds names, marks and values in step. For three columns, marks becomes "?, ?, ?" and
    // values holds three entries. Positions 0 and 1 take ID_Import and ID_PARENT_Import in place
    // of the file's values.
    for (std::size_t c = 0; c < columns.size(); ++c) {
        names += (c ? QStringLiteral(", ") : QString()) + QString::fromLatin1(columns[c]);
        marks += c ? QStringLiteral(", ?") : QStringLiteral("?");
        if (c == 0)
            values << ID_Import;
        else if (c == 1)
            values << ID_PARENT_Import;
        else
            values << storedColumn(org.values[c]);
    }
    db.execNative(QStringLiteral("INSERT INTO T_INSTITUTION (%1) VALUES (%2)").arg(names, marks), values);

    const QString insertRow = QStringLiteral(
        "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3, GR4, GR5, GR6, GR7, GR8, GR9, GR10, GR11, "
        "GR12, GR13) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const FileRow &r : file.rows) {
        // Rows of other institutions in the file are skipped.
        if (r.institutionId != org.id())
            continue;
        QVariantList row{ID_Import, constants::kFormId, r.section, r.row, r.dicVal};
        // The statement has sixteen placeholders, five keys then GR3 to GR13, so each row is
        // expected to carry eleven values.
        for (const double v : r.values)
            row << v; // an empty cell was read as 0
        db.execNative(insertRow, row);
    }
}

void replaceBranch(Database &db, const OutputFileContent &file, int targetId, int headId)
{
    const FileOrganisation &org = onlyOrganisation(file);
    // The section check runs before the transaction opens, so a bad file throws with nothing
    // changed.
    requireFormSections(db, file, org.id());
    Transaction transaction(db);
    // The rows go with the record by the cascading relation; deleted by name
    // too, so that none survives in a database whose relation is missing.
    db.execute(QStringLiteral("DELETE FROM T_DATA WHERE ID=%1").arg(targetId));
    db.execute(QStringLiteral("DELETE FROM T_INSTITUTION WHERE ID=%1").arg(targetId));
    Import_OU_FROM_XML(db, file, targetId, headId);
    transaction.commit();
}

int addBranch(Database &db, const OutputFileContent &file, int headId)
{
    const FileOrganisation &org = onlyOrganisation(file);
    requireFormSections(db, file, org.id());
    Transaction transaction(db);
    // MAX is read inside the same transaction that inserts. On an empty table MAX is NULL, toInt
    // gives 0 and the new ID is 1; a maximum of 57 gives 58.
    const int id =
        db.queryValue(QStringLiteral("SELECT MAX(T_INSTITUTION.ID) AS [MAXID] FROM T_INSTITUTION")).toInt() + 1;
    Import_OU_FROM_XML(db, file, id, headId);
    transaction.commit();
    return id;
}

} // namespace zorbis
