/*
 * Three checks that turn a form database this program cannot use into an Error naming the file.
 * checkFormDatabase throws when any of the eleven required tables is missing, or when the form's
 * section, column or row descriptions are empty. checkDatabaseIntact runs SQLite's quick integrity
 * check and throws unless it reports ok. damagedValueError only builds the error for a stored
 * value that is not a number, naming the organisation and section where they can be read, and
 * leaves throwing it to the caller.
 */
#include "db/databasecheck.h"

#include "db/constants.h"
#include "db/error.h"

#include <QFileInfo>

namespace zorbis {

namespace {

QString fileName(const Database &db) { return QFileInfo(db.path()).fileName(); }

} // namespace

void checkFormDatabase(const Database &db, int formId)
{
    static const char *const kTables[] = {"T_TYPE_DB",      "T_INSTITUTION", "T_FORMS",      "T_SECTION",
                                          "T_FORM_ROW",     "T_FORM_COL",    "T_DATA",       "T_ERROR",
                                          "T_DIC_Building", "T_REGION",      "T_SAVED_QUERY"};
    QStringList missing;
    // A missing table gives an empty column list, so every missing table is collected and reported
    // in one message.
    for (const char *table : kTables)
        if (db.tableColumns(QString::fromLatin1(table)).isEmpty())
            missing << QString::fromLatin1(table);
    if (!missing.isEmpty())
        throw Error(QStringLiteral("Файл %1 не является базой данных формы ZORBIS или повреждён: в нём нет таблиц %2. "
                                   "Восстановите базу данных из резервной копии.")
                        .arg(fileName(db), missing.join(QStringLiteral(", "))));
    const QVariantMap form{{QStringLiteral("ID_FORM"), formId}};
    QStringList empty;
    // Each count is limited to formId, so a database that describes only other forms is reported
    // as empty for this one.
    if (db.queryValue(QStringLiteral("SELECT count(*) FROM T_SECTION WHERE ID_FORM=:ID_FORM"), form).toInt() == 0)
        empty << QStringLiteral("T_SECTION");
    if (db.queryValue(QStringLiteral("SELECT count(*) FROM T_FORM_COL WHERE ID_FORM=:ID_FORM"), form).toInt() == 0)
        empty << QStringLiteral("T_FORM_COL");
    if (db.queryValue(QStringLiteral("SELECT count(*) FROM T_FORM_ROW WHERE ID_FORM=:ID_FORM"), form).toInt() == 0)
        empty << QStringLiteral("T_FORM_ROW");
    if (!empty.isEmpty())
        throw Error(QStringLiteral("В базе данных %1 нет описания формы %2 (пусты таблицы %3): данные нельзя ни "
                                   "показать, ни проверить. Восстановите базу данных из резервной копии.")
                        .arg(fileName(db))
                        .arg(formId)
                        .arg(empty.join(QStringLiteral(", "))));
}

void checkDatabaseIntact(const Database &db)
{
    QString result;
    try {
        const RecordSet rs = db.selectNative(QStringLiteral("PRAGMA quick_check"), {});
        // quick_check returns a single "ok" row when it finds nothing wrong, and otherwise rows
        // that describe problems; only the first row is reported.
        result = rs.isEmpty() ? QString() : rs.valueAt(0, 0).toString();
    } catch (const Error &e) {
        // An engine failure, such as a file that is not a database, is reported like a failed
        // check, with its message as the result.
        result = e.message();
    }
    // An empty result is not "ok" either and also throws; the text shown is cut to 200 characters.
    if (result.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
        throw Error(QStringLiteral("База данных %1 повреждена (%2). Ни выходной файл, ни резервная копия из неё не "
                                   "формируются; восстановите базу данных из резервной копии.")
                        .arg(fileName(db), result.left(200)));
}

Error damagedValueError(const Database &db, int orgId, int section, int row, const QString &field,
                        const QString &stored)
{
    // The codes are the fallback, so the message still names the place when the lookups fail or
    // find nothing.
    QString organisation = QStringLiteral("код %1").arg(orgId);
    QString sectionName = QString::number(section);
    try {
        const QString name = db.queryValue(QStringLiteral("SELECT NAME FROM T_INSTITUTION WHERE ID=:ID"),
                                           {{QStringLiteral("ID"), orgId}})
                                 .toString();
        if (!name.isEmpty())
            organisation = QStringLiteral("«%1» (код %2)").arg(name.left(100)).arg(orgId);
        // The section is looked up under the program's own form id, not a parameter of this
        // function.
        const QString shortName =
            db.queryValue(QStringLiteral("SELECT NAME_SHORT FROM T_SECTION WHERE ID_SECTION=:S AND ID_FORM=:F"),
                          {{QStringLiteral("S"), section}, {QStringLiteral("F"), constants::kFormId}})
                .toString();
        if (!shortName.isEmpty())
            sectionName = shortName;
    } catch (const Error &) {
        // The place is named by its codes then.
    }
    return Error(QStringLiteral("В базе данных %1 неверное значение: организация %2, раздел %3, строка %4, поле %5 "
                                "содержит %6 вместо числа. Исправьте значение в форме и повторите действие.")
                     .arg(fileName(db), organisation, sectionName)
                     .arg(row)
                     .arg(field, stored));
}

} // namespace zorbis
