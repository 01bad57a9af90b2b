// zorbis-cli: the program's operations without windows, over the same modules.
#include "app/core/userprogramfolder.h"
#include "cli/command.h"
#include "db/error.h"
#include "db/version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QMap>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace zorbis::cli {

namespace {

// A command's registration holds its usage line for the help text, the function that gets the
// Context, and whether it needs a QGuiApplication.
struct Entry
{
    QString usage;
    CommandFn fn;
    bool gui = false;
};

// A function-local static is built on first call. Commands registering from static initialisers in
// other sources therefore never find it unconstructed, whatever order those sources initialise in.
QMap<QString, Entry> &registry()
{
    static QMap<QString, Entry> commands;
    return commands;
}

} // namespace

Command::Command(const char *name, const char *usage, CommandFn fn, bool gui)
{
    // A second registration under the same name replaces the first, as QMap::insert does.
    registry().insert(QString::fromLatin1(name), {QString::fromUtf8(usage), fn, gui});
}

// Whether the command named on the command line (past "--dir DIR") needs the GUI classes.
bool needsGui(int argc, char **argv)
{
    // This runs before any application object exists, so it reads the raw argv. It skips "--dir"
    // and its value and asks about the first other word, so "--dir /x print 5" finds print and
    // gives true. An unknown word, or "--version", gives a default Entry with gui false.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--dir") == 0) {
            ++i;
            continue;
        }
        return registry().value(QString::fromLocal8Bit(argv[i])).gui;
    }
    return false;
}

bool parseId(Context &ctx, const QString &text, int &id)
{
    bool ok = false;
    // The ok flag alone decides success. Text that is not an integer, such as "12a" or an empty
    // string, fails with the message below.
    id = text.toInt(&ok);
    if (!ok)
        ctx.err << "Неверный код организации: " << text << Qt::endl;
    return ok;
}

std::optional<ChosenOrganisation> knownOrganisation(Context &ctx, const Database &db, int id)
{
    std::optional<ChosenOrganisation> found = findOrganisation(db, id);
    if (!found)
        ctx.err << "Организация с кодом " << id << " не найдена" << Qt::endl;
    return found;
}

void TerminalUi::message(const QString &caption, const QString &text, MessageIcon icon)
{
    // The base class records the message first. Then the text goes to standard error with carriage
    // returns removed.
    RecordingUserInterface::message(caption, text, icon);
    QString line = text;
    line.remove(QLatin1Char('\r'));
    m_err << line << Qt::endl;
}

QString oneLine(QString text)
{
    // Tabs, line and paragraph breaks and other control characters all
    // become spaces, so that one record stays one line of columns.
    for (QChar &c : text) {
        const ushort u = c.unicode();
        // Below 0x20 are the C0 controls, tab and line feed among them. 0x7F to 0x9F are DEL and
        // the C1 controls, and 0x2028 and 0x2029 are the Unicode line and paragraph separators.
        // For example, "A\tB" becomes "A B".
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029)
            c = QLatin1Char(' ');
    }
    return text;
}

namespace {

void printEntry(QTextStream &out, const ProtocolEntry &e)
{
    // Lines end with '\n' rather than Qt::endl, so entries are not flushed one by one; finish()
    // flushes.
    out << e.id << '\t' << e.formId << '\t' << e.sectionId << '\t' << e.strk << '\t' << oneLine(e.name) << '\t'
        << oneLine(e.err) << '\n';
}

// A pipe, a socket or a terminal: a writer waits until the reader takes what
// it wrote. A file or /dev/null never keeps it waiting.
bool mayBlock(const QTextStream &out)
{
    // Only a QFile with an open OS handle is examined. Any other device is taken as never
    // blocking.
    const auto *file = qobject_cast<const QFile *>(out.device());
    if (!file || file->handle() < 0)
        return false;
    struct stat st = {};
    // If fstat fails, the output is treated as possibly blocking, so entries are spooled rather
    // than risk a wait.
    if (fstat(file->handle(), &st) != 0)
        return true;
    return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || isatty(file->handle());
}

} // namespace

ProtocolOutput::ProtocolOutput(QTextStream &out) : m_out(out)
{
    // For non-blocking output m_spooled stays null, and printer() writes straight to out.
    if (!mayBlock(out))
        return;
    auto spool = std::make_unique<QTemporaryFile>();
    // Without a temporary file the entries are printed as they come: late
    // rather than lost.
    if (!spool->open())
        return;
    m_spool = std::move(spool);
    m_spooled = std::make_unique<QTextStream>(m_spool.get());
    // The spool uses out's encoding, so the bytes finish() copies raw to out's device are what out
    // itself would have written.
    m_spooled->setEncoding(out.encoding());
}

ProtocolOutput::~ProtocolOutput() = default;

ProtocolPrinter ProtocolOutput::printer()
{
    // The lambda keeps a reference to the stream, so this ProtocolOutput must outlive every call
    // of the printer.
    QTextStream &to = m_spooled ? *m_spooled : m_out;
    return [&to](const ProtocolEntry &e) { printEntry(to, e); };
}

void ProtocolOutput::finish()
{
    if (!m_spooled) {
        m_out.flush();
        return;
    }
    m_spooled->flush();
    // A failed write to the spool, or a failed rewind, throws instead of printing a partial
    // protocol.
    if (m_spooled->status() != QTextStream::Ok || !m_spool->seek(0))
        throw Error(QStringLiteral("Не удается записать протокол во временный файл %1: %2")
                        .arg(QDir::toNativeSeparators(m_spool->fileName()), m_spool->errorString()));
    // Out is flushed before raw bytes go to its device, so text the stream still held stays ahead
    // of the protocol.
    m_out.flush();
    QIODevice *to = m_out.device();
    char chunk[64 * 1024];
    for (qint64 n; (n = m_spool->read(chunk, sizeof chunk)) > 0;)
        if (to->write(chunk, n) != n)
            break; // the reader has gone: nothing more to tell it
    // A QFileDevice buffers its writes, and flushing hands the bytes on at once.
    if (auto *file = qobject_cast<QFileDevice *>(to))
        file->flush();
    // The stream is destroyed before the file it writes to. With both gone, a second finish()
    // takes the direct branch and only flushes out.
    m_spooled.reset();
    m_spool.reset();
}

} // namespace zorbis::cli

int main(int argc, char **argv)
{
    using namespace zorbis;
    // This is decided before any application object is created, because layout needs a
    // QGuiApplication. When no platform is set, "offscreen" lets it start without a display.
    const bool gui = cli::needsGui(argc, argv);
    if (gui && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> application = gui ? std::make_unique<QGuiApplication>(argc, argv)
                                                              : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationVersion(kProgramVersion);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList args = app.arguments().mid(1);
    // --version counts only as the sole argument; combined with anything else it leads to the
    // usage message.
    if (args == QStringList{QStringLiteral("--version")}) {
        out << kProgramVersion << Qt::endl;
        return cli::kOk;
    }
    QString dir;
    // Only the first --dir, found anywhere in the arguments, is taken. It is removed with its
    // value, so the command name is left first.
    const qsizetype at = args.indexOf(QStringLiteral("--dir"));
    if (at >= 0) {
        if (at + 1 >= args.size()) {
            err << "--dir: не указана папка" << Qt::endl;
            return cli::kError;
        }
        dir = args.at(at + 1);
        args.remove(at, 2);
    }
    const auto &commands = cli::registry();
    // The help lists every registered command in name order, since QMap keeps its keys sorted.
    if (args.isEmpty() || !commands.contains(args.first())) {
        err << "usage: zorbis-cli [--dir DIR] COMMAND ...\n       zorbis-cli --version" << Qt::endl;
        for (auto it = commands.begin(); it != commands.end(); ++it)
            err << "  zorbis-cli [--dir DIR] " << it->usage << Qt::endl;
        return cli::kError;
    }
    const cli::Entry &entry = commands.value(args.first());
    try {
        // The same folder the program would work on (an installed copy: the user's own).
        const ProgramFolder folder =
            dir.isEmpty() ? UserProgramFolder::choose({}, QCoreApplication::applicationDirPath()) : ProgramFolder(dir);
        cli::Context ctx{folder, args.mid(1), out, err};
        // The command's return value becomes the exit code. An Error or std::exception escaping
        // the command is printed and gives kError (2).
        return entry.fn(ctx);
    } catch (const Error &e) {
        err << e.message() << Qt::endl;
        return cli::kError;
    } catch (const std::exception &e) {
        err << e.what() << Qt::endl;
        return cli::kError;
    }
}
