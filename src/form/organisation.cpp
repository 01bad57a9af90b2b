/*
 * Reads the organisation list and the chosen organisation from the database, and keeps the current
 * organisation between runs in the program folder's temp file. recordedOrganisation reads that
 * number back and initialOrganisation checks it against the loaded list. CurrentInst writes the
 * current number, and registerBranch inserts the single organisation row of a branch copy.
 */
#include "form/organisation.h"

#include "db/constants.h"
#include "db/error.h"

#include <QFile>
#include <QSaveFile>

namespace zorbis {

QVector<Organisation> loadOrganisations(const Database &db)
{
    const RecordSet rs = db.openQuery(QStringLiteral("Q_INSTITUTION"));
    QVector<Organisation> list;
    list.reserve(rs.count());
    // The "iii" column of Q_INSTITUTION fills Organisation::image.
    for (int i = 0; i < rs.count(); ++i)
        list.append({rs.valueAt(i, QStringLiteral("ID")).toInt(), rs.valueAt(i, QStringLiteral("PARENT_ID")).toInt(),
                     rs.valueAt(i, QStringLiteral("NAME")).toString(), rs.valueAt(i, QStringLiteral("iii")).toInt()});
    return list;
}

int recordedOrganisation(const ProgramFolder &folder)
{
    // Only the first line is read, as Latin-1 digits. A missing file, an empty one or a non-number
    // all give 1.
    QFile f(folder.tempFile());
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    bool ok = false;
    const int id = QString::fromLatin1(f.readLine()).trimmed().toInt(&ok);
    return ok ? id : 1;
}

int initialOrganisation(const QVector<Organisation> &list, int recorded)
{
    // A recorded id that is not in the list falls back to the list's first entry.
    for (const Organisation &o : list)
        if (o.id == recorded)
            return o.id;
    return list.isEmpty() ? 0 : list.first().id;
}

void CurrentInst(const ProgramFolder &folder, int id)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so an error
    // leaves the previous record in place. The thrown Error names the file and the reason.
    QSaveFile f(folder.tempFile());
    if (!f.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("%1: %2").arg(folder.tempFile(), f.errorString()));
    f.write(QByteArray::number(id));
    if (!f.commit())
        throw Error(QStringLiteral("%1: %2").arg(folder.tempFile(), f.errorString()));
}

void registerBranch(const ProgramFolder &folder, const QString &name)
{
    // A Database of its own, opened on the folder's database file, so the insert does not go
    // through any connection the caller holds.
    Database db(folder.database());
    db.execute(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (:ID, :PARENT_ID, :NAME)"),
               {{QStringLiteral("ID"), constants::kBranchOwnId},
                {QStringLiteral("PARENT_ID"), constants::kBranchOwnParentId},
                {QStringLiteral("NAME"), name}});
}

std::optional<ChosenOrganisation> findOrganisation(const Database &db, int id)
{
    const QVariant parent =
        db.queryValue(QStringLiteral("SELECT PARENT_ID FROM T_INSTITUTION WHERE ID=:ID"), {{QStringLiteral("ID"), id}});
    // An invalid result means no T_INSTITUTION row has this ID.
    if (!parent.isValid())
        return std::nullopt;
    return ChosenOrganisation{id, parent.toInt()};
}

} // namespace zorbis
