// print: the blank, filled or consolidated form written as PDF, ODT or text.
#include "cli/command.h"
#include "db/database.h"
#include "db/error.h"
#include "reports/printform.h"
#include "reports/reportexport.h"

#include <QDir>
#include <QFileInfo>
#include <QTextDocument>

namespace zorbis::cli {

namespace {

const char kUsage[] = "print ORG_ID [--blank | --consolidated] --out FILE";

// The last of --blank and --consolidated sets the kind. Kinds counts every occurrence, so giving
// both, or one of them twice, is a usage error.
int print(Context &ctx)
{
    PrintForm::Kind kind = PrintForm::Kind::Filled;
    int kinds = 0;
    QString out;
    QStringList rest;
    for (qsizetype i = 0; i < ctx.args.size(); ++i) {
        const QString &a = ctx.args[i];
        if (a == QLatin1String("--blank")) {
            kind = PrintForm::Kind::Blank;
            ++kinds;
        } else if (a == QLatin1String("--consolidated")) {
            kind = PrintForm::Kind::Consolidated;
            ++kinds;
        } else if (a == QLatin1String("--out") && i + 1 < ctx.args.size()) {
            out = ctx.args[++i];
        } else {
            rest << a;
        }
    }
    if (rest.size() != 1 || out.isEmpty() || kinds > 1) {
        ctx.err << "usage: zorbis-cli [--dir DIR] " << kUsage << Qt::endl;
        return kError;
    }
    int orgId = 0;
    if (!parseId(ctx, rest.first(), orgId))
        return kError;

    const Database db(ctx.folder.database());
    const std::optional<ChosenOrganisation> chosen = knownOrganisation(ctx, db, orgId);
    if (!chosen)
        return kError;
    const std::unique_ptr<QTextDocument> doc =
        PrintForm::document(PrintForm::prepare(db, ctx.folder, kind, orgId, chosen->parentId));
    exportByExtension(*doc, out);
    // The absolute path is printed so a script learns where the file went, even from a relative
    // --out.
    ctx.out << QDir::toNativeSeparators(QFileInfo(out).absoluteFilePath()) << Qt::endl;
    return kOk;
}

// The last argument makes main create a QGuiApplication, which the QTextDocument layout needs.
const Command registered("print", kUsage, print, true);

} // namespace

} // namespace zorbis::cli
