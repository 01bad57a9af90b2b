/*
 * Keeps every row of a query in memory and moves a cursor over a view of it: m_visible holds
 * indices into m_rows in filter and sort order, and m_pos is a place in that view. Changes go to a
 * copy of one row in m_buffer while the state is Edit or Insert; post writes the changed columns
 * to the table named by setUpdateTarget, if any, then copies the buffer into m_rows. setPosition,
 * next, append, setSort and setFiltered first end a pending edit, posting it when modified and
 * dropping it otherwise.
 */
#include "db/recordset.h"

#include "db/database.h"
#include "db/error.h"

#include <QRegularExpression>
#include <algorithm>

namespace zorbis {

namespace {

// Compares two field values the way the filters and sorts of the forms
// expect: numbers as numbers, texts as texts, empty before anything.
int compareValues(const QVariant &a, const QVariant &b)
{
    // Nulls sort before any value. Values are compared as numbers when both convert and at least
    // one has a numeric type (Bool included): "10" against int 9 gives 1, but "10" against "9"
    // compares as text and gives a negative result.
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    bool okA = false, okB = false;
    const double da = a.toDouble(&okA);
    const double db = b.toDouble(&okB);
    const auto numeric = [](const QVariant &v) {
        const int t = v.typeId();
        return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::Bool ||
               t == QMetaType::UInt || t == QMetaType::ULongLong;
    };
    if (okA && okB && (numeric(a) || numeric(b)))
        return da < db ? -1 : (da > db ? 1 : 0);
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

} // namespace

RecordSet::RecordSet(QStringList fields, QVector<QVector<QVariant>> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows))
{
    rebuild();
    first();
}

void RecordSet::setUpdateTarget(Database *db, const QString &table, const QStringList &keyFields)
{
    m_db = db;
    m_table = table;
    m_keyFields = keyFields;
    // The table's columns are read once here; post writes only fields found among them, so
    // calculated or joined fields stay in memory. With no database nothing is written at all.
    m_tableColumns = db ? db->tableColumns(table) : QStringList{};
}

int RecordSet::fieldIndex(const QString &name) const
{
    QString n = name.trimmed();
    // One pair of brackets is stripped and case is ignored, so "[Name]" finds "name"; the first
    // match wins.
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')))
        n = n.mid(1, n.size() - 2);
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void RecordSet::requireField(int column, const QString &name) const
{
    if (column < 0)
        throw Error(QStringLiteral("Поле '%1' не найдено").arg(name));
}

void RecordSet::setPosition(int row)
{
    if (m_state != State::Browse)
        finishEdit();
    if (m_visible.isEmpty()) {
        m_pos = -1;
        m_eof = true;
        return;
    }
    // With five visible rows, setPosition(9) lands on row 4 and setPosition(-3) on row 0.
    m_pos = std::clamp(row, 0, int(m_visible.size()) - 1);
    m_eof = false;
}

void RecordSet::next()
{
    if (m_state != State::Browse)
        finishEdit();
    // Past the last row only the end flag is set; m_pos stays on the last row.
    if (m_pos + 1 >= m_visible.size()) {
        m_eof = true;
        return;
    }
    ++m_pos;
}

void RecordSet::prior()
{
    // On the first row nothing happens, and a pending edit stays open.
    if (m_pos > 0)
        setPosition(m_pos - 1);
}

QVariant RecordSet::value(int column) const
{
    if (column < 0 || column >= m_fields.size())
        return {};
    if (m_state != State::Browse)
        return m_buffer.value(column);
    const int raw = rawIndex();
    return raw < 0 ? QVariant() : m_rows[raw].value(column);
}

QVariant RecordSet::value(const QString &field) const
{
    const int c = fieldIndex(field);
    requireField(c, field);
    return value(c);
}

QVariant RecordSet::valueAt(int row, int column) const
{
    // The current row under edit shows its unposted values; an Insert buffer has no row in the
    // view, so it never shows here.
    if (row == m_pos && m_state == State::Edit)
        return m_buffer.value(column);
    if (row < 0 || row >= m_visible.size())
        return {};
    return m_rows[m_visible[row]].value(column);
}

QVariant RecordSet::valueAt(int row, const QString &field) const
{
    const int c = fieldIndex(field);
    requireField(c, field);
    return valueAt(row, c);
}

void RecordSet::edit()
{
    if (m_state != State::Browse)
        return;
    const int raw = rawIndex();
    if (raw < 0)
        throw Error(QStringLiteral("Нет текущей записи"));
    m_buffer = m_rows[raw];
    m_changed = QVector<bool>(m_fields.size(), false);
    m_modified = false;
    m_state = State::Edit;
}

void RecordSet::append()
{
    if (m_state != State::Browse)
        finishEdit();
    // The new row starts with every field null and no change flags; the cursor does not move.
    m_buffer = QVector<QVariant>(m_fields.size());
    m_changed = QVector<bool>(m_fields.size(), false);
    m_modified = false;
    m_state = State::Insert;
}

void RecordSet::setValue(int column, const QVariant &v)
{
    if (column < 0 || column >= m_fields.size())
        throw Error(QStringLiteral("Поле не найдено"));
    // Setting a value while browsing starts an edit of the current row, which throws when there is
    // none.
    if (m_state == State::Browse)
        edit();
    m_buffer[column] = v;
    m_changed[column] = true;
    m_modified = true;
}

void RecordSet::setValue(const QString &field, const QVariant &v)
{
    const int c = fieldIndex(field);
    requireField(c, field);
    setValue(c, v);
}

QVariantList RecordSet::keyValues(const QVector<QVariant> &row) const
{
    QVariantList values;
    // A key field missing from the record set gives index -1 and so a null value.
    for (const QString &k : m_keyFields)
        values << row.value(fieldIndex(k));
    return values;
}

void RecordSet::post()
{
    if (m_state == State::Browse)
        return;
    if (m_db) {
        QStringList cols;
        QVariantList vals;
        for (int i = 0; i < m_fields.size(); ++i) {
            if (!m_changed[i] || !m_tableColumns.contains(m_fields[i], Qt::CaseInsensitive))
                continue;
            cols << m_fields[i];
            vals << m_buffer[i];
        }
        // An edit that changed no column of the table sends no statement.
        if (m_state == State::Edit && !cols.isEmpty()) {
            QStringList sets, where;
            for (const QString &c : cols)
                sets << QStringLiteral("\"%1\"=?").arg(c);
            // IS lets a null key match a null column. Key values come from the stored row, not the
            // buffer, so an edit that changes a key still finds the row it came from.
            for (const QString &k : m_keyFields)
                where << QStringLiteral("\"%1\" IS ?").arg(k);
            vals << keyValues(m_rows[rawIndex()]);
            m_db->execNative(QStringLiteral("UPDATE \"%1\" SET %2 WHERE %3")
                                 .arg(m_table, sets.join(QLatin1Char(',')), where.join(QStringLiteral(" AND "))),
                             vals);
        } else if (m_state == State::Insert) {
            QStringList quoted, marks;
            for (const QString &c : cols) {
                quoted << QStringLiteral("\"%1\"").arg(c);
                marks << QStringLiteral("?");
            }
            const QString sql = cols.isEmpty()
                                    ? QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(m_table)
                                    : QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                          .arg(m_table, quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
            m_db->execNative(sql, vals);
            // The buffer takes the stored row back, so values the table filled in appear in
            // memory.
            refreshFromTable();
        }
    }
    // Calculated fields are recomputed in the order they were added, so one can read an earlier
    // one's new value. If execNative throws, control never gets here and the state and buffer stay
    // as they were.
    for (const auto &[col, fn] : m_calculated)
        m_buffer[col] = fn(m_buffer);
    if (m_state == State::Edit) {
        // An edited row keeps its place in the view even if it no longer fits the filter or sort,
        // until the next rebuild.
        m_rows[rawIndex()] = m_buffer;
    } else {
        m_rows.append(m_buffer);
        const int raw = int(m_rows.size()) - 1;
        m_state = State::Browse;
        rebuild();
        const int at = int(m_visible.indexOf(raw));
        // The cursor goes to the new row when the filter lets it in; otherwise it stays, kept
        // within the view.
        m_pos = at >= 0 ? at : std::min(m_pos, int(m_visible.size()) - 1);
        m_eof = m_visible.isEmpty();
    }
    m_state = State::Browse;
    m_modified = false;
}

void RecordSet::cancel()
{
    // The row in m_rows was never touched, so dropping the buffer undoes the edit; an Insert
    // leaves nothing behind.
    m_state = State::Browse;
    m_modified = false;
    m_buffer.clear();
}

void RecordSet::finishEdit()
{
    if (m_state == State::Browse)
        return;
    if (m_modified)
        post();
    else
        cancel();
}

void RecordSet::remove()
{
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // Unposted changes are dropped, and the row is then found in the table by its stored key
    // values.
    cancel();
    const int raw = rawIndex();
    if (raw < 0)
        return;
    if (m_db) {
        QStringList where;
        for (const QString &k : m_keyFields)
            where << QStringLiteral("\"%1\" IS ?").arg(k);
        m_db->execNative(
            QStringLiteral("DELETE FROM \"%1\" WHERE %2").arg(m_table, where.join(QStringLiteral(" AND "))),
            keyValues(m_rows[raw]));
    }
    m_rows.remove(raw);
    const int keep = m_pos;
    rebuild();
    // The cursor keeps its index, landing on the row that followed or on the new last row:
    // deleting index 2 of three rows leaves the cursor on index 1.
    setPosition(std::min(keep, int(m_visible.size()) - 1));
}

void RecordSet::setFilter(const QString &expression)
{
    static const QRegularExpression and_(QStringLiteral("\\s+AND\\s+"), QRegularExpression::CaseInsensitiveOption);
    // The two-character operators come first in the alternation, so "<=" is not read as "<" with a
    // value starting "=".
    static const QRegularExpression term(
        QStringLiteral("^\\s*\\[?([A-Za-z_][A-Za-z0-9_]*)\\]?\\s*(<>|<=|>=|=|<|>)\\s*(.+?)\\s*$"));
    QVector<Term> terms;
    if (!expression.trimmed().isEmpty()) {
        for (const QString &part : expression.split(and_)) {
            const auto m = term.match(part);
            if (!m.hasMatch())
                throw Error(QStringLiteral("Неверное выражение фильтра: %1").arg(expression));
            const int col = fieldIndex(m.captured(1));
            requireField(col, m.captured(1));
            QString raw = m.captured(3);
            QVariant v;
            // TRUE and FALSE become the int 1 and 0, which matches treats as a Boolean test;
            // quoted values become text, and anything else must read as a number or the filter is
            // refused.
            if (raw.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
                v = 1;
            else if (raw.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
                v = 0;
            else if ((raw.startsWith(QLatin1Char('\'')) && raw.endsWith(QLatin1Char('\''))) ||
                     (raw.startsWith(QLatin1Char('"')) && raw.endsWith(QLatin1Char('"'))))
                v = raw.mid(1, raw.size() - 2);
            else {
                bool ok = false;
                const double d = raw.toDouble(&ok);
                if (!ok)
                    throw Error(QStringLiteral("Неверное выражение фильтра: %1").arg(expression));
                v = d;
            }
            terms.append({col, m.captured(2), v});
        }
    }
    // A refused expression throws before this point, so the previous filter stays; the new one
    // takes effect only while filtering is on.
    m_filterText = expression;
    m_terms = terms;
    if (m_filtered) {
        finishEdit();
        rebuild();
        first();
    }
}

void RecordSet::setFiltered(bool on)
{
    if (m_filtered == on)
        return;
    finishEdit();
    m_filtered = on;
    rebuild();
    first();
}

bool RecordSet::matches(const QVector<QVariant> &row) const
{
    for (const Term &t : m_terms) {
        // Every term must hold. With a TRUE or FALSE term a field of 0 also passes "<>TRUE". A
        // null field fails every operator, "<>" included.
        const QVariant &v = row.value(t.column);
        // A Boolean field compared with TRUE holds for any non-zero value.
        const int c = (t.value.typeId() == QMetaType::Int && !v.isNull())
                          ? ((v.toDouble() != 0) == (t.value.toInt() != 0) ? 0 : 1)
                          : compareValues(v, t.value);
        bool ok = false;
        if (t.op == QLatin1String("="))
            ok = c == 0 && !v.isNull();
        else if (t.op == QLatin1String("<>"))
            ok = c != 0 && !v.isNull();
        else if (t.op == QLatin1String("<"))
            ok = c < 0 && !v.isNull();
        else if (t.op == QLatin1String(">"))
            ok = c > 0 && !v.isNull();
        else if (t.op == QLatin1String("<="))
            ok = c <= 0 && !v.isNull();
        else if (t.op == QLatin1String(">="))
            ok = c >= 0 && !v.isNull();
        if (!ok)
            return false;
    }
    return true;
}

void RecordSet::setSort(const QString &expression)
{
    QVector<QPair<int, bool>> sort;
    for (const QString &part : expression.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QStringList words = part.simplified().split(QLatin1Char(' '));
        if (words.isEmpty())
            continue;
        const int col = fieldIndex(words[0]);
        requireField(col, words[0]);
        // Any second word other than DESC means ascending. An empty expression clears the sort; an
        // unknown field throws before the pending edit is ended or the sort changes.
        const bool desc = words.size() > 1 && words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        sort.append({col, desc});
    }
    finishEdit();
    m_sort = sort;
    rebuild();
    first();
}

void RecordSet::rebuild()
{
    m_visible.clear();
    m_visible.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        if (!m_filtered || matches(m_rows[i]))
            m_visible.append(i);
    if (!m_sort.isEmpty()) {
        // stable_sort keeps table order among rows with equal keys; nulls come first ascending and
        // last descending.
        std::stable_sort(m_visible.begin(), m_visible.end(), [this](int a, int b) {
            for (const auto &[col, desc] : m_sort) {
                const int c = compareValues(m_rows[a].value(col), m_rows[b].value(col));
                if (c != 0)
                    return desc ? c > 0 : c < 0;
            }
            return false;
        });
    }
}

bool RecordSet::locate(const QStringList &fields, const QVariantList &values)
{
    QVector<int> cols;
    for (const QString &f : fields) {
        const int c = fieldIndex(f);
        requireField(c, f);
        cols << c;
    }
    for (int i = 0; i < m_visible.size(); ++i) {
        const auto &row = m_rows[m_visible[i]];
        bool all = true;
        // A field matches only when it equals its value and is not null; a values list shorter
        // than fields supplies nulls, which never match. When no row matches, the cursor stays
        // put.
        for (int j = 0; j < cols.size() && all; ++j)
            all = compareValues(row.value(cols[j]), values.value(j)) == 0 && !row.value(cols[j]).isNull();
        if (all) {
            setPosition(i);
            return true;
        }
    }
    return false;
}

void RecordSet::addCalculatedField(const QString &name, Calculator fn)
{
    m_fields << name;
    const int col = int(m_fields.size()) - 1;
    for (auto &row : m_rows) {
        // fn sees the new column still null in each existing row it fills.
        row.append(QVariant());
        row[col] = fn(row);
    }
    m_calculated.append({col, std::move(fn)});
}

void RecordSet::refreshFromTable()
{
    // Defaults and counters the table filled in are read back, so the row in
    // memory is the row that was stored.
    QVariantList key = keyValues(m_buffer);
    // A null key is replaced by last_insert_rowid() only when there is one key field; with several
    // key fields the buffer is left as typed.
    if (std::any_of(key.begin(), key.end(), [](const QVariant &v) { return v.isNull(); })) {
        if (m_keyFields.size() != 1)
            return;
        key = {m_db->queryValue(QStringLiteral("SELECT last_insert_rowid()"))};
    }
    QStringList where;
    for (const QString &k : m_keyFields)
        where << QStringLiteral("\"%1\" IS ?").arg(k);
    const RecordSet stored = m_db->selectNative(
        QStringLiteral("SELECT * FROM \"%1\" WHERE %2").arg(m_table, where.join(QStringLiteral(" AND "))), key);
    if (stored.isEmpty())
        return;
    // Columns are copied by name; stored columns the record set lacks are skipped, and an empty
    // result changes nothing.
    for (int i = 0; i < stored.fields().size(); ++i) {
        const int mine = fieldIndex(stored.fields()[i]);
        if (mine >= 0)
            m_buffer[mine] = stored.value(i);
    }
}

} // namespace zorbis
