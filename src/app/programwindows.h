#pragma once

#include "db/programfolder.h"
#include "db/userinterface.h"

#include <QObject>
#include <memory>

namespace zorbis {

class TfrmAddFil;
class TfrmData;

// The program's windows from start-up on: the start-up check decides whether
// the user meets the main window, the branch registration (which opens the
// main window once the branch exists) or nothing at all.
class ProgramWindows : public QObject
{
    Q_OBJECT

public:
    ProgramWindows(const ProgramFolder &folder, UserInterface &ui);
    ~ProgramWindows() override;

    // Runs the start-up check and shows the first window; false when the
    // program must end (the reason has been shown).
    bool start();

    TfrmData *mainWindow() const { return m_main.get(); }
    TfrmAddFil *registration() const { return m_registration.get(); }

signals:
    // The main window has been shown (tabs built, first tab loaded).
    void mainWindowShown();

private:
    void openMainWindow();

    ProgramFolder m_folder;
    UserInterface &m_ui;
    std::unique_ptr<TfrmAddFil> m_registration;
    std::unique_ptr<TfrmData> m_main;
};

} // namespace zorbis
