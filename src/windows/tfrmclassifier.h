#pragma once

#include "db/database.h"
#include "db/userinterface.h"

#include <QDialog>

class QPushButton;
class QTableView;

namespace zorbis {

class ClassifierModel;

// The building classifier: the dictionary buildings that an organisation
// may still add to one row group of section 1.2 (Q_DIC_Building_UP), from
// which "Добавить" or a double click appends the chosen building to T_DATA
// (key fields only; the values start at 0). Opened modally by the buildings
// tab, which listens to buildingAdded() so that each building shows in its
// grid at once. The database outlives the window. UI thread only.
class TfrmClassifier : public QDialog
{
    Q_OBJECT

public:
    // row: 1 teaching and laboratory buildings, 2 dormitories.
    TfrmClassifier(Database &db, int formId, int orgId, int row, UserInterface &ui, QWidget *parent = nullptr);
    ~TfrmClassifier() override;

    int rowGroup() const { return m_row; }
    QTableView *grid() const { return m_grid; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *closeButton() const { return m_close; }

    // Re-reads the list and sets the caption and the name title.
    void refresh();
    // Appends the building of the current list row; an empty list closes
    // the window. False when nothing was added.
    bool addCurrent();
    // A title click: toggles that column between descending and ascending.
    void sortByColumn(int column);
    // Moves to the next row whose name contains text (from the top when the
    // end is reached); false, with a beep, when no name does.
    bool find(const QString &text);

signals:
    void buildingAdded(int dicVal);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void createLayout();
    void askFind();

    Database &m_db;
    int m_formId;
    int m_org;
    int m_row;
    UserInterface &m_ui;
    ClassifierModel *m_model;
    QTableView *m_grid = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_close = nullptr;
    QString m_lastFind;
};

} // namespace zorbis
