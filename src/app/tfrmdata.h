#pragma once

#include "db/database.h"
#include "db/programfolder.h"
#include "db/userinterface.h"
#include "grids/sectiontab.h"

#include <QHash>
#include <QMainWindow>
#include <memory>

class QLabel;
class QSplitter;
class QTabWidget;
class QToolBar;
class QWheelEvent;

namespace zorbis {

class BuildingsTab;
class OrganisationChooser;
class OutputCommands;
class UpdateCommand;
class ProtocolPanel;
class TfrmInfo;

// The main window: organisation chooser, command bar, one tab per section
// and the control-protocol panel. It owns the program's one database
// connection from its first showing until it closes. UI thread only.
class TfrmData : public QMainWindow
{
    Q_OBJECT

public:
    TfrmData(const ProgramFolder &folder, UserInterface &ui, QWidget *parent = nullptr);
    ~TfrmData() override;

    // (Re)opens the connection, reads the database kind and the organisation
    // list and positions the chooser from Temp.txt. False after showing the
    // connection error; the window stays usable for another try.
    bool DbActivate();
    // Reloads the active tab for the current organisation and sets the
    // visibility of the organisation-dependent commands.
    void reloadTab();
    // Posts the pending edits of the active tab; false after showing the error.
    bool CheckBrowse();

    // "Реквизиты": the requisites window, then DbActivate and the tab reload.
    void openRequisites();
    // "Протокол контроля" for the current organisation.
    void controlRun();
    // Shows the protocol of the current organisation, or says there is none.
    void Report_Err();
    // The same over the protocol a run has just written.
    void Report_Err(const RecordSet &written);
    // Shows or hides the protocol panel with its splitter (the pre-output
    // check shows the protocol of all organisations there).
    void showProtocolPanel(bool visible);
    // Goes to the cell a protocol entry names.
    void showEntry(int orgId, int section, int row, int column);

    // 0 when no organisation is listed.
    int currentId() const;
    int currentParentId() const;
    // Chooses the organisation and reloads the tab; false if it is not listed.
    bool setCurrentOrganisation(int id);

    Database *database() const { return m_db.get(); }
    int databaseKind() const { return m_databaseKind; }
    const ProgramFolder &folder() const { return m_folder; }
    UserInterface &userInterface() const { return m_ui; }
    OrganisationChooser *chooser() const { return m_chooser; }
    QTabWidget *tabs() const { return m_tabs; }
    // The grids of a generated section once its tab has been opened; nullptr
    // before that, for section 1.2 and for unknown sections.
    SectionTab *sectionTab(int section) const { return m_sections.value(section); }
    // The buildings list of section 1.2 once its tab has been opened.
    BuildingsTab *buildingsTab() const { return m_buildings; }
    // The page showing a section (section 2: the buildings page).
    QWidget *sectionPage(int section) const;
    // A command of the bar or its menus by caption, nullptr when none.
    QAction *command(const QString &caption) const;
    ProtocolPanel *protocolPanel() const { return m_panel; }
    OutputCommands *outputCommands() const { return m_output; }
    UpdateCommand *updateCommand() const { return m_update; }

signals:
    // The requisites window is about to run modally; tests drive it through this.
    void requisitesOpened(TfrmInfo *window);
    // The active tab has been loaded for the current organisation.
    void tabReloaded();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createLayout();
    void createCommands();
    void firstShow();
    void DataGrid();
    QWidget *ensureTab(int section);
    static void bindTab(QWidget *tab, int orgId);
    static void unbindTab(QWidget *tab);
    static void postTab(QWidget *tab);
    void readOrganisations();
    void updateCommandVisibility();
    int activeSection() const;
    void onTabChanged();
    void onChooserClosed();
    void openDocument(const QString &path);
    void showError(const QString &text);
    void scrollProtocol(QObject *receiver, const QWheelEvent *event);

    ProgramFolder m_folder;
    UserInterface &m_ui;
    std::unique_ptr<Database> m_db;
    int m_databaseKind = 0;
    bool m_shown = false;
    bool m_building = false;

    QToolBar *m_bar = nullptr;
    QLabel *m_chooserLabel = nullptr;
    OrganisationChooser *m_chooser = nullptr;
    QTabWidget *m_tabs = nullptr;
    QWidget *m_buildingsPage = nullptr;
    QSplitter *m_splitter = nullptr;
    ProtocolPanel *m_panel = nullptr;
    bool m_panelSized = false;

    QHash<int, QWidget *> m_pages;
    QHash<int, SectionInfo> m_infos;
    QHash<int, SectionTab *> m_sections;
    QHash<QString, QAction *> m_commands;
    BuildingsTab *m_buildings = nullptr;
    QWidget *m_bound = nullptr; // the tab whose rows are loaded
    int m_boundSection = 0;
    int m_boundOrg = 0;
    // The last wheel turn passed on to the protocol.
    struct WheelTurn
    {
        quint64 timestamp = 0;
        QPoint delta;
        QPointF position;
        bool operator==(const WheelTurn &) const = default;
    };
    WheelTurn m_lastWheel;
    OutputCommands *m_output = nullptr;
    UpdateCommand *m_update = nullptr;
};

} // namespace zorbis
