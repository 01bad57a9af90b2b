#include "exchange/outputfile.h"

#include "db/constants.h"
#include "db/databasecheck.h"
#include "db/error.h"
#include "db/numbertext.h"
#include "exchange/archivestream.h"
#include "exchange/datahash.h"
#include "exchange/exactsum.h"
#include "exchange/valuetext.h"
#include "exchange/xmlwriter.h"
#include "exchange/ziparchive.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QVector>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace zorbis {

namespace {

// The organisation record as written, column by column, in this order.
constexpr std::array<const char *, 29> kInstitutionColumns = {"ID",
                                                              "PARENT_ID",
                                                              "NAME",
                                                              "NAME_FULL",
                                                              "OKPO",
                                                              "TER",
                                                              "POST",
                                                              "Leader_Fio",
                                                              "Leader_Tel",
                                                              "Responsible_Position",
                                                              "Responsible_Fio",
                                                              "Responsible_Tel",
                                                              "Bookkeeper_Fio",
                                                              "Data",
                                                              "Website",
                                                              "Email",
                                                              "OKFS",
                                                              "OKOPF",
                                                              "OKOGU",
                                                              "VID_OU",
                                                              "KAT_OU",
                                                              "STATUS_OU",
                                                              "TYPE_OU",
                                                              "OKIN",
                                                              "OKATO",
                                                              "INN",
                                                              "KPP",
                                                              "OGRN",
                                                              "ORG_TYPE"};

// Thrown when the file written ahead of the check's decision is no longer wanted.
struct Stopped
{};

void stopIfAsked(const std::atomic<bool> *stop)
{
    if (stop && stop->load(std::memory_order_relaxed))
        throw Stopped{};
}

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
    case QMetaType::ULongLong: return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return numtext::general(value.toDouble());
    default: return value.toString();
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
    const RecordSet sections = db.query(
        QStringLiteral("SELECT ID_SECTION FROM T_SECTION WHERE ID_FORM=:ID_FORM AND ID_SECTION>0 ORDER BY ID_SECTION"),
        form);
    for (int i = 0; i < sections.count(); ++i)
        layout.sections << sections.valueAt(i, 0).toInt();
    const RecordSet cols = db.query(QStringLiteral("SELECT ID_SECTION, Field FROM T_Form_Col "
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

void writeInstitution(XmlWriter &xml, const Database &db, int id, const QString *hash, DateTexts &dates)
{
    static const QByteArray select = institutionSelect();
    std::array<QVariant, kInstitutionColumns.size()> values;
    Statement row = db.prepare(select.constData());
    row.bind(1, id);
    while (row.next())
        for (int c = 0; c < int(values.size()); ++c)
            values[std::size_t(c)] = row.value(c);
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
    if (hash)
        xml.textElement("Hash", *hash);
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

// A grouping column as the engine orders and groups it: NULL first, then
// numbers by value (1 and 1.0 are one group), then texts by their bytes.
struct GroupKey
{
    int rank = 0;
    double number = 0;
    QByteArray text;

    static GroupKey read(const Statement &row, int column)
    {
        GroupKey k;
        const Statement::Type type = row.type(column);
        if (type == Statement::Type::Integer || type == Statement::Type::Real) {
            k.rank = 1;
            k.number = row.real(column);
        } else if (type != Statement::Type::Null) {
            k.rank = type == Statement::Type::Text ? 2 : 3;
            k.text = row.bytes(column);
        }
        return k;
    }
    bool operator<(const GroupKey &o) const
    {
        if (rank != o.rank)
            return rank < o.rank;
        if (rank == 1)
            return number < o.number;
        return text < o.text;
    }
};
using GroupKeys = std::array<GroupKey, 3>; // section, row, building
constexpr int kValueColumns = 11;          // GR3..GR13
using HeadSums = std::map<GroupKeys, std::array<ExactSum, kValueColumns>>;

// The data rows of one organisation at a time, read once for all that the
// document says of them: its rows, its seal and its share of the head
// organisation's sums. Memory does not grow with the number of
// organisations.
class DataRows
{
public:
    DataRows(const Database &db, const FormLayout &layout);

    // Reads the rows of the form of the organisation id; withKeys keeps what
    // the head's sums group by. False when none of them is filled: then the
    // document leaves the organisation out. stop: see OutputDocument.
    bool read(const Database &db, int id, bool withKeys, const std::atomic<bool> *stop);

    // Fails when a written field is no column of T_DATA.
    QVector<SectionColumns> sectionColumns(const FormLayout &layout) const;
    // The rows held.
    void writeSections(XmlWriter &xml, const QVector<SectionColumns> &sections) const;
    // The seal of the rows held: the texts of GR3..GR13 of the filled rows.
    QString hash() const;
    // Adds the filled rows held to the head organisation's sums.
    void addTo(HeadSums &sums) const;

private:
    struct Row
    {
        int section = 0;
        qint64 id = 0;
        QVariant dic;
        bool filled = false;  // GR3..GR13 add up to more than 0, none NULL
        qsizetype values = 0; // first of its columns in m_spans
        qsizetype keys = -1;  // its group in m_keys, when kept
    };
    int column(const QString &field) const;

    QStringList m_columns;           // of T_DATA, in the order T_DATA.* gives them
    std::vector<int> m_valueColumns; // GR3..GR13 among them
    std::vector<bool> m_withText;    // the columns whose text the document or the seal takes
    std::vector<double> m_rowValues; // of the row being read, beside m_rowStored
    std::vector<char> m_rowStored;
    std::vector<Row> m_rows;
    // Every column's value text, made once for the document and the seal:
    // where it lies in m_texts, its length, -1 for NULL.
    struct Span
    {
        quint32 offset = 0;
        qint32 size = -1;
    };
    std::vector<Span> m_spans;
    std::vector<char> m_texts;
    std::vector<double> m_numbers; // GR3..GR13 of each row
    std::vector<GroupKeys> m_keys;
    int m_id = 0; // of the rows held
};

// One organisation's rows in the order of the table's key, which the engine
// walks without a sort.
constexpr char kOrganisationsDataRows[] = "SELECT * FROM T_DATA WHERE ID=?2 AND ID_Form=?1 "
                                          "ORDER BY ID, ID_Form, ID_SECTION, ID_Row, Dic_val";

// The T_DATA column a layout's field names: "[GR3]" or "GR3".
QString fieldColumn(const QString &field)
{
    QString name = field.trimmed();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    return name;
}

// A whole-number column as the record sets' variants convert it.
qint64 wholeNumber(const Statement &stmt, int column)
{
    return stmt.type(column) == Statement::Type::Integer ? stmt.int64(column) : stmt.value(column).toLongLong();
}

DataRows::DataRows(const Database &db, const FormLayout &layout) : m_columns(db.tableColumns(QStringLiteral("T_DATA")))
{
    m_withText.assign(std::size_t(m_columns.size()), false);
    for (int k = 3; k <= 13; ++k) {
        const int c = column(QStringLiteral("GR%1").arg(k));
        if (c < 0)
            throw Error(QStringLiteral("Поле 'GR%1' не найдено в таблице T_DATA").arg(k));
        m_valueColumns.push_back(c);
        m_withText[std::size_t(c)] = true;
    }
    // A field that is no column fails in sectionColumns(), when it is written.
    for (const QStringList &fields : layout.fields)
        for (const QString &f : fields)
            if (const int c = column(fieldColumn(f)); c >= 0)
                m_withText[std::size_t(c)] = true;
}

bool DataRows::read(const Database &db, int id, bool withKeys, const std::atomic<bool> *stop)
{
    const int sectionColumn = column(QStringLiteral("ID_SECTION"));
    const int rowColumn = column(QStringLiteral("ID_ROW"));
    const int dicColumn = column(QStringLiteral("Dic_Val"));
    const int columns = int(m_columns.size());
    m_id = id;
    m_rows.clear();
    m_spans.clear();
    m_texts.clear();
    m_numbers.clear();
    m_keys.clear();

    m_rowValues.assign(std::size_t(columns), 0);
    m_rowStored.assign(std::size_t(columns), 0);
    bool anyFilled = false;
    const auto readRow = [&](const Statement &stmt) {
        Row row;
        row.section = int(wholeNumber(stmt, sectionColumn));
        row.id = wholeNumber(stmt, rowColumn);
        row.dic = stmt.value(dicColumn);
        row.values = qsizetype(m_spans.size());
        for (int c = 0; c < columns; ++c) {
            Span span;
            span.offset = quint32(m_texts.size());
            double value;
            bool stored = false;
            try {
                stored = stmt.number(c, &value);
            } catch (const DamagedValue &e) {
                throw damagedValueError(db, id, row.section, int(row.id), m_columns[c], e.stored());
            }
            m_rowValues[std::size_t(c)] = value;
            m_rowStored[std::size_t(c)] = stored;
            if (stored && m_withText[std::size_t(c)]) {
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
        // Filled as the engine's ([GR3]+...+[GR13])>0 says: added in order,
        // NULL when one of them is NULL.
        double sum = 0;
        bool null = false;
        for (const int c : m_valueColumns) {
            null |= !m_rowStored[std::size_t(c)];
            m_numbers.push_back(m_rowValues[std::size_t(c)]);
            sum += m_rowValues[std::size_t(c)];
        }
        row.filled = !null && sum > 0;
        anyFilled |= row.filled;
        if (withKeys && row.filled) {
            row.keys = qsizetype(m_keys.size());
            m_keys.push_back({GroupKey::read(stmt, sectionColumn), GroupKey::read(stmt, rowColumn),
                              GroupKey::read(stmt, dicColumn)});
        }
        m_rows.push_back(std::move(row));
    };
    Statement rows = db.prepare(kOrganisationsDataRows);
    rows.bind(1, constants::kFormId);
    rows.bind(2, id);
    while (rows.next()) {
        stopIfAsked(stop);
        readRow(rows);
    }
    return anyFilled;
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
            const int c = column(fieldColumn(f));
            if (c < 0)
                throw Error(QStringLiteral("Поле '%1' не найдено в таблице T_DATA").arg(f));
            s.columns << c;
        }
        result << s;
    }
    return result;
}

void DataRows::writeSections(XmlWriter &xml, const QVector<SectionColumns> &sections) const
{
    // Rows come ordered by section; one the engine orders otherwise than its
    // whole number would still land in its own element.
    QHash<int, QVector<qsizetype>> bySection;
    for (qsizetype r = 0; r < qsizetype(m_rows.size()); ++r)
        bySection[m_rows[std::size_t(r)].section] << r;

    xml.startElement("Sections");
    xml.attribute("INSTITUTION_ID", qint64(m_id));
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

QString DataRows::hash() const
{
    QByteArray text;
    for (const Row &row : m_rows) {
        if (!row.filled)
            continue;
        for (const int c : m_valueColumns) {
            const Span &span = m_spans[std::size_t(row.values + c)];
            text.append(m_texts.data() + span.offset, span.size);
        }
    }
    return md5Hex(text);
}

void DataRows::addTo(HeadSums &sums) const
{
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const Row &row = m_rows[r];
        if (row.keys < 0)
            continue;
        auto &group = sums[m_keys[std::size_t(row.keys)]];
        for (int c = 0; c < kValueColumns; ++c)
            group[std::size_t(c)].add(m_numbers[r * kValueColumns + std::size_t(c)]);
    }
}

// Writes the document in pieces of about this size.
constexpr qsizetype kPiece = 1 << 18;

// Hands the document's body (the data) to sink while each organisation's
// rows are read, once, and returns its beginning (the service part with the
// head's seal, the organisations with theirs), which needs every
// organisation read first.
QByteArray writeDocument(const Database &db, const OutputDocument &doc, const DocumentSink &sink)
{
    // The organisations in ascending ID; the full document holds every one
    // with a filled row, the branch document the chosen one alone.
    QVector<int> candidates;
    if (doc.full) {
        Statement ids = db.prepare("SELECT ID FROM T_INSTITUTION ORDER BY ID");
        while (ids.next())
            candidates << int(wholeNumber(ids, 0));
    } else {
        candidates << doc.chosenId;
    }
    // The branches summed are those whose PARENT_ID names the head.
    QSet<int> branches;
    if (doc.full) {
        Statement row = db.prepare("SELECT c.ID FROM T_INSTITUTION AS c INNER JOIN T_INSTITUTION AS h "
                                   "ON c.PARENT_ID = h.ID WHERE h.ID=?1");
        row.bind(1, doc.headId);
        while (row.next())
            branches.insert(int(wholeNumber(row, 0)));
    }

    const FormLayout layout = readLayout(db);
    XmlWriter body;
    body.continueInside("Report");
    body.reserve(kPiece + (kPiece >> 2));
    const auto pass = [&] {
        if (body.pendingSize() >= kPiece) {
            sink(body.pendingData(), body.pendingSize());
            body.dropPending();
        }
    };
    QVector<int> organisations;
    QVector<QString> hashes;
    HeadSums sums;
    body.startElement("Data");
    {
        DataRows rows(db, layout);
        QVector<SectionColumns> sections;
        for (const int id : candidates) {
            const bool branch = branches.contains(id);
            if (!rows.read(db, id, branch, doc.stop))
                continue;
            if (organisations.isEmpty())
                sections = rows.sectionColumns(layout);
            organisations << id;
            rows.writeSections(body, sections);
            pass();
            if (doc.full) {
                hashes << rows.hash();
                if (branch)
                    rows.addTo(sums);
            }
        }
    }
    body.endElement();
    body.endElement();
    sink(body.pendingData(), body.pendingSize());

    XmlWriter xml;
    xml.startElement("Report");
    xml.startElement("Service");
    xml.textElement("ReportName", doc.reportName);
    xml.textElement("CodeTemplate", constants::kCodeTemplate);
    xml.textElement("VersionTemplate", constants::kVersionTemplate);
    xml.textElement("Type_DB", QString::number(doc.databaseKind));
    xml.textElement("Date", numtext::dateTime(doc.written));
    if (doc.full) {
        QByteArray headText;
        for (const auto &group : sums)
            for (std::size_t c = 0; c < group.second.size(); ++c) {
                const double value = group.second[c].value();
                // Sums of finite values can still overflow to an infinity.
                if (!std::isfinite(value))
                    throw Error(QStringLiteral("Сумма по графе GR%1 сводных данных организации с кодом %2 не является "
                                               "конечным числом.")
                                    .arg(c + 3)
                                    .arg(doc.headId));
                appendValueText(headText, value);
            }
        xml.textElement("Hash", md5Hex(headText));
    }
    xml.endElement();

    xml.startElement("Institutions");
    DateTexts dates;
    for (qsizetype i = 0; i < organisations.size(); ++i)
        writeInstitution(xml, db, organisations[i], doc.full ? &hashes[i] : nullptr, dates);
    xml.endElement();
    return xml.bytes(); // shares the writer's buffer rather than copy it
}

// The archive written while the document is made, unless it holds other
// entries: those are kept by writing it anew with the whole document.
QString writeArchive(const Database &db, const OutputDocument &doc, const QString &folder, const QString &baseName)
{
    const QString path = outputArchivePath(folder, baseName);
    const QString entry = baseName + QStringLiteral(".xml");
    if (archiveHoldsOnly(path, entry)) {
        for (const bool store : {false, true}) {
            ArchiveStream stream(path, entry, constants::kArchivePassword, store);
            const QByteArray beginning =
                writeDocument(db, doc, [&](const char *data, qsizetype size) { stream.write(data, size); });
            if (stream.finish(beginning))
                return baseName;
        }
    }
    ZipArchive existing(path);
    existing.put(entry, buildOutputDocument(db, doc), constants::kArchivePassword);
    existing.commit();
    return baseName;
}

QDateTime clock(const QDateTime &now) { return now.isValid() ? now : QDateTime::currentDateTime(); }

} // namespace

QString outputBaseName(const Database &db, int headId, const QDate &date)
{
    const QString selfname = columnText(db.queryValue(QStringLiteral("SELECT Selfname FROM T_Forms WHERE ID=:ID"),
                                                      params({{"ID", constants::kFormId}})));
    const QString inn = columnText(
        db.queryValue(QStringLiteral("SELECT INN FROM T_INSTITUTION WHERE ID=:ID"), params({{"ID", headId}})));
    return QStringList{selfname, constants::kYearTag, inn, date.toString(QStringLiteral("yyyyMMdd"))}.join(
        QLatin1Char('_'));
}

QString outputArchivePath(const QString &folder, const QString &baseName)
{
    return QDir(folder).filePath(baseName + QStringLiteral(".zip"));
}

bool writeOutputDocument(const Database &db, const OutputDocument &doc, const DocumentSink &body, QByteArray *beginning)
{
    try {
        *beginning = writeDocument(db, doc, body);
    } catch (const Stopped &) {
        return false;
    }
    return true;
}

QByteArray buildOutputDocument(const Database &db, const OutputDocument &doc)
{
    QByteArray body;
    const QByteArray beginning =
        writeDocument(db, doc, [&](const char *data, qsizetype size) { body.append(data, size); });
    return beginning + body;
}

OutputDocument outputDocument(const Database &db, bool full, int id, int databaseKind, const QDateTime &now)
{
    OutputDocument doc;
    doc.databaseKind = databaseKind;
    doc.written = clock(now);
    doc.full = full;
    if (full) {
        doc.headId = id;
        doc.reportName = outputBaseName(db, id, doc.written.date());
    } else {
        doc.chosenId = id;
        doc.reportName = constants::kBranchFileName;
    }
    return doc;
}

bool archiveHoldsOnly(const QString &path, const QString &entry)
{
    const QStringList entries = ZipArchive(path).entries();
    return entries.isEmpty() || entries == QStringList{entry};
}

QString CreateOutputXML(const Database &db, int headId, int databaseKind, const QString &folder, const QDateTime &now)
{
    checkDatabaseIntact(db);
    const OutputDocument doc = outputDocument(db, true, headId, databaseKind, now);
    return writeArchive(db, doc, folder, doc.reportName);
}

QString CreateOutputXMLforFIL(const Database &db, int chosenId, int databaseKind, const QString &folder,
                              const QDateTime &now)
{
    checkDatabaseIntact(db);
    const OutputDocument doc = outputDocument(db, false, chosenId, databaseKind, now);
    return writeArchive(db, doc, folder, doc.reportName);
}

} // namespace zorbis
