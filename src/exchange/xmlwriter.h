#pragma once

#include <QByteArray>
#include <QVector>
#include <QString>
#include <cstring>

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
    // A whole element holding text.
    void textElement(const char *name, const QString &text);
    void endElement();

    // An element written many times over (a form's columns): its start tag
    // with one attribute, built once for the children of the element now
    // innermost, then written whole by asciiElement.
    struct PreparedTag
    {
        QByteArray start; // line end, indent, "<name attribute=\"value\""
        QByteArray end;   // "</name>"
        int depth = 0;
    };
    PreparedTag prepareTag(const char *name, const char *attribute, const QByteArray &escapedValue) const;
    // The element with text that needs no escaping and is plain ASCII (a
    // number's), or empty when size is negative.
    void asciiElement(const PreparedTag &tag, const char *text, qsizetype size);

    // For a part of a document written apart from what comes before it: a
    // new writer forgets the XML declaration and goes on inside the element
    // name, whose start tag the earlier part has written whole.
    void continueInside(const char *name);
    // The document so far; complete once every element is ended.
    const QByteArray &bytes() const;
    int depth() const { return m_depth; }
    // For a document passed on in pieces: the bytes written since the last
    // drop, which lets them go; the writer goes on where it stood and its
    // buffer is used again.
    const char *pendingData() const { return m_data; }
    qsizetype pendingSize() const { return m_size; }
    void dropPending() { m_size = 0; }
    // Room for a document of about this many bytes, so that a large one is
    // not copied over and over while it grows.
    void reserve(qsizetype bytes);

    // Text escaped for element content or a double-quoted attribute, then
    // encoded in windows-1251.
    static QByteArray escape(const QString &text, bool attribute);

private:
    void closeStartTag();
    void newLine();
    // Appends go past QByteArray's own append, whose checks cost more than
    // the few bytes most of them add: m_out is grown ahead and m_size bytes
    // of it are the document.
    char *room(qsizetype bytes);
    void put(const char *text, qsizetype size) { std::memcpy(room(size), text, std::size_t(size)); }
    void put(const char *text) { put(text, qsizetype(std::strlen(text))); }
    void put(const QByteArray &text) { put(text.constData(), text.size()); }
    void put(char c) { *room(1) = c; }

    mutable QByteArray m_out;
    char *m_data = nullptr;           // m_out's bytes
    mutable qsizetype m_capacity = 0; // how many of them may be written
    qsizetype m_size = 0;
    QVector<const char *> m_open; // names of the open elements, innermost last
    int m_depth = 0;
    bool m_tagOpen = false; // "<name attr" written, '>' still owed
    bool m_hasText = false; // the innermost element holds text: it ends on its line
};

} // namespace zorbis
