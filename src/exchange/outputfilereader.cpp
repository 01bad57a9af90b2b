/*
 * Reads a received output archive into an OutputFileContent. readEntry checks that the ZIP holds
 * exactly one acceptable XML entry and reads it within a size limit with the archive password;
 * readDocument decodes it by its declared code page and hands the text to a one-pass Parser. The
 * Parser walks Report, Service, Institutions and Data with a QXmlStreamReader, refusing unknown
 * elements, stray text, entity references and DTDs, and throws FileFormatError with the line
 * number at the first fault. It tests the code template before anything else, checks organisation
 * columns against the kColumns types and sizes, ties each Sections block to one known
 * organisation, and refuses repeated rows and columns.
 */
#include "exchange/outputfilereader.h"

#include "db/constants.h"
#include "db/cp1251.h"
#include "db/numbertext.h"
#include "exchange/ziparchive.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <cmath>
#include <limits>

namespace zorbis {

namespace {

// Chooses how readInstitution parses a column's text and what QVariant type it stores.
enum class ColumnKind { Integer, Text, Date };

struct ColumnShape
{
    const char *name;
    ColumnKind kind;
    // Only Text columns use this; a value longer than a positive size is refused.
    int size; // longest text, 0 for no bound of its own
};

// The organisation record's columns as the file writes them, with the types
// and text sizes of T_INSTITUTION: what does not fit is refused, not cut.
constexpr std::array<ColumnShape, FileOrganisation::kColumnCount> kColumns{{
    {"ID", ColumnKind::Integer, 0},
    {"PARENT_ID", ColumnKind::Integer, 0},
    {"NAME", ColumnKind::Text, 255},
    {"NAME_FULL", ColumnKind::Text, 0},
    {"OKPO", ColumnKind::Text, 8},
    {"TER", ColumnKind::Text, 5},
    {"POST", ColumnKind::Text, 255},
    {"Leader_Fio", ColumnKind::Text, 100},
    {"Leader_Tel", ColumnKind::Text, 100},
    {"Responsible_Position", ColumnKind::Text, 100},
    {"Responsible_Fio", ColumnKind::Text, 100},
    {"Responsible_Tel", ColumnKind::Text, 100},
    {"Bookkeeper_Fio", ColumnKind::Text, 100},
    {"Data", ColumnKind::Date, 0},
    {"Website", ColumnKind::Text, 50},
    {"Email", ColumnKind::Text, 50},
    {"OKFS", ColumnKind::Integer, 0},
    {"OKOPF", ColumnKind::Text, 50},
    {"OKOGU", ColumnKind::Integer, 0},
    {"VID_OU", ColumnKind::Integer, 0},
    {"KAT_OU", ColumnKind::Integer, 0},
    {"STATUS_OU", ColumnKind::Integer, 0},
    {"TYPE_OU", ColumnKind::Integer, 0},
    {"OKIN", ColumnKind::Integer, 0},
    {"OKATO", ColumnKind::Text, 50},
    {"INN", ColumnKind::Text, 12},
    {"KPP", ColumnKind::Text, 9},
    {"OGRN", ColumnKind::Text, 13},
    {"ORG_TYPE", ColumnKind::Text, 50},
}};

// The one entry name a branch archive may hold; matched exactly, case included.
const QString kBranchEntry = QStringLiteral("vazovidav.xml");

// A branch file with another code template gets this message, which names no template codes.
QString branchTemplateMessage()
{
    return QStringLiteral("Невозможно загрузить данные филиала. Несоответствие версий шаблонов формы");
}

// The number text the files carry: an optional minus, digits, a decimal
// comma with digits, an exponent. A point is refused: in a file written with
// the decimal comma it would be a thousands separator or a foreign file.
std::optional<double> parseValue(QStringView text)
{
    // Trimmed first; anything empty or over 64 characters is refused before any copying. Traced:
    // "-12,5E+3" becomes "-12.5e+3" and gives -12500. A leading plus, ",5" or "1," is refused,
    // since digits must come before and after the comma.
    text = text.trimmed();
    if (text.isEmpty() || text.size() > 64)
        return std::nullopt;
    QByteArray ascii;
    ascii.reserve(text.size());
    qsizetype i = 0;
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            ascii += char(text[i++].unicode());
        return i > start;
    };
    if (text[i] == u'-')
        ascii += char(text[i++].unicode());
    if (!digits())
        return std::nullopt;
    if (i < text.size() && text[i] == u',') {
        ++i;
        ascii += '.';
        if (!digits())
            return std::nullopt;
    }
    if (i < text.size() && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        ascii += 'e';
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            ascii += char(text[i++].unicode());
        if (!digits())
            return std::nullopt;
    }
    // Any character left over, such as a point or a space inside the number, refuses the whole
    // text.
    if (i != text.size())
        return std::nullopt;
    bool ok = false;
    const double value = ascii.toDouble(&ok);
    // A result that is not ok or not finite, for example from an exponent too large for a double,
    // is refused.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> parseWhole(QStringView text, qint64 lowest, qint64 highest)
{
    text = text.trimmed();
    // Only digits with an optional minus in first place get through, at most 20 characters. "-"
    // alone fails the conversion, "+5" the character test, and "2147483648" against the 32-bit
    // upper bound fails the range test.
    if (text.isEmpty() || text.size() > 20)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!(text[i] >= u'0' && text[i] <= u'9') && !(i == 0 && text[i] == u'-'))
            return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// The 32-bit bounds, so that int casts of IDs and integer columns never lose digits.
constexpr qint64 kIntMin = std::numeric_limits<qint32>::min();
constexpr qint64 kIntMax = std::numeric_limits<qint32>::max();

// The document's own code page, as its declaration names it.
QString decodeDocument(const QByteArray &bytes)
{
    // A UTF-8 byte order mark decides the encoding, whatever the declaration says.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    // The declaration is searched in the first 256 bytes only, read as Latin-1 so that its ASCII
    // letters are readable in any of the accepted code pages; without a declaration UTF-8 is
    // assumed.
    const QString head = QString::fromLatin1(bytes.left(256));
    const QRegularExpressionMatch m = declaration.match(head);
    const QString encoding = m.hasMatch() ? m.captured(1).toLower() : QStringLiteral("utf-8");
    if (encoding == QLatin1String("windows-1251") || encoding == QLatin1String("cp1251"))
        return cp1251::decode(bytes);
    if (encoding == QLatin1String("utf-8"))
        return QString::fromUtf8(bytes);
    // At most 40 characters of an unknown encoding name go into the message.
    throw FileFormatError(QStringLiteral("Кодировка файла \"%1\" не поддерживается: ожидается windows-1251.")
                              .arg(m.captured(1).left(40)));
}

quint64 rowKey(int section, int row, qint64 dic)
{
    // Section from bit 40, row in bits 32 to 39, DIC_VAL in the low 32 bits. Sections and rows are
    // read as 0 to 255 and DIC_VAL as a 32-bit int, so no two rows share a key: section 2, row 5,
    // DIC_VAL 7 gives 0x20500000007.
    return (quint64(section) << 40) | (quint64(row) << 32) | quint32(dic);
}

// One pass over the document; throws at the first fault.
class Parser
{
public:
    // m_total is at least 1, so the percentage never divides by zero. m_progress is held by
    // reference, so the Parser must not outlive the function it was given.
    Parser(const QString &text, OutputFileReader::Kind kind, const std::function<void(int)> &progress)
        : m_xml(text), m_kind(kind), m_progress(progress), m_total(qMax<qint64>(1, text.size()))
    {}

    OutputFileContent run();

private:
    [[noreturn]] void fail(const QString &what) const;
    [[noreturn]] void xmlError() const;
    [[noreturn]] void unknown(const QString &parent) const;
    // Moves to the next child element of the element being read; false at
    // its end. Text other than blanks between elements is a fault.
    bool nextChild(const QString &parent);
    QString leafText();
    QString attribute(const char *name) const;
    qint64 wholeAttribute(const char *name, qint64 lowest, qint64 highest) const;

    void readService();
    void readInstitutions();
    void readInstitution();
    void readData();
    void readSections();
    void readRow(int institutionId, int section, QSet<quint64> &keys);
    void reportProgress();

    QXmlStreamReader m_xml;
    OutputFileReader::Kind m_kind;
    const std::function<void(int)> &m_progress;
    qint64 m_total;
    int m_lastPercent = -1;
    OutputFileContent m_content;
    // Organisation ID to its index in m_content.organisations, used to refuse repeated IDs and to
    // check Sections against Institutions.
    QHash<int, qsizetype> m_organisationById;
    // Organisations whose Sections block has been read; a second block for one is refused.
    QSet<int> m_sectionsSeen;
};

void Parser::fail(const QString &what) const
{
    // Every fault throws with the reader's current line, and fail is [[noreturn]], which is why
    // the switch cases that call it need no break.
    throw FileFormatError(QStringLiteral("Ошибка в файле, строка %1: %2").arg(m_xml.lineNumber()).arg(what));
}

void Parser::xmlError() const
{
    fail(QStringLiteral("файл не является правильным документом XML (%1)").arg(m_xml.errorString()));
}

void Parser::unknown(const QString &parent) const
{
    fail(QStringLiteral("элемент %1 внутри %2 не предусмотрен форматом файла").arg(m_xml.name().toString(), parent));
}

bool Parser::nextChild(const QString &parent)
{
    for (;;) {
        // Comments and processing instructions are skipped; an entity reference or a DTD is
        // refused, and any other token, such as the end of the document, means the parent was
        // never closed.
        switch (m_xml.readNext()) {
        case QXmlStreamReader::StartElement: return true;
        case QXmlStreamReader::EndElement: return false;
        case QXmlStreamReader::Characters:
            if (!m_xml.isWhitespace())
                fail(QStringLiteral("текст \"%1\" внутри %2 не предусмотрен форматом файла")
                         .arg(m_xml.text().trimmed().left(40).toString(), parent));
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction: break;
        case QXmlStreamReader::EntityReference:
            fail(QStringLiteral("ссылка на сущность &%1; не допускается").arg(m_xml.name().toString()));
        case QXmlStreamReader::DTD: fail(QStringLiteral("объявление DTD не допускается"));
        case QXmlStreamReader::Invalid: xmlError();
        default: fail(QStringLiteral("неожиданный конец документа внутри %1").arg(parent));
        }
    }
}

QString Parser::leafText()
{
    // Kept before reading on, since name() describes the current token and changes with each
    // readNext.
    const QString name = m_xml.name().toString();
    QString text;
    for (;;) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::Characters: text += m_xml.text(); break;
        case QXmlStreamReader::EndElement: return text;
        // A leaf may hold only text, so any child element is refused.
        case QXmlStreamReader::StartElement: unknown(name);
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction: break;
        case QXmlStreamReader::EntityReference:
            fail(QStringLiteral("ссылка на сущность &%1; не допускается").arg(m_xml.name().toString()));
        case QXmlStreamReader::Invalid: xmlError();
        default: fail(QStringLiteral("неожиданный конец документа внутри %1").arg(name));
        }
    }
}

QString Parser::attribute(const char *name) const
{
    const QString key = QString::fromLatin1(name);
    // An absent attribute is a fault, while a present but empty one is returned and left to the
    // caller.
    if (!m_xml.attributes().hasAttribute(key))
        fail(QStringLiteral("у элемента %1 нет атрибута %2").arg(m_xml.name().toString(), key));
    return m_xml.attributes().value(key).toString();
}

qint64 Parser::wholeAttribute(const char *name, qint64 lowest, qint64 highest) const
{
    const QString text = attribute(name);
    const std::optional<qint64> value = parseWhole(text, lowest, highest);
    if (!value)
        fail(QStringLiteral("атрибут %1 элемента %2: значение \"%3\" не является целым числом от %4 до %5")
                 .arg(QString::fromLatin1(name), m_xml.name().toString(), text.left(40))
                 .arg(lowest)
                 .arg(highest));
    return *value;
}

void Parser::reportProgress()
{
    if (!m_progress)
        return;
    // characterOffset over the decoded text length; the callback is called only when the whole
    // percentage changes.
    const int percent = int(m_xml.characterOffset() * 100 / m_total);
    if (percent != m_lastPercent) {
        m_lastPercent = percent;
        m_progress(percent);
    }
}

OutputFileContent Parser::run()
{
    // Up to the document element: a DTD is refused whatever it declares, so
    // no entity of it is ever expanded.
    for (bool root = false; !root;) {
        // Only blanks, comments and processing instructions may come before the root element;
        // other text is treated as malformed XML.
        switch (m_xml.readNext()) {
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction: break;
        case QXmlStreamReader::Characters:
            if (!m_xml.isWhitespace())
                xmlError();
            break;
        case QXmlStreamReader::DTD: fail(QStringLiteral("объявление DTD не допускается"));
        case QXmlStreamReader::StartElement: root = true; break;
        case QXmlStreamReader::Invalid: xmlError();
        default: fail(QStringLiteral("в документе нет элемента Report"));
        }
    }
    if (m_xml.name() != QLatin1String("Report"))
        fail(QStringLiteral("корневой элемент %1 вместо Report").arg(m_xml.name().toString()));

    const QString report = QStringLiteral("Report");
    // Service comes first: its code template is tested before anything else
    // of the file is taken in.
    if (!nextChild(report) || m_xml.name() != QLatin1String("Service"))
        m_content.codeTemplate.clear();
    else
        readService();
    if (m_content.codeTemplate != constants::kCodeTemplate) {
        if (m_kind == OutputFileReader::Kind::Branch)
            throw FileFormatError(branchTemplateMessage());
        throw FileFormatError(QStringLiteral("Несоответствие версий шаблонов формы: код шаблона файла \"%1\", "
                                             "ожидается \"%2\"")
                                  .arg(m_content.codeTemplate.left(40), constants::kCodeTemplate));
    }

    if (!nextChild(report) || m_xml.name() != QLatin1String("Institutions"))
        fail(QStringLiteral("после элемента Service ожидается элемент Institutions"));
    readInstitutions();
    if (!nextChild(report) || m_xml.name() != QLatin1String("Data"))
        fail(QStringLiteral("после элемента Institutions ожидается элемент Data"));
    readData();
    // Data must be the last child of Report: any further element is refused.
    if (nextChild(report))
        unknown(report);
    // Nothing but comments may follow the document element.
    while (!m_xml.atEnd()) {
        const auto token = m_xml.readNext();
        if (token == QXmlStreamReader::Invalid)
            xmlError();
    }
    // 100 is always reported at the end, whatever percentage was last reached.
    if (m_progress)
        m_progress(100);
    return std::move(m_content);
}

void Parser::readService()
{
    const QString service = QStringLiteral("Service");
    QSet<QString> seen;
    while (nextChild(service)) {
        const QString name = m_xml.name().toString();
        // Each known child is read straight into its content field through this pointer; an
        // unknown name never reaches the write, because unknown throws.
        QString *target = nullptr;
        if (name == QLatin1String("ReportName"))
            target = &m_content.reportName;
        else if (name == QLatin1String("CodeTemplate"))
            target = &m_content.codeTemplate;
        else if (name == QLatin1String("VersionTemplate"))
            target = &m_content.versionTemplate;
        else if (name == QLatin1String("Type_DB"))
            target = &m_content.typeDb;
        else if (name == QLatin1String("Date"))
            target = &m_content.date;
        else if (name == QLatin1String("Hash") && m_kind == OutputFileReader::Kind::Any)
            target = &m_content.serviceHash.emplace();
        else
            unknown(service);
        if (seen.contains(name))
            fail(QStringLiteral("элемент %1 повторяется в %2").arg(name, service));
        seen.insert(name);
        *target = leafText();
        // Values over 1000 characters are refused after reading, so the whole element is still
        // consumed first.
        if (target->size() > 1000)
            fail(QStringLiteral("значение элемента %1 слишком длинное").arg(name));
    }
}

void Parser::readInstitutions()
{
    const QString institutions = QStringLiteral("Institutions");
    while (nextChild(institutions)) {
        if (m_xml.name() != QLatin1String("Institution"))
            unknown(institutions);
        readInstitution();
    }
    const qsizetype count = m_content.organisations.size();
    // An Institutions block with no Institution is refused, and a branch file must hold exactly
    // one.
    if (count == 0)
        fail(QStringLiteral("в файле нет ни одной организации (элемент Institution)"));
    if (m_kind == OutputFileReader::Kind::Branch && count > 1)
        fail(QStringLiteral("в файле филиала должна быть одна организация, а их %1 (элемент Institution)").arg(count));
}

void Parser::readInstitution()
{
    const QString institution = QStringLiteral("Institution");
    FileOrganisation org;
    std::array<bool, FileOrganisation::kColumnCount> seen{};
    while (nextChild(institution)) {
        const QString name = m_xml.name().toString();
        // The organisation hash is read for Kind::Any only, trimmed, at most 64 characters, and
        // once per organisation.
        if (name == QLatin1String("Hash") && m_kind == OutputFileReader::Kind::Any) {
            if (org.hash)
                fail(QStringLiteral("элемент Hash повторяется в Institution"));
            org.hash = leafText().trimmed();
            if (org.hash->size() > 64)
                fail(QStringLiteral("значение элемента Hash слишком длинное"));
            continue;
        }
        const int c = FileOrganisation::columnIndex(name);
        if (c < 0)
            unknown(institution);
        // Repeats are refused even when the first occurrence was empty, because seen is marked
        // before the text is checked.
        if (seen[std::size_t(c)])
            fail(QStringLiteral("элемент %1 повторяется в Institution").arg(name));
        seen[std::size_t(c)] = true;
        const QString text = leafText();
        if (text.isEmpty())
            continue; // an empty element leaves its column empty
        const ColumnShape &shape = kColumns[std::size_t(c)];
        QVariant &value = org.values[std::size_t(c)];
        switch (shape.kind) {
        case ColumnKind::Integer: {
            // Integers are stored as qlonglong within 32-bit bounds, so a value outside int range
            // is refused rather than cut.
            const std::optional<qint64> n = parseWhole(text, kIntMin, kIntMax);
            if (!n)
                fail(QStringLiteral("значение \"%1\" элемента %2 не является целым числом").arg(text.left(40), name));
            value = qlonglong(*n);
            break;
        }
        case ColumnKind::Date: {
            // Only the first 40 characters are given to the date parser; an invalid result is
            // refused.
            const QDateTime dt = numtext::parseDateTime(text.left(40));
            if (!dt.isValid())
                fail(QStringLiteral("значение \"%1\" элемента %2 не является датой").arg(text.left(40), name));
            value = dt;
            break;
        }
        case ColumnKind::Text:
            // The length check counts QString characters against the kColumns size, for example at
            // most 12 for INN.
            if (shape.size > 0 && text.size() > shape.size)
                fail(QStringLiteral("значение элемента %1 длиннее %2 знаков").arg(name).arg(shape.size));
            value = text;
            break;
        }
    }
    // ID is the one required column; the other columns may be missing or empty.
    if (org.values[0].isNull())
        fail(QStringLiteral("у организации нет кода (элемент ID)"));
    if (m_organisationById.contains(org.id()))
        fail(QStringLiteral("организация с кодом %1 повторяется в Institutions").arg(org.id()));
    // The index is the size before the append, which is exactly the position the organisation
    // takes.
    m_organisationById.insert(org.id(), m_content.organisations.size());
    m_content.organisations.append(std::move(org));
}

void Parser::readData()
{
    const QString data = QStringLiteral("Data");
    // Data may hold no Sections at all; every child present must be a Sections element.
    while (nextChild(data)) {
        if (m_xml.name() != QLatin1String("Sections"))
            unknown(data);
        readSections();
    }
}

void Parser::readSections()
{
    const QString sections = QStringLiteral("Sections");
    // The organisation must have been read already, which holds because Institutions is required
    // before Data.
    const int id = int(wholeAttribute("INSTITUTION_ID", kIntMin, kIntMax));
    // Rows of an organisation the file has no record of would be dropped
    // without a word by the import.
    if (!m_organisationById.contains(id))
        fail(
            QStringLiteral("данные организации с кодом %1, которой нет среди организаций файла (Institution)").arg(id));
    if (m_sectionsSeen.contains(id))
        fail(QStringLiteral("данные организации с кодом %1 повторяются (элемент Sections)").arg(id));
    m_sectionsSeen.insert(id);
    // One key set for every Section of this block, so a repeated row is caught per organisation,
    // across sections.
    QSet<quint64> keys;
    const QString sectionName = QStringLiteral("Section");
    while (nextChild(sections)) {
        if (m_xml.name() != QLatin1String("Section"))
            unknown(sections);
        // Section IDs are limited to 0 to 255, which keeps them within the bits rowKey gives them.
        const int section = int(wholeAttribute("ID", 0, 255));
        while (nextChild(sectionName)) {
            if (m_xml.name() != QLatin1String("Row"))
                unknown(sectionName);
            readRow(id, section, keys);
        }
    }
}

void Parser::readRow(int institutionId, int section, QSet<quint64> &keys)
{
    FileRow row;
    row.institutionId = institutionId;
    row.section = section;
    // Row ID 0 to 255 and DIC_VAL within 32-bit bounds, the ranges rowKey relies on.
    row.row = int(wholeAttribute("ID", 0, 255));
    row.dicVal = wholeAttribute("DIC_VAL", kIntMin, kIntMax);
    const quint64 key = rowKey(section, row.row, row.dicVal);
    if (keys.contains(key))
        fail(QStringLiteral("строка %1 (DIC_VAL %2) раздела %3 повторяется").arg(row.row).arg(row.dicVal).arg(section));
    keys.insert(key);

    const QString rowName = QStringLiteral("Row");
    while (nextChild(rowName)) {
        if (m_xml.name() != QLatin1String("Column"))
            unknown(rowName);
        const QString field = attribute("Field");
        int c = -1;
        if (field.startsWith(QLatin1String("GR"))) {
            const std::optional<qint64> n = parseWhole(QStringView(field).mid(2), 3, 13);
            // The round trip through QString::number accepts only the plain form: "GR5" gives
            // column 2, while "GR05" or "GR 5" parse to 5 but print back differently and are
            // refused.
            if (n && QString::number(*n) == field.mid(2))
                c = int(*n) - 3;
        }
        if (c < 0)
            fail(QStringLiteral("поле \"%1\" элемента Column не является графой GR3..GR13").arg(field.left(40)));
        // Columns 0 to 10 fit in the 16-bit masks; written marks each column seen, so a repeat is
        // refused.
        const quint16 bit = quint16(1u << c);
        if (row.written & bit)
            fail(QStringLiteral("графа %1 повторяется в строке %2 раздела %3").arg(field).arg(row.row).arg(section));
        row.written |= bit;
        const QString text = leafText();
        // A blank cell sets its bit in empty and leaves the value untouched; isFilled in the check
        // treats any such row as unfilled.
        if (text.trimmed().isEmpty()) {
            row.empty |= bit;
            continue;
        }
        const std::optional<double> value = parseValue(text);
        if (!value)
            fail(QStringLiteral("значение \"%1\" графы %2 в строке %3 раздела %4 не является числом")
                     .arg(text.left(40), field)
                     .arg(row.row)
                     .arg(section));
        row.values[std::size_t(c)] = *value;
    }
    m_content.rows.append(row);
    // Progress is reported every 512 rows rather than every row, to keep its cost small.
    if (m_content.rows.size() % 512 == 0)
        reportProgress();
}

} // namespace

const std::array<const char *, FileOrganisation::kColumnCount> &FileOrganisation::columns()
{
    // Built once, on first call, from kColumns, keeping the file's column order.
    static const std::array<const char *, kColumnCount> names = [] {
        std::array<const char *, kColumnCount> n{};
        for (std::size_t i = 0; i < n.size(); ++i)
            n[i] = kColumns[i].name;
        return n;
    }();
    return names;
}

int FileOrganisation::columnIndex(const QString &name)
{
    // Exact, case-sensitive match against kColumns; -1 when the name is not a column.
    for (int i = 0; i < kColumnCount; ++i)
        if (name == QLatin1String(kColumns[std::size_t(i)].name))
            return i;
    return -1;
}

QString FileOrganisation::value(const char *column) const
{
    const int c = columnIndex(QString::fromLatin1(column));
    if (c < 0)
        return {};
    const QVariant &v = values[std::size_t(c)];
    // An unknown column or an empty value both give an empty string, so the two cannot be told
    // apart here.
    if (v.isNull())
        return {};
    // Dates are formatted with numtext::dateWithTime; integers and texts go through
    // QVariant::toString.
    if (v.typeId() == QMetaType::QDateTime)
        return numtext::dateWithTime(v.toDateTime());
    return v.toString();
}

bool OutputFileContent::isFull() const
{
    // Any hash, service or organisation, marks the file as full. Hashes are read only with
    // Kind::Any, so content read as a branch file is never full.
    if (serviceHash)
        return true;
    for (const FileOrganisation &o : organisations)
        if (o.hash)
            return true;
    return false;
}

int OutputFileContent::rowCount(int institutionId) const
{
    int n = 0;
    // Counts every row of the organisation, filled or not.
    for (const FileRow &r : rows)
        if (r.institutionId == institutionId)
            ++n;
    return n;
}

OutputFileContent OutputFileReader::readDocument(const QByteArray &xml) const
{
    // Decoding can throw on an unsupported code page before any parsing starts.
    const QString text = decodeDocument(xml);
    Parser parser(text, m_kind, m_progress);
    return parser.run();
}

QByteArray OutputFileReader::readEntry(const QString &zipPath, QString *entryName) const
{
    const QString shown = QDir::toNativeSeparators(zipPath);
    // A missing file is reported as a plain Error, not as a format fault.
    if (!QFileInfo(zipPath).isFile())
        throw Error(QStringLiteral("Файл %1 не найден.").arg(shown));
    const ZipArchive archive(zipPath);
    QStringList entries;
    try {
        // A failure to list the entries is reported as a damaged or non-ZIP file.
        entries = archive.entries();
    } catch (const Error &) {
        throw FileFormatError(QStringLiteral("Файл %1 не является архивом ZIP или поврежден.").arg(shown));
    }
    if (entries.isEmpty())
        throw FileFormatError(QStringLiteral("Архив %1 пуст.").arg(shown));
    if (entries.size() > 1)
        throw FileFormatError(QStringLiteral("В архиве %1 несколько файлов (%2), а должен быть один файл %3.")
                                  .arg(shown)
                                  .arg(entries.size())
                                  .arg(m_kind == Kind::Branch ? kBranchEntry : QStringLiteral("XML")));
    const QString name = entries.first();
    // The document is read in memory, so no name can place a file anywhere;
    // a name with a folder part is still not one the program writes.
    const bool plain = !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
                       name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
    // A branch archive must hold exactly vazovidav.xml; any other archive must hold a name ending
    // in .xml, in any case, with no folder part.
    if (m_kind == Kind::Branch ? name != kBranchEntry : !plain)
        throw FileFormatError(
            QStringLiteral("В архиве %1 файл \"%2\", а должен быть файл %3.")
                .arg(shown, name.left(200), m_kind == Kind::Branch ? kBranchEntry : QStringLiteral("XML без папки")));
    // The name is handed back before reading, so the caller gets it even when reading then fails.
    if (entryName)
        *entryName = name;
    try {
        // The size limit depends on the kind; any read error, the password included, is rethrown
        // as a format fault carrying the archive name.
        return archive.readBounded(name, m_kind == Kind::Branch ? kBranchLimit : kFullLimit,
                                   constants::kArchivePassword);
    } catch (const Error &e) {
        throw FileFormatError(QStringLiteral("Архив %1 не прочитан: %2.").arg(shown, e.message()));
    }
}

OutputFileContent OutputFileReader::readArchive(const QString &zipPath) const
{
    return readDocument(readEntry(zipPath));
}

} // namespace zorbis
