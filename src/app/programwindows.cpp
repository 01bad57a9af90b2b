/*
 * Opens the program's first window from the start-up check's answer and keeps each window alive as
 * long as this object. For a branch registration, its registered signal opens the main window
 * later. mainWindowShown follows right after the main window is shown maximised.
 */
#include "app/programwindows.h"

#include "app/core/startup.h"
#include "app/tfrmdata.h"
#include "windows/tfrmaddfil.h"

namespace zorbis {

ProgramWindows::ProgramWindows(const ProgramFolder &folder, UserInterface &ui) : m_folder(folder), m_ui(ui) {}

ProgramWindows::~ProgramWindows() = default;

bool ProgramWindows::start()
{
    switch (startup(m_folder, m_ui)) {
    case FirstWindow::None: return false;
    case FirstWindow::BranchRegistration:
        m_registration = std::make_unique<TfrmAddFil>(m_folder, m_ui);
        connect(m_registration.get(), &TfrmAddFil::registered, this, &ProgramWindows::openMainWindow);
        m_registration->show();
        return true;
    case FirstWindow::Main: openMainWindow(); return true;
    }
    return false;
}

void ProgramWindows::openMainWindow()
{
    // A repeated registered signal leaves the existing main window in place.
    if (m_main)
        return;
    m_main = std::make_unique<TfrmData>(m_folder, m_ui);
    m_main->showMaximized();
    emit mainWindowShown();
}

} // namespace zorbis
