#pragma once

#include "control/protocol.h"
#include "db/programfolder.h"
#include "db/userinterface.h"
#include "exchange/outputoperation.h"
#include "exchange/precheck.h"

#include <QStringList>
#include <QTemporaryFile>
#include <QTextStream>
#include <memory>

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
// A command with gui set lays out documents, which needs the GUI classes; it
// runs without a screen all the same.
struct Command
{
    Command(const char *name, const char *usage, CommandFn fn, bool gui = false);
};

// Parses an organisation identifier argument; prints an error and returns false if it is not one.
bool parseId(Context &ctx, const QString &text, int &id);

// The organisation with this identifier and its head; prints
// "Организация с кодом N не найдена" and gives nullopt when there is none.
std::optional<ChosenOrganisation> knownOrganisation(Context &ctx, const Database &db, int id);

// What the window would show in a message box goes to standard error, one
// paragraph a line; questions take their default answer.
class TerminalUi : public RecordingUserInterface
{
public:
    explicit TerminalUi(QTextStream &err) : m_err(err) {}
    void message(const QString &caption, const QString &text, MessageIcon icon) override;

private:
    QTextStream &m_err;
};

// A stored text on one line: a tab or line break in it must not break the columns.
QString oneLine(QString text);

// Prints the protocol entries one a line, as a run hands them over in the
// order written: ID, Form_ID, Section_ID, STRK, Name, ERR separated by tabs.
// The run hands them over while its transaction holds the database. Where
// the output can block for as long as its reader likes (a pipe into a pager,
// a terminal), the entries go to a temporary file instead, and finish()
// copies them out after the run, so that nobody else's typing waits on it.
class ProtocolOutput
{
public:
    explicit ProtocolOutput(QTextStream &out);
    ~ProtocolOutput();
    ProtocolOutput(const ProtocolOutput &) = delete;
    ProtocolOutput &operator=(const ProtocolOutput &) = delete;

    ProtocolPrinter printer();
    // Writes what was held back; call once the run has ended.
    void finish();

private:
    QTextStream &m_out;
    std::unique_ptr<QTemporaryFile> m_spool;
    std::unique_ptr<QTextStream> m_spooled;
};

} // namespace zorbis::cli
