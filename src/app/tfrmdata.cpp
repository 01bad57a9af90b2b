/*
 * Builds the main window: a command bar from a fixed table, a strip with the organisation chooser,
 * one tab page per form section, and a protocol panel under a splitter. The connection opens on
 * first show and is reopened by DbActivate after any command that closes it. A section's grid is
 * created only when its tab is first opened. reloadTab is the hub: on a tab or organisation change
 * it posts the grid that was bound, then binds the current tab to the current organisation.
 * CheckBrowse posts pending edits before commands. m_building stops the reloads that tab and
 * chooser changes would trigger while the window rearranges itself.
 */
#include "app/tfrmdata.h"

#include "app/core/startup.h"
#include "app/livemarks.h"
#include "app/outputcommands.h"
#include "app/spreadsheetcommands.h"
#include "app/updatecommand.h"
#include "control/controlrun.h"
#include "db/constants.h"
#include "db/databasecheck.h"
#include "db/error.h"
#include "form/organisation.h"
#include "grids/buildingstab.h"
#include "grids/sectiontab.h"
#include "windows/organisationchooser.h"
#include "windows/printpreview.h"
#include "windows/protocolpanel.h"
#include "windows/standardicon.h"
#include "windows/tfrminfo.h"
#include "windows/tfrmlistchange.h"
#include "windows/tfrmloaddata.h"
#include "windows/tfrmlogo.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace zorbis {

namespace {

const QString kErrorCaption = QStringLiteral("Ошибка");
const QString kMessageCaption = QStringLiteral("Сообщение");
const QString kNoFindings = QStringLiteral("Ошибки в протоколе контроля отсутствуют.");

// Captions of the commands whose visibility follows the current organisation.
const QString kOutputMenu = QStringLiteral("Выходной файл");
const QString kBranchFile = QStringLiteral("Сформировать данные для головной ОО");
const QString kMerge = QStringLiteral("Загрузить данные филиала");

// One command of the bar or of a drop-down menu.
struct CommandEntry
{
    // Also the key under which command() finds the action, so captions in the table must be
    // distinct.
    const char *caption;
    const char *objectName;
    QStyle::StandardPixmap icon;
    int tag;        // the output operation's number, 0 for none
    bool shown;     // false: the command exists but is never shown
    bool available; // false: its work is not in this version yet
};

struct GroupSpec
{
    CommandEntry item;
    QVector<CommandEntry> entries; // empty for a plain button
    int separatorBefore = -1;      // index of the entry that starts a group of its own
};

// Each group is one bar item. The Service group's separatorBefore of 2 draws a line between the
// branch commands and the backup pair.
QVector<GroupSpec> commandBar()
{
    using S = QStyle;
    return {
        {{"Реквизиты", "dxBarButtonRequisites", S::SP_FileDialogDetailedView, 0, true, true}, {}},
        {{"Выходной файл", "dxBarSubItemOutput", S::SP_DialogSaveButton, 0, true, true},
         {{"Сформировать выходной файл", "dxBarButtonOutput", S::SP_DialogSaveButton, 2, true, false},
          {"Сформировать копию выходного файла и отправить на сервер", "dxBarButtonOutputSend", S::SP_ArrowUp, 3, false,
           false}}},
        {{"Сервис", "dxBarSubItemService", S::SP_DialogResetButton, 0, true, true},
         {{"Сформировать данные для головной ОО", "dxBarButtonBranchFile", S::SP_DialogSaveButton, 1, true, false},
          {"Загрузить данные филиала", "dxBarButtonMerge", S::SP_DialogOpenButton, 0, true, false},
          {"Создать резервную копию БД", "dxBarButtonBackup", S::SP_DriveFDIcon, 4, true, false},
          {"Восстановть резервную копию БД", "dxBarButtonRestore", S::SP_BrowserReload, 0, true, false}},
         2},
        {{"Печатные формы", "dxBarSubItemPrint", S::SP_FileIcon, 0, true, true},
         {{"Пустой бланк", "dxBarButtonBlank", S::SP_FileIcon, 0, true, true},
          {"Отчет", "dxBarButtonReport", S::SP_FileDialogContentsView, 0, true, true},
          {"Свод", "dxBarButtonSummary", S::SP_FileDialogListView, 0, false, true}}},
        {{"Контроль", "dxBarSubItemControl", S::SP_DialogApplyButton, 0, true, true},
         {{"Протокол контроля", "dxBarButtonControl", S::SP_DialogApplyButton, 0, true, true}}},
        {{"Справка", "dxBarSubItemHelp", S::SP_DialogHelpButton, 0, true, true},
         {{"Содержание", "dxBarButtonHelp", S::SP_DialogHelpButton, 0, true, true},
          {"Указания по заполнению формы", "dxBarButtonInstructions", S::SP_FileDialogInfoView, 0, true, true},
          {"Список изменений", "dxBarButtonListChange", S::SP_FileDialogListView, 0, false, true},
          {"О Программе", "dxBarButtonAbout", S::SP_MessageBoxInformation, 0, true, true}}},
        {{"Обновление", "dxBarButtonUpdate", S::SP_BrowserReload, 0, true, false}, {}},
        {{"Выйти", "dxBarButtonExit", S::SP_DialogCloseButton, 0, true, true}, {}},
    };
}

} // namespace

TfrmData::TfrmData(const ProgramFolder &folder, UserInterface &ui, QWidget *parent)
    : QMainWindow(parent), m_folder(folder), m_ui(ui)
{
    setObjectName(QStringLiteral("TfrmData"));
    setWindowTitle(constants::kMainCaption);
    // The commands come before the helpers: OutputCommands looks its actions up by caption, and
    // SpreadsheetCommands adds to the menus of two bar items.
    createCommands();
    createLayout();
    new LiveMarks(this);
    new SpreadsheetCommands(this);
    m_output = new OutputCommands(*this, m_ui);
    m_update = new UpdateCommand(*this, m_ui);
    qApp->installEventFilter(this); // wheel turns anywhere in the window, see scrollProtocol()

    // The restored size; the window itself opens maximised.
    resize(1038, 780);
    // The restored geometry is centred in the primary screen's available area.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

TfrmData::~TfrmData()
{
    // Children going away (an open drop-down closing, pages removed) must not
    // call back into a window that is being destroyed.
    m_chooser->disconnect(this);
    m_tabs->disconnect(this);
    m_panel->disconnect(this);
    // The tabs refer to the connection: they go first.
    delete m_tabs;
    m_tabs = nullptr;
}

void TfrmData::createCommands()
{
    m_bar = new QToolBar(QStringLiteral("dxBarManager"), this);
    m_bar->setObjectName(QStringLiteral("dxBarManagerBar"));
    m_bar->setMovable(false);
    m_bar->setFloatable(false);
    m_bar->setIconSize(QSize(32, 32));
    m_bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_bar->setContextMenuPolicy(Qt::PreventContextMenu); // not closable, not customisable
    addToolBar(Qt::TopToolBarArea, m_bar);

    // Each action is keyed by its caption in m_commands. A menu entry is owned by its menu and a
    // bar item by the window; tag, visibility and enabled state come from the table.
    auto makeAction = [this](const CommandEntry &entry, QObject *owner) {
        auto *action = new QAction(standardIcon(entry.icon), QString::fromUtf8(entry.caption), owner);
        action->setObjectName(QString::fromUtf8(entry.objectName));
        action->setToolTip(action->text());
        action->setData(entry.tag);
        action->setVisible(entry.shown);
        action->setEnabled(entry.available);
        m_commands.insert(action->text(), action);
        return action;
    };

    QAction *separator = nullptr;
    for (const GroupSpec &group : commandBar()) {
        // A separator goes before every group but the first, since m_commands is empty only then.
        // The first item therefore has no separator to hide.
        if (!m_commands.isEmpty())
            separator = m_bar->addSeparator();
        QAction *item = makeAction(group.item, this);
        if (separator) // a hidden item takes its group's separator with it
            connect(item, &QAction::visibleChanged, separator,
                    [item, separator] { separator->setVisible(item->isVisible()); });
        if (!group.entries.isEmpty()) {
            auto *menu = new QMenu(item->text(), this);
            menu->setToolTipsVisible(true);
            for (int i = 0; i < group.entries.size(); ++i) {
                if (i == group.separatorBefore)
                    menu->addSeparator();
                menu->addAction(makeAction(group.entries[i], menu));
            }
            item->setMenu(menu);
        }
        m_bar->addAction(item);
        // InstantPopup opens the menu on any click of the button rather than only on its arrow.
        if (item->menu())
            if (auto *button = qobject_cast<QToolButton *>(m_bar->widgetForAction(item)))
                button->setPopupMode(QToolButton::InstantPopup);
    }

    // Every command except "Обновление" and "Выйти" posts the pending edits first.
    QAction *control = command(QStringLiteral("Протокол контроля"));
    control->setShortcut(Qt::Key_F9);
    control->setShortcutContext(Qt::WindowShortcut);
    addAction(control); // the shortcut works while its menu is closed
    connect(control, &QAction::triggered, this, &TfrmData::controlRun);
    connect(command(QStringLiteral("Содержание")), &QAction::triggered, this, [this] {
        if (CheckBrowse())
            openDocument(m_folder.helpFile());
    });
    connect(command(QStringLiteral("Указания по заполнению формы")), &QAction::triggered, this, [this] {
        if (CheckBrowse())
            openDocument(m_folder.instructions());
    });
    connect(command(QStringLiteral("Реквизиты")), &QAction::triggered, this, &TfrmData::openRequisites);
    connect(command(QStringLiteral("Список изменений")), &QAction::triggered, this, [this] {
        if (!CheckBrowse())
            return;
        TfrmListChange window(this);
        window.exec();
    });
    connect(command(QStringLiteral("О Программе")), &QAction::triggered, this, [this] {
        if (!CheckBrowse())
            return;
        TfrmLogo window(this);
        window.exec();
    });
    // "Загрузить данные филиала": the merge window, then the main window's
    // connection and tab anew.
    command(kMerge)->setEnabled(true);
    connect(command(kMerge), &QAction::triggered, this, [this] {
        if (!m_db || !m_db->isOpen() || !CheckBrowse())
            return;
        {
            TfrmLoadData window(*m_db, m_folder, currentParentId(), m_ui, this);
            window.exec();
        }
        // The merge window is gone by the end of the block. Reopening the connection rereads the
        // organisation list, and the tab is bound again.
        if (DbActivate())
            reloadTab();
    });
    connect(command(QStringLiteral("Выйти")), &QAction::triggered, this, &QWidget::close);
    // The print commands are found through PrintForm::caption, so those texts must match captions
    // in the table; command() returns nullptr for an unknown caption.
    for (PrintForm::Kind kind : {PrintForm::Kind::Blank, PrintForm::Kind::Filled, PrintForm::Kind::Consolidated})
        connect(command(PrintForm::caption(kind)), &QAction::triggered, this, [this, kind] {
            if (CheckBrowse() && m_db)
                PrintPreview::run(this, *m_db, m_folder, m_ui, kind, currentId(), currentParentId());
        });
}

void TfrmData::createLayout()
{
    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("Panel_Inst"));
    strip->setFixedHeight(41);
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(6, 0, 6, 0);
    m_chooserLabel = new QLabel(QStringLiteral("Выбрать ОO")); // Latin "O" as in the form's own caption
    m_chooserLabel->setObjectName(QStringLiteral("lblInst"));
    m_chooserLabel->setMinimumWidth(66);
    // With this filter, a click on the label opens the chooser's list; see eventFilter.
    m_chooserLabel->installEventFilter(this);
    m_chooser = new OrganisationChooser;
    m_chooser->setObjectName(QStringLiteral("List_Inst"));
    m_chooserLabel->setBuddy(m_chooser);
    stripLayout->addWidget(m_chooserLabel);
    stripLayout->addWidget(m_chooser, 1);
    layout->addWidget(strip);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("cxPageControl"));
    m_buildingsPage = new QWidget;
    m_buildingsPage->setObjectName(QStringLiteral("cxTab2"));
    // The tag property holds the section id that activeSection returns and CheckBrowse compares.
    m_buildingsPage->setProperty("tag", constants::kBuildingsSection);
    // The buildings list needs the connection: it is made when the page is first opened.
    (new QVBoxLayout(m_buildingsPage))->setContentsMargins(0, 0, 0, 0);
    m_tabs->addTab(m_buildingsPage, QStringLiteral("Раздел 1.2"));

    m_panel = new ProtocolPanel(m_ui);
    m_panel->setObjectName(QStringLiteral("Panel_ReportVerification"));
    m_splitter = new QSplitter(Qt::Vertical);
    m_splitter->setObjectName(QStringLiteral("cxSplitter1"));
    m_splitter->setHandleWidth(8);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_tabs);
    m_splitter->addWidget(m_panel);
    // Extra height goes to the tabs, and the panel keeps its own size.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    layout->addWidget(m_splitter, 1);
    setCentralWidget(central);
    // The panel stays hidden until a protocol has rows to show.
    m_panel->hide();

    connect(m_tabs, &QTabWidget::currentChanged, this, &TfrmData::onTabChanged);
    connect(m_chooser, &OrganisationChooser::closedUp, this, &TfrmData::onChooserClosed);
    // Entering the chooser rereads the organisation list from the connection.
    connect(m_chooser, &OrganisationChooser::entered, this, &TfrmData::readOrganisations);
    connect(m_panel, &ProtocolPanel::closeRequested, this, [this] {
        m_panel->clear();
        showProtocolPanel(false);
    });
    connect(m_panel, &ProtocolPanel::entryActivated, this, &TfrmData::showEntry);
}

// nullptr for a caption that was never made into a command.
QAction *TfrmData::command(const QString &caption) const { return m_commands.value(caption); }

QWidget *TfrmData::sectionPage(int section) const
{
    if (section == constants::kBuildingsSection)
        return m_buildingsPage;
    // nullptr for a section whose page DataGrid has not made.
    return m_pages.value(section);
}

void TfrmData::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the first show opens the connection and builds the pages; later shows do nothing more.
    if (!m_shown) {
        m_shown = true;
        firstShow();
    }
}

void TfrmData::firstShow()
{
    setWindowTitle(constants::kMainCaption);
    showProtocolPanel(false);
    // Numbers read and written by this window use the decimal comma, whatever the machine says.
    QLocale locale(QLocale::Russian, QLocale::Russia);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(locale);
    // Without a connection no section pages are made, and only the buildings page remains.
    if (DbActivate())
        DataGrid();
    if (m_tabs->count() > 0) {
        // Selecting the first tab with m_building set keeps onTabChanged from reloading early. The
        // single reload follows explicitly.
        m_building = true;
        m_tabs->setCurrentIndex(0);
        m_building = false;
        reloadTab();
    }
}

bool TfrmData::DbActivate()
{
    try {
        // The old connection is closed even when the new one then fails, which leaves m_db closed;
        // commands check isOpen before using it.
        if (m_db)
            m_db->close();
        // The old, closed connection stays alive until the tabs point at the new one.
        auto db = std::make_unique<Database>(m_folder.database());
        // A database that fails this check throws before any tab is repointed, so the tabs keep
        // the old object.
        checkFormDatabase(*db, constants::kFormId);
        m_databaseKind = readDatabaseKind(*db);
        for (SectionTab *tab : std::as_const(m_sections))
            tab->setDatabase(*db);
        if (m_buildings)
            m_buildings->setDatabase(*db);
        m_db = std::move(db);
        // The binding belonged to the old connection, so the next reloadTab binds afresh without
        // posting through it.
        m_bound = nullptr;
        const QVector<Organisation> list = loadOrganisations(*m_db);
        m_chooser->setOrganisations(list);
        // initialOrganisation picks the start from the list and the organisation recorded in the
        // folder. Commands that close the connection record the current one first, so the chooser
        // comes back to it.
        m_chooser->setCurrentId(initialOrganisation(list, recordedOrganisation(m_folder)));
        return true;
    } catch (const Error &e) {
        m_ui.message(kErrorCaption, connectionErrorText(e.message()), MessageIcon::Warning);
        return false;
    }
}

void TfrmData::DataGrid()
{
    // m_building stops currentChanged, which inserting a page can emit, from reloading in the
    // middle of the build.
    m_building = true;
    try {
        for (const SectionInfo &info : loadSections(*m_db, constants::kFormId)) {
            // Sections that already have a page are skipped, so another call adds only new ones.
            if (info.id == constants::kBuildingsSection || m_pages.contains(info.id))
                continue; // 1.2 is the fixed buildings page
            // The grids are built when their tab is first opened: building all
            // of them up front would double the time to the first window.
            auto *page = new QWidget;
            page->setObjectName(QStringLiteral("cxTab%1").arg(info.id));
            page->setProperty("tag", info.id);
            auto *pageLayout = new QVBoxLayout(page);
            pageLayout->setContentsMargins(0, 0, 0, 0);
            // Section n goes to index n-1, bounded by the current count. With only the buildings
            // page present (count 1), section 3 lands at index 1, the end.
            const int position = qBound(0, info.id - 1, m_tabs->count());
            m_tabs->insertTab(position, page, QStringLiteral("Раздел ") + info.nameShort);
            m_pages.insert(info.id, page);
            m_infos.insert(info.id, info);
        }
    } catch (const Error &e) {
        // Pages made before the failure remain.
        showError(e.message());
    }
    m_building = false;
}

QWidget *TfrmData::ensureTab(int section)
{
    // Returns nullptr without a connection or for a section without a page; reloadTab then leaves
    // nothing bound.
    if (!m_db)
        return nullptr;
    if (section == constants::kBuildingsSection) {
        if (!m_buildings) {
            m_buildings = new BuildingsTab(*m_db, constants::kFormId, m_ui, m_buildingsPage);
            m_buildings->setObjectName(QStringLiteral("BuildingsTab"));
            m_buildingsPage->layout()->addWidget(m_buildings);
        }
        return m_buildings;
    }
    if (SectionTab *tab = m_sections.value(section))
        return tab;
    QWidget *page = m_pages.value(section);
    if (!page)
        return nullptr;
    // Made once and kept in m_sections, so later calls return the same tab.
    auto *tab = new SectionTab(*m_db, constants::kFormId, m_infos.value(section), m_ui, page);
    page->layout()->addWidget(tab);
    m_sections.insert(section, tab);
    return tab;
}

// The section grids and the buildings list answer the same calls.
void TfrmData::bindTab(QWidget *tab, int orgId)
{
    if (auto *section = qobject_cast<SectionTab *>(tab))
        section->bind(orgId);
    else if (auto *buildings = qobject_cast<BuildingsTab *>(tab))
        buildings->bind(orgId);
}

void TfrmData::unbindTab(QWidget *tab)
{
    if (auto *section = qobject_cast<SectionTab *>(tab))
        section->unbind();
    else if (auto *buildings = qobject_cast<BuildingsTab *>(tab))
        buildings->unbind();
}

void TfrmData::postTab(QWidget *tab)
{
    if (auto *section = qobject_cast<SectionTab *>(tab))
        section->checkBrowse();
    else if (auto *buildings = qobject_cast<BuildingsTab *>(tab))
        buildings->checkBrowse();
}

void TfrmData::readOrganisations()
{
    // The window's activation after its closing still moves the focus here.
    if (!m_db || !m_db->isOpen())
        return;
    try {
        m_chooser->setOrganisations(loadOrganisations(*m_db));
    } catch (const Error &e) {
        showError(e.message());
    }
}

int TfrmData::currentId() const { return m_chooser->currentId(); }

int TfrmData::currentParentId() const
{
    const ChooserNode *node = m_chooser->current();
    // 0 when nothing is chosen.
    return node ? node->parentId : 0;
}

bool TfrmData::setCurrentOrganisation(int id)
{
    // false when the id is not in the chooser's list; the tab is left as it was.
    if (!m_chooser->setCurrentId(id))
        return false;
    reloadTab();
    return true;
}

int TfrmData::activeSection() const
{
    const QWidget *page = m_tabs->currentWidget();
    // 0 when there is no current page; otherwise the page's tag, which is its section id.
    return page ? page->property("tag").toInt() : 0;
}

void TfrmData::updateCommandVisibility()
{
    const ChooserNode *node = m_chooser->current();
    if (!node)
        return;
    // An organisation is a branch when its parent id differs from its own. Id 7 with parent 3
    // shows the branch-file command and hides merging and the output menu; id 3 with parent 3 does
    // the reverse.
    const bool branch = node->id != node->parentId;
    command(kBranchFile)->setVisible(branch);
    command(kMerge)->setVisible(!branch);
    command(kOutputMenu)->setVisible(!branch);
}

void TfrmData::onTabChanged()
{
    // Tab switches made while m_building is set do not reload.
    if (!m_building)
        reloadTab();
}

void TfrmData::onChooserClosed() { reloadTab(); }

void TfrmData::reloadTab()
{
    // Does nothing while building or without an open connection, and tabReloaded is then not
    // emitted.
    if (m_building || !m_db || !m_db->isOpen())
        return;
    QWidget *page = m_tabs->currentWidget();
    if (!page)
        return;

    // What the previously shown rows still hold is stored before they go; if
    // that fails, the window stays where those rows are.
    if (m_bound) {
        try {
            postTab(m_bound);
        } catch (const Error &e) {
            // The chooser and tab are put back with m_building set, so these changes do not call
            // reloadTab again. The failing edit stays where it was.
            m_building = true;
            m_chooser->setCurrentId(m_boundOrg);
            m_tabs->setCurrentWidget(sectionPage(m_boundSection));
            m_building = false;
            showError(e.message());
            return;
        }
    }

    // Repaints are held off while the grid is created and rebound, and every path past here allows
    // them again before tabReloaded.
    page->setUpdatesEnabled(false);
    updateCommandVisibility();
    const int section = activeSection();
    QWidget *tab = nullptr;
    try {
        tab = ensureTab(section);
        // A tab is unbound only when a different one takes over; the same tab is simply bound
        // again.
        if (m_bound && m_bound != tab)
            unbindTab(m_bound);
    } catch (const Error &e) {
        showError(e.message());
    }
    // m_bound stays null when no tab could be made, no organisation is chosen (id 0) or binding
    // throws. The next reload then posts nothing.
    m_bound = nullptr;
    if (tab && currentId() != 0) {
        try {
            bindTab(tab, currentId());
            m_bound = tab;
            m_boundSection = section;
            m_boundOrg = currentId();
        } catch (const Error &e) {
            showError(e.message());
        }
    }
    page->setUpdatesEnabled(true);
    emit tabReloaded();
}

bool TfrmData::CheckBrowse()
{
    const int section = activeSection();
    // Outside the first-to-last section range there is nothing to post, and that counts as
    // success.
    if (section < constants::kFirstSection || section > constants::kLastSection)
        return true;
    // With nothing bound, or a binding that belongs to another section than the one shown, there
    // is nothing to post.
    if (!m_bound || m_boundSection != section)
        return true;
    try {
        postTab(m_bound);
        return true;
    } catch (const Error &e) {
        showError(e.message());
        // false makes the calling command stop, and the value stays in the grid.
        return false;
    }
}

void TfrmData::openRequisites()
{
    if (!m_db || !m_db->isOpen() || !CheckBrowse())
        return;
    // The requisites window opens on the organisation recorded here, and the
    // window comes back to it afterwards whatever was chosen there.
    if (currentId() != 0) {
        try {
            CurrentInst(m_folder, currentId());
        } catch (const Error &e) {
            showError(e.message());
        }
    }
    {
        // The window is destroyed at the end of the block, before the connection is reopened.
        TfrmInfo window(*m_db, m_folder, m_databaseKind, m_ui, this);
        emit requisitesOpened(&window);
        window.exec();
    }
    if (DbActivate())
        reloadTab();
}

void TfrmData::controlRun()
{
    if (!m_db || !m_db->isOpen() || currentId() == 0)
        return;
    if (!CheckBrowse())
        return;
    try {
        RecordSet written;
        // Only a run that returns Done shows the rows that runControl put into written.
        if (runControl(*m_db, currentId(), currentParentId(), m_ui, &written) == ControlRunResult::Done)
            Report_Err(written);
    } catch (const Error &e) {
        showError(e.message());
    }
}

void TfrmData::Report_Err()
{
    if (!m_db || !m_db->isOpen())
        return;
    try {
        // Shows the protocol stored for the current organisation instead of running the control
        // again.
        Report_Err(readProtocolReport(*m_db, currentId()));
    } catch (const Error &e) {
        showError(e.message());
    }
}

void TfrmData::Report_Err(const RecordSet &written)
{
    try {
        // true when the panel had rows to show. false leads to the no-findings message and hides a
        // panel that is still open.
        if (m_panel->showProtocol(written, m_folder)) {
            showProtocolPanel(true);
            return;
        }
    } catch (const Error &e) {
        showError(e.message()); // a missing template, say
        return;
    }
    m_ui.message(kMessageCaption, kNoFindings, MessageIcon::Information);
    if (!m_panel->isHidden()) {
        m_panel->clear();
        showProtocolPanel(false);
    }
}

void TfrmData::showProtocolPanel(bool visible)
{
    // The splitter's handle shows and hides with the panel.
    m_panel->setVisible(visible);
    // The split is set only the first time the panel opens, and later the user's sizes stay. A
    // splitter 780 pixels high gives 588 to the tabs and 192 to the panel; qMax keeps the first
    // size at 0 below 192.
    if (visible && !m_panelSized) {
        m_panelSized = true;
        const int total = m_splitter->height();
        m_splitter->setSizes({qMax(0, total - 192), 192});
    }
}

void TfrmData::showEntry(int orgId, int section, int row, int column)
{
    // Switching organisation reloads the current tab; an id the chooser lacks stops here.
    if (orgId != currentId() && !setCurrentOrganisation(orgId))
        return;
    QWidget *page = sectionPage(section);
    if (!page)
        return;
    if (m_tabs->currentWidget() != page)
        m_tabs->setCurrentWidget(page); // reloads the tab
    // m_sections is read after the reload, which has created the tab if it was new.
    if (SectionTab *tab = m_sections.value(section))
        tab->focusCell(row, column);
    else if (section == constants::kBuildingsSection && m_buildings)
        m_buildings->focusRow(row);
}

void TfrmData::scrollProtocol(QObject *receiver, const QWheelEvent *event)
{
    // The protocol scrolls along with whatever the wheel turns in this
    // window, so it can be read while the cursor stays in the grid.
    if (m_panel->isHidden())
        return;
    auto *widget = qobject_cast<QWidget *>(receiver);
    // Only widgets of this window drive it, so turns in dialogs and other windows are left alone.
    if (!widget || widget->window() != this)
        return;
    auto *preview = m_panel->findChild<QAbstractScrollArea *>();
    if (!preview || preview == widget || preview->isAncestorOf(widget))
        return; // the preview scrolls itself
    // An ignored turn travels on to the parents as a copy: it counts once.
    const WheelTurn turn{event->timestamp(), event->angleDelta(), event->globalPosition()};
    if (turn == m_lastWheel)
        return;
    m_lastWheel = turn;
    QScrollBar *bar = preview->verticalScrollBar();
    // One notch is 120 units. With 3 wheel lines and a single step of 20 the bar moves 60 pixels;
    // a forward turn lowers the value and scrolls up.
    const int pixels = event->angleDelta().y() * QApplication::wheelScrollLines() * bar->singleStep() / 120;
    bar->setValue(bar->value() - pixels);
}

void TfrmData::openDocument(const QString &path)
{
    // A missing document leaves the screen as it is.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TfrmData::showError(const QString &text) { m_ui.message(kErrorCaption, text, MessageIcon::Error); }

bool TfrmData::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees events of the whole application; a wheel event is only watched here, never
    // consumed.
    if (event->type() == QEvent::Wheel)
        scrollProtocol(watched, static_cast<QWheelEvent *>(event));
    // The label opens the list on the release: opened on the press, the
    // list would take the release as a click outside it and close again.
    if (watched == m_chooserLabel && event->type() == QEvent::MouseButtonPress)
        return true;
    if (watched == m_chooserLabel && event->type() == QEvent::MouseButtonRelease) {
        m_chooser->setFocus(Qt::MouseFocusReason);
        m_chooser->showPopup();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmData::closeEvent(QCloseEvent *event)
{
    // A value still in the editor is stored rather than lost with the window.
    if (m_db && m_db->isOpen() && !CheckBrowse()) {
        // A failed post keeps the window open with the edit still in place.
        event->ignore();
        return;
    }
    if (m_db && m_db->isOpen() && currentId() != 0) {
        try {
            // The organisation is recorded so that the next DbActivate, at the next start too,
            // returns to it through recordedOrganisation.
            CurrentInst(m_folder, currentId());
        } catch (const Error &e) {
            showError(e.message());
        }
    }
    if (m_bound) {
        try {
            unbindTab(m_bound);
        } catch (const Error &) {
            // the edit was posted above; the connection closes anyway
        }
        m_bound = nullptr;
    }
    if (m_db)
        m_db->close();
    event->accept();
    // The program ends with its main window, whatever window is still about.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace zorbis
