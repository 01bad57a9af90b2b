/*
 * A transparent child widget over a grid's viewport. It outlines cells that carry control marks
 * with a red frame and corner, and shows the mark texts as tooltips. A CellResolver turns a model
 * index into a FormCell with a section, row, column and optional building; sectionCells() and
 * buildingCells() give the resolvers for the two model types. marksAt() looks the cell up in
 * ControlMarks and, for a building cell, keeps only the marks that name that building. The overlay
 * follows the viewport's geometry and repaints on scrolling, column resizing and model changes.
 * Cells of an optional frozen view are mapped from that view's viewport.
 */
#include "grids/controlmarkoverlay.h"

#include "form/buildingmodel.h"
#include "form/sectionmodel.h"
#include "reports/controlmarks.h"

#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTableView>
#include <QToolTip>

namespace zorbis {

namespace {

const QColor kMarkColor(220, 0, 0);
// Leg length, in pixels, of the filled triangle in a marked cell's top-right corner.
constexpr int kCorner = 7;

} // namespace

ControlMarkOverlay::CellResolver ControlMarkOverlay::sectionCells()
{
    // An index that does not belong to a loaded SectionModel gives a default-built FormCell.
    return [](const QModelIndex &index) {
        FormCell cell;
        const auto *m = qobject_cast<const SectionModel *>(index.model());
        if (!m || !m->isLoaded() || !index.isValid())
            return cell;
        const GridColumn &c = m->column(index.column());
        // The ID_ROW column is form column 0. A value column's number is read from its field name
        // after the first two characters: a field xx12 gives 12, while a non-numeric tail gives
        // -1, which marksAt() treats as unmarked. Other columns keep the default column.
        if (c.field.compare(QLatin1String("ID_ROW"), Qt::CaseInsensitive) == 0) {
            cell.column = 0;
        } else if (c.isValue()) {
            bool ok = false;
            const int k = c.field.mid(2).toInt(&ok);
            cell.column = ok ? k : -1;
        }
        cell.section = m->section();
        // rowNumber() maps the grid row to the form's own row number.
        cell.row = m->rowNumber(index.row());
        return cell;
    };
}

ControlMarkOverlay::CellResolver ControlMarkOverlay::buildingCells()
{
    return [](const QModelIndex &index) {
        FormCell cell;
        const auto *m = qobject_cast<const BuildingModel *>(index.model());
        if (!m || !m->isBound() || !index.isValid())
            return cell;
        // Building cells are always section 2, and their row is the model's row group. Gr3 maps to
        // form column 3, and each later column to one more.
        cell.section = 2;
        cell.row = m->rowGroup();
        if (index.column() == BuildingModel::IdRow)
            cell.column = 0;
        else if (index.column() >= BuildingModel::Gr3 && index.column() <= BuildingModel::Gr8)
            cell.column = 3 + index.column() - BuildingModel::Gr3;
        // The building's name comes from the Bilding column of the same row; marksAt() filters by
        // it.
        cell.building = m->index(index.row(), BuildingModel::Bilding).data().toString();
        return cell;
    };
}

// m_frozenCount is forced to 0 without a frozen view, so cellRect() never reads a null m_frozen.
ControlMarkOverlay::ControlMarkOverlay(QTableView *grid, QTableView *frozen, int frozenCount, const ControlMarks *marks,
                                       CellResolver cells)
    : QWidget(grid), m_grid(grid), m_frozen(frozen), m_frozenCount(frozen ? frozenCount : 0), m_marks(marks),
      m_cells(std::move(cells))
{
    setObjectName(grid->objectName() + QStringLiteral("_Marks"));
    // Clicks and wheel events pass through to the grid beneath. Tooltips reach the overlay through
    // the viewport filters instead of its own events.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);

    // The grid viewport's events drive both geometry and tooltips; the frozen viewport's events
    // are used only for tooltips.
    grid->viewport()->installEventFilter(this);
    if (m_frozen)
        m_frozen->viewport()->installEventFilter(this);
    const auto repaint = [this] { update(); };
    connect(grid->verticalScrollBar(), &QAbstractSlider::valueChanged, this, repaint);
    connect(grid->horizontalScrollBar(), &QAbstractSlider::valueChanged, this, repaint);
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, repaint);
    // Connected to the model the grid has at this point; with no model yet, only scrolling and
    // resizing cause repaints.
    if (QAbstractItemModel *m = grid->model()) {
        connect(m, &QAbstractItemModel::dataChanged, this, repaint);
        connect(m, &QAbstractItemModel::rowsInserted, this, repaint);
        connect(m, &QAbstractItemModel::rowsRemoved, this, repaint);
        connect(m, &QAbstractItemModel::modelReset, this, repaint);
    }
    followGrid();
    show();
}

void ControlMarkOverlay::setMarksShown(bool on)
{
    m_shown = on;
    update();
}

QVector<ControlMark> ControlMarkOverlay::marksAt(int row, int column) const
{
    const QAbstractItemModel *m = m_grid->model();
    // A null model, hidden marks or an index outside the model all give an empty list.
    if (!m_shown || !m || row < 0 || row >= m->rowCount() || column < 0 || column >= m->columnCount())
        return {};
    const FormCell cell = m_cells(m->index(row, column));
    if (cell.column < 0 || !m_marks->isMarked(cell.section, cell.row, cell.column))
        return {};
    QVector<ControlMark> marks = m_marks->at(cell.section, cell.row, cell.column);
    // The building rules name their building: "Графа 3 строка 01 (Корпус 1) ...".
    if (!cell.building.isEmpty()) {
        // Matching is by substring, so on a building cell any mark without that name in
        // parentheses is dropped.
        const QString named = QStringLiteral("(") + cell.building + QStringLiteral(")");
        marks.removeIf([&named](const ControlMark &mark) { return !mark.name.contains(named); });
    }
    return marks;
}

// Builds the full filtered list on each call; paintEvent() calls it once per visible cell.
bool ControlMarkOverlay::isMarked(int row, int column) const { return !marksAt(row, column).isEmpty(); }

QString ControlMarkOverlay::toolTipAt(int row, int column) const
{
    QStringList parts;
    // Each mark gives its name and its error on two lines; marks are separated by a blank line.
    for (const ControlMark &mark : marksAt(row, column))
        parts << mark.name + QLatin1Char('\n') + mark.err;
    return parts.join(QStringLiteral("\n\n"));
}

void ControlMarkOverlay::followGrid()
{
    // The overlay is a child of the grid, so the viewport geometry is already in the right
    // coordinates. raise() keeps the overlay above its siblings.
    setGeometry(m_grid->viewport()->geometry());
    raise(); // above the frozen columns as well
}

QRect ControlMarkOverlay::cellRect(int row, int column) const
{
    const QModelIndex index = m_grid->model()->index(row, column);
    if (column < m_frozenCount) {
        const QRect r = m_frozen->visualRect(index);
        // mapTo() gives the frozen viewport's origin in grid coordinates, and subtracting pos()
        // turns that into overlay coordinates.
        return r.translated(m_frozen->viewport()->mapTo(m_grid, QPoint()) - pos());
    }
    QRect r = m_grid->visualRect(index);
    // Cells scrolled under the frozen columns stay hidden there.
    if (m_frozen) {
        // For example, with the frozen edge at overlay x 200, a cell spanning 150 to 260 is
        // clipped to 200 to 260. A cell ending at 190 gives an invalid rectangle, which
        // paintEvent() skips.
        const int frozenRight =
            m_frozen->viewport()->mapTo(m_grid, QPoint(m_frozen->viewport()->width(), 0)).x() - pos().x();
        if (r.right() < frozenRight)
            return {};
        r.setLeft(std::max(r.left(), frozenRight));
    }
    return r;
}

void ControlMarkOverlay::paintEvent(QPaintEvent *)
{
    const QAbstractItemModel *m = m_grid->model();
    if (!m_shown || !m || m->rowCount() == 0 || m_marks->count() == 0)
        return;
    // rowAt() gives -1 where no row is. The first row is clamped to 0. The last row falls back to
    // the model's last row when the viewport's bottom lies below the rows: with 3 short rows, last
    // becomes 2.
    const int first = std::max(0, m_grid->rowAt(0));
    int last = m_grid->rowAt(height() - 1);
    if (last < 0)
        last = m->rowCount() - 1;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int row = first; row <= last; ++row) {
        for (int column = 0; column < m->columnCount(); ++column) {
            if (m_grid->isColumnHidden(column) || !isMarked(row, column))
                continue;
            const QRect r = cellRect(row, column);
            if (!r.isValid())
                continue;
            // A frame and a corner leave the value itself readable.
            p.setPen(QPen(kMarkColor, 1));
            p.setBrush(Qt::NoBrush);
            // The -1 adjustment keeps the frame's right and bottom lines inside the cell. The
            // corner triangle runs kCorner pixels left along the top and kCorner + 1 down the
            // right edge.
            p.drawRect(r.adjusted(0, 0, -1, -1));
            QPainterPath corner;
            corner.moveTo(r.right() - kCorner, r.top());
            corner.lineTo(r.right() + 1, r.top());
            corner.lineTo(r.right() + 1, r.top() + kCorner + 1);
            corner.closeSubpath();
            p.fillPath(corner, kMarkColor);
        }
    }
}

bool ControlMarkOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // Only the grid viewport's own resize, move and show make the overlay follow it.
    if (watched == m_grid->viewport() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show))
        followGrid();
    if (event->type() == QEvent::ToolTip && m_shown) {
        // The view the event came from is picked because indexAt() needs that view's own
        // coordinates.
        QTableView *view = watched == m_grid->viewport()                   ? m_grid
                           : (m_frozen && watched == m_frozen->viewport()) ? m_frozen
                                                                           : nullptr;
        if (view) {
            const auto *help = static_cast<QHelpEvent *>(event);
            const QModelIndex index = view->indexAt(help->pos());
            const QString text = index.isValid() ? toolTipAt(index.row(), index.column()) : QString();
            if (!text.isEmpty()) {
                // Returning true suppresses the grid's own tooltip; with no mark text, the event
                // falls through to the default handling. The cell rectangle hides the tip once the
                // mouse leaves the cell.
                QToolTip::showText(help->globalPos(), text, view->viewport(), view->visualRect(index));
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zorbis
