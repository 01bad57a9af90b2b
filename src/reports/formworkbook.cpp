/*
 * Writes one organisation's stored values into a spreadsheet workbook laid out like the section
 * grids. writeFormWorkbook reads the form layout, the organisation's values through readData and
 * its name, then gives each section a sheet with the name on top. It writes the section's grids
 * one below the other through writeGrid. writeGrid builds a merged header of several lines, a line
 * of column numbers and one line per layout row, colouring or crossing cells as
 * SectionLayout::cell says. The book is written out by the final save.
 */
#include "reports/formworkbook.h"

#include "db/constants.h"
#include "db/databasecheck.h"
#include "db/error.h"
#include "form/formlayout.h"
#include "reports/xlsxbook.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace zorbis {

namespace {

// An RGB value for the grey behind the X of crossed-out cells.
constexpr quint32 kCrossedFill = 0xD9D9D9;
constexpr quint32 kLockedFill = 0xC0DCC0; // the grid's own colour of locked cells
// The stored values sit in columns GR3 to GR13, eleven of them, kept in that order in Values.
constexpr int kFirstValue = 3;
constexpr int kLastValue = 13;

using Values = QVector<double>; // GR3..GR13

// One stored record of section 1.2: its row, the dictionary name of its building (empty when the
// join finds none) and its values.
struct Building
{
    int row = 0;
    QString name;
    Values values;
};

// Everything writeGrid needs from T_DATA. Section 1.2 is kept as a list because one of its rows
// may hold several buildings.
struct OrgData
{
    QHash<quint64, Values> rows; // (section, row) -> values
    QVector<Building> buildings; // section 1.2 in row and name order
};

// The section goes in the high 32 bits and the row in the low 32. The cast of row to quint32 keeps
// a negative row from filling the section's half with sign bits.
quint64 rowKey(int section, int row) { return (quint64(quint32(section)) << 32) | quint32(row); }

// The ORDER BY lists the buildings of each row in name order and decides which record of any other
// row comes first.
OrgData readData(const Database &db, int orgId)
{
    OrgData out;
    Statement rs = db.prepare("SELECT T_DATA.ID_SECTION, T_DATA.ID_ROW, T_DATA.Dic_Val, T_DIC_Building.NAME AS BNAME, "
                              "GR3, GR4, GR5, GR6, GR7, GR8, GR9, GR10, GR11, GR12, GR13 "
                              "FROM T_DATA LEFT JOIN T_DIC_Building ON T_DATA.Dic_Val = T_DIC_Building.ID_DIC "
                              "WHERE T_DATA.ID=:ID AND T_DATA.ID_FORM=:ID_FORM "
                              "ORDER BY T_DATA.ID_SECTION, T_DATA.ID_ROW, T_DIC_Building.NAME, T_DATA.Dic_Val");
    rs.bind(":ID", orgId).bind(":ID_FORM", constants::kFormId);
    while (rs.next()) {
        const int section = rs.integer(0);
        const int row = rs.integer(1);
        Values v;
        for (int k = kFirstValue; k <= kLastValue; ++k) {
            // A value another tool wrote as text or infinity would make a
            // workbook that no spreadsheet opens, or a silent 0.
            const int column = 4 + k - kFirstValue;
            try {
                v.append(rs.number(column));
            } catch (const DamagedValue &) {
                // The error names the organisation, section, row and column GRk and describes the
                // stored value; it stops the whole export.
                throw damagedValueError(db, orgId, section, row, QStringLiteral("GR%1").arg(k), rs.describe(column));
            }
        }
        // Every building record is kept, not only the first one of its row.
        if (section == constants::kBuildingsSection) {
            out.buildings.append({row, rs.text(3), v});
            continue;
        }
        // The first record of a row, as the grid and the control read it.
        if (!out.rows.contains(rowKey(section, row)))
            out.rows.insert(rowKey(section, row), v);
    }
    return out;
}

CellStyle headerStyle()
{
    CellStyle s;
    s.bold = true;
    s.wrap = true;
    s.align = CellStyle::Align::Center;
    return s;
}

// Writes one grid from the sheet row `top`; returns the row after it.
int writeGrid(XlsxBook &book, int sheet, int top, const SectionLayout &section, const LayoutGrid &grid,
              const OrgData &data, bool freeze)
{
    // A grid with no columns writes nothing and returns top unchanged.
    const int width = int(grid.columns.size());
    if (width == 0)
        return top;
    CellStyle plain;
    plain.border = false;
    CellStyle title = plain;
    title.bold = true;
    title.wrap = true;

    int row = top;
    // An appendix is titled by its own caption alone; the main grid by the section's short number
    // and caption.
    const QString heading = grid.appendix ? grid.caption : section.nameShort + QStringLiteral(". ") + section.caption;
    book.merge(sheet, row, 0, row, width - 1, heading, title);
    book.setRowHeight(sheet, row, 30);
    ++row;
    // The unit line appears only when the grid or its section has a unit; an appendix shows its
    // own unit.
    if (!grid.okei.isEmpty() || !section.okei.isEmpty()) {
        book.merge(sheet, row, 0, row, width - 1, grid.appendix ? grid.okei : section.okei, plain);
        ++row;
    }

    // Column titles: "|" separates the levels; neighbours that share the
    // first levels share those cells, a title with fewer levels fills the
    // lines below its last one.
    QVector<QStringList> levels;
    int depth = 1;
    for (const LayoutColumn &c : grid.columns) {
        QStringList own = c.title.split(QLatin1Char('|'));
        // Titles end with the column's number, which has a line of its own below.
        if (own.size() > 1 && own.last().trimmed() == QString::number(c.number))
            own.removeLast();
        levels.append(own);
        depth = std::max(depth, int(own.size()));
    }
    const CellStyle header = headerStyle();
    for (int level = 0; level < depth; ++level) {
        for (int c = 0; c < width;) {
            const QStringList &own = levels[c];
            if (level >= own.size()) {
                ++c;
                continue;
            }
            if (level == own.size() - 1) {
                book.merge(sheet, row + level, c, row + depth - 1, c, own[level], header);
                ++c;
                continue;
            }
            int last = c;
            // A neighbour joins the wider cell only if it has a level below this one and the same
            // levels up to this one.
            while (last + 1 < width && levels[last + 1].size() > level + 1 &&
                   levels[last + 1].mid(0, level + 1) == own.mid(0, level + 1))
                ++last;
            book.merge(sheet, row + level, c, row + level, last, own[level], header);
            c = last + 1;
        }
    }
    // The line of column numbers is written as numbers, below the titles.
    row += depth;
    for (int c = 0; c < width; ++c)
        book.number(sheet, row, c, grid.columns[c].number, header);
    ++row;
    // writeFormWorkbook asks for frozen panes only for a sheet that holds a single grid.
    if (freeze)
        book.freezePanes(sheet, row, 0);

    CellStyle nameStyle;
    nameStyle.wrap = true;
    CellStyle numberStyle;
    numberStyle.align = CellStyle::Align::Center;
    const auto writeLine = [&](int sheetRow, int rowNumber, const QString &printed, const QString &name,
                               const Values *values) {
        for (int c = 0; c < width; ++c) {
            const LayoutColumn &col = grid.columns[c];
            if (col.isRowName()) {
                book.text(sheet, sheetRow, c, name, nameStyle);
                continue;
            }
            if (col.isRowNumber()) {
                book.text(sheet, sheetRow, c, printed, numberStyle);
                continue;
            }
            // valueColumn 0 marks a column with no stored value, written as an empty cell without
            // a style.
            const int k = col.valueColumn();
            if (k == 0) {
                book.text(sheet, sheetRow, c, QString());
                continue;
            }
            CellStyle value;
            value.numberFormat = col.displayFormat;
            // A crossed-out cell shows a grey X and no value; a locked cell keeps its value on the
            // grid's green.
            switch (section.cell(rowNumber, col.number, grid.appendix)) {
            case SectionLayout::Cell::CrossedOut: {
                CellStyle crossed = value;
                crossed.fill = kCrossedFill;
                crossed.align = CellStyle::Align::Center;
                book.text(sheet, sheetRow, c, QStringLiteral("X"), crossed);
                continue;
            }
            case SectionLayout::Cell::Locked: value.fill = kLockedFill; break;
            case SectionLayout::Cell::Normal: break;
            }
            // values is null only for a 1.2 row with no building record, which shows empty cells
            // rather than zeros.
            if (!values) {
                book.text(sheet, sheetRow, c, QString(), value);
                continue;
            }
            // A row not stored yet holds zeros, as the grid shows it.
            book.number(sheet, sheetRow, c, values->value(k - kFirstValue, 0), value);
        }
    };

    // One line of eleven zeros, shared by every row that has no stored record.
    static const Values zeros(kLastValue - kFirstValue + 1, 0.0);
    for (const LayoutRow &r : grid.rows) {
        // Section 1.2 writes one line per building stored under the row, named by the building or
        // by the row when the building has no name. A row with no building gets one empty line.
        if (section.id == constants::kBuildingsSection) {
            bool any = false;
            for (const Building &b : data.buildings) {
                if (b.row != r.number)
                    continue;
                any = true;
                writeLine(row++, r.number, r.printed, b.name.isEmpty() ? r.name : b.name, &b.values);
            }
            if (!any)
                writeLine(row++, r.number, r.printed, r.name, nullptr);
            continue;
        }
        const auto it = data.rows.constFind(rowKey(section.id, r.number));
        writeLine(row++, r.number, r.printed, r.name, it == data.rows.cend() ? &zeros : &*it);
    }
    return row;
}

} // namespace

QString sectionSheetName(const QString &nameShort) { return QStringLiteral("Раздел ") + nameShort; }

void writeFormWorkbook(const Database &db, int orgId, const QString &path)
{
    const QVector<SectionLayout> layout = readFormLayout(db, constants::kFormId);
    const OrgData data = readData(db, orgId);
    const QString organisation =
        db.queryValue(QStringLiteral("SELECT NAME FROM T_INSTITUTION WHERE ID=:ID"), {{QStringLiteral("ID"), orgId}})
            .toString();

    XlsxBook book(path);
    for (const SectionLayout &section : layout) {
        const int sheet = book.addSheet(sectionSheetName(section.nameShort));
        // The wider of the grids' columns; metadata widths are pixels.
        QVector<double> widths;
        for (const LayoutGrid &grid : section.grids) {
            // Each sheet column gets the widest width any grid gives it, and at least 6. For
            // example, 210 pixels divided by 7 gives 30.
            widths.resize(std::max(widths.size(), grid.columns.size()), 6.0);
            for (int c = 0; c < grid.columns.size(); ++c)
                widths[c] = std::max(widths[c], grid.columns[c].width / 7.0);
        }
        for (int c = 0; c < widths.size(); ++c)
            book.setColumnWidth(sheet, c, widths[c]);
        CellStyle plain;
        plain.border = false;
        book.text(sheet, 0, 0, organisation, plain);
        // Row 0 holds the organisation's name and row 1 stays empty, so the first grid starts at
        // row 2.
        int row = 2;
        for (int g = 0; g < section.grids.size(); ++g) {
            // Panes are frozen only under the single grid of a sheet that has just one.
            row = writeGrid(book, sheet, row, section, section.grids[g], data, g == 0 && section.grids.size() == 1);
            ++row; // a blank line before the appendix
        }
    }
    book.save();
}

} // namespace zorbis
