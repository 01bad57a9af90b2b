#pragma once

#include "db/error.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

namespace zorbis {

// A file from elsewhere that is not what the program writes: a damaged or
// foreign archive, another template, a value that does not convert. The
// message names what was wrong and where, in the user's words.
class FileFormatError : public Error
{
public:
    using Error::Error;
};

// The organisation record of the file: one value per column of
// T_INSTITUTION in the order of columns(), converted to the column's type
// (whole numbers as qlonglong, Data as a QDateTime, texts as QString); a
// null value for an empty or missing element.
struct FileOrganisation
{
    static constexpr int kColumnCount = 29;
    // The column names, in the order the file writes them.
    static const std::array<const char *, kColumnCount> &columns();
    static int columnIndex(const QString &name); // -1 for none

    std::array<QVariant, kColumnCount> values;
    std::optional<QString> hash; // Institution/Hash of a full output file

    int id() const { return values[0].toInt(); }
    int parentId() const { return values[1].toInt(); }
    QString value(const char *column) const;
};

// One Row of the file's data.
struct FileRow
{
    static constexpr int kValueCount = 11; // GR3 .. GR13

    int institutionId = 0;
    int section = 0;
    int row = 0;
    qint64 dicVal = 0;
    // A column without an element, or with empty text, holds 0 here; the
    // masks tell them apart (bit i stands for GR(i + 3)).
    std::array<double, kValueCount> values{};
    quint16 written = 0; // a Column element is present
    quint16 empty = 0;   // ... and its text is empty
};

// What an output file or a branch file holds.
struct OutputFileContent
{
    QString reportName;
    QString codeTemplate;
    QString versionTemplate;
    QString typeDb;
    QString date;
    std::optional<QString> serviceHash; // full output file only

    QVector<FileOrganisation> organisations;
    QVector<FileRow> rows; // in document order

    // A file sealed with hashes (the full output file).
    bool isFull() const;
    int rowCount(int institutionId) const;
};

// Reads the output file format: the archive in memory (nothing is
// extracted), then the XML document with a streaming reader that expands
// no entity and refuses a DTD. The code template is tested before anything
// else is taken in. Any fault stops the reading with a FileFormatError and
// nothing read is returned: a half-read file can never be stored.
class OutputFileReader
{
public:
    enum class Kind {
        // "vazovidav.zip" holding "vazovidav.xml": exactly one organisation,
        // no hashes.
        Branch,
        // A full output file or a branch file, for checking.
        Any,
    };
    // A branch file is well under this; a full output file of a head with
    // several hundred branches is some tens of megabytes.
    static constexpr qint64 kBranchLimit = 50LL * 1024 * 1024;
    static constexpr qint64 kFullLimit = 200LL * 1024 * 1024;

    explicit OutputFileReader(Kind kind) : m_kind(kind) {}

    // Called now and then with the part of the document read, 0 to 100.
    void setProgress(std::function<void(int percent)> progress) { m_progress = std::move(progress); }

    // Throws FileFormatError for a file that is not acceptable, Error when
    // the file cannot be read at all.
    OutputFileContent readArchive(const QString &zipPath) const;
    OutputFileContent readDocument(const QByteArray &xml) const;
    // The document entry of the archive, its name checked and its size bounded.
    QByteArray readEntry(const QString &zipPath, QString *entryName = nullptr) const;

private:
    Kind m_kind;
    std::function<void(int)> m_progress;
};

} // namespace zorbis
