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

// The data rows of the organisations written, read one organisation at a
// time so that memory does not grow with their number.
class DataRows
{
public:
    explicit DataRows(const Database &db);

    // Reads the rows of the form of every organisation with a record, or of
    // *only's alone when only is set, and calls written with the ID of each
    // organisation with a filled row while its rows are held, in ascending
    // ID.
    void read(const Database &db, const int *only, const std::function<void(int)> &written);

    // Fails when a written field is no column of T_DATA.
    QVector<SectionColumns> sectionColumns(const FormLayout &layout) const;
    // The rows held.
    void writeSections(XmlWriter &xml, const QVector<SectionColumns> &sections) const;

private:
    struct Row
    {
        int section = 0;
        qint64 id = 0;
        QVariant dic;
        qsizetype values = 0; // first of its columns in m_spans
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
    int m_id = 0; // of the rows held
};

// The filled flag, then the table's columns; ordered by organisation and the
// table's key. IN rather than a join lets the engine walk the key without a
// sort; the rows are the same.
#define ZORBIS_DATA_ROWS                                                                                               \
    "SELECT ([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0, T_DATA.* FROM T_DATA "          \
    "WHERE T_DATA.ID_Form=?1 AND T_DATA.ID IN (SELECT ID FROM T_INSTITUTION)"
#define ZORBIS_DATA_ORDER " ORDER BY T_DATA.ID, T_DATA.ID_Form, T_DATA.ID_SECTION, T_DATA.ID_Row, T_DATA.Dic_val"
constexpr char kAllDataRows[] = ZORBIS_DATA_ROWS ZORBIS_DATA_ORDER;
constexpr char kOneOrganisationsDataRows[] = ZORBIS_DATA_ROWS " AND T_DATA.ID=?2" ZORBIS_DATA_ORDER;
#undef ZORBIS_DATA_ROWS
#undef ZORBIS_DATA_ORDER

// A whole-number column as the record sets' variants convert it.
qint64 wholeNumber(const Statement &stmt, int column)
{
    return stmt.type(column) == Statement::Type::Integer ? stmt.int64(column) : stmt.value(column).toLongLong();
}

DataRows::DataRows(const Database &db) : m_columns(db.tableColumns(QStringLiteral("T_DATA"))) {}

void DataRows::read(const Database &db, const int *only, const std::function<void(int)> &written)
{
    const int idColumn = column(QStringLiteral("ID")) + 1; // after the filled flag
    const int sectionColumn = column(QStringLiteral("ID_SECTION")) + 1;
    const int rowColumn = column(QStringLiteral("ID_ROW")) + 1;
    const int dicColumn = column(QStringLiteral("Dic_Val")) + 1;
    const int columns = int(m_columns.size());

    bool filled = false;
    // An organisation's rows are written when one of them is filled.
    const auto finish = [&] {
        if (!m_rows.empty() && filled)
            written(m_id);
        m_rows.clear();
        m_spans.clear();
        m_texts.clear();
        filled = false;
    };
    const auto readRow = [&](const Statement &stmt) {
        const int id = int(wholeNumber(stmt, idColumn));
        if (id != m_id || m_rows.empty()) {
            finish();
            m_id = id;
        }
        Row row;
        row.section = int(wholeNumber(stmt, sectionColumn));
        row.id = wholeNumber(stmt, rowColumn);
        row.dic = stmt.value(dicColumn);
        row.values = qsizetype(m_spans.size());
        for (int c = 1; c <= columns; ++c) {
            Span span;
            span.offset = quint32(m_texts.size());
            double value;
            bool stored = false;
            try {
                stored = stmt.number(c, &value);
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
        if (stmt.integer(0) != 0)
            filled = true;
        m_rows.push_back(std::move(row));
    };
    Statement rows = db.prepare(only ? kOneOrganisationsDataRows : kAllDataRows);
    rows.bind(1, constants::kFormId);
    if (only)
        rows.bind(2, *only);
    while (rows.next())
        readRow(rows);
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

// The filled rows alone, in the same order as the rows written: each
// organisation's seal and the sums of the head organisation's branches.
#define ZORBIS_FILLED_ROWS                                                                                             \
    "SELECT T_DATA.ID, T_DATA.ID_SECTION, T_DATA.ID_Row, T_DATA.Dic_val, T_DATA.GR3, T_DATA.GR4, T_DATA.GR5, "         \
    "T_DATA.GR6, T_DATA.GR7, T_DATA.GR8, T_DATA.GR9, T_DATA.GR10, T_DATA.GR11, T_DATA.GR12, T_DATA.GR13 "              \
    "FROM T_DATA WHERE T_DATA.ID_Form=?1 AND T_DATA.ID IN (SELECT ID FROM T_INSTITUTION) AND "                         \
    "([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0"
#define ZORBIS_FILLED_ORDER " ORDER BY T_DATA.ID, T_DATA.ID_Form, T_DATA.ID_SECTION, T_DATA.ID_Row, T_DATA.Dic_val"
constexpr char kAllFilledRows[] = ZORBIS_FILLED_ROWS ZORBIS_FILLED_ORDER;
constexpr char kOneOrganisationsFilledRows[] = ZORBIS_FILLED_ROWS " AND T_DATA.ID=?2" ZORBIS_FILLED_ORDER;
#undef ZORBIS_FILLED_ROWS
#undef ZORBIS_FILLED_ORDER
constexpr int kKeyColumns = 4;    // ID, section, row, building
constexpr int kValueColumns = 11; // GR3..GR13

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
using GroupKeys = std::array<GroupKey, 3>;

// What the document says of the organisations before their rows: which
// organisations it holds and their seals, from one read of their filled rows.
struct Seals
{
    QVector<int> organisations; // with a filled row, in ascending ID
    QVector<QString> hashes;    // of each, when asked for
    QString headHash;           // of the sums over the head's branches
};

// *headId: the organisation whose branches' sums seal the document, when set.
Seals readSeals(const Database &db, const int *only, bool withHashes, const int *headId)
{
    Seals seals;
    // The branches summed are those whose PARENT_ID names the head, when
    // the head has a record.
    QSet<int> branches;
    if (headId) {
        Statement row = db.prepare("SELECT c.ID FROM T_INSTITUTION AS c INNER JOIN T_INSTITUTION AS h "
                                   "ON c.PARENT_ID = h.ID WHERE h.ID=?1");
        row.bind(1, *headId);
        while (row.next())
            branches.insert(int(wholeNumber(row, 0)));
    }
    std::map<GroupKeys, std::array<ExactSum, kValueColumns>> sums;

    QByteArray text;
    int current = 0;
    bool any = false;
    const auto finish = [&] {
        if (!any)
            return;
        seals.organisations << current;
        if (withHashes)
            seals.hashes << md5Hex(text);
        text.clear();
    };
    const auto readRow = [&](const Statement &row) {
        const int id = int(wholeNumber(row, 0));
        if (!any || id != current) {
            finish();
            current = id;
            any = true;
        }
        double values[kValueColumns];
        for (int c = 0; c < kValueColumns; ++c) {
            try {
                values[c] = row.number(kKeyColumns + c);
            } catch (const DamagedValue &e) {
                throw damagedValueError(db, id, row.integer(1), row.integer(2), QStringLiteral("GR%1").arg(c + 3),
                                        e.stored());
            }
            if (withHashes)
                appendValueText(text, values[c]);
        }
        if (branches.contains(id)) {
            auto &group = sums[{GroupKey::read(row, 1), GroupKey::read(row, 2), GroupKey::read(row, 3)}];
            for (int c = 0; c < kValueColumns; ++c)
                group[std::size_t(c)].add(values[c]);
        }
    };
    Statement rows = db.prepare(only ? kOneOrganisationsFilledRows : kAllFilledRows);
    rows.bind(1, constants::kFormId);
    if (only)
        rows.bind(2, *only);
    while (rows.next())
        readRow(rows);
    finish();

    if (headId) {
        QByteArray headText;
        for (const auto &group : sums)
            for (std::size_t c = 0; c < group.second.size(); ++c) {
                const double value = group.second[c].value();
                // Sums of finite values can still overflow to an infinity.
                if (!std::isfinite(value))
                    throw Error(QStringLiteral("Сумма по графе GR%1 сводных данных организации с кодом %2 не является "
                                               "конечным числом.")
                                    .arg(c + 3)
                                    .arg(*headId));
                appendValueText(headText, value);
            }
        seals.headHash = md5Hex(headText);
    }
    return seals;
}

// Writes the document in pieces of about this size.
constexpr qsizetype kPiece = 1 << 18;

using DocumentSink = std::function<void(const char *, qsizetype)>;

void writeDocument(const Database &db, const OutputDocument &doc, const DocumentSink &sink)
{
    const int *only = doc.full ? nullptr : &doc.chosenId;
    const Seals seals = readSeals(db, only, doc.full, doc.full ? &doc.headId : nullptr);
    const QVector<int> &organisations = seals.organisations;

    XmlWriter xml;
    xml.reserve(kPiece + (kPiece >> 2));
    const auto pass = [&] {
        if (xml.pendingSize() >= kPiece) {
            sink(xml.pendingData(), xml.pendingSize());
            xml.dropPending();
        }
    };
    xml.startElement("Report");
    xml.startElement("Service");
    xml.textElement("ReportName", doc.reportName);
    xml.textElement("CodeTemplate", constants::kCodeTemplate);
    xml.textElement("VersionTemplate", constants::kVersionTemplate);
    xml.textElement("Type_DB", QString::number(doc.databaseKind));
    xml.textElement("Date", numtext::dateTime(doc.written));
    if (doc.full)
        xml.textElement("Hash", seals.headHash);
    xml.endElement();

    xml.startElement("Institutions");
    DateTexts dates;
    for (qsizetype i = 0; i < organisations.size(); ++i) {
        writeInstitution(xml, db, organisations[i], doc.full ? &seals.hashes[i] : nullptr, dates);
        pass();
    }
    xml.endElement();

    const FormLayout layout = readLayout(db);
    xml.startElement("Data");
    if (!organisations.isEmpty()) {
        DataRows rows(db);
        const QVector<SectionColumns> sections = rows.sectionColumns(layout);
        qsizetype next = 0;
        rows.read(db, only, [&](int id) {
            // The same filled rows were read a moment ago.
            if (next >= organisations.size() || organisations[next] != id)
                throw Error(QStringLiteral("Данные изменились во время записи выходного файла. Повторите выгрузку."));
            ++next;
            rows.writeSections(xml, sections);
            pass();
        });
        if (next != organisations.size())
            throw Error(QStringLiteral("Данные изменились во время записи выходного файла. Повторите выгрузку."));
    }
    xml.endElement();
    xml.endElement();
    sink(xml.pendingData(), xml.pendingSize());
}

// The archive written while the document is made, unless it holds other
// entries: those are kept by writing it anew with the whole document.
QString writeArchive(const Database &db, const OutputDocument &doc, const QString &folder, const QString &baseName)
{
    const QString path = outputArchivePath(folder, baseName);
    const QString entry = baseName + QStringLiteral(".xml");
    ZipArchive existing(path);
    const QStringList entries = existing.entries();
    if (entries.isEmpty() || entries == QStringList{entry}) {
        for (const bool store : {false, true}) {
            ArchiveStream stream(path, entry, constants::kArchivePassword, store);
            writeDocument(db, doc, [&](const char *data, qsizetype size) { stream.write(data, size); });
            if (stream.finish())
                return baseName;
        }
    }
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

QByteArray buildOutputDocument(const Database &db, const OutputDocument &doc)
{
    QByteArray document;
    writeDocument(db, doc, [&](const char *data, qsizetype size) { document.append(data, size); });
    return document;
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
    return writeArchive(db, doc, folder, baseName);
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
    return writeArchive(db, doc, folder, constants::kBranchFileName);
}

} // namespace zorbis
