#pragma once

#include "db/recordset.h"
#include "db/userinterface.h"
#include "form/cellrules.h"
#include "form/sectionmetadata.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QVector>

namespace zorbis {

// The rows of one organisation's section (or of its appendix part) shown in
// the columns of the metadata. Every accepted value is posted to T_DATA at
// once, so nothing typed waits in memory for a later post. The model holds
// an undo history of value changes for as long as its rows are loaded.
// UI thread only.
class SectionModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role {
        CellStateRole = Qt::UserRole + 1, // CellState as int
        ValueRole,                        // the stored number; setData stores it unconverted
    };
    enum class CellState { Normal, CrossedOut, Locked };

    SectionModel(int section, bool appendix, UserInterface &ui, QObject *parent = nullptr);

    int section() const { return m_section; }
    bool isAppendix() const { return m_appendix; }

    void setColumns(QVector<GridColumn> columns);
    const QVector<GridColumn> &columns() const { return m_columns; }
    const GridColumn &column(int c) const { return m_columns[c]; }
    // The row names and printed numbers of the section's rows (look-ups).
    void setRowTexts(QHash<int, QString> names, QHash<int, QString> printed);

    // Reads the organisation's rows of the section that pass the filter
    // ("[ID_ROW]<=15", or empty). Throws Error naming a column field the
    // rows do not have.
    void load(Database &db, int orgId, int formId, const QString &filter);
    // Drops the rows (another tab is active, or the connection changed).
    void clear();
    bool isLoaded() const { return m_db != nullptr; }

    // Crossed-out and locked cells as (row number, column position) pairs.
    void setProtectedCells(QVector<QPair<int, int>> crossed, QVector<QPair<int, int>> locked);

    int rowNumber(int row) const;   // ID_ROW of a grid row
    int rowOf(int rowNumber) const; // grid row of an ID_ROW, -1 if none
    CellState cellState(int row, int column) const;
    bool isEditable(const QModelIndex &index) const;

    QString displayText(int row, int column) const;
    QString editText(int row, int column) const;
    // The key verdict for a character typed into the row.
    cellrules::KeyVerdict checkKey(int row, QChar ch) const;

    // Stores an editor text through the value conversion; a refusal is
    // told to the user and keeps the stored value.
    bool storeText(const QModelIndex &index, const QString &text);
    bool storeValue(const QModelIndex &index, double value);

    struct PasteResult
    {
        int stored = 0;
        int protectedCells = 0;
        int invalid = 0;
        int outside = 0;
        bool failed = false; // the database refused; the user has been told
        int skipped() const { return protectedCells + invalid + outside; }
    };
    // Pastes a block of texts starting at the cell, all in one transaction.
    PasteResult paste(const QModelIndex &topLeft, const QVector<QStringList> &block);
    // Sets the editable value cells among the indexes to 0; how many changed.
    int clearCells(const QModelIndexList &indexes);
    // Reverts the last change (one edit, paste or clearing).
    bool undo();
    bool canUndo() const { return !m_undo.isEmpty(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Change
    {
        int rowNumber;
        int column;
        double before;
        double after;
    };
    double valueAt(int row, int column) const;
    // Posts the changes (after or before values), one row at a time inside
    // one transaction; on failure re-reads the rows and tells the user.
    QString notStoredText(const QVector<Change> &changes, bool forward, const QString &error) const;
    bool apply(const QVector<Change> &changes, bool forward);
    bool record(QVector<Change> changes);
    bool acceptsPastedText(int row, int column, const QString &text, double *value) const;
    void reload();

    int m_section;
    bool m_appendix;
    UserInterface &m_ui;
    QVector<GridColumn> m_columns;
    QVector<int> m_fieldIndex; // per column, into the record set; -1 for look-ups
    QHash<int, QString> m_rowNames;
    QHash<int, QString> m_rowPrinted;
    QSet<quint64> m_crossed;
    QSet<quint64> m_locked;

    RecordSet m_rows;
    int m_rowField = -1;
    Database *m_db = nullptr;
    int m_orgId = 0;
    int m_formId = 0;
    QString m_filter;
    QVector<QVector<Change>> m_undo;
};

} // namespace zorbis
