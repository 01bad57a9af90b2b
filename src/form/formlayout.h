#pragma once

#include "db/database.h"

#include <QSet>
#include <QString>
#include <QVector>

namespace zorbis {

// The layout of the form as its metadata describes it, read without widgets
// for the workbook of the form and the import of values: sections, their
// grids (the section grid and, for 1.3, 3.1 and 3.2, the appendix grid),
// columns, rows and the crossed-out and locked cells.
struct LayoutColumn
{
    int number = 0; // ID_COLUMN_NUM: the column of the printed form
    int kind = 2;   // ID_Type_Col: 1 descriptive, 2 value
    QString title;  // levels separated by "|"
    int width = 0;  // pixels
    QString field;  // ID_ROW_NAME, ID_ROW, GR3..GR13
    QString displayFormat;
    QString editFormat;
    bool speedCode = false;

    // k for a value column of field GRk, 0 for any other.
    int valueColumn() const;
    bool isRowName() const;
    bool isRowNumber() const;
};

struct LayoutRow
{
    int number = 0;  // ID_ROW
    QString printed; // "01"
    QString name;
};

struct LayoutGrid
{
    bool appendix = false;
    QString caption; // the appendix's own title; empty for the section grid
    QString okei;
    QVector<LayoutColumn> columns;
    QVector<LayoutRow> rows;

    // The column showing field GRk, nullptr when none.
    const LayoutColumn *valueColumn(int k) const;
};

struct SectionLayout
{
    enum class Cell { Normal, CrossedOut, Locked };

    int id = 0;
    QString nameShort; // "3.4.1", as its tab names it
    QString caption;
    QString okei;
    QVector<LayoutGrid> grids; // the section grid first

    // The grid that shows a row, nullptr when no grid does.
    const LayoutGrid *gridOf(int row) const;
    // The state of a cell by row and column position, as the section grid
    // paints and protects it; the appendix grid protects no cell.
    Cell cell(int row, int position, bool appendix) const;

    QSet<quint64> crossed;
    QSet<quint64> locked;
};

// Every section of the form in order, section 1.2 (the buildings) included.
QVector<SectionLayout> readFormLayout(const Database &db, int formId);

} // namespace zorbis
