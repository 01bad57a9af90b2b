// restore: the database replaced by the one in a backup archive, once that
// has proved sound.
#include "cli/command.h"
#include "exchange/backup.h"

namespace zorbis::cli {

namespace {

const char kUsage[] = "restore FILE";

int restore(Context &ctx)
{
    if (ctx.args.size() != 1) {
        ctx.err << "usage: zorbis-cli [--dir DIR] " << kUsage << Qt::endl;
        return kError;
    }
    TerminalUi ui(ctx.err);
    if (RestoreBackup(ctx.folder, ctx.args.first(), ui) != RestoreResult::Restored)
        return kFindings;
    tellRestored(ui);
    return kOk;
}

const Command registered("restore", kUsage, restore);

} // namespace

} // namespace zorbis::cli
