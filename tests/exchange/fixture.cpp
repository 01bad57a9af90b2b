/*
 * Writes test fixtures straight into the tables through execNative with bound values:
 * organisations into T_INSTITUTION, text rows parsed into T_DATA, and a small set of form 227
 * sections and columns. addOrganisation and addRows only insert, so a duplicate key fails as the
 * database decides. useSmallForm first deletes every row of T_SECTION and T_FORM_COL, for all
 * forms, and then inserts its own, so it replaces rather than adds to whatever metadata was there.
 */
#include "fixture.h"

#include "db/error.h"

#include <QRegularExpression>

namespace zorbis::test {

// Only a null name gets the generated "Организация <id>"; an empty but non-null QString is stored
// as an empty name.
void addOrganisation(Database &db, int id, int parentId, const QString &name)
{
    db.execNative(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (?, ?, ?)"),
                  {id, parentId, name.isNull() ? QStringLiteral("Организация %1").arg(id) : name});
}

void addRows(Database &db, const QStringList &rows)
{
    // Built once and reused; any run of whitespace separates fields, and SkipEmptyParts drops
    // leading and trailing blanks.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString &row : rows) {
        // A row without ':' leaves parts.value(1) empty, so only the key columns are written; text
        // after a second ':' is ignored.
        const QStringList parts = row.split(QLatin1Char(':'));
        const QStringList key = parts.value(0).split(blanks, Qt::SkipEmptyParts);
        const QStringList values = parts.value(1).split(blanks, Qt::SkipEmptyParts);
        // Four or five key fields are needed, and at most eleven values, which fill GR3 to GR13.
        if (key.size() < 4 || key.size() > 5 || values.size() > 11)
            throw Error(QStringLiteral("bad fixture row: ") + row);
        QStringList columns{QStringLiteral("ID"), QStringLiteral("ID_FORM"), QStringLiteral("ID_SECTION"),
                            QStringLiteral("ID_ROW"), QStringLiteral("Dic_Val")};
        // The key's fields go out of order: field 0 to ID, field 4 (default 227) to ID_FORM, then
        // 1, 2, 3 to ID_SECTION, ID_ROW and Dic_Val. "1 1 2 0: 5 6" gives ID 1, form 227, section
        // 1, row 2, Dic_Val 0, GR3 5, GR4 6. A field that is not a number becomes 0.
        QVariantList bound{key[0].toInt(), key.value(4, QStringLiteral("227")).toInt(), key[1].toInt(), key[2].toInt(),
                           key[3].toInt()};
        for (int i = 0; i < values.size(); ++i) {
            // Value i lands in column GR(i+3), so values fill the columns from GR3 with no gaps.
            columns << QStringLiteral("GR%1").arg(i + 3);
            bound << values[i].toDouble();
        }
        // Only column names are put into the SQL text; every value is bound, one "?" per column.
        db.execNative(
            QStringLiteral("INSERT INTO T_DATA (%1) VALUES (%2)")
                .arg(columns.join(QLatin1Char(',')), QStringList(columns.size(), QStringLiteral("?")).join(',')),
            bound);
    }
}

void useSmallForm(Database &db)
{
    // INSERT OR REPLACE lets this run whether form 227 already exists or not.
    db.execNative(QStringLiteral("INSERT OR REPLACE INTO T_FORMS (ID, Selfname) VALUES (227, 'ZORBIS')"), {});
    db.execNative(QStringLiteral("DELETE FROM T_FORM_COL"), {});
    db.execNative(QStringLiteral("DELETE FROM T_SECTION"), {});
    // Each tuple is ID_FORM, ID_SECTION, NAME_SHORT, InRep; ID_TYPE is 2 for all. InRep is 1 for
    // sections 1 and 3 and 0 for 0 and 2, and section 4 belongs to form 228.
    const QList<QVariantList> sections{{227, 0, QStringLiteral("0"), 0},
                                       {227, 1, QStringLiteral("1.1"), 1},
                                       {227, 2, QStringLiteral("1.2"), 0},
                                       {227, 3, QStringLiteral("1.3"), 1},
                                       {228, 4, QStringLiteral("другая форма"), 1}};
    for (const QVariantList &s : sections)
        db.execNative(QStringLiteral("INSERT INTO T_SECTION (ID_FORM, ID_SECTION, ID_TYPE, NAME_SHORT, InRep) "
                                     "VALUES (?, ?, 2, ?, ?)"),
                      s);
    // Columns out of order on purpose, a descriptive column that is not
    // written, and a column of another form.
    const QList<QVariantList> columns{{227, 1, 5, 2, QStringLiteral("GR5")},
                                      {227, 1, 1, 1, QStringLiteral("ID_ROW_NAME")},
                                      {227, 1, 2, 1, QStringLiteral("ID_ROW_NUM_Display")},
                                      {227, 1, 3, 2, QStringLiteral("GR3")},
                                      {227, 1, 4, 2, QStringLiteral("GR4")},
                                      {227, 2, 3, 2, QStringLiteral("GR3")},
                                      {227, 2, 4, 2, QStringLiteral("GR4")},
                                      {227, 2, 5, 2, QStringLiteral("GR5")},
                                      {227, 2, 6, 2, QStringLiteral("GR6")},
                                      {227, 2, 7, 2, QStringLiteral("GR7")},
                                      {227, 2, 8, 2, QStringLiteral("GR8")},
                                      {227, 3, 3, 2, QStringLiteral("GR3")},
                                      {228, 1, 6, 2, QStringLiteral("GR6")}};
    for (const QVariantList &c : columns)
        db.execNative(QStringLiteral("INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, Field) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      c);
}

} // namespace zorbis::test
