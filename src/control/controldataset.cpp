#include "control/controldataset.h"

#include <QStringList>
#include <QVariant>
#include <sqlite3.h>
#include <algorithm>

namespace zorbis {

namespace {

// The control data set: every data row of one organisation, the buildings of
// section 2 named after their dictionary entry (a building without one is
// left out by the inner join). The text reads the same in both dialects, so
// it runs as a kept engine statement: a check of many organisations reads
// one data set after another.
const char kControlQuery[] =
    "SELECT TT.Empty, TT.ID_SECTION, TT.ID_ROW, TT.GR3, TT.GR4, TT.GR5, TT.GR6, TT.GR7, TT.GR8, TT.GR9, TT.GR10, "
    "TT.GR11, TT.GR12, TT.GR13 "
    "FROM (SELECT ID, ID_FORM, 0 AS Empty,ID_SECTION,ID_ROW,GR3,GR4,GR5,GR6,GR7,GR8,GR9,GR10,GR11,GR12,GR13 "
    "FROM T_DATA WHERE ID_SECTION<>2 "
    "UNION ALL "
    "SELECT T_DATA.ID AS ID, T_DATA.ID_FORM AS ID_FORM, T_DIC_Building.Name AS Empty, T_DATA.ID_SECTION AS ID_SECTION, "
    "T_DATA.ID_ROW AS ID_ROW, T_DATA.GR3, T_DATA.GR4, T_DATA.GR5, T_DATA.GR6, T_DATA.GR7, T_DATA.GR8, "
    "T_DATA.GR9, T_DATA.GR10, T_DATA.GR11, T_DATA.GR12, T_DATA.GR13 "
    "FROM T_DATA INNER JOIN T_DIC_Building ON T_DATA.Dic_Val = T_DIC_Building.ID_DIC WHERE ID_SECTION=2) AS TT "
    "WHERE TT.ID=:ID AND TT.ID_FORM=:ID_FORM "
    "ORDER BY TT.ID_SECTION, TT.ID_ROW, TT.Empty;";

// Column values read as the record sets read them, so that a stray text in
// a number column gives what it always gave (0 unless the whole text is a
// number) rather than the engine's own reading of its leading digits.
QString textOf(sqlite3_stmt *st, int col)
{
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(st, col));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, col)).toString();
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, col)),
                                 sqlite3_column_bytes(st, col));
    }
}

double numberOf(sqlite3_stmt *st, int col)
{
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_FLOAT:
    case SQLITE_INTEGER:
        return sqlite3_column_double(st, col);
    case SQLITE_NULL:
        return 0.0;
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(st, col)), sqlite3_column_bytes(st, col))
            .toDouble();
    default:
        return textOf(st, col).toDouble();
    }
}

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
    std::stable_sort(m_records.begin(), m_records.end(), before);
    index();
}

ControlDataSet ControlDataSet::load(const Database &db, int orgId, int formId)
{
    QVector<ControlRecord> records;
    db.forEachRow(kControlQuery, {orgId, formId}, [&records](sqlite3_stmt *st) {
        ControlRecord r;
        r.empty = textOf(st, 0);
        r.section = sqlite3_column_int(st, 1);
        r.row = sqlite3_column_int(st, 2);
        for (int k = 0; k < 11; ++k)
            r.gr[std::size_t(k)] = numberOf(st, 3 + k);
        records.append(std::move(r));
    });
    return ControlDataSet(std::move(records));
}

void ControlDataSet::index()
{
    m_first.clear();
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
