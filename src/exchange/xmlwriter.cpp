/*
 * Builds an XML document byte by byte into one growing buffer, with no document tree in between.
 * Each call goes through put(), which copies into space that room() reserves in m_out. Meanwhile
 * m_open, m_depth, m_tagOpen and m_hasText record where the writer stands: a start tag stays open
 * until a child, text or the end decides whether it closes with '>' or '/>'. Calls must nest, with
 * each startElement matched by an endElement, attributes coming right after startElement, and text
 * never sharing an element with children. PreparedTag lets a repeated child be copied whole in one
 * room() call.
 */
#include "exchange/xmlwriter.h"

#include "db/cp1251.h"

#include <algorithm>
#include <charconv>

namespace zorbis {

namespace {

// Written after the root element ends, and at the front of each prepared tag.
constexpr char kLineEnd[] = "\r\n";

// Tab, line feed and carriage return are the only code units below 0x20 let through; everything
// from 0x20 up passes.
bool allowedInXml(char16_t c)
{
    // XML 1.0 has no way to write the other control characters, not even
    // as references; they are dropped rather than make the file unreadable.
    return c >= 0x20 || c == 0x09 || c == 0x0A || c == 0x0D;
}

} // namespace

XmlWriter::XmlWriter() { put("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"); }

// Setting m_size to 0 drops the declaration the constructor wrote. The element then counts as open
// with its start tag already closed by '>', so the first child starts on a new line and endElement
// writes the end tag.
void XmlWriter::continueInside(const char *name)
{
    m_size = 0;
    m_open.append(name);
    ++m_depth;
    m_tagOpen = false;
}

char *XmlWriter::room(qsizetype bytes)
{
    // Growth at least doubles. From an empty writer, a 40-byte put reserves max(40, 256) = 256
    // bytes, and the next overflow reserves 2 * 256 + 256 = 768, so a long run of puts copies the
    // buffer only rarely.
    if (m_size + bytes > m_capacity)
        reserve(std::max(m_size + bytes, 2 * m_capacity + 256));
    char *at = m_data + m_size;
    m_size += bytes;
    return at;
}

void XmlWriter::reserve(qsizetype bytes)
{
    if (bytes <= m_capacity)
        return;
    m_out.resize(bytes);
    m_data = m_out.data();
    m_capacity = bytes;
}

const QByteArray &XmlWriter::bytes() const
{
    // Trimmed to the document; whatever is written later grows it anew.
    m_out.resize(m_size);
    m_capacity = m_size;
    return m_out;
}

void XmlWriter::newLine()
{
    // The line end and the indent of all but the deepest levels in one piece.
    static const char lineAndSpaces[] = "\r\n                                                                ";
    // kMaxSpaces is the number of blanks in the literal, not counting CR LF and the terminator.
    // Depth 3 writes CR LF and 6 blanks in one put; an indent wider than kMaxSpaces writes the
    // rest from the blank part in further puts.
    constexpr int kMaxSpaces = int(sizeof lineAndSpaces) - 3;
    int n = 2 * m_depth;
    put(lineAndSpaces, 2 + std::min(n, kMaxSpaces));
    for (n -= kMaxSpaces; n > 0; n -= kMaxSpaces)
        put(lineAndSpaces + 2, std::min(n, kMaxSpaces));
}

void XmlWriter::closeStartTag()
{
    if (m_tagOpen) {
        put('>');
        m_tagOpen = false;
    }
}

void XmlWriter::startElement(const char *name)
{
    Q_ASSERT(!m_hasText); // no mixed content
    // A child first closes its parent's start tag with '>', then takes a line of its own, indented
    // for the current depth, before m_depth grows.
    closeStartTag();
    newLine();
    put('<');
    put(name);
    m_open.append(name);
    ++m_depth;
    m_tagOpen = true;
}

void XmlWriter::attribute(const char *name, const QString &value)
{
    Q_ASSERT(m_tagOpen);
    put(' ');
    put(name);
    put("=\"");
    put(escape(value, true));
    put('"');
}

void XmlWriter::escapedAttribute(const char *name, const QByteArray &escaped)
{
    Q_ASSERT(m_tagOpen);
    put(' ');
    put(name);
    put("=\"");
    put(escaped);
    put('"');
}

void XmlWriter::attribute(const char *name, qint64 value)
{
    Q_ASSERT(m_tagOpen);
    put(' ');
    put(name);
    put("=\"");
    char digits[24];
    put(digits, std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    put('"');
}

void XmlWriter::text(const QString &text)
{
    if (text.isEmpty())
        return;
    closeStartTag();
    put(escape(text, false));
    m_hasText = true;
}

void XmlWriter::asciiText(const QByteArray &text)
{
    if (text.isEmpty())
        return;
    closeStartTag();
    put(text);
    m_hasText = true;
}

void XmlWriter::textElement(const char *name, const QString &value)
{
    startElement(name);
    text(value);
    endElement();
}

void XmlWriter::endElement()
{
    Q_ASSERT(!m_open.isEmpty());
    // m_depth drops before newLine, so the end tag gets the same indent as its start tag.
    --m_depth;
    const char *name = m_open.takeLast();
    // Nothing was written inside, so the start tag itself ends the element as "<name .../>".
    if (m_tagOpen) {
        put("/>");
        m_tagOpen = false;
    } else {
        // Element text stays on the start tag's line; only an element with children ends on a new
        // line.
        if (!m_hasText)
            newLine();
        put("</");
        put(name);
        put('>');
    }
    m_hasText = false;
    // The document ends with a line end once the root element closes.
    if (m_open.isEmpty())
        put(kLineEnd, 2);
}

XmlWriter::PreparedTag XmlWriter::prepareTag(const char *name, const char *attribute,
                                             const QByteArray &escapedValue) const
{
    PreparedTag tag;
    tag.depth = m_depth + 1;
    // The indent is taken from the depth at this call, so the tag suits only children of the
    // element innermost now; asciiElement checks this through tag.depth.
    tag.start = kLineEnd + QByteArray(2 * m_depth, ' ') + '<' + name + ' ' + attribute + "=\"" + escapedValue + '"';
    tag.end = QByteArray("</") + name + '>';
    return tag;
}

void XmlWriter::asciiElement(const PreparedTag &tag, const char *text, qsizetype size)
{
    // The element is written whole, so m_open and m_depth are left as they are. A negative size
    // writes "<name attribute=\"value\"/>".
    Q_ASSERT(tag.depth == m_depth + 1 && !m_hasText);
    closeStartTag();
    const qsizetype startSize = tag.start.size();
    if (size < 0) {
        char *at = room(startSize + 2);
        std::memcpy(at, tag.start.constData(), std::size_t(startSize));
        at[startSize] = '/';
        at[startSize + 1] = '>';
        return;
    }
    // The whole element in one stretch of room.
    const qsizetype endSize = tag.end.size();
    char *at = room(startSize + 1 + size + endSize);
    std::memcpy(at, tag.start.constData(), std::size_t(startSize));
    at += startSize;
    *at++ = '>';
    std::memcpy(at, text, std::size_t(size));
    std::memcpy(at + size, tag.end.constData(), std::size_t(endSize));
}

QByteArray XmlWriter::escape(const QString &text, bool attribute)
{
    // Plain printable ASCII, the common case, goes through as it is.
    bool plain = true;
    // The first pass only decides. Printable ASCII containing none of & < > " is returned as
    // Latin-1 without building a second string.
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x20 || c >= 0x7F || c == u'&' || c == u'<' || c == u'>' || c == u'"') {
            plain = false;
            break;
        }
    }
    if (plain)
        return text.toLatin1();

    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        switch (c) {
        case u'&': escaped += QLatin1String("&amp;"); break;
        case u'<': escaped += QLatin1String("&lt;"); break;
        case u'>': escaped += QLatin1String("&gt;"); break;
        // Inside a double-quoted attribute a bare quote would end the value; in content it may
        // stay.
        case u'"': escaped += attribute ? QLatin1String("&quot;") : QLatin1String("\""); break;
        // A reader would turn a bare CR into LF, and in an attribute any
        // line break into a blank; references keep them as typed.
        case u'\r': escaped += QLatin1String("&#13;"); break;
        case u'\n': escaped += attribute ? QLatin1String("&#10;") : QLatin1String("\n"); break;
        case u'\t': escaped += attribute ? QLatin1String("&#9;") : QLatin1String("\t"); break;
        default:
            // Other C0 controls are dropped; everything else, ASCII or not, goes on to the
            // windows-1251 encoder.
            if (allowedInXml(c))
                escaped += ch;
        }
    }
    return cp1251::encodeXml(escaped);
}

} // namespace zorbis
