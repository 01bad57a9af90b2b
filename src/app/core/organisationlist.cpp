/*
 * Loads an organisation list from an XML file. It first reads the bytes through a raw descriptor,
 * accepting only regular files within kMaxBytes. Next it converts them to text with iconv, taking
 * the encoding from a byte-order mark, the XML declaration, or UTF-8 by default. Finally it parses
 * a three-level shape: the root holds institutions, and each institution holds fields that contain
 * only text. Every refusal throws an Error whose message names the file and, where known, the
 * line. read calls parse, parse calls decode, and where and quoted shape the messages.
 */
#include "app/core/organisationlist.h"

#include "db/error.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorbis {

namespace {

QString systemError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Closes the descriptor on every way out of read, including the throws.
struct Fd
{
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Releases the conversion descriptor when decode returns or throws.
struct Iconv
{
    iconv_t cd;
    ~Iconv() { iconv_close(cd); }
};

// The encoding named by the XML declaration at the start of the bytes
// (blanks before it are skipped, whatever their number), or empty.
QByteArray declaredEncoding(const QByteArray &bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    // Only a declaration at the very start counts; after the blanks, any other byte means no
    // declared encoding.
    if (!bytes.mid(i, 5).startsWith("<?xml"))
        return {};
    const qsizetype end = bytes.indexOf("?>", i);
    // The declaration must close within 1024 bytes of its start; otherwise it is not searched at
    // all.
    if (end < 0 || end - i > 1024)
        return {};
    static const QRegularExpression encoding(QStringLiteral("\\sencoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"));
    // When the declaration has no encoding attribute, captured(1) is empty and the caller falls
    // back to UTF-8.
    return encoding.match(QString::fromLatin1(bytes.mid(i, end - i))).captured(1).toLatin1();
}

} // namespace

// Control characters become spaces, so the quoted value stays on the message's single line. A
// value longer than kQuotedLength keeps its first kQuotedLength characters plus a note of its full
// length.
QString OrganisationList::quoted(const QString &value)
{
    QString text = value.left(kQuotedLength + 1);
    for (QChar &c : text)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    if (value.size() > kQuotedLength) {
        text.truncate(kQuotedLength);
        text += QStringLiteral("… (всего %1 знаков)").arg(value.size());
    }
    return QStringLiteral("«") + text + QStringLiteral("»");
}

QString OrganisationList::where(qint64 line, const QString &text) const
{
    return QStringLiteral("Список организаций %1, строка %2: %3").arg(m_fileName).arg(line).arg(text);
}

QString OrganisationList::decode(const QByteArray &bytes, const QString &fileName)
{
    QByteArray encoding;
    qsizetype skip = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = "UTF-8";
        skip = 3;
    } else if (bytes.startsWith(QByteArray("\xFF\xFE\x00\x00", 4))) {
        encoding = "UTF-32LE";
        skip = 4;
    } else if (bytes.startsWith(QByteArray("\x00\x00\xFE\xFF", 4))) {
        encoding = "UTF-32BE";
        skip = 4;
    } else if (bytes.startsWith("\xFF\xFE")) {
        encoding = "UTF-16LE";
        skip = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = "UTF-16BE";
        skip = 2;
    } else {
        encoding = declaredEncoding(bytes);
        if (encoding.isEmpty())
            encoding = "UTF-8"; // what XML assumes without a declaration
    }
    const QString head = QStringLiteral("Список организаций %1").arg(fileName);
    // Every input is converted to UTF-8 first, so the result is always read back with fromUtf8.
    Iconv conv{iconv_open("UTF-8", encoding.constData())};
    if (conv.cd == iconv_t(-1))
        throw Error(
            QStringLiteral("%1: неизвестная кодировка «%2». Сохраните список в кодировке windows-1251 или UTF-8.")
                .arg(head, QString::fromLatin1(encoding)));

    QByteArray out;
    // Twice the input plus 16 bytes covers most conversions; E2BIG doubles the buffer. After each
    // resize, to is rebuilt from the used length because resize may move the data.
    out.resize(bytes.size() * 2 + 16);
    char *in = const_cast<char *>(bytes.constData()) + skip;
    size_t inLeft = size_t(bytes.size() - skip);
    char *to = out.data();
    size_t toLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(conv.cd, &in, &inLeft, &to, &toLeft) != size_t(-1))
            continue;
        if (errno == E2BIG) {
            const qsizetype used = to - out.data();
            out.resize(out.size() * 2);
            to = out.data() + used;
            toLeft = size_t(out.size() - used);
            continue;
        }
        // Bytes that the encoding does not know: storing a guess would put
        // garbage into the organisations for good.
        const qsizetype used = to - out.data();
        // The line is counted from the newlines already converted, plus one; the offset is
        // measured from the file's first byte, mark included.
        const qint64 line = QByteArrayView(out.constData(), used).count('\n') + 1;
        throw Error(
            QStringLiteral("%1, строка %2: байты, которые нельзя прочитать в кодировке %3 (смещение %4 от начала "
                           "файла). Сохраните список в кодировке, указанной в его заголовке.")
                .arg(head)
                .arg(line)
                .arg(QString::fromLatin1(encoding))
                .arg(qint64(in - bytes.constData())));
    }
    out.truncate(to - out.data());
    return QString::fromUtf8(out);
}

OrganisationList OrganisationList::read(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // Opened without blocking, so that a pipe never stops the program; only
    // a regular file is read.
    Fd file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.fd < 0)
        throw Error(QStringLiteral("Не удается открыть список организаций %1: %2").arg(name, systemError(errno)));
    struct stat st;
    if (::fstat(file.fd, &st) != 0)
        throw Error(QStringLiteral("Не удается прочитать список организаций %1: %2").arg(name, systemError(errno)));
    if (!S_ISREG(st.st_mode))
        throw Error(QStringLiteral("Список организаций %1 не является обычным файлом.").arg(name));
    const QString tooLarge = QStringLiteral("Список организаций %1 слишком велик: допускается не более %2 МБ.")
                                 .arg(name)
                                 .arg(kMaxBytes / (1024 * 1024));
    if (st.st_size > kMaxBytes)
        throw Error(tooLarge);
    QByteArray bytes;
    // One spare byte means that a file still at its stat size never fills the buffer. A full
    // buffer therefore shows that the file grew while it was read.
    bytes.resize(qsizetype(st.st_size) + 1);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size()) {
            // The file grows while it is read.
            if (bytes.size() > kMaxBytes)
                throw Error(tooLarge);
            // Growth stops at kMaxBytes + 1, so reading that last byte proves the file too large
            // without reading the rest.
            bytes.resize(qMin<qsizetype>(bytes.size() * 2, kMaxBytes + 1));
        }
        const ssize_t n = ::read(file.fd, bytes.data() + got, size_t(bytes.size() - got));
        // A read interrupted by a signal is simply retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw Error(QStringLiteral("Не удается прочитать список организаций %1: %2").arg(name, systemError(errno)));
        if (n == 0)
            break;
        got += n;
    }
    if (got > kMaxBytes)
        throw Error(tooLarge);
    bytes.truncate(got);
    return parse(bytes, name);
}

OrganisationList OrganisationList::parse(const QByteArray &bytes, const QString &fileName)
{
    OrganisationList list;
    list.m_fileName = fileName;
    QXmlStreamReader xml(decode(bytes, fileName));
    // Depth 1 is the root, 2 an institution and 3 one of its fields; the names of the root and
    // institution elements are not checked.
    int depth = 0;
    Institution *current = nullptr;
    Field *field = nullptr;
    QString element; // the element the text belongs to, for messages
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        const qint64 line = xml.lineNumber();
        switch (token) {
        case QXmlStreamReader::DTD:
            throw Error(
                list.where(line, QStringLiteral("объявление типа документа (DOCTYPE) в списке не допускается.")));
        case QXmlStreamReader::EntityReference:
            throw Error(list.where(line, QStringLiteral("ссылка на сущность «&%1;» в элементе «%2» не допускается; "
                                                        "запишите значение текстом.")
                                             .arg(xml.name().toString(), element)));
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth == 2) {
                // current and field point into vectors that grow. Each new institution or field is
                // appended only after the pointer into that vector was cleared at the matching end
                // tag.
                list.m_institutions.append({{}, line});
                current = &list.m_institutions.last();
            } else if (depth == 3 && current) {
                // Repeated field names are all kept, in document order.
                current->fields.append({xml.name().toString(), QString(), line});
                field = &current->fields.last();
            } else if (depth > 3) {
                // Its text would be lost, or taken for the field's own.
                throw Error(list.where(line, QStringLiteral("поле «%1» содержит элемент «%2»; значение поля должно "
                                                            "быть текстом.")
                                                 .arg(field ? field->name : element, xml.name().toString())));
            }
            // Keeps the last opened element's name for messages; it is not reset at end tags.
            element = xml.name().toString();
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 3)
                field = nullptr;
            if (depth == 2)
                current = nullptr;
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (field && depth == 3) {
                // A field's text can arrive in several Characters tokens, so they are joined.
                field->text += xml.text();
            } else if (!xml.isWhitespace()) {
                throw Error(list.where(line, QStringLiteral("текст %1 вне поля организации (в элементе «%2») не "
                                                            "допускается.")
                                                 .arg(quoted(xml.text().toString().trimmed()), element)));
            }
            break;
        // Comments, processing instructions and the declaration itself are skipped.
        default: break;
        }
    }
    // Malformed or truncated XML ends the loop with hasError set and is reported with its line and
    // column.
    if (xml.hasError())
        throw Error(list.where(xml.lineNumber(), QStringLiteral("файл не является правильным XML-документом (%1, "
                                                                "позиция %2).")
                                                     .arg(xml.errorString())
                                                     .arg(xml.columnNumber())));
    return list;
}

} // namespace zorbis
