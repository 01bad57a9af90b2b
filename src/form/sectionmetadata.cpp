/*
 * Reads the form metadata that the section grids are built from: the sections and their appendix
 * records, the rows with their printed numbers, the columns of the main or appendix grid, and the
 * protected cells. Each reader runs one or two queries and copies the records into plain
 * structures, so no record set outlives the call. readSectionRows yields the code hashes that
 * readGridColumns attaches to the ID_ROW column. gridRowFilters splits a section's rows between
 * its two grids, and completeSectionRows adds an organisation's missing data rows.
 */
#include "form/sectionmetadata.h"

namespace zorbis {

namespace {

// Maps the trimmed alignment code: 1 left, 2 centre, 3 right; any other text, empty included,
// gives no flags, so the view keeps its default.
Qt::Alignment alignmentOf(const QString &code)
{
    const QString c = code.trimmed();
    if (c == QLatin1String("1"))
        return Qt::AlignLeft;
    if (c == QLatin1String("2"))
        return Qt::AlignHCenter;
    if (c == QLatin1String("3"))
        return Qt::AlignRight;
    return {};
}

} // namespace

QVector<SectionInfo> loadSections(const Database &db, int formId)
{
    const QString form = QString::number(formId);
    // Only sections of type 2 are read; the form id is appended as text, and both queries sort by
    // ID_SECTION.
    RecordSet sections = db.query(QStringLiteral("SELECT * FROM T_SECTION WHERE ID_FORM=") + form +
                                  QStringLiteral(" AND ID_TYPE=2 ORDER BY ID_SECTION"));
    RecordSet appendices = db.query(QStringLiteral("SELECT * FROM T_SECTION_Appendix WHERE ID_FORM=") + form +
                                    QStringLiteral(" AND ID_TYPE=2 ORDER BY ID_SECTION"));
    QVector<SectionInfo> result;
    for (int i = 0; i < sections.count(); ++i) {
        SectionInfo info;
        info.id = sections.valueAt(i, QStringLiteral("ID_SECTION")).toInt();
        info.nameShort = sections.valueAt(i, QStringLiteral("NAME_SHORT")).toString();
        info.caption = sections.valueAt(i, QStringLiteral("CAPTION")).toString();
        info.okei = sections.valueAt(i, QStringLiteral("OKEI")).toString();
        // locate moves the appendix set onto the matching record, so the value calls that follow
        // read that record; a section without one keeps hasAppendix false and empty appendix
        // texts.
        if (appendices.locate(QStringLiteral("ID_SECTION"), info.id)) {
            info.hasAppendix = true;
            info.appendixCaption = appendices.value(QStringLiteral("CAPTION")).toString();
            info.appendixOkei = appendices.value(QStringLiteral("OKEI")).toString();
        }
        result.append(info);
    }
    return result;
}

SectionRows readSectionRows(const Database &db, int formId, int section)
{
    const RecordSet rows = db.query(QStringLiteral("SELECT * FROM T_Form_Row WHERE ID_FORM=:ID_FORM AND "
                                                   "ID_SECTION=:ID_SECTION ORDER BY ID_ROW_NUM"),
                                    {{QStringLiteral("ID_FORM"), formId}, {QStringLiteral("ID_SECTION"), section}});
    SectionRows out;
    // Field positions are looked up once and reused for every record.
    const int fRow = rows.fieldIndex(QStringLiteral("ID_ROW_NUM"));
    const int fPrinted = rows.fieldIndex(QStringLiteral("ID_ROW_NUM_Display"));
    const int fName = rows.fieldIndex(QStringLiteral("NAME_TAB_ROW"));
    const int fType = rows.fieldIndex(QStringLiteral("SECTION_TYPE"));
    for (int i = 0; i < rows.count(); ++i) {
        const int row = rows.valueAt(i, fRow).toInt();
        const QString text = rows.valueAt(i, fPrinted).toString();
        // A repeated row number overwrites the earlier entry in each hash.
        out.names.insert(row, rows.valueAt(i, fName).toString());
        out.printed.insert(row, text);
        const int type = rows.valueAt(i, fType).toInt();
        // SECTION_TYPE 1 puts the printed number into mainCodes and 2 into appendixCodes; any
        // other type leaves the row only in names and printed.
        if (type == 1)
            out.mainCodes.insert(row, text);
        else if (type == 2)
            out.appendixCodes.insert(row, text);
    }
    return out;
}

QVector<GridColumn> readGridColumns(const Database &db, int formId, int section, bool appendix,
                                    const QHash<int, QString> &codes)
{
    // The appendix flag only chooses the table; both tables are read with the same fields and
    // filters.
    const QString table = appendix ? QStringLiteral("T_FORM_COL_Appendix") : QStringLiteral("T_FORM_COL");
    const RecordSet rs = db.query(QStringLiteral("SELECT * FROM ") + table +
                                      QStringLiteral(" WHERE ID_FORM=:ID_FORM AND ID_SECTION=:ID_SECTION "
                                                     "ORDER BY ID_SECTION, ID_COLUMN_NUM"),
                                  {{QStringLiteral("ID_FORM"), formId}, {QStringLiteral("ID_SECTION"), section}});
    const int fNum = rs.fieldIndex(QStringLiteral("ID_COLUMN_NUM"));
    const int fKind = rs.fieldIndex(QStringLiteral("ID_Type_Col"));
    const int fName = rs.fieldIndex(QStringLiteral("NAME"));
    const int fWidth = rs.fieldIndex(QStringLiteral("Width"));
    const int fField = rs.fieldIndex(QStringLiteral("Field"));
    const int fAlign = rs.fieldIndex(QStringLiteral("Alignment"));
    const int fDisplay = rs.fieldIndex(QStringLiteral("FieldDisplayFormat"));
    const int fEdit = rs.fieldIndex(QStringLiteral("FieldEditFormat"));
    QVector<GridColumn> columns;
    for (int i = 0; i < rs.count(); ++i) {
        GridColumn c;
        c.number = rs.valueAt(i, fNum).toInt();
        c.kind = rs.valueAt(i, fKind).toInt();
        c.title = rs.valueAt(i, fName).toString();
        c.width = rs.valueAt(i, fWidth).toInt();
        // Trimmed so that the exact name comparisons here and in the model match.
        c.field = rs.valueAt(i, fField).toString().trimmed();
        c.alignment = alignmentOf(rs.valueAt(i, fAlign).toString());
        // Display and edit formats are kept only for value columns (kind 2); descriptive columns
        // leave them empty.
        if (c.kind == 2) {
            c.displayFormat = rs.valueAt(i, fDisplay).toString();
            c.editFormat = rs.valueAt(i, fEdit).toString();
        }
        // Internet access speed: a code column in the section grid of 2.3.
        c.speedCode = !appendix && section == 8 && c.number == 3;
        // Only the row number column, matched without regard to case, gets the codes, so it can
        // show printed numbers instead of raw row numbers.
        if (c.field.compare(QLatin1String("ID_ROW"), Qt::CaseInsensitive) == 0)
            c.codes = codes;
        columns.append(c);
    }
    return columns;
}

ProtectedCells readProtectedCells(const Database &db, int formId, int section)
{
    const RecordSet rs = db.query(QStringLiteral("SELECT ID_Row, ID_Col, ID_TYPE_CELL FROM T_Cell_ReadOnly WHERE "
                                                 "ID_Form=:ID_FORM AND ID_Section=:ID_SECTION"),
                                  {{QStringLiteral("ID_FORM"), formId}, {QStringLiteral("ID_SECTION"), section}});
    ProtectedCells out;
    for (int i = 0; i < rs.count(); ++i) {
        // Fields are read by position, in the order of the SELECT list: row, column, cell type.
        const QPair<int, int> cell{rs.valueAt(i, 0).toInt(), rs.valueAt(i, 1).toInt()};
        const int type = rs.valueAt(i, 2).toInt();
        // Type 2 marks a crossed-out cell and type 1 a locked one; any other type is dropped.
        if (type == 2)
            out.crossed << cell;
        else if (type == 1)
            out.locked << cell;
    }
    return out;
}

QPair<QString, QString> gridRowFilters(int section)
{
    // The first filter is for the section grid and the second for its appendix grid: for section
    // 3, rows up to 15 go to the main grid and rows from 16 to the appendix. Other sections get
    // two empty texts, which SectionModel::load treats as no filter.
    switch (section) {
    case 3: return {QStringLiteral("[ID_ROW]<=15"), QStringLiteral("[ID_ROW]>=16")};
    case 13: return {QStringLiteral("[ID_ROW]<=9"), QStringLiteral("[ID_ROW]>=10")};
    case 14: return {QStringLiteral("[ID_ROW]<=19"), QStringLiteral("[ID_ROW]>=20")};
    default: return {};
    }
}

void completeSectionRows(Database &db, int orgId, int formId, int section)
{
    // The stored queries take the organisation, form and section as text parameters, in this
    // order.
    const QVariantList params{QString::number(orgId), QString::number(formId), QString::number(section)};
    // The add query runs only when the count query returns at least one record.
    if (!db.openQuery(QStringLiteral("Q_Count_Primary_Add"), params).isEmpty())
        db.execQuery(QStringLiteral("Q_Primary_Add"), params);
}

} // namespace zorbis
