// Control ratios of section 3.5 (section id 18). Column 3 counts people and
// is written without decimals, as are the section 1.4 values it is held
// against; the other columns are written with one decimal.
// The catalogue is laid out as the form's ratios read, not by the formatter.
// clang-format off
#include "control/ruletable.h"

namespace zorbis::rules {

namespace {

Operand whole(Operand o)
{
    return withDecimals(std::move(o), 0);
}

const QVector<Block> &ownRules()
{
    static const QVector<Block> blocks{
        rowLoop({1, 5}, {
            ge(whole(c(3)), c(4), "Графа 3 строка {r} >= графа 4 строка {r}"),
            ge(whole(c(3)), c(5), "Графа 3 строка {r} >= графа 5 строка {r}"),
        }),
        columnLoop({3, 6}, {
            eq(r(1), rowSum({2, 3, 4}), "Строка 01 графа {k} = Сумме строк (02+03+04) графы {k}").withPattern(0).onlyFor({3}),
            eq(r(5), rowSum({6, 7}), "Строка 05 графа {k} = Сумме строк (06+07) графы {k}").withPattern(0).onlyFor({3}),
            eq(r(1), rowSum({2, 3, 4}), "Строка 01 графа {k} = Сумме строк (02+03+04) графы {k}").onlyFor({6}),
            eq(r(5), rowSum({6, 7}), "Строка 05 графа {k} = Сумме строк (06+07) графы {k}").onlyFor({6}),
        }),
        // Against row 01 of section 1.4.
        columnLoop({3}, {
            ge(r(1), cell(4, 1, 3), "Раздел 3.5 строка 01 графа {k} >= Раздел 1.4 строка 01 графа 3").withPattern(0),
            ge(r(6), cell(4, 1, 5), "Раздел 3.5 строка 06 графа {k} >= Раздел 1.4 строка 01 графа 5").withPattern(0),
            ge(r(7), cell(4, 1, 6), "Раздел 3.5 строка 07 графа {k} >= Раздел 1.4 строка 01 графа 6").withPattern(0),
            ge(r(8), cell(4, 1, 4), "Раздел 3.5 строка 08 графа {k} >= Раздел 1.4 строка 01 графа 4").withPattern(0),
        }),
        rowLoop(range(1, 8), {
            iff(c(6), whole(c(3)), "графа 6 строка 0{r} = 0 тогда и только тогда, когда графа 3 строка 0{r} = 0",
                "графа 6 строка 0{r} = {L}; графа 3 строка 0{r} = {R}"),
            iff(c(4), whole(c(3)), "графа 4 строка 0{r} = 0 тогда и только тогда, когда графа 3 строка 0{r} = 0",
                "графа 4 строка 0{r} = {L}; графа 3 строка 0{r} = {R}").onlyFor({1, 5}),
            iff(c(5), whole(c(3)), "графа 5 строка 0{r} = 0 тогда и только тогда, когда графа 3 строка 0{r} = 0",
                "графа 5 строка 0{r} = {L}; графа 3 строка 0{r} = {R}").onlyFor({1, 5}),
        }),
    };
    return blocks;
}

// Against row 01 of section 3.1, which only the head organisation's
// section 3.5 summarises.
const QVector<Block> &headRules()
{
    static const QVector<Block> blocks{
        columnLoop({3}, {
            iff(cellTotal(13, 1, {7, 8}), cell(18, 1, 6),
                "Раздел 3.1 графа (7+8) строка 01 = 0 тогда и только тогда, когда Раздел 3.5 графа 6 строка 01 = 0",
                "Раздел 3.1 графа (7+8) строка 01 = {L}; Раздел 3.5 графа 6 строка 01 = {R}"),
            iff(cellTotal(13, 1, {5, 6}), cell(18, 5, 6),
                "Раздел 3.1 графа (5+6) строка 01 = 0 тогда и только тогда, когда Раздел 3.5 графа 6 строка 05 = 0",
                "Раздел 3.1 графа (5+6) строка 01 = {L}; Раздел 3.5 графа 6 строка 05 = {R}"),
            iff(cell(13, 1, 9), cell(18, 8, 6),
                "Раздел 3.1 графа 9 строка 01 = 0 тогда и только тогда, когда Раздел 3.5 графа 6 строка 08 = 0",
                "Раздел 3.1 графа 9 строка 01 = {L}; Раздел 3.5 графа 6 строка 08 = {R}"),
            iff(cell(13, 1, 10), cell(18, 9, 6),
                "Раздел 3.1 графа 10 строка 01 = 0 тогда и только тогда, когда Раздел 3.5 графа 6 строка 09 = 0",
                "Раздел 3.1 графа 10 строка 01 = {L}; Раздел 3.5 графа 6 строка 09 = {R}"),
            iff(cell(13, 1, 11), cell(18, 10, 6),
                "Раздел 3.1 графа 11 строка 01 = 0 тогда и только тогда, когда Раздел 3.5 графа 6 строка 10 = 0",
                "Раздел 3.1 графа 11 строка 01 = {L}; Раздел 3.5 графа 6 строка 10 = {R}"),
        }),
    };
    return blocks;
}

} // namespace

void section35(const Context &ctx)
{
    run(ctx, 1, ownRules());
    // Only for the head organisation of the one chosen in the main window.
    if (ctx.orgId == ctx.chosenParentId)
        run(ctx, 1, headRules());
}

const QVector<Block> &section35Own()
{
    return ownRules();
}

const QVector<Block> &section35Head()
{
    return headRules();
}

} // namespace zorbis::rules
