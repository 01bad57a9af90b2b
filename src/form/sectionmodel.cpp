/*
 * Implements the table model of one section grid. Its rows come from T_DATA and its columns from
 * the metadata, with look-up texts for row names and printed numbers and with protected cells.
 * setColumns must come before load, which checks the column fields against the rows and binds the
 * record set to T_DATA for updates. Every edit, paste or clearing becomes a list of Change entries
 * that apply writes in one transaction and record pushes onto the undo stack; undo applies the
 * last list backwards. A failed write reports the values not stored and re-reads the rows, which
 * also empties the undo history.
 */
#include "form/sectionmodel.h"

#include "db/database.h"
#include "db/error.h"
#include "db/lockfile.h"
#include "db/numbertext.h"

#include <QMap>
#include <cmath>

namespace zorbis {

namespace {

// Packs a row number and a column position into one key, with the row in the high 32 bits: row 5,
// position 3 gives 5 << 32 | 3 = 21474836483. Negative values are reinterpreted as unsigned, so
// distinct pairs still give distinct keys.
quint64 cellKey(int rowNumber, int position) { return (quint64(quint32(rowNumber)) << 32) | quint32(position); }

QSet<quint64> keySet(const QVector<QPair<int, int>> &cells)
{
    QSet<quint64> set;
    for (const auto &[row, col] : cells)
        set.insert(cellKey(row, col));
    return set;
}

// These columns take their text from the row-text hashes, not from T_DATA, so load does not look
// them up in the record set.
bool isLookupField(const QString &field)
{
    return field.compare(QLatin1String("ID_ROW_NAME"), Qt::CaseInsensitive) == 0 ||
           field.compare(QLatin1String("ID_ROW_NUM_Display"), Qt::CaseInsensitive) == 0;
}

} // namespace

SectionModel::SectionModel(int section, bool appendix, UserInterface &ui, QObject *parent)
    : QAbstractTableModel(parent), m_section(section), m_appendix(appendix), m_ui(ui)
{}

// Resets the view because the column count changes; all field indexes become -1 until load
// resolves them against the rows.
void SectionModel::setColumns(QVector<GridColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    m_fieldIndex = QVector<int>(m_columns.size(), -1);
    endResetModel();
}

void SectionModel::setRowTexts(QHash<int, QString> names, QHash<int, QString> printed)
{
    m_rowNames = std::move(names);
    m_rowPrinted = std::move(printed);
}

void SectionModel::load(Database &db, int orgId, int formId, const QString &filter)
{
    RecordSet rows = db.query(QStringLiteral("SELECT * FROM T_DATA WHERE ID=:ID AND ID_FORM=:ID_FORM AND "
                                             "ID_SECTION=:ID_SECTION ORDER BY ID, ID_FORM, ID_SECTION, ID_ROW"),
                              {{QStringLiteral("ID"), orgId},
                               {QStringLiteral("ID_FORM"), formId},
                               {QStringLiteral("ID_SECTION"), m_section}});
    // The appendix rows carry one value column less.
    if (m_appendix) {
        // For an appendix grid, a column bound to GR13 is refused with the same missing-field
        // error before any field is resolved.
        for (const GridColumn &c : m_columns)
            if (c.field.compare(QLatin1String("GR13"), Qt::CaseInsensitive) == 0)
                throw Error(QStringLiteral("Поле '%1' не найдено").arg(c.field));
    }
    // Indexes go into a local vector, so a throw leaves the loaded rows, field indexes and undo
    // history as they were.
    QVector<int> fieldIndex(m_columns.size(), -1);
    for (int i = 0; i < m_columns.size(); ++i) {
        const QString &field = m_columns[i].field;
        if (isLookupField(field))
            continue;
        fieldIndex[i] = rows.fieldIndex(field);
        if (fieldIndex[i] < 0)
            throw Error(QStringLiteral("Поле '%1' не найдено").arg(field));
    }
    // Binds the set to T_DATA with its primary key, so that post() on a row writes it back.
    rows.setUpdateTarget(&db, QStringLiteral("T_DATA"), db.primaryKey(QStringLiteral("T_DATA")));
    if (!filter.isEmpty()) {
        rows.setFilter(filter);
        rows.setFiltered(true);
    }

    // clear() drops the old rows, with their own remove notification, and the undo history. The
    // new count is taken before the set is moved into m_rows, and no insert notification is sent
    // for zero rows.
    clear();
    const int count = rows.count();
    if (count > 0)
        beginInsertRows({}, 0, count - 1);
    m_rows = std::move(rows);
    m_rowField = m_rows.fieldIndex(QStringLiteral("ID_ROW"));
    m_fieldIndex = fieldIndex;
    // The database and load arguments are kept so that reload can repeat this call after a failed
    // write.
    m_db = &db;
    m_orgId = orgId;
    m_formId = formId;
    m_filter = filter;
    if (count > 0)
        endInsertRows();
}

void SectionModel::clear()
{
    m_undo.clear();
    m_db = nullptr;
    // With no rows there is nothing to announce to the view, so the set is just replaced.
    if (m_rows.count() == 0) {
        m_rows = RecordSet();
        return;
    }
    beginRemoveRows({}, 0, m_rows.count() - 1);
    m_rows = RecordSet();
    endRemoveRows();
}

void SectionModel::reload()
{
    if (!m_db)
        return;
    // The reference is taken first because load calls clear(), which sets m_db to null; the
    // organisation, form and filter fields are left untouched by clear.
    Database &db = *m_db;
    load(db, m_orgId, m_formId, m_filter);
}

void SectionModel::setProtectedCells(QVector<QPair<int, int>> crossed, QVector<QPair<int, int>> locked)
{
    m_crossed = keySet(crossed);
    m_locked = keySet(locked);
    // Any cell may change its state, so the whole table is refreshed; nothing is emitted while no
    // rows are loaded.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int SectionModel::rowNumber(int row) const { return m_rows.valueAt(row, m_rowField).toInt(); }

int SectionModel::rowOf(int rowNumber) const
{
    // A linear scan over the loaded, filtered rows; a row number outside the filter gives -1.
    for (int r = 0; r < rowCount(); ++r)
        if (this->rowNumber(r) == rowNumber)
            return r;
    return -1;
}

SectionModel::CellState SectionModel::cellState(int row, int column) const
{
    if (m_crossed.isEmpty() && m_locked.isEmpty())
        return CellState::Normal;
    // Protected cells use 1-based column positions, so grid column 0 is looked up as position 1.
    // With both sets empty, the key lookups are skipped.
    const quint64 key = cellKey(rowNumber(row), column + 1);
    if (m_crossed.contains(key))
        return CellState::CrossedOut;
    if (m_locked.contains(key))
        return CellState::Locked;
    return CellState::Normal;
}

bool SectionModel::isEditable(const QModelIndex &index) const
{
    // Only value columns (kind 2, field starting with GR) in cells of Normal state can be edited.
    return index.isValid() && m_columns[index.column()].isValue() &&
           cellState(index.row(), index.column()) == CellState::Normal;
}

double SectionModel::valueAt(int row, int column) const { return m_rows.valueAt(row, m_fieldIndex[column]).toDouble(); }

QString SectionModel::displayText(int row, int column) const
{
    const GridColumn &c = m_columns[column];
    const int rowNum = rowNumber(row);
    // Look-up columns come first, then ID_ROW, which shows the printed code if one was given and
    // the bare row number otherwise; a speed code column rounds its stored number to the nearest
    // integer before turning it into text.
    if (c.field.compare(QLatin1String("ID_ROW_NAME"), Qt::CaseInsensitive) == 0)
        return m_rowNames.value(rowNum);
    if (c.field.compare(QLatin1String("ID_ROW_NUM_Display"), Qt::CaseInsensitive) == 0)
        return m_rowPrinted.value(rowNum);
    if (c.field.compare(QLatin1String("ID_ROW"), Qt::CaseInsensitive) == 0)
        return c.codes.value(rowNum, QString::number(rowNum));
    if (c.speedCode)
        return cellrules::speedCodeText(int(std::lround(valueAt(row, column))));
    if (c.isValue())
        return cellrules::formatValue(valueAt(row, column), c.displayFormat);
    const QVariant v = m_rows.valueAt(row, m_fieldIndex[column]);
    // Any remaining field shows a double through the general number text and anything else as its
    // string.
    return v.typeId() == QMetaType::Double ? numtext::general(v.toDouble()) : v.toString();
}

QString SectionModel::editText(int row, int column) const
{
    const GridColumn &c = m_columns[column];
    // Non-value columns are edited as shown; value columns use the edit format instead of the
    // display format.
    if (!c.isValue())
        return displayText(row, column);
    return cellrules::formatValue(valueAt(row, column), c.editFormat);
}

cellrules::KeyVerdict SectionModel::checkKey(int row, QChar ch) const
{
    // The coded rows look at the row's column 3, whichever cell is typed in.
    const QString column3 = m_columns.size() > 2 && m_columns[2].isValue() ? editText(row, 2) : QString();
    // Column 3 is used only when there are at least three columns and the third is a value column;
    // otherwise the rule gets an empty text.
    return cellrules::checkKey(m_section, rowNumber(row), ch, column3);
}

bool SectionModel::storeText(const QModelIndex &index, const QString &text)
{
    if (!isEditable(index))
        return false;
    // A refused conversion shows its message under the common error caption and changes nothing.
    const cellrules::Conversion c = cellrules::convertText(text, m_columns[index.column()].editFormat);
    if (c.result != cellrules::Conversion::Stored) {
        m_ui.message(cellrules::kErrorCaption, c.message(), MessageIcon::Error);
        return false;
    }
    return storeValue(index, c.value);
}

bool SectionModel::storeValue(const QModelIndex &index, double value)
{
    if (!isEditable(index))
        return false;
    const double before = valueAt(index.row(), index.column());
    // An unchanged value counts as stored but writes nothing and leaves no undo entry.
    if (before == value)
        return true;
    return record({{rowNumber(index.row()), index.column(), before, value}});
}

bool SectionModel::record(QVector<Change> changes)
{
    // An empty list succeeds without a transaction; a list goes onto the undo stack only after
    // apply has written it.
    if (changes.isEmpty())
        return true;
    if (!apply(changes, true))
        return false;
    m_undo.append(std::move(changes));
    return true;
}

QString SectionModel::notStoredText(const QVector<Change> &changes, bool forward, const QString &error) const
{
    // While another program keeps the database busy the value cannot be
    // written; the user must learn which one was not stored, to type it again.
    if (error != busyDatabaseText())
        return error;
    QStringList lines{QStringLiteral("Значение не сохранено: база данных занята другой программой.")};
    // Each change gets a line with its printed row number (the bare number if none), its 1-based
    // column and the value it was to receive, in the edit format; for an undo that is the before
    // value.
    for (const Change &c : changes) {
        const double value = forward ? c.after : c.before;
        lines << QStringLiteral("Строка %1, графа %2: %3")
                     .arg(m_rowPrinted.value(c.rowNumber, QString::number(c.rowNumber)))
                     .arg(c.column + 1)
                     .arg(cellrules::formatValue(value, m_columns[c.column].editFormat));
    }
    lines << QStringLiteral("Введите значение ещё раз, когда та программа закончит работу с базой данных.");
    // Lines are joined with CR LF.
    return lines.join(QStringLiteral("\r\n"));
}

bool SectionModel::apply(const QVector<Change> &changes, bool forward)
{
    // One UPDATE per row: group the changes by row, keeping their order.
    QMap<int, QVector<Change>> byRow;
    // QMap keeps the rows in ascending row-number order, so they are posted in that order; changes
    // to one row keep their order, and a later change to the same column wins.
    for (const Change &c : changes)
        byRow[c.rowNumber].append(c);
    try {
        // commit is reached only when every row has posted without throwing.
        Transaction tx(*m_db);
        for (auto it = byRow.cbegin(); it != byRow.cend(); ++it) {
            const int row = rowOf(it.key());
            // A row not among the loaded rows, for example one outside the filter, is skipped
            // without error.
            if (row < 0)
                continue;
            m_rows.setPosition(row);
            for (const Change &c : it.value())
                m_rows.setValue(m_fieldIndex[c.column], forward ? c.after : c.before);
            m_rows.post();
        }
        tx.commit();
    } catch (const Error &e) {
        // The rows in memory may now differ from the file: read them again.
        m_rows.cancel();
        m_ui.message(cellrules::kErrorCaption, notStoredText(changes, forward, e.message()), MessageIcon::Error);
        // If reading again fails too, the grid is emptied; either path drops the undo history
        // through clear().
        try {
            reload();
        } catch (const Error &) {
            clear();
        }
        return false;
    }
    // The view hears about each touched row only after the commit.
    for (auto it = byRow.cbegin(); it != byRow.cend(); ++it) {
        const int row = rowOf(it.key());
        if (row >= 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    return true;
}

bool SectionModel::undo()
{
    if (m_undo.isEmpty() || !m_db)
        return false;
    // The entry is taken off before it is applied, so a failed undo does not leave it on the
    // stack.
    const QVector<Change> last = m_undo.takeLast();
    return apply(last, false);
}

bool SectionModel::acceptsPastedText(int row, int column, const QString &raw, double *value) const
{
    const GridColumn &c = m_columns[column];
    // The text is judged by section, row number, speed-code flag and edit format; *value is
    // written only when the text is accepted.
    const cellrules::Acceptance a = cellrules::acceptText(m_section, rowNumber(row), c.speedCode, c.editFormat, raw);
    if (a.ok)
        *value = a.value;
    return a.ok;
}

SectionModel::PasteResult SectionModel::paste(const QModelIndex &topLeft, const QVector<QStringList> &block)
{
    PasteResult result;
    if (!topLeft.isValid() || !m_db)
        return result;
    QVector<Change> changes;
    // Cells are matched from the top-left index: a 2 by 3 block pasted at the last row counts the
    // 3 cells of its second row as outside.
    for (int i = 0; i < block.size(); ++i) {
        const int row = topLeft.row() + i;
        for (int j = 0; j < block[i].size(); ++j) {
            const int col = topLeft.column() + j;
            if (row >= rowCount() || col >= columnCount()) {
                ++result.outside;
                continue;
            }
            if (!isEditable(index(row, col))) {
                ++result.protectedCells;
                continue;
            }
            double value = 0;
            if (!acceptsPastedText(row, col, block[i][j], &value)) {
                ++result.invalid;
                continue;
            }
            // stored counts every accepted cell, even one already holding the value, while only
            // differing values become changes.
            ++result.stored;
            const double before = valueAt(row, col);
            if (before != value)
                changes.append({rowNumber(row), col, before, value});
        }
    }
    // All changes go through one record call, so the paste is one transaction and one undo step;
    // if it fails, stored drops to 0 and failed is set.
    if (!record(changes)) {
        result.stored = 0;
        result.failed = true;
    }
    return result;
}

int SectionModel::clearCells(const QModelIndexList &indexes)
{
    if (!m_db)
        return 0;
    QVector<Change> changes;
    for (const QModelIndex &i : indexes) {
        if (!isEditable(i))
            continue;
        const double before = valueAt(i.row(), i.column());
        // Cells already at 0 are not counted, so the result is the number of cells that actually
        // changed, or 0 if writing failed.
        if (before != 0)
            changes.append({rowNumber(i.row()), i.column(), before, 0});
    }
    return record(changes) ? int(changes.size()) : 0;
}

int SectionModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows.count(); }

int SectionModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant SectionModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const GridColumn &c = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole: return displayText(index.row(), index.column());
    case Qt::EditRole: return editText(index.row(), index.column());
    case Qt::ToolTipRole:
        // Only descriptive columns (kind 1) repeat their text as a tool tip.
        if (c.kind == 1)
            return displayText(index.row(), index.column());
        return {};
    case Qt::TextAlignmentRole:
        // A column with an alignment code gets it combined with vertical centring; one without
        // leaves the view's default.
        if (c.alignment)
            return QVariant::fromValue(c.alignment | Qt::AlignVCenter);
        return {};
    case CellStateRole: return int(cellState(index.row(), index.column()));
    // ValueRole gives the stored number only for value columns.
    case ValueRole: return c.isValue() ? QVariant(valueAt(index.row(), index.column())) : QVariant();
    default: return {};
    }
}

bool SectionModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // ValueRole stores a number directly; EditRole goes through text conversion, which may refuse
    // and report.
    if (role == ValueRole)
        return storeValue(index, value.toDouble());
    if (role == Qt::EditRole)
        return storeText(index, value.toString());
    return false;
}

Qt::ItemFlags SectionModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Protected cells stay enabled and selectable; only the editable flag depends on isEditable.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isEditable(index))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant SectionModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers come from the column titles; everything else falls back to
    // the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns[section].title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace zorbis
