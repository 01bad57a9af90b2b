#include "exchange/datahash.h"

#include "db/constants.h"
#include "db/databasecheck.h"
#include "exchange/exactsum.h"
#include "exchange/valuetext.h"

#include <QCryptographicHash>

#include <cmath>

namespace zorbis {

namespace {

// The statements keep the row selection and the order the hashes were
// defined by: they make a hash reproducible against files and printed forms
// made elsewhere. ?1 is the organisation, ?2 the form.
constexpr char kOwnRows[] =
    "SELECT T_DATA.GR3, T_DATA.GR4, T_DATA.GR5, T_DATA.GR6, T_DATA.GR7, T_DATA.GR8, T_DATA.GR9, T_DATA.GR10, "
    "T_DATA.GR11, T_DATA.GR12, T_DATA.GR13, T_DATA.ID_Section, T_DATA.ID_Row "
    "FROM T_DATA INNER JOIN T_INSTITUTION ON T_DATA.ID = T_INSTITUTION.ID "
    "WHERE T_INSTITUTION.ID=?1 AND T_DATA.ID_Form=?2 AND "
    "([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0 "
    "ORDER BY T_INSTITUTION.ID, T_DATA.ID_Form, T_DATA.ID_Section, T_DATA.ID_Row, T_Data.Dic_val;";

// The filled rows of every organisation whose PARENT_ID is ?1, grouped by
// their order. The group sums are taken here, rounded once, rather than by
// the engine: its sum depends on the order it reads the rows in (and on its
// version), and the seal must depend on the values alone.
constexpr char kConsolidatedRows[] =
    "SELECT T_DATA.GR3, T_DATA.GR4, T_DATA.GR5, T_DATA.GR6, T_DATA.GR7, T_DATA.GR8, T_DATA.GR9, T_DATA.GR10, "
    "T_DATA.GR11, T_DATA.GR12, T_DATA.GR13, T_DATA.ID_Section, T_DATA.ID_Row, T_DATA.Dic_Val, T_DATA.ID "
    "FROM (T_INSTITUTION INNER JOIN T_INSTITUTION AS T_INSTITUTION_1 ON T_INSTITUTION.PARENT_ID = "
    "T_INSTITUTION_1.ID) INNER JOIN T_DATA ON T_INSTITUTION.ID = T_DATA.ID "
    "WHERE T_INSTITUTION_1.ID=?1 AND T_DATA.ID_Form=?2 AND "
    "([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0 "
    "ORDER BY T_DATA.ID_Section, T_DATA.ID_Row, T_DATA.Dic_Val;";

constexpr int kValueColumns = 11;

// A grouping column as the engine compares it: numbers by value (1 and 1.0
// are one group), texts by their characters, NULL with NULL.
struct GroupKey
{
    Statement::Type type = Statement::Type::Null;
    double number = 0;
    QByteArray text;

    static GroupKey read(const Statement &row, int column)
    {
        GroupKey k;
        k.type = row.type(column);
        if (k.type == Statement::Type::Integer || k.type == Statement::Type::Real) {
            k.type = Statement::Type::Real;
            k.number = row.real(column);
        } else if (k.type != Statement::Type::Null) {
            k.text = row.bytes(column);
        }
        return k;
    }
    bool operator==(const GroupKey &o) const { return type == o.type && number == o.number && text == o.text; }
};

// Reads the eleven values from column first on; a damaged one is refused
// with its place.
void appendRow(QByteArray &text, const Database &db, const Statement &row, int first, int org, int section,
               int rowNumber)
{
    for (int c = 0; c < kValueColumns; ++c) {
        try {
            appendValueText(text, row.number(first + c));
        } catch (const DamagedValue &e) {
            throw damagedValueError(db, org, section, rowNumber, QStringLiteral("GR%1").arg(c + 3), e.stored());
        }
    }
}

} // namespace

QByteArray dataText(const Database &db, int inst, bool typeReport)
{
    QByteArray text;
    if (!typeReport) {
        Statement row = db.prepare(kOwnRows);
        row.bind(1, inst).bind(2, constants::kFormId);
        while (row.next())
            appendRow(text, db, row, 0, inst, row.integer(kValueColumns), row.integer(kValueColumns + 1));
        return text;
    }

    ExactSum sums[kValueColumns];
    GroupKey group[3];
    bool open = false;
    const auto closeGroup = [&] {
        for (int c = 0; c < kValueColumns; ++c) {
            const double value = sums[c].value();
            // Sums of finite values can still overflow to an infinity.
            if (!std::isfinite(value))
                throw Error(QStringLiteral("Сумма по графе GR%1 сводных данных организации с кодом %2 не является "
                                           "конечным числом.")
                                .arg(c + 3)
                                .arg(inst));
            appendValueText(text, value);
            sums[c].clear();
        }
    };
    Statement row = db.prepare(kConsolidatedRows);
    row.bind(1, inst).bind(2, constants::kFormId);
    while (row.next()) {
        const GroupKey key[3] = {GroupKey::read(row, kValueColumns), GroupKey::read(row, kValueColumns + 1),
                                 GroupKey::read(row, kValueColumns + 2)};
        if (open && !(key[0] == group[0] && key[1] == group[1] && key[2] == group[2]))
            closeGroup();
        open = true;
        std::copy(std::begin(key), std::end(key), std::begin(group));
        for (int c = 0; c < kValueColumns; ++c) {
            try {
                sums[c].add(row.number(c));
            } catch (const DamagedValue &e) {
                throw damagedValueError(db, row.integer(kValueColumns + 3), row.integer(kValueColumns),
                                        row.integer(kValueColumns + 1), QStringLiteral("GR%1").arg(c + 3), e.stored());
            }
        }
    }
    if (open)
        closeGroup();
    return text;
}

QString GetHash(const Database &db, int inst, bool typeReport)
{
    return QString::fromLatin1(dataText(db, inst, typeReport));
}

QString MD5(const QString &text) { return md5Hex(text.toLatin1()); }

QString md5Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

} // namespace zorbis
