#pragma once

#include <QString>

namespace zorbis {

// The lock file beside the database ("dbzorbis.ldb"). It exists while a
// connection of the program is open. Holders keep a shared OS lock on it, so
// a file left behind by a crashed program is told apart from a live one by
// testing the lock, not the file's presence.
class LockFile
{
public:
    explicit LockFile(QString path);
    ~LockFile();
    LockFile(const LockFile &) = delete;
    LockFile &operator=(const LockFile &) = delete;

    // Creates the file if needed and takes a shared lock; throws Error.
    void acquire();
    // Drops the lock; the last holder removes the file.
    void release();
    bool isHeld() const { return m_fd >= 0; }

    // True when some process holds the lock on the file at path. A stale
    // file nobody holds is removed and reported as not in use.
    static bool inUse(const QString &path);

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace zorbis
