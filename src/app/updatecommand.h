#pragma once

#include "db/userinterface.h"

#include <QObject>
#include <functional>

namespace zorbis {

class TfrmData;

// "Обновление": the version check and, when the user accepts a newer
// version, the updater started and the main window closed. UI thread only.
class UpdateCommand : public QObject
{
    Q_OBJECT

public:
    UpdateCommand(TfrmData &window, UserInterface &ui);

    void dxBarLargeButton2Click();

    // How the updater is started; detached by default. False when it
    // could not be started.
    void setStarter(std::function<bool(const QString &program)> starter);

    // The updater "update": in the program folder, or beside the executable
    // when the program is installed and works on a per-user folder; empty
    // when neither holds one.
    static QString findUpdater(const QString &programFolder, const QString &executableDir);

private:
    TfrmData &m_window;
    UserInterface &m_ui;
    std::function<bool(const QString &)> m_start;
};

} // namespace zorbis
