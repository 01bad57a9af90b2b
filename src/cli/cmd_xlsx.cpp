// xlsx: the form of one organisation as an XLSX workbook.
#include "cli/command.h"
#include "db/database.h"
#include "reports/formworkbook.h"

#include <QDir>
#include <QFileInfo>

namespace zorbis::cli {

namespace {

const char kUsage[] = "xlsx ORG_ID --out FILE";

// --out may come before or after the identifier. A trailing --out without a value stays in rest,
// which then holds two arguments and leads to the usage message.
int xlsx(Context &ctx)
{
    QString out;
    QStringList rest;
    for (qsizetype i = 0; i < ctx.args.size(); ++i) {
        if (ctx.args[i] == QLatin1String("--out") && i + 1 < ctx.args.size())
            out = ctx.args[++i];
        else
            rest << ctx.args[i];
    }
    if (rest.size() != 1 || out.isEmpty()) {
        ctx.err << "usage: zorbis-cli [--dir DIR] " << kUsage << Qt::endl;
        return kError;
    }
    int orgId = 0;
    if (!parseId(ctx, rest.first(), orgId))
        return kError;
    Database db(ctx.folder.database());
    if (!knownOrganisation(ctx, db, orgId))
        return kError;
    // The printed absolute path tells a script where the workbook went. For example, out.xlsx
    // given from /tmp prints /tmp/out.xlsx.
    writeFormWorkbook(db, orgId, out);
    ctx.out << QDir::toNativeSeparators(QFileInfo(out).absoluteFilePath()) << Qt::endl;
    return kOk;
}

const Command registered("xlsx", kUsage, xlsx);

} // namespace

} // namespace zorbis::cli
