#include "db/lockfile.h"

#include "db/error.h"

#include <QElapsedTimer>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zorbis {

QString busyDatabaseText()
{
    return QStringLiteral("База данных занята другой программой. Повторите действие, когда та программа закончит "
                          "работу с базой данных.");
}

LockFile::LockFile(QString path) : m_path(std::move(path)) {}

LockFile::~LockFile() { release(); }

void LockFile::acquire(int waitMs)
{
    if (m_fd >= 0 || m_withoutFile)
        return;
    const QByteArray native = QFile::encodeName(m_path);
    int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // A folder the user may not write: the commands that only read still
        // work. An existing lock file is then held for reading; where none can
        // be made no other program can replace the database either.
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            m_withoutFile = true;
            return;
        }
    }
    if (fd < 0)
        throw Error(QStringLiteral("%1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno))));
    // A program that copies or replaces the database holds the lock
    // exclusively for a short while; waiting for it has an end.
    QElapsedTimer waited;
    waited.start();
    while (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        const int err = errno;
        if (err != EWOULDBLOCK && err != EINTR) {
            ::close(fd);
            throw Error(QStringLiteral("%1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(err))));
        }
        if (waited.elapsed() >= waitMs) {
            ::close(fd);
            throw Error(busyDatabaseText());
        }
        ::usleep(20000);
    }
    m_fd = fd;
}

void LockFile::release()
{
    m_withoutFile = false;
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
