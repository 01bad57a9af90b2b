/*
 * Lays a transparent child widget over a section grid's viewport and paints marks on the cells
 * that ControlMarks names for the model's current section and row numbers. The overlay filters
 * events on the grid's viewport and, when there is one, the frozen view's viewport. Through that
 * filter it keeps its geometry matched to the grid and answers tool tip events with the marks'
 * texts. Scrolling, column resizing and model changes each schedule a repaint. m_shown gates both
 * painting and tool tips, and model() is cast afresh on each use, so a grid with a model that is
 * not a SectionModel shows nothing.
 */
#include "entry/controlmarkoverlay.h"

#include "entry/sectionmodel.h"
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
// Side, in pixels, of the filled triangle drawn in each marked cell's top-right corner.
constexpr int kCorner = 7;

} // namespace

// Without a frozen view the frozen count is forced to 0, so cellRect never reaches for a null
// m_frozen.
ControlMarkOverlay::ControlMarkOverlay(QTableView *grid, QTableView *frozen, int frozenCount, const ControlMarks *marks)
    : QWidget(grid), m_grid(grid), m_frozen(frozen), m_frozenCount(frozen ? frozenCount : 0), m_marks(marks)
{
    setObjectName(grid->objectName() + QStringLiteral("_Marks"));
    // Clicks, drags and wheel events fall through to the grid beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);

    grid->viewport()->installEventFilter(this);
    if (m_frozen)
        m_frozen->viewport()->installEventFilter(this);
    const auto repaint = [this] { update(); };
    connect(grid->verticalScrollBar(), &QAbstractSlider::valueChanged, this, repaint);
    connect(grid->horizontalScrollBar(), &QAbstractSlider::valueChanged, this, repaint);
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, repaint);
    // Only the model set on the grid at construction is connected for repaints.
    if (QAbstractItemModel *m = grid->model()) {
        connect(m, &QAbstractItemModel::dataChanged, this, repaint);
        connect(m, &QAbstractItemModel::rowsInserted, this, repaint);
        connect(m, &QAbstractItemModel::rowsRemoved, this, repaint);
        connect(m, &QAbstractItemModel::modelReset, this, repaint);
    }
    // Placed over the viewport and raised before the first show.
    followGrid();
    show();
}

void ControlMarkOverlay::setMarksShown(bool on)
{
    m_shown = on;
    update();
}

SectionModel *ControlMarkOverlay::model() const
{
    return qobject_cast<SectionModel *>(m_grid->model());
}

int ControlMarkOverlay::markColumn(int column) const
{
    const GridColumn &c = model()->column(column);
    // The row-number column (field ID_ROW) stands for column 0, where marks about a whole row are
    // kept.
    if (c.field.compare(QLatin1String("ID_ROW"), Qt::CaseInsensitive) == 0)
        return 0;
    if (!c.isValue())
        return -1;
    bool ok = false;
    // The digits after the first two characters give the column: "GR7" yields 7, and a field that
    // does not parse yields -1.
    const int k = c.field.mid(2).toInt(&ok);
    return ok ? k : -1;
}

bool ControlMarkOverlay::isMarked(int row, int column) const
{
    const SectionModel *m = model();
    // Indices outside the model, an unloaded model or hidden marks all answer false, so tool tips
    // for any index can ask.
    if (!m_shown || !m || !m->isLoaded() || row < 0 || row >= m->rowCount() || column < 0 ||
        column >= m->columnCount())
        return false;
    const int k = markColumn(column);
    // The grid row is turned into the form's row number before the marks are searched.
    return k >= 0 && m_marks->isMarked(m->section(), m->rowNumber(row), k);
}

QString ControlMarkOverlay::toolTipAt(int row, int column) const
{
    if (!isMarked(row, column))
        return {};
    const SectionModel *m = model();
    QStringList parts;
    // Several marks on one cell are joined by a blank line; each shows its name with its error
    // text on the next line.
    for (const ControlMark &mark : m_marks->at(m->section(), m->rowNumber(row), markColumn(column)))
        parts << mark.name + QLatin1Char('\n') + mark.err;
    return parts.join(QStringLiteral("\n\n"));
}

void ControlMarkOverlay::followGrid()
{
    setGeometry(m_grid->viewport()->geometry());
    raise(); // above the frozen columns as well
}

QRect ControlMarkOverlay::cellRect(int row, int column) const
{
    const QModelIndex index = m_grid->model()->index(row, column);
    // A frozen cell's rect comes from the frozen view and is moved into overlay coordinates: the
    // frozen viewport's origin in grid coordinates minus the overlay's own position.
    if (column < m_frozenCount) {
        const QRect r = m_frozen->visualRect(index);
        return r.translated(m_frozen->viewport()->mapTo(m_grid, QPoint()) - pos());
    }
    QRect r = m_grid->visualRect(index);
    // Cells scrolled under the frozen columns stay hidden there.
    if (m_frozen) {
        // The frozen viewport's right edge, in overlay coordinates.
        const int frozenRight = m_frozen->viewport()->mapTo(m_grid, QPoint(m_frozen->viewport()->width(), 0)).x() - pos().x();
        // A cell wholly under the frozen columns gets an empty rect, which the painter skips.
        if (r.right() < frozenRight)
            return {};
        // A cell partly under them is clipped to start at the frozen edge.
        r.setLeft(std::max(r.left(), frozenRight));
    }
    return r;
}

void ControlMarkOverlay::paintEvent(QPaintEvent *)
{
    const SectionModel *m = model();
    if (!m_shown || !m || !m->isLoaded() || !m_marks->hasSection(m->section()))
        return;
    // rowAt gives -1 where no row is, so an empty top starts at row 0 and rows ending above the
    // bottom edge run to the last row.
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
            // Shrunk by one pixel so the 1-pixel frame stays inside the cell.
            p.drawRect(r.adjusted(0, 0, -1, -1));
            QPainterPath corner;
            // With kCorner 7 the triangle runs from 7 pixels left of the right edge along the top,
            // past the edge by one pixel, and 8 pixels down.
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
    // Only the main viewport drives the geometry; the frozen view lies inside it.
    if (watched == m_grid->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
                                          event->type() == QEvent::Show))
        followGrid();
    if (event->type() == QEvent::ToolTip && m_shown) {
        // Both views show the same model, so an index found in either one maps to the same marks.
        QTableView *view = watched == m_grid->viewport() ? m_grid
                           : (m_frozen && watched == m_frozen->viewport()) ? m_frozen
                                                                           : nullptr;
        if (view) {
            const auto *help = static_cast<QHelpEvent *>(event);
            const QModelIndex index = view->indexAt(help->pos());
            const QString text = index.isValid() ? toolTipAt(index.row(), index.column()) : QString();
            if (!text.isEmpty()) {
                QToolTip::showText(help->globalPos(), text, view->viewport(), view->visualRect(index));
                // Consuming the event keeps the grid's own tool tip from replacing the marks'
                // text; cells without marks pass the event on.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zorbis
