#include "exchange/datahash.h"

#include "db/constants.h"
#include "exchange/valuetext.h"

#include <QCryptographicHash>

namespace zorbis {

namespace {

// The statements keep the Jet text the hashes were defined by: the row
// selection, the order and the double sums are what make a hash reproducible
// against files and printed forms made elsewhere.
const QString kOwnRows = QStringLiteral(
    "SELECT T_DATA.GR3, T_DATA.GR4, T_DATA.GR5, T_DATA.GR6, T_DATA.GR7, T_DATA.GR8, T_DATA.GR9, T_DATA.GR10, "
    "T_DATA.GR11, T_DATA.GR12, T_DATA.GR13 "
    "FROM T_DATA INNER JOIN T_INSTITUTION ON T_DATA.ID = T_INSTITUTION.ID "
    "WHERE T_INSTITUTION.ID=:ID AND T_DATA.ID_Form=:ID_FORM AND "
    "([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0 "
    "ORDER BY T_INSTITUTION.ID, T_DATA.ID_Form, T_DATA.ID_Section, T_DATA.ID_Row, T_Data.Dic_val;");

const QString kConsolidatedRows = QStringLiteral(
    "SELECT Sum(T_DATA.GR3) AS GR3, Sum(T_DATA.GR4) AS GR4, Sum(T_DATA.GR5) AS GR5, Sum(T_DATA.GR6) AS GR6, "
    "Sum(T_DATA.GR7) AS GR7, Sum(T_DATA.GR8) AS GR8, Sum(T_DATA.GR9) AS GR9, Sum(T_DATA.GR10) AS GR10, "
    "Sum(T_DATA.GR11) AS GR11, Sum(T_DATA.GR12) AS GR12,\n"
    "Sum(T_DATA.GR13) AS GR13\n"
    "FROM (T_INSTITUTION INNER JOIN T_INSTITUTION AS T_INSTITUTION_1 ON T_INSTITUTION.PARENT_ID = "
    "T_INSTITUTION_1.ID) INNER JOIN T_DATA ON T_INSTITUTION.ID = T_DATA.ID\n"
    "WHERE ((([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0))\n"
    "GROUP BY T_DATA.ID_Section, T_INSTITUTION_1.ID, T_DATA.ID_Form, T_DATA.ID_Section, T_DATA.ID_Row, "
    "T_DATA.Dic_Val\n"
    "HAVING (((T_INSTITUTION_1.ID)=:ID) AND ((T_DATA.ID_Form)=:ID_FORM))\n"
    "ORDER BY T_INSTITUTION_1.ID, T_DATA.ID_Form, T_DATA.ID_Section, T_DATA.ID_Row, T_DATA.Dic_Val;");

} // namespace

QString GetHash(const Database &db, int inst, bool typeReport)
{
    const RecordSet rows = db.select(typeReport ? kConsolidatedRows : kOwnRows,
                                     {{QStringLiteral("ID"), inst}, {QStringLiteral("ID_FORM"), constants::kFormId}});
    QByteArray text;
    text.reserve(rows.count() * 11 * 2);
    for (int r = 0; r < rows.count(); ++r)
        for (int c = 0; c < 11; ++c)
            text += valueText(rows.valueAt(r, c).toDouble());
    return QString::fromLatin1(text);
}

QString MD5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex().toUpper());
}

} // namespace zorbis
