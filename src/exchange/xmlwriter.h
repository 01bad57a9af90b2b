#pragma once

#include <QByteArray>
#include <QVector>
#include <QString>

namespace zorbis {

// Writes an XML document in windows-1251 straight into bytes: one element a
// line, two spaces of indent per level, CR LF line ends. Characters the code
// page lacks become character references, so nothing typed is lost. Written
// by hand because the output files are compared byte for byte.
class XmlWriter
{
public:
    XmlWriter();

    // Names are string literals: the writer keeps the pointers until the
    // element ends.
    void startElement(const char *name);
    // Only between startElement and the element's first child or end.
    void attribute(const char *name, const QString &value);
    void attribute(const char *name, qint64 value);
    // A value already passed through escape(), for one written many times.
    void escapedAttribute(const char *name, const QByteArray &escaped);
    // Text content of the innermost element, written on the element's line;
    // an element with empty text ends as an empty element.
    void text(const QString &text);
    // Text known to need no escaping and to be plain ASCII (numbers).
    void asciiText(const QByteArray &text);
    // A stored value as text, in its general number form (valueText).
    void numberText(double value);
    // A whole element holding text.
    void textElement(const char *name, const QString &text);
    void endElement();

    // The document so far; complete once every element is ended.
    const QByteArray &bytes() const { return m_out; }
    int depth() const { return m_depth; }
    // Room for a document of about this many bytes, so that a large one is
    // not copied over and over while it grows.
    void reserve(qsizetype bytes) { m_out.reserve(bytes); }

    // Text escaped for element content or a double-quoted attribute, then
    // encoded in windows-1251.
    static QByteArray escape(const QString &text, bool attribute);

private:
    void closeStartTag();
    void newLine();

    QByteArray m_out;
    QVector<const char *> m_open; // names of the open elements, innermost last
    int m_depth = 0;
    bool m_tagOpen = false; // "<name attr" written, '>' still owed
    bool m_hasText = false; // the innermost element holds text: it ends on its line
};

} // namespace zorbis
