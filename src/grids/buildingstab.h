#pragma once

#include "db/database.h"
#include "db/userinterface.h"

#include <QWidget>

class QPushButton;
class QTabWidget;

namespace zorbis {

class BuildingGrid;
class BuildingModel;

// The page of section 1.2 ("Раздел 1.2"): the buildings of the current
// organisation in two inner tabs, teaching and laboratory buildings (row 1)
// and dormitories (row 2), with "Добавить" (the classifier) and "Удалить".
// Values are stored in T_DATA as soon as a cell is left.
//
// The main window calls bind() when this page becomes active or the
// organisation changes, unbind() when another page becomes active,
// checkBrowse() before a command, setDatabase() after reopening the
// connection (then bind() again). The database outlives the tab. UI thread only.
class BuildingsTab : public QWidget
{
    Q_OBJECT

public:
    BuildingsTab(Database &db, int formId, UserInterface &ui, QWidget *parent = nullptr);
    ~BuildingsTab() override;

    // Stores the pending edit, then shows the organisation's buildings of
    // the active inner tab's row.
    void bind(int orgId);
    // Stores the pending edit and empties the grids.
    void unbind();
    // Stores the pending edit of the list.
    void checkBrowse();
    void setDatabase(Database &db);
    // Switches to the inner tab of row 1 or 2; false for any other row.
    bool focusRow(int row);

    // The row of the active inner tab: 1 or 2.
    int activeRow() const;
    int boundOrganisation() const;

    // "Добавить": the classifier for the active row, modally.
    void addBuildings();
    // "Удалить": the current building after confirmation; false when
    // nothing was deleted.
    bool deleteCurrent();

    BuildingModel *model() const { return m_model; }
    BuildingGrid *grid(int row) const;
    QTabWidget *innerTabs() const { return m_inner; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *deleteButton() const { return m_delete; }

signals:
    // The classifier is about to open; tests use it to drive the window.
    void classifierOpened(QDialog *classifier);

private:
    void createLayout();
    void onInnerTabChanged(int index);
    void commitGrids();

    Database *m_db;
    int m_formId;
    UserInterface &m_ui;
    BuildingModel *m_model;
    BuildingGrid *m_grids[2] = {nullptr, nullptr};
    QTabWidget *m_inner = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
    int m_org = 0;
};

} // namespace zorbis
