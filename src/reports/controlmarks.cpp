#include "reports/controlmarks.h"

#include "reports/protocolreport.h"

#include <QRegularExpression>

namespace zorbis {

namespace {

// The number a section has in the texts of the rules ("3.4.1").
QString sectionNumber(int section)
{
    static const char *const numbers[] = {"",    "1.1", "1.2", "1.3", "1.4", "1.5", "2.1",   "2.2",   "2.3", "2.4",
                                          "2.5", "2.6", "2.7", "3.1", "3.2", "3.3", "3.4.1", "3.4.2", "3.5"};
    return section >= 1 && section <= 18 ? QString::fromLatin1(numbers[section]) : QString();
}

// The part of a rule's text that speaks of the section being checked: the
// text up to the first "Раздел N" of another section, or the part that
// starts with "Раздел N" of its own.
QString ownPart(const QString &ruleName, int section)
{
    static const QRegularExpression sectionRef(QStringLiteral("Раздел\\s+(\\d+(?:\\.\\d+)*)"));
    const QString own = sectionNumber(section);
    QVector<QPair<qsizetype, QString>> refs; // where each reference starts, and its section
    for (auto it = sectionRef.globalMatch(ruleName); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        refs.append({m.capturedStart(), m.captured(1)});
    }
    if (refs.isEmpty())
        return ruleName;
    // Text before the first reference belongs to the section being checked.
    if (refs.first().first > 0 && !ruleName.left(refs.first().first).trimmed().isEmpty())
        return ruleName.left(refs.first().first);
    for (int i = 0; i < refs.size(); ++i) {
        if (refs[i].second != own)
            continue;
        const qsizetype end = i + 1 < refs.size() ? refs[i + 1].first : ruleName.size();
        return ruleName.mid(refs[i].first, end - refs[i].first);
    }
    return {};
}

int firstNumber(const QRegularExpression &re, const QString &text)
{
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// "строка 01", "строки 05"; some texts begin with a Latin C ("Cтрока 17").
const QRegularExpression &rowWord()
{
    static const QRegularExpression re(QStringLiteral("[СсC]трок[а-яё]*\\s+(\\d+)"));
    return re;
}

const QRegularExpression &columnWord()
{
    static const QRegularExpression re(QStringLiteral("[Гг]раф[а-яё]*\\s+(\\d+)"));
    return re;
}

} // namespace

ControlMark markOf(const ProtocolEntry &e) { return {e.sectionId, e.strk, columnNamedIn(e.name), e.name, e.err}; }

int rowNamedIn(const QString &ruleName, int section) { return firstNumber(rowWord(), ownPart(ruleName, section)); }

QPair<int, int> shownCell(const ControlMark &mark)
{
    if (mark.section < 1 || mark.section > 18)
        return {0, 0};
    if (mark.row > 0)
        return {mark.row, mark.column};
    const QString part = ownPart(mark.name, mark.section);
    const int row = firstNumber(rowWord(), part);
    if (row == 0)
        return {0, 0};
    const int column = firstNumber(columnWord(), part);
    return {row, column > 0 ? column : mark.column};
}

ControlMarks::ControlMarks(const QVector<ProtocolEntry> &entries)
{
    m_marks.reserve(entries.size());
    for (const ProtocolEntry &e : entries) {
        m_marks.append(markOf(e));
        const auto [row, column] = shownCell(m_marks.last());
        if (row == 0)
            continue;
        m_cells[key(e.sectionId, row, column)].append(int(m_marks.size()) - 1);
    }
}

QVector<ControlMark> ControlMarks::at(int section, int row, int column) const
{
    QVector<ControlMark> out;
    for (const int i : m_cells.value(key(section, row, column)))
        out.append(m_marks[i]);
    return out;
}

} // namespace zorbis
