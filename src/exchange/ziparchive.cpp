/*
 * Reads and rewrites ZIP archives through libzip. Each read opens the archive anew and closes it
 * on return. Writes are only gathered by put() in m_pending; commit() carries them out by copying
 * the archive into a temporary file beside it and letting writeTo() replace the pending entries
 * there. notShrunk() then checks whether deflate made each entry smaller, and commit() repeats the
 * pass with such entries stored before renaming the copy over the archive. readBounded() is the
 * reading path for archives from elsewhere, with consistency checks, a size bound and messages in
 * the user's words.
 */
#include "exchange/ziparchive.h"
#include "exchange/archivefiles.h"

#include "db/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <limits>
#include <memory>
#include <zip.h>

namespace zorbis {

namespace {

QString zipMessage(zip_error_t *error) { return QString::fromLocal8Bit(zip_error_strerror(error)); }

QString archiveMessage(zip_t *za) { return QString::fromLocal8Bit(zip_strerror(za)); }

// Deflate's "normal" level, as other archivers write it by default.
constexpr zip_uint32_t kNormalLevel = 6;

// zip_discard closes without writing, so a handle dropped by an exception leaves the file on disk
// as it was.
struct ZipCloser
{
    void operator()(zip_t *za) const { zip_discard(za); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

struct FileCloser
{
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};

// Errors name the archive unless the caller adds the name itself.
ZipHandle openZip(const QString &path, int flags, bool named = true)
{
    // libzip reports a failed open only as a code, which is turned into an error structure here to
    // get its text.
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (!za) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString message = named ? QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), zipMessage(&error))
                                      : zipMessage(&error);
        zip_error_fini(&error);
        throw Error(message);
    }
    return ZipHandle(za);
}

} // namespace

ZipArchive::ZipArchive(QString path) : m_path(std::move(path)) {}

ZipArchive::~ZipArchive() = default;

bool ZipArchive::exists() const { return QFileInfo(m_path).isFile(); }

QStringList ZipArchive::entries() const
{
    if (!exists())
        return {};
    // A missing file was answered above with an empty list; any other file that cannot be opened
    // as an archive makes openZip throw.
    const ZipHandle za = openZip(m_path, ZIP_RDONLY);
    QStringList names;
    // Entries whose name libzip cannot return are left out of the list.
    const zip_int64_t n = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char *name = zip_get_name(za.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS))
            names << QString::fromUtf8(name);
    return names;
}

// Opens the archive and lists all of its entries on every call.
bool ZipArchive::contains(const QString &name) const { return entries().contains(name); }

QByteArray ZipArchive::read(const QString &name, const QString &password) const
{
    const ZipHandle za = openZip(m_path, ZIP_RDONLY);
    const QByteArray utf8 = name.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    // The stat supplies the uncompressed size the entry declares, which sizes the buffer.
    if (zip_stat(za.get(), utf8.constData(), 0, &st) != 0)
        throw Error(QStringLiteral("%1: %2").arg(name, archiveMessage(za.get())));
    const QByteArray pwd = password.toUtf8();
    // An empty password passes null, so an entry without encryption opens as usual.
    std::unique_ptr<zip_file_t, FileCloser> file(
        zip_fopen_encrypted(za.get(), utf8.constData(), 0, password.isEmpty() ? nullptr : pwd.constData()));
    if (!file)
        throw Error(QStringLiteral("%1: %2").arg(name, archiveMessage(za.get())));
    QByteArray content;
    content.resize(qsizetype(st.size));
    zip_int64_t done = 0;
    // zip_fread may return less than asked. The loop ends at the declared size or at the entry's
    // end, and content is cut to what was read: an entry declaring 1000 bytes that yields 900
    // returns 900 bytes.
    while (done < zip_int64_t(st.size)) {
        const zip_int64_t got = zip_fread(file.get(), content.data() + done, st.size - zip_uint64_t(done));
        if (got < 0)
            throw Error(QStringLiteral("%1: %2").arg(name, QString::fromLocal8Bit(zip_file_strerror(file.get()))));
        if (got == 0)
            break;
        done += got;
    }
    // The stored checksum is tested only once the entry is read to its end;
    // a wrong password or a damaged entry shows here.
    char probe;
    if (zip_fread(file.get(), &probe, 1) < 0)
        throw Error(QStringLiteral("%1: %2").arg(name, QString::fromLocal8Bit(zip_file_strerror(file.get()))));
    content.truncate(qsizetype(done));
    return content;
}

void ZipArchive::put(const QString &name, const QByteArray &content, const QString &password)
{
    // A second put of the same name replaces the first in its place, so the last content and
    // password win and each name is written once.
    for (Pending &p : m_pending) {
        if (p.name == name) {
            p = {name, content, password};
            return;
        }
    }
    m_pending.append({name, content, password});
}

void ZipArchive::writeTo(const QString &target, const QStringList &stored) const
{
    // The temporary file starts as a copy of the archive, so that the
    // entries kept are copied by the library without being unpacked.
    ZipHandle za = openZip(target, exists() ? 0 : ZIP_CREATE | ZIP_TRUNCATE, false);
    // Each pending entry becomes a buffer source that libzip does not free (freep 0), so p.content
    // has to stay alive until zip_close; m_pending is not touched during this call. Errors carry
    // no archive name here because commit prefixes m_path.
    for (const Pending &p : m_pending) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t *src = zip_source_buffer_create(p.content.constData(), zip_uint64_t(p.content.size()), 0, &error);
        if (!src) {
            const QString message = zipMessage(&error);
            zip_error_fini(&error);
            throw Error(message);
        }
        // An entry replaced in place keeps its old compression method, and
        // libzip then drops the level set below; a new entry takes it.
        const QByteArray utf8 = p.name.toUtf8();
        // Deleting first and adding anew makes the entry new to libzip, so it takes the
        // compression set below and moves to the end of the archive's order.
        const zip_int64_t existing = zip_name_locate(za.get(), utf8.constData(), 0);
        if (existing >= 0 && zip_delete(za.get(), zip_uint64_t(existing)) != 0) {
            zip_source_free(src);
            throw Error(archiveMessage(za.get()));
        }
        const zip_int64_t index = zip_file_add(za.get(), utf8.constData(), src, ZIP_FL_ENC_UTF_8);
        // When zip_file_add fails, the source still belongs to this code and is freed here; once
        // added, the archive owns it.
        if (index < 0) {
            zip_source_free(src);
            throw Error(archiveMessage(za.get()));
        }
        const bool store = stored.contains(p.name);
        // Entries listed in stored are written with level 0; all others are deflated at
        // kNormalLevel.
        if (zip_set_file_compression(za.get(), zip_uint64_t(index), store ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                     store ? 0 : kNormalLevel) != 0)
            throw Error(archiveMessage(za.get()));
        if (!p.password.isEmpty() && zip_file_set_encryption(za.get(), zip_uint64_t(index), ZIP_EM_TRAD_PKWARE,
                                                             p.password.toUtf8().constData()) != 0)
            throw Error(archiveMessage(za.get()));
    }
    // All changes reach the file only here. When zip_close fails, the handle is still owned and
    // ZipHandle discards it.
    if (zip_close(za.get()) != 0)
        throw Error(archiveMessage(za.get()));
    za.release(); // zip_close has freed it
}

QStringList ZipArchive::notShrunk(const QString &written) const
{
    const ZipHandle za = openZip(written, ZIP_RDONLY, false);
    QStringList names;
    for (const Pending &p : m_pending) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(za.get(), p.name.toUtf8().constData(), 0, &st) != 0)
            throw Error(archiveMessage(za.get()));
        // Stored entries need no second look.
        if (st.comp_method == ZIP_CM_STORE)
            continue;
        // The compressed size of an encrypted entry counts the 12-byte
        // encryption header too.
        const zip_uint64_t header = st.encryption_method == ZIP_EM_TRAD_PKWARE ? 12 : 0;
        // Example: an encrypted 100-byte entry whose compressed size is 112 counts as 100 and is
        // listed, because deflating did not shrink it; at 111 it counts as 99 and stays deflated.
        if (st.comp_size - header >= st.size)
            names << p.name;
    }
    return names;
}

std::unique_ptr<QTemporaryFile> ZipArchive::copyToTemporary() const
{
    const QFileInfo info(m_path);
    const QString folder = info.absolutePath();
    // The temporary file sits in the archive's own folder, with a name starting with a dot, so the
    // final rename does not cross file systems.
    auto temp =
        std::make_unique<QTemporaryFile>(QDir(folder).filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    if (!temp->open())
        throw Error(QStringLiteral("Не удается создать файл в папке '%1': %2")
                        .arg(QDir::toNativeSeparators(folder), temp->errorString()));
    // When there is no archive yet, the temporary file stays empty and writeTo creates the archive
    // in it.
    if (exists()) {
        QFile original(m_path);
        if (!original.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_path), original.errorString()));
        while (!original.atEnd()) {
            // Copied in 1 MiB pieces. An empty read with an error set, or a short write, throws.
            const QByteArray chunk = original.read(1 << 20);
            if (chunk.isEmpty() && original.error() != QFile::NoError)
                throw Error(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_path), original.errorString()));
            if (temp->write(chunk) != chunk.size())
                throw Error(
                    QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(temp->fileName()), temp->errorString()));
        }
    }
    if (!temp->flush())
        throw Error(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(temp->fileName()), temp->errorString()));
    // The file is closed but not removed; QTemporaryFile removes it when destroyed unless
    // autoRemove is turned off.
    temp->close();
    return temp;
}

void ZipArchive::commit()
{
    // The library removes an archive left without entries; with nothing to
    // write the archive stays as it is.
    if (m_pending.isEmpty())
        return;

    // Deflate first; an entry that deflate did not shrink is written again,
    // stored. That second pass is rare (tiny or already packed content).
    QStringList stored;
    // Each pass starts from a fresh copy, and assigning temp destroys the previous QTemporaryFile
    // together with its file.
    std::unique_ptr<QTemporaryFile> temp;
    TemporaryLock lock;
    removeLeftovers(m_path);
    // Each pass after the first follows one that moved at least one entry into stored, and a
    // stored entry is never listed again. The loop therefore runs at most one pass more than there
    // are pending entries.
    for (;;) {
        temp = copyToTemporary();
        lock.hold(temp->fileName());
        try {
            writeTo(temp->fileName(), stored);
            lock.hold(temp->fileName());
            const QStringList again = notShrunk(temp->fileName());
            if (again.isEmpty())
                break;
            stored += again;
        } catch (const Error &e) {
            // Errors of a pass are prefixed with the archive's path; the temporary file goes when
            // temp is destroyed.
            throw Error(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_path), e.message()));
        }
    }

    // A new archive gets read and write for the owner and read for group and others; an existing
    // one keeps its permissions.
    const auto permissions = exists() ? QFile::permissions(m_path)
                                      : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(temp->fileName(), permissions);
    // syncFile runs on the copy before the rename, and syncFolder runs on the folder after it.
    syncFile(temp->fileName());
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(temp->fileName()).toStdString(), QFile::encodeName(m_path).toStdString(),
                            ec);
    if (ec)
        throw Error(
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_path), QString::fromLocal8Bit(ec.message())));
    // The temporary name now belongs to the archive.
    temp->setAutoRemove(false);
    syncFolder(QFileInfo(m_path).absolutePath());
    // m_pending is cleared only after the rename succeeds, so a failed commit can be called again
    // with the same entries.
    m_pending.clear();
}

// openZip throws when the archive cannot be opened. -1 is returned only for a missing entry or one
// whose size is not valid in its stat.
qint64 ZipArchive::entrySize(const QString &name) const
{
    const ZipHandle za = openZip(m_path, ZIP_RDONLY);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(za.get(), name.toUtf8().constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return -1;
    // Sizes beyond qint64's range are clamped to its maximum.
    return st.size > zip_uint64_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                      : qint64(st.size);
}

} // namespace zorbis

namespace zorbis {

namespace {

// The library's error in words a user can act upon.
QString boundedReadMessage(const QString &name, const zip_error_t *error)
{
    // Causes the user can act on get their own message; a checksum mismatch names both a damaged
    // archive and a wrong password. Any other code falls back to the library's text under "archive
    // damaged".
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return QStringLiteral("%1: неверный пароль архива").arg(name);
    case ZIP_ER_CRC:
        return QStringLiteral("%1: контрольная сумма не совпадает (архив поврежден или пароль неверен)").arg(name);
    case ZIP_ER_NOENT: return QStringLiteral("%1: файл в архиве не найден").arg(name);
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
        return QStringLiteral("%1: способ сжатия или шифрования архива не поддерживается").arg(name);
    default:
        return QStringLiteral("%1: архив поврежден (%2)")
            .arg(name, QString::fromLocal8Bit(zip_error_strerror(const_cast<zip_error_t *>(error))));
    }
}

} // namespace

QByteArray ZipArchive::readBounded(const QString &name, qint64 maxSize, const QString &password) const
{
    int code = 0;
    // ZIP_CHECKCONS makes libzip check the archive's structure when opening it, so an inconsistent
    // file fails here with its own message.
    zip_t *opened = zip_open(QFile::encodeName(m_path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!opened) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString message =
            code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS
                ? QStringLiteral("%1: файл не является архивом ZIP или поврежден").arg(QDir::toNativeSeparators(m_path))
                : boundedReadMessage(QDir::toNativeSeparators(m_path), &error);
        zip_error_fini(&error);
        throw Error(message);
    }
    const ZipHandle za(opened);
    const QByteArray utf8 = name.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(za.get(), utf8.constData(), 0, &st) != 0)
        throw Error(boundedReadMessage(name, zip_get_error(za.get())));
    // The bound in the message is in whole MiB: a maxSize of 10485760 shows 10, and one of 1.5 MiB
    // shows 1.
    const QString tooLarge = QStringLiteral("%1: файл в архиве больше %2 МБ").arg(name).arg(maxSize / (1024 * 1024));
    // A declared size past the bound is refused before anything is unpacked; an entry whose size
    // is not valid in its stat is checked only while reading.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(maxSize))
        throw Error(tooLarge);
    const QByteArray pwd = password.toUtf8();
    std::unique_ptr<zip_file_t, FileCloser> file(
        zip_fopen_encrypted(za.get(), utf8.constData(), 0, password.isEmpty() ? nullptr : pwd.constData()));
    if (!file)
        throw Error(boundedReadMessage(name, zip_get_error(za.get())));
    // The declared size is the archive's word only: the content is read in
    // pieces and stops one byte past the bound, whatever it unpacks to.
    QByteArray content;
    // Reserves no more than the bound, whatever size the entry declares.
    content.reserve(qsizetype(std::min<zip_uint64_t>(st.size, zip_uint64_t(maxSize))));
    char buffer[64 * 1024];
    for (;;) {
        // Reading until got == 0 runs the entry to its end, so failures found at the end, such as
        // a checksum mismatch, surface as a read error here.
        const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
        if (got < 0)
            throw Error(boundedReadMessage(name, zip_file_get_error(file.get())));
        if (got == 0)
            break;
        // Example: with maxSize 100000 and 65536 bytes already read, a second piece of 65536 would
        // reach 131072 and is refused; nothing past the bound is kept.
        if (content.size() + got > maxSize)
            throw Error(tooLarge);
        content.append(buffer, qsizetype(got));
    }
    return content;
}

} // namespace zorbis
