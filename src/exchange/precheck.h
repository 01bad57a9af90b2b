#pragma once

#include "control/protocol.h"
#include "db/database.h"
#include "db/userinterface.h"

#include <functional>

namespace zorbis {

// Which protocol the caller shows after a refusal.
enum class ProtocolToShow { None, Chosen, All };

struct OutputCheckResult
{
    bool passed = false;
    ProtocolToShow protocol = ProtocolToShow::None;
    // After a refusal by the protocol: the report rows of the protocol to
    // show, as this check wrote them (readProtocolReport); empty when they
    // went to a printer instead.
    RecordSet written;
    explicit operator bool() const { return passed; }
};

// The checks of one organisation that the pre-output checks repeat: its
// requisites, then the control ratios of every section. Replaceable so that
// the order of the checks can be tested apart from the rules themselves.
using OrganisationCheck = std::function<void(const Database &db, int orgId, ProtocolSink &out)>;
// The one the checks below run when given none.
OrganisationCheck defaultOrganisationCheck(int chosenParentId);

// Before the branch file: the chosen organisation must have data and pass
// the control. Empties T_ERROR and writes this check's entries in one
// transaction; a refusal is told through ui and names the protocol of the
// chosen organisation.
OutputCheckResult CheckOutputXMLforFIL(Database &db, int chosenId, int chosenParentId, UserInterface &ui,
                                       const OrganisationCheck &check = {}, const ProtocolPrinter &printer = {});

// Before the full output file: the head organisation must have data in every
// required section, and every organisation the file will hold must pass the
// control. A refusal names the protocol of all organisations.
OutputCheckResult CheckOutputXML(Database &db, int chosenParentId, UserInterface &ui,
                                 const OrganisationCheck &check = {}, const ProtocolPrinter &printer = {});

} // namespace zorbis
