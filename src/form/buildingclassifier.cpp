/*
 * Two database calls for the buildings section. availableBuildings runs the stored query
 * Q_DIC_Building_UP with organisation, form, section and row group; addBuilding inserts a T_DATA
 * row that holds only its key fields.
 */
#include "form/buildingclassifier.h"

#include "db/constants.h"

namespace zorbis {

RecordSet availableBuildings(const Database &db, int formId, int orgId, int row)
{
    return db.openQuery(QStringLiteral("Q_DIC_Building_UP"), {orgId, formId, constants::kBuildingsSection, row});
}

void addBuilding(Database &db, int formId, int orgId, int row, int dicVal)
{
    db.execute(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val) "
                              "VALUES (:ID, :ID_FORM, :ID_SECTION, :ID_ROW, :Dic_Val)"),
               {{QStringLiteral("ID"), orgId},
                {QStringLiteral("ID_FORM"), formId},
                {QStringLiteral("ID_SECTION"), constants::kBuildingsSection},
                {QStringLiteral("ID_ROW"), row},
                {QStringLiteral("Dic_Val"), dicVal}});
}

} // namespace zorbis
