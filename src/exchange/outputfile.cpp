#include "exchange/outputfile.h"

#include "db/constants.h"
#include "db/error.h"
#include "db/numbertext.h"
#include "exchange/archive.h"
#include "exchange/datahash.h"
#include "exchange/organisations.h"
#include "exchange/valuetext.h"
#include "exchange/xmlwriter.h"

#include <QDir>
#include <QHash>
#include <QVector>
#include <array>

namespace zorbis {

namespace {

// The organisation record as written, column by column, in this order.
constexpr std::array<const char *, 29> kInstitutionColumns = {
    "ID",         "PARENT_ID",      "NAME",       "NAME_FULL",  "OKPO",    "TER",
    "POST",       "Leader_Fio",     "Leader_Tel", "Responsible_Position",  "Responsible_Fio",
    "Responsible_Tel", "Bookkeeper_Fio", "Data",  "Website",    "Email",   "OKFS",
    "OKOPF",      "OKOGU",          "VID_OU",     "KAT_OU",     "STATUS_OU", "TYPE_OU",
    "OKIN",       "OKATO",          "INN",        "KPP",        "OGRN",    "ORG_TYPE"};

QVariantMap params(std::initializer_list<std::pair<const char *, QVariant>> list)
{
    QVariantMap map;
    for (const auto &[name, value] : list)
        map.insert(QString::fromLatin1(name), value);
    return map;
}

QString columnText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return numtext::general(value.toDouble());
    default:
        return value.toString();
    }
}

QString dateText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    const QDateTime dt = value.typeId() == QMetaType::QDateTime ? value.toDateTime()
                                                                 : numtext::parseDateTime(value.toString());
    // A date the program cannot read goes out as stored rather than be lost.
    return dt.isValid() ? numtext::dateWithTime(dt) : value.toString();
}

// The form's sections and, per section, the data fields written as columns.
struct FormLayout
{
    QVector<int> sections;
    QHash<int, QStringList> fields;
};

FormLayout readLayout(const Database &db)
{
    FormLayout layout;
    const auto form = params({{"ID_FORM", constants::kFormId}});
    const RecordSet sections = db.select(
        QStringLiteral("SELECT ID_SECTION FROM T_SECTION WHERE ID_FORM=:ID_FORM AND ID_SECTION>0 ORDER BY ID_SECTION"),
        form);
    for (int i = 0; i < sections.count(); ++i)
        layout.sections << sections.valueAt(i, 0).toInt();
    const RecordSet cols = db.select(QStringLiteral("SELECT ID_SECTION, Field FROM T_Form_Col "
                                                    "WHERE ID_Form=:ID_FORM AND ID_Type_Col=2 "
                                                    "ORDER BY ID_SECTION, ID_Column_Num"),
                                     form);
    for (int i = 0; i < cols.count(); ++i)
        layout.fields[cols.valueAt(i, 0).toInt()] << cols.valueAt(i, 1).toString();
    return layout;
}

void writeInstitution(XmlWriter &xml, const Database &db, int id, bool withHash)
{
    QStringList names;
    for (const char *c : kInstitutionColumns)
        names << QString::fromLatin1(c);
    const RecordSet rec = db.select(
        QStringLiteral("SELECT %1 FROM T_INSTITUTION WHERE ID=:ID").arg(names.join(QStringLiteral(", "))),
        params({{"ID", id}}));
    xml.startElement("Institution");
    for (int c = 0; c < int(kInstitutionColumns.size()); ++c) {
        const QVariant v = rec.isEmpty() ? QVariant() : rec.valueAt(0, c);
        const char *name = kInstitutionColumns[std::size_t(c)];
        xml.textElement(name, qstrcmp(name, "Data") == 0 ? dateText(v) : columnText(v));
    }
    if (withHash)
        xml.textElement("Hash", MD5(GetHash(db, id, false)));
    xml.endElement();
}

void writeSections(XmlWriter &xml, const Database &db, int id, const FormLayout &layout)
{
    const RecordSet rows = db.select(QStringLiteral("SELECT * FROM T_DATA WHERE ID=:ID AND ID_Form=:ID_FORM "
                                                    "ORDER BY ID, ID_Form, ID_SECTION, ID_Row, Dic_val"),
                                     params({{"ID", id}, {"ID_FORM", constants::kFormId}}));
    const int sectionCol = rows.fieldIndex(QStringLiteral("ID_SECTION"));
    const int rowCol = rows.fieldIndex(QStringLiteral("ID_ROW"));
    const int dicCol = rows.fieldIndex(QStringLiteral("Dic_Val"));
    QHash<int, QVector<int>> bySection;
    for (int r = 0; r < rows.count(); ++r)
        bySection[rows.valueAt(r, sectionCol).toInt()] << r;

    xml.startElement("Sections");
    xml.attribute("INSTITUTION_ID", qint64(id));
    for (const int section : layout.sections) {
        const QStringList fields = layout.fields.value(section);
        QVector<int> columns;
        QByteArrayList fieldAttributes;
        for (const QString &f : fields) {
            fieldAttributes << XmlWriter::escape(f, true);
            const int c = rows.fieldIndex(f);
            if (c < 0)
                throw Error(QStringLiteral("Поле '%1' не найдено в таблице T_DATA").arg(f));
            columns << c;
        }
        xml.startElement("Section");
        xml.attribute("ID", qint64(section));
        for (const int r : bySection.value(section)) {
            xml.startElement("Row");
            xml.attribute("ID", rows.valueAt(r, rowCol).toLongLong());
            const QVariant dic = rows.valueAt(r, dicCol);
            if (!dic.isNull())
                xml.attribute("DIC_VAL", columnText(dic));
            for (int i = 0; i < columns.size(); ++i) {
                const QVariant v = rows.valueAt(r, columns[i]);
                xml.startElement("Column");
                xml.escapedAttribute("Field", fieldAttributes[i]);
                if (!v.isNull())
                    xml.asciiText(valueText(v.toDouble()));
                xml.endElement();
            }
            xml.endElement();
        }
        xml.endElement();
    }
    xml.endElement();
}

QString writeArchive(const QString &folder, const QString &baseName, const QByteArray &document)
{
    ZipArchive archive(outputArchivePath(folder, baseName));
    archive.put(baseName + QStringLiteral(".xml"), document, constants::kArchivePassword);
    archive.commit();
    return baseName;
}

QDateTime clock(const QDateTime &now)
{
    return now.isValid() ? now : QDateTime::currentDateTime();
}

} // namespace

QString outputBaseName(const Database &db, int headId, const QDate &date)
{
    const QString selfname =
        columnText(db.scalar(QStringLiteral("SELECT Selfname FROM T_Forms WHERE ID=:ID"), params({{"ID", constants::kFormId}})));
    const QString inn =
        columnText(db.scalar(QStringLiteral("SELECT INN FROM T_INSTITUTION WHERE ID=:ID"), params({{"ID", headId}})));
    return QStringList{selfname, constants::kYearTag, inn, date.toString(QStringLiteral("yyyyMMdd"))}.join(QLatin1Char('_'));
}

QString outputArchivePath(const QString &folder, const QString &baseName)
{
    return QDir(folder).filePath(baseName + QStringLiteral(".zip"));
}

QByteArray buildOutputDocument(const Database &db, const OutputDocument &doc)
{
    XmlWriter xml;
    xml.startElement("Report");
    xml.startElement("Service");
    xml.textElement("ReportName", doc.reportName);
    xml.textElement("CodeTemplate", constants::kCodeTemplate);
    xml.textElement("VersionTemplate", constants::kVersionTemplate);
    xml.textElement("Type_DB", QString::number(doc.databaseKind));
    xml.textElement("Date", numtext::dateTime(doc.written));
    if (doc.full)
        xml.textElement("Hash", MD5(GetHash(db, doc.headId, true)));
    xml.endElement();

    const QVector<int> organisations = doc.full ? organisationsWithData(db) : organisationsWithData(db, doc.chosenId);
    xml.startElement("Institutions");
    for (const int id : organisations)
        writeInstitution(xml, db, id, doc.full);
    xml.endElement();

    const FormLayout layout = readLayout(db);
    xml.startElement("Data");
    for (const int id : organisations)
        writeSections(xml, db, id, layout);
    xml.endElement();
    xml.endElement();
    return xml.bytes();
}

QString CreateOutputXML(const Database &db, int headId, int databaseKind, const QString &folder, const QDateTime &now)
{
    const QDateTime written = clock(now);
    const QString baseName = outputBaseName(db, headId, written.date());
    OutputDocument doc;
    doc.reportName = baseName;
    doc.databaseKind = databaseKind;
    doc.written = written;
    doc.full = true;
    doc.headId = headId;
    return writeArchive(folder, baseName, buildOutputDocument(db, doc));
}

QString CreateOutputXMLforFIL(const Database &db, int chosenId, int databaseKind, const QString &folder,
                              const QDateTime &now)
{
    OutputDocument doc;
    doc.reportName = constants::kBranchFileName;
    doc.databaseKind = databaseKind;
    doc.written = clock(now);
    doc.full = false;
    doc.chosenId = chosenId;
    return writeArchive(folder, constants::kBranchFileName, buildOutputDocument(db, doc));
}

} // namespace zorbis
