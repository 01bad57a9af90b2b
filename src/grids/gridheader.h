#pragma once

#include <QHeaderView>
#include <QPointer>

namespace zorbis {

// Column titles of several levels: "|" separates the levels of a title, and
// adjacent columns whose titles begin with the same levels share those
// header cells. The last level of every title sits on the bottom line, so
// the column numbers line up; a shorter title stretches its last-but-one
// level down to meet it.
class GridHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit GridHeader(QWidget *parent = nullptr);

    // A header that shows part of the same columns (the frozen overlay)
    // takes its line heights from the full header, so both stay level.
    void setLayoutSource(GridHeader *source);

    // The header cell under a point of the viewport: its text, the columns
    // it spans and its rectangle. Empty text and -1 columns where none is.
    struct CellInfo
    {
        QString text;
        int firstColumn = -1;
        int lastColumn = -1;
        QRect rect;
    };
    CellInfo cellAt(const QPoint &pos) const;
    // Every header cell with its rectangle in the viewport.
    QVector<CellInfo> cells() const;

    // Widens the columns so that no word of a title is cut: a word wider
    // than its cell widens the cell's last column. The lines grow instead.
    void widenToWords();
    // The width a cell needs for a word of its text.
    int wordWidth(const QString &text) const;

    QSize sizeHint() const override;
    void setModel(QAbstractItemModel *model) override;
    void reset() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Titles cut by a narrow column show whole as a tool tip.
    bool viewportEvent(QEvent *event) override;

private:
    struct Cell
    {
        int top;
        int span;
        int first;
        int last;
        QString text;
    };
    void rebuildCells() const;
    void computeLineHeights() const;
    const QVector<int> &lineHeights() const;
    int spanWidth(const Cell &cell) const;
    QRect cellRect(const Cell &cell, const QVector<int> &tops) const;

    QPointer<GridHeader> m_source;
    mutable QVector<Cell> m_cells;
    mutable QVector<int> m_lines;
    mutable bool m_cellsDirty = true;
    mutable bool m_heightsDirty = true;
};

} // namespace zorbis
