#pragma once

#include "db/database.h"
#include "reports/report.h"

#include <QString>
#include <QVector>

namespace zorbis {

// The rows and value columns of one section of the printed form: a cell
// variable exists for every row 1..rows and every column 3..lastColumn.
struct SectionExtent
{
    int section;
    int rows;
    int lastColumn;
};

// The extents of the filled form, in section order. The consolidated form
// uses the same ones, so that both show their values in the same cells.
const QVector<SectionExtent> &reportExtents();

// Name of the variable of a cell: "R" section "_S" row "_C" column.
QString cellVariable(int section, int row, int column);

// The cell and title-page variables of the filled form of one organisation:
// one pass over Q_Report merged with the extents. A section without records
// shows "0" in every cell, a row without a record "-", a value of 0 or below
// "0"; then the columns of Q_Titul as variables named after them.
void ReportData(const Database &db, ReportValues &values, int orgId);

// The same for the sums over a head organisation and its branches, with "-"
// for a missing section, a missing row and a value of 0 or below.
void ReportData_Svod(const Database &db, ReportValues &values, int headId);

// The buildings of section 1.2 as the data set the templates show
// ("frDS_R2"): those of one organisation, or with consolidated those of a
// head organisation and its branches.
void reportBuildings(const Database &db, ReportValues &values, int orgId, bool consolidated);

// The text of the bar code BarCode_ID: the form, "-" and the organisation
// padded with zeros to ten digits (longer identifiers whole).
QString barCodeIdText(qint64 orgId);

} // namespace zorbis
