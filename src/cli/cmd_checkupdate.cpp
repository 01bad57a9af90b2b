// check-update: asks the update server whether a newer version exists.
#include "cli/command.h"
#include "db/programsettings.h"
#include "exchange/updatecheck.h"
#include "exchange/upload.h"

namespace zorbis::cli {

namespace {

const char kUsage[] = "check-update [--server URL]";

int checkUpdate(Context &ctx)
{
    // The server from the program settings is used unless the arguments are exactly "--server
    // URL"; any other non-empty argument list prints the usage.
    QString server = ProgramSettings(ctx.folder).updateServer();
    if (ctx.args.size() == 2 && ctx.args.first() == QLatin1String("--server")) {
        server = ctx.args.at(1);
    } else if (!ctx.args.isEmpty()) {
        ctx.err << "usage: zorbis-cli [--dir DIR] " << kUsage << Qt::endl;
        return kError;
    }
    TerminalUi ui(ctx.err);
    const std::optional<UpdateReply> reply = requestUpdate(updateUrl(server), httpLimits(ctx.folder), ui);
    // An absent reply ends the command with kError without further output here.
    if (!reply)
        return kError;
    // Code 0 means the installed version is current (kOk), and 1 means a newer version at the
    // given location (kFindings). Code 2 is an error reported by the server, and it and any
    // unknown code exit with kError and a message on standard error.
    switch (reply->code) {
    case 0: ctx.out << "Установлена последняя версия " << programVersion() << Qt::endl; return kOk;
    case 1: ctx.out << "Доступна новая версия: " << reply->location << Qt::endl; return kFindings;
    case 2: ctx.err << "Сервер обновлений сообщил об ошибке проверки" << Qt::endl; return kError;
    default: ctx.err << "Сервер обновлений ответил неизвестным кодом " << reply->code << Qt::endl; return kError;
    }
}

const Command registered("check-update", kUsage, checkUpdate);

} // namespace

} // namespace zorbis::cli
