// export: the pre-output check and, when it passes, the output file or the branch file.
#include "app/core/startup.h"
#include "cli/command.h"
#include "control/protocol.h"
#include "db/database.h"
#include "exchange/outputfile.h"
#include "exchange/precheck.h"

#include <QDir>
#include <QFileInfo>

namespace zorbis::cli {

namespace {

const char kUsage[] = "export ORG_ID [--branch] --out FOLDER";



int exportFile(Context &ctx)
{
    bool branch = false;
    QString out;
    QStringList rest;
    for (qsizetype i = 0; i < ctx.args.size(); ++i) {
        const QString &a = ctx.args[i];
        if (a == QLatin1String("--branch"))
            branch = true;
        else if (a == QLatin1String("--out") && i + 1 < ctx.args.size())
            out = ctx.args[++i];
        else
            rest << a;
    }
    if (rest.size() != 1 || out.isEmpty()) {
        ctx.err << "usage: zorbis-cli [--dir DIR] " << kUsage << Qt::endl;
        return kError;
    }
    int chosenId = 0;
    if (!parseId(ctx, rest.first(), chosenId))
        return kError;

    Database db(ctx.folder.database());
    const QVariant parent = db.scalar(QStringLiteral("SELECT PARENT_ID FROM T_INSTITUTION WHERE ID=:ID"),
                                      {{QStringLiteral("ID"), chosenId}});
    if (!parent.isValid()) {
        ctx.err << "Организация с кодом " << chosenId << " не найдена" << Qt::endl;
        return kError;
    }
    const int chosenParentId = parent.toInt();

    TerminalUi ui(ctx.err);
    const OutputCheckResult check = branch ? CheckOutputXMLforFIL(db, chosenId, chosenParentId, ui)
                                           : CheckOutputXML(db, chosenParentId, ui);
    if (!check) {
        printProtocol(ctx.out, protocolEntries(check.written));
        return kFindings;
    }

    if (!QDir().mkpath(out)) {
        ctx.err << "Не удается создать папку " << QDir::toNativeSeparators(out) << Qt::endl;
        return kError;
    }
    const int kind = readDatabaseKind(db);
    const QString base = branch ? CreateOutputXMLforFIL(db, chosenId, kind, out)
                                : CreateOutputXML(db, chosenParentId, kind, out);
    ctx.out << QDir::toNativeSeparators(QFileInfo(outputArchivePath(out, base)).absoluteFilePath()) << Qt::endl;
    return kOk;
}

const Command registered("export", kUsage, exportFile);

} // namespace

} // namespace zorbis::cli
