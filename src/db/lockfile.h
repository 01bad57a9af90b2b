#pragma once

#include <QString>

namespace zorbis {

// What the user reads when another program keeps the database busy beyond
// the wait.
QString busyDatabaseText();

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

    // Creates the file if needed and takes a shared lock, waiting at most
    // waitMs for a program that holds it exclusively; throws Error (with
    // busyDatabaseText() when the wait ran out). In a folder that cannot be
    // written and holds no lock file, no lock is taken.
    void acquire(int waitMs = kWaitMs);
    // Drops the lock; the last holder removes the file.
    void release();
    bool isHeld() const { return m_fd >= 0; }

    // True when some process holds the lock on the file at path. A stale
    // file nobody holds is removed and reported as not in use.
    static bool inUse(const QString &path);

    // How long a program waits for the database that another one keeps busy.
    static constexpr int kWaitMs = 5000;

private:
    QString m_path;
    int m_fd = -1;
    bool m_withoutFile = false;
};

} // namespace zorbis
