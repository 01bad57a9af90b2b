#pragma once

#include "db/database.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <atomic>
#include <functional>

namespace zorbis {

// The output file: the requisites and all data rows of the organisations it
// holds, as an XML document in windows-1251, packed as the only entry of a
// password-protected ZIP archive. The full file goes to the ministry and
// holds every organisation of the database that has data, sealed with
// hashes; the branch file goes to the head organisation and holds the chosen
// branch alone. Both expect the pre-output checks to have passed.
// now stands for the clock (file name and Service/Date); an invalid value
// means the current local time. Throws Error; no archive is touched when the
// failure comes before the packing.

// Writes the full output file into folder and returns its base name
// Selfname_za2018_INN_YYYYMMDD (INN of the head organisation headId).
QString CreateOutputXML(const Database &db, int headId, int databaseKind, const QString &folder,
                        const QDateTime &now = QDateTime());

// Writes "vazovidav.zip" into folder with the chosen organisation's data and
// returns "vazovidav".
QString CreateOutputXMLforFIL(const Database &db, int chosenId, int databaseKind, const QString &folder,
                              const QDateTime &now = QDateTime());

// The pieces, for the two above and for tests.
QString outputBaseName(const Database &db, int headId, const QDate &date);
// Full document when headId is set, the branch document of chosenId otherwise.
struct OutputDocument
{
    QString reportName;
    int databaseKind = 0;
    QDateTime written;
    bool full = true;
    int headId = 0;   // full: Service/Hash covers it and its branches
    int chosenId = 0; // branch: the one organisation written
    // Set from another thread when the document is no longer wanted: the
    // writing stops at the next row read.
    const std::atomic<bool> *stop = nullptr;
};
// The full file's document of the head organisation id, or the branch
// file's of the organisation id, written at now (see above).
OutputDocument outputDocument(const Database &db, bool full, int id, int databaseKind,
                              const QDateTime &now = QDateTime());
// True when the archive at path (none at all, too) holds no entry but
// entry: it can then be written anew while the document is made; otherwise
// its other entries are kept.
bool archiveHoldsOnly(const QString &path, const QString &entry);
QByteArray buildOutputDocument(const Database &db, const OutputDocument &doc);
// The same document made in one read of the organisations' rows: its body
// (the data) handed to sink in pieces while it is made, then its beginning
// (the organisations and their seals), which comes before the body, into
// *beginning. False when doc.stop ended it early.
using DocumentSink = std::function<void(const char *, qsizetype)>;
bool writeOutputDocument(const Database &db, const OutputDocument &doc, const DocumentSink &body,
                         QByteArray *beginning);

// The archive path of a base name in a folder.
QString outputArchivePath(const QString &folder, const QString &baseName);

} // namespace zorbis
