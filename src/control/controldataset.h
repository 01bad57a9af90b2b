#pragma once

#include "db/database.h"

#include <QString>
#include <QVector>
#include <array>
#include <optional>

namespace zorbis {

// One record of the control data set: a data row of one organisation.
// empty holds the building's name in section 2 and "0" elsewhere.
struct ControlRecord
{
    QString empty;
    int section = 0;
    int row = 0;
    std::array<double, 11> gr{}; // GR3 .. GR13
    double col(int k) const { return (k >= 3 && k <= 13) ? gr[std::size_t(k - 3)] : 0.0; }
};

// All data rows of one organisation in one form, read once into memory in
// the order section, row, building name; looked up by (section, row), the
// first match winning.
class ControlDataSet
{
public:
    ControlDataSet() = default;
    // Takes records in any order and orders them as the data set does.
    explicit ControlDataSet(QVector<ControlRecord> records);
    static ControlDataSet load(const Database &db, int orgId, int formId);

    const ControlRecord *find(int section, int row) const; // nullptr when the row is absent
    QVector<const ControlRecord *> records(int section) const;
    const QVector<ControlRecord> &all() const { return m_records; }
    bool isEmpty() const { return m_records.isEmpty(); }
    // Whether the form's rows read, the buildings without a dictionary entry
    // too, add up to more than 0 as the engine's Sum([GR3]+...+[GR13]) says
    // (a row with a NULL left out). Unknown for a data set not read by
    // load(), and when a row adds up below 0 or holds a value that is no
    // number: then the order of adding could matter, and the engine is asked.
    std::optional<bool> rowsAddUpAboveZero() const { return m_addsUpAboveZero; }

private:
    void index();
    QVector<ControlRecord> m_records;
    std::optional<bool> m_addsUpAboveZero;
    QHash<quint32, int> m_first; // (section << 16 | row) -> first index
};

} // namespace zorbis
