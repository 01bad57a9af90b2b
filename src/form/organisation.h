#pragma once

#include "db/database.h"
#include "db/programfolder.h"

#include <QVector>
#include <optional>

namespace zorbis {

// One organisation of the chooser's list (Q_INSTITUTION).
struct Organisation
{
    int id = 0;
    int parentId = 0;
    QString name;
    int image = 0;
    bool isHead() const { return id == parentId; }
};
QVector<Organisation> loadOrganisations(const Database &db);

// The organisation at which the chooser stands; its head is parentId.
struct ChosenOrganisation
{
    int id = 0;
    int parentId = 0;
};

// The chosen organisation read from T_INSTITUTION; nullopt when it is not there.
std::optional<ChosenOrganisation> findOrganisation(const Database &db, int id);

// The organisation recorded in Temp.txt (1 when the file is missing or holds
// no number), and the one the chooser opens on: that one if listed, else the
// first of the list; 0 for an empty list.
int recordedOrganisation(const ProgramFolder &folder);
int initialOrganisation(const QVector<Organisation> &list, int recorded);

// Records the current organisation: digits only, no line end.
void CurrentInst(const ProgramFolder &folder, int id);

// Writes the only organisation of a branch copy (ID 999000, PARENT_ID 0)
// under the name given, through a connection of its own that is closed
// again at once. Throws Error.
void registerBranch(const ProgramFolder &folder, const QString &name);

} // namespace zorbis
