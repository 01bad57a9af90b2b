#include "exchange/outputoperation.h"

#include "db/error.h"
#include "exchange/outputfile.h"

#include <QDir>
#include <QFileInfo>

namespace zorbis {

OutputOperation::OutputOperation(Database &db, const ProgramFolder &folder, int databaseKind, UserInterface &ui)
    : m_db(db), m_folder(folder), m_databaseKind(databaseKind), m_ui(ui)
{}

OutputCheck OutputOperation::check(OutputKind kind, const ChosenOrganisation &chosen, const ProtocolPrinter &printer)
{
    const OutputCheckResult result = kind == OutputKind::BranchFile
                                         ? CheckOutputXMLforFIL(m_db, chosen.id, chosen.parentId, m_ui, {}, printer)
                                         : CheckOutputXML(m_db, chosen.parentId, m_ui, {}, printer);
    OutputCheck out;
    out.passed = result.passed;
    out.protocol = result.protocol;
    if (result.passed || result.protocol == ProtocolToShow::None)
        return out; // T_ERROR may still hold an earlier run's entries: they are not this check's
    // The rows the check read inside its own transaction: another program's
    // run on the same database may have replaced T_ERROR since.
    out.written = result.written;
    out.protocolOrganisation = result.protocol == ProtocolToShow::Chosen ? chosen.id : -1;
    return out;
}

WrittenFile OutputOperation::write(OutputKind kind, const ChosenOrganisation &chosen, const QString &folder)
{
    const QString path = QDir::cleanPath(folder);
    if (!QDir().mkpath(path))
        throw Error(QStringLiteral("Не удается создать папку %1").arg(QDir::toNativeSeparators(path)));
    WrittenFile file;
    file.folder = path;
    file.baseName = kind == OutputKind::BranchFile ? CreateOutputXMLforFIL(m_db, chosen.id, m_databaseKind, path)
                                                   : CreateOutputXML(m_db, chosen.parentId, m_databaseKind, path);
    file.archivePath = QFileInfo(outputArchivePath(path, file.baseName)).absoluteFilePath();
    return file;
}

QString OutputOperation::defaultFolder(OutputKind kind) const
{
    return kind == OutputKind::BranchFile ? m_folder.submitData() : m_folder.outputData();
}

QString OutputOperation::writtenMessage(OutputKind kind, const WrittenFile &file)
{
    const QString first = kind == OutputKind::BranchFile
                              ? QStringLiteral("Данные для головной образовательной организации сформированы.")
                              : QStringLiteral("Данные для ОРВЕНА России сформированы.");
    return first + QStringLiteral("\r\nПроверьте наличие файла ") + file.baseName + QStringLiteral(".zip в папке") +
           QStringLiteral("\r\n") + QDir::toNativeSeparators(file.folder);
}

} // namespace zorbis
