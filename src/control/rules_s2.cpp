// Control ratios of sections 2.4 to 3.3 (section ids 9 to 15).
// The catalogue is laid out as the form's ratios read, not by the formatter.
// clang-format off
#include "control/ruletable.h"

namespace zorbis::rules {

// Rows 01 to 11 each take code 1 or 2 in column 3.
const Catalogue &section24()
{
    static const Catalogue cat{0, {
        rowLoop(range(1, 11), {
            yesNo(3),
        }),
    }};
    return cat;
}

// Columns 3 to 7 of rows 01 and 02 each take code 1 or 2.
const Catalogue &section25()
{
    static const Catalogue cat{0, {
        rowLoop({1, 2}, {
            yesNo(3),
            yesNo(4),
            yesNo(5),
            yesNo(6),
            yesNo(7),
        }),
    }};
    return cat;
}

const Catalogue &section26()
{
    // Only row 01 holds column 6 >= column 7. For columns 3 to 5, row 01 equals rows 08 to 11 and
    // is also at least rows 02+04+06+07, with rows 03 and 05 held under rows 02 and 04.
    static const Catalogue cat{0, {
        rowLoop({1}, {
            ge(c(6), c(7), "Графа 6 строка {r} >= графа 7 строка {r}"),
        }),
        columnLoop(range(3, 5), {
            eq(r(1), rowSum({8, 9, 10, 11}), "Строка 01 графа {k} = Сумме строк (08+09+10+11) графы {k}"),
            ge(r(1), rowSum({2, 4, 6, 7}), "Строка 01 графа {k} >= Сумме строк (02+04+06+07) графы {k}"),
            ge(r(2), r(3), "Графа {k} строка 02 >= графа {k} строка 03"),
            ge(r(4), r(5), "Графа {k} строка 04 >= графа {k} строка 05"),
        }),
    }};
    return cat;
}

const Catalogue &section27()
{
    // Rows 09 to 11 are yes/no codes, while rows 01 to 05 of column 3 carry the ratios.
    static const Catalogue cat{0, {
        rowLoop(range(9, 11), {
            yesNo(3),
        }),
        columnLoop({3}, {
            ge(r(1), r(2), "Графа {k} строка 01 >= графа {k} строка 02"),
            ge(r(2), r(3), "Графа {k} строка 02 >= графа {k} строка 03"),
            ge(r(4), r(5), "Графа {k} строка 04 >= графа {k} строка 05"),
        }),
    }};
    return cat;
}

const Catalogue &section31()
{
    // In rows 01 to 09, column 3 is columns 4+12+13 and column 4 bounds columns 5 to 11. For each
    // column 3 to 13, row 01 is rows 02+06+07+08+09 and row 02 is rows 03+04+05; onlyFor keeps the
    // row 12 bound to column 3.
    static const Catalogue cat{1, {
        rowLoop(range(1, 9), {
            eq(c(3), colSum({4, 12, 13}), "Графа 3 строка {r} =  Сумме граф (4+12+13) строки {r}"),
            ge(c(4), colSum({5, 6, 7, 8, 9, 10, 11}), "Графа 4 строка {r} >=  Сумме граф (5+6+7+8+9+10+11) строки {r}"),
        }),
        columnLoop(range(3, 13), {
            eq(r(1), rowSum({2, 6, 7, 8, 9}), "Строка 01 графа {k} = Сумме строк (02+06+07+08+09) графы {k}"),
            eq(r(2), rowSum({3, 4, 5}), "Строка 02 графа {k} = Сумме строк (03+04+05) графы {k}"),
            ge(r(2), r(12), "Графа {k} строка 02 >= Cтрока 12").onlyFor({3}), // Latin C, as the form has it
        }),
    }};
    return cat;
}

const Catalogue &section32()
{
    // withPattern(0) writes row 20's value with no decimals in its error. Rows 01 to 19 need
    // column 3 >= column 4 >= column 5. For columns 3 to 5, rows 01, 02, 06 and 15 each equal the
    // sum of their parts, and only column 3 checks row 01 against row 21.
    static const Catalogue cat{1, {
        rowLoop({20}, {
            yesNo(3).withPattern(0),
        }),
        rowLoop(range(1, 19), {
            ge(c(3), c(4), "Графа 3 строка {r} >= графа 4 строка {r}"),
            ge(c(4), c(5), "Графа 4 строка {r} >= графа 5 строка {r}"),
        }),
        columnLoop(range(3, 5), {
            eq(r(1), rowSum({2, 6, 13, 14}), "Строка 01 графа {k} = Сумме строк (02+06+13+14) графы {k}"),
            eq(r(2), rowSum({3, 4, 5}), "Строка 02 графа {k} = Сумме строк (03+04+05) графы {k}"),
            eq(r(6), rowSum({7, 8, 9, 10, 11, 12}), "Строка 06 графа {k} = Сумме строк (07+08+09+10+11+12) графы {k}"),
            eq(r(15), rowSum({16, 17, 18, 19}), "Строка 15 графа {k} = Сумме строк (16+17+18+19) графы {k}"),
            ge(r(1), r(21), "Графа {k} строка 01 >= Cтрока 21").onlyFor({3}), // Latin C, as the form has it
        }),
    }};
    return cat;
}

const Catalogue &section33()
{
    // iff passes when both cells are zero or both are not. In row 7, a non-zero column 3 with a
    // zero column 5 is a finding whose error names both values, with {r} writing the row as 7, not
    // 07. Column 5 must sum columns 8 to 10, and column 7 must sum columns 11 to 13.
    static const Catalogue cat{1, {
        rowLoop(range(1, 19), {
            iff(c(3), c(5), "графа 3 строка {r} = 0 тогда и только тогда, когда графа 5 строка {r} = 0",
                "графа 3 строка {r} = {L}; графа 5 строка {r} = {R}"),
            iff(c(4), c(7), "графа 4 строка {r} = 0 тогда и только тогда, когда графа 7 строка {r} = 0",
                "графа 4 строка {r} = {L}; графа 7 строка {r} = {R}"),
            eq(c(5), colSum({8, 9, 10}), "Графа 5 строка {r} =  Сумме граф (8+9+10) строки {r}"),
            eq(c(7), colSum({11, 12, 13}), "Графа 7 строка {r} =  Сумме граф (11+12+13) строки {r}"),
            ge(c(5), c(6), "Графа 5 строка {r} >= графа 6 строка {r}"),
        }),
        columnLoop(range(3, 13), {
            eq(r(1), rowSum({2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 16}),
               "Строка 01 графа {k} = Сумме строк (02+03+04+05+06+07+08+09+10+13+16) графы {k}"),
            ge(r(10), rowSum({11, 12}), "Строка 10 графа {k} >= Сумме строк (11+12) графы {k}"),
            ge(r(13), rowSum({14, 15}), "Строка 13 графа {k} >= Сумме строк (14+15) графы {k}"),
            ge(r(16), rowSum({17, 18}), "Строка 16 графа {k} >= Сумме строк (17+18) графы {k}"),
            ge(r(3), r(19), "Графа {k} строка 03 >= графа {k} строка 19"),
        }),
    }};
    return cat;
}

} // namespace zorbis::rules
