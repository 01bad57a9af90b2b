/*
 * Runs the requisites, then the sections only when the form holds a filled row, into a
 * ListProtocol whose entries are returned.
 */
#include "control/livecontrol.h"

#include "control/controlrun.h"
#include "db/constants.h"

namespace zorbis {

QVector<ProtocolEntry> controlInMemory(const Database &db, int orgId, int chosenParentId)
{
    const int formId = constants::kFormId;
    ListProtocol protocol;
    CheckRequisites(db, orgId, formId, protocol);
    if (hasData(db, orgId, formId))
        checkSections(db, orgId, formId, chosenParentId, protocol);
    return std::move(protocol.entries);
}

} // namespace zorbis
