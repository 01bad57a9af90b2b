/*
 * Builds a widget-free picture of the form's layout from its metadata tables. readFormLayout reads
 * sections, appendix titles, rows and read-only cells once each, then distributes them per
 * section. Each section becomes a SectionLayout whose first grid is the section grid, followed by
 * any appendix grids. Rows and crossed or locked cells are keyed through cellKey, so
 * SectionLayout::cell can answer a row and position lookup from two sets.
 */
#include "form/formlayout.h"

#include "form/sectionmetadata.h"

#include <algorithm>

namespace zorbis {

namespace {

// Packs row into the high 32 bits and position into the low ones: row 3, position 5 gives
// 0x0000000300000005. The quint32 casts keep a negative position from spilling into the row bits.
quint64 cellKey(int row, int position) { return (quint64(quint32(row)) << 32) | quint32(position); }

QVector<LayoutColumn> readColumns(const Database &db, int formId, int section, bool appendix)
{
    QVector<LayoutColumn> columns;
    for (const GridColumn &g : readGridColumns(db, formId, section, appendix, {}))
        columns.append({g.number, g.kind, g.title, g.width, g.field, g.displayFormat, g.editFormat, g.speedCode});
    return columns;
}

} // namespace

int LayoutColumn::valueColumn() const
{
    // Only a value column (kind 2) whose field starts with "GR" has a number: "GR7" gives 7, while
    // "GRX" and "ID_ROW" give 0.
    if (kind != 2 || !field.startsWith(QLatin1String("GR"), Qt::CaseInsensitive))
        return 0;
    bool ok = false;
    const int k = field.mid(2).toInt(&ok);
    return ok ? k : 0;
}

bool LayoutColumn::isRowName() const { return field.compare(QLatin1String("ID_ROW_NAME"), Qt::CaseInsensitive) == 0; }

bool LayoutColumn::isRowNumber() const
{
    return field.compare(QLatin1String("ID_ROW"), Qt::CaseInsensitive) == 0 ||
           field.compare(QLatin1String("ID_ROW_NUM_Display"), Qt::CaseInsensitive) == 0;
}

const LayoutColumn *LayoutGrid::valueColumn(int k) const
{
    // A k of 0 or less never matches, so it cannot pick up the non-value columns whose
    // valueColumn() is 0. Of several columns with the same field, the first is returned.
    for (const LayoutColumn &c : columns)
        if (k > 0 && c.valueColumn() == k)
            return &c;
    return nullptr;
}

const LayoutGrid *SectionLayout::gridOf(int row) const
{
    for (const LayoutGrid &g : grids)
        for (const LayoutRow &r : g.rows)
            if (r.number == row)
                return &g;
    return nullptr;
}

SectionLayout::Cell SectionLayout::cell(int row, int position, bool appendix) const
{
    // Appendix grids protect no cell, whatever T_Cell_ReadOnly says. In the section grid a cell
    // listed both crossed and locked reports CrossedOut, because crossed is checked first.
    if (appendix)
        return Cell::Normal;
    const quint64 key = cellKey(row, position);
    if (crossed.contains(key))
        return Cell::CrossedOut;
    if (locked.contains(key))
        return Cell::Locked;
    return Cell::Normal;
}

QVector<SectionLayout> readFormLayout(const Database &db, int formId)
{
    const QVariantMap form{{QStringLiteral("ID_FORM"), formId}};
    // Each table is read once for the whole form and then scanned per section below, rather than
    // queried per section.
    const RecordSet sections =
        db.query(QStringLiteral("SELECT * FROM T_SECTION WHERE ID_FORM=:ID_FORM ORDER BY ID_SECTION"), form);
    const RecordSet appendices =
        db.query(QStringLiteral("SELECT * FROM T_SECTION_Appendix WHERE ID_FORM=:ID_FORM AND ID_TYPE=2"), form);
    const RecordSet rows = db.query(
        QStringLiteral("SELECT * FROM T_Form_Row WHERE ID_FORM=:ID_FORM ORDER BY ID_SECTION, ID_ROW_NUM"), form);
    const RecordSet cells = db.query(
        QStringLiteral("SELECT ID_Section, ID_Row, ID_Col, ID_TYPE_CELL FROM T_Cell_ReadOnly WHERE ID_Form=:ID_FORM"),
        form);

    QVector<SectionLayout> out;
    for (int i = 0; i < sections.count(); ++i) {
        SectionLayout s;
        s.id = sections.valueAt(i, QStringLiteral("ID_SECTION")).toInt();
        s.nameShort = sections.valueAt(i, QStringLiteral("NAME_SHORT")).toString().trimmed();
        s.caption = sections.valueAt(i, QStringLiteral("CAPTION")).toString();
        s.okei = sections.valueAt(i, QStringLiteral("OKEI")).toString();
        LayoutGrid main;
        main.columns = readColumns(db, formId, s.id, false);
        s.grids.append(main);
        // Each T_SECTION_Appendix record of type 2 for this section adds an appendix grid. Its
        // columns come from the same readGridColumns call with appendix set.
        for (int a = 0; a < appendices.count(); ++a) {
            if (appendices.valueAt(a, QStringLiteral("ID_SECTION")).toInt() != s.id)
                continue;
            LayoutGrid appendix;
            appendix.appendix = true;
            appendix.caption = appendices.valueAt(a, QStringLiteral("CAPTION")).toString();
            appendix.okei = appendices.valueAt(a, QStringLiteral("OKEI")).toString();
            appendix.columns = readColumns(db, formId, s.id, true);
            s.grids.append(appendix);
        }
        for (int r = 0; r < rows.count(); ++r) {
            if (rows.valueAt(r, QStringLiteral("ID_SECTION")).toInt() != s.id)
                continue;
            LayoutRow row;
            row.number = rows.valueAt(r, QStringLiteral("ID_ROW_NUM")).toInt();
            row.printed = rows.valueAt(r, QStringLiteral("ID_ROW_NUM_Display")).toString();
            row.name = rows.valueAt(r, QStringLiteral("NAME_TAB_ROW")).toString();
            // Rows of kind 2 are those the appendix grid shows.
            const bool appendixRow = rows.valueAt(r, QStringLiteral("SECTION_TYPE")).toInt() == 2;
            // Rows of SECTION_TYPE 2 go to the grid at index 1 only when an appendix grid exists;
            // otherwise they stay in the section grid. With several appendices, such rows all land
            // in the first.
            s.grids[appendixRow && s.grids.size() > 1 ? 1 : 0].rows.append(row);
        }
        for (int c = 0; c < cells.count(); ++c) {
            // Read by index in the SELECT's order: 0 section, 1 row, 2 column, 3 cell type.
            if (cells.valueAt(c, 0).toInt() != s.id)
                continue;
            const quint64 key = cellKey(cells.valueAt(c, 1).toInt(), cells.valueAt(c, 2).toInt());
            const int type = cells.valueAt(c, 3).toInt();
            // Type 2 marks a cell crossed out and type 1 locked. Any other type leaves the cell
            // normal.
            if (type == 2)
                s.crossed.insert(key);
            else if (type == 1)
                s.locked.insert(key);
        }
        out.append(s);
    }
    return out;
}

} // namespace zorbis
