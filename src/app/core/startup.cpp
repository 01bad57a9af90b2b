#include "app/core/startup.h"

#include "app/core/organisationlist.h"
#include "db/constants.h"
#include "db/databasecheck.h"
#include "db/error.h"
#include "db/numbertext.h"

#include <QFile>
#include <QRegularExpression>
#include <limits>

namespace zorbis {

namespace {

// Shown as an error when a head copy has no organisations and no list file; startup then returns
// None.
const QString kListMissing = QStringLiteral(
    "Не найден файл со списком образовательных организаций\r\nОбратитесь к разработчикам программного обеспечения.");

// Turns a field's text into the value for a column whose declared type is type, as table_info
// gives it; field names the column in messages.
QVariant convertField(const QString &type, const QString &text, const QString &field)
{
    // Upper-casing lets "integer" or "Date" match too; a type such as "INT" matches neither prefix
    // and takes the text branch.
    const QString t = type.toUpper();
    if (t.startsWith(QLatin1String("INTEGER"))) {
        // Integer fields are 32-bit: a larger number would be stored and
        // then read back as another one.
        bool ok = false;
        // ok is false for an empty or non-numeric text and for any value outside int, so
        // "3000000000" throws instead of wrapping.
        const int v = text.trimmed().toInt(&ok);
        if (!ok)
            throw Error(QStringLiteral("Несоответствие типа данных в поле %1: %2 (ожидается целое число от %3 до %4)")
                            .arg(field, OrganisationList::quoted(text))
                            .arg(std::numeric_limits<int>::min())
                            .arg(std::numeric_limits<int>::max()));
        return v;
    }
    if (t.startsWith(QLatin1String("DATE"))) {
        const QDateTime dt = numtext::parseDateTime(text);
        if (!dt.isValid())
            throw Error(
                QStringLiteral("Несоответствие типа данных в поле %1: %2").arg(field, OrganisationList::quoted(text)));
        // Dates are stored as text in this one fixed format, whatever form the list used.
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    // The engine does not hold a text to its column's size; the list's
    // texts are cut to it, as the program's editors are.
    static const QRegularExpression size(QStringLiteral("\\((\\d+)\\)"));
    // "VARCHAR(50)" captures 50 and keeps the first 50 characters; "TEXT" has no match and
    // "DECIMAL(10,2)" does not match the pattern, so both keep the whole text.
    const QRegularExpressionMatch m = size.match(t);
    if (m.hasMatch())
        return text.left(m.captured(1).toInt());
    return text;
}

} // namespace

QString connectionErrorText(const QString &message) { return QStringLiteral("Ошибка подключения к БД - ") + message; }

int readDatabaseKind(const Database &db)
{
    const QVariant v = db.queryValue(QStringLiteral("SELECT TYPE_DB FROM T_TYPE_DB"));
    // Only the low byte is kept, so a stored 257 reads as 1 and counts as a branch copy.
    return v.toInt() & 0xFF;
}

bool isBranchCopy(int databaseKind) { return databaseKind == 1; }

void importOrganisationList(Database &db, const QString &xmlPath)
{
    const OrganisationList list = OrganisationList::read(xmlPath);
    const QVector<OrganisationList::Institution> &institutions = list.institutions();
    // An empty list writes nothing and opens no transaction; startup still goes on to the main
    // window.
    if (institutions.isEmpty())
        return;

    // The field count of every organisation is that of the first one.
    const qsizetype k = institutions.first().fields.size();
    // Each row gives a column's name and declared type.
    const RecordSet info =
        db.selectNative(QStringLiteral("SELECT name, type FROM pragma_table_info('T_INSTITUTION')"), {});
    // Keyed in lower case so element names match columns in any case; the stored pair keeps the
    // column's own spelling for the SQL and for messages.
    QHash<QString, QPair<QString, QString>> types; // lower name -> (name, type)
    for (int i = 0; i < info.count(); ++i)
        types.insert(info.valueAt(i, 0).toString().toLower(),
                     {info.valueAt(i, 0).toString(), info.valueAt(i, 1).toString()});

    // All inserts share this transaction; commit is reached only when no institution threw.
    Transaction tx(db);
    for (const OrganisationList::Institution &inst : institutions) {
        QStringList cols, marks;
        QVariantList values;
        QString id;
        bool hasParent = false;
        try {
            // Only the first k fields are read: if the first institution has 5 fields, a later one
            // with 4 throws at j = 4, and a later one with 6 has its sixth ignored.
            for (qsizetype j = 0; j < k; ++j) {
                if (j >= inst.fields.size())
                    throw Error(QStringLiteral("Элемент Institution содержит меньше полей, чем первый"));
                const OrganisationList::Field &e = inst.fields[j];
                // An element with no column of that name fails the whole import.
                const auto it = types.constFind(e.name.toLower());
                if (it == types.constEnd())
                    throw Error(QStringLiteral("Элемент '%1' не найден в этой коллекции.").arg(e.name));
                const bool isId = it->first.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0;
                const bool isParent = it->first.compare(QLatin1String("PARENT_ID"), Qt::CaseInsensitive) == 0;
                if (e.text.isEmpty()) {
                    // Every organisation names itself and its head: an empty
                    // code would take some free number instead.
                    if (isId || isParent)
                        throw Error(QStringLiteral("не заполнено поле %1").arg(it->first));
                    // Other empty fields are left out of the INSERT, so the column gets what the
                    // table gives an omitted column.
                    continue;
                }
                // Identifiers are double-quoted in the table's spelling; values go in only as
                // bound "?" parameters.
                cols << QStringLiteral("\"%1\"").arg(it->first);
                marks << QStringLiteral("?");
                values << convertField(it->second, e.text, it->first);
                // id holds the converted value, so for an INTEGER column a text "007" gives "7".
                if (isId)
                    id = values.last().toString();
                hasParent = hasParent || isParent;
            }
            if (cols.isEmpty())
                throw Error(QStringLiteral("Элемент Institution не содержит полей"));
            // Both codes must be among the first k fields and non-empty; the empty case already
            // threw above.
            if (id.isEmpty() || !hasParent)
                throw Error(QStringLiteral("у организации нет поля ID или PARENT_ID"));
        } catch (const Error &e) {
            // Every validation or conversion message gets the file name and the institution's line
            // in front through where().
            throw Error(list.where(inst.line, e.message()));
        }
        try {
            db.execNative(QStringLiteral("INSERT INTO T_INSTITUTION (%1) VALUES (%2)")
                              .arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                          values);
        } catch (const Error &e) {
            // After a failed insert the table is asked for a row with this ID; if one exists the
            // failure is reported as a code repeated in the list, otherwise the database's own
            // message is quoted.
            const bool twice = db.queryValue(QStringLiteral("SELECT count(*) FROM T_INSTITUTION WHERE ID=:ID"),
                                             {{QStringLiteral("ID"), id.toInt()}})
                                   .toInt() > 0;
            throw Error(list.where(inst.line, twice ? QStringLiteral("организация с кодом %1 встречается в списке "
                                                                     "дважды.")
                                                          .arg(id)
                                                    : QStringLiteral("организацию с кодом %1 нельзя записать в базу "
                                                                     "данных (%2).")
                                                          .arg(id, e.message())));
        }
    }
    // Reached only after every institution was inserted.
    tx.commit();
}

// A branch copy never imports: with no organisation it goes to branch registration. A head copy
// with rows goes straight to the main window, and one without rows imports the list first.
FirstWindow startup(const ProgramFolder &folder, UserInterface &ui)
{
    try {
        int kind = 0;
        int count = 0;
        {
            // db lives only in this block, so it is gone before the final return.
            Database db(folder.database());
            checkFormDatabase(db, constants::kFormId);
            kind = readDatabaseKind(db);
            count = db.queryValue(QStringLiteral("SELECT count(*) FROM T_INSTITUTION")).toInt();
            if (isBranchCopy(kind))
                return count < 1 ? FirstWindow::BranchRegistration : FirstWindow::Main;
            if (count >= 1)
                return FirstWindow::Main;
            // Without the list file nothing is imported and the program ends.
            if (!QFile::exists(folder.organisationList())) {
                ui.message(QStringLiteral("Ошибка"), kListMissing, MessageIcon::Error);
                return FirstWindow::None;
            }
            importOrganisationList(db, folder.organisationList());
        }
        return FirstWindow::Main;
    } catch (const Error &e) {
        // Any failure, an import error with file and line included, is shown under the
        // connection-error prefix with a warning icon.
        ui.message(QStringLiteral("Ошибка"), connectionErrorText(e.message()), MessageIcon::Warning);
        return FirstWindow::None;
    }
}

} // namespace zorbis
