/*
 * Builds control rules from operands written in the tables' notation and runs them, recording a
 * finding for each ratio that does not hold. A term's section, row or column left at 0 means the
 * one the loop stands on, and each block pairs a list of rows, columns or buildings with its
 * rules. run walks every block, filters rules by onlyFor and guards, and hands each position to
 * apply. apply compares both operands as rounded steps and writes texts only when the ratio fails.
 * Templates are parsed once into text and placeholder pieces; those naming only row and column are
 * cached per thread, and the rest are filled for each finding.
 */
#include "control/ruletable.h"

#include "control/mechanics.h"

#include <QVarLengthArray>
#include <algorithm>
#include <atomic>
#include <forward_list>

namespace zorbis::rules {

// ---- operands and rules in the tables' notation ----

Operand c(int col) { return {{Term{0, 0, col}}, Operand::Text::Single}; }

// Terms carry only a column, so in a row loop they read that column of the current row. The Each
// text lists every addend, joined by '+'.
Operand colSum(QVector<int> cols)
{
    Operand o{{}, Operand::Text::Each};
    for (int k : cols)
        o.terms.append(Term{0, 0, k});
    return o;
}

// Row set and column 0: in a column loop this reads the loop's column of the given row.
Operand r(int row) { return {{Term{0, row, 0}}, Operand::Text::Single}; }

Operand rowSum(QVector<int> rows)
{
    Operand o{{}, Operand::Text::Each};
    for (int row : rows)
        o.terms.append(Term{0, row, 0});
    return o;
}

// A fixed cell, possibly in another section, given by its section id as stored in the data.
Operand cell(int section, int row, int col) { return {{Term{section, row, col}}, Operand::Text::Single}; }

// The Total text writes one number, the sum, instead of each addend.
Operand cellTotal(int section, int row, QVector<int> cols)
{
    Operand o{{}, Operand::Text::Total};
    for (int k : cols)
        o.terms.append(Term{section, row, k});
    return o;
}

// Row and column are both 0, so the loop's position decides them; used to compare the same cell
// across two sections.
Operand cellAt(int section) { return {{Term{section, 0, 0}}, Operand::Text::Single}; }

// Has no terms, so stepsOf and writeOperand use the constant instead.
Operand value(double constant)
{
    Operand o{{}, Operand::Text::Single};
    o.constant = constant;
    return o;
}

// Affects only this operand's text; stepsOf never reads decimals, so the comparison is unchanged.
Operand withDecimals(Operand o, int decimals)
{
    o.decimals = decimals;
    return o;
}

// stepsOf then adds each term's steps instead of taking the steps of the total.
Operand roundedEach(Operand o)
{
    o.roundEach = true;
    return o;
}

Template::Template(QString t) : text(std::move(t))
{
    // Atomic, so templates made on several threads still get distinct ids; these ids key the cache
    // in fillByPosition.
    static std::atomic<quint64> lastId{0};
    id = ++lastId;
    // One pass, as the texts are filled: an unknown name in braces, or a
    // brace without its closing one, is text.
    const QStringView view(text);
    // Consecutive runs of text merge into one piece, so a literal brace does not split the text
    // around it.
    const auto addText = [this](QStringView run) {
        if (run.isEmpty())
            return;
        if (pieces.isEmpty() || pieces.last().part != Part::Text)
            pieces.append({Part::Text, QString()});
        pieces.last().text += run;
    };
    qsizetype i = 0;
    while (i < view.size()) {
        const qsizetype open = view.indexOf(QLatin1Char('{'), i);
        if (open < 0) {
            addText(view.mid(i));
            break;
        }
        addText(view.mid(i, open - i));
        // The search starts at open, so end is either -1 or past the brace, and a missing '}'
        // falls through to the literal case.
        const qsizetype end = view.indexOf(QLatin1Char('}'), open);
        if (end > open) {
            static const std::pair<const char16_t *, Part> kNames[] = {
                {u"r", Part::Row},      {u"rr", Part::TwoDigitRow}, {u"k", Part::Column},
                {u"b", Part::Building}, {u"L", Part::Lhs},          {u"R", Part::Rhs},
            };
            // Example: "Графа {k} строка 0{r}" becomes text "Графа ", Column, text " строка 0",
            // Row.
            const QStringView key = view.mid(open + 1, end - open - 1);
            bool known = false;
            for (const auto &[name, part] : kNames) {
                if (key == QStringView(name)) {
                    pieces.append({part, QString()});
                    known = true;
                    break;
                }
            }
            if (known) {
                i = end + 1;
                continue;
            }
        }
        // Only the '{' is taken as text and scanning resumes after it. So "{x}" ends as the text
        // "{x}", and a known name later on is still found.
        addText(view.mid(open, 1));
        i = open + 1;
    }
    // True when only row and column are filled in, so the text is the same for every organisation
    // at that position.
    byPositionOnly = std::all_of(pieces.cbegin(), pieces.cend(), [](const Piece &p) {
        return p.part == Part::Text || p.part == Part::Row || p.part == Part::TwoDigitRow || p.part == Part::Column;
    });
}

// Each modifier returns a changed copy, so a rule can be chained in a table without altering the
// value it came from.
Rule Rule::onlyFor(QVector<int> values) const
{
    Rule copy = *this;
    copy.only = std::move(values);
    return copy;
}

Rule Rule::when(Guard g) const
{
    Rule copy = *this;
    copy.guard = g;
    return copy;
}

Rule Rule::withErr(QString text) const
{
    Rule copy = *this;
    copy.err = std::move(text);
    return copy;
}

Rule Rule::withPattern(int d) const
{
    Rule copy = *this;
    copy.decimals = d;
    return copy;
}

Rule Rule::toHundredths() const
{
    Rule copy = *this;
    copy.scale = 100;
    return copy;
}

namespace {

Rule comparison(Check check, Operand lhs, Operand rhs, QString name, const char *sign)
{
    Rule rule;
    rule.check = check;
    rule.lhs = std::move(lhs);
    rule.rhs = std::move(rhs);
    rule.name = std::move(name);
    // The default error joins the two operand texts around the sign, for example "{L} >= {R}";
    // withErr replaces it.
    rule.err = QStringLiteral("{L} ") + QLatin1String(sign) + QStringLiteral(" {R}");
    return rule;
}

} // namespace

Rule ge(Operand lhs, Operand rhs, QString name)
{
    return comparison(Check::Ge, std::move(lhs), std::move(rhs), std::move(name), ">=");
}

Rule le(Operand lhs, Operand rhs, QString name)
{
    return comparison(Check::Le, std::move(lhs), std::move(rhs), std::move(name), "<=");
}

Rule eq(Operand lhs, Operand rhs, QString name)
{
    return comparison(Check::Eq, std::move(lhs), std::move(rhs), std::move(name), "=");
}

// Only the left operand is tested; rhs stays unset, and apply neither computes nor writes it.
Rule in(Operand value, QVector<int> codes, QString name, QString err)
{
    Rule rule;
    rule.check = Check::In;
    rule.lhs = std::move(value);
    rule.codes = std::move(codes);
    rule.name = std::move(name);
    rule.err = std::move(err);
    return rule;
}

// Passes when both sides are zero or both are non-zero. The test is made on steps, so what counts
// as zero depends on rounding.
Rule iff(Operand lhs, Operand rhs, QString name, QString err)
{
    Rule rule;
    rule.check = Check::Iff;
    rule.lhs = std::move(lhs);
    rule.rhs = std::move(rhs);
    rule.name = std::move(name);
    rule.err = std::move(err);
    return rule;
}

// For column 4 the name is "Графа 4 строка {rr} - ..." and the error is "Графа 4 строка {rr} =
// {L}".
Rule yesNo(int col)
{
    const QString cell = QStringLiteral("Графа %1 строка {rr}").arg(col);
    return in(c(col), {1, 2}, cell + QStringLiteral(" - проставляется код 1-да или код 2-нет"),
              cell + QStringLiteral(" = {L}"));
}

// With no inner columns, run uses column 0, so each rule runs once per row.
Block rowLoop(QVector<int> rows, QVector<Rule> rules) { return {Loop::Rows, std::move(rows), {}, std::move(rules)}; }

// The inner list holds columns: each rule runs once per row and column, and c(0) reads that
// column.
Block rowsByColumns(QVector<int> rows, QVector<int> cols, QVector<Rule> rules)
{
    return {Loop::Rows, std::move(rows), std::move(cols), std::move(rules)};
}

Block columnLoop(QVector<int> cols, QVector<Rule> rules)
{
    return {Loop::Columns, std::move(cols), {}, std::move(rules)};
}

// Unlike the other loops, run applies these rules with no onlyFor or guard filter.
Block columnsByRows(QVector<int> cols, QVector<int> rows, QVector<Rule> rules)
{
    return {Loop::ColumnsByRows, std::move(cols), std::move(rows), std::move(rules)};
}

// Its lists are empty, because run iterates the section's records themselves.
Block buildingLoop(QVector<Rule> rules) { return {Loop::Buildings, {}, {}, std::move(rules)}; }

// Inclusive at both ends: range(3, 5) is {3, 4, 5}, and from > to gives an empty list.
QVector<int> range(int from, int to)
{
    QVector<int> out;
    for (int i = from; i <= to; ++i)
        out.append(i);
    return out;
}

// ---- the interpreter ----

namespace {

// Where a loop stands while one rule is evaluated.
struct Position
{
    int row = 0;
    int col = 0;
    const ControlRecord *current = nullptr; // the loop's own record (row and building loops)
};

const ControlRecord *recordOf(const Context &ctx, const Position &at, const Term &t, int section)
{
    // In a building loop this returns the building's own record. Other terms are looked up by
    // section and row, taking the loop's row when the term has none.
    if (t.row == 0 && section == ctx.sectionId && at.current)
        return at.current;
    return ctx.data.find(section, t.row ? t.row : at.row);
}

// What a check compares: the operand rounded, in steps of 1/scale. Its text
// is needed only for a ratio that does not hold, and so is written apart
// (writeOperand); both read the same records, so they agree.
long double stepsOf(const Context &ctx, const Position &at, const Operand &op, int scale)
{
    double sum = 0;
    long double roundedSum = 0;
    for (const Term &t : op.terms) {
        const int section = t.section ? t.section : ctx.sectionId;
        const ControlRecord *rec = recordOf(ctx, at, t, section);
        // A missing record counts as 0, and a term with column 0 takes the loop's column.
        const double v = rec ? rec->col(t.col ? t.col : at.col) : 0.0;
        sum += v;
        if (op.roundEach)
            roundedSum += mechanics::steps(v, scale);
    }
    // An operand with no terms is a constant.
    if (op.terms.isEmpty())
        sum = op.constant;
    return op.roundEach ? roundedSum : mechanics::steps(sum, scale);
}

// The operand's text, written into out (emptied first). Pieces gather in a
// buffer on the stack and go into out a bufferful at a time.
void writeOperand(QString &out, const Context &ctx, const Position &at, const Operand &op, int ruleDecimals)
{
    // resize(0) keeps the capacity, so the reused thread-local buffers in apply do not grow again.
    out.resize(0);
    // The operand's own decimals take precedence over the rule's.
    const int decimals = op.decimals >= 0 ? op.decimals : ruleDecimals;
    char16_t buf[256];
    int len = 0;
    const auto flush = [&] {
        out.append(reinterpret_cast<const QChar *>(buf), len);
        len = 0;
    };
    const auto number = [&](double v) {
        // Flushes first if the longest short number might not fit in what is left of the buffer.
        if (len + mechanics::kShortNumber > int(std::size(buf)))
            flush();
        // writeShortNumber returns 0 when it cannot write the number. The buffer is then flushed
        // and mechanics::number appends the text directly, which keeps the order.
        if (const int n = mechanics::writeShortNumber(buf + len, v, decimals)) {
            len += n;
        } else {
            flush();
            out += mechanics::number(v, decimals);
        }
    };
    if (op.terms.isEmpty()) {
        number(op.constant);
        flush();
        return;
    }
    double sum = 0;
    bool first = true;
    for (const Term &t : op.terms) {
        const int section = t.section ? t.section : ctx.sectionId;
        const ControlRecord *rec = recordOf(ctx, at, t, section);
        const double v = rec ? rec->col(t.col ? t.col : at.col) : 0.0;
        // Total adds silently and writes one number after the loop.
        if (op.text == Operand::Text::Total) {
            sum += v;
            continue;
        }
        if (len + 1 > int(std::size(buf)))
            flush();
        if (!first)
            buf[len++] = u'+';
        first = false;
        // In an Each list a missing record is written as a bare "0" without decimals. A Single
        // operand writes its 0.0 with the rule's decimals.
        if (rec || op.text != Operand::Text::Each) {
            number(v);
        } else {
            if (len + 1 > int(std::size(buf)))
                flush();
            buf[len++] = u'0';
        }
    }
    if (op.text == Operand::Text::Total)
        number(sum);
    flush();
}

bool holds(const Rule &rule, long double lhs, long double rhs)
{
    switch (rule.check) {
    case Check::Ge: return lhs >= rhs;
    case Check::Le: return lhs <= rhs;
    case Check::Eq: return lhs == rhs;
    // Codes are scaled like the operand, so under toHundredths code 2 must equal 200 steps.
    case Check::In:
        for (int code : rule.codes)
            if (lhs == static_cast<long double>(code) * rule.scale)
                return true;
        return false;
    // Values 3 and 0 fail, while 0 and 0, or 3 and 5, pass.
    case Check::Iff: return (lhs == 0) == (rhs == 0);
    }
    // Reached by no named check; any other value counts as holding.
    return true;
}

// Row and column numbers as text, kept for the numbers rows and columns
// have rather than made for every finding.
struct SmallNumbers
{
    // Covers 0 to 255; any larger or negative number goes through numberView's list.
    static constexpr int kCount = 256;
    QString plain[kCount];
    QString twoDigits[kCount];
    SmallNumbers()
    {
        for (int i = 0; i < kCount; ++i) {
            plain[i] = QString::number(i);
            twoDigits[i] = mechanics::twoDigits(i);
        }
    }
};

// Any other number is made into others, which keeps it while it is viewed.
QStringView numberView(int n, bool twoDigits, std::forward_list<QString> &others)
{
    static const SmallNumbers numbers;
    if (n >= 0 && n < SmallNumbers::kCount)
        return twoDigits ? numbers.twoDigits[n] : numbers.plain[n];
    // forward_list nodes never move, so the view into front() stays valid while fill uses it.
    others.push_front(twoDigits ? mechanics::twoDigits(n) : QString::number(n));
    return others.front();
}

QString fill(const Template &tpl, const Position &at, QStringView lhs, QStringView rhs)
{
    // The pieces' texts first, so that the result is made at its size at once.
    QVarLengthArray<QStringView, 16> parts;
    std::forward_list<QString> others;
    qsizetype size = 0;
    for (const Template::Piece &p : tpl.pieces) {
        QStringView part;
        switch (p.part) {
        case Template::Part::Text: part = p.text; break;
        case Template::Part::Row: part = numberView(at.row, false, others); break;
        case Template::Part::TwoDigitRow: part = numberView(at.row, true, others); break;
        case Template::Part::Column: part = numberView(at.col, false, others); break;
        // The current record's empty field supplies the text; without a record, as in column
        // loops, the piece stays empty.
        case Template::Part::Building:
            if (at.current)
                part = at.current->empty;
            break;
        case Template::Part::Lhs: part = lhs; break;
        case Template::Part::Rhs: part = rhs; break;
        }
        parts.append(part);
        size += part.size();
    }
    // Left uninitialized because the copy below overwrites every character.
    QString out(size, Qt::Uninitialized);
    QChar *w = out.data();
    for (const QStringView part : parts) {
        std::copy(part.begin(), part.end(), w);
        w += part.size();
    }
    return out;
}

// A text that depends only on where the loop stands is the same for every
// organisation: it is made once (per thread) and then shared rather than
// made again for every finding.
QString fillByPosition(const Template &tpl, const Position &at)
{
    // thread_local, so each thread fills its own cache without locking.
    thread_local QHash<QPair<quint64, quint64>, QString> made;
    // The template id, plus the row in the high 32 bits and the column in the low 32: row 3,
    // column 5 gives (3 << 32) | 5.
    const QPair<quint64, quint64> key{tpl.id, (quint64(quint32(at.row)) << 32) | quint32(at.col)};
    const auto it = made.constFind(key);
    if (it != made.cend())
        return *it;
    if (made.size() > 100000) // templates made and dropped again, as in tests
        made.clear();
    return *made.insert(key, fill(tpl, at, {}, {}));
}

// T_ERROR keeps 255 characters of each text; a longer one (a sum of many
// very large values) is cut there rather than failing the whole run.
QString fit(QString text)
{
    if (text.size() > 255)
        text.truncate(255);
    return text;
}

// strk is the row recorded in the finding: the row itself in row and building loops, and 0 in
// column loops.
void apply(const Context &ctx, int sectionDecimals, const Rule &rule, const Position &at, int strk)
{
    // Uses the rule's own decimals, or else those the section was run with.
    const int decimals = rule.decimals >= 0 ? rule.decimals : sectionDecimals;
    const long double lhs = stepsOf(ctx, at, rule.lhs, rule.scale);
    // In checks have no right operand, so rhs stays 0.
    const long double rhs = rule.check == Check::In ? 0.0L : stepsOf(ctx, at, rule.rhs, rule.scale);
    // When the ratio holds, nothing is written at all.
    if (holds(rule, lhs, rhs))
        return;
    // The operands' texts only pass into the finding's texts: written into
    // the same two buffers every time, they cost no allocation of their own.
    thread_local QString lhsText;
    thread_local QString rhsText;
    writeOperand(lhsText, ctx, at, rule.lhs, decimals);
    if (rule.check == Check::In)
        rhsText.resize(0);
    else
        writeOperand(rhsText, ctx, at, rule.rhs, decimals);
    // The name and the error go through the same choice, cached by position or filled with the
    // operands' texts, and are then cut to 255 characters.
    const auto text = [&](const Template &tpl) {
        return fit(tpl.byPositionOnly ? fillByPosition(tpl, at) : fill(tpl, at, lhsText, rhsText));
    };
    ctx.out.append({ctx.orgId, ctx.formId, ctx.sectionId, strk, text(rule.name), text(rule.err)});
}

// A row loop without columns of its own runs its rules once per row.
const QVector<int> kLoopColumn{0};

// An empty onlyFor means every value.
bool runsFor(const Rule &rule, int value) { return rule.only.isEmpty() || rule.only.contains(value); }

} // namespace

// The loop kind decides what onlyFor is matched against: the row in row and building loops, the
// column in column loops. Findings come out in block, position and rule order.
void run(const Context &ctx, int decimals, const QVector<Block> &blocks)
{
    for (const Block &block : blocks) {
        switch (block.loop) {
        case Loop::Rows:
            for (int row : block.over) {
                // A row missing from the data skips all of its rules, so an absent row never
                // yields a finding.
                const ControlRecord *rec = ctx.data.find(ctx.sectionId, row);
                if (!rec)
                    continue;
                // rowsByColumns repeats each rule for its inner columns; the guard always sees the
                // row's record.
                for (int col : block.inner.isEmpty() ? kLoopColumn : block.inner)
                    for (const Rule &rule : block.rules)
                        if (runsFor(rule, row) && (!rule.guard || rule.guard(*rec)))
                            apply(ctx, decimals, rule, {row, col, rec}, row);
            }
            break;
        case Loop::Columns:
            // The position has row 0 and no record: r(n) terms name their own rows, and the column
            // comes from the loop.
            for (int col : block.over)
                for (const Rule &rule : block.rules)
                    if (runsFor(rule, col))
                        apply(ctx, decimals, rule, {0, col, nullptr}, 0);
            break;
        case Loop::ColumnsByRows:
            // Row and column both come from the loop, so cellAt terms read the same cell in each
            // named section.
            for (int col : block.over)
                for (int row : block.inner)
                    for (const Rule &rule : block.rules)
                        apply(ctx, decimals, rule, {row, col, nullptr}, 0);
            break;
        case Loop::Buildings:
            // Takes every record the section has, in the order records() returns them.
            for (const ControlRecord *rec : ctx.data.records(ctx.sectionId))
                for (const Rule &rule : block.rules)
                    if (runsFor(rule, rec->row) && (!rule.guard || rule.guard(*rec)))
                        apply(ctx, decimals, rule, {rec->row, 0, rec}, rec->row);
            break;
        }
    }
}

} // namespace zorbis::rules
