/*
 * Builds the HTML mustache templates of the printed form from the section metadata in the
 * database. generate reads all metadata once through readMetadata, writes the title page, then
 * walks the page groups of the chosen kind. Each group gets a page break, a bar code tag and, for
 * each of its sections, a title, a grid or the buildings table, and any appendix grid. The
 * template ends with the signature block. header turns the "|"-separated column titles into a
 * table head of several lines, which gridTable and buildingsTable share. A blank template puts
 * non-breaking spaces where the other kinds put tags.
 */
#include "reports/formtemplate.h"

#include "db/constants.h"
#include "reports/reportdata.h"

#include <QHash>
#include <QSet>
#include <QVector>

namespace zorbis {

namespace {

// The sections each page group holds, in order; a group starts on a new page
// under a bar code of the hash (the first group is the title page). The filled
// form carries fourteen bar codes, the consolidated form ten.
const QVector<QVector<int>> kFilledGroups{{},      {1},      {2},  {3},  {4, 5}, {6},      {7, 8},
                                          {9, 10}, {11, 12}, {13}, {14}, {15},   {16, 17}, {18}};
// The filled list has fourteen groups and this one ten, so with Barcode1 on the title page the
// filled template uses Barcode1 to Barcode14, which is the count barCodeCount reports.
const QVector<QVector<int>> kConsolidatedGroups{{},   {1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10, 11, 12},
                                                {13}, {14},   {15},      {16, 17},  {18}};

// Every table opens with this text. Collapsed borders draw one line between neighbouring cells,
// and the width of 100% makes the column percentages that header writes shares of the page width.
const QString kTable = QStringLiteral(
    "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\" style=\"border-collapse: collapse; "
    "border-color: black;\">\n");

// Every text taken from the database or the constants passes through this, so a caption holding
// "<" or "&" prints as written instead of being read as markup.
QString esc(const QString &text) { return text.toHtmlEscaped(); }

// One column of a grid as T_FORM_COL or T_FORM_COL_Appendix holds it. levels is NAME split at "|";
// header prints its last entry on the bottom line as the column's number. width only counts as a
// share of the total of all widths.
struct Column
{
    int number = 0;
    QStringList levels;
    int width = 0;
    int alignment = 0;
};

// number is ID_ROW_NUM, used to find crossed cells and to make cell tags; display is the code
// printed in column 2, and name is the text printed in column 1.
struct Row
{
    int number = 0;
    QString display;
    QString name;
};

// caption and unit are printed by titleLines above the grid's table; columns and rows come in the
// order the queries return them.
struct Grid
{
    QString caption;
    QString unit;
    QVector<Column> columns;
    QVector<Row> rows;
};

// The metadata of every section: its main grid and, where it has one, its appendix.
struct Metadata
{
    QHash<int, QString> numbers;
    QHash<int, Grid> main;
    QHash<int, Grid> appendix;
    QSet<QString> crossed; // "section/row/column"

    // The key is built the same way as in readMetadata, so the two formats must stay alike. An
    // appendix grid is looked up with its section's number too.
    bool isCrossed(int section, int row, int column) const
    {
        return crossed.contains(QStringLiteral("%1/%2/%3").arg(section).arg(row).arg(column));
    }
};

// Reads one section's columns from the given column table for the form constants::kFormId, ordered
// by number. The table name is put into the SQL text, while the form and section are bound as
// parameters.
QVector<Column> readColumns(const Database &db, const QString &table, int section)
{
    const RecordSet rs = db.query(QStringLiteral("SELECT ID_COLUMN_NUM, NAME, Width, Alignment FROM %1 "
                                                 "WHERE ID_FORM=:F AND ID_SECTION=:S ORDER BY ID_COLUMN_NUM")
                                      .arg(table),
                                  {{QStringLiteral("F"), constants::kFormId}, {QStringLiteral("S"), section}});
    QVector<Column> columns;
    for (int i = 0; i < rs.count(); ++i) {
        const int number = rs.valueAt(i, 0).toInt();
        // A stored width of 0 or below becomes 1, so the total in header is positive whenever the
        // grid has columns.
        int width = std::max(1, rs.valueAt(i, 2).toInt());
        // Column 1 holds the row names: a stored width of 200 becomes 300.
        if (number == 1)
            width += width / 2; // row names get more room on paper than on screen, where they may be cut
        columns.append({number, rs.valueAt(i, 1).toString().split(QLatin1Char('|')), width, rs.valueAt(i, 3).toInt()});
    }
    return columns;
}

// Reads the sections, the appendices, the rows and the crossed cells in this order. The appendix
// grids must be known before the rows, because the row pass uses them to place each row.
Metadata readMetadata(const Database &db)
{
    const QVariantMap form{{QStringLiteral("F"), constants::kFormId}};
    Metadata m;
    const RecordSet sections =
        db.query(QStringLiteral("SELECT ID_SECTION, NAME_SHORT, CAPTION, OKEI FROM T_SECTION WHERE ID_FORM=:F"), form);
    for (int i = 0; i < sections.count(); ++i) {
        const int s = sections.valueAt(i, 0).toInt();
        m.numbers.insert(s, sections.valueAt(i, 1).toString());
        // operator[] creates the entry, so every section listed in T_SECTION gets a main grid even
        // when it has no columns or rows.
        Grid &g = m.main[s];
        g.caption = sections.valueAt(i, 2).toString();
        g.unit = sections.valueAt(i, 3).toString();
        g.columns = readColumns(db, QStringLiteral("T_FORM_COL"), s);
    }
    const RecordSet appendix =
        db.query(QStringLiteral("SELECT ID_SECTION, CAPTION, OKEI FROM T_SECTION_Appendix WHERE ID_FORM=:F"), form);
    for (int i = 0; i < appendix.count(); ++i) {
        const int s = appendix.valueAt(i, 0).toInt();
        Grid &g = m.appendix[s];
        g.caption = appendix.valueAt(i, 1).toString();
        g.unit = appendix.valueAt(i, 2).toString();
        g.columns = readColumns(db, QStringLiteral("T_FORM_COL_Appendix"), s);
    }
    const RecordSet rows = db.query(
        QStringLiteral("SELECT ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, SECTION_TYPE FROM T_FORM_ROW "
                       "WHERE ID_FORM=:F ORDER BY ID_SECTION, ID_ROW_NUM"),
        form);
    for (int i = 0; i < rows.count(); ++i) {
        const int s = rows.valueAt(i, 0).toInt();
        Row row{rows.valueAt(i, 1).toInt(), rows.valueAt(i, 2).toString(), rows.valueAt(i, 3).toString()};
        // A row of SECTION_TYPE 2 goes to the appendix only when T_SECTION_Appendix has a line for
        // its section; otherwise it stays in the main grid, so no row is dropped. The query order
        // keeps each grid's rows ordered by number.
        if (rows.valueAt(i, 4).toInt() == 2 && m.appendix.contains(s))
            m.appendix[s].rows.append(row);
        else
            m.main[s].rows.append(row);
    }
    // Only cells of type 2 are printed as X; any other read-only cell is not read here and prints
    // like an ordinary cell.
    const RecordSet cells = db.query(
        QStringLiteral("SELECT ID_Section, ID_Row, ID_Col FROM T_Cell_ReadOnly WHERE ID_Form=:F AND ID_TYPE_CELL=2"),
        form);
    for (int i = 0; i < cells.count(); ++i)
        m.crossed.insert(QStringLiteral("%1/%2/%3")
                             .arg(cells.valueAt(i, 0).toInt())
                             .arg(cells.valueAt(i, 1).toInt())
                             .arg(cells.valueAt(i, 2).toInt()));
    return m;
}

// The column titles: "|" separates the levels; columns next to each other
// whose titles begin alike share those cells; the last level of every title
// (the column's number) sits on the bottom line, and a shorter title stretches
// its last-but-one level down to meet it, as the grids show them.
QString header(const QVector<Column> &columns)
{
    // depth counts all levels, the number line included, so depth - 1 lines of titles come above
    // the number line.
    int depth = 1;
    for (const Column &c : columns)
        depth = std::max(depth, int(c.levels.size()));
    int total = 0;
    for (const Column &c : columns)
        total += c.width;

    struct Cell
    {
        bool present = false;
        QString text;
        QString key;
        int rowSpan = 1;
    };
    auto cellAt = [&](int c, int r) {
        const QStringList &l = columns[c].levels;
        const int n = int(l.size());
        Cell cell;
        if (n == 1) {
            if (r == 0)
                cell = {true, QString(), QStringLiteral("#%1").arg(c), depth - 1};
            return cell;
        }
        if (r > n - 2)
            return cell;
        cell.present = true;
        cell.text = l[r];
        cell.rowSpan = r == n - 2 ? depth - 1 - r : 1;
        cell.key = QStringList(l.mid(0, r + 1)).join(QChar(0x1F)) + QStringLiteral("#%1").arg(cell.rowSpan);
        return cell;
    };

    // In a head, so that a table running on to the next page repeats its titles there.
    QString html = QStringLiteral("<thead>\n");
    for (int r = 0; r < depth - 1; ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < columns.size();) {
            const Cell cell = cellAt(c, r);
            if (!cell.present) {
                ++c;
                continue;
            }
            int span = 1;
            int width = columns[c].width;
            while (c + span < columns.size()) {
                const Cell next = cellAt(c + span, r);
                if (!next.present || next.key != cell.key)
                    break;
                width += columns[c + span].width;
                ++span;
            }
            html += QStringLiteral("<td align=\"center\" valign=\"middle\"");
            if (span > 1)
                html += QStringLiteral(" colspan=\"%1\"").arg(span);
            if (cell.rowSpan > 1)
                html += QStringLiteral(" rowspan=\"%1\"").arg(cell.rowSpan);
            if (r == 0 && total > 0)
                html += QStringLiteral(" width=\"%1%\"").arg(100.0 * width / total, 0, 'f', 1);
            html +=
                QStringLiteral("><span style=\"font-size: 6pt;\">") + esc(cell.text) + QStringLiteral("</span></td>");
            c += span;
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("<tr>");
    for (const Column &c : columns) {
        html += QStringLiteral("<td align=\"center\"");
        // When no title lines stand above it, the number line is the only place left for the
        // widths.
        if (depth == 1 && total > 0)
            html += QStringLiteral(" width=\"%1%\"").arg(100.0 * c.width / total, 0, 'f', 1);
        html += QStringLiteral(">") + esc(c.levels.last()) + QStringLiteral("</td>");
    }
    html += QStringLiteral("</tr>\n</thead>\n");
    return html;
}

// The section number goes before the caption only when it is given; generate passes an empty one
// for appendices. The unit line is left out when the grid has no unit.
QString titleLines(const QString &number, const Grid &grid)
{
    QString html = QStringLiteral("<p style=\"margin-top: 10px;\" align=\"center\"><b>");
    if (!number.isEmpty())
        html += esc(number) + QStringLiteral(". ");
    html += esc(grid.caption) + QStringLiteral("</b></p>\n");
    if (!grid.unit.isEmpty())
        html += QStringLiteral("<p align=\"right\">") + esc(grid.unit) + QStringLiteral("</p>\n");
    return html;
}

// Columns 1 and 2 always show the row's name and code, even where a crossed cell is recorded.
// Every other cell is an X when crossed, a blank space in the blank template, or else the tag
// cellVariable makes for that section, row and column.
QString gridTable(int section, const Grid &grid, const Metadata &m, bool blank)
{
    QString html = kTable + header(grid.columns);
    for (const Row &row : grid.rows) {
        html += QStringLiteral("<tr>");
        for (const Column &c : grid.columns) {
            if (c.number == 1) {
                html += QStringLiteral("<td>") + esc(row.name) + QStringLiteral("</td>");
            } else if (c.number == 2) {
                html += QStringLiteral("<td align=\"center\">") + esc(row.display) + QStringLiteral("</td>");
            } else if (m.isCrossed(section, row.number, c.number)) {
                html += QStringLiteral("<td align=\"center\">X</td>");
            } else {
                html += QStringLiteral("<td align=\"right\">");
                html += blank
                            ? QStringLiteral("&nbsp;")
                            : QStringLiteral("{{") + cellVariable(section, row.number, c.number) + QStringLiteral("}}");
                html += QStringLiteral("</td>");
            }
        }
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}

// Section 1.2: one line per building, from the data set of the buildings.
QString buildingsTable(const Grid &grid, bool blank)
{
    QString html = kTable + header(grid.columns);
    // The blank form has no data set to repeat. It prints each metadata row of the section with
    // empty value cells, filling every column after the first two by position rather than by
    // number.
    if (blank) {
        for (const Row &row : grid.rows) {
            html += QStringLiteral("<tr><td>") + esc(row.name) + QStringLiteral("</td><td align=\"center\">") +
                    esc(row.display) + QStringLiteral("</td>");
            for (int i = 2; i < grid.columns.size(); ++i)
                html += QStringLiteral("<td>&nbsp;</td>");
            html += QStringLiteral("</tr>\n");
        }
        return html + QStringLiteral("</table>\n");
    }
    // Mustache repeats the text between {{#frDS_R2}} and {{/frDS_R2}} once for each record of the
    // data set, filling NAME, ROW_NUM and GR3 onward from that record. The metadata rows are not
    // used here.
    html += QStringLiteral("{{#frDS_R2}}<tr><td>{{NAME}}</td><td align=\"center\">{{ROW_NUM}}</td>");
    for (const Column &c : grid.columns)
        if (c.number >= 3)
            html += QStringLiteral("<td align=\"center\">{{GR%1}}</td>").arg(c.number);
    // The inverted section {{^frDS_R2}} prints only when the data set is empty. It gives one line
    // of dashes across all columns, so the table does not end with its head alone.
    html += QStringLiteral("</tr>{{/frDS_R2}}\n{{^frDS_R2}}<tr>");
    for (int i = 0; i < grid.columns.size(); ++i)
        html += QStringLiteral("<td align=\"center\">-</td>");
    html += QStringLiteral("</tr>{{/frDS_R2}}\n");
    return html + QStringLiteral("</table>\n");
}

// One label-and-value line of the title page. field becomes a tag for the title data, or a blank
// space in the blank form.
QString requisite(const QString &label, const QString &field, bool blank)
{
    return QStringLiteral("<tr><td width=\"35%\">") + esc(label) + QStringLiteral("</td><td>") +
           (blank ? QStringLiteral("&nbsp;") : QStringLiteral("{{") + field + QStringLiteral("}}")) +
           QStringLiteral("</td></tr>\n");
}

// The BarCode_ID image at the top and the Barcode1 image at the bottom appear only in the filled
// and consolidated templates. The consolidated one also gets a line that marks it as consolidated
// data.
QString titlePage(FormTemplate::Kind kind)
{
    const bool blank = kind == FormTemplate::Kind::Blank;
    QString html;
    if (!blank)
        html += QStringLiteral("<table width=\"100%\"><tr><td></td><td align=\"right\">"
                               "<img src=\"{{BarCode_ID}}\" width=\"280\"></td></tr></table>\n");
    html += QStringLiteral(
        "<p align=\"center\" style=\"margin-top: 24px;\"><b>ФЕДЕРАЛЬНОЕ СТАТИСТИЧЕСКОЕ НАБЛЮДЕНИЕ</b></p>\n");
    html += kTable + QStringLiteral("<tr><td align=\"center\"><b>КОНФИДЕНЦИАЛЬНОСТЬ ГАРАНТИРУЕТСЯ ПОЛУЧАТЕЛЕМ "
                                    "ИНФОРМАЦИИ</b></td></tr></table>\n");
    html += QStringLiteral("<p align=\"center\" style=\"margin-top: 18px; font-size: 11pt;\"><b>СВЕДЕНИЯ "
                           "ОБ ИНФОРМАТИЗАЦИИ ОБРАЗОВАТЕЛЬНОЙ ОРГАНИЗАЦИИ</b></p>\n");
    html += QStringLiteral("<p align=\"center\" style=\"font-size: 11pt;\"><b>") + esc(constants::kMainCaption) +
            QStringLiteral("</b></p>\n");
    if (kind == FormTemplate::Kind::Consolidated)
        html += QStringLiteral("<p align=\"center\">Сводные данные: головная организация и её филиалы</p>\n");
    html += QStringLiteral("<p style=\"margin-top: 18px;\"></p>\n") + kTable;
    html += requisite(QStringLiteral("Наименование отчитывающейся организации"), QStringLiteral("NAME_FULL"), blank);
    html += requisite(QStringLiteral("Краткое наименование"), QStringLiteral("NAME"), blank);
    html += requisite(QStringLiteral("Почтовый адрес"), QStringLiteral("POST"), blank);
    html += requisite(QStringLiteral("Адрес сайта"), QStringLiteral("Website"), blank);
    html += requisite(QStringLiteral("Адрес электронной почты"), QStringLiteral("Email"), blank);
    html += QStringLiteral("</table>\n<p></p>\n") + kTable;
    const QStringList codes{QStringLiteral("Код формы по ОКУД"),
                            QStringLiteral("ОКПО"),
                            QStringLiteral("ИНН"),
                            QStringLiteral("КПП"),
                            QStringLiteral("ОГРН"),
                            QStringLiteral("Код территории по ОКТМО"),
                            QStringLiteral("ОКОПФ"),
                            QStringLiteral("ОКФС"),
                            QStringLiteral("ОКОГУ")};
    // fields pairs with codes by position, and the line of numbers below counts codes. The empty
    // first entry leaves the form code cell blank in every kind.
    const QStringList fields{QString(),
                             QStringLiteral("OKPO"),
                             QStringLiteral("INN"),
                             QStringLiteral("KPP"),
                             QStringLiteral("OGRN"),
                             QStringLiteral("OKATO"),
                             QStringLiteral("OKOPF"),
                             QStringLiteral("OKFS"),
                             QStringLiteral("OKOGU")};
    html += QStringLiteral("<tr>");
    for (const QString &c : codes)
        html += QStringLiteral("<td align=\"center\">") + esc(c) + QStringLiteral("</td>");
    html += QStringLiteral("</tr>\n<tr>");
    for (int i = 0; i < codes.size(); ++i)
        html += QStringLiteral("<td align=\"center\">") + QString::number(i + 1) + QStringLiteral("</td>");
    html += QStringLiteral("</tr>\n<tr>");
    for (const QString &f : fields)
        html += QStringLiteral("<td align=\"center\">") +
                (blank || f.isEmpty() ? QStringLiteral("&nbsp;") : QStringLiteral("{{") + f + QStringLiteral("}}")) +
                QStringLiteral("</td>");
    html += QStringLiteral("</tr>\n</table>\n");
    if (!blank)
        html += QStringLiteral(
            "<p style=\"margin-top: 24px;\" align=\"center\"><img src=\"{{Barcode1}}\" width=\"600\"></p>\n");
    return html;
}

// Ends every template: lines for the head of the organisation, the chief accountant and the
// responsible person, with tags for names and phones where the line has them, then the date. The
// blank form gets blank spaces in their place.
QString signatures(bool blank)
{
    auto value = [blank](const QString &field) {
        return blank ? QStringLiteral("&nbsp;") : QStringLiteral("{{") + field + QStringLiteral("}}");
    };
    QString html = QStringLiteral("<p style=\"margin-top: 18px;\"></p>\n") + kTable;
    html += QStringLiteral("<tr><td width=\"35%\">Руководитель организации</td><td>") +
            value(QStringLiteral("Leader_Fio")) + QStringLiteral("</td><td width=\"20%\">") +
            value(QStringLiteral("Leader_Tel")) + QStringLiteral("</td><td width=\"15%\">(подпись)</td></tr>\n");
    html += QStringLiteral("<tr><td>Главный бухгалтер</td><td>") + value(QStringLiteral("Bookkeeper_Fio")) +
            QStringLiteral("</td><td></td><td>(подпись)</td></tr>\n");
    html += QStringLiteral("<tr><td>Должностное лицо, ответственное за предоставление статистической "
                           "информации</td><td>") +
            value(QStringLiteral("Responsible_Position")) + QStringLiteral(" ") +
            value(QStringLiteral("Responsible_Fio")) + QStringLiteral("</td><td>") +
            value(QStringLiteral("Responsible_Tel")) + QStringLiteral("</td><td>(подпись)</td></tr>\n");
    html += QStringLiteral("<tr><td>Дата составления документа</td><td colspan=\"3\">") +
            value(QStringLiteral("Data")) + QStringLiteral("</td></tr>\n</table>\n");
    html += QStringLiteral("<p style=\"margin-top: 12px;\">М.П.</p>\n");
    return html;
}

} // namespace

// The return after the switch is reached only for a value outside the three kinds.
QString FormTemplate::fileName(Kind kind)
{
    switch (kind) {
    case Kind::Blank: return QStringLiteral("REPORT_ZORBIS_Empty.html");
    case Kind::Filled: return QStringLiteral("REPORT_ZORBIS.html");
    case Kind::Consolidated: return QStringLiteral("REPORT_ZORBIS_S.html");
    }
    return {};
}

// Zero for the blank form, which has no bar code images. Otherwise one per page group, the title
// page included.
int FormTemplate::barCodeCount(Kind kind)
{
    switch (kind) {
    case Kind::Blank: return 0;
    case Kind::Filled: return int(kFilledGroups.size());
    case Kind::Consolidated: return int(kConsolidatedGroups.size());
    }
    return 0;
}

// The metadata is read first, so an unreadable database throws before any HTML is built.
QString FormTemplate::generate(const Database &db, Kind kind)
{
    const Metadata m = readMetadata(db);
    const bool blank = kind == Kind::Blank;
    // The blank form follows the page groups of the filled one.
    const QVector<QVector<int>> &groups = kind == Kind::Consolidated ? kConsolidatedGroups : kFilledGroups;

    QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") +
                   esc(constants::kMainCaption) +
                   QStringLiteral("</title>\n</head>\n<body style=\"font-family: 'DejaVu Sans', Arial, sans-serif; "
                                  "font-size: 7pt;\">\n");
    html += titlePage(kind);
    // Group 0 is the title page, already written, so the loop starts at 1. Group g carries Barcode
    // g+1 because Barcode1 sits on the title page, which gives Barcode2 to Barcode14 for the
    // filled form.
    for (int g = 1; g < groups.size(); ++g) {
        // Every page group starts on a page of its own under the hash.
        html += QStringLiteral("<p style=\"page-break-before: always;\" align=\"right\">") +
                esc(constants::kMainCaption) + QStringLiteral("</p>\n");
        if (!blank)
            html += QStringLiteral("<p><img src=\"{{Barcode%1}}\" width=\"600\"></p>\n").arg(g + 1);
        for (int section : groups[g]) {
            // value returns an empty grid for a section missing from T_SECTION, which prints as an
            // empty title and a table with no columns or rows.
            const Grid grid = m.main.value(section);
            html += titleLines(m.numbers.value(section), grid);
            // Section 1.2 has a changing number of lines and is the only section that repeats over
            // a data set.
            if (section == constants::kBuildingsSection)
                html += buildingsTable(grid, blank);
            else
                html += gridTable(section, grid, m, blank);
            // An appendix follows its section in the same group and is titled by its caption
            // alone. It uses the section's number for its tags and crossed cells.
            if (m.appendix.contains(section)) {
                const Grid &appendix = m.appendix[section];
                html += titleLines(QString(), appendix);
                html += gridTable(section, appendix, m, blank);
            }
        }
    }
    html += signatures(blank);
    html += QStringLiteral("</body>\n</html>\n");
    return html;
}

} // namespace zorbis
