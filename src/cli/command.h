#pragma once

#include "db/programfolder.h"

#include <QStringList>
#include <QTextStream>

namespace zorbis::cli {

// Exit codes shared by the commands.
enum Exit { kOk = 0, kFindings = 1, kError = 2, kNoData = 3 };

struct Context
{
    ProgramFolder folder;
    QStringList args; // the command's own arguments, without the program, --dir and the command
    QTextStream &out;
    QTextStream &err;
};

using CommandFn = int (*)(Context &);

// Each command lives in a source of its own and registers itself here.
struct Command
{
    Command(const char *name, const char *usage, CommandFn fn);
};

// Parses an organisation identifier argument; prints an error and returns false if it is not one.
bool parseId(Context &ctx, const QString &text, int &id);

} // namespace zorbis::cli
