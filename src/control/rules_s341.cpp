// Control ratios of table 3.4.1 (section id 16), and the row loop that
// table 3.4.2 shares with it.
// The catalogue is laid out as the form's ratios read, not by the formatter.
// clang-format off
#include "control/ruletable.h"

namespace zorbis::rules {

namespace {
// The total rows are held against the sums of columns 5+7+9+11 and 6+8+10+12, and then pair by
// pair.
const QVector<int> kTotals{1, 6, 8, 9, 11, 12}; // texts write the row as rr
// Rows 02 and 04 leave columns 11 and 12 out of those sums and pairs.
const QVector<int> kRows24{2, 4};
} // namespace

// One row loop shared by tables 3.4.1 and 3.4.2, built once on the first call. The onlyFor lists
// split rows 01 to 12 so that each row falls into exactly one group, so every row present in the
// data gets one group's ratios.
const Block &table34RowLoop()
{
    // Row 03 needs column 3 equal to columns 4, 9 and 10. Row 05 ties columns 3 and 4 to 11 and
    // 12. Row 10 only needs column 3 >= column 4.
    static const Block loop = rowLoop(range(1, 12), {
        ge(c(3), colSum({5, 7, 9, 11}), "Графа 3 строка {rr} >=  Сумме граф (5+7+9+11) строки {rr}").onlyFor(kTotals),
        ge(c(4), colSum({6, 8, 10, 12}), "Графа 4 строка {rr} >=  Сумме граф (6+8+10+12) строки {rr}").onlyFor(kTotals),
        ge(c(3), c(4), "Графа 3 строка {rr} >= графа 4 строка {rr}").onlyFor(kTotals),
        ge(c(5), c(6), "Графа 5 строка {rr} >= графа 6 строка {rr}").onlyFor(kTotals),
        ge(c(7), c(8), "Графа 7 строка {rr} >= графа 8 строка {rr}").onlyFor(kTotals),
        ge(c(9), c(10), "Графа 9 строка {rr} >= графа 10 строка {rr}").onlyFor(kTotals),
        ge(c(11), c(12), "Графа 11 строка {rr} >= графа 12 строка {rr}").onlyFor(kTotals),

        ge(c(3), colSum({5, 7, 9}), "Графа 3 строка {r} >=  Сумме граф (5+7+9) строки {r}").onlyFor(kRows24),
        ge(c(4), colSum({6, 8, 10}), "Графа 4 строка {r} >=  Сумме граф (6+8+10) строки {r}").onlyFor(kRows24),
        ge(c(3), c(4), "Графа 3 строка {r} >= графа 4 строка {r}").onlyFor(kRows24),
        ge(c(5), c(6), "Графа 5 строка {r} >= графа 6 строка {r}").onlyFor(kRows24),
        ge(c(7), c(8), "Графа 7 строка {r} >= графа 8 строка {r}").onlyFor(kRows24),
        ge(c(9), c(10), "Графа 9 строка {r} >= графа 10 строка {r}").onlyFor(kRows24),

        ge(c(3), colSum({9, 11}), "Графа 3 строка {r} >=  Сумме граф (9+11) строки {r}").onlyFor({7}),
        ge(c(4), colSum({10, 12}), "Графа 4 строка {r} >=  Сумме граф (10+12) строки {r}").onlyFor({7}),
        ge(c(3), c(4), "Графа 3 строка {r} >= графа 4 строка {r}").onlyFor({7}),
        ge(c(9), c(10), "Графа 9 строка {r} >= графа 10 строка {r}").onlyFor({7}),
        ge(c(11), c(12), "Графа 11 строка {r} >= графа 12 строка {r}").onlyFor({7}),

        ge(c(3), c(4), "Графа 3 строка {rr} >= графа 4 строка {rr}").onlyFor({10}),

        eq(c(3), c(4), "Графа 3 строка {r} = графа 4 строка {r}").onlyFor({3}),
        eq(c(3), c(9), "Графа 3 строка {r} = графа 9 строка {r}").onlyFor({3}),
        eq(c(3), c(10), "Графа 3 строка {r} = графа 10 строка {r}").onlyFor({3}),

        eq(c(3), c(11), "Графа 3 строка {r} = графа 11 строка {r}").onlyFor({5}),
        eq(c(4), c(12), "Графа 4 строка {r} = графа 12 строка {r}").onlyFor({5}),
        ge(c(3), c(4), "Графа 3 строка {r} >= графа 4 строка {r}").onlyFor({5}),
        ge(c(11), c(12), "Графа 11 строка {r} >= графа 12 строка {r}").onlyFor({5}),
    });
    return loop;
}

const Catalogue &table341()
{
    // Row 02 >= row 03 runs for every column from 3 to 12. Row 01's sum changes by column group:
    // for columns 11 and 12, for example, it is rows 05+06+07+08+09+11.
    static const Catalogue cat{1, {
        table34RowLoop(),
        columnLoop(range(3, 12), {
            ge(r(2), r(3), "Графа {k} строка 02 >= графа {k} строка 03"),
        }),
        columnLoop({3, 4}, {
            eq(r(1), rowSum({2, 4, 5, 6, 7, 8, 9, 10, 11}),
               "Строка 01 графа {k} = Сумме строк (02+04+05+06+07+08+09+10+11) графы {k}"),
        }),
        columnLoop(range(5, 8), {
            eq(r(1), rowSum({2, 4, 6, 8, 9, 11}), "Строка 01 графа {k} = Сумме строк (02+04+06+08+09+11) графы {k}"),
        }),
        columnLoop({9, 10}, {
            eq(r(1), rowSum({2, 4, 6, 7, 8, 9, 11}), "Строка 01 графа {k} = Сумме строк (02+04+06+07+08+09+11) графы {k}"),
        }),
        columnLoop({11, 12}, {
            eq(r(1), rowSum({5, 6, 7, 8, 9, 11}), "Строка 01 графа {k} = Сумме строк (05+06+07+08+09+11) графы {k}"),
        }),
    }};
    return cat;
}

} // namespace zorbis::rules
