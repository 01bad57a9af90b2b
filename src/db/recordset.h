#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

namespace zorbis {

class Database;

// Rows of a statement, a table or a saved query, read into memory. A record
// set that knows its table and key writes edits, appends and deletes through
// to it. Filter and sort act on the rows in memory, without re-reading.
class RecordSet
{
public:
    enum class State { Browse, Edit, Insert };

    RecordSet() = default;
    RecordSet(QStringList fields, QVector<QVector<QVariant>> rows);

    // Makes the set updatable: writes go to table, rows found by key fields.
    void setUpdateTarget(Database *db, const QString &table, const QStringList &keyFields);
    bool isUpdatable() const { return m_db != nullptr; }
    const QString &table() const { return m_table; }

    // Fields
    const QStringList &fields() const { return m_fields; }
    int fieldIndex(const QString &name) const; // case-insensitive, -1 if none
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }

    // Rows visible through the filter, in sort order.
    int count() const { return int(m_visible.size()); }
    bool isEmpty() const { return m_visible.isEmpty(); }

    // Cursor
    int position() const { return m_pos; }
    void setPosition(int row);
    void first() { setPosition(0); }
    void last() { setPosition(count() - 1); }
    void next();
    void prior();
    bool eof() const { return m_eof || m_visible.isEmpty(); }
    bool bof() const { return m_pos <= 0; }

    // Values of the current row (the edit buffer while editing).
    QVariant value(const QString &field) const;
    QVariant value(int column) const;
    // Values of any visible row, not moving the cursor.
    QVariant valueAt(int row, int column) const;
    QVariant valueAt(int row, const QString &field) const;

    // Editing the current row. setValue starts an edit in browse state.
    State state() const { return m_state; }
    bool isModified() const { return m_modified; }
    void edit();
    void append();
    void setValue(const QString &field, const QVariant &value);
    void setValue(int column, const QVariant &value);
    void post();
    void cancel();
    void remove();
    // Posts when a field was changed, cancels otherwise; browse state is left alone.
    void finishEdit();

    // Filter: terms "[Field] op value" joined by AND; op one of = <> < > <= >=;
    // value a number, TRUE/FALSE or a quoted text.
    void setFilter(const QString &expression);
    const QString &filter() const { return m_filterText; }
    void setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }

    // Sort: "[NAME] ASC", "[KOD] DESC", several joined by ","; empty = read order.
    void setSort(const QString &expression);

    // Moves to the first visible row whose fields equal the values.
    bool locate(const QStringList &fields, const QVariantList &values);
    bool locate(const QString &field, const QVariant &value) { return locate(QStringList{field}, {value}); }

    // Adds a field computed from the row (a looked-up text, say).
    // The function reads the row's values by field index and is run again
    // whenever the row is posted.
    using Calculator = std::function<QVariant(const QVector<QVariant> &row)>;
    void addCalculatedField(const QString &name, Calculator fn);

private:
    struct Term
    {
        int column;
        QString op;
        QVariant value;
    };
    void rebuild();
    bool matches(const QVector<QVariant> &row) const;
    int rawIndex() const { return (m_pos >= 0 && m_pos < m_visible.size()) ? m_visible[m_pos] : -1; }
    void requireField(int column, const QString &name) const;
    QVariantList keyValues(const QVector<QVariant> &row) const;
    void refreshFromTable();

    QStringList m_fields;
    QVector<QVector<QVariant>> m_rows;
    QVector<int> m_visible;
    int m_pos = -1;
    bool m_eof = true;

    State m_state = State::Browse;
    QVector<QVariant> m_buffer;
    QVector<bool> m_changed;
    bool m_modified = false;

    QString m_filterText;
    QVector<Term> m_terms;
    bool m_filtered = false;
    QVector<QPair<int, bool>> m_sort; // column, descending

    Database *m_db = nullptr;
    QString m_table;
    QStringList m_keyFields;
    QStringList m_tableColumns;
    QVector<QPair<int, Calculator>> m_calculated;
};

} // namespace zorbis
