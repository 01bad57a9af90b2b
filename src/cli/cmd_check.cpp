// check: the control run of one organisation, its protocol on standard output.
#include "cli/command.h"
#include "control/controlrun.h"
#include "db/database.h"
#include "db/userinterface.h"

namespace zorbis::cli {

namespace {

int check(Context &ctx)
{
    if (ctx.args.size() != 1) {
        ctx.err << "usage: zorbis-cli [--dir DIR] check ORG_ID" << Qt::endl;
        return kError;
    }
    int orgId = 0;
    if (!parseId(ctx, ctx.args.first(), orgId))
        return kError;

    Database db(ctx.folder.database());
    const std::optional<ChosenOrganisation> chosen = knownOrganisation(ctx, db, orgId);
    if (!chosen)
        return kError;

    TerminalUi ui(ctx.err);
    qsizetype found = 0;
    ProtocolOutput protocol(ctx.out);
    // found receives the number of protocol entries, and the parent id comes from the organisation
    // lookup above.
    const ControlRunResult result = runControl(db, orgId, chosen->parentId, ui, protocol.printer(), found);
    // The protocol output is finished before the exit code is chosen, so it is complete even when
    // the run had no data.
    protocol.finish();
    if (result == ControlRunResult::NoData)
        return kNoData;
    // No data gives kNoData; otherwise kOk when nothing was found and kFindings for any entry.
    return found == 0 ? kOk : kFindings;
}

const Command registered("check", "check ORG_ID", check);

} // namespace

} // namespace zorbis::cli
