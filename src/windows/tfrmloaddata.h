#pragma once

#include "db/database.h"
#include "db/programfolder.h"
#include "db/userinterface.h"
#include "exchange/branchmerge.h"
#include "exchange/outputfilereader.h"

#include <QDialog>
#include <optional>

class QAction;
class QLabel;
class QSplitter;
class QStandardItemModel;
class QTableView;
class QToolBar;

namespace zorbis {

// "Объединение данных филиала": the head organisation's copy takes in a
// branch's file. The user picks the file, sees the organisation it holds
// and the database's branch it matches (or picks the branch by hand), and
// replaces that branch's record and data with the file's.
//
// The window works on the main window's connection, which outlives it; the
// main window reconnects and reloads its tab once exec() returns. The file
// is read into memory only; a file that cannot be read whole leaves nothing
// to load. UI thread only.
class TfrmLoadData : public QDialog
{
    Q_OBJECT

public:
    // headId: the PARENT_ID of the organisation chosen in the main window,
    // the parent of whatever is stored.
    TfrmLoadData(Database &db, const ProgramFolder &folder, int headId, UserInterface &ui, QWidget *parent = nullptr);
    ~TfrmLoadData() override;

    // "Выбрать файл": asks for vazovidav.zip and reads it.
    void chooseFile();
    // Reads the file as "Выбрать файл" does once it is chosen; false when
    // nothing was read.
    bool readFile(const QString &path);
    // "Загрузить данные филиала": replaces the selected branch.
    void reloadDataOU();
    // "Добавить филиал" (never shown): stores the file's organisation as a new branch.
    void addDataOU();

    QAction *chooseFileCommand() const { return m_choose; }
    QAction *loadCommand() const { return m_load; }
    QAction *addCommand() const { return m_add; }
    // Whether "Добавить филиал" would work: a hidden action reads as
    // disabled whatever it was set to.
    bool addEnabled() const { return m_addEnabled; }
    QAction *closeCommand() const { return m_close; }
    QToolBar *toolBar() const { return m_bar; }
    QTableView *fileGrid() const { return m_fileGrid; }
    QTableView *branchGrid() const { return m_branchGrid; }
    QWidget *upperPanel() const { return m_upper; }
    QWidget *hintPanel() const { return m_hint; }
    QWidget *lowerPanel() const { return m_lower; }
    QLabel *hintLabel() const { return m_hintLabel; }
    bool splitterShown() const { return m_splitterShown; }

    // The branch list's current row (the target of the load); 0 when none.
    int targetId() const;
    bool selectBranch(int id);
    // The file read, if any.
    const std::optional<OutputFileContent> &file() const { return m_file; }

private:
    void createLayout();
    void openBranchList();
    void showBranchList();
    void showFile();
    void forgetFile();
    void afterOpen();
    void FindListFil();
    void setPanels(bool upper, bool hint, bool lower, bool splitter);
    void enableAdd(bool enabled);
    QString fileOrganisationName() const;

    Database &m_db;
    ProgramFolder m_folder;
    int m_headId;
    UserInterface &m_ui;
    QVector<BranchListEntry> m_branches;
    std::optional<OutputFileContent> m_file;
    bool m_splitterShown = false;
    bool m_addEnabled = false;
    bool m_splitterSized = false;

    QToolBar *m_bar = nullptr;
    QAction *m_choose = nullptr;
    QAction *m_load = nullptr;
    QAction *m_add = nullptr;
    QAction *m_close = nullptr;
    QSplitter *m_splitter = nullptr;
    QWidget *m_upper = nullptr;
    QWidget *m_hint = nullptr;
    QLabel *m_hintLabel = nullptr;
    QWidget *m_lower = nullptr;
    QTableView *m_fileGrid = nullptr;
    QTableView *m_branchGrid = nullptr;
    QStandardItemModel *m_fileModel = nullptr;
    QStandardItemModel *m_branchModel = nullptr;
};

} // namespace zorbis
