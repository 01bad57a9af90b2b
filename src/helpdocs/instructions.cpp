/*
 * Builds the HTML of the filling instructions from the form metadata. instructions() walks
 * T_SECTION in section order and collects two parts: a table of contents of "#s<id>" links, and
 * each section's body from section(). It then puts both in place of the template's marker.
 * section() reads the section's rows once and uses SECTION_TYPE to split them into main and
 * appendix rows. It lists columns from T_FORM_COL and appendix columns from T_FORM_COL_Appendix,
 * then the control ratio names from rules::ratioNames. All text taken from the database goes
 * through escaped() before it enters the HTML.
 */
#include "helpdocs/instructions.h"

#include "control/ratiocatalogue.h"
#include "db/error.h"

namespace zorbis::helpdocs {

namespace {

QString escaped(const QString &text) { return text.toHtmlEscaped(); }

// "Персональные компьютеры|из них|портативные|7": the levels of a column
// title down to its number.
struct Column
{
    QString number;
    QString title;
};

// The table name is pasted into the SQL with arg() because it cannot be a bound parameter. The
// shown callers pass only T_FORM_COL and T_FORM_COL_Appendix.
QVector<Column> columns(const Database &db, const QString &table, int formId, int section)
{
    QVector<Column> out;
    RecordSet rs = db.query(QStringLiteral("SELECT NAME, Field FROM %1 WHERE ID_FORM = :F AND ID_SECTION = :S "
                                           "ORDER BY ID_COLUMN_NUM")
                                .arg(table),
                            {{QStringLiteral("F"), formId}, {QStringLiteral("S"), section}});
    for (; !rs.eof(); rs.next()) {
        const QString field = rs.value(QStringLiteral("Field")).toString();
        // Only fields starting with "GR" are value columns. Other records are skipped, whatever
        // their NAME holds.
        if (!field.startsWith(QStringLiteral("GR"), Qt::CaseInsensitive))
            continue; // the row's name and number
        QStringList levels = rs.value(QStringLiteral("NAME")).toString().split(QLatin1Char('|'));
        // With a '|' in NAME, the last level is the printed number; otherwise the number is the
        // field's digits, so the field GR5 gives "5".
        const QString number = levels.size() > 1 ? levels.takeLast() : field.mid(2);
        QString title;
        for (const QString &level : levels) {
            if (!title.isEmpty())
                title += title.endsWith(QLatin1Char(':')) ? QStringLiteral(" ") : QStringLiteral(": ");
            title += level.trimmed();
        }
        out.append({number, title});
    }
    return out;
}

struct Row
{
    QString number;
    QString name;
    // Set from SECTION_TYPE = 2; such rows go to the appendix list and are left out of the ratio
    // lookup.
    bool appendix = false;
};

QVector<Row> rows(const Database &db, int formId, int section)
{
    QVector<Row> out;
    RecordSet rs = db.query(QStringLiteral("SELECT ID_ROW_NUM_Display, NAME_ROW, SECTION_TYPE FROM T_FORM_ROW "
                                           "WHERE ID_FORM = :F AND ID_SECTION = :S ORDER BY ID_ROW_NUM"),
                            {{QStringLiteral("F"), formId}, {QStringLiteral("S"), section}});
    for (; !rs.eof(); rs.next())
        out.append({rs.value(QStringLiteral("ID_ROW_NUM_Display")).toString(),
                    rs.value(QStringLiteral("NAME_ROW")).toString(),
                    rs.value(QStringLiteral("SECTION_TYPE")).toInt() == 2});
    return out;
}

// The column and row tables share one two-cell layout, number then text, and differ only in their
// CSS class.
QString columnList(const QVector<Column> &cols)
{
    QString html = QStringLiteral("<table class=\"cols\">\n");
    for (const Column &c : cols)
        html +=
            QStringLiteral("<tr><td class=\"num\">%1</td><td>%2</td></tr>\n").arg(escaped(c.number), escaped(c.title));
    return html + QStringLiteral("</table>\n");
}

QString rowList(const QVector<Row> &list)
{
    QString html = QStringLiteral("<table class=\"rows\">\n");
    for (const Row &r : list)
        html +=
            QStringLiteral("<tr><td class=\"num\">%1</td><td>%2</td></tr>\n").arg(escaped(r.number), escaped(r.name));
    return html + QStringLiteral("</table>\n");
}

QString section(const Database &db, int formId, int id, const QString &nameShort, const QString &caption,
                const QString &okei, int kind)
{
    // The id "s<id>" is the anchor that the table-of-contents links in instructions() point to.
    QString html = QStringLiteral("<section id=\"s%1\">\n<h2>Раздел %2. %3</h2>\n<p class=\"okei\">%4</p>\n")
                       .arg(id)
                       .arg(escaped(nameShort), escaped(caption), escaped(okei));
    html += QStringLiteral("<div class=\"pair\">\n<div class=\"form\">\n");

    const QVector<Row> all = rows(db, formId, id);
    QVector<Row> main, appendix;
    for (const Row &r : all)
        (r.appendix ? appendix : main).append(r);
    if (kind == 1) {
        // The buildings list: one line per building, taken from the dictionary.
        html += QStringLiteral("<p>Раздел заполняется списком зданий: кнопка «Добавить» открывает справочник зданий, "
                               "выбранное здание добавляется строкой таблицы; «Удалить» удаляет выбранную строку. "
                               "По каждому зданию заполняются графы 3–8.</p>\n");
    }
    const QVector<Column> cols = columns(db, QStringLiteral("T_FORM_COL"), formId, id);
    if (!cols.isEmpty())
        html += QStringLiteral("<h3>Графы</h3>\n") + columnList(cols);
    if (!main.isEmpty())
        html += QStringLiteral("<h3>Строки</h3>\n") + rowList(main);
    if (!appendix.isEmpty()) {
        // The appendix block appears only when the section has appendix rows. Its caption comes
        // from the first T_SECTION_Appendix record, or "Справочно" when there is none.
        RecordSet app = db.query(
            QStringLiteral("SELECT CAPTION, OKEI FROM T_SECTION_Appendix WHERE ID_FORM = :F AND ID_SECTION = :S"),
            {{QStringLiteral("F"), formId}, {QStringLiteral("S"), id}});
        const QString appCaption = app.eof() ? QStringLiteral("Справочно")
                                             : app.value(QStringLiteral("CAPTION")).toString();
        const QString appOkei = app.eof() ? QString() : app.value(QStringLiteral("OKEI")).toString();
        html += QStringLiteral("<h3>%1</h3>\n").arg(escaped(appCaption));
        // The unit paragraph is left out when the appendix has no OKEI text.
        if (!appOkei.isEmpty())
            html += QStringLiteral("<p class=\"okei\">%1</p>\n").arg(escaped(appOkei));
        const QVector<Column> appCols = columns(db, QStringLiteral("T_FORM_COL_Appendix"), formId, id);
        if (!appCols.isEmpty())
            html += columnList(appCols);
        // Appendix rows are listed even when no appendix columns were found.
        html += rowList(appendix);
    }
    html += QStringLiteral("</div>\n<div class=\"ratios\">\n<h3>Контрольные соотношения</h3>\n");

    QVector<int> buildingRows;
    // Only main rows are passed. toInt turns a display number that is not numeric into 0.
    for (const Row &r : main)
        buildingRows << r.number.toInt();
    const QStringList names = rules::ratioNames(id, buildingRows);
    // A section with no ratio names still gets the heading, followed by "Нет.".
    if (names.isEmpty()) {
        html += QStringLiteral("<p>Нет.</p>\n");
    } else {
        html += QStringLiteral("<ul>\n");
        for (const QString &n : names)
            html += QStringLiteral("<li>%1</li>\n").arg(escaped(n));
        html += QStringLiteral("</ul>\n");
    }
    return html + QStringLiteral("</div>\n</div>\n</section>\n");
}

} // namespace

QString instructions(const Database &db, int formId, const QString &templateHtml)
{
    const QString marker = QStringLiteral("<!-- sections -->");
    // Without the marker there is nowhere to insert the sections, so nothing is built and Error is
    // thrown.
    if (!templateHtml.contains(marker))
        throw Error(QStringLiteral("В шаблоне указаний нет строки %1").arg(marker));

    QString contents = QStringLiteral("<nav><h2>Разделы формы</h2>\n<ul class=\"toc\">\n");
    QString body;
    RecordSet rs = db.query(QStringLiteral("SELECT ID_SECTION, ID_TYPE, NAME_SHORT, CAPTION, OKEI FROM T_SECTION "
                                           "WHERE ID_FORM = :F ORDER BY ID_SECTION"),
                            {{QStringLiteral("F"), formId}});
    for (; !rs.eof(); rs.next()) {
        const int id = rs.value(QStringLiteral("ID_SECTION")).toInt();
        const QString nameShort = rs.value(QStringLiteral("NAME_SHORT")).toString();
        const QString caption = rs.value(QStringLiteral("CAPTION")).toString();
        contents +=
            QStringLiteral("<li><a href=\"#s%1\">%2. %3</a></li>\n").arg(id).arg(escaped(nameShort), escaped(caption));
        // section() runs its own queries while rs is still open on T_SECTION.
        body += section(db, formId, id, nameShort, caption, rs.value(QStringLiteral("OKEI")).toString(),
                        rs.value(QStringLiteral("ID_TYPE")).toInt());
    }
    contents += QStringLiteral("</ul>\n</nav>\n");
    QString out = templateHtml;
    // replace() substitutes every occurrence of the marker, so a template that holds it twice gets
    // the sections twice.
    out.replace(marker, contents + body);
    return out;
}

} // namespace zorbis::helpdocs
