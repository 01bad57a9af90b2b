/*
 * Lists a section's ratio Names without reading data: blocksOf maps the section id to its rule
 * blocks, and ratioNames walks each block's loop as the rules run it. nameAt fills in the row and
 * column placeholders, and only the first occurrence of each text is kept. mayRun stands in for
 * data by probing a guard with an empty record and with one whose columns are all 1.
 */
#include "control/ratiocatalogue.h"

#include "control/mechanics.h"
#include "control/ruletable.h"

namespace zorbis::rules {

namespace {

QVector<Block> blocksOf(int sectionId)
{
    switch (sectionId) {
    case 1: return section11().blocks;
    case 2: return section12().blocks;
    case 3: return section13().blocks;
    case 4: return section14().blocks;
    case 5: return section15().blocks;
    case 6: return section21().blocks;
    case 7: return section22().blocks;
    // Sections 8 and 18 join two rule sets, so the Names of both appear.
    case 8: return section23WithAccess() + section23WithoutAccess();
    case 9: return section24().blocks;
    case 10: return section25().blocks;
    case 11: return section26().blocks;
    case 12: return section27().blocks;
    case 13: return section31().blocks;
    case 14: return section32().blocks;
    case 15: return section33().blocks;
    case 16: return table341().blocks;
    case 17: return table342().blocks;
    case 18: return section35Own() + section35Head();
    default: return {};
    }
}

bool runsFor(const Rule &rule, int value) { return rule.only.isEmpty() || rule.only.contains(value); }

// A guard that looks at the row decides per row; one that looks at the
// values may let the rule run, so its Name is listed.
bool mayRun(const Rule &rule, int section, int row)
{
    if (!rule.guard)
        return true;
    // The first probe carries only section and row; if the guard refuses it, a record with every
    // column at 1 shows whether values could still let the rule pass.
    ControlRecord probe;
    probe.section = section;
    probe.row = row;
    if (rule.guard(probe))
        return true;
    probe.gr.fill(1);
    return rule.guard(probe);
}

QString nameAt(const Rule &rule, int row, int col)
{
    QString text = rule.name.text;
    text.replace(QStringLiteral("{rr}"), mechanics::twoDigits(row));
    text.replace(QStringLiteral("{r}"), QString::number(row));
    text.replace(QStringLiteral("{k}"), QString::number(col));
    text.replace(QStringLiteral("{b}"), QStringLiteral("наименование здания"));
    return text;
}

} // namespace

QStringList ratioNames(int sectionId, const QVector<int> &buildingRows)
{
    QStringList names;
    const auto add = [&names](const QString &name) {
        // contains makes each add a linear scan, which keeps catalogue order.
        if (!names.contains(name))
            names << name;
    };
    for (const Block &block : blocksOf(sectionId)) {
        switch (block.loop) {
        case Loop::Rows:
            for (int row : block.over)
                for (int col : block.inner.isEmpty() ? QVector<int>{0} : block.inner)
                    for (const Rule &rule : block.rules)
                        if (runsFor(rule, row) && mayRun(rule, sectionId, row))
                            add(nameAt(rule, row, col));
            break;
        case Loop::Columns:
            for (int col : block.over)
                for (const Rule &rule : block.rules)
                    if (runsFor(rule, col))
                        add(nameAt(rule, 0, col));
            break;
        case Loop::ColumnsByRows:
            for (int col : block.over)
                for (int row : block.inner)
                    for (const Rule &rule : block.rules)
                        add(nameAt(rule, row, col));
            break;
        case Loop::Buildings:
            // The building rows come from the caller, not the block, and nameAt writes {b} as
            // fixed text.
            for (int row : buildingRows)
                for (const Rule &rule : block.rules)
                    if (runsFor(rule, row) && mayRun(rule, sectionId, row))
                        add(nameAt(rule, row, 0));
            break;
        }
    }
    return names;
}

} // namespace zorbis::rules
