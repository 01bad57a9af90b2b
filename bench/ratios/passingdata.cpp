/*
 * Builds random values for the given form rows and mends them until the control ratios hold. It
 * fills a Grid with one record per (section, row), or several building records on rows of the
 * buildings section. A Solver then walks each section's rule blocks in a fixed order, with section
 * 8 last. Each rule that fails is repaired by moving the values of one of its sides. Rounds repeat
 * until a full round changes nothing, or give up after 200.
 */
#include "bench/ratios/passingdata.h"

#include "control/mechanics.h"
#include "control/ruletable.h"
#include "db/constants.h"

#include <QHash>
#include <QSet>
#include <cmath>

namespace zorbis::bench {

namespace {

using namespace zorbis::rules;

// Holds every generated record together with a lookup from a packed (section, row) key to the
// record's index.
struct Grid
{
    QVector<ControlRecord> records;
    // The section sits in the high 16 bits and the row in the low 16. For example, section 6 row 5
    // gives 0x60005.
    QHash<quint32, int> first; // (section << 16 | row) -> index

    ControlRecord *find(int section, int row)
    {
        const auto it = first.constFind(quint32(section) << 16 | quint32(row));
        // Returns a pointer into records, so it stays valid only while records is not resized; all
        // records are appended before the Solver runs.
        return it == first.cend() ? nullptr : &records[*it];
    }
};

// One value of one record; several Cells can name the same record with different columns.
struct Cell
{
    ControlRecord *rec = nullptr;
    int col = 0;
    // Form columns start at 3, so column 3 is gr[0] and column 7 is gr[4].
    double &value() const { return rec->gr[std::size_t(col - 3)]; }
};

class Solver
{
public:
    Solver(Grid &grid, quint32 seed) : m_grid(grid), m_seed(seed) {}

    // One pass over the blocks of one section; true when something changed.
    bool pass(int section, const QVector<Block> &blocks)
    {
        bool changed = false;
        for (const Block &block : blocks) {
            switch (block.loop) {
            case Loop::Rows:
                for (int row : block.over) {
                    ControlRecord *rec = m_grid.find(section, row);
                    if (!rec)
                        continue;
                    // An empty inner list runs each rule once with column 0, so each term falls
                    // back to its own col.
                    for (int col : block.inner.isEmpty() ? QVector<int>{0} : block.inner)
                        for (const Rule &rule : block.rules)
                            if (runs(rule, row) && (!rule.guard || rule.guard(*rec)))
                                changed |= mend(section, rule, row, col, rec);
                }
                break;
            // Column rules have no current record and row 0, so their terms must name their rows
            // themselves.
            case Loop::Columns:
                for (int col : block.over)
                    for (const Rule &rule : block.rules)
                        if (runs(rule, col))
                            changed |= mend(section, rule, 0, col, nullptr);
                break;
            // Unlike the other loops, this one applies neither the rule's only filter nor its
            // guard.
            case Loop::ColumnsByRows:
                for (int col : block.over)
                    for (int row : block.inner)
                        for (const Rule &rule : block.rules)
                            changed |= mend(section, rule, row, col, nullptr);
                break;
            // Walks records rather than rows, so every building on a shared row is visited and
            // passed as the current record.
            case Loop::Buildings:
                for (ControlRecord &rec : m_grid.records)
                    if (rec.section == section)
                        for (const Rule &rule : block.rules)
                            if (runs(rule, rec.row) && (!rule.guard || rule.guard(rec)))
                                changed |= mend(section, rule, rec.row, 0, &rec);
                break;
            }
        }
        return changed;
    }

private:
    static bool runs(const Rule &rule, int value) { return rule.only.isEmpty() || rule.only.contains(value); }

    // A term with section 0 means the current section, and row or col 0 means the loop's row or
    // column. A term for the current section with row 0 takes the current record, so that a
    // building rule reads its own building and not whichever record find holds for that row. Terms
    // whose record does not exist are dropped.
    QVector<Cell> cells(int section, const Operand &op, int row, int col, ControlRecord *current)
    {
        QVector<Cell> out;
        for (const Term &t : op.terms) {
            const int s = t.section ? t.section : section;
            ControlRecord *rec = (t.row == 0 && s == section && current) ? current
                                                                         : m_grid.find(s, t.row ? t.row : row);
            if (rec)
                out.append({rec, t.col ? t.col : col});
        }
        return out;
    }

    static double total(const Operand &op, const QVector<Cell> &cells)
    {
        // A side without terms is a fixed bound; it yields no cells, so raise on it fails and mend
        // falls back to lowering the other side.
        if (op.terms.isEmpty())
            return op.constant;
        double sum = 0;
        for (const Cell &c : cells)
            sum += c.value();
        return sum;
    }

    // Tenths, the steps the check compares, so that the comparisons are exact.
    static double tidy(double v) { return std::round(v * 10) / 10; }

    // Adds the whole difference to the first cell only; for example, values 4 and 6 raised by 3
    // become 7 and 6.
    bool raise(const QVector<Cell> &side, double by)
    {
        if (side.isEmpty())
            return false;
        side.first().value() = tidy(side.first().value() + by);
        return true;
    }

    // Takes from the cells in order and never lets any of them go below zero. For example, values
    // 5 and 3 lowered by 6 become 0 and 2.
    bool lower(const QVector<Cell> &side, double by)
    {
        for (const Cell &c : side) {
            const double take = std::min(by, c.value());
            c.value() = tidy(c.value() - take);
            by -= take;
            if (by <= 0)
                return true;
        }
        // Returns true once something was lowered, even when the cells together could not absorb
        // the whole amount.
        return !side.isEmpty();
    }

    bool mend(int section, const Rule &rule, int row, int col, ControlRecord *current)
    {
        const QVector<Cell> l = cells(section, rule.lhs, row, col, current);
        const QVector<Cell> r = cells(section, rule.rhs, row, col, current);
        const double lv = total(rule.lhs, l);
        const double rv = total(rule.rhs, r);
        // Both sides are compared after mechanics::steps at the rule's scale, while the amounts
        // moved are the raw differences.
        const long double ls = mechanics::steps(lv, rule.scale);
        const long double rs = mechanics::steps(rv, rule.scale);
        switch (rule.check) {
        case Check::Ge:
            if (ls >= rs)
                return false;
            // For example, a left side of 10 against a right side of 12 raises the first left cell
            // to 12.
            return raise(l, rv - lv) || lower(r, rv - lv);
        case Check::Le:
            if (ls <= rs)
                return false;
            return raise(r, lv - rv) || lower(l, lv - rv);
        case Check::Eq:
            if (ls == rs)
                return false;
            if (ls < rs)
                return raise(l, rv - lv) || lower(r, rv - lv);
            return raise(r, lv - rv) || lower(l, lv - rv);
        // Left side values already equal to a code times the scale are kept; otherwise one listed
        // code is picked at random and written into the first left cell.
        case Check::In:
            for (int code : rule.codes)
                if (ls == static_cast<long double>(code) * rule.scale)
                    return false;
            if (l.isEmpty())
                return false;
            // Draws from the solver's own seed, so runs with the same seed produce the same picks.
            m_seed = m_seed * 1103515245u + 12345u;
            l.first().value() = rule.codes[int((m_seed >> 8) % quint32(rule.codes.size()))];
            return true;
        case Check::Iff:
            // Holds when both sides are zero or both are nonzero; otherwise the zero side's first
            // cell is raised by 1.
            if ((ls == 0) == (rs == 0))
                return false;
            return ls == 0 ? raise(l, 1) : raise(r, 1);
        }
        return false;
    }

    Grid &m_grid;
    quint32 m_seed;
};

} // namespace

QVector<ControlRecord> passingRecords(const QVector<QPair<int, int>> &rows, quint32 seed, bool head, int buildings)
{
    // All random values come from this state through next, which returns a value in 0..below-1.
    quint32 state = seed * 2654435761u + 1;
    const auto next = [&state](quint32 below) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % below;
    };
    struct Part
    {
        int section;
        int decimals;
        QVector<Block> blocks;
    };
    QVector<Part> parts;
    const auto add = [&](int section, const Catalogue &c) { parts.append({section, c.decimals, c.blocks}); };
    add(1, section11());
    add(2, section12());
    add(3, section13());
    add(4, section14());
    add(5, section15());
    add(6, section21());
    add(7, section22());
    add(9, section24());
    add(10, section25());
    add(11, section26());
    add(12, section27());
    add(13, section31());
    add(14, section32());
    add(15, section33());
    add(16, table341());
    add(17, table342());
    // Section 18 has no catalogue decimals and is always treated as written in tenths; the head
    // rules are added as a second part for the same section.
    parts.append({18, 1, section35Own()});
    if (head)
        parts.append({18, 1, section35Head()});
    // Values in these sections are drawn in tenths from 0.1 to 5000.0, and the others as integers
    // from 1 to 5000.
    QSet<int> tenths; // sections whose values are written with decimals
    for (const Part &p : parts)
        if (p.decimals > 0)
            tenths.insert(p.section);

    Grid grid;
    for (const auto &[section, row] : rows) {
        const bool building = section == constants::kBuildingsSection;
        QVector<int> ids;
        // Building rows get distinct ids drawn from 1..48, so buildings must not exceed 48 for
        // this loop to end. Other rows get the single id 0.
        while (ids.size() < (building ? buildings : 1)) {
            const int id = building ? int(next(48)) + 1 : 0;
            if (!ids.contains(id))
                ids.append(id);
        }
        for (int id : ids) {
            ControlRecord r;
            r.section = section;
            r.row = row;
            r.empty = QString::number(id);
            for (int k = 0; k < 11; ++k)
                r.gr[std::size_t(k)] = tenths.contains(section) ? (1 + next(50000)) / 10.0 : 1 + next(5000);
            if (building) {
                r.gr[3] = 1950 + next(68);                                       // year built
                // Half of the buildings have no repair year (0); the rest get one from the build
                // year up to 2018. For example, built in 2000 gives next(19), that is, 2000..2018.
                r.gr[4] = next(2) ? 0 : r.gr[3] + next(2018 - int(r.gr[3]) + 1); // year repaired
            }
            // Several buildings on one row share a key; insert replaces the value, so the key ends
            // at the last one appended.
            grid.first.insert(quint32(section) << 16 | quint32(row), int(grid.records.size()));
            grid.records.append(r);
        }
    }
    Solver solver(grid, seed);
    // Parts run in list order within a round, and the section 8 variant runs last, after section
    // 2.1 has settled for that round.
    for (int round = 0; round < 200; ++round) {
        bool changed = false;
        for (const Part &p : parts)
            changed |= solver.pass(p.section, p.blocks);
        // The speed codes follow what row 05 of section 2.1 says.
        const ControlRecord *access = grid.find(6, 5);
        if (access)
            changed |= solver.pass(8, mechanics::steps(access->col(3)) != 0 ? section23WithAccess()
                                                                            : section23WithoutAccess());
        if (!changed)
            return grid.records;
    }
    // Values that still change after 200 rounds give empty records.
    return {};
}

} // namespace zorbis::bench
