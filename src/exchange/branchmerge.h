#pragma once

#include "db/database.h"
#include "exchange/outputfilereader.h"

#include <QString>
#include <QVector>

namespace zorbis {

// Taking a branch's file into the head organisation's copy: the branch's
// record and data rows are replaced by the file's. Each replacement runs in
// one transaction, so a failure anywhere leaves the database as it was.

// One row of the database's branch list (T_OU_FROM_DB).
struct BranchListEntry
{
    int id = 0;
    int parentId = 0;
    QString name;
    bool hasData = false; // a filled row of the form
};

// Every branch of the database (PARENT_ID differs from ID), in ID order.
QVector<BranchListEntry> readBranchList(const Database &db);
// The branch whose ID is the file organisation's: its index, -1 for none.
int FindListFil(const QVector<BranchListEntry> &list, int fileOrganisationId);
// Whether the target has a filled row (in any form).
bool targetHasData(const Database &db, int id);

// Texts of the merge.
namespace merge {
inline const QString kNoBranches =
    QStringLiteral("Невозможно загрузить информацию филиала.\n\rВ программе для головной образовательной организации "
                   "филиалы отсутствуют.");
inline const QString kNotAmongBranches =
    QStringLiteral("Невозможно загрузить информацию филиала.\n\rВ программе для головной образовательной организации "
                   "данный филиал отсутствует.");
QString replaceQuestion(const QString &targetName, bool targetHasData, const QString &fileName);
QString replacedMessage(const QString &fileName);
QString addedMessage(const QString &fileName);
} // namespace merge

// Stores the file's organisation under ID_Import with PARENT_ID =
// ID_PARENT_Import (the file's own ID and PARENT_ID are not used) and its
// data rows, empty cells as 0. Runs inside the caller's transaction.
void Import_OU_FROM_XML(Database &db, const OutputFileContent &file, int ID_Import, int ID_PARENT_Import);

// Deletes the target's record and rows and imports the file's organisation
// in their place under the target's ID, the head organisation as parent.
void replaceBranch(Database &db, const OutputFileContent &file, int targetId, int headId);
// Imports the file's organisation as a new branch of headId with the next
// free ID, which it returns.
int addBranch(Database &db, const OutputFileContent &file, int headId);

} // namespace zorbis
