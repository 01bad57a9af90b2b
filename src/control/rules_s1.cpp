// Control ratios of sections 1.1 to 2.3 (section ids 1 to 8).
// The catalogue is laid out as the form's ratios read, not by the formatter.
// clang-format off
#include "control/mechanics.h"
#include "control/ruletable.h"

namespace zorbis::rules {

// Built on the first call as a function-local static, so every later call returns the same
// catalogue; each section function here follows that pattern.
const Catalogue &section11()
{
    // For rows 03 to 06, column 3 must be at least column 4, and a row absent from the data is
    // skipped by the row loop. In the column loop each onlyFor list is matched against the column:
    // column 3 gets the first four ratios, and column 4 gets only row 03 >= rows 04+05 and row 05
    // >= row 06.
    static const Catalogue cat{1, {
        rowLoop({3, 4, 5, 6}, {
            ge(c(3), c(4), "Графа 3 строка 0{r} >=  Графа 4 строка 0{r}"),
        }),
        columnLoop({3, 4}, {
            eq(r(1), rowSum({2, 3, 7, 8, 9}), "Строка 01 графа {k} = Сумме строк (02+03+07+08+09) графы {k}").onlyFor({3}),
            ge(r(3), rowSum({4, 5}), "Строка 03 графа {k} >= Сумме строк (04+05) графы {k}").onlyFor({3}),
            ge(r(5), r(6), "Графа 3 строка 05 >= Графа 3 строка 06").onlyFor({3}),
            ge(r(3), r(10), "Графа 3 строка 03 >= Графа 3 строка 10").onlyFor({3}),
            ge(r(3), rowSum({4, 5}), "Строка 03 графа {k} >= Сумме строк (04+05) графы {k}").onlyFor({4}),
            ge(r(5), r(6), "Графа 4 строка 05 >= Графа 4 строка 06").onlyFor({4}),
        }),
    }};
    return cat;
}

namespace {

// Guards receive the record of the building the loop stands on; row 1 marks the academic building,
// whose code list for column 8 differs below.
bool academic(const ControlRecord &rec) { return rec.row == 1; }
bool notAcademic(const ControlRecord &rec) { return rec.row != 1; }
bool repaired(const ControlRecord &rec) { return rec.col(7) > 0; } // raw value: 0 means no repair

// "Графа K строка 0r (b)" + what must hold; the ERR gives the value.
Rule building(Rule rule, int col, const QString &what)
{
    // The cell is named once for both texts. For column 3 this gives "Графа 3 строка 0{r} ({b})":
    // %1 is replaced now, and {r} and {b} are left for the interpreter to fill per building.
    // Because of {b}, these texts depend on the record and are filled for each finding rather than
    // cached by position.
    const QString cell = QStringLiteral("Графа %1 строка 0{r} ({b})").arg(col);
    rule.name = cell + what;
    // The error shows only the left operand's value, since every rule passed through building()
    // tests one cell against codes or a constant.
    rule.err = cell + QStringLiteral(" = {L}");
    return rule;
}

// Appended to the names of the three yes/no code rules for columns 3 to 5.
const QString kYesNo = QStringLiteral(" - проставляется код 1-да или код 2-нет");

} // namespace

const Catalogue &section12()
{
    // Runs over every record of the section, one per building, instead of over fixed rows. The
    // rules are built with empty texts, which building() replaces. The year rule compares column 6
    // with the constant 1600, so 1599 yields a finding. The last rule runs only when column 7 is
    // above zero and keeps its own name, so its error is the default "{L} <= {R}".
    static const Catalogue cat{0, {
        buildingLoop({
            building(in(c(3), {1, 2}, {}, {}), 3, kYesNo),
            building(in(c(4), {1, 2}, {}, {}), 4, kYesNo),
            building(in(c(5), {1, 2}, {}, {}), 5, kYesNo),
            building(ge(c(6), value(1600), {}), 6, QStringLiteral(" - Год первоначального ввода в эксплуатацию")),
            // Codes 1 to 5 pass although the text names 1 to 6: the choice
            // list of academic buildings ends at 5 (no Wi-Fi).
            building(in(c(8), {1, 2, 3, 4, 5}, {}, {}), 8, QStringLiteral(" - проставляется код от 1 до 6")).when(academic),
            building(in(c(8), {5, 6}, {}, {}), 8, QStringLiteral(" - проставляется код 5 или код 6")).when(notAcademic),
            le(c(6), c(7), "Графа 6 строка 0{r} ({b}) <=  Графа 7 строка 0{r} ({b})").when(repaired),
        }),
    }};
    return cat;
}

const Catalogue &section13()
{
    // rowsByColumns pairs each row 1 to 12 with columns 4 to 8, and c(0) takes the loop's column,
    // so in row 2 column 3 is held against columns 4, 5, 6, 7 and 8 in turn. roundedEach rounds
    // each of columns 9 to 12 before adding, so the compared total is a sum of rounded parts. The
    // row 13 ratio is written with two decimals and compared in hundredths.
    static const Catalogue cat{0, {
        columnLoop({3, 4, 5, 6, 7, 9, 10, 11, 12}, {
            eq(r(1), rowSum({2, 9, 12}), "Строка 01 графа {k} = Сумме строк (02+09+12) графы {k}"),
        }),
        columnLoop(range(3, 12), {
            eq(r(2), rowSum({3, 5, 6, 7}), "Строка 02 графа {k} = Сумме строк (03+05+06+07) графы {k}"),
            ge(r(3), r(4), "Графа {k} строка 03 >= графа {k} строка 04"),
            ge(r(7), r(8), "Графа {k} строка 07 >= графа {k} строка 08"),
            ge(r(9), r(10), "Графа {k} строка 09 >= графа {k} строка 10"),
            ge(r(10), r(11), "Графа {k} строка 10 >= графа {k} строка 11"),
        }),
        rowsByColumns(range(1, 12), range(4, 8), {
            ge(c(3), c(0), "Графа 3 строка {r} >= графа  {k} строка {r}"),
        }),
        rowLoop(range(1, 12), {
            eq(c(3), roundedEach(colSum({9, 10, 11, 12})), "Графа 3 строка {r} = Сумме граф (9+10+11+12) строки {r}"),
        }),
        columnLoop({3}, {
            ge(r(13), rowSum({14, 15}), "Строка 13 графа {k} >= Сумме строк (14+15) графы {k}").withPattern(2).toHundredths(),
        }),
        columnLoop({3}, {
            ge(r(17), r(18), "Cтрока 17 >= строка 18"), // Latin C, as the form has it
        }),
    }};
    return cat;
}

const Catalogue &section14()
{
    // For columns 3 to 8, row 01 bounds row 02, and row 02 bounds rows 03 and 04 each alone.
    static const Catalogue cat{0, {
        columnLoop(range(3, 8), {
            ge(r(1), r(2), "Графа {k} строка 01 >= графа {k} строка 02"),
            ge(r(2), r(3), "Графа {k} строка 02 >= графа {k} строка 03"),
            ge(r(2), r(4), "Графа {k} строка 02 >= графа {k} строка 04"),
        }),
    }};
    return cat;
}

const Catalogue &section15()
{
    // Only columns 3 and 4 are checked, with row 01 bounding row 02.
    static const Catalogue cat{0, {
        columnLoop({3, 4}, {
            ge(r(1), r(2), "Графа {k} строка 01 >= графа {k} строка 02"),
        }),
    }};
    return cat;
}

const Catalogue &section21()
{
    // Rows 01 to 07 need column 3 >= column 4 >= column 5. For columns 3 to 5, row 01 bounds rows
    // 02+03 together and rows 04 to 07 each alone, while row 08 bounds row 09.
    static const Catalogue cat{0, {
        rowLoop(range(1, 7), {
            // The ERR joins the values with " = " although the ratio is ">=".
            ge(c(3), c(4), "Графа 3 строка 0{r} >=  Графа 4 строка 0{r}").withErr("{L} = {R}"),
            ge(c(4), c(5), "Графа 4 строка 0{r} >=  Графа 5 строка 0{r}").withErr("{L} = {R}"),
        }),
        columnLoop(range(3, 5), {
            ge(r(1), rowSum({2, 3}), "Строка 01 графа {k} >= Сумме строк (02+03) графы {k}"),
            ge(r(1), r(4), "Графа {k} строка 01 >= графа {k} строка 04"),
            ge(r(1), r(5), "Графа {k} строка 01 >= графа {k} строка 05"),
            ge(r(1), r(6), "Графа {k} строка 01 >= графа {k} строка 06"),
            ge(r(1), r(7), "Графа {k} строка 01 >= графа {k} строка 07"),
            ge(r(8), r(9), "Графа {k} строка 08 >= графа {k} строка 09"),
        }),
    }};
    return cat;
}

const Catalogue &section22()
{
    // Each of rows 01 to 12 takes code 1 or 2 in column 3. Column 4 is checked in all of them but
    // row 09, as onlyFor is matched against the row.
    static const Catalogue cat{0, {
        rowLoop(range(1, 12), {
            yesNo(3),
            yesNo(4).onlyFor({1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12}),
        }),
    }};
    return cat;
}

const QVector<Block> &section23WithAccess()
{
    // Row 01 allows codes 1 to 7 and rows 02 to 04 allow codes 1 to 8. {rr} writes the row with
    // two digits, so row 2 appears as "02".
    static const QVector<Block> withAccess{
        rowLoop(range(1, 4), {
            in(c(3), range(1, 7), "Графа 3 строка {rr} - проставляется код от 1 до 7", "Графа 3 строка {rr} = {L}").onlyFor({1}),
            in(c(3), range(1, 8), "Графа 3 строка {rr} - проставляется код от 1 до 8", "Графа 3 строка {rr} = {L}").onlyFor({2, 3, 4}),
        }),
    };
    return withAccess;
}

const QVector<Block> &section23WithoutAccess()
{
    // Any value in column 3 of rows 01 to 04 whose steps are not zero is a finding.
    static const QVector<Block> withoutAccess{
        rowLoop(range(1, 4), {
            in(c(3), {0},
               "Графа 3 строка {rr} - должен быть проставлен код 0, т.к. Раздел 2.1 строка 05 графа 03 = 0",
               "Графа 3 строка {rr} = {L}"),
        }),
    };
    return withoutAccess;
}

// Picks one of the two rule sets by row 05 of section 6 and runs it with 0 as the section's
// decimals.
void section23(const Context &ctx)
{
    // The speed codes are asked for only when row 05 of section 2.1 says
    // the organisation has Internet access; without that row nothing runs.
    const ControlRecord *access = ctx.data.find(6, 5);
    if (!access)
        return;
    // Column 3 of that row, as mechanics::steps makes it, chooses the set: non-zero asks for the
    // speed codes, zero demands code 0 in each of rows 01 to 04.
    run(ctx, 0, mechanics::steps(access->col(3)) != 0 ? section23WithAccess() : section23WithoutAccess());
}

} // namespace zorbis::rules
