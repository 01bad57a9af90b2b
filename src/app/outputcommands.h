#pragma once

#include "db/userinterface.h"

#include <QObject>
#include <functional>

namespace zorbis {

class TfrmData;
class TfrmShellTView;
struct OutputCheck;

// The main window's output and service commands: the branch file (tag 1),
// the output file (tag 2), its upload (tag 3, defined but never shown), the
// backup (tag 4) and the restore. The work lives in the exchange module;
// this class reads the chooser, asks for the folder and shows the results.
// UI thread only.
class OutputCommands : public QObject
{
    Q_OBJECT

public:
    OutputCommands(TfrmData &window, UserInterface &ui);

    // The handler of the four tagged commands.
    void OperationINOUT(int tag);
    // "Восстановть резервную копию БД".
    void dxBarButtonLoadFromBackupClick();

    // How a written file's folder is opened; the desktop by default. Returns
    // false when it could not be opened.
    void setFolderOpener(std::function<bool(const QString &folder)> opener);

signals:
    // The folder chooser is about to run modally; tests drive it through this.
    void folderChooserOpened(TfrmShellTView *window);

private:
    void outputFile(int tag);
    void backup();
    void send();
    void openFolder(const QString &folder);
    bool openWithDesktop(const QString &folder);
    void cannotOpen(const QString &folder);
    bool showProtocol(const OutputCheck &check);
    void closeConnection();
    // Reconnects the main window and refreshes its tab, whatever happened.
    void reconnect();

    TfrmData &m_window;
    UserInterface &m_ui;
    std::function<bool(const QString &)> m_openFolder;
};

} // namespace zorbis
