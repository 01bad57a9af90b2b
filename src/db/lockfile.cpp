#include "db/lockfile.h"

#include "db/error.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zorbis {

LockFile::LockFile(QString path) : m_path(std::move(path)) {}

LockFile::~LockFile()
{
    release();
}

void LockFile::acquire()
{
    if (m_fd >= 0)
        return;
    const QByteArray native = QFile::encodeName(m_path);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw Error(QStringLiteral("%1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno))));
    if (::flock(fd, LOCK_SH) != 0) {
        const int err = errno;
        ::close(fd);
        throw Error(QStringLiteral("%1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(err))));
    }
    m_fd = fd;
}

void LockFile::release()
{
    if (m_fd < 0)
        return;
    // Whoever can upgrade to an exclusive lock is the last holder and
    // removes the file while still holding it.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
}

bool LockFile::inUse(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (!held)
        ::unlink(native.constData());
    ::close(fd);
    return held;
}

} // namespace zorbis
