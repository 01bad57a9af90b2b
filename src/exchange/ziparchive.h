#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QTemporaryFile;

namespace zorbis {

// A ZIP archive on disk, read through libzip and changed in one step.
// Reading works on the archive as it is; put() only records an entry, and
// commit() writes the archive anew into a temporary file beside it and
// renames that into place, so a failure never leaves a damaged or partly
// written archive where a good one stood. Entries not put are kept as they
// are (their compressed, possibly encrypted bytes are copied unchanged).
// Throws Error with the library's or the system's message.
class ZipArchive
{
public:
    // The archive need not exist yet: then it has no entries and commit()
    // creates it.
    explicit ZipArchive(QString path);
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    const QString &path() const { return m_path; }
    bool exists() const;

    // Entry names in the archive's order.
    QStringList entries() const;
    bool contains(const QString &name) const;
    // An entry's whole content; the password for an encrypted entry.
    QByteArray read(const QString &name, const QString &password = QString()) const;

    // Records an entry to add, or to replace the entry of that name (the
    // new one then comes after the entries kept). With a
    // password it is encrypted with the traditional PKWARE method. Deflated,
    // or stored when deflating does not make it smaller.
    void put(const QString &name, const QByteArray &content, const QString &password = QString());
    // Writes the archive with the recorded entries.
    void commit();

    // An entry's whole content for an archive from elsewhere: an entry that
    // declares or unpacks to more than maxSize bytes is refused before more
    // is read. Throws Error with a message in the user's words (wrong
    // password, damaged archive, entry too large).
    QByteArray readBounded(const QString &name, qint64 maxSize, const QString &password = QString()) const;

    // The uncompressed size an entry declares, to be tested before it is
    // read; -1 when there is no such entry.
    qint64 entrySize(const QString &name) const;

private:
    struct Pending
    {
        QString name;
        QByteArray content;
        QString password;
    };
    std::unique_ptr<QTemporaryFile> copyToTemporary() const;
    void writeTo(const QString &target, const QStringList &stored) const;
    QStringList notShrunk(const QString &written) const;

    QString m_path;
    QList<Pending> m_pending;
};

} // namespace zorbis
