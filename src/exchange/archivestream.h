#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace zorbis {

// A new ZIP archive of one entry, written while the entry's content is still
// being made: the content is handed over in pieces and a second thread
// deflates them into a temporary file beside the archive; finish() adds a
// beginning known only at the end, encrypts it all with the traditional
// PKWARE method and writes the archive. Only then is it put in the archive's
// place, so a failure or an abandoned stream leaves whatever stood there
// before. The worker touches nothing but the pieces handed over and its own
// file. At most a few pieces wait at a time, so memory does not grow with
// the content.
// The entry is laid out as ZipArchive writes it (deflate's normal level, a
// data descriptor after the data). Throws Error with the system's message.
class ArchiveStream
{
public:
    // store: the content goes in uncompressed.
    ArchiveStream(const QString &path, const QString &entryName, const QString &password, bool store = false);
    ~ArchiveStream();
    ArchiveStream(const ArchiveStream &) = delete;
    ArchiveStream &operator=(const ArchiveStream &) = delete;

    // Copies the piece; waits while the worker is behind. The buffers of
    // pieces done are used again, so a long stream allocates no more.
    void write(const char *data, qsizetype size);
    // Puts beginning before everything written (a document whose first
    // part is known last), writes the archive and renames it into place.
    // False, with the archive untouched, when deflating did not make the
    // content smaller: then it is to be written again with store set.
    bool finish(const QByteArray &beginning = {});

private:
    struct State;
    std::unique_ptr<State> m;
};

} // namespace zorbis
