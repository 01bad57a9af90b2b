// hash: the data hash of an organisation, or of a head organisation with its branches.
#include "cli/command.h"
#include "db/database.h"
#include "db/constants.h"
#include "db/databasecheck.h"
#include "exchange/datahash.h"

namespace zorbis::cli {

namespace {

const char kUsage[] = "hash ORG_ID [--consolidated] [--text]";

// Options may stand anywhere among the arguments. Exactly one other argument, the organisation's
// identifier, must remain, so "hash 5 --text" and "hash --text 5" are the same call.
int hash(Context &ctx)
{
    bool consolidated = false;
    bool text = false;
    QStringList rest;
    for (const QString &a : ctx.args) {
        if (a == QLatin1String("--consolidated"))
            consolidated = true;
        else if (a == QLatin1String("--text"))
            text = true;
        else
            rest << a;
    }
    if (rest.size() != 1) {
        ctx.err << "usage: zorbis-cli [--dir DIR] " << kUsage << Qt::endl;
        return kError;
    }
    int orgId = 0;
    if (!parseId(ctx, rest.first(), orgId))
        return kError;

    const Database db(ctx.folder.database());
    checkFormDatabase(db, constants::kFormId);
    if (!knownOrganisation(ctx, db, orgId))
        return kError;
    const QString data = GetHash(db, orgId, consolidated);
    // With --text the data itself is printed; otherwise only what MD5 makes of it. Either way it
    // is one line on standard output.
    ctx.out << (text ? data : MD5(data)) << Qt::endl;
    return kOk;
}

// Registering during static initialisation puts "hash" in the command table before main looks it
// up.
const Command registered("hash", kUsage, hash);

} // namespace

} // namespace zorbis::cli
