/*
 * Loads form values from a delimited text file into T_DATA for one organisation. importFile reads
 * the bytes under a size cap and hands them to importText. importText decodes them, splits each
 * line with splitLine, validates it against the form layout with Checker and drops repeats of a
 * cell identified by cellKey. Then, in one transaction, it adds missing section rows and updates
 * each value's column. Refused lines are collected with their reasons in Result, and summary turns
 * a Result into the text shown to the user.
 */
#include "exchange/valueimport.h"

#include "db/constants.h"
#include "db/cp1251.h"
#include "db/error.h"
#include "form/cellrules.h"
#include "form/formlayout.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringDecoder>

namespace zorbis {

namespace {

// One line of the file split into fields; quotes may enclose a field, and
// a doubled quote inside them is a quote.
QStringList splitLine(const QString &line, QChar separator)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    // Quotes only switch the mode and are not kept. Inside quotes the separator is ordinary text
    // and a doubled quote adds one quote, so the line a;"1;2";"x""y" gives a, 1;2 and x"y.
    for (int i = 0; i < line.size(); ++i) {
        const QChar ch = line[i];
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                    field += ch;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += ch;
            }
        } else if (ch == QLatin1Char('"')) {
            quoted = true;
        } else if (ch == separator) {
            fields << field.trimmed();
            field.clear();
        } else {
            field += ch;
        }
    }
    fields << field.trimmed();
    // With commas between fields an unquoted decimal comma splits the value:
    // whatever follows the third field is the value.
    if (separator == QLatin1Char(',') && fields.size() > 4)
        fields = fields.mid(0, 3) << fields.mid(3).join(QLatin1Char(','));
    // For example, "1.1,5,3,12,5" splits into five fields and is rejoined as 1.1, 5, 3 and "12,5".
    return fields;
}

QString decodeText(const QByteArray &content)
{
    QByteArray bytes = content;
    // A leading three-byte UTF-8 signature is dropped so it does not join the header's first
    // field.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // UTF-8 when it reads as such, else the Windows code page a spreadsheet
    // of a Russian desktop writes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Stateless decoding flags any byte sequence that is not valid UTF-8, and the whole content is
    // then decoded as code page 1251 instead.
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return cp1251::decode(bytes);
}

// A checked value: the section id, the row, the column number as given in the file, and the parsed
// value.
struct Target
{
    int section = 0;
    int row = 0;
    int column = 0;
    double value = 0;
};

struct LineCheck
{
    bool ok = false;
    Target target;
    QString reason;
};

// Keeps a reference to the layout, so the layout must outlive the checker. Sections are found by
// nameShort, and when two share a name the later one wins the hash entry.
class Checker
{
public:
    explicit Checker(const QVector<SectionLayout> &layout) : m_layout(layout)
    {
        for (const SectionLayout &s : m_layout)
            m_byName.insert(s.nameShort, &s);
    }

    LineCheck check(const QStringList &fields) const
    {
        LineCheck c;
        if (fields.size() != 4) {
            c.reason = QStringLiteral("ожидаются четыре поля: раздел, строка, графа, значение");
            return c;
        }
        QString sectionName = fields[0];
        // A prefix "Раздел" in any case is cut by its six characters, so "раздел 3.4.2" and
        // "3.4.2" find the same section.
        if (sectionName.startsWith(QStringLiteral("Раздел"), Qt::CaseInsensitive))
            sectionName = sectionName.mid(6).trimmed();
        const SectionLayout *section = m_byName.value(sectionName);
        if (!section) {
            c.reason = QStringLiteral("нет раздела \"%1\"").arg(fields[0]);
            return c;
        }
        if (section->id == constants::kBuildingsSection) {
            c.reason = QStringLiteral("раздел 1.2 заполняется списком зданий");
            return c;
        }
        bool ok = false;
        const int row = fields[1].toInt(&ok);
        // A row that does not parse as an integer, or has no grid in the section, is refused with
        // the same reason.
        const LayoutGrid *grid = ok ? section->gridOf(row) : nullptr;
        if (!grid) {
            c.reason = QStringLiteral("в разделе %1 нет строки \"%2\"").arg(section->nameShort, fields[1]);
            return c;
        }
        const int k = fields[2].toInt(&ok);
        const LayoutColumn *column = ok ? grid->valueColumn(k) : nullptr;
        if (!column) {
            c.reason = QStringLiteral("в строке %1 раздела %2 нет графы значений \"%3\"")
                           .arg(fields[1], section->nameShort, fields[2]);
            return c;
        }
        // Cell state depends on the row, the layout column's number and the grid's appendix.
        // Crossed-out and locked cells are refused before the value text is examined.
        switch (section->cell(row, column->number, grid->appendix)) {
        case SectionLayout::Cell::CrossedOut: c.reason = QStringLiteral("ячейка не заполняется (X)"); return c;
        case SectionLayout::Cell::Locked: c.reason = QStringLiteral("ячейка защищена от изменения"); return c;
        case SectionLayout::Cell::Normal: break;
        }
        // acceptText applies the typed-value rules for this section, row and column and gives
        // either the parsed number or the refusal reason.
        const cellrules::Acceptance a =
            cellrules::acceptText(section->id, row, column->speedCode, column->editFormat, fields[3]);
        if (!a.ok) {
            c.reason = a.reason;
            return c;
        }
        c.ok = true;
        c.target = {section->id, row, k, a.value};
        return c;
    }

private:
    const QVector<SectionLayout> &m_layout;
    QHash<QString, const SectionLayout *> m_byName;
};

quint64 cellKey(const Target &t)
{
    // Section fills the top 16 bits, row bits 16 to 47 and column the low 16: section 3, row 5,
    // column 2 give (3<<48)|(5<<16)|2.
    return (quint64(quint16(t.section)) << 48) | (quint64(quint32(t.row)) << 16) | quint16(t.column);
}

} // namespace

QString ValueImport::Result::summary(int listed) const
{
    QString text = QStringLiteral("Загружено значений: %1.").arg(taken);
    if (refused.isEmpty())
        return text;
    text += QStringLiteral("\nНе загружено значений: %1.").arg(refused.size());
    // With 35 refusals and listed 30, the first 30 are named and "… и ещё 5" counts the rest.
    for (int i = 0; i < refused.size() && i < listed; ++i)
        text +=
            QStringLiteral("\nстрока файла %1 (%2): %3").arg(refused[i].line).arg(refused[i].text, refused[i].reason);
    if (refused.size() > listed)
        text += QStringLiteral("\n… и ещё %1").arg(refused.size() - listed);
    return text;
}

ValueImport::Result ValueImport::importFile(Database &db, int orgId, const QString &path)
{
    QFile file(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Не удалось открыть файл \"%1\": %2").arg(shown, file.errorString()));
    // size() is checked first so large files are refused unread. Reading at most one byte beyond
    // the limit then catches content larger than the reported size.
    if (file.size() > kMaxFileSize)
        throw Error(QStringLiteral("Файл \"%1\" слишком велик для файла значений формы.").arg(shown));
    const QByteArray content = file.read(kMaxFileSize + 1);
    if (content.size() > kMaxFileSize)
        throw Error(QStringLiteral("Файл \"%1\" слишком велик для файла значений формы.").arg(shown));
    return importText(db, orgId, content);
}

ValueImport::Result ValueImport::importText(Database &db, int orgId, const QByteArray &content)
{
    // Repeated here because importText can be called directly with bytes.
    if (content.size() > kMaxFileSize)
        throw Error(QStringLiteral("Файл слишком велик для файла значений формы."));
    const QString text = decodeText(content);
    // Lines are split on LF only; the CR of CRLF endings is removed per line below.
    QStringList lines = text.split(QLatin1Char('\n'));
    const QVector<SectionLayout> layout = readFormLayout(db, constants::kFormId);
    const Checker checker(layout);

    Result result;
    QVector<Target> targets;
    QHash<quint64, int> lineOfCell;
    QChar separator;
    bool first = true;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        line.remove(QLatin1Char('\r'));
        if (line.trimmed().isEmpty())
            continue;
        // Decided by the first line that has one: a header of one word has none.
        if (separator.isNull() && (line.contains(QLatin1Char(';')) || line.contains(QLatin1Char(','))))
            separator = line.contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char(',');
        // Semicolon wins when a line has both. Until a separator is seen, lines are split on ';',
        // stay single fields and fail the four-field check.
        const QStringList fields = splitLine(line, separator.isNull() ? QLatin1Char(';') : separator);
        const LineCheck c = checker.check(fields);
        // The first line is the header, unless it is already a value.
        if (first) {
            // Only the first non-blank line can be skipped as a header, and a skipped header is
            // not listed as refused.
            first = false;
            if (!c.ok)
                continue;
        }
        if (!c.ok) {
            // File line numbers count from 1 and include blank lines, because they come from the
            // index into the split list.
            result.refused.append({i + 1, line.trimmed(), c.reason});
            continue;
        }
        const quint64 key = cellKey(c.target);
        // The first line to set a cell keeps it; later lines for that cell are refused and name
        // that first line.
        if (lineOfCell.contains(key)) {
            result.refused.append(
                {i + 1, line.trimmed(),
                 QStringLiteral("значение этой ячейки уже задано в строке файла %1").arg(lineOfCell[key])});
            continue;
        }
        lineOfCell.insert(key, i + 1);
        targets.append(c.target);
    }
    // Only a file with no value lines at all throws. If every line was refused, the transaction
    // below changes nothing and the refusals return with taken 0.
    if (targets.isEmpty() && result.refused.isEmpty())
        throw Error(QStringLiteral("В файле нет значений для загрузки."));

    Transaction tx(db);
    // Rows not stored yet are added first, as opening the section's tab would.
    QSet<int> completed;
    // Each section is prepared once. When Q_Count_Primary_Add returns any rows, Q_Primary_Add runs
    // with the same organisation, form and section parameters, passed as text.
    for (const Target &t : std::as_const(targets)) {
        if (completed.contains(t.section))
            continue;
        completed.insert(t.section);
        const QVariantList params{QString::number(orgId), QString::number(constants::kFormId),
                                  QString::number(t.section)};
        if (!db.openQuery(QStringLiteral("Q_Count_Primary_Add"), params).isEmpty())
            db.execQuery(QStringLiteral("Q_Primary_Add"), params);
    }
    for (const Target &t : std::as_const(targets)) {
        const int changed =
            db.execute(QStringLiteral("UPDATE T_DATA SET GR%1=:V WHERE ID=:ID AND ID_FORM=:ID_FORM AND ID_SECTION=:S "
                                      "AND ID_ROW=:R AND Dic_Val=0")
                           .arg(t.column),
                       {{QStringLiteral("V"), t.value},
                        {QStringLiteral("ID"), orgId},
                        {QStringLiteral("ID_FORM"), constants::kFormId},
                        {QStringLiteral("S"), t.section},
                        {QStringLiteral("R"), t.row}});
        // Exactly one row must change. Otherwise Error is thrown and the commit below is never
        // reached for this import.
        if (changed != 1)
            throw Error(QStringLiteral("Строка %1 раздела %2 не найдена в базе данных.").arg(t.row).arg(t.section));
    }
    tx.commit();
    // taken counts the distinct accepted cells, each of which was updated before the commit.
    result.taken = int(targets.size());
    return result;
}

} // namespace zorbis
