/*
 * Builds and paints a header whose column titles have several levels, separated by '|'.
 * rebuildCells turns the titles into merged cells, each with a first line, a line span and a
 * column range. computeLineHeights then sizes every line so the wrapped text fits. paintEvent,
 * cellAt, cells and the tool tip all place cells through the same running totals of those heights.
 * Both steps are cached behind two dirty flags: a new model or column count makes the cells stale,
 * while a column resize makes only the heights stale. A header given a layout source uses that
 * header's line heights instead of its own.
 */
#include "grids/gridheader.h"

#include <QHelpEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QToolTip>
#include <QStyleOptionHeader>

namespace zorbis {

namespace {

// Inner margin on each side of a cell's text, in pixels; it is also added twice to every line's
// height and to the width a word needs.
constexpr int kPadding = 3;
// Caps one level's wrapped text at ten font lines when sizing lines, so a long title on a narrow
// column cannot stretch the header without bound; the rest is clipped and shown by the tool tip.
constexpr int kMaxLinesPerLevel = 10;

// Turns line heights into top edges, with the total as the last entry: {20, 30} gives {0, 20, 50},
// so a cell from line a up to line b runs from tops[a] to tops[b].
QVector<int> lineTops(const QVector<int> &lines)
{
    QVector<int> tops(lines.size() + 1, 0);
    for (int l = 0; l < lines.size(); ++l)
        tops[l + 1] = tops[l] + lines[l];
    return tops;
}

} // namespace

GridHeader::GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    // A width change rewraps the text, so only the heights go stale; the cells stay as they are.
    const auto relayout = [this] {
        m_heightsDirty = true;
        updateGeometry();
        viewport()->update();
    };
    connect(this, &QHeaderView::sectionResized, this, relayout);
    // A new column count can change the titles and how they merge, so the cells are rebuilt too.
    connect(this, &QHeaderView::sectionCountChanged, this, [this, relayout] {
        m_cellsDirty = true;
        relayout();
    });
    connect(this, &QHeaderView::geometriesChanged, this, [this] { viewport()->update(); });
}

void GridHeader::setLayoutSource(GridHeader *source)
{
    m_source = source;
    if (source) {
        // This header takes its heights from the source, so a resize there must relayout and
        // repaint this header as well.
        connect(source, &QHeaderView::sectionResized, this, [this] {
            updateGeometry();
            viewport()->update();
        });
    }
}

void GridHeader::setModel(QAbstractItemModel *model)
{
    QHeaderView::setModel(model);
    m_cellsDirty = true;
}

void GridHeader::reset()
{
    QHeaderView::reset();
    m_cellsDirty = true;
}

// depth is the largest number of levels in any title, and at least 1. Each level becomes a new
// cell unless it can extend the cell of the same level in the column to its left. The heights are
// marked stale afterwards because the number of lines or the texts may have changed.
void GridHeader::rebuildCells() const
{
    m_cells.clear();
    if (!model()) {
        m_cellsDirty = false;
        return;
    }
    const int n = count();
    QVector<QStringList> titles(n);
    int depth = 1;
    for (int c = 0; c < n; ++c) {
        titles[c] = model()->headerData(c, orientation(), Qt::DisplayRole).toString().split(QLatin1Char('|'));
        depth = std::max(depth, int(titles[c].size()));
    }
    // Index of the cell each column's level lives in, to merge with the
    // column to its right.
    QVector<QVector<int>> cellOf(n);
    for (int c = 0; c < n; ++c) {
        const QStringList &levels = titles[c];
        const int count = int(levels.size());
        cellOf[c] = QVector<int>(count, -1);
        for (int k = 0; k < count; ++k) {
            int top = k, span = 1;
            if (count == 1) {
                span = depth;
            } else if (k == count - 1) {
                top = depth - 1;
            } else if (k == count - 2) {
                span = depth - count + 1;
            }
            // A title's last level is its own (the column number); the levels
            // above it may be shared with the column to the left.
            const bool mergeable = k < count - 1 && c > 0 && k < titles[c - 1].size() - 1;
            // Merging needs the same text on levels 0 to k, the same placement, and a left cell
            // that still ends at the neighbour column. For 'Area|1' and 'Area|2', the Area cell
            // grows over both columns while 1 and 2 stay separate.
            if (mergeable) {
                const int prev = cellOf[c - 1][k];
                const bool samePrefix = titles[c - 1].mid(0, k + 1) == levels.mid(0, k + 1);
                if (prev >= 0 && samePrefix && m_cells[prev].top == top && m_cells[prev].span == span &&
                    m_cells[prev].last == c - 1) {
                    m_cells[prev].last = c;
                    cellOf[c][k] = prev;
                    continue;
                }
            }
            // The text is trimmed for display, while the prefix comparison above uses the
            // untrimmed levels.
            cellOf[c][k] = int(m_cells.size());
            m_cells.append({top, span, c, c, levels[k].trimmed()});
        }
    }
    m_cellsDirty = false;
    m_heightsDirty = true;
}

int GridHeader::spanWidth(const Cell &cell) const
{
    int w = 0;
    for (int c = cell.first; c <= cell.last; ++c)
        w += sectionSize(c);
    return w;
}

// Every line starts at one font line plus padding. Single-line cells then raise their own line to
// fit their wrapped text. Only after that do spanning cells add any shortfall to their bottom
// line, so they see the final heights of the lines they cover.
void GridHeader::computeLineHeights() const
{
    if (m_cellsDirty)
        rebuildCells();
    int depth = 0;
    for (const Cell &cell : m_cells)
        depth = std::max(depth, cell.top + cell.span);
    const QFontMetrics fm(font());
    const int lineHeight = fm.height() + 2 * kPadding;
    m_lines = QVector<int>(std::max(depth, 1), lineHeight);
    // Height the cell's text needs when wrapped to the cell's width minus padding; a cell with no
    // room needs nothing.
    const auto needed = [&](const Cell &cell) {
        const int width = spanWidth(cell) - 2 * kPadding;
        if (width <= 0)
            return 0;
        const QRect r = fm.boundingRect(QRect(0, 0, width, fm.height() * kMaxLinesPerLevel),
                                        Qt::AlignCenter | Qt::TextWordWrap, cell.text);
        return std::min(r.height(), fm.height() * kMaxLinesPerLevel) + 2 * kPadding;
    };
    for (const Cell &cell : m_cells)
        if (cell.span == 1)
            m_lines[cell.top] = std::max(m_lines[cell.top], needed(cell));
    for (const Cell &cell : m_cells) {
        if (cell.span <= 1)
            continue;
        int have = 0;
        for (int l = cell.top; l < cell.top + cell.span; ++l)
            have += m_lines[l];
        const int want = needed(cell);
        // For example, a cell over two 20-pixel lines that needs 48 adds 8 to its lower line,
        // giving 20 and 28.
        if (want > have)
            m_lines[cell.top + cell.span - 1] += want - have;
    }
    m_heightsDirty = false;
}

const QVector<int> &GridHeader::lineHeights() const
{
    // A header with a source never computes heights of its own; once the source is destroyed, the
    // QPointer is null and the header falls back to its own heights.
    if (m_source)
        return m_source->lineHeights();
    if (m_cellsDirty || m_heightsDirty)
        computeLineHeights();
    return m_lines;
}

QSize GridHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    int h = 0;
    for (int l : lineHeights())
        h += l;
    size.setHeight(h);
    return size;
}

// Places a cell in viewport coordinates. The frozen overlay hides most columns, so the left edge
// comes from the cell's first visible column. A cell with no visible column, no width, or a first
// line beyond the line count gets an empty rectangle.
QRect GridHeader::cellRect(const Cell &cell, const QVector<int> &tops) const
{
    // The first visible column of the cell fixes its left edge.
    int first = cell.first;
    while (first <= cell.last && isSectionHidden(first))
        ++first;
    const int lines = int(tops.size()) - 1;
    if (first > cell.last || cell.top >= lines)
        return {};
    const int width = spanWidth(cell);
    if (width <= 0)
        return {};
    // The bottom is clamped because the heights may come from a source header whose depth differs
    // from this header's cells.
    const int bottom = std::min(lines, cell.top + cell.span);
    return QRect(sectionViewportPosition(first), tops[cell.top], width, tops[bottom] - tops[cell.top]);
}

GridHeader::CellInfo GridHeader::cellAt(const QPoint &pos) const
{
    if (m_cellsDirty)
        rebuildCells();
    const QVector<int> tops = lineTops(lineHeights());
    for (const Cell &cell : m_cells) {
        const QRect rect = cellRect(cell, tops);
        if (rect.contains(pos))
            return {cell.text, cell.first, cell.last, rect};
    }
    return {};
}

QVector<GridHeader::CellInfo> GridHeader::cells() const
{
    if (m_cellsDirty)
        rebuildCells();
    const QVector<int> tops = lineTops(lineHeights());
    QVector<CellInfo> result;
    for (const Cell &cell : m_cells)
        result.append({cell.text, cell.first, cell.last, cellRect(cell, tops)});
    return result;
}

// Only the widest word matters, because wrapping breaks between words; the extra 2 pixels are the
// cell's right line. Text with no words needs 0.
int GridHeader::wordWidth(const QString &text) const
{
    const QFontMetrics fm(font());
    int widest = 0;
    for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, fm.horizontalAdvance(word));
    // The text's margins and the cell's right line.
    return widest == 0 ? 0 : widest + 2 * kPadding + 2;
}

// Any missing width is added to the cell's last column. Single-column cells are handled first, so
// a spanning cell afterwards measures the widths they already gained and asks only for what is
// still missing.
void GridHeader::widenToWords()
{
    if (m_cellsDirty)
        rebuildCells();
    // One-column cells first, so a wide cell above them counts their new widths.
    for (const bool spanning : {false, true}) {
        for (const Cell &cell : std::as_const(m_cells)) {
            if ((cell.first != cell.last) != spanning)
                continue;
            const int missing = wordWidth(cell.text) - spanWidth(cell);
            if (missing > 0)
                resizeSection(cell.last, sectionSize(cell.last) + missing);
        }
    }
}

// The tool tip is tied to the cell's rectangle, so it hides once the pointer leaves that cell. The
// event is consumed either way, so the base class shows no tip of its own.
bool GridHeader::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const CellInfo cell = cellAt(help->pos());
        if (cell.text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), cell.text, viewport(), cell.rect);
        return true;
    }
    return QHeaderView::viewportEvent(event);
}

// Replaces the base painting entirely. Each cell on screen is drawn as one Middle header section
// with its own right and bottom lines, and its text is wrapped inside the padding.
void GridHeader::paintEvent(QPaintEvent *)
{
    if (m_cellsDirty)
        rebuildCells();
    const QVector<int> tops = lineTops(lineHeights());

    QPainter painter(viewport());
    const QColor lineColor = palette().color(QPalette::Mid);
    for (const Cell &cell : m_cells) {
        const QRect rect = cellRect(cell, tops);
        if (rect.isEmpty() || rect.right() < 0 || rect.left() > viewport()->width())
            continue;

        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect;
        opt.section = cell.first;
        opt.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_HeaderSection, &opt, &painter, this);
        painter.setPen(lineColor);
        painter.drawLine(rect.topRight(), rect.bottomRight());
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(rect.adjusted(kPadding, kPadding, -kPadding, -kPadding), Qt::AlignCenter | Qt::TextWordWrap,
                         cell.text);
    }
}

} // namespace zorbis
