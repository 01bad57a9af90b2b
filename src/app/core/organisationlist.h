#pragma once

#include <QString>
#include <QVector>

namespace zorbis {

// The organisation list InfoScriptGenerate.xml as read from disk: one entry
// per "Institution" element with its field elements in document order. The
// file comes from elsewhere, so it is read with care: a regular file of
// bounded size, decoded by its byte-order mark or its declaration with the
// system's converters, no document type declaration, and nothing in it may
// be dropped silently. Every refusal throws Error in the user's words,
// naming the file and the line.
class OrganisationList
{
public:
    struct Field
    {
        QString name;
        QString text;
        qint64 line = 0;
    };
    struct Institution
    {
        QVector<Field> fields;
        qint64 line = 0;
    };

    // Far above any real list, so that a link to an endless device or a
    // runaway file is refused before it fills the memory.
    static constexpr qint64 kMaxBytes = 64 * 1024 * 1024;
    // Quoted values in messages are cut to this many characters.
    static constexpr int kQuotedLength = 60;

    static OrganisationList read(const QString &path);
    // The same over bytes already read; fileName names them in messages.
    static OrganisationList parse(const QByteArray &bytes, const QString &fileName);

    const QVector<Institution> &institutions() const { return m_institutions; }
    const QString &fileName() const { return m_fileName; }

    // "Список организаций NAME, строка N: " + text.
    QString where(qint64 line, const QString &text) const;

    // A value for a message: cut to kQuotedLength characters, on one line.
    static QString quoted(const QString &value);
    // The decoded text of the bytes: by their byte-order mark, else by the
    // XML declaration's encoding, else UTF-8. Throws Error for an unknown
    // encoding or bytes that do not decode.
    static QString decode(const QByteArray &bytes, const QString &fileName);

private:
    QVector<Institution> m_institutions;
    QString m_fileName;
};

} // namespace zorbis
