#include "app/core/startup.h"

#include "db/cp1251.h"
#include "db/error.h"
#include "db/numbertext.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamReader>

namespace zorbis {

namespace {

const QString kListMissing = QStringLiteral(
    "Не найден файл со списком образовательных организаций\r\nОбратитесь к разработчикам программного обеспечения.");

// The organisation list may come in windows-1251 (as delivered) or UTF-8.
QString decodeXml(const QByteArray &bytes)
{
    static const QRegularExpression decl(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    const QString head = QString::fromLatin1(bytes.left(200));
    const QString encoding = decl.match(head).captured(1).toLower();
    if (encoding == QLatin1String("windows-1251") || encoding == QLatin1String("cp1251"))
        return cp1251::decode(bytes);
    return QString::fromUtf8(bytes);
}

struct Element
{
    QString name;
    QString text;
};

// Institution elements with their field elements, in document order.
QVector<QVector<Element>> readInstitutions(const QByteArray &bytes)
{
    QXmlStreamReader xml(decodeXml(bytes));
    QVector<QVector<Element>> result;
    int depth = 0;
    QVector<Element> *current = nullptr;
    Element *field = nullptr;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth == 2) {
                result.append(QVector<Element>());
                current = &result.last();
            } else if (depth == 3 && current) {
                current->append({xml.name().toString(), QString()});
                field = &current->last();
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 3)
                field = nullptr;
            if (depth == 2)
                current = nullptr;
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (field && depth == 3)
                field->text += xml.text();
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        throw Error(QStringLiteral("%1 (строка %2, позиция %3)")
                        .arg(xml.errorString())
                        .arg(xml.lineNumber())
                        .arg(xml.columnNumber()));
    return result;
}

QVariant convertField(const QString &type, const QString &text, const QString &field)
{
    const QString t = type.toUpper();
    if (t.startsWith(QLatin1String("INTEGER"))) {
        bool ok = false;
        const qlonglong v = text.trimmed().toLongLong(&ok);
        if (!ok)
            throw Error(QStringLiteral("Несоответствие типа данных в поле %1: '%2'").arg(field, text));
        return v;
    }
    if (t.startsWith(QLatin1String("DATE"))) {
        const QDateTime dt = numtext::parseDateTime(text);
        if (!dt.isValid())
            throw Error(QStringLiteral("Несоответствие типа данных в поле %1: '%2'").arg(field, text));
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    // The engine does not hold a text to its column's size; the list's
    // texts are cut to it, as the program's editors are.
    static const QRegularExpression size(QStringLiteral("\\((\\d+)\\)"));
    const QRegularExpressionMatch m = size.match(t);
    if (m.hasMatch())
        return text.left(m.captured(1).toInt());
    return text;
}

} // namespace

QString connectionErrorText(const QString &message)
{
    return QStringLiteral("Ошибка подключения к БД - ") + message;
}

int readDatabaseKind(const Database &db)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT TYPE_DB FROM T_TYPE_DB"));
    return v.toInt() & 0xFF;
}

bool isBranchCopy(int databaseKind)
{
    return databaseKind == 1;
}

void importOrganisationList(Database &db, const QString &xmlPath)
{
    QFile file(xmlPath);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("%1: %2").arg(xmlPath, file.errorString()));
    const QVector<QVector<Element>> institutions = readInstitutions(file.readAll());
    if (institutions.isEmpty())
        return;

    // The field count of every organisation is that of the first one.
    const qsizetype k = institutions.first().size();
    const RecordSet info =
        db.selectNative(QStringLiteral("SELECT name, type FROM pragma_table_info('T_INSTITUTION')"), {});
    QHash<QString, QPair<QString, QString>> types; // lower name -> (name, type)
    for (int i = 0; i < info.count(); ++i)
        types.insert(info.valueAt(i, 0).toString().toLower(),
                     {info.valueAt(i, 0).toString(), info.valueAt(i, 1).toString()});

    Transaction tx(db);
    for (const QVector<Element> &inst : institutions) {
        QStringList cols, marks;
        QVariantList values;
        for (qsizetype j = 0; j < k; ++j) {
            if (j >= inst.size())
                throw Error(QStringLiteral("Элемент Institution содержит меньше полей, чем первый"));
            const Element &e = inst[j];
            const auto it = types.constFind(e.name.toLower());
            if (it == types.constEnd())
                throw Error(QStringLiteral("Элемент '%1' не найден в этой коллекции.").arg(e.name));
            if (e.text.isEmpty())
                continue;
            cols << QStringLiteral("\"%1\"").arg(it->first);
            marks << QStringLiteral("?");
            values << convertField(it->second, e.text, it->first);
        }
        if (cols.isEmpty())
            throw Error(QStringLiteral("Элемент Institution не содержит полей"));
        db.execNative(QStringLiteral("INSERT INTO T_INSTITUTION (%1) VALUES (%2)")
                          .arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                      values);
    }
    tx.commit();
}

FirstWindow startup(const ProgramFolder &folder, UserInterface &ui)
{
    try {
        int kind = 0;
        int count = 0;
        {
            Database db(folder.database());
            kind = readDatabaseKind(db);
            count = db.scalar(QStringLiteral("SELECT count(*) FROM T_INSTITUTION")).toInt();
            if (isBranchCopy(kind))
                return count < 1 ? FirstWindow::BranchRegistration : FirstWindow::Main;
            if (count >= 1)
                return FirstWindow::Main;
            if (!QFile::exists(folder.organisationList())) {
                ui.message(QStringLiteral("Ошибка"), kListMissing, MessageIcon::Error);
                return FirstWindow::None;
            }
            importOrganisationList(db, folder.organisationList());
        }
        return FirstWindow::Main;
    } catch (const Error &e) {
        ui.message(QStringLiteral("Ошибка"), connectionErrorText(e.message()), MessageIcon::Warning);
        return FirstWindow::None;
    }
}

QVector<Organisation> loadOrganisations(const Database &db)
{
    const RecordSet rs = db.openQuery(QStringLiteral("Q_INSTITUTION"));
    QVector<Organisation> list;
    list.reserve(rs.count());
    for (int i = 0; i < rs.count(); ++i)
        list.append({rs.valueAt(i, QStringLiteral("ID")).toInt(), rs.valueAt(i, QStringLiteral("PARENT_ID")).toInt(),
                     rs.valueAt(i, QStringLiteral("NAME")).toString(), rs.valueAt(i, QStringLiteral("iii")).toInt()});
    return list;
}

int recordedOrganisation(const ProgramFolder &folder)
{
    QFile f(folder.tempFile());
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    bool ok = false;
    const int id = QString::fromLatin1(f.readLine()).trimmed().toInt(&ok);
    return ok ? id : 1;
}

int initialOrganisation(const QVector<Organisation> &list, int recorded)
{
    for (const Organisation &o : list)
        if (o.id == recorded)
            return o.id;
    return list.isEmpty() ? 0 : list.first().id;
}

void CurrentInst(const ProgramFolder &folder, int id)
{
    QSaveFile f(folder.tempFile());
    if (!f.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("%1: %2").arg(folder.tempFile(), f.errorString()));
    f.write(QByteArray::number(id));
    if (!f.commit())
        throw Error(QStringLiteral("%1: %2").arg(folder.tempFile(), f.errorString()));
}

} // namespace zorbis
