/*
 * Wires the main window's "Обновление" command to a version check against the update server from
 * the program settings. When the check answers that the updater should start, the code looks for
 * an executable named "update" and starts it through a replaceable starter, then closes the main
 * window. If no updater is found or it fails to start, the user gets a message instead, naming the
 * download location when the check supplied one.
 */
#include "app/updatecommand.h"

#include "app/tfrmdata.h"
#include "db/constants.h"
#include "db/programsettings.h"
#include "exchange/updatecheck.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace zorbis {

UpdateCommand::UpdateCommand(TfrmData &window, UserInterface &ui)
    : QObject(&window), m_window(window), m_ui(ui), m_start([](const QString &program) {
          // The default starter runs the updater detached with no arguments, in the updater's own
          // folder, and returns whether it started.
          return QProcess::startDetached(program, {}, QFileInfo(program).absolutePath());
      })
{
    if (QAction *action = window.command(QStringLiteral("Обновление"))) {
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, &UpdateCommand::dxBarLargeButton2Click);
    }
}

void UpdateCommand::setStarter(std::function<bool(const QString &)> starter) { m_start = std::move(starter); }

void UpdateCommand::dxBarLargeButton2Click()
{
    const ProgramFolder &folder = m_window.folder();
    QString location;
    // Every outcome other than StartUpdater ends the command here; location is passed along so the
    // fallback message below can name where the new version lives.
    if (CheckUpdate(folder, ProgramSettings(folder).updateServer(), m_ui, &location) != UpdateOutcome::StartUpdater)
        return;
    // The updater is a program of its own beside this one.
    const QString updater = findUpdater(folder.dir(), QCoreApplication::applicationDirPath());
    if (!updater.isEmpty() && m_start(updater)) {
        // The window is closed only once the updater has actually started, so a failed start
        // leaves the program running.
        m_window.close();
        return;
    }
    m_ui.message(QStringLiteral("Сообщение"),
                 QStringLiteral("Программа обновления не найдена в папке программы.\r\n"
                                "Новую версию программы ") +
                     constants::kProgramTitle +
                     (location.isEmpty() ? QStringLiteral(" получите у разработчиков.")
                                         : QStringLiteral(" можно загрузить по адресу:\r\n") + location),
                 MessageIcon::Information);
}

QString UpdateCommand::findUpdater(const QString &programFolder, const QString &executableDir)
{
    // The program folder is tried first, so an updater there wins over one beside the executable;
    // an empty directory is skipped because QDir would treat it as the current directory.
    for (const QString &dir : {programFolder, executableDir}) {
        const QFileInfo updater(QDir(dir).filePath(QStringLiteral("update")));
        if (!dir.isEmpty() && updater.isFile() && updater.isExecutable())
            return updater.filePath();
    }
    return {};
}

} // namespace zorbis
