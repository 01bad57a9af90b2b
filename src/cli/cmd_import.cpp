// import: values of one organisation from a CSV file, all or nothing stored
// in one transaction; the refused lines are listed.
#include "cli/command.h"
#include "db/database.h"
#include "exchange/valueimport.h"

namespace zorbis::cli {

namespace {

const char kUsage[] = "import ORG_ID FILE.csv";

int importValues(Context &ctx)
{
    if (ctx.args.size() != 2) {
        ctx.err << "usage: zorbis-cli [--dir DIR] " << kUsage << Qt::endl;
        return kError;
    }
    int orgId = 0;
    if (!parseId(ctx, ctx.args.first(), orgId))
        return kError;
    Database db(ctx.folder.database());
    if (!knownOrganisation(ctx, db, orgId))
        return kError;
    const ValueImport::Result result = ValueImport::importFile(db, orgId, ctx.args[1]);
    // Every refused line, however many: a script may want them all.
    ctx.out << result.summary(int(result.refused.size())) << Qt::endl;
    return result.refused.isEmpty() ? kOk : kFindings;
}

const Command registered("import", kUsage, importValues);

} // namespace

} // namespace zorbis::cli
