#pragma once

#include <QWidget>
#include <functional>

class QModelIndex;
class QTableView;

namespace zorbis {

class ControlMarks;
struct ControlMark;

// Shows the failing ratios on a section grid or a buildings grid: a red
// frame and a red corner on every cell a mark names, the row's number cell
// for rules about a whole row, and the rule's Name and ERR texts as the
// cell's tool tip. It lies
// over the grid's cells (and its frozen columns) as a widget of its own that
// lets every mouse event through, so painting and editing in the grid stay
// untouched. The marks belong to the caller and outlive the overlay.
// UI thread only.
class ControlMarkOverlay : public QWidget
{
    Q_OBJECT

public:
    // The cell of the form a grid cell shows: column 0 is the row's number
    // cell, -1 a cell that shows no marks; building names the building of a
    // row of section 1.2, whose marks name it in their text.
    struct FormCell
    {
        int section = 0;
        int row = 0;
        int column = -1;
        QString building;
    };
    using CellResolver = std::function<FormCell(const QModelIndex &)>;
    // For the grids of SectionModel and of BuildingModel.
    static CellResolver sectionCells();
    static CellResolver buildingCells();

    // grid: the grid; frozen: its overlay of frozen columns, or nullptr.
    ControlMarkOverlay(QTableView *grid, QTableView *frozen, int frozenCount, const ControlMarks *marks,
                       CellResolver cells);

    // Off: nothing painted, no tool tips.
    void setMarksShown(bool on);
    // The tool tip of a cell of the grid (empty when it shows no mark).
    QString toolTipAt(int row, int column) const;
    // Whether the cell of the grid shows a mark (for the tests).
    bool isMarked(int row, int column) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVector<ControlMark> marksAt(int row, int column) const;
    QRect cellRect(int row, int column) const;
    void followGrid();

    QTableView *m_grid;
    QTableView *m_frozen;
    int m_frozenCount;
    const ControlMarks *m_marks;
    CellResolver m_cells;
    bool m_shown = true;
};

} // namespace zorbis
