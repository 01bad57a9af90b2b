/*
 * Writes the protocol's T_Control rows as one XLSX sheet or as a semicolon-separated CSV. Both
 * walk the one kFields table. It fixes the columns' order, their titles and the row field each
 * reads, and, for the workbook, widths and which columns become numbers.
 */
#include "reports/protocolspreadsheet.h"

#include "db/error.h"
#include "reports/xlsxbook.h"

#include <QDir>
#include <QSaveFile>

namespace zorbis {

namespace {

// One output column: its header text, the row field it reads, its XLSX width, and whether a
// whole-number value is written as a number cell.
struct Field
{
    const char *title;
    const char *name;
    double width;
    bool number;
};

const Field kFields[] = {
    {"Код ОО", "ID", 10, true},           {"Образовательная организация", "INSTITUTION", 40, false},
    {"Раздел", "Section", 9, false},      {"Наименование раздела", "Section_name", 30, false},
    {"Строка", "strk", 8, true},          {"Контрольное соотношение", "err_name", 60, false},
    {"Значения", "err_value", 40, false},
};

} // namespace

QString csvField(const QString &text, QChar separator)
{
    // A text with no separator, quote, CR or LF is returned unchanged. Otherwise quotes are
    // doubled and the whole is wrapped, so a"b;c becomes "a""b;c".
    if (!text.contains(separator) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void writeProtocolWorkbook(const QVector<ReportValues::Row> &rows, const QString &path)
{
    XlsxBook book(path);
    const int sheet = book.addSheet(QStringLiteral("Протокол контроля"));
    CellStyle header;
    header.bold = true;
    header.wrap = true;
    header.align = CellStyle::Align::Center;
    CellStyle text;
    text.wrap = true;
    int column = 0;
    for (const Field &f : kFields) {
        book.setColumnWidth(sheet, column, f.width);
        book.text(sheet, 0, column++, QString::fromUtf8(f.title), header);
    }
    // The header line stays in view while the entries scroll.
    book.freezePanes(sheet, 1, 0);
    for (int r = 0; r < rows.size(); ++r) {
        column = 0;
        for (const Field &f : kFields) {
            const QString value = rows[r].value(QString::fromUtf8(f.name)).toString();
            bool ok = false;
            // Only ID and strk are number columns. A value there that does not parse as an
            // integer, the empty text for instance, is written as text instead.
            const int n = value.toInt(&ok);
            if (f.number && ok)
                book.number(sheet, r + 1, column++, n, text);
            else
                book.text(sheet, r + 1, column++, value, text);
        }
    }
    book.save();
}

void writeProtocolCsv(const QVector<ReportValues::Row> &rows, const QString &path)
{
    // The byte-order mark goes first, so it is the first thing encoded in the UTF-8 output.
    QString out = QString(QChar(0xFEFF));
    QStringList line;
    for (const Field &f : kFields)
        line << csvField(QString::fromUtf8(f.title));
    out += line.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    for (const ReportValues::Row &row : rows) {
        line.clear();
        for (const Field &f : kFields)
            line << csvField(row.value(QString::fromUtf8(f.name)).toString());
        out += line.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces path only on commit. A failure at any step
    // throws with the file's error text.
    if (!file.open(QIODevice::WriteOnly) || file.write(out.toUtf8()) < 0 || !file.commit())
        throw Error(QStringLiteral("Не удалось записать файл \"%1\": %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
}

} // namespace zorbis
