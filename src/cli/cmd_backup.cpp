// backup: a copy of the database as "dbzorbis.zip" in a folder.
#include "cli/command.h"
#include "exchange/backup.h"

#include <QDir>
#include <QFileInfo>

namespace zorbis::cli {

namespace {

const char kUsage[] = "backup --out FOLDER";

int backup(Context &ctx)
{
    // Exactly two arguments are accepted, the first being --out; anything else prints the usage
    // and fails.
    if (ctx.args.size() != 2 || ctx.args.first() != QLatin1String("--out")) {
        ctx.err << "usage: zorbis-cli [--dir DIR] " << kUsage << Qt::endl;
        return kError;
    }
    const QString out = ctx.args.at(1);
    TerminalUi ui(ctx.err);
    // A failed backup returns kFindings rather than kError; on success the absolute archive path
    // is printed with native separators.
    if (!MakeBackup(ctx.folder, out, ui))
        return kFindings;
    ctx.out << QDir::toNativeSeparators(QFileInfo(backupArchivePath(out)).absoluteFilePath()) << Qt::endl;
    return kOk;
}

const Command registered("backup", kUsage, backup);

} // namespace

} // namespace zorbis::cli
