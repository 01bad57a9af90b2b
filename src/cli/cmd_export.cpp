// export: the pre-output check and, when it passes, the output file or the branch file.
#include "app/core/startup.h"
#include "cli/command.h"
#include "db/database.h"
#include "exchange/outputoperation.h"

#include <QDir>

namespace zorbis::cli {

namespace {

const char kUsage[] = "export ORG_ID [--branch] --out FOLDER";

int exportFile(Context &ctx)
{
    bool branch = false;
    QString out;
    QStringList rest;
    // Flags may appear in any position: --branch selects the branch file, --out takes the
    // following argument, and everything else is collected. A trailing --out without a value lands
    // in rest, which leaves out empty.
    for (qsizetype i = 0; i < ctx.args.size(); ++i) {
        const QString &a = ctx.args[i];
        if (a == QLatin1String("--branch"))
            branch = true;
        else if (a == QLatin1String("--out") && i + 1 < ctx.args.size())
            out = ctx.args[++i];
        else
            rest << a;
    }
    // Exactly one positional argument, the organisation id, and a non-empty output folder are
    // required.
    if (rest.size() != 1 || out.isEmpty()) {
        ctx.err << "usage: zorbis-cli [--dir DIR] " << kUsage << Qt::endl;
        return kError;
    }
    int chosenId = 0;
    if (!parseId(ctx, rest.first(), chosenId))
        return kError;

    Database db(ctx.folder.database());
    const std::optional<ChosenOrganisation> chosen = knownOrganisation(ctx, db, chosenId);
    if (!chosen)
        return kError;

    TerminalUi ui(ctx.err);
    // The database kind is read from the open database before the operation is built.
    OutputOperation operation(db, ctx.folder, readDatabaseKind(db), ui);
    const OutputKind kind = branch ? OutputKind::BranchFile : OutputKind::FullFile;
    ProtocolOutput protocol(ctx.out);
    WrittenFile file;
    // The check runs first and the file is written only when it passes; its protocol goes to
    // standard output and is finished before the result is examined. A failed check yields
    // kFindings; on success the archive path is printed.
    const OutputCheck check = operation.checkAndWrite(kind, *chosen, out, &file, protocol.printer());
    protocol.finish();
    if (!check)
        return kFindings;
    ctx.out << QDir::toNativeSeparators(file.archivePath) << Qt::endl;
    return kOk;
}

const Command registered("export", kUsage, exportFile);

} // namespace

} // namespace zorbis::cli
