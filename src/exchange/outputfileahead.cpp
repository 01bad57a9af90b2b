#include "exchange/outputfileahead.h"

#include "db/constants.h"
#include "db/database.h"
#include "db/error.h"
#include "exchange/archivestream.h"
#include "exchange/outputfile.h"

#include <atomic>
#include <thread>

namespace zorbis {

struct OutputFileAhead::State
{
    QString databasePath;
    bool full = true;
    int id = 0;
    int databaseKind = 0;
    QString folder;
    QDateTime written;

    std::atomic<bool> stop{false};
    std::thread writer;
    // Set by the writer; read after it has been joined.
    std::unique_ptr<ArchiveStream> stream;
    QByteArray beginning;
    QString baseName;
    bool complete = false;

    void run();
};

void OutputFileAhead::State::run()
{
    try {
        Database db(databasePath);
        OutputDocument doc = outputDocument(db, full, id, databaseKind, written);
        doc.stop = &stop;
        const QString path = outputArchivePath(folder, doc.reportName);
        const QString entry = doc.reportName + QStringLiteral(".xml");
        if (!archiveHoldsOnly(path, entry))
            return; // its other entries are kept only the usual way
        stream = std::make_unique<ArchiveStream>(path, entry, constants::kArchivePassword);
        if (!writeOutputDocument(
                db, doc, [this](const char *data, qsizetype size) { stream->write(data, size); }, &beginning))
            return;
        baseName = doc.reportName;
        complete = true;
    } catch (...) {
        // The usual way writes it again and reports what went wrong.
        complete = false;
    }
}

OutputFileAhead::OutputFileAhead(const QString &databasePath, bool full, int id, int databaseKind,
                                 const QString &folder, const QDateTime &now)
    : m(std::make_unique<State>())
{
    m->databasePath = databasePath;
    m->full = full;
    m->id = id;
    m->databaseKind = databaseKind;
    m->folder = folder;
    m->written = now.isValid() ? now : QDateTime::currentDateTime();
    m->writer = std::thread([s = m.get()] { s->run(); });
}

OutputFileAhead::~OutputFileAhead()
{
    stop();
    if (m->writer.joinable())
        m->writer.join();
}

void OutputFileAhead::stop() { m->stop.store(true, std::memory_order_relaxed); }

QString OutputFileAhead::keep()
{
    if (m->writer.joinable())
        m->writer.join();
    // What is not kept goes at once, with the temporary files beside the archive.
    std::unique_ptr<ArchiveStream> stream = std::move(m->stream);
    if (!m->complete || !stream || m->stop.load())
        return {};
    try {
        if (stream->finish(m->beginning))
            return m->baseName;
    } catch (const Error &) {
        // Deflating or writing failed on the packing thread: the usual way
        // meets it again and reports it.
    }
    return {};
}

} // namespace zorbis
