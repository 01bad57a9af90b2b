#include "exchange/outputfile.h"

#include "db/constants.h"
#include "db/error.h"
#include "db/numbertext.h"
#include "exchange/archive.h"
#include "exchange/datahash.h"
#include "exchange/organisations.h"
#include "exchange/storedvalue.h"
#include "exchange/valuetext.h"
#include "exchange/xmlwriter.h"

#include <QDir>
#include <QHash>
#include <QVector>
#include <array>
#include <sqlite3.h>
#include <vector>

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

QByteArray institutionSelect()
{
    QByteArray sql("SELECT ");
    for (const char *c : kInstitutionColumns) {
        sql += c;
        sql += ", ";
    }
    sql.chop(2);
    sql += " FROM T_INSTITUTION WHERE ID=?1";
    return sql;
}

void writeInstitution(XmlWriter &xml, const Database &db, int id, const QByteArray *dataText)
{
    static const QByteArray select = institutionSelect();
    std::array<QVariant, kInstitutionColumns.size()> values;
    db.forEachRow(select.constData(), {id}, [&](sqlite3_stmt *row) {
        for (int c = 0; c < int(values.size()); ++c)
            values[std::size_t(c)] = storedValue(row, c);
    });
    xml.startElement("Institution");
    for (std::size_t c = 0; c < kInstitutionColumns.size(); ++c) {
        const char *name = kInstitutionColumns[c];
        xml.textElement(name, qstrcmp(name, "Data") == 0 ? dateText(values[c]) : columnText(values[c]));
    }
    if (dataText)
        xml.textElement("Hash", md5Hex(*dataText));
    xml.endElement();
}

// The data rows of the organisations written, read once for the document
// and for their hashes.
class DataRows
{
public:
    explicit DataRows(const Database &db);

    // Reads the rows of one organisation; returns its data text, the same as
    // dataText(db, id, false) gives: the filled rows are those the engine
    // finds filled with the hash statement's own expression, in the same
    // order (the key makes it total), and the values are read the same way.
    QByteArray read(int id);
    qsizetype rowCount() const { return qsizetype(m_rows.size()); }
    void writeSections(XmlWriter &xml, int id, const FormLayout &layout) const;

private:
    struct Row
    {
        int section = 0;
        qint64 id = 0;
        QVariant dic;
        qsizetype values = 0; // first of its columns in m_values
    };
    struct Organisation
    {
        qsizetype first = 0; // rows [first, end) of m_rows
        qsizetype end = 0;
    };

    int column(const QString &field) const;

    const Database &m_db;
    QStringList m_columns; // of T_DATA, in the order SELECT * gives them
    int m_sectionColumn = -1;
    int m_rowColumn = -1;
    int m_dicColumn = -1;
    std::array<int, 11> m_hashColumns{};
    std::vector<Row> m_rows;
    std::vector<double> m_values;
    std::vector<quint8> m_null;
    QHash<int, Organisation> m_organisations;
};

// The filled flag first, then the table's columns.
constexpr char kDataRows[] =
    "SELECT ([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0, * FROM T_DATA "
    "WHERE ID=?1 AND ID_Form=?2 ORDER BY ID, ID_Form, ID_SECTION, ID_Row, Dic_val";

DataRows::DataRows(const Database &db) : m_db(db), m_columns(db.tableColumns(QStringLiteral("T_DATA")))
{
    m_sectionColumn = column(QStringLiteral("ID_SECTION"));
    m_rowColumn = column(QStringLiteral("ID_ROW"));
    m_dicColumn = column(QStringLiteral("Dic_Val"));
    for (int i = 0; i < 11; ++i) {
        const QString name = QStringLiteral("GR%1").arg(i + 3);
        m_hashColumns[std::size_t(i)] = column(name);
        if (m_hashColumns[std::size_t(i)] < 0)
            throw Error(QStringLiteral("Поле '%1' не найдено в таблице T_DATA").arg(name));
    }
}

int DataRows::column(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QByteArray DataRows::read(int id)
{
    const int columns = int(m_columns.size());
    Organisation org;
    org.first = qsizetype(m_rows.size());
    QByteArray text;
    m_db.forEachRow(kDataRows, {id, constants::kFormId}, [&](sqlite3_stmt *stmt) {
        // Columns of the table start after the filled flag.
        Row row;
        row.section = sqlite3_column_type(stmt, m_sectionColumn + 1) == SQLITE_INTEGER
                          ? int(sqlite3_column_int64(stmt, m_sectionColumn + 1))
                          : storedValue(stmt, m_sectionColumn + 1).toInt();
        row.id = sqlite3_column_type(stmt, m_rowColumn + 1) == SQLITE_INTEGER
                     ? sqlite3_column_int64(stmt, m_rowColumn + 1)
                     : storedValue(stmt, m_rowColumn + 1).toLongLong();
        row.dic = storedValue(stmt, m_dicColumn + 1);
        row.values = qsizetype(m_values.size());
        for (int c = 0; c < columns; ++c) {
            const bool null = sqlite3_column_type(stmt, c + 1) == SQLITE_NULL;
            m_null.push_back(null);
            m_values.push_back(null ? 0.0 : storedNumber(stmt, c + 1));
        }
        if (sqlite3_column_int(stmt, 0) != 0)
            for (const int c : m_hashColumns)
                appendValueText(text, m_values[std::size_t(row.values + c)]);
        m_rows.push_back(std::move(row));
    });
    org.end = qsizetype(m_rows.size());
    m_organisations.insert(id, org);
    return text;
}

void DataRows::writeSections(XmlWriter &xml, int id, const FormLayout &layout) const
{
    const Organisation org = m_organisations.value(id);
    // Rows come ordered by section; a section the engine orders otherwise
    // than its whole number still lands in its own element.
    QHash<int, QVector<qsizetype>> bySection;
    for (qsizetype r = org.first; r < org.end; ++r)
        bySection[m_rows[std::size_t(r)].section] << r;

    xml.startElement("Sections");
    xml.attribute("INSTITUTION_ID", qint64(id));
    for (const int section : layout.sections) {
        const QStringList fields = layout.fields.value(section);
        QVector<int> columns;
        QByteArrayList fieldAttributes;
        for (const QString &f : fields) {
            fieldAttributes << XmlWriter::escape(f, true);
            QString name = f.trimmed();
            if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
                name = name.mid(1, name.size() - 2);
            const int c = column(name);
            if (c < 0)
                throw Error(QStringLiteral("Поле '%1' не найдено в таблице T_DATA").arg(f));
            columns << c;
        }
        xml.startElement("Section");
        xml.attribute("ID", qint64(section));
        for (const qsizetype r : bySection.value(section)) {
            const Row &row = m_rows[std::size_t(r)];
            xml.startElement("Row");
            xml.attribute("ID", row.id);
            if (!row.dic.isNull()) {
                if (row.dic.typeId() == QMetaType::LongLong)
                    xml.attribute("DIC_VAL", row.dic.toLongLong());
                else
                    xml.attribute("DIC_VAL", columnText(row.dic));
            }
            for (int i = 0; i < columns.size(); ++i) {
                const std::size_t v = std::size_t(row.values + columns[i]);
                xml.startElement("Column");
                xml.escapedAttribute("Field", fieldAttributes[i]);
                if (!m_null[v])
                    xml.numberText(m_values[v]);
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
    const QVector<int> organisations = doc.full ? organisationsWithData(db) : organisationsWithData(db, doc.chosenId);
    DataRows rows(db);
    QVector<QByteArray> dataTexts;
    dataTexts.reserve(organisations.size());
    for (const int id : organisations)
        dataTexts << rows.read(id);

    XmlWriter xml;
    // The data rows are most of it; about 330 bytes each is what a row of
    // eleven columns takes.
    xml.reserve(4096 + qsizetype(organisations.size()) * 4096 + rows.rowCount() * 330);
    xml.startElement("Report");
    xml.startElement("Service");
    xml.textElement("ReportName", doc.reportName);
    xml.textElement("CodeTemplate", constants::kCodeTemplate);
    xml.textElement("VersionTemplate", constants::kVersionTemplate);
    xml.textElement("Type_DB", QString::number(doc.databaseKind));
    xml.textElement("Date", numtext::dateTime(doc.written));
    if (doc.full)
        xml.textElement("Hash", md5Hex(dataText(db, doc.headId, true)));
    xml.endElement();

    xml.startElement("Institutions");
    for (int i = 0; i < organisations.size(); ++i)
        writeInstitution(xml, db, organisations[i], doc.full ? &dataTexts[i] : nullptr);
    xml.endElement();

    const FormLayout layout = readLayout(db);
    xml.startElement("Data");
    for (const int id : organisations)
        rows.writeSections(xml, id, layout);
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
