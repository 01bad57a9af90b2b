#include "exchange/outputfile.h"

#include "db/constants.h"
#include "db/databasecheck.h"
#include "db/error.h"
#include "db/numbertext.h"
#include "exchange/archive.h"
#include "exchange/datahash.h"
#include "exchange/storedvalue.h"
#include "exchange/valuetext.h"
#include "exchange/xmlwriter.h"

#include <QDir>
#include <QHash>
#include <QVector>
#include <array>
#include <cstring>
#include <optional>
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

// Organisations often share the date they were filled in, and reading a
// date is slow enough to count over a few hundred of them.
using DateTexts = QHash<QString, QString>;

void writeInstitution(XmlWriter &xml, const Database &db, int id, const QByteArray *dataText, DateTexts &dates)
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
        if (qstrcmp(name, "Data") != 0) {
            xml.textElement(name, columnText(values[c]));
        } else if (values[c].typeId() == QMetaType::QString) {
            const QString stored = values[c].toString();
            auto known = dates.constFind(stored);
            if (known == dates.constEnd())
                known = dates.insert(stored, dateText(values[c]));
            xml.textElement(name, *known);
        } else {
            xml.textElement(name, dateText(values[c]));
        }
    }
    if (dataText)
        xml.textElement("Hash", md5Hex(*dataText));
    xml.endElement();
}

// The written columns of each section of the form: their T_DATA columns
// and their escaped Field attributes.
struct SectionColumns
{
    int section = 0;
    QVector<int> columns;
    QByteArrayList fieldAttributes;
    // Their start tags, made when the first row is written; every row lies
    // at the same depth.
    mutable QVector<XmlWriter::PreparedTag> tags;
};

// The data rows of the organisations written, read in one pass for the
// document and for their hashes.
class DataRows
{
public:
    // Rows of the form of every organisation with a record, or of only's
    // alone when it is set; kept for the organisations with a filled row.
    DataRows(const Database &db, std::optional<int> only);

    // In ascending ID, as organisationsWithData gives them.
    const QVector<int> &organisations() const { return m_ids; }
    // The data text of the i-th organisation, the same as dataText(db, id,
    // false) gives: the filled rows are those the engine finds filled with
    // the hash statement's own expression, in the same order (the table's
    // key makes it total), and the values are read the same way.
    const QByteArray &dataText(qsizetype i) const { return m_organisations[std::size_t(i)].text; }
    qsizetype rowCount() const { return qsizetype(m_rows.size()); }

    // Fails when a written field is no column of T_DATA.
    QVector<SectionColumns> sectionColumns(const FormLayout &layout) const;
    void writeSections(XmlWriter &xml, qsizetype i, const QVector<SectionColumns> &sections) const;

private:
    struct Row
    {
        int section = 0;
        qint64 id = 0;
        QVariant dic;
        qsizetype values = 0; // first of its columns in m_spans
    };
    struct Organisation
    {
        int id = 0;
        qsizetype first = 0; // rows [first, end) of m_rows
        qsizetype end = 0;
        QByteArray text;
    };

    int column(const QString &field) const;

    QStringList m_columns; // of T_DATA, in the order T_DATA.* gives them
    std::vector<Row> m_rows;
    // Every column's value text, made once for the document and the hash:
    // where it lies in m_texts, its length, -1 for NULL.
    struct Span
    {
        quint32 offset = 0;
        qint32 size = -1;
    };
    std::vector<Span> m_spans;
    std::vector<char> m_texts;
    std::vector<Organisation> m_organisations;
    QVector<int> m_ids;
};

// The filled flag, then the table's columns; ordered by organisation and the
// table's key. IN rather than a join lets the engine walk the key without a
// sort; the rows are the same.
#define ZORBIS_DATA_ROWS                                                                                         \
    "SELECT ([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0, T_DATA.* FROM T_DATA "    \
    "WHERE T_DATA.ID_Form=?1 AND T_DATA.ID IN (SELECT ID FROM T_INSTITUTION)"
#define ZORBIS_DATA_ORDER " ORDER BY T_DATA.ID, T_DATA.ID_Form, T_DATA.ID_SECTION, T_DATA.ID_Row, T_DATA.Dic_val"
constexpr char kAllDataRows[] = ZORBIS_DATA_ROWS ZORBIS_DATA_ORDER;
constexpr char kOneOrganisationsDataRows[] = ZORBIS_DATA_ROWS " AND T_DATA.ID=?2" ZORBIS_DATA_ORDER;
#undef ZORBIS_DATA_ROWS
#undef ZORBIS_DATA_ORDER

// A whole-number column as the record sets' variants convert it.
qint64 wholeNumber(sqlite3_stmt *stmt, int column)
{
    return sqlite3_column_type(stmt, column) == SQLITE_INTEGER ? sqlite3_column_int64(stmt, column)
                                                               : storedValue(stmt, column).toLongLong();
}

DataRows::DataRows(const Database &db, std::optional<int> only)
    : m_columns(db.tableColumns(QStringLiteral("T_DATA")))
{
    const int idColumn = column(QStringLiteral("ID")) + 1; // after the filled flag
    const int sectionColumn = column(QStringLiteral("ID_SECTION")) + 1;
    const int rowColumn = column(QStringLiteral("ID_ROW")) + 1;
    const int dicColumn = column(QStringLiteral("Dic_Val")) + 1;
    std::array<int, 11> hashColumns{};
    for (int i = 0; i < 11; ++i) {
        const QString name = QStringLiteral("GR%1").arg(i + 3);
        hashColumns[std::size_t(i)] = column(name);
        if (hashColumns[std::size_t(i)] < 0)
            throw Error(QStringLiteral("Поле '%1' не найдено в таблице T_DATA").arg(name));
    }
    const int columns = int(m_columns.size());

    Organisation org;
    bool filled = false;
    // An organisation's rows are kept when one of them is filled.
    const auto finish = [&] {
        if (org.first == qsizetype(m_rows.size()))
            return;
        if (filled) {
            org.end = qsizetype(m_rows.size());
            m_ids << org.id;
            m_organisations.push_back(std::move(org));
        } else {
            const std::size_t firstSpan = std::size_t(m_rows[std::size_t(org.first)].values);
            m_texts.resize(m_spans[firstSpan].offset);
            m_spans.resize(firstSpan);
            m_rows.resize(std::size_t(org.first));
        }
        org = Organisation();
        org.first = qsizetype(m_rows.size());
        filled = false;
    };
    const auto read = [&](sqlite3_stmt *stmt) {
        const int id = int(wholeNumber(stmt, idColumn));
        if (id != org.id || org.first == qsizetype(m_rows.size())) {
            finish();
            org.id = id;
        }
        Row row;
        row.section = int(wholeNumber(stmt, sectionColumn));
        row.id = wholeNumber(stmt, rowColumn);
        row.dic = storedValue(stmt, dicColumn);
        row.values = qsizetype(m_spans.size());
        for (int c = 1; c <= columns; ++c) {
            Span span;
            span.offset = quint32(m_texts.size());
            double value;
            bool stored = false;
            try {
                stored = storedNumber(stmt, c, &value);
            } catch (const DamagedValue &e) {
                throw damagedValueError(db, id, row.section, int(row.id), m_columns[c - 1], e.stored());
            }
            if (stored) {
                m_texts.resize(m_texts.size() + kShortValueText);
                span.size = shortValueText(m_texts.data() + span.offset, value);
                if (span.size < 0) {
                    const QByteArray text = valueText(value);
                    m_texts.resize(span.offset + std::size_t(text.size()));
                    std::memcpy(m_texts.data() + span.offset, text.constData(), std::size_t(text.size()));
                    span.size = qint32(text.size());
                } else {
                    m_texts.resize(span.offset + std::size_t(span.size));
                }
            }
            m_spans.push_back(span);
        }
        if (sqlite3_column_int(stmt, 0) != 0) {
            filled = true;
            // A filled row has no NULL: the sum would be NULL, not above 0.
            for (const int c : hashColumns) {
                const Span span = m_spans[std::size_t(row.values + c)];
                Q_ASSERT(span.size >= 0);
                org.text.append(m_texts.data() + span.offset, span.size);
            }
        }
        m_rows.push_back(std::move(row));
    };
    if (only)
        db.forEachRow(kOneOrganisationsDataRows, {constants::kFormId, *only}, read);
    else
        db.forEachRow(kAllDataRows, {constants::kFormId}, read);
    finish();
}

int DataRows::column(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVector<SectionColumns> DataRows::sectionColumns(const FormLayout &layout) const
{
    QVector<SectionColumns> result;
    for (const int section : layout.sections) {
        SectionColumns s;
        s.section = section;
        for (const QString &f : layout.fields.value(section)) {
            s.fieldAttributes << XmlWriter::escape(f, true);
            QString name = f.trimmed();
            if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
                name = name.mid(1, name.size() - 2);
            const int c = column(name);
            if (c < 0)
                throw Error(QStringLiteral("Поле '%1' не найдено в таблице T_DATA").arg(f));
            s.columns << c;
        }
        result << s;
    }
    return result;
}

void DataRows::writeSections(XmlWriter &xml, qsizetype i, const QVector<SectionColumns> &sections) const
{
    const Organisation &org = m_organisations[std::size_t(i)];
    // Rows come ordered by section; one the engine orders otherwise than its
    // whole number would still land in its own element.
    QHash<int, QVector<qsizetype>> bySection;
    for (qsizetype r = org.first; r < org.end; ++r)
        bySection[m_rows[std::size_t(r)].section] << r;

    xml.startElement("Sections");
    xml.attribute("INSTITUTION_ID", qint64(org.id));
    for (const SectionColumns &section : sections) {
        xml.startElement("Section");
        xml.attribute("ID", qint64(section.section));
        for (const qsizetype r : bySection.value(section.section)) {
            const Row &row = m_rows[std::size_t(r)];
            xml.startElement("Row");
            xml.attribute("ID", row.id);
            if (!row.dic.isNull()) {
                if (row.dic.typeId() == QMetaType::LongLong)
                    xml.attribute("DIC_VAL", row.dic.toLongLong());
                else
                    xml.attribute("DIC_VAL", columnText(row.dic));
            }
            if (section.tags.size() != section.columns.size())
                for (const QByteArray &field : section.fieldAttributes)
                    section.tags << xml.prepareTag("Column", "Field", field);
            for (int c = 0; c < section.columns.size(); ++c) {
                const std::size_t v = std::size_t(row.values + section.columns[c]);
                xml.asciiElement(section.tags[c], m_texts.data() + m_spans[v].offset, m_spans[v].size);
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
    const DataRows rows(db, doc.full ? std::nullopt : std::optional<int>(doc.chosenId));
    const QVector<int> &organisations = rows.organisations();

    XmlWriter xml;
    // The data rows are most of it; a row of eleven columns takes about 330
    // bytes, an organisation's record about 1,500.
    xml.reserve(4096 + qsizetype(organisations.size()) * 2048 + rows.rowCount() * 340);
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
    DateTexts dates;
    for (qsizetype i = 0; i < organisations.size(); ++i)
        writeInstitution(xml, db, organisations[i], doc.full ? &rows.dataText(i) : nullptr, dates);
    xml.endElement();

    const FormLayout layout = readLayout(db);
    xml.startElement("Data");
    if (!organisations.isEmpty()) {
        const QVector<SectionColumns> sections = rows.sectionColumns(layout);
        for (qsizetype i = 0; i < organisations.size(); ++i)
            rows.writeSections(xml, i, sections);
    }
    xml.endElement();
    xml.endElement();
    return xml.bytes();
}

QString CreateOutputXML(const Database &db, int headId, int databaseKind, const QString &folder, const QDateTime &now)
{
    checkDatabaseIntact(db);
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
    checkDatabaseIntact(db);
    OutputDocument doc;
    doc.reportName = constants::kBranchFileName;
    doc.databaseKind = databaseKind;
    doc.written = clock(now);
    doc.full = false;
    doc.chosenId = chosenId;
    return writeArchive(folder, constants::kBranchFileName, buildOutputDocument(db, doc));
}

} // namespace zorbis
