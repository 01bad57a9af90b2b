/*
 * Runs the main window's output and service commands: the branch and output files, the upload, the
 * backup and the restore. Each command first posts the grid's pending edits through the window's
 * CheckBrowse. File commands run an OutputOperation check and stop on failure, showing its
 * protocol if it has one; otherwise a modal folder chooser does the writing inside its callback.
 * The backup and restore close the window's connection first and always reconnect and reload the
 * tab afterwards. A written folder is then opened through a replaceable opener, by default the
 * desktop's file manager.
 */
#include "app/outputcommands.h"

#include "app/tfrmdata.h"
#include "db/error.h"
#include "db/programsettings.h"
#include "exchange/backup.h"
#include "exchange/outputoperation.h"
#include "exchange/upload.h"
#include "form/organisation.h"
#include "windows/protocolpanel.h"
#include "windows/tfrmshelltview.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace zorbis {

namespace {

const QString kMessage = QStringLiteral("Сообщение");
const QString kError = QStringLiteral("Ошибка");

// The tagged commands by caption.
const QStringList kTagged{QStringLiteral("Сформировать данные для головной ОО"),
                          QStringLiteral("Сформировать выходной файл"),
                          QStringLiteral("Сформировать копию выходного файла и отправить на сервер"),
                          QStringLiteral("Создать резервную копию БД")};
const QString kRestore = QStringLiteral("Восстановть резервную копию БД");

} // namespace

// Actions are matched by caption among the window's children, so the window's commands must
// already exist. The tag is the number the window stored in each action's data. Enabling them here
// turns on commands that the bar creates disabled.
OutputCommands::OutputCommands(TfrmData &window, UserInterface &ui)
    : QObject(&window), m_window(window), m_ui(ui),
      m_openFolder([this](const QString &folder) { return openWithDesktop(folder); })
{
    // The commands exist in the bar from the start; their work is here.
    for (QAction *action : window.findChildren<QAction *>()) {
        if (kTagged.contains(action->text())) {
            action->setEnabled(true);
            const int tag = action->data().toInt();
            connect(action, &QAction::triggered, this, [this, tag] { OperationINOUT(tag); });
        } else if (action->text() == kRestore) {
            action->setEnabled(true);
            connect(action, &QAction::triggered, this, &OutputCommands::dxBarButtonLoadFromBackupClick);
        }
    }
}

void OutputCommands::setFolderOpener(std::function<bool(const QString &)> opener) { m_openFolder = std::move(opener); }

void OutputCommands::OperationINOUT(int tag)
{
    // Pending edits are posted first; if posting fails, the command does nothing.
    if (!m_window.CheckBrowse())
        return;
    // Tags 1 and 2 both write a file and differ only in its kind; any other tag is ignored.
    switch (tag) {
    case 1:
    case 2: outputFile(tag); break;
    case 3: send(); break;
    case 4: backup(); break;
    default: break;
    }
}

// Opens the panel only when the panel took rows to show, and returns whether it did.
bool OutputCommands::showProtocol(const OutputCheck &check)
{
    // The check's own rows: T_ERROR may have been replaced by another program since.
    if (m_window.protocolPanel()->showProtocol(check.written, m_window.folder())) {
        m_window.showProtocolPanel(true);
        return true;
    }
    return false;
}

void OutputCommands::outputFile(int tag)
{
    Database *db = m_window.database();
    // Nothing is written without an open connection and a chosen organisation; id 0 means none is
    // chosen.
    if (!db || !db->isOpen() || m_window.currentId() == 0)
        return;
    // Tag 1 makes the branch's data for its head organisation, and tag 2 makes the full output
    // file.
    const OutputKind kind = tag == 1 ? OutputKind::BranchFile : OutputKind::FullFile;
    const ChosenOrganisation chosen{m_window.currentId(), m_window.currentParentId()};
    OutputOperation operation(*db, m_window.folder(), m_window.databaseKind(), m_ui);
    try {
        const OutputCheck check = operation.check(kind, chosen);
        // A failed check stops the command, and its protocol is shown only when the check asked
        // for one.
        if (!check) {
            if (check.protocol != ProtocolToShow::None)
                showProtocol(check);
            return;
        }
    } catch (const Error &e) {
        m_ui.message(kError, e.message(), MessageIcon::Error);
        return;
    }

    WrittenFile written;
    TfrmShellTView chooser(
        operation.defaultFolder(kind), m_ui,
        [&](const QString &folder) {
            // The file is written inside the chooser's callback with the chosen folder, and
            // returning true lets the dialog accept.
            written = operation.write(kind, chosen, folder);
            return true;
        },
        &m_window);
    emit folderChooserOpened(&chooser);
    // An empty base name means no file came out of the callback, so no message and no folder
    // follow.
    if (chooser.exec() != QDialog::Accepted || written.baseName.isEmpty())
        return;
    m_ui.message(kMessage, OutputOperation::writtenMessage(kind, written), MessageIcon::Information);
    // The opener is openWithDesktop unless replaced, and a false return shows the warning.
    openFolder(written.folder);
}

void OutputCommands::backup()
{
    QString written;
    TfrmShellTView chooser(
        m_window.folder().copyFolder(), m_ui,
        [&](const QString &folder) {
            // The connection is closed before the backup runs. The guard's destructor reconnects
            // when the callback leaves, also when MakeBackup throws.
            closeConnection();
            struct Reconnect
            {
                OutputCommands *self;
                ~Reconnect() { self->reconnect(); }
            } reconnectAfter{this};
            // written stays empty when MakeBackup reports failure, so the accepted dialog is
            // followed by no success message.
            if (MakeBackup(m_window.folder(), folder, m_ui))
                written = folder;
            return true;
        },
        &m_window);
    emit folderChooserOpened(&chooser);
    if (chooser.exec() != QDialog::Accepted || written.isEmpty())
        return;
    m_ui.message(kMessage,
                 QStringLiteral("Копия БД ZORBIS сформирована.\r\nПроверьте наличие файла dbzorbis.zip в папке\r\n") +
                     QDir::toNativeSeparators(written),
                 MessageIcon::Information);
    openFolder(written);
}

void OutputCommands::send()
{
    Database *db = m_window.database();
    if (!db || !db->isOpen() || m_window.currentId() == 0)
        return;
    const ChosenOrganisation chosen{m_window.currentId(), m_window.currentParentId()};
    OutputOperation operation(*db, m_window.folder(), m_window.databaseKind(), m_ui);
    try {
        // The upload carries the full output file, so the same check as tag 2 runs first.
        const OutputCheck check = operation.check(OutputKind::FullFile, chosen);
        if (!check) {
            if (check.protocol != ProtocolToShow::None)
                showProtocol(check);
            return;
        }
        const ProgramFolder &folder = m_window.folder();
        // The server address comes from the program folder's settings file.
        const QUrl server = collectionUrl(ProgramSettings(folder).collectionServer());
        // An answer, when one comes back, is shown as it is given: caption, text and icon.
        if (const auto answer = SendXMLtoServer(operation, folder, chosen, server, httpLimits(folder), m_ui))
            m_ui.message(answer->caption, answer->text, answer->icon);
    } catch (const Error &e) {
        m_ui.message(kError, e.message(), MessageIcon::Error);
    }
}

void OutputCommands::dxBarButtonLoadFromBackupClick()
{
    if (!m_window.CheckBrowse())
        return;
    const QString file = m_ui.chooseFile(QStringLiteral("Восстановление резервной копии БД"),
                                         QDir(m_window.folder().copyFolder()).filePath(QStringLiteral("dbzorbis.zip")),
                                         QStringLiteral("Архив ZIP (dbzorbis.zip)"));
    if (file.isEmpty())
        return;
    // Posted again after the file dialog, right before the connection closes for the restore.
    if (!m_window.CheckBrowse())
        return;
    closeConnection();
    // Stays NotValid when RestoreBackup throws, so the restored notice is skipped.
    RestoreResult result = RestoreResult::NotValid;
    try {
        result = RestoreBackup(m_window.folder(), file, m_ui);
    } catch (const Error &e) {
        m_ui.message(kError, e.message(), MessageIcon::Error);
    }
    // Reconnects whatever the outcome, so the window has a connection again after a failed restore
    // too.
    reconnect();
    if (result == RestoreResult::Restored)
        tellRestored(m_ui);
}

void OutputCommands::closeConnection()
{
    // The window's own connection would count as another one. The chooser
    // comes back to the organisation recorded here.
    try {
        // A failure to record is reported, but the connection is still closed.
        if (m_window.currentId() != 0)
            CurrentInst(m_window.folder(), m_window.currentId());
    } catch (const Error &e) {
        m_ui.message(kError, e.message(), MessageIcon::Error);
    }
    if (m_window.database())
        m_window.database()->close();
}

void OutputCommands::reconnect()
{
    // The tab reloads only when the connection opened again; otherwise DbActivate has already
    // shown why.
    if (m_window.DbActivate())
        m_window.reloadTab();
}

bool OutputCommands::openWithDesktop(const QString &folder)
{
    // Qt hands the folder to xdg-open and counts that as done; its exit
    // status tells whether the desktop had anything to open it with.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // Without xdg-open, the Qt call's own answer is taken as the result.
    if (opener.isEmpty())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    // The process is parented here and deleted once it finishes or fails to start. The command
    // does not wait for it.
    auto *process = new QProcess(this);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(process, &QProcess::finished, this, [this, process, folder](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit || code != 0)
            cannotOpen(folder);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process, folder](QProcess::ProcessError error) {
        // Only a failed start is handled here, because a crash also emits finished, which reports
        // it.
        if (error == QProcess::FailedToStart) {
            process->deleteLater();
            cannotOpen(folder);
        }
    });
    process->start(opener, {QUrl::fromLocalFile(folder).toString()});
    // true means only that xdg-open was started; its failure is reported later through cannotOpen.
    return true;
}

void OutputCommands::cannotOpen(const QString &folder)
{
    m_ui.message(
        kMessage,
        QStringLiteral("Не удается открыть папку %1 в файловом менеджере.").arg(QDir::toNativeSeparators(folder)),
        MessageIcon::Warning);
}

void OutputCommands::openFolder(const QString &folder)
{
    if (!m_openFolder(folder))
        cannotOpen(folder);
}

} // namespace zorbis
