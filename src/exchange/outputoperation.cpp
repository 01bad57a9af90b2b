/*
 * Runs the pre-output check and writes the output file for a chosen organisation, the branch or
 * full variant picked by OutputKind. check() hands the work to CheckOutputXMLforFIL or
 * CheckOutputXML and keeps protocol details only for a refusal that ran a check. write() creates
 * the folder and takes the file's base name from the matching Create function. checkAndWrite()
 * runs the check while an OutputFileAhead makes the file, stops that file at the first finding
 * through FindingWatch, and removes a folder it created itself unless the sequence reaches its
 * end.
 */
#include "exchange/outputoperation.h"

#include "db/error.h"
#include "exchange/outputfile.h"
#include "exchange/outputfileahead.h"

#include <QDir>
#include <QFileInfo>

namespace zorbis {

OutputOperation::OutputOperation(Database &db, const ProgramFolder &folder, int databaseKind, UserInterface &ui)
    : m_db(db), m_folder(folder), m_databaseKind(databaseKind), m_ui(ui)
{}

OutputCheck OutputOperation::check(OutputKind kind, const ChosenOrganisation &chosen, const ProtocolPrinter &printer)
{
    return check(kind, chosen, printer, {});
}

OutputCheck OutputOperation::check(OutputKind kind, const ChosenOrganisation &chosen, const ProtocolPrinter &printer,
                                   const OrganisationCheck &organisationCheck)
{
    // A branch file is checked for the chosen organisation itself, with its parent passed along;
    // the full file is checked from the parent (head) id alone.
    const OutputCheckResult result =
        kind == OutputKind::BranchFile
            ? CheckOutputXMLforFIL(m_db, chosen.id, chosen.parentId, m_ui, organisationCheck, printer)
            : CheckOutputXML(m_db, chosen.parentId, m_ui, organisationCheck, printer);
    OutputCheck out;
    out.passed = result.passed;
    out.protocol = result.protocol;
    if (result.passed || result.protocol == ProtocolToShow::None)
        return out; // T_ERROR may still hold an earlier run's entries: they are not this check's
    // The rows the check read inside its own transaction: another program's
    // run on the same database may have replaced T_ERROR since.
    out.written = result.written;
    // -1 tells the panel to show every organisation's entries, matching ProtocolToShow::All.
    out.protocolOrganisation = result.protocol == ProtocolToShow::Chosen ? chosen.id : -1;
    return out;
}

QString OutputOperation::createFolder(const QString &folder)
{
    const QString path = QDir::cleanPath(folder);
    // mkpath also succeeds for a folder that already exists, so only a folder that cannot be made
    // throws.
    if (!QDir().mkpath(path))
        throw Error(QStringLiteral("Не удается создать папку %1").arg(QDir::toNativeSeparators(path)));
    return path;
}

WrittenFile OutputOperation::write(OutputKind kind, const ChosenOrganisation &chosen, const QString &folder)
{
    const QString path = createFolder(folder);
    WrittenFile file;
    file.folder = path;
    file.baseName = kind == OutputKind::BranchFile ? CreateOutputXMLforFIL(m_db, chosen.id, m_databaseKind, path)
                                                   : CreateOutputXML(m_db, chosen.parentId, m_databaseKind, path);
    // The absolute path resolves a relative folder against the current directory, so the caller
    // gets a path that does not depend on it.
    file.archivePath = QFileInfo(outputArchivePath(path, file.baseName)).absoluteFilePath();
    return file;
}

namespace {

// Passes a check's findings on and tells of the first one.
class FindingWatch : public ProtocolSink
{
public:
    FindingWatch(ProtocolSink &to, OutputFileAhead &ahead) : m_to(to), m_ahead(ahead) {}
    void append(const ProtocolEntry &entry) override
    {
        // A finding means the check will refuse and the file made ahead will not be kept, so its
        // making is stopped before the entry is passed on.
        m_ahead.stop();
        m_to.append(entry);
    }

private:
    ProtocolSink &m_to;
    OutputFileAhead &m_ahead;
};

} // namespace

OutputCheck OutputOperation::checkAndWrite(OutputKind kind, const ChosenOrganisation &chosen, const QString &folder,
                                           WrittenFile *written, const ProtocolPrinter &printer)
{
    const QString path = QDir::cleanPath(folder);
    // Recorded before createFolder so that Tidy knows whether this call made the folder.
    const bool existed = QFileInfo(path).isDir();
    createFolder(path);
    // A refused or failed file leaves no folder of its own behind.
    struct Tidy
    {
        // A reference to the local path, declared after it, so path outlives the guard.
        const QString &path;
        bool remove;
        ~Tidy()
        {
            if (remove)
                QDir().rmdir(path); // only when empty
        }
    } tidy{path, !existed};

    const bool full = kind == OutputKind::FullFile;
    OutputCheck result;
    QString baseName;
    {
        // A full file is made for the parent (head), a branch file for the chosen organisation,
        // the same split check() uses; the block ends ahead's life before any fallback write
        // below.
        OutputFileAhead ahead(m_db.path(), full, full ? chosen.parentId : chosen.id, m_databaseKind, path);
        // The check the pre-output checks run by default, watched.
        const OrganisationCheck watched = [&ahead, check = defaultOrganisationCheck(chosen.parentId)](
                                              const Database &db, int orgId, ProtocolSink &out) {
            FindingWatch watch(out, ahead);
            check(db, orgId, watch);
        };
        // The private check runs with the watched check in place of the default one.
        result = check(kind, chosen, printer, watched);
        // On a refusal ahead is dropped without keep(), and tidy removes a folder this call made
        // if it is empty.
        if (!result.passed)
            return result;
        // An empty name here sends the code below to write(), which writes the file afresh after
        // the check.
        baseName = ahead.keep();
    }
    if (baseName.isEmpty()) {
        *written = write(kind, chosen, path);
    } else {
        written->folder = path;
        written->baseName = baseName;
        written->archivePath = QFileInfo(outputArchivePath(path, baseName)).absoluteFilePath();
    }
    // From here the folder holds the kept file, so it stays; an exception thrown earlier still
    // lets Tidy remove it.
    tidy.remove = false;
    return result;
}

QString OutputOperation::defaultFolder(OutputKind kind) const
{
    // The branch file defaults to the submitData folder, the full file to outputData.
    return kind == OutputKind::BranchFile ? m_folder.submitData() : m_folder.outputData();
}

QString OutputOperation::writtenMessage(OutputKind kind, const WrittenFile &file)
{
    const QString first = kind == OutputKind::BranchFile
                              ? QStringLiteral("Данные для головной образовательной организации сформированы.")
                              : QStringLiteral("Данные для ОРВЕНА России сформированы.");
    // The lines are joined with "\r\n" and the folder shown with native separators.
    return first + QStringLiteral("\r\nПроверьте наличие файла ") + file.baseName + QStringLiteral(".zip в папке") +
           QStringLiteral("\r\n") + QDir::toNativeSeparators(file.folder);
}

} // namespace zorbis
