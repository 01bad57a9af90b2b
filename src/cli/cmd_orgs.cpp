// orgs: the organisation list, importing it first on a head copy's first start.
#include "app/core/startup.h"
#include "cli/command.h"
#include "form/organisation.h"

namespace zorbis::cli {

namespace {

int orgs(Context &ctx)
{
    if (!ctx.args.isEmpty()) {
        ctx.err << "orgs: лишние аргументы" << Qt::endl;
        return kError;
    }
    TerminalUi ui(ctx.err);
    if (startup(ctx.folder, ui) == FirstWindow::None)
        return kError;
    const Database db(ctx.folder.database());
    for (const Organisation &o : loadOrganisations(db))
        ctx.out << o.id << '\t' << o.parentId << '\t' << oneLine(o.name) << '\n';
    ctx.out.flush();
    return kOk;
}

const Command registered("orgs", "orgs", orgs);

} // namespace

} // namespace zorbis::cli
