#include "exchange/datahash.h"

#include "db/constants.h"
#include "db/databasecheck.h"
#include "exchange/storedvalue.h"
#include "exchange/valuetext.h"

#include <QCryptographicHash>
#include <sqlite3.h>

namespace zorbis {

namespace {

// The statements keep the text the hashes were defined by: the row
// selection, the order and the double sums are what make a hash reproducible
// against files and printed forms made elsewhere. ?1 is the organisation,
// ?2 the form.
constexpr char kOwnRows[] =
    "SELECT T_DATA.GR3, T_DATA.GR4, T_DATA.GR5, T_DATA.GR6, T_DATA.GR7, T_DATA.GR8, T_DATA.GR9, T_DATA.GR10, "
    "T_DATA.GR11, T_DATA.GR12, T_DATA.GR13, T_DATA.ID_Section, T_DATA.ID_Row "
    "FROM T_DATA INNER JOIN T_INSTITUTION ON T_DATA.ID = T_INSTITUTION.ID "
    "WHERE T_INSTITUTION.ID=?1 AND T_DATA.ID_Form=?2 AND "
    "([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0 "
    "ORDER BY T_INSTITUTION.ID, T_DATA.ID_Form, T_DATA.ID_Section, T_DATA.ID_Row, T_Data.Dic_val;";

constexpr char kConsolidatedRows[] =
    "SELECT Sum(T_DATA.GR3) AS GR3, Sum(T_DATA.GR4) AS GR4, Sum(T_DATA.GR5) AS GR5, Sum(T_DATA.GR6) AS GR6, "
    "Sum(T_DATA.GR7) AS GR7, Sum(T_DATA.GR8) AS GR8, Sum(T_DATA.GR9) AS GR9, Sum(T_DATA.GR10) AS GR10, "
    "Sum(T_DATA.GR11) AS GR11, Sum(T_DATA.GR12) AS GR12,\n"
    "Sum(T_DATA.GR13) AS GR13\n"
    "FROM (T_INSTITUTION INNER JOIN T_INSTITUTION AS T_INSTITUTION_1 ON T_INSTITUTION.PARENT_ID = "
    "T_INSTITUTION_1.ID) INNER JOIN T_DATA ON T_INSTITUTION.ID = T_DATA.ID\n"
    "WHERE ((([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0))\n"
    "GROUP BY T_DATA.ID_Section, T_INSTITUTION_1.ID, T_DATA.ID_Form, T_DATA.ID_Section, T_DATA.ID_Row, "
    "T_DATA.Dic_Val\n"
    "HAVING (((T_INSTITUTION_1.ID)=?1) AND ((T_DATA.ID_Form)=?2))\n"
    "ORDER BY T_INSTITUTION_1.ID, T_DATA.ID_Form, T_DATA.ID_Section, T_DATA.ID_Row, T_DATA.Dic_Val;";

// The sums of the consolidated text would hide a damaged value (the engine
// adds a text as 0): the filled rows it adds are looked at first.
#define ZORBIS_FINITE(gr) "(typeof(" gr ") IN ('integer','real') AND abs(" gr ")<=1.7976931348623157e308)"
constexpr char kDamagedConsolidatedRow[] =
    "SELECT T_DATA.ID, T_DATA.ID_Section, T_DATA.ID_Row, T_DATA.GR3, T_DATA.GR4, T_DATA.GR5, T_DATA.GR6, "
    "T_DATA.GR7, T_DATA.GR8, T_DATA.GR9, T_DATA.GR10, T_DATA.GR11, T_DATA.GR12, T_DATA.GR13 "
    "FROM T_INSTITUTION INNER JOIN T_DATA ON T_INSTITUTION.ID = T_DATA.ID "
    "WHERE T_INSTITUTION.PARENT_ID=?1 AND T_DATA.ID_Form=?2 AND "
    "([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0 AND NOT ("
    ZORBIS_FINITE("GR3") " AND " ZORBIS_FINITE("GR4") " AND " ZORBIS_FINITE("GR5") " AND " ZORBIS_FINITE("GR6")
    " AND " ZORBIS_FINITE("GR7") " AND " ZORBIS_FINITE("GR8") " AND " ZORBIS_FINITE("GR9") " AND "
    ZORBIS_FINITE("GR10") " AND " ZORBIS_FINITE("GR11") " AND " ZORBIS_FINITE("GR12") " AND "
    ZORBIS_FINITE("GR13") ") LIMIT 1";
#undef ZORBIS_FINITE

// Reads the eleven values from column first on; a damaged one is refused
// with its place.
void appendRow(QByteArray &text, const Database &db, sqlite3_stmt *row, int first, int org, int section, int rowNumber)
{
    for (int c = 0; c < 11; ++c) {
        try {
            appendValueText(text, storedNumber(row, first + c));
        } catch (const DamagedValue &e) {
            throw damagedValueError(db, org, section, rowNumber, QStringLiteral("GR%1").arg(c + 3), e.stored());
        }
    }
}

} // namespace

QByteArray dataText(const Database &db, int inst, bool typeReport)
{
    QByteArray text;
    if (typeReport) {
        db.forEachRow(kDamagedConsolidatedRow, {inst, constants::kFormId}, [&](sqlite3_stmt *row) {
            QByteArray ignored;
            appendRow(ignored, db, row, 3, sqlite3_column_int(row, 0), sqlite3_column_int(row, 1),
                      sqlite3_column_int(row, 2));
        });
        // Sums of finite values can still overflow to an infinity.
        db.forEachRow(kConsolidatedRows, {inst, constants::kFormId}, [&](sqlite3_stmt *row) {
            for (int c = 0; c < 11; ++c) {
                double value = 0;
                if (readValueColumn(row, c, &value) == ValueKind::Damaged)
                    throw Error(QStringLiteral("Сумма по графе GR%1 сводных данных организации с кодом %2 не является "
                                               "конечным числом.")
                                    .arg(c + 3)
                                    .arg(inst));
                appendValueText(text, value);
            }
        });
        return text;
    }
    db.forEachRow(kOwnRows, {inst, constants::kFormId}, [&](sqlite3_stmt *row) {
        appendRow(text, db, row, 0, inst, sqlite3_column_int(row, 11), sqlite3_column_int(row, 12));
    });
    return text;
}

QString GetHash(const Database &db, int inst, bool typeReport)
{
    return QString::fromLatin1(dataText(db, inst, typeReport));
}

QString MD5(const QString &text)
{
    return md5Hex(text.toLatin1());
}

QString md5Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

} // namespace zorbis
