#include "exchange/organisations.h"

#include "db/constants.h"

namespace zorbis {

namespace {

QVector<int> select(const Database &db, const QString &where, const QVariantMap &params)
{
    // ORDER BY makes the ascending order that Jet's GROUP BY gave implicitly.
    // EXISTS stops at an organisation's first filled row instead of grouping
    // them all; the organisations are the same.
    const RecordSet rs = db.query(QStringLiteral("SELECT T_INSTITUTION.ID FROM T_INSTITUTION\n"
                                                 "WHERE EXISTS (SELECT 1 FROM T_DATA\n") +
                                      where + QStringLiteral(")\nORDER BY T_INSTITUTION.ID"),
                                  params);
    QVector<int> ids;
    ids.reserve(rs.count());
    for (int i = 0; i < rs.count(); ++i)
        ids << rs.valueAt(i, 0).toInt();
    return ids;
}

} // namespace

QVector<int> organisationsWithData(const Database &db)
{
    return select(db,
                  QStringLiteral("WHERE T_DATA.ID = T_INSTITUTION.ID AND T_DATA.ID_Form=:ID_FORM AND "
                                 "([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0"),
                  {{QStringLiteral("ID_FORM"), constants::kFormId}});
}

QVector<int> organisationsWithData(const Database &db, int only)
{
    return select(
        db,
        QStringLiteral("WHERE T_INSTITUTION.ID=:ID AND T_DATA.ID = T_INSTITUTION.ID AND T_DATA.ID_Form=:ID_FORM AND "
                       "([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0"),
        {{QStringLiteral("ID"), only}, {QStringLiteral("ID_FORM"), constants::kFormId}});
}

} // namespace zorbis
