#pragma once

#include "reports/report.h"

#include <QString>
#include <QVector>

namespace zorbis {

// The protocol's entries for a spreadsheet, one line each under a header
// line: organisation code and name, section number and name, row, Name and
// ERR. rows are the protocol report's T_Control rows (ProtocolReport).
// Both throw Error when the file cannot be written; a file that existed is
// replaced only once the new one is complete.
void writeProtocolWorkbook(const QVector<ReportValues::Row> &rows, const QString &path);
// Semicolons between fields (what a spreadsheet of a Russian desktop reads
// by default), UTF-8 with its byte-order mark, CR LF line ends.
void writeProtocolCsv(const QVector<ReportValues::Row> &rows, const QString &path);

// A field of a CSV line, quoted when it holds the separator, a quote or a line break.
QString csvField(const QString &text, QChar separator = QLatin1Char(';'));

} // namespace zorbis
