#include "exchange/archivefiles.h"

#include "db/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zorbis {

void TemporaryLock::hold(const QString &path)
{
    release();
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd >= 0)
        ::flock(m_fd, LOCK_EX | LOCK_NB);
}

void TemporaryLock::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

namespace {

constexpr qsizetype kTemporarySuffix = 6; // QTemporaryFile's XXXXXX

// True when no program holds the lock on the file (it is then removed
// while held, so that no writer can take it up in between).
bool removeIfUnlocked(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return false;
    bool removed = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        removed = ::unlink(QFile::encodeName(path).constData()) == 0;
    ::close(fd);
    return removed;
}

} // namespace

void removeLeftovers(const QString &archivePath)
{
    const QFileInfo info(archivePath);
    const QString prefix = QLatin1Char('.') + info.fileName() + QLatin1Char('.');
    const QDir folder = info.absoluteDir();
    const QStringList names =
        folder.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    // The writers' own files first: a library file beside a live one stays.
    QSet<QString> live;
    for (const QString &name : names) {
        if (name.size() != prefix.size() + kTemporarySuffix || !name.startsWith(prefix))
            continue;
        if (!removeIfUnlocked(folder.filePath(name)))
            live.insert(name);
    }
    for (const QString &name : names) {
        if (name.size() <= prefix.size() + kTemporarySuffix || !name.startsWith(prefix))
            continue;
        const QString owner = name.left(prefix.size() + kTemporarySuffix);
        if (name.at(owner.size()) == QLatin1Char('.') && !live.contains(owner))
            QFile::remove(folder.filePath(name));
    }
}

void syncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw Error(
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno))));
    const int rc = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    if (rc != 0)
        throw Error(
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(err))));
}

void syncFolder(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd); // best effort: the archive itself is already on the disk
    ::close(fd);
}

} // namespace zorbis
