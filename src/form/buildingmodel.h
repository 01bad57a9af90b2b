#pragma once

#include "db/database.h"
#include "db/recordset.h"
#include "db/userinterface.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QVector>

namespace zorbis {

// One choice of a code column: the number stored and the text shown.
struct BuildingCode
{
    int code;
    QString text;
};

// The buildings of one organisation and one row group of section 1.2
// (row 1 teaching and laboratory buildings, row 2 dormitories), read through
// Q_LIST_BUILDING and written straight through to T_DATA: a value accepted
// by setData() is stored before setData() returns.
// The database outlives the model. UI thread only.
class BuildingModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Bilding, IdRow, Gr3, Gr4, Gr5, Gr6, Gr7, Gr8, ColumnCount };
    enum class Kind { Name, RowNumber, YesNo, Year, WiFi };

    BuildingModel(Database &db, int formId, UserInterface &ui, QObject *parent = nullptr);

    // Re-reads the organisation's buildings of the row group; the
    // pending edit is finished first.
    void bind(int orgId, int row);
    // Leaves the model empty until the next bind().
    void unbind();
    void setDatabase(Database &db);

    int orgId() const { return m_org; }
    int rowGroup() const { return m_row; }
    bool isBound() const { return m_org != 0; }

    // Posts an edit left open (none is, unless a write failed half-way).
    void finishEdit();
    // Deletes the building of a grid row from T_DATA; false if there is none.
    bool removeBuilding(int row);
    // The building (T_DIC_Building.ID_DIC) of a grid row.
    int dicVal(int row) const;
    // The records set the grid shows (for the tests and the classifier).
    const RecordSet &records() const { return m_rs; }

    static Kind kind(int column);
    static QString fieldName(int column);
    // Choices of a code column for a row group; empty for other columns.
    static const QVector<BuildingCode> &codes(int column, int rowGroup);
    // The year check: 0, or 1600 to 2018.
    static bool isValidYear(double value);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void readDictionary();

    Database *m_db;
    int m_formId;
    UserInterface &m_ui;
    RecordSet m_rs;
    QHash<int, QString> m_names; // T_DIC_Building: ID_DIC -> NAME
    int m_org = 0;
    int m_row = 1;
};

} // namespace zorbis
