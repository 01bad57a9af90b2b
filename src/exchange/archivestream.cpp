#include "exchange/archivestream.h"
#include "exchange/archivefiles.h"

#include "db/error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <sys/file.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace zorbis {

namespace {

// Pieces waiting for the worker; the writer waits beyond this.
constexpr std::size_t kQueued = 4;
constexpr int kNormalLevel = 6;
// zlib's own default: the larger hash of the maximum level packs a document
// no smaller and takes longer over it.
constexpr int kMemoryLevel = 8;
constexpr std::size_t kOutChunk = 1 << 18;
constexpr quint32 kLocalHeaderSize = 30;
constexpr int kEncryptionHeaderSize = 12;
// Encrypted, sizes and checksum in a descriptor after the data.
constexpr quint16 kFlags = 0x0001 | 0x0008;
constexpr quint16 kUtf8Name = 0x0800;

void put16(QByteArray &out, quint16 v) { out.append(char(v & 0xff)).append(char(v >> 8)); }

void put32(QByteArray &out, quint32 v)
{
    put16(out, quint16(v & 0xffff));
    put16(out, quint16(v >> 16));
}

// The traditional PKWARE stream cipher.
class PkwareCipher
{
public:
    explicit PkwareCipher(const QByteArray &password) : m_table(get_crc_table())
    {
        for (const char c : password)
            update(quint8(c));
    }
    void encrypt(char *data, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i) {
            const quint8 plain = quint8(data[i]);
            const quint16 t = quint16(m_keys[2] | 2);
            data[i] = char(plain ^ quint8((t * (t ^ 1)) >> 8));
            update(plain);
        }
    }

private:
    quint32 crc(quint32 value, quint8 c) const { return quint32(m_table[(value ^ c) & 0xff]) ^ (value >> 8); }
    void update(quint8 c)
    {
        m_keys[0] = crc(m_keys[0], c);
        m_keys[1] = (m_keys[1] + (m_keys[0] & 0xff)) * 134775813u + 1;
        m_keys[2] = crc(m_keys[2], quint8(m_keys[1] >> 24));
    }

    const z_crc_t *m_table;
    std::array<quint32, 3> m_keys{0x12345678u, 0x23456789u, 0x34567890u};
};

} // namespace

struct ArchiveStream::State
{
    QString path;
    QByteArray name;
    bool store = false;
    quint16 flags = kFlags;
    quint16 dosTime = 0;
    quint16 dosDate = 0;
    std::unique_ptr<QTemporaryFile> temp;
    int fd = -1;
    // The body's packed bytes, before they are encrypted behind the beginning.
    std::unique_ptr<QTemporaryFile> spool;
    int spoolFd = -1;
    PkwareCipher cipher;
    std::array<char, kEncryptionHeaderSize> encryptionHeader{};

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<QByteArray> queue;
    std::vector<QByteArray> spare; // buffers of pieces done
    bool ended = false;
    bool abandoned = false;
    bool failed = false;
    QString error;
    std::thread worker;

    // The worker's results for the body.
    quint32 bodyCrc = 0;
    quint64 bodySize = 0;
    quint64 bodyPacked = 0;
    // The entry's, once finish() has put the beginning before the body.
    quint32 crc = 0;
    quint64 size = 0;
    quint64 compressed = 0; // the encryption header included

    explicit State(const QByteArray &password) : cipher(password) {}

    void fail(const QString &message)
    {
        std::lock_guard lock(mutex);
        failed = true;
        error = message;
        changed.notify_all();
    }
    bool writeAll(int to, const char *data, std::size_t size);
    bool writeEncrypted(char *data, std::size_t size)
    {
        cipher.encrypt(data, size);
        return writeAll(fd, data, size);
    }
    QByteArray localHeader() const;
    void run();
    // The archive itself, from the packed beginning and the spooled body.
    bool assemble(QByteArray packedBeginning);
};

bool ArchiveStream::State::writeAll(int to, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(to, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fail(QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

QByteArray ArchiveStream::State::localHeader() const
{
    QByteArray h;
    put32(h, 0x04034b50);
    put16(h, 20);
    put16(h, flags);
    put16(h, store ? 0 : 8);
    put16(h, dosTime);
    put16(h, dosDate);
    put32(h, crc);
    put32(h, quint32(compressed));
    put32(h, quint32(size));
    put16(h, quint16(name.size()));
    put16(h, 0);
    h += name;
    return h;
}

// Deflates (or, stored, copies) the body into the spool.
void ArchiveStream::State::run()
{
    z_stream zs{};
    if (!store && deflateInit2(&zs, kNormalLevel, Z_DEFLATED, -MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        fail(QStringLiteral("zlib: deflateInit2"));
        return;
    }
    struct Ender
    {
        z_stream &zs;
        bool active;
        ~Ender()
        {
            if (active)
                deflateEnd(&zs);
        }
    } ender{zs, !store};

    std::vector<char> out(kOutChunk);
    // Deflates what is given (nothing at the end) and spools what comes out.
    const auto deflateSome = [&](const char *data, std::size_t size, int flush) {
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        zs.avail_in = uInt(size);
        do {
            zs.next_out = reinterpret_cast<Bytef *>(out.data());
            zs.avail_out = uInt(out.size());
            const int rc = deflate(&zs, flush);
            if (rc == Z_STREAM_ERROR) {
                fail(QStringLiteral("zlib: deflate"));
                return false;
            }
            const std::size_t produced = out.size() - zs.avail_out;
            bodyPacked += produced;
            if (produced > 0 && !writeAll(spoolFd, out.data(), produced))
                return false;
        } while (zs.avail_out == 0 || zs.avail_in > 0);
        return true;
    };

    for (;;) {
        QByteArray piece;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return !queue.empty() || ended || abandoned; });
            if (abandoned)
                return;
            if (queue.empty())
                break;
            piece = std::move(queue.front());
            queue.pop_front();
            changed.notify_all();
        }
        bodyCrc =
            quint32(crc32_z(bodyCrc, reinterpret_cast<const Bytef *>(piece.constData()), std::size_t(piece.size())));
        bodySize += quint64(piece.size());
        if (store) {
            bodyPacked += quint64(piece.size());
            if (!writeAll(spoolFd, piece.constData(), std::size_t(piece.size())))
                return;
        } else if (!deflateSome(piece.constData(), std::size_t(piece.size()), Z_NO_FLUSH)) {
            return;
        }
        std::lock_guard lock(mutex);
        spare.push_back(std::move(piece));
    }
    if (!store)
        deflateSome(nullptr, 0, Z_FINISH);
}

bool ArchiveStream::State::assemble(QByteArray packedBeginning)
{
    const QByteArray header = localHeader();
    if (!writeAll(fd, header.constData(), std::size_t(header.size())))
        return false;
    std::array<char, kEncryptionHeaderSize> eh = encryptionHeader;
    if (!writeEncrypted(eh.data(), eh.size()) ||
        !writeEncrypted(packedBeginning.data(), std::size_t(packedBeginning.size())))
        return false;
    if (::lseek(spoolFd, 0, SEEK_SET) != 0) {
        fail(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    std::vector<char> chunk(kOutChunk);
    for (quint64 left = bodyPacked; left > 0;) {
        const ssize_t n = ::read(spoolFd, chunk.data(), std::size_t(std::min<quint64>(left, chunk.size())));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fail(n < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("spool"));
            return false;
        }
        if (!writeEncrypted(chunk.data(), std::size_t(n)))
            return false;
        left -= quint64(n);
    }

    QByteArray tail;
    put32(tail, 0x08074b50);
    put32(tail, crc);
    put32(tail, quint32(compressed));
    put32(tail, quint32(size));
    const quint32 directory = kLocalHeaderSize + quint32(name.size()) + quint32(compressed) + 16;
    QByteArray central;
    put32(central, 0x02014b50);
    put16(central, 0x033f); // made on Unix, by a writer of version 6.3
    central += localHeader().mid(4, 26);
    put16(central, 0); // comment
    put16(central, 0); // disk
    put16(central, 0); // internal attributes
    put32(central, 0100666u << 16);
    put32(central, 0); // local header's offset
    central += name;
    tail += central;
    put32(tail, 0x06054b50);
    put16(tail, 0);
    put16(tail, 0);
    put16(tail, 1);
    put16(tail, 1);
    put32(tail, quint32(central.size()));
    put32(tail, directory);
    put16(tail, 0);
    return writeAll(fd, tail.constData(), std::size_t(tail.size()));
}

ArchiveStream::ArchiveStream(const QString &path, const QString &entryName, const QString &password, bool store)
    : m(std::make_unique<State>(password.toUtf8()))
{
    m->path = path;
    m->name = entryName.toUtf8();
    m->store = store;
    for (const char c : m->name)
        if (quint8(c) >= 0x80)
            m->flags |= kUtf8Name;
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    m->dosTime = quint16((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
    m->dosDate = quint16(((std::max(d.year(), 1980) - 1980) << 9) | (d.month() << 5) | d.day());
    // Random bytes, then the check byte readers test the password with: the
    // time's high byte, since the checksum comes after the data.
    for (int i = 0; i < kEncryptionHeaderSize - 1; ++i)
        m->encryptionHeader[std::size_t(i)] = char(QRandomGenerator::global()->bounded(256));
    m->encryptionHeader[kEncryptionHeaderSize - 1] = char(m->dosTime >> 8);

    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    removeLeftovers(path);
    m->temp =
        std::make_unique<QTemporaryFile>(QDir(folder).filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    if (!m->temp->open())
        throw Error(QStringLiteral("Не удается создать файл в папке '%1': %2")
                        .arg(QDir::toNativeSeparators(folder), m->temp->errorString()));
    m->fd = m->temp->handle();
    // Held until the file is renamed into place, so that another program's
    // clean-up of killed writers' files leaves this one alone.
    ::flock(m->fd, LOCK_EX | LOCK_NB);
    // The spool is named as the archive's own temporary files are, so that
    // the same clean-up takes it when a killed writer left it.
    m->spool =
        std::make_unique<QTemporaryFile>(QDir(folder).filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    if (!m->spool->open())
        throw Error(QStringLiteral("Не удается создать файл в папке '%1': %2")
                        .arg(QDir::toNativeSeparators(folder), m->spool->errorString()));
    m->spoolFd = m->spool->handle();
    ::flock(m->spoolFd, LOCK_EX | LOCK_NB);
    m->worker = std::thread([s = m.get()] { s->run(); });
}

ArchiveStream::~ArchiveStream()
{
    if (m->worker.joinable()) {
        {
            std::lock_guard lock(m->mutex);
            m->abandoned = true;
            m->changed.notify_all();
        }
        m->worker.join();
    }
}

void ArchiveStream::write(const char *data, qsizetype size)
{
    std::unique_lock lock(m->mutex);
    m->changed.wait(lock, [&] { return m->queue.size() < kQueued || m->failed; });
    if (m->failed)
        throw Error(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m->path), m->error));
    QByteArray piece;
    if (!m->spare.empty()) {
        piece = std::move(m->spare.back());
        m->spare.pop_back();
    }
    lock.unlock();
    piece.resize(0); // keeps its room
    piece.append(data, size);
    lock.lock();
    m->queue.push_back(std::move(piece));
    m->changed.notify_all();
}

bool ArchiveStream::finish(const QByteArray &beginning)
{
    {
        std::lock_guard lock(m->mutex);
        m->ended = true;
        m->changed.notify_all();
    }
    m->worker.join();
    if (m->failed)
        throw Error(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m->path), m->error));

    // The beginning is packed on its own and flushed to a byte's edge, and
    // the body's packed stream follows it: together one stream that readers
    // unpack as the whole content.
    QByteArray packedBeginning;
    if (m->store || beginning.isEmpty()) {
        packedBeginning = beginning;
    } else {
        z_stream zs{};
        if (deflateInit2(&zs, kNormalLevel, Z_DEFLATED, -MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
            throw Error(QStringLiteral("%1: zlib: deflateInit2").arg(QDir::toNativeSeparators(m->path)));
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(beginning.constData()));
        zs.avail_in = uInt(beginning.size());
        // Packed a chunk at a time: a beginning of thousands of organisations
        // packs to a tenth of its size, and no room of its full size is needed.
        std::vector<char> out(kOutChunk);
        bool failed = false;
        do {
            zs.next_out = reinterpret_cast<Bytef *>(out.data());
            zs.avail_out = uInt(out.size());
            // Z_BUF_ERROR only says that a call had nothing left to do.
            failed = deflate(&zs, Z_SYNC_FLUSH) == Z_STREAM_ERROR;
            packedBeginning.append(out.data(), qsizetype(out.size() - zs.avail_out));
        } while (!failed && (zs.avail_out == 0 || zs.avail_in > 0));
        deflateEnd(&zs);
        if (failed)
            throw Error(QStringLiteral("%1: zlib: deflate").arg(QDir::toNativeSeparators(m->path)));
    }
    const quint64 beginningCrc =
        crc32_z(0, reinterpret_cast<const Bytef *>(beginning.constData()), std::size_t(beginning.size()));
    m->crc = quint32(crc32_combine(uLong(beginningCrc), m->bodyCrc, z_off_t(m->bodySize)));
    m->size = quint64(beginning.size()) + m->bodySize;
    const quint64 packed = quint64(packedBeginning.size()) + m->bodyPacked;
    m->compressed = kEncryptionHeaderSize + packed;
    if (m->size > 0xffffffffu || m->compressed > 0xffffffffu)
        throw Error(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m->path),
                                                 QStringLiteral("Файл слишком велик для архива ZIP")));
    if (!m->store && packed >= m->size)
        return false;
    if (!m->assemble(std::move(packedBeginning)))
        throw Error(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m->path), m->error));

    // The file stays open (and locked) until it has its name.
    const QString tempName = m->temp->fileName();
    const auto permissions = QFileInfo::exists(m->path)
                                 ? QFile::permissions(m->path)
                                 : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(tempName, permissions);
    syncFile(tempName);
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(tempName).toStdString(), QFile::encodeName(m->path).toStdString(), ec);
    if (ec)
        throw Error(
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m->path), QString::fromLocal8Bit(ec.message())));
    m->temp->setAutoRemove(false);
    m->temp->close();
    syncFolder(QFileInfo(m->path).absolutePath());
    return true;
}

} // namespace zorbis
