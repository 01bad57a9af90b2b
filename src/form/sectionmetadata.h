#pragma once

#include "db/database.h"

#include <QHash>
#include <QPair>
#include <QVector>

namespace zorbis {

// One grid column as the column metadata describes it.
struct GridColumn
{
    int number = 0; // ID_COLUMN_NUM, the column of the printed form
    int kind = 2;   // ID_Type_Col: 1 descriptive, 2 value
    QString title;  // levels separated by "|"
    int width = 0;
    QString field;           // ID_ROW_NAME, ID_ROW_NUM_Display, ID_ROW or GR3..GR13
    Qt::Alignment alignment; // empty: the default
    QString displayFormat;
    QString editFormat;
    bool speedCode = false;
    QHash<int, QString> codes; // ID_ROW column: row number -> printed number

    bool isValue() const { return kind == 2 && field.startsWith(QLatin1String("GR"), Qt::CaseInsensitive); }
};

// What a section tab is built from: its T_SECTION record and, for sections
// with an appendix grid, its T_SECTION_Appendix record.
struct SectionInfo
{
    int id = 0; // ID_SECTION
    QString nameShort;
    QString caption;
    QString okei;
    bool hasAppendix = false;
    QString appendixCaption;
    QString appendixOkei;
};

// The sections shown as generated grids (T_SECTION of kind 2), ascending.
QVector<SectionInfo> loadSections(const Database &db, int formId);

// The rows of a section: the name and printed number of every row, and the
// printed numbers again split by the grid that shows the row.
struct SectionRows
{
    QHash<int, QString> names;
    QHash<int, QString> printed;
    QHash<int, QString> mainCodes;
    QHash<int, QString> appendixCodes;
};
SectionRows readSectionRows(const Database &db, int formId, int section);

// The columns of the section grid or of its appendix grid, in the order of
// the printed form; the row number column shows the given codes.
QVector<GridColumn> readGridColumns(const Database &db, int formId, int section, bool appendix,
                                    const QHash<int, QString> &codes);

// Crossed-out and locked cells of the section as (row number, column
// position) pairs.
struct ProtectedCells
{
    QVector<QPair<int, int>> crossed;
    QVector<QPair<int, int>> locked;
};
ProtectedCells readProtectedCells(const Database &db, int formId, int section);

// The record filters of the rows the section grid and the appendix grid
// show, for the sections whose tail is shown in an appendix grid; empty
// texts for any other section.
QPair<QString, QString> gridRowFilters(int section);

// Adds the rows of the section the organisation does not have yet, so that
// every row of the form can be typed into.
void completeSectionRows(Database &db, int orgId, int formId, int section);

} // namespace zorbis
