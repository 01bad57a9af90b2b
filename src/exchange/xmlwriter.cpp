#include "exchange/xmlwriter.h"

#include "db/cp1251.h"
#include "exchange/valuetext.h"

#include <algorithm>

namespace zorbis {

namespace {

constexpr char kLineEnd[] = "\r\n";

bool allowedInXml(char16_t c)
{
    // XML 1.0 has no way to write the other control characters, not even
    // as references; they are dropped rather than make the file unreadable.
    return c >= 0x20 || c == 0x09 || c == 0x0A || c == 0x0D;
}

} // namespace

XmlWriter::XmlWriter()
{
    m_out = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>");
}

void XmlWriter::newLine()
{
    // The line end and the indent of all but the deepest levels in one piece.
    static const char lineAndSpaces[] = "\r\n                                                                ";
    constexpr int kMaxSpaces = int(sizeof lineAndSpaces) - 3;
    int n = 2 * m_depth;
    m_out.append(lineAndSpaces, 2 + std::min(n, kMaxSpaces));
    for (n -= kMaxSpaces; n > 0; n -= kMaxSpaces)
        m_out.append(lineAndSpaces + 2, std::min(n, kMaxSpaces));
}

void XmlWriter::closeStartTag()
{
    if (m_tagOpen) {
        m_out += '>';
        m_tagOpen = false;
    }
}

void XmlWriter::startElement(const char *name)
{
    Q_ASSERT(!m_hasText); // no mixed content
    closeStartTag();
    newLine();
    m_out += '<';
    m_out += name;
    m_open.append(name);
    ++m_depth;
    m_tagOpen = true;
}

void XmlWriter::attribute(const char *name, const QString &value)
{
    Q_ASSERT(m_tagOpen);
    m_out += ' ';
    m_out += name;
    m_out += "=\"";
    m_out += escape(value, true);
    m_out += '"';
}

void XmlWriter::escapedAttribute(const char *name, const QByteArray &escaped)
{
    Q_ASSERT(m_tagOpen);
    m_out += ' ';
    m_out += name;
    m_out += "=\"";
    m_out += escaped;
    m_out += '"';
}

void XmlWriter::attribute(const char *name, qint64 value)
{
    Q_ASSERT(m_tagOpen);
    m_out += ' ';
    m_out += name;
    m_out += "=\"";
    m_out += QByteArray::number(value);
    m_out += '"';
}

void XmlWriter::text(const QString &text)
{
    if (text.isEmpty())
        return;
    closeStartTag();
    m_out += escape(text, false);
    m_hasText = true;
}

void XmlWriter::asciiText(const QByteArray &text)
{
    if (text.isEmpty())
        return;
    closeStartTag();
    m_out += text;
    m_hasText = true;
}

void XmlWriter::numberText(double value)
{
    closeStartTag();
    appendValueText(m_out, value);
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
    --m_depth;
    const char *name = m_open.takeLast();
    if (m_tagOpen) {
        m_out += "/>";
        m_tagOpen = false;
    } else {
        if (!m_hasText)
            newLine();
        m_out += "</";
        m_out += name;
        m_out += '>';
    }
    m_hasText = false;
    if (m_open.isEmpty())
        m_out += kLineEnd;
}

QByteArray XmlWriter::escape(const QString &text, bool attribute)
{
    // Plain printable ASCII, the common case, goes through as it is.
    bool plain = true;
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
        case u'"':
            escaped += attribute ? QLatin1String("&quot;") : QLatin1String("\"");
            break;
        // A reader would turn a bare CR into LF, and in an attribute any
        // line break into a blank; references keep them as typed.
        case u'\r': escaped += QLatin1String("&#13;"); break;
        case u'\n': escaped += attribute ? QLatin1String("&#10;") : QLatin1String("\n"); break;
        case u'\t': escaped += attribute ? QLatin1String("&#9;") : QLatin1String("\t"); break;
        default:
            if (allowedInXml(c))
                escaped += ch;
        }
    }
    return cp1251::encodeXml(escaped);
}

} // namespace zorbis
