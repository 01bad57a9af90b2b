/*
 * Builds XLSX workbooks through libxlsxwriter. The constructor opens the workbook on a hidden
 * temporary file in the target's folder; addSheet hands out sheet indices that the cell, size and
 * pane methods take, and each cell's CellStyle is turned into a library format once and reused by
 * its key. save closes the workbook and only then replaces the target with the temporary file; if
 * save is never reached, the destructor closes the workbook and deletes the temporary file. Every
 * library failure, and any bad sheet index, is thrown as Error naming the file.
 */
#include "reports/xlsxbook.h"

#include "db/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QVector>
#include <xlsxwriter.h>

namespace zorbis {

QString CellStyle::key() const
{
    // The four flags give one digit each (bools 0 or 1, align 0..3), so they need no separator;
    // bold, border, Center, fill 0xFFFF00 and "0.0" give "1012/16776960/0.0".
    return QStringLiteral("%1%2%3%4/%5/%6")
        .arg(int(bold))
        .arg(int(wrap))
        .arg(int(border))
        .arg(int(align))
        .arg(fill)
        .arg(numberFormat);
}

struct XlsxBook::Private
{
    QString path;
    QString temporary;
    lxw_workbook *book = nullptr;
    QVector<lxw_worksheet *> sheets;
    QHash<QString, lxw_format *> formats;

    // Path shown with the platform's separators.
    [[noreturn]] void fail(const QString &why) const
    {
        throw Error(QStringLiteral("Не удалось записать файл \"%1\": %2").arg(QDir::toNativeSeparators(path), why));
    }
    void check(lxw_error rc) const
    {
        if (rc != LXW_NO_ERROR)
            fail(QString::fromUtf8(lxw_strerror(rc)));
    }
    lxw_worksheet *sheet(int index) const
    {
        if (index < 0 || index >= sheets.size())
            fail(QStringLiteral("нет листа %1").arg(index));
        return sheets[index];
    }
    lxw_format *format(const CellStyle &style)
    {
        const QString key = style.key();
        if (lxw_format *f = formats.value(key))
            return f;
        // The format belongs to the workbook and lives until it is closed.
        lxw_format *f = workbook_add_format(book);
        if (style.bold)
            format_set_bold(f);
        if (style.wrap)
            format_set_text_wrap(f);
        if (style.border)
            format_set_border(f, LXW_BORDER_THIN);
        switch (style.align) {
        case CellStyle::Align::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
        case CellStyle::Align::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
        case CellStyle::Align::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
        case CellStyle::Align::Default: break;
        }
        // Every format is centred vertically; this call sets the vertical alignment, beside any
        // horizontal one above.
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        // A fill of 0 means none, so pure black cannot be used as a fill.
        if (style.fill != 0) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, style.fill);
        }
        if (!style.numberFormat.isEmpty())
            format_set_num_format(f, style.numberFormat.toUtf8().constData());
        formats.insert(key, f);
        return f;
    }
};

XlsxBook::XlsxBook(const QString &path) : d(std::make_unique<Private>())
{
    d->path = path;
    const QFileInfo info(path);
    // "report.xlsx" becomes ".report.xlsx.<address in hex>.tmp" in the same folder, so the final
    // rename stays within one folder and two books open at once on one path get different names.
    d->temporary = info.dir().filePath(QStringLiteral(".%1.%2.tmp").arg(info.fileName()).arg(quintptr(this), 0, 16));
    if (!info.dir().exists())
        d->fail(QStringLiteral("папка не найдена"));
    // The path is passed in the platform's local 8-bit file name encoding.
    d->book = workbook_new(QFile::encodeName(d->temporary).constData());
    if (!d->book)
        d->fail(QStringLiteral("файл не создаётся"));
}

XlsxBook::~XlsxBook()
{
    // book is null after save, so a saved workbook is not closed twice.
    if (d->book) {
        // Closing is the only way to free the library's memory; the file it
        // writes is a leftover.
        workbook_close(d->book);
        QFile::remove(d->temporary);
    }
}

int XlsxBook::addSheet(const QString &name)
{
    // Characters a sheet name may not hold are replaced, so a section's
    // name never stops the export.
    QString clean = name.left(31);
    // "A/B" becomes "A_B"; a name the library still refuses throws.
    for (QChar &ch : clean)
        if (QStringLiteral("[]:*?/\\").contains(ch))
            ch = QLatin1Char('_');
    lxw_worksheet *ws = workbook_add_worksheet(d->book, clean.toUtf8().constData());
    if (!ws)
        d->fail(QStringLiteral("лист \"%1\" не добавляется").arg(clean));
    d->sheets.append(ws);
    // Indices start at 0 in the order sheets were added.
    return int(d->sheets.size()) - 1;
}

void XlsxBook::text(int sheet, int row, int column, const QString &value, const CellStyle &style)
{
    lxw_format *f = d->format(style);
    // An empty value is written as a blank cell, so its border and fill still show.
    if (value.isEmpty())
        d->check(worksheet_write_blank(d->sheet(sheet), lxw_row_t(row), lxw_col_t(column), f));
    else
        d->check(
            worksheet_write_string(d->sheet(sheet), lxw_row_t(row), lxw_col_t(column), value.toUtf8().constData(), f));
}

void XlsxBook::number(int sheet, int row, int column, double value, const CellStyle &style)
{
    d->check(worksheet_write_number(d->sheet(sheet), lxw_row_t(row), lxw_col_t(column), value, d->format(style)));
}

void XlsxBook::merge(int sheet, int firstRow, int firstColumn, int lastRow, int lastColumn, const QString &value,
                     const CellStyle &style)
{
    // A one-cell range is written as a plain cell rather than merged.
    if (firstRow == lastRow && firstColumn == lastColumn) {
        text(sheet, firstRow, firstColumn, value, style);
        return;
    }
    d->check(worksheet_merge_range(d->sheet(sheet), lxw_row_t(firstRow), lxw_col_t(firstColumn), lxw_row_t(lastRow),
                                   lxw_col_t(lastColumn), value.toUtf8().constData(), d->format(style)));
}

void XlsxBook::setColumnWidth(int sheet, int column, double characters)
{
    // Width is in characters; a null format leaves the cells' own formats.
    d->check(worksheet_set_column(d->sheet(sheet), lxw_col_t(column), lxw_col_t(column), characters, nullptr));
}

void XlsxBook::setRowHeight(int sheet, int row, double points)
{
    d->check(worksheet_set_row(d->sheet(sheet), lxw_row_t(row), points, nullptr));
}

void XlsxBook::freezePanes(int sheet, int row, int column)
{
    // Rows above row and columns left of column stay in place.
    worksheet_freeze_panes(d->sheet(sheet), lxw_row_t(row), lxw_col_t(column));
}

void XlsxBook::save()
{
    lxw_workbook *book = d->book;
    // Cleared before closing, so a throw below still leaves the destructor nothing to close.
    d->book = nullptr;
    const lxw_error rc = workbook_close(book);
    // A failed close leaves no temporary file behind before throwing.
    if (rc != LXW_NO_ERROR) {
        QFile::remove(d->temporary);
        d->check(rc);
    }
    // The old file goes only once the new one is complete.
    if (QFile::exists(d->path) && !QFile::remove(d->path)) {
        QFile::remove(d->temporary);
        d->fail(QStringLiteral("файл занят другой программой"));
    }
    if (!QFile::rename(d->temporary, d->path)) {
        QFile::remove(d->temporary);
        d->fail(QStringLiteral("файл не переименовывается"));
    }
}

} // namespace zorbis
