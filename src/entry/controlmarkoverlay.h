#pragma once

#include <QWidget>

class QTableView;

namespace zorbis {

class ControlMarks;
class SectionModel;

// Shows the failing ratios on a section grid: a red frame and a red corner
// on every cell a mark names, the row's number cell for rules about a whole
// row, and the rule's Name and ERR texts as the cell's tool tip. It lies
// over the grid's cells (and its frozen columns) as a widget of its own that
// lets every mouse event through, so painting and editing in the grid stay
// untouched. The marks belong to the caller and outlive the overlay.
// UI thread only.
class ControlMarkOverlay : public QWidget
{
    Q_OBJECT

public:
    // grid: the section grid; frozen: its overlay of frozen columns, or nullptr.
    ControlMarkOverlay(QTableView *grid, QTableView *frozen, int frozenCount, const ControlMarks *marks);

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
    SectionModel *model() const;
    // The form column a grid column shows marks of: k for GRk, 0 for the
    // row-number column, -1 for none.
    int markColumn(int column) const;
    QRect cellRect(int row, int column) const;
    void followGrid();

    QTableView *m_grid;
    QTableView *m_frozen;
    int m_frozenCount;
    const ControlMarks *m_marks;
    bool m_shown = true;
};

} // namespace zorbis
