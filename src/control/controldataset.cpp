#include "control/controldataset.h"

#include "db/databasecheck.h"

#include <QStringList>
#include <algorithm>

namespace zorbis {

namespace {

// The control data set: every data row of one organisation, the buildings of
// section 2 named after their dictionary entry (a building without one is
// left out), in the order section, row, name. It was first read with
//
//   SELECT TT.Empty, TT.ID_SECTION, TT.ID_ROW, TT.GR3, ..., TT.GR13
//   FROM (SELECT ID, ID_FORM, 0 AS Empty, ID_SECTION, ID_ROW, GR3, ..., GR13
//         FROM T_DATA WHERE ID_SECTION<>2
//         UNION ALL
//         SELECT T_DATA.ID, T_DATA.ID_FORM, T_DIC_Building.Name AS Empty, ...
//         FROM T_DATA INNER JOIN T_DIC_Building ON T_DATA.Dic_Val = T_DIC_Building.ID_DIC
//         WHERE ID_SECTION=2) AS TT
//   WHERE TT.ID=:ID AND TT.ID_FORM=:ID_FORM ORDER BY TT.ID_SECTION, TT.ID_ROW, TT.Empty;
//
// whose sort of the whole set cost more than the rest of the read. The rows
// come in key order straight from the primary key instead, and only rows
// that tie on section and row are put in Empty's order here: the engine's
// sort keeps rows that tie in the order it read them, which is key order.
const char kControlQuery[] =
    "SELECT T_DATA.ID_SECTION, T_DATA.ID_ROW, T_DATA.GR3, T_DATA.GR4, T_DATA.GR5, T_DATA.GR6, T_DATA.GR7, "
    "T_DATA.GR8, T_DATA.GR9, T_DATA.GR10, T_DATA.GR11, T_DATA.GR12, T_DATA.GR13, "
    "T_DIC_Building.ID_DIC, T_DIC_Building.Name "
    "FROM T_DATA LEFT JOIN T_DIC_Building "
    "ON T_DATA.ID_SECTION = 2 AND T_DATA.Dic_Val = T_DIC_Building.ID_DIC "
    "WHERE T_DATA.ID = ? AND T_DATA.ID_FORM = ? "
    "ORDER BY T_DATA.ID_SECTION, T_DATA.ID_ROW, T_DATA.Dic_Val";

const int kFirstValue = 2;
const int kBuildingId = 13;
const int kBuildingName = 14;

// Building names sort as the desktop database engine sorts text: case does
// not matter and Ё sorts with Е. SQLite would compare the bytes, which puts
// every lower-case Cyrillic letter after every upper-case one.
QString sortKey(const QString &name)
{
    QString key = name.toCaseFolded();
    key.replace(QChar(0x0451), QChar(0x0435)); // ё -> е
    return key;
}

bool before(const ControlRecord &a, const ControlRecord &b)
{
    if (a.section != b.section)
        return a.section < b.section;
    if (a.row != b.row)
        return a.row < b.row;
    if (a.section != 2)
        return false;
    const int c = QString::compare(sortKey(a.empty), sortKey(b.empty));
    if (c != 0)
        return c < 0;
    return a.empty < b.empty;
}

} // namespace

ControlDataSet::ControlDataSet(QVector<ControlRecord> records) : m_records(std::move(records))
{
    // A data set read from the database comes in order already.
    if (!std::is_sorted(m_records.cbegin(), m_records.cend(), before))
        std::stable_sort(m_records.begin(), m_records.end(), before);
    index();
}

ControlDataSet ControlDataSet::load(const Database &db, int orgId, int formId)
{
    // A building's name as the engine orders it: no name first, then text,
    // then anything stored as bytes, each by its bytes.
    struct Name
    {
        int storage = 0;
        QByteArray bytes;
        bool operator<(const Name &o) const { return storage != o.storage ? storage < o.storage : bytes < o.bytes; }
    };
    QVector<ControlRecord> records;
    QVector<Name> names; // beside records, for section 2 only
    records.reserve(256);
    // Whether the rows add up to more than 0: with no row below 0, exactly
    // when one of them is above, whatever the order of adding.
    bool anyAbove = false;
    bool known = true;
    const auto addUp = [&](double sum) {
        if (sum < 0)
            known = false;
        anyAbove |= sum > 0;
    };
    // A row the data set leaves out still counts; its values are read
    // without failing on one that is no number.
    const auto addUpLeftOut = [&](const Statement &row) {
        double sum = 0;
        for (int k = 0; k < 11; ++k) {
            double value;
            try {
                if (!row.number(kFirstValue + k, &value))
                    return; // the engine's sum leaves the row out
            } catch (const DamagedValue &) {
                known = false;
                return;
            }
            sum += value;
        }
        addUp(sum);
    };
    Statement st = db.prepare(kControlQuery);
    st.bind(1, orgId).bind(2, formId);
    while (st.next()) {
        ControlRecord r;
        r.section = st.integer(0);
        r.row = st.integer(1);
        Name name;
        if (r.section == 2) {
            if (st.isNull(kBuildingId)) {
                addUpLeftOut(st);
                continue; // no dictionary entry
            }
            const Statement::Type type = st.type(kBuildingName);
            name.storage = type == Statement::Type::Null ? 0 : type == Statement::Type::Blob ? 2 : 1;
            if (type != Statement::Type::Null)
                name.bytes = st.bytes(kBuildingName);
            r.empty = st.text(kBuildingName);
        } else {
            r.empty = QStringLiteral("0");
        }
        bool null = false;
        double sum = 0;
        for (int k = 0; k < 11; ++k) {
            try {
                null |= !st.number(kFirstValue + k, &r.gr[std::size_t(k)]);
            } catch (const DamagedValue &e) {
                throw damagedValueError(db, orgId, r.section, r.row, QStringLiteral("GR%1").arg(k + 3), e.stored());
            }
            sum += r.gr[std::size_t(k)];
        }
        if (!null) // the engine's sum leaves a row with a NULL out
            addUp(sum);
        records.append(std::move(r));
        names.append(std::move(name));
    }
    // Buildings of one row in their names' order; the rest is in order already.
    for (qsizetype from = 0; from < records.size();) {
        qsizetype to = from + 1;
        while (to < records.size() && records[to].section == records[from].section &&
               records[to].row == records[from].row)
            ++to;
        if (records[from].section == 2 && to - from > 1) {
            QVector<qsizetype> order(to - from);
            for (qsizetype i = 0; i < order.size(); ++i)
                order[i] = from + i;
            std::stable_sort(order.begin(), order.end(),
                             [&names](qsizetype a, qsizetype b) { return names[a] < names[b]; });
            QVector<ControlRecord> run;
            run.reserve(order.size());
            for (qsizetype i : order)
                run.append(records[i]);
            std::move(run.begin(), run.end(), records.begin() + from);
        }
        from = to;
    }
    ControlDataSet data(std::move(records));
    if (known)
        data.m_addsUpAboveZero = anyAbove;
    return data;
}

void ControlDataSet::index()
{
    m_first.clear();
    m_first.reserve(m_records.size());
    for (int i = 0; i < m_records.size(); ++i) {
        const quint32 key = (quint32(m_records[i].section) << 16) | quint32(m_records[i].row & 0xFFFF);
        if (!m_first.contains(key))
            m_first.insert(key, i);
    }
}

const ControlRecord *ControlDataSet::find(int section, int row) const
{
    const auto it = m_first.constFind((quint32(section) << 16) | quint32(row & 0xFFFF));
    return it == m_first.cend() ? nullptr : &m_records[*it];
}

QVector<const ControlRecord *> ControlDataSet::records(int section) const
{
    QVector<const ControlRecord *> out;
    for (const ControlRecord &r : m_records)
        if (r.section == section)
            out.append(&r);
    return out;
}

} // namespace zorbis
