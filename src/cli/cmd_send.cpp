// send: the pre-output check, the output file in "SendData" and its upload
// to the collection server; the server's answer on standard output.
#include "app/core/startup.h"
#include "cli/command.h"
#include "db/database.h"
#include "db/programsettings.h"
#include "exchange/upload.h"

namespace zorbis::cli {

namespace {

const char kUsage[] = "send ORG_ID [--server URL]";

// Without --server, the URL comes from the program settings. The flag serverGiven tells an empty
// --server value apart from no --server at all.
int send(Context &ctx)
{
    QString server;
    bool serverGiven = false;
    QStringList rest;
    for (qsizetype i = 0; i < ctx.args.size(); ++i) {
        const QString &a = ctx.args[i];
        if (a == QLatin1String("--server") && i + 1 < ctx.args.size()) {
            server = ctx.args[++i];
            serverGiven = true;
        } else {
            rest << a;
        }
    }
    if (rest.size() != 1) {
        ctx.err << "usage: zorbis-cli [--dir DIR] " << kUsage << Qt::endl;
        return kError;
    }
    int chosenId = 0;
    if (!parseId(ctx, rest.first(), chosenId))
        return kError;
    const QUrl url = collectionUrl(serverGiven ? server : ProgramSettings(ctx.folder).collectionServer());

    Database db(ctx.folder.database());
    const std::optional<ChosenOrganisation> chosen = knownOrganisation(ctx, db, chosenId);
    if (!chosen)
        return kError;
    TerminalUi ui(ctx.err);
    OutputOperation operation(db, ctx.folder, readDatabaseKind(db), ui);
    ProtocolOutput protocol(ctx.out);
    // The check runs before anything is sent. Its entries may be held in a temporary file while
    // the run holds the database. finish() writes them out before the result is tested, so the
    // protocol is printed even when the check fails.
    const OutputCheck check = operation.check(OutputKind::FullFile, *chosen, protocol.printer());
    protocol.finish();
    // A failed check is a finding, exit 1, and nothing is sent.
    if (!check)
        return kFindings;
    const std::optional<ServerAnswer> answer =
        SendXMLtoServer(operation, ctx.folder, *chosen, url, httpLimits(ctx.folder), ui);
    // No answer at all is an error, exit 2. An answer the server did not accept is a finding, exit
    // 1.
    if (!answer)
        return kError;
    QString text = answer->text;
    // Carriage returns are dropped so the answer prints with plain line breaks.
    text.remove(QLatin1Char('\r'));
    ctx.out << text << Qt::endl;
    return answer->accepted ? kOk : kFindings;
}

const Command registered("send", kUsage, send);

} // namespace

} // namespace zorbis::cli
