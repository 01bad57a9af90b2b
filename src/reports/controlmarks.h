#pragma once

#include "control/protocol.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QVector>

namespace zorbis {

// One failing ratio as the grids show it. section, row and column are where
// the protocol's double click on its entry goes: Section_ID, STRK and the
// column its Name names (0 when none).
struct ControlMark
{
    int section = 0;
    int row = 0;
    int column = 0;
    QString name;
    QString err;
    bool operator==(const ControlMark &) const = default;
};

ControlMark markOf(const ProtocolEntry &entry);

// The cell of a section grid that shows a mark, as (ID_ROW, form column):
//  - a rule about one row: that row's cell in the named column, or the
//    row's number cell (column 0) when the text names no column;
//  - a rule about fixed rows or whole columns (STRK 0): the first row and
//    column its text names in the section being checked ("Строка 01
//    графа 3 = Сумме строк ..." shows at row 01, column 3);
//  - (0, 0) when no cell shows it (the requisites, a text naming no row).
QPair<int, int> shownCell(const ControlMark &mark);

// The first row a rule's text names for the section being checked; the
// parts of the text that begin with "Раздел" and another section's number
// are passed over. 0 when none.
int rowNamedIn(const QString &ruleName, int section);

// The failing ratios of one organisation, looked up by the cell that shows
// them. Plain data: made anew after every re-check.
class ControlMarks
{
public:
    ControlMarks() = default;
    explicit ControlMarks(const QVector<ProtocolEntry> &entries);

    // How many ratios fail (protocol entries, the requisites included).
    int count() const { return int(m_marks.size()); }
    const QVector<ControlMark> &marks() const { return m_marks; }
    // The marks a cell shows; column 0 is the row's number cell.
    QVector<ControlMark> at(int section, int row, int column) const;
    bool isMarked(int section, int row, int column) const { return m_cells.contains(key(section, row, column)); }

private:
    static quint64 key(int section, int row, int column)
    {
        return (quint64(quint16(section)) << 48) | (quint64(quint32(row)) << 16) | quint16(column);
    }
    QVector<ControlMark> m_marks;
    QHash<quint64, QVector<int>> m_cells;
};

} // namespace zorbis
