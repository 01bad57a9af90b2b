// Control ratios of table 3.4.2 (section id 17).
// The catalogue is laid out as the form's ratios read, not by the formatter.
// clang-format off
#include "control/ruletable.h"

namespace zorbis::rules {

const Catalogue &table342()
{
    static const Catalogue cat{1, {
        table34RowLoop(),
        // Row 01 is an upper bound here, not the sum it is in table 3.4.1.
        columnLoop({3, 4}, {
            le(r(1), rowSum({2, 4, 5, 6, 7, 8, 9, 10, 11}),
               "Строка 01 графа {k} <= Сумме строк (02+04+05+06+07+08+09+10+11) графы {k}"),
        }),
        columnLoop(range(5, 8), {
            le(r(1), rowSum({2, 4, 6, 8, 9, 11}), "Строка 01 графа {k} <= Сумме строк (02+04+06+08+09+11) графы {k}"),
        }),
        columnLoop({9, 10}, {
            le(r(1), rowSum({2, 4, 6, 7, 8, 9, 11}), "Строка 01 графа {k} <= Сумме строк (02+04+06+07+08+09+11) графы {k}"),
        }),
        columnLoop({11, 12}, {
            le(r(1), rowSum({5, 6, 7, 8, 9, 11}), "Строка 01 графа {k} <= Сумме строк (05+06+07+08+09+11) графы {k}"),
        }),
        // Each cell is filled in both tables or in neither; row 11 is not compared.
        columnsByRows(range(3, 12), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}, {
            iff(cellAt(16), cellAt(17),
                "Раздел 3.4.1 графа {k} строка {rr} = 0.0 тогда и только тогда, когда Раздел 3.4.2  графа {k} строка {rr} = 0.0",
                "Раздел 3.4.1 графа {k} строка {rr} = {L}; Раздел 3.4.2 графа {k} строка {rr} = {R}"),
        }),
    }};
    return cat;
}

} // namespace zorbis::rules
