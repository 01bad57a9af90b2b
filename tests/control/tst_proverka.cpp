/*
 * Tests Proverka, which checks the records of one form section against that section's control
 * rules and writes one protocol entry for each failed rule. Helpers build records with column
 * values, run one section into a fresh or given ListProtocol, and turn each entry into "row | rule
 * text | values text" for comparison. Each sectionNN_data table holds cases for one section id,
 * and sectionNN hands that id to check(). check() also requires every entry to carry the
 * organisation kOrg, form 227 and the section. Later tests cover ids outside 1 to 18, repeated
 * calls, a full run over ids 0 to 19, template filling through rules::run, and the cutting of long
 * texts.
 */
#include "control/mechanics.h"
#include "control/proverka.h"
#include "control/ruletable.h"

#include <QTest>

using namespace zorbis;

// Registers ControlRecord with Qt's meta-type system so that QVector<ControlRecord> can be a QTest
// data column.
Q_DECLARE_METATYPE(zorbis::ControlRecord)

namespace {

// The organisation id. It is passed to Proverka as text and expected back as an int in each entry;
// passing it as the chosen parent as well makes the organisation its own head.
constexpr int kOrg = 5;
constexpr int kBranchParent = 7; // chosen organisation is a branch of another head

using Cells = std::initializer_list<std::pair<int, double>>;

// Builds a record of the given section id and row. Column k goes into gr[k - 3], so column 3 is
// the first element. Unlisted columns keep the record's defaults, which the expectations read as
// 0.
ControlRecord row(int section, int r, Cells cells = {})
{
    ControlRecord rec;
    rec.empty = QStringLiteral("0");
    rec.section = section;
    rec.row = r;
    for (const auto &[col, value] : cells)
        rec.gr[std::size_t(col - 3)] = value;
    return rec;
}

// A building of section 1.2: columns 3 to 8.
ControlRecord building(int r, const QString &name, double c3, double c4, double c5, double c6, double c7, double c8)
{
    // Section id 2 is section 1.2. The building name goes into the empty field and shows up in
    // parentheses after the row in the rule texts.
    ControlRecord rec = row(2, r, {{3, c3}, {4, c4}, {5, c5}, {6, c6}, {7, c7}, {8, c8}});
    rec.empty = name;
    return rec;
}

QString line(int strk, const QString &name, const QString &err)
{
    // Joining all three fields into one string makes a failed comparison show the row, the rule
    // text and the values together.
    return QStringLiteral("%1 | %2 | %3").arg(strk).arg(name, err);
}

QStringList run(const QVector<ControlRecord> &records, int section, int chosenParent, ListProtocol *protocol = nullptr)
{
    ListProtocol local;
    // A caller-supplied protocol lets check() inspect the entries afterwards; otherwise a local
    // one is used.
    ListProtocol &out = protocol ? *protocol : local;
    // Constructing Proverka does the whole run: the temporary is not kept, and its entries are
    // read from the protocol.
    Proverka(ControlDataSet(records), QString::number(kOrg), 227, section, chosenParent, out);
    QStringList lines;
    for (const ProtocolEntry &e : out.entries)
        lines << line(e.strk, e.name, e.err);
    return lines;
}

} // namespace

class TestProverka : public QObject
{
    Q_OBJECT

    void columns()
    {
        // Every section table shares these three columns, so check() can fetch the same names for
        // each of them.
        QTest::addColumn<QVector<ControlRecord>>("records");
        QTest::addColumn<int>("chosenParent");
        QTest::addColumn<QStringList>("expected");
    }

    // Runs the current case for one section; every entry carries the
    // organisation, the form and the section of the call.
    void check(int section)
    {
        QFETCH(QVector<ControlRecord>, records);
        QFETCH(int, chosenParent);
        QFETCH(QStringList, expected);
        ListProtocol out;
        QCOMPARE(run(records, section, chosenParent, &out), expected);
        // Every entry must carry the call's organisation, form and section, not only the expected
        // texts.
        for (const ProtocolEntry &e : out.entries) {
            QCOMPARE(e.id, kOrg);
            QCOMPARE(e.formId, 227);
            QCOMPARE(e.sectionId, section);
        }
    }

    // The chosen parent defaults to kBranchParent, so a case runs as a branch unless it passes
    // kOrg. Only the section 3.5 cases use kOrg.
    static void add(const char *name, QVector<ControlRecord> records, QStringList expected,
                    int chosenParent = kBranchParent)
    {
        QTest::newRow(name) << records << chosenParent << expected;
    }

private slots:
    // Section 1.1 is id 1. In these expectations, a rule across several rows is reported with row
    // 0, and a rule within one row is reported with that row's number.
    void section11_data()
    {
        columns();
        // Row 03 and the other summand rows are absent, and each one is written as a bare 0 in the
        // sum.
        add("only row 01: the sum shows one 0 per absent row", {row(1, 1, {{3, 10}})},
            {line(0, "Строка 01 графа 3 = Сумме строк (02+03+07+08+09) графы 3", "10,0 = 0+0+0+0+0")});
        // Both sides are compared after rounding to tenths: 5.04 becomes 5.0, and 5.05, stored
        // below, also becomes 5.0, so 5.0 >= 5.0 holds.
        add("5.04 >= 5.05 holds after rounding", {row(1, 1, {{3, 5.04}}), row(1, 3, {{3, 5.04}, {4, 5.05}})}, {});
        // 5.06 rounds to 5.1, and the values text shows the rounded 5,0 >= 5,1.
        add("5.04 >= 5.06 fails", {row(1, 1, {{3, 5.04}}), row(1, 3, {{3, 5.04}, {4, 5.06}})},
            {line(3, "Графа 3 строка 03 >=  Графа 4 строка 03", "5,0 >= 5,1")});
        // Absent row 05 counts as 0. 0.04 rounds to 0.0, so the rule holds, while 0.06 rounds to
        // 0.1 and fails.
        add("fixed rows: absent left side against a value that rounds to 0", {row(1, 6, {{3, 0.04}})}, {});
        add("fixed rows: absent left side against a value that rounds above 0", {row(1, 6, {{3, 0.06}})},
            {line(0, "Графа 3 строка 05 >= Графа 3 строка 06", "0,0 >= 0,1")});
        // The expected order is the within-row rule for each present row first, then the rules of
        // column 3, then those of column 4. An absent left side is written 0,0, while absent
        // summands are written 0.
        add("row loop, then column 3, then column 4",
            {row(1, 3, {{3, 1}, {4, 2}}), row(1, 5, {{3, 1}, {4, 2.5}}), row(1, 6, {{3, 3}, {4, 3}})},
            {line(3, "Графа 3 строка 03 >=  Графа 4 строка 03", "1,0 >= 2,0"),
             line(5, "Графа 3 строка 05 >=  Графа 4 строка 05", "1,0 >= 2,5"),
             line(0, "Строка 01 графа 3 = Сумме строк (02+03+07+08+09) графы 3", "0,0 = 0+1,0+0+0+0"),
             line(0, "Графа 3 строка 05 >= Графа 3 строка 06", "1,0 >= 3,0"),
             line(0, "Строка 03 графа 4 >= Сумме строк (04+05) графы 4", "2,0 >= 0+2,5"),
             line(0, "Графа 4 строка 05 >= Графа 4 строка 06", "2,5 >= 3,0")});
    }
    void section11() { check(1); }

    // Section 1.2 is id 2, a list of buildings where each record is one building.
    void section12_data()
    {
        columns();
        const QString a = QStringLiteral("Корпус А");
        add("valid buildings", {building(1, a, 1, 2, 1, 1990, 2010, 4), building(2, "Общежитие", 2, 2, 2, 1600, 0, 6)},
            {});
        // Code 6 in column 8 is rejected for a row-01 building but accepted for the row-02
        // building in the first case.
        add("academic building with code 6", {building(1, a, 1, 2, 1, 1990, 0, 6)},
            {line(1, "Графа 8 строка 01 (Корпус А) - проставляется код от 1 до 6",
                  "Графа 8 строка 01 (Корпус А) = 6")});
        add("dormitory with code 3", {building(2, "Общежитие", 1, 1, 1, 1980, 0, 3)},
            {line(2, "Графа 8 строка 02 (Общежитие) - проставляется код 5 или код 6",
                  "Графа 8 строка 02 (Общежитие) = 3")});
        // A repair year of 0 in column 7 skips the rule that compares it with column 6.
        add("no repair year: rule 7 skipped", {building(1, a, 1, 1, 1, 2000, 0, 1)}, {});
        // The years are written without decimals: 2000 <= 1990.
        add("repair before construction", {building(1, a, 1, 1, 1, 2000, 1990, 1)},
            {line(1, "Графа 6 строка 01 (Корпус А) <=  Графа 7 строка 01 (Корпус А)", "2000 <= 1990")});
        // A code stored as 1.04 in column 3 still passes the check for code 1.
        add("code stored as 1.04 passes", {building(1, a, 1.04, 1, 1, 2000, 0, 1)}, {});
        // A building of zeros fails the checks for columns 3, 4, 5, 6 and 8 in that order. Column
        // 7 gives no entry because its rule is skipped when column 7 is 0.
        add("empty building: rules in order", {building(1, a, 0, 0, 0, 0, 0, 0)},
            {line(1, "Графа 3 строка 01 (Корпус А) - проставляется код 1-да или код 2-нет",
                  "Графа 3 строка 01 (Корпус А) = 0"),
             line(1, "Графа 4 строка 01 (Корпус А) - проставляется код 1-да или код 2-нет",
                  "Графа 4 строка 01 (Корпус А) = 0"),
             line(1, "Графа 5 строка 01 (Корпус А) - проставляется код 1-да или код 2-нет",
                  "Графа 5 строка 01 (Корпус А) = 0"),
             line(1, "Графа 6 строка 01 (Корпус А) - Год первоначального ввода в эксплуатацию",
                  "Графа 6 строка 01 (Корпус А) = 0"),
             line(1, "Графа 8 строка 01 (Корпус А) - проставляется код от 1 до 6",
                  "Графа 8 строка 01 (Корпус А) = 0")});
        // The expected order puts both row-01 buildings before the row-02 one, and lists the third
        // record before the second.
        add("buildings in data set order",
            {building(2, "Общежитие", 1, 1, 1, 1980, 0, 3), building(1, "Корпус Б", 1, 1, 1, 1980, 0, 6),
             building(1, "корпус а", 1, 1, 1, 1980, 0, 6)},
            {line(1, "Графа 8 строка 01 (корпус а) - проставляется код от 1 до 6", "Графа 8 строка 01 (корпус а) = 6"),
             line(1, "Графа 8 строка 01 (Корпус Б) - проставляется код от 1 до 6", "Графа 8 строка 01 (Корпус Б) = 6"),
             line(2, "Графа 8 строка 02 (Общежитие) - проставляется код 5 или код 6",
                  "Графа 8 строка 02 (Общежитие) = 3")});
        // Records of other sections give no entries for id 2.
        add("no buildings", {row(1, 1, {{3, 0}}), row(3, 1, {{3, 0}})}, {});
    }
    void section12() { check(2); }

    // Section 1.3 is id 3. Its values are written without decimals.
    void section13_data()
    {
        columns();
        // Rule 1 checks columns 3 and 7 but not column 8, so a total in column 8 with no rows
        // below it gives nothing.
        add("column 8 is not summed by rule 1",
            {row(3, 1, {{3, 5}, {8, 5}, {9, 5}}), row(3, 2, {{3, 5}, {9, 5}}), row(3, 3, {{3, 5}, {9, 5}})}, {});
        add("column 7 is",
            {row(3, 1, {{3, 5}, {7, 5}, {9, 5}}), row(3, 2, {{3, 5}, {9, 5}}), row(3, 3, {{3, 5}, {9, 5}})},
            {line(0, "Строка 01 графа 7 = Сумме строк (02+09+12) графы 7", "5 = 0+0+0")});
        // Each summand is rounded before adding: 1.04 + 1.04 becomes 1.0 + 1.0 = 2.0, which equals
        // 2.0. A sum rounded only once would be 2.08, which gives 2.1 and would fail here.
        add("rule 8 rounds each summand: 2.0 holds",
            {row(3, 1, {{3, 2.0}, {9, 1.04}, {10, 1.04}}), row(3, 12, {{3, 2.0}, {9, 1.04}, {10, 1.04}})}, {});
        // 2.1 against 2.0 fails even though the text shows both as 2, because the text has no
        // decimals. Rows 1 and 12 are each reported under their own row number.
        add("rule 8 rounds each summand: 2.1 fails",
            {row(3, 1, {{3, 2.1}, {9, 1.04}, {10, 1.04}}), row(3, 12, {{3, 2.1}, {9, 1.04}, {10, 1.04}})},
            {line(1, "Графа 3 строка 1 = Сумме граф (9+10+11+12) строки 1", "2 = 1+1+0+0"),
             line(12, "Графа 3 строка 12 = Сумме граф (9+10+11+12) строки 12", "2 = 1+1+0+0")});
        // Rule 9 keeps hundredths: 0.34 >= 0.35 fails and is written with two decimals.
        add("rule 9 compares hundredths", {row(3, 13, {{3, 0.34}}), row(3, 14, {{3, 0.35}})},
            {line(0, "Строка 13 графа 3 >= Сумме строк (14+15) графы 3", "0,34 >= 0,35+0")});
        // The expected order is rule 1 for columns 3 and 5, then the within-row rules for row 1,
        // then the comparison of rows 17 and 18.
        add("order of the blocks", {row(3, 1, {{3, 1}, {5, 3}}), row(3, 18, {{3, 1}})},
            {line(0, "Строка 01 графа 3 = Сумме строк (02+09+12) графы 3", "1 = 0+0+0"),
             line(0, "Строка 01 графа 5 = Сумме строк (02+09+12) графы 5", "3 = 0+0+0"),
             line(1, "Графа 3 строка 1 >= графа  5 строка 1", "1 >= 3"),
             line(1, "Графа 3 строка 1 = Сумме граф (9+10+11+12) строки 1", "1 = 0+0+0+0"),
             line(0, "Cтрока 17 >= строка 18", "0 >= 1")}); // Latin C
    }
    void section13() { check(3); }

    // Section 1.4 is id 4.
    void section14_data()
    {
        columns();
        add("absent row 01 counts as 0", {row(4, 2, {{3, 4}})},
            {line(0, "Графа 3 строка 01 >= графа 3 строка 02", "0 >= 4")});
        // All rules for column 5 come before any rule for column 8: column 5 fails 1 >= 2 between
        // rows 02 and 04, and column 8 fails between rows 01 and 02.
        add("rules 1 to 3 for one column, then the next",
            {row(4, 1, {{5, 1}, {8, 1}}), row(4, 2, {{5, 1}, {8, 2}}), row(4, 4, {{5, 2}})},
            {line(0, "Графа 5 строка 02 >= графа 5 строка 04", "1 >= 2"),
             line(0, "Графа 8 строка 01 >= графа 8 строка 02", "1 >= 2")});
    }
    void section14() { check(4); }

    void section15_data()
    {
        columns();
        // Section 1.5 is id 5, and only column 4 is compared across rows.
        add("column 4", {row(5, 1, {{4, 1}}), row(5, 2, {{4, 2}})},
            {line(0, "Графа 4 строка 01 >= графа 4 строка 02", "1 >= 2")});
        add("column 5 is not checked", {row(5, 2, {{5, 2}})}, {});
    }
    void section15() { check(5); }

    // Section 2.1 is id 6. Each of rows 01 to 07 has 3 in column 3 and 5 in column 4, so each
    // fails its within-row rule. The values text of those entries joins the two values with " = ".
    void section21_data()
    {
        columns();
        QVector<ControlRecord> rows;
        QStringList expected;
        for (int r = 1; r <= 7; ++r) {
            rows << row(6, r, {{3, 3}, {4, 5}});
            expected << line(r, QStringLiteral("Графа 3 строка 0%1 >=  Графа 4 строка 0%1").arg(r), "3 = 5");
        }
        // The cross-row rules follow after all the row entries: 3 >= 3+3 and 5 >= 5+5 both fail.
        expected << line(0, "Строка 01 графа 3 >= Сумме строк (02+03) графы 3", "3 >= 3+3")
                 << line(0, "Строка 01 графа 4 >= Сумме строк (02+03) графы 4", "5 >= 5+5");
        add("rows 01 to 07 with column 3 below column 4", rows, expected);
        // Column 3 (2) against column 4 (1) holds, so only the rule of column 4 against column 5
        // is reported.
        add("rule 2 joins with \" = \"", {row(6, 1, {{3, 2}, {4, 1}, {5, 2}})},
            {line(1, "Графа 4 строка 01 >=  Графа 5 строка 01", "1 = 2")});
        // Absent row 08 counts as 0 against 1 in row 09.
        add("rows 08 and 09", {row(6, 9, {{3, 1}})}, {line(0, "Графа 3 строка 08 >= графа 3 строка 09", "0 >= 1")});
    }
    void section21() { check(6); }

    // Section 2.2 is id 7. Codes must be 1 or 2, so 0 and 3 are reported.
    void section22_data()
    {
        columns();
        add("row 09 has no column 4 check", {row(7, 9, {{3, 1}, {4, 7}})}, {});
        add("column 4 code", {row(7, 1, {{3, 1}, {4, 3}})},
            {line(1, "Графа 4 строка 01 - проставляется код 1-да или код 2-нет", "Графа 4 строка 01 = 3")});
        add("two-digit row", {row(7, 10, {{3, 0}, {4, 1}})},
            {line(10, "Графа 3 строка 10 - проставляется код 1-да или код 2-нет", "Графа 3 строка 10 = 0")});
        // Rows are visited by row number, not by record order: row 02 comes first, with both of
        // its columns, then row 03. The unlisted columns of row 02 are read as 0.
        add("both columns of a row, then the next row", {row(7, 3, {{3, 2}, {4, 0}}), row(7, 2, {})},
            {line(2, "Графа 3 строка 02 - проставляется код 1-да или код 2-нет", "Графа 3 строка 02 = 0"),
             line(2, "Графа 4 строка 02 - проставляется код 1-да или код 2-нет", "Графа 4 строка 02 = 0"),
             line(3, "Графа 4 строка 03 - проставляется код 1-да или код 2-нет", "Графа 4 строка 03 = 0")});
        add("row 13 is not checked", {row(7, 13, {})}, {});
    }
    void section22() { check(7); }

    // Section 2.3 is id 8. Its rules depend on section 2.1 (id 6), row 05, column 3.
    void section23_data()
    {
        columns();
        const QString noAccess =
            QStringLiteral(" - должен быть проставлен код 0, т.к. Раздел 2.1 строка 05 графа 03 = 0");
        // Without that row in the data, no rule of id 8 runs, so the codes of 9 are not reported.
        add("without row 05 of 2.1 nothing runs", {row(8, 1, {{3, 9}}), row(8, 2, {{3, 9}})}, {});
        add("no access: codes must be 0", {row(6, 5, {{3, 0}}), row(8, 2, {{3, 4}})},
            {line(2, "Графа 3 строка 02" + noAccess, "Графа 3 строка 02 = 4")});
        // 0.04 in that row rounds to 0 and counts as no access, like an exact 0.
        add("a value that rounds to 0 means no access", {row(6, 5, {{3, 0.04}}), row(8, 1, {{3, 3}})},
            {line(1, "Графа 3 строка 01" + noAccess, "Графа 3 строка 01 = 3")});
        // With access, row 01 takes codes 1 to 7 and rows 02 to 04 take 1 to 8. So 8 fails only in
        // row 01, and 0 fails in row 03.
        add("access: row 01 up to 7, rows 02 to 04 up to 8",
            {row(6, 5, {{3, 1}}), row(8, 1, {{3, 8}}), row(8, 2, {{3, 8}}), row(8, 3, {{3, 0}}), row(8, 4, {{3, 8}})},
            {line(1, "Графа 3 строка 01 - проставляется код от 1 до 7", "Графа 3 строка 01 = 8"),
             line(3, "Графа 3 строка 03 - проставляется код от 1 до 8", "Графа 3 строка 03 = 0")});
    }
    void section23() { check(8); }

    // Section 2.4 is id 9.
    void section24_data()
    {
        columns();
        add("row 05 with 0", {row(9, 5, {{3, 0}})},
            {line(5, "Графа 3 строка 05 - проставляется код 1-да или код 2-нет", "Графа 3 строка 05 = 0")});
        // Absent rows give no entries here, row 04 holds a valid code, and row 12 is not checked.
        add("absent rows and row 12 give nothing", {row(9, 4, {{3, 1}}), row(9, 12, {{3, 5}})}, {});
    }
    void section24() { check(9); }

    void section25_data()
    {
        columns();
        QStringList expected;
        for (int k = 3; k <= 7; ++k)
            expected << line(1, QStringLiteral("Графа %1 строка 01 - проставляется код 1-да или код 2-нет").arg(k),
                             QStringLiteral("Графа %1 строка 01 = 0").arg(k));
        // Section 2.5 is id 10. A row 01 with no listed columns fails the code check in each of
        // columns 3 to 7, reported in column order.
        add("row 01 of zeros: five entries in column order", {row(10, 1, {})}, expected);
    }
    void section25() { check(10); }

    // Section 2.6 is id 11.
    void section26_data()
    {
        columns();
        add("rule 1 looks at row 01 only", {row(11, 2, {{6, 1}, {7, 2}})}, {});
        add("row 01 written without leading zero", {row(11, 1, {{6, 1}, {7, 2}})},
            {line(1, "Графа 6 строка 1 >= графа 7 строка 1", "1 >= 2")});
        // The sum covers rows 08 to 11. The absent rows 10 and 11 count as 0, and the values are
        // written without decimals.
        add("sum of rows 08 to 11", {row(11, 1, {{3, 5}}), row(11, 8, {{3, 2}}), row(11, 9, {{3, 2}})},
            {line(0, "Строка 01 графа 3 = Сумме строк (08+09+10+11) графы 3", "5 = 2+2+0+0")});
    }
    void section26() { check(11); }

    void section27_data()
    {
        columns();
        // Section 2.7 is id 12. Row 01 holds 5 yet gives no entry, while row 09 must hold 1 or 2.
        add("rows 01 to 08 are not code-checked; row 09 is", {row(12, 1, {{3, 5}}), row(12, 9, {{3, 3}})},
            {line(9, "Графа 3 строка 09 - проставляется код 1-да или код 2-нет", "Графа 3 строка 09 = 3")});
        add("rows 04 and 05", {row(12, 5, {{3, 1}})}, {line(0, "Графа 3 строка 04 >= графа 3 строка 05", "0 >= 1")});
    }
    void section27() { check(12); }

    // Section 3.1 is id 13. Rows 01 to 03 each hold c3 in column 3 and 1.04 in columns 4, 12 and
    // 13.
    void section31_data()
    {
        columns();
        auto rows = [](double c3) {
            QVector<ControlRecord> out;
            for (int r = 1; r <= 3; ++r)
                out << row(13, r, {{3, c3}, {4, 1.04}, {12, 1.04}, {13, 1.04}});
            return out;
        };
        // Here the raw sum 3.12 is rounded once to 3.1, so 3.1 holds. Rounding each summand first
        // would give 3.0.
        add("raw sum 3.12 rounds once to 3.1", rows(3.1), {});
        QStringList expected;
        for (int r = 1; r <= 3; ++r)
            expected << line(r, QStringLiteral("Графа 3 строка %1 =  Сумме граф (4+12+13) строки %1").arg(r),
                             "3,0 = 1,0+1,0+1,0");
        // 3.0 fails against the rounded raw sum 3.1, even though the text writes each summand as
        // 1,0.
        add("3.0 against the raw sum 3.12", rows(3.0), expected);
        // Only column 3 is compared: absent row 02 counts as 0,0 against 5,0, and column 4's 5
        // gives nothing.
        add("rule 5 for column 3 only", {row(13, 12, {{3, 5}, {4, 5}})},
            {line(0, "Графа 3 строка 02 >= Cтрока 12", "0,0 >= 5,0")}); // Latin C
    }
    void section31() { check(13); }

    void section32_data()
    {
        columns();
        // Section 3.2 is id 14. 1.6 is written 2 because the text has no decimals, yet it fails
        // the check for code 1 or 2.
        add("row 20 code, pattern 0", {row(14, 20, {{3, 1.6}})},
            {line(20, "Графа 3 строка 20 - проставляется код 1-да или код 2-нет", "Графа 3 строка 20 = 2")});
        // Row 21 is read by rule 8 in column 3 only, so column 4's 2 gives no entry.
        add("row 21 read by rule 8 in column 3 only", {row(14, 21, {{3, 2}, {4, 2}})},
            {line(0, "Графа 3 строка 01 >= Cтрока 21", "0,0 >= 2,0")}); // Latin C
        // The within-row rule for row 19 comes before the column sums for columns 3 and 4.
        add("row loop before column loop", {row(14, 19, {{3, 1}, {4, 2}})},
            {line(19, "Графа 3 строка 19 >= графа 4 строка 19", "1,0 >= 2,0"),
             line(0, "Строка 15 графа 3 = Сумме строк (16+17+18+19) графы 3", "0,0 = 0+0+0+1,0"),
             line(0, "Строка 15 графа 4 = Сумме строк (16+17+18+19) графы 4", "0,0 = 0+0+0+2,0")});
    }
    void section32() { check(14); }

    void section33_data()
    {
        columns();
        // Section 3.3 is id 15. 0.04 rounds to 0, so column 3 counts as zero while column 5 holds
        // 12. The rule that both are zero or neither is zero then fails in rows 1 and 2.
        add("0.04 counts as 0 against 12",
            {row(15, 1, {{3, 0.04}, {5, 12}, {8, 12}}), row(15, 2, {{3, 0.04}, {5, 12}, {8, 12}})},
            {line(1, "графа 3 строка 1 = 0 тогда и только тогда, когда графа 5 строка 1 = 0",
                  "графа 3 строка 1 = 0,0; графа 5 строка 1 = 12,0"),
             line(2, "графа 3 строка 2 = 0 тогда и только тогда, когда графа 5 строка 2 = 0",
                  "графа 3 строка 2 = 0,0; графа 5 строка 2 = 12,0")});
        // 0.05 is stored above 0.05 and rounds to 0.1, which is nonzero, so both columns are
        // nonzero and nothing is reported.
        add("0.05 stored above rounds to 0.1",
            {row(15, 1, {{3, 0.05}, {5, 12}, {8, 12}}), row(15, 2, {{3, 0.05}, {5, 12}, {8, 12}})}, {});
        QStringList expected;
        for (int k : {3, 5, 8})
            expected << line(
                0,
                QStringLiteral("Строка 01 графа %1 = Сумме строк (02+03+04+05+06+07+08+09+10+13+16) графы %1").arg(k),
                "100,0 = 0+60,0+0+0+0+0+0+0+0+0+0");
        // Row 01's 100 against an eleven-row sum where only row 03 (60) is present fails in
        // columns 3, 5 and 8.
        add("sum of eleven rows with one present",
            {row(15, 1, {{3, 100}, {5, 100}, {8, 100}}), row(15, 3, {{3, 60}, {5, 60}, {8, 60}})}, expected);
    }
    void section33() { check(15); }

    void table341_data()
    {
        columns();
        // Section 3.4.1 is id 16. In rule 28, absent row 01 is written 0,0 and each absent summand
        // row as 0.
        add("absent rows count as 0 in rule 28", {row(16, 2, {{3, 5}})},
            {line(0, "Строка 01 графа 3 = Сумме строк (02+04+05+06+07+08+09+10+11) графы 3",
                  "0,0 = 5,0+0+0+0+0+0+0+0+0")});
        // Row 01 sums columns 5, 7, 9 and 11 and is written 01. Row 2 sums only 5, 7 and 9 and is
        // written 2. Absent summand columns are written 0,0 here.
        add("row 01 written rr, row 2 written r", {row(16, 1, {{3, 1}, {5, 2}}), row(16, 2, {{3, 1}, {5, 2}})},
            {line(1, "Графа 3 строка 01 >=  Сумме граф (5+7+9+11) строки 01", "1,0 >= 2,0+0,0+0,0+0,0"),
             line(2, "Графа 3 строка 2 >=  Сумме граф (5+7+9) строки 2", "1,0 >= 2,0+0,0+0,0")});
        add("row 06 written rr", {row(16, 1, {{3, 1}, {5, 2}}), row(16, 6, {{3, 1}, {5, 2}})},
            {line(1, "Графа 3 строка 01 >=  Сумме граф (5+7+9+11) строки 01", "1,0 >= 2,0+0,0+0,0+0,0"),
             line(6, "Графа 3 строка 06 >=  Сумме граф (5+7+9+11) строки 06", "1,0 >= 2,0+0,0+0,0+0,0")});
        // Rows 01 and 02 hold 20 in the listed columns, so the other rules give nothing, and only
        // row 3's column 3 against column 4 (10.0) is tested.
        auto row3 = [](double c3) {
            const Cells totals{{3, 20}, {4, 20}, {9, 20}, {10, 20}};
            return QVector<ControlRecord>{row(16, 1, totals), row(16, 2, totals),
                                          row(16, 3, {{3, c3}, {4, 10.0}, {9, c3}, {10, c3}})};
        };
        // 10.04 rounds to 10.0 and holds, while 10.06 rounds to 10.1 and fails.
        add("row 3: 10.04 = 10.0 after rounding", row3(10.04), {});
        add("row 3: 10.06 = 10.0 fails", row3(10.06), {line(3, "Графа 3 строка 3 = графа 4 строка 3", "10,1 = 10,0")});
        QVector<ControlRecord> zeros;
        for (int r = 1; r <= 12; ++r)
            zeros << row(16, r, {});
        // Twelve rows of zeros pass every rule of this section.
        add("all values 0", zeros, {});
    }
    void table341() { check(16); }

    // Section 3.4.2 is id 17. Its rules read records of both id 16 and id 17.
    void table342_data()
    {
        columns();
        // Row 01 of 3.4.2 must not exceed the sum of its rows: 5 <= 7 holds and 8 <= 7 fails. The
        // id 16 records are identical, so the comparisons between the two sections stay quiet.
        add("row 01 below its upper bound",
            {row(16, 1, {{3, 5}}), row(16, 2, {{3, 7}}), row(17, 1, {{3, 5}}), row(17, 2, {{3, 7}})}, {});
        add("row 01 above its upper bound",
            {row(16, 1, {{3, 8}}), row(16, 2, {{3, 7}}), row(17, 1, {{3, 8}}), row(17, 2, {{3, 7}})},
            {line(0, "Строка 01 графа 3 <= Сумме строк (02+04+05+06+07+08+09+10+11) графы 3",
                  "8,0 <= 7,0+0+0+0+0+0+0+0+0")});
        // %1 is the column and %2 the two-digit row.
        const QString both = QStringLiteral(
            "Раздел 3.4.1 графа %1 строка %2 = 0.0 тогда и только тогда, когда Раздел 3.4.2  графа %1 строка %2 = 0.0");
        // An absent 3.4.2 row counts as 0,0 against 2,5 in 3.4.1.
        add("3.4.2 row absent", {row(16, 4, {{6, 2.5}})},
            {line(0, both.arg(6).arg("04"),
                  "Раздел 3.4.1 графа 6 строка 04 = 2,5; Раздел 3.4.2 графа 6 строка 04 = 0,0")});
        // 0.04 rounds to zero and matches the absent 3.4.2 row, while 0.06 rounds to 0.1 and does
        // not.
        add("0.04 counts as 0", {row(16, 5, {{3, 0.04}})}, {});
        add("0.06 does not", {row(16, 5, {{3, 0.06}})},
            {line(0, both.arg(3).arg("05"),
                  "Раздел 3.4.1 графа 3 строка 05 = 0,1; Раздел 3.4.2 графа 3 строка 05 = 0,0")});
        add("row 11 is never compared", {row(16, 11, {{3, 3}})}, {});
        // Only whether a value is zero matters, not its size: 2.5 against 100 gives nothing.
        add("both non-zero, any size", {row(16, 4, {{3, 2.5}}), row(17, 4, {{3, 100}})}, {});
        // The loop runs over columns on the outside and rows on the inside, so column 3 row 12 is
        // reported before column 4 row 01.
        add("columns outer, rows inner", {row(16, 12, {{3, 1}}), row(16, 1, {{4, 1}})},
            {line(0, both.arg(3).arg("12"),
                  "Раздел 3.4.1 графа 3 строка 12 = 1,0; Раздел 3.4.2 графа 3 строка 12 = 0,0"),
             line(0, both.arg(4).arg("01"),
                  "Раздел 3.4.1 графа 4 строка 01 = 1,0; Раздел 3.4.2 графа 4 строка 01 = 0,0")});
    }
    void table342() { check(17); }

    // Section 3.5 is id 18.
    void section35_data()
    {
        columns();
        add("rows 2 to 4 carry no comparisons",
            {row(18, 1, {{3, 1}, {4, 1}, {5, 1}, {6, 1}}), row(18, 3, {{3, 1}, {4, 9}, {6, 1}})}, {});
        add("row 5 written without leading zero",
            {row(18, 5, {{3, 2}, {4, 3.5}, {5, 1}, {6, 1}}), row(18, 6, {{3, 2}, {6, 1}})},
            {line(5, "Графа 3 строка 5 >= графа 4 строка 5", "2 >= 3,5")});
        add("column 3 sums in pattern 0",
            {row(18, 1, {{3, 10}, {4, 1}, {5, 1}, {6, 2}}), row(18, 2, {{3, 4}, {6, 1}}), row(18, 3, {{3, 4}, {6, 1}})},
            {line(0, "Строка 01 графа 3 = Сумме строк (02+03+04) графы 3", "10 = 4+4+0")});
        // Row 07 column 3 is compared with section 1.4 (id 4), row 01, column 6: 12 >= 15 fails.
        add("against section 1.4",
            {row(18, 5, {{3, 12}, {4, 1}, {5, 1}, {6, 1}}), row(18, 7, {{3, 12}, {6, 1}}), row(4, 1, {{6, 15}})},
            {line(0, "Раздел 3.5 строка 07 графа 3 >= Раздел 1.4 строка 01 графа 6", "12 >= 15")});
        // The values text writes column 6 with one decimal and column 3 without, in one entry.
        add("column 6 against column 3, two patterns", {row(18, 1, {{3, 4}, {4, 1}, {5, 1}}), row(18, 2, {{3, 4}})},
            {line(1, "графа 6 строка 01 = 0 тогда и только тогда, когда графа 3 строка 01 = 0",
                  "графа 6 строка 01 = 0,0; графа 3 строка 01 = 4"),
             line(2, "графа 6 строка 02 = 0 тогда и только тогда, когда графа 3 строка 02 = 0",
                  "графа 6 строка 02 = 0,0; графа 3 строка 02 = 4")});

        // Column 6 holds 100 in rows 01 and 02. Section 3.1 has no records here.
        const QVector<ControlRecord> own{row(18, 1, {{3, 1}, {4, 1}, {5, 1}, {6, 100}}),
                                         row(18, 2, {{3, 1}, {6, 100}})};
        // With kOrg as the chosen parent, the organisation is a head. The section 3.1 rules then
        // run, and the empty columns 7+8 of 3.1 count as 0,0 against 100.
        add("head organisation: section 3.1 empty against 100", own,
            {line(0,
                  "Раздел 3.1 графа (7+8) строка 01 = 0 тогда и только тогда, когда Раздел 3.5 графа 6 строка 01 = 0",
                  "Раздел 3.1 графа (7+8) строка 01 = 0,0; Раздел 3.5 графа 6 строка 01 = 100,0")},
            kOrg);
        // The same records as a branch give no entries.
        add("a branch never gets the section 3.1 rules", own, {}, kBranchParent);
        // 0.04 + 0.03 is added unrounded to 0.07, which rounds to 0.1 and is nonzero. Rounding
        // each value first would give 0.0 and would fail.
        add("0.04 + 0.03 is added raw and rounds to 0.1",
            own + QVector<ControlRecord>{row(13, 1, {{7, 0.04}, {8, 0.03}})}, {}, kOrg);
        // Section 3.1 column 11 holds 2 against an absent 3.5 row 10, column 6.
        add("rule 18", {row(13, 1, {{11, 2}})},
            {line(0, "Раздел 3.1 графа 11 строка 01 = 0 тогда и только тогда, когда Раздел 3.5 графа 6 строка 10 = 0",
                  "Раздел 3.1 графа 11 строка 01 = 2,0; Раздел 3.5 графа 6 строка 10 = 0,0")},
            kOrg);
    }
    void section35() { check(18); }

    void sectionsOutsideTheFormDoNothing_data()
    {
        QTest::addColumn<int>("section");
        QTest::newRow("0") << 0;
        QTest::newRow("19") << 19;
        QTest::newRow("-1") << -1;
    }
    void sectionsOutsideTheFormDoNothing()
    {
        QFETCH(int, section);
        // Ids 0, 19 and -1 give no entries, even with data in sections 1 and 9.
        QCOMPARE(run({row(1, 1, {{3, 10}}), row(9, 5, {})}, section, kOrg), QStringList());
    }

    void aSecondCallAppendsTheSameEntriesAgain()
    {
        ListProtocol out;
        const ControlDataSet data({row(1, 1, {{3, 10}})});
        // A second call on the same protocol appends the same entry again rather than replacing
        // the first.
        Proverka(data, QString::number(kOrg), 227, 1, kOrg, out);
        Proverka(data, QString::number(kOrg), 227, 1, kOrg, out);
        QCOMPARE(out.entries.size(), 2);
        // Comparing whole entries needs ProtocolEntry's equality operator.
        QCOMPARE(out.entries[0], out.entries[1]);
    }

    // The run over sections 0..19 of one organisation: entries come section
    // by section, each with its own section id.
    void wholeRunInSectionOrder()
    {
        const ControlDataSet data(
            {row(1, 1, {{3, 10}}), row(8, 1, {{3, 9}}), row(9, 5, {}), row(16, 4, {{6, 2.5}}), row(13, 1, {{11, 2}})});
        ListProtocol out;
        // One call per id into one protocol. Ids without rules or data add nothing.
        for (int section = 0; section <= 19; ++section)
            Proverka(data, QString::number(kOrg), 227, section, kOrg, out);
        QStringList got;
        for (const ProtocolEntry &e : out.entries)
            got << QStringLiteral("%1/%2").arg(e.sectionId).arg(e.strk);
        // 1.1 rule 2; 2.3 skipped (no row 05 of 2.1); 2.4 row 05; 3.1 rule 2
        // on row 1, then rule 3 in column 11; 3.4.1 rules 9 and 11 on row 4,
        // then rule 29 in column 6; 3.4.2 rule 31; 3.5 rule 18.
        QCOMPARE(got, (QStringList{"1/0", "9/5", "13/1", "13/0", "16/4", "16/4", "16/0", "17/0", "18/0"}));
    }
    // Texts are filled from templates taken apart once; what is not a known
    // template field, and a building name that looks like one, is written as it is.
    void templateFilling_data()
    {
        // The record is a section 1.2 building at buildingRow, with 5 in column 3, and its name
        // itself contains {L}.
        QTest::addColumn<int>("buildingRow");
        QTest::addColumn<QString>("tpl");
        QTest::addColumn<QString>("expected");
        // {k} is 0 because the building loop has no column.
        QTest::newRow("row, two-digit row, column") << 3 << "Строка {r}/{rr} графа {k}"
                                                    << "Строка 3/03 графа 0";
        // Fields with no text between them are each replaced: {r} gives 3, {rr} gives 03, and {L}
        // gives 5, the column-3 value.
        QTest::newRow("adjacent template fields") << 3 << "{r}{rr}{L}"
                                                  << "3035";
        // {R} is replaced with nothing here, while the unknown {x} stays as written.
        QTest::newRow("unknown name") << 3 << "{x} и {R}"
                                      << "{x} и ";
        QTest::newRow("brace before a template field") << 3 << "{{r}"
                                                       << "{3";
        QTest::newRow("brace never closed") << 3 << "итог {r"
                                            << "итог {r";
        QTest::newRow("closing brace first") << 3 << "}{"
                                             << "}{";
        // The name put in by {b} is not filled again, so its {L} stays.
        QTest::newRow("building named like a template field") << 3 << "{b} = {L}"
                                                              << "Корпус {L} = 5";
        QTest::newRow("no template fields") << 3 << "Текст"
                                            << "Текст";
        QTest::newRow("empty") << 3 << ""
                               << "";
        QTest::newRow("two-digit rows") << 12 << "{rr}"
                                        << "12";
        // {rr} leaves rows of more than two digits whole. Many fields with long numbers make the
        // text grow well past the template.
        QTest::newRow("many large row numbers") << 1000 << "{r} {rr} {r} {rr} {r} {k}"
                                                << "1000 1000 1000 1000 1000 0";
    }
    void templateFilling()
    {
        QFETCH(int, buildingRow);
        QFETCH(QString, tpl);
        QFETCH(QString, expected);
        ControlRecord rec = row(2, buildingRow, {{3, 5}});
        rec.empty = QStringLiteral("Корпус {L}");
        const ControlDataSet data({rec});
        ListProtocol out;
        // The fields are the data, organisation, form, section 2, chosen parent and protocol.
        const rules::Context ctx{data, kOrg, 227, 2, kOrg, out};
        // Column 3 holds 5, outside {1}, so the rule fails once, and tpl is both the rule text and
        // the values text.
        rules::run(ctx, 0, {rules::buildingLoop({rules::in(rules::c(3), {1}, tpl, tpl)})});
        QCOMPARE(out.entries.size(), 1);
        QCOMPARE(out.entries[0].strk, buildingRow);
        QCOMPARE(out.entries[0].name, expected);
        QCOMPARE(out.entries[0].err, expected);
    }

    // A sum of many rows writes every summand, whichever way each number is
    // written, and the text is cut at the 255 characters a protocol keeps.
    void longSumTexts()
    {
        QVector<ControlRecord> records;
        QStringList summands;
        for (int r = 1; r <= 60; ++r) {
            const double v = r % 2 ? r * 1000.5 : r + 0.25; // the second kind needs rounding
            records.append(row(9, r, {{3, v}}));
            summands << mechanics::number(v, 1);
        }
        const ControlDataSet data(records);
        ListProtocol out;
        const rules::Context ctx{data, kOrg, 227, 9, kOrg, out};
        // The sum of 60 positive rows never equals 0, so the rule fails exactly once with the name
        // S.
        rules::run(ctx, 1,
                   {rules::columnLoop({3}, {rules::eq(rules::rowSum(rules::range(1, 60)), rules::value(0), "S")})});
        QCOMPARE(out.entries.size(), 1);
        // The full text is each summand from number() with one decimal, joined by +, then " =
        // 0,0".
        const QString full = summands.join(QLatin1Char('+')) + QStringLiteral(" = 0,0");
        // The text must be longer than 255 characters, or cutting it would not be tested at all.
        QVERIFY(full.size() > 255);
        QCOMPARE(out.entries[0].err, full.left(255));
        QCOMPARE(out.entries[0].name, QStringLiteral("S"));
    }
};

QTEST_APPLESS_MAIN(TestProverka)
#include "tst_proverka.moc"
