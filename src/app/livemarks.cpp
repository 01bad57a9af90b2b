/*
 * Runs the control check on the current organisation while the user edits, and shows its findings
 * as marks in the grids and as a count in the status bar. Each grid gets a ControlMarkOverlay that
 * holds a pointer to the shared m_marks, so replacing m_marks and repainting the overlays changes
 * every grid at once. Model changes call schedule, which restarts a single-shot timer, and its
 * timeout runs recheck. The on/off switch is stored in zorbis-user.ini. On each tab reload,
 * overlays are attached to tabs that have none yet.
 */
#include "app/livemarks.h"

#include "app/tfrmdata.h"
#include "control/livecontrol.h"
#include "db/constants.h"
#include "db/error.h"
#include "form/buildingmodel.h"
#include "grids/buildinggrid.h"
#include "grids/buildingstab.h"
#include "grids/controlmarkoverlay.h"
#include "grids/gridview.h"
#include "grids/sectiontab.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>

namespace zorbis {

namespace {

// Read with true as the default, so marks are on until the user turns them off.
const QString kSettingsKey = QStringLiteral("Control/MarkCells");
const QString kSwitchCaption = QStringLiteral("Отмечать ошибки контроля в ячейках");

} // namespace

LiveMarks::LiveMarks(TfrmData *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("LiveMarks"));
    m_timer = new QTimer(this);
    // Each schedule restarts the single-shot timer, so a burst of edits leads to a single check,
    // one pause after the last edit.
    m_timer->setSingleShot(true);
    m_timer->setInterval(kPauseMs);
    connect(m_timer, &QTimer::timeout, this, &LiveMarks::recheck);

    m_counter = new QPushButton(window);
    m_counter->setObjectName(QStringLiteral("ControlErrorCount"));
    m_counter->setFlat(true);
    m_counter->setCursor(Qt::PointingHandCursor);
    m_counter->setToolTip(QStringLiteral("Протокол контроля"));
    window->statusBar()->addPermanentWidget(m_counter);
    m_counter->hide();
    // Opens the window's full control report, if that command exists.
    connect(m_counter, &QPushButton::clicked, this, [this] {
        if (QAction *control = m_window->command(QStringLiteral("Протокол контроля")))
            control->trigger();
    });

    m_switch = new QAction(kSwitchCaption, this);
    m_switch->setObjectName(QStringLiteral("dxBarButtonControlMarks"));
    m_switch->setCheckable(true);
    m_switch->setChecked(QSettings(settingsFile(), QSettings::IniFormat).value(kSettingsKey, true).toBool());
    // The switch is added to the menu only when the "Контроль" command exists and has a menu.
    if (QAction *group = m_window->command(QStringLiteral("Контроль")); group && group->menu())
        group->menu()->addAction(m_switch);
    // The choice is written and synced at once, the overlays show or hide marks, and turning on
    // checks now while turning off stops the timer and hides the counter.
    connect(m_switch, &QAction::toggled, this, [this](bool on) {
        QSettings settings(settingsFile(), QSettings::IniFormat);
        settings.setValue(kSettingsKey, on);
        settings.sync();
        for (const auto &overlay : std::as_const(m_overlays))
            if (overlay)
                overlay->setMarksShown(on);
        if (on)
            recheck();
        else
            clearMarks();
    });

    // Reloads can create tabs, so attachTabs runs first; m_checkedOrg tells a new organisation,
    // checked at once, from the same one, checked after the pause.
    connect(window, &TfrmData::tabReloaded, this, [this] {
        attachTabs();
        // Another organisation is checked at once; the same one after a pause.
        if (m_window->currentId() != m_checkedOrg)
            recheck();
        else
            schedule();
    });
}

LiveMarks::~LiveMarks() = default;

QString LiveMarks::settingsFile() const
{
    // The user's own choice, apart from the site's zorbis.ini: an installed
    // copy refreshes that file in the user's folder from the installed one.
    return m_window->folder().file(QStringLiteral("zorbis-user.ini"));
}

bool LiveMarks::isOn() const { return m_switch->isChecked(); }

void LiveMarks::setOn(bool on) { m_switch->setChecked(on); }

// Returns the first overlay still alive whose parent is grid, or null.
ControlMarkOverlay *LiveMarks::overlay(const QObject *grid) const
{
    for (const auto &o : m_overlays)
        if (o && o->parent() == grid)
            return o;
    return nullptr;
}

void LiveMarks::attachTabs()
{
    // m_attached keeps a tab from getting a second set of overlays across reloads; sections run
    // from kFirstSection to kLastSection inclusive.
    for (int section = constants::kFirstSection; section <= constants::kLastSection; ++section)
        if (SectionTab *tab = m_window->sectionTab(section); tab && !m_attached.contains(tab))
            attach(tab);
    // The buildings tab is attached once for the object's life, by the flag rather than by the tab
    // pointer.
    if (BuildingsTab *buildings = m_window->buildingsTab(); buildings && !m_buildingsAttached) {
        m_buildingsAttached = true;
        // Grids for rows 1 and 2 get overlays; a missing grid is skipped.
        for (const int row : {1, 2}) {
            if (BuildingGrid *grid = buildings->grid(row)) {
                auto *overlay = new ControlMarkOverlay(grid, nullptr, 0, &m_marks, ControlMarkOverlay::buildingCells());
                overlay->setMarksShown(isOn());
                m_overlays.append(overlay);
            }
        }
        QAbstractItemModel *model = buildings->model();
        // Edits and added or removed buildings each trigger a later check.
        connect(model, &QAbstractItemModel::dataChanged, this, &LiveMarks::schedule);
        connect(model, &QAbstractItemModel::rowsInserted, this, &LiveMarks::schedule);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &LiveMarks::schedule);
    }
}

void LiveMarks::attach(SectionTab *tab)
{
    m_attached.insert(tab);
    // The main and appendix grids both get overlays; a view that is not a GridView is skipped.
    for (QTableView *view : {tab->grid(), tab->appendixGrid()}) {
        auto *grid = qobject_cast<GridView *>(view);
        if (!grid)
            continue;
        auto *overlay = new ControlMarkOverlay(grid, grid->frozenView(), grid->frozenColumnCount(), &m_marks,
                                               ControlMarkOverlay::sectionCells());
        overlay->setMarksShown(isOn());
        m_overlays.append(overlay);
        // Every posted value (typing, paste, undo, Delete) changes the model's data.
        connect(grid->model(), &QAbstractItemModel::dataChanged, this, &LiveMarks::schedule);
    }
}

void LiveMarks::schedule()
{
    // Nothing is scheduled while marks are off.
    if (isOn())
        m_timer->start();
}

void LiveMarks::recheck()
{
    // Stops a pending timeout, so a direct call is not followed by a second check.
    m_timer->stop();
    if (!isOn())
        return;
    Database *db = m_window->database();
    const int id = m_window->currentId();
    // Set before the checks, but clearMarks sets it back to 0, so after a skipped or failed check
    // the next reload of any organisation with a nonzero id checks at once.
    m_checkedOrg = id;
    if (!db || !db->isOpen() || id == 0) {
        clearMarks();
        return;
    }
    try {
        // The result replaces the shared marks that every overlay reads through its pointer.
        m_marks = ControlMarks(controlInMemory(*db, id, m_window->currentParentId()));
    } catch (const Error &) {
        // The check is a help while typing, not a command: a database
        // failure shows when the user runs "Протокол контроля".
        clearMarks();
        return;
    }
    showCount();
    for (const auto &overlay : std::as_const(m_overlays))
        if (overlay)
            overlay->update();
    // Reports the number of findings after each successful check, zero included.
    emit checked(m_marks.count());
}

void LiveMarks::clearMarks()
{
    m_timer->stop();
    m_marks = ControlMarks();
    // Reset so the next reload counts as a new organisation and is checked at once.
    m_checkedOrg = 0;
    m_counter->hide();
    for (const auto &overlay : std::as_const(m_overlays))
        if (overlay)
            overlay->update();
}

void LiveMarks::showCount()
{
    // Shown after every successful check, even when the count is zero.
    m_counter->setText(QStringLiteral("Ошибок контроля: %1").arg(m_marks.count()));
    m_counter->show();
}

} // namespace zorbis
