/*
 * Fills the report's named variables from the database: every cell of the printed form, the
 * title-page fields and the buildings data set, either for one organisation or summed over a head
 * organisation and its branches. Both form builders pass an ordered record set to walk, which lays
 * it over the fixed section extents in one pass and writes a text for every cell, then add the
 * title page. The cell names come from cellVariable, so form and consolidated form fill the same
 * cells. reportBuildings and barCodeIdText stand apart and share only the form identifier.
 */
#include "reports/reportdata.h"

#include "db/constants.h"
#include "db/numbertext.h"

#include <algorithm>

namespace zorbis {

namespace {

const QString kBuildingsDataSet = QStringLiteral("frDS_R2");

// What a cell shows where there is no positive value.
struct EmptyTexts
{
    QString missingSection;
    QString missingRow;
    QString notPositive;
};

// The walk over the records ordered by section and row. Records are looked at
// once, in order; one that lies behind the cell being filled (a second
// record of a row, a row outside the extents) is passed over, so that it
// cannot hold back the rest of the form.
void walk(const RecordSet &rs, const QString &valuePrefix, const EmptyTexts &texts, ReportValues &values)
{
    // The record set must be ordered by section, then row; the walk only moves forward and finds
    // no record that lies before the cursor.
    const int sectionField = rs.fieldIndex(QStringLiteral("RAZDEL_ID"));
    const int rowField = rs.fieldIndex(QStringLiteral("STRK"));
    // Indexed by form column, so entries 0..2 stay -1; with the prefix "GR_", column 3 is field
    // "GR_3".
    QVector<int> valueFields(14, -1);
    for (int column = 3; column <= 13; ++column)
        valueFields[column] = rs.fieldIndex(valuePrefix + QString::number(column));

    const int count = rs.count();
    int current = 0;
    auto sectionAt = [&](int i) { return rs.valueAt(i, sectionField).toInt(); };
    auto rowAt = [&](int i) { return rs.valueAt(i, rowField).toInt(); };

    for (const SectionExtent &extent : reportExtents()) {
        const int section = extent.section;
        while (current < count && sectionAt(current) < section)
            ++current;
        // A section with no records still gets every cell, so the template never shows an unset
        // variable; with lastColumn below 3, as for section 2, no cell is written.
        if (current >= count || sectionAt(current) != section) {
            for (int row = 1; row <= extent.rows; ++row)
                for (int column = 3; column <= extent.lastColumn; ++column)
                    values.setVariable(cellVariable(section, row, column), texts.missingSection);
            continue;
        }
        for (int row = 1; row <= extent.rows; ++row) {
            // Skips records of this section that lie before the row, such as a second record of a
            // row already filled. For records (1,1),(1,1),(1,3),(3,1): row 1 takes the first, row
            // 2 skips the duplicate and finds row 3 so it gets missingRow, row 3 takes it, and
            // rows 4..10 get missingRow.
            while (current < count && sectionAt(current) == section && rowAt(current) < row)
                ++current;
            if (current >= count || sectionAt(current) != section || rowAt(current) != row) {
                for (int column = 3; column <= extent.lastColumn; ++column)
                    values.setVariable(cellVariable(section, row, column), texts.missingRow);
                continue;
            }
            for (int column = 3; column <= extent.lastColumn; ++column) {
                // Columns past 13 have no field, so they read as null and show notPositive.
                const int field = column < valueFields.size() ? valueFields[column] : -1;
                const QVariant v = field >= 0 ? rs.valueAt(current, field) : QVariant();
                // Null, zero and negative values all show notPositive; only d > 0 is printed as a
                // number.
                const double d = v.isNull() ? 0.0 : v.toDouble();
                values.setVariable(cellVariable(section, row, column), d > 0 ? numtext::general(d) : texts.notPositive);
            }
            // Rows beyond extent.rows stay unread here and are passed over by the section skip of
            // the next extent.
            ++current;
        }
    }
}

void titlePage(const Database &db, ReportValues &values, int orgId)
{
    // Without a record every field is still set, as a null value.
    const RecordSet titul = db.openQuery(QStringLiteral("Q_Titul"), {orgId});
    for (int c = 0; c < titul.fields().size(); ++c) {
        QVariant value = titul.isEmpty() ? QVariant() : titul.valueAt(0, c);
        // The date the document was drawn up, written as dates are on paper.
        if (titul.fields().at(c) == QLatin1String("Data") && !value.isNull()) {
            const QDateTime date = numtext::parseDateTime(value.toString());
            if (date.isValid())
                value = numtext::dateWithTime(date);
        }
        values.setVariable(titul.fields().at(c), value);
    }
}

} // namespace

const QVector<SectionExtent> &reportExtents()
{
    static const QVector<SectionExtent> extents{
        {1, 10, 4},   {2, 1, 1},   {3, 19, 12},  {4, 4, 8},    {5, 3, 4},    {6, 14, 5},
        {7, 12, 4},   {8, 4, 3},   {9, 11, 3},   {10, 2, 7},   {11, 11, 7},  {12, 11, 3},
        {13, 12, 13}, {14, 21, 5}, {15, 19, 13}, {16, 12, 12}, {17, 12, 12}, {18, 10, 6},
    };
    return extents;
}

QString cellVariable(int section, int row, int column)
{
    // Section 3, row 19, column 12 gives "R3_S19_C12".
    return QStringLiteral("R%1_S%2_C%3").arg(section).arg(row).arg(column);
}

void ReportData(const Database &db, ReportValues &values, int orgId)
{
    {
        // The block ends this record set's life before the title page is queried.
        const RecordSet rs = db.openQuery(QStringLiteral("Q_Report"), {orgId, constants::kFormId});
        walk(rs, QStringLiteral("GR"), {QStringLiteral("0"), QStringLiteral("-"), QStringLiteral("0")}, values);
    }
    titlePage(db, values, orgId);
}

void ReportData_Svod(const Database &db, ReportValues &values, int headId)
{
    {
        // The head organisation and every organisation whose head it is,
        // summed per section and row; the buildings list has no sums.
        const RecordSet rs = db.query(
            QStringLiteral(
                "SELECT T_DATA.ID_Section AS RAZDEL_ID, T_DATA.ID_Row AS STRK, Sum(T_DATA.GR3) AS GR_3, "
                "Sum(T_DATA.GR4) AS GR_4, Sum(T_DATA.GR5) AS GR_5, Sum(T_DATA.GR6) AS GR_6, Sum(T_DATA.GR7) AS GR_7, "
                "Sum(T_DATA.GR8) AS GR_8, Sum(T_DATA.GR9) AS GR_9, Sum(T_DATA.GR10) AS GR_10, "
                "Sum(T_DATA.GR11) AS GR_11, Sum(T_DATA.GR12) AS GR_12, Sum(T_DATA.GR13) AS GR_13 "
                "FROM T_INSTITUTION AS T_INSTITUTION_1 INNER JOIN (T_DATA INNER JOIN T_INSTITUTION "
                "ON T_DATA.ID = T_INSTITUTION.ID) ON T_INSTITUTION_1.ID = T_INSTITUTION.PARENT_ID "
                "WHERE T_INSTITUTION_1.ID=:ID AND T_DATA.ID_Form=:ID_FORM AND T_DATA.ID_Section<>2 "
                "GROUP BY T_DATA.ID_Section, T_DATA.ID_Row "
                "ORDER BY T_DATA.ID_Section, T_DATA.ID_Row"),
            {{QStringLiteral("ID"), headId}, {QStringLiteral("ID_FORM"), constants::kFormId}});
        // The aliases GR_3..GR_13 match the prefix "GR_" plus the column; GROUP BY yields one
        // record per section and row, and ORDER BY gives the order walk needs.
        walk(rs, QStringLiteral("GR_"), {QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")}, values);
    }
    titlePage(db, values, headId);
}

void reportBuildings(const Database &db, ReportValues &values, int orgId, bool consolidated)
{
    if (!consolidated) {
        values.setDataSet(kBuildingsDataSet, db.openQuery(QStringLiteral("Q_R2"), {orgId, constants::kFormId}));
        return;
    }
    QVector<ReportValues::Row> rows;
    // The organisation whose ID equals its PARENT_ID sorts first, the others by ID.
    const RecordSet orgs =
        db.query(QStringLiteral("SELECT ID FROM T_INSTITUTION WHERE PARENT_ID=:ID ORDER BY IIf(ID=PARENT_ID,0,1), ID"),
                 {{QStringLiteral("ID"), orgId}});
    for (int i = 0; i < orgs.count(); ++i) {
        const RecordSet rs = db.openQuery(QStringLiteral("Q_R2"), {orgs.valueAt(i, 0), constants::kFormId});
        for (int r = 0; r < rs.count(); ++r) {
            ReportValues::Row row;
            // Each record is copied into a row keyed by field name, so the rows outlive their
            // record sets.
            for (int c = 0; c < rs.fields().size(); ++c)
                row.insert(rs.fields().at(c), rs.valueAt(r, c));
            rows.append(row);
        }
    }
    // Teaching buildings of every organisation first, then the dormitories, as on the form.
    std::stable_sort(rows.begin(), rows.end(), [](const ReportValues::Row &a, const ReportValues::Row &b) {
        // The sort is stable, so rows with the same ID_ROW keep the order of organisations; for A
        // with rows 1 and 2 and B with row 1 the result is A1, B1, A2. A row without ID_ROW counts
        // as 0 and comes first.
        return a.value(QStringLiteral("ID_ROW")).toInt() < b.value(QStringLiteral("ID_ROW")).toInt();
    });
    values.setDataSet(kBuildingsDataSet, std::move(rows));
}

QString barCodeIdText(qint64 orgId)
{
    QString id = QString::number(orgId);
    // orgId 42 gives "0000000042"; ten or more digits are kept as they are.
    if (id.size() < 10)
        id = QString(10 - id.size(), QLatin1Char('0')) + id;
    return QString::number(constants::kFormId) + QLatin1Char('-') + id;
}

} // namespace zorbis
