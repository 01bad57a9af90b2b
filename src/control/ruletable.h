#pragma once

#include "control/rules.h"

#include <QString>
#include <QVector>

// The shapes the control ratios share, so that a section's catalogue is a
// table that reads like the list of its ratios, and the interpreter that
// runs such a table.
namespace zorbis::rules {

// One value of a ratio. 0 means "the one the loop stands at": the section
// being checked, the loop's row, the loop's column.
struct Term
{
    int section = 0;
    int row = 0;
    int col = 0;
};

// One side of a ratio: a value or a sum, and how it is written.
struct Operand
{
    enum class Text {
        Single, // F(value); an absent row writes F(0)
        Each,   // every summand, joined by "+"; an absent row writes "0"
        Total,  // F(sum)
    };
    QVector<Term> terms;
    Text text = Text::Single;
    bool roundEach = false; // each summand rounded before adding
    int decimals = -1;      // -1: the rule's pattern
    double constant = 0;    // the value when terms is empty
};

// Operands in the notation of the rule tables.
Operand c(int col);                                         // column of the loop's row
Operand colSum(QVector<int> cols);                          // c9 + c10 + ..., each written
Operand r(int row);                                         // row of the loop's column
Operand rowSum(QVector<int> rows);                          // S(r02, r03, ...)
Operand cell(int section, int row, int col);                // r01 c5 of another section
Operand cellTotal(int section, int row, QVector<int> cols); // (r01 c7 + r01 c8) of 3.1, written as one sum
Operand cellAt(int section);                                // loop row and column of another section
Operand value(double constant);                             // a fixed bound such as the year 1600
Operand withDecimals(Operand o, int decimals);              // F0 beside F in one rule
Operand roundedEach(Operand o);                             // each summand rounded before adding

enum class Check { Ge, Le, Eq, In, Iff };

using Guard = bool (*)(const ControlRecord &row);

// A finding's text as the tables write it, taken apart once into the text
// written as it is and the placeholders, so that filling it for every
// organisation does not read the template again.
struct Template
{
    enum class Part { Text, Row, TwoDigitRow, Column, Building, Lhs, Rhs };
    struct Piece
    {
        Part part = Part::Text;
        QString text; // Part::Text only
    };

    Template() = default;
    Template(QString text); // NOLINT(google-explicit-constructor): the tables write templates as strings

    QString text;
    QVector<Piece> pieces;
    // Set when the text depends on nothing but the loop's row and column,
    // so that it is the same for every organisation; id tells templates
    // apart (a copy keeps it: its text is the same).
    bool byPositionOnly = false;
    quint64 id = 0;
};

// One ratio. Name and err are templates: {r} the row, {rr} the row in two
// digits, {k} the column, {b} the building, {L} and {R} the texts of the
// two operands.
struct Rule
{
    Check check = Check::Eq;
    Operand lhs;
    Operand rhs;
    QVector<int> codes;
    Template name;
    Template err;
    QVector<int> only; // rows or columns of the loop this rule runs for; empty: all
    Guard guard = nullptr;
    int decimals = -1; // -1: the section's pattern
    int scale = 10;    // 10 rounds to 0.1, 100 to 0.01

    Rule onlyFor(QVector<int> values) const;
    Rule when(Guard g) const;
    Rule withErr(QString text) const;
    Rule withPattern(int decimals) const;
    Rule toHundredths() const;
};

// "{L} >= {R}" and the like is the ERR unless the rule says otherwise.
Rule ge(Operand lhs, Operand rhs, QString name);
Rule le(Operand lhs, Operand rhs, QString name);
Rule eq(Operand lhs, Operand rhs, QString name);
Rule in(Operand value, QVector<int> codes, QString name, QString err);
Rule iff(Operand lhs, Operand rhs, QString name, QString err);

// The yes/no code check of a row loop: column col of row rr holds 1 or 2.
Rule yesNo(int col);

enum class Loop {
    Rows,          // STRK = row; an absent row is skipped; inner: columns per row
    Columns,       // STRK = 0; an absent row counts as 0
    ColumnsByRows, // columns outer, rows inner; STRK = 0; absent counts as 0
    Buildings,     // every record of the section in data set order; STRK = row
};

struct Block
{
    Loop loop = Loop::Columns;
    QVector<int> over;  // rows or columns (Buildings: unused)
    QVector<int> inner; // Rows: columns within each row; ColumnsByRows: rows within each column
    QVector<Rule> rules;
};

Block rowLoop(QVector<int> rows, QVector<Rule> rules);
Block rowsByColumns(QVector<int> rows, QVector<int> cols, QVector<Rule> rules);
Block columnLoop(QVector<int> cols, QVector<Rule> rules);
Block columnsByRows(QVector<int> cols, QVector<int> rows, QVector<Rule> rules);
Block buildingLoop(QVector<Rule> rules);

// from..to inclusive
QVector<int> range(int from, int to);

// A section's catalogue: its number pattern and its blocks, in order.
struct Catalogue
{
    int decimals = 0;
    QVector<Block> blocks;
};

// Runs blocks in order, appending a finding for every ratio that does not hold.
void run(const Context &ctx, int decimals, const QVector<Block> &blocks);
inline void run(const Context &ctx, const Catalogue &c) { run(ctx, c.decimals, c.blocks); }

// The catalogues, one source per group of sections.
const Catalogue &section11();
const Catalogue &section12();
const Catalogue &section13();
const Catalogue &section14();
const Catalogue &section15();
const Catalogue &section21();
const Catalogue &section22();
void section23(const Context &ctx);
const QVector<Block> &section23WithAccess();    // row 05 of 2.1 says there is Internet access
const QVector<Block> &section23WithoutAccess(); // it says there is none
const Catalogue &section24();
const Catalogue &section25();
const Catalogue &section26();
const Catalogue &section27();
const Catalogue &section31();
const Catalogue &section32();
const Catalogue &section33();
// Rules 1 to 26, the row loop that tables 3.4.1 and 3.4.2 share.
const Block &table34RowLoop();
const Catalogue &table341();
const Catalogue &table342();
void section35(const Context &ctx);
const QVector<Block> &section35Own();
const QVector<Block> &section35Head(); // the head organisation's only

} // namespace zorbis::rules
