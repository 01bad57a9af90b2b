#pragma once

#include <QString>

namespace zorbis {

// The temporary files an archive is written through, named "." + its name
// + "." + six characters (and libzip's own one beside it, with one more
// suffix). The writer holds an exclusive lock on its temporary file, so
// another program's clean-up tells a live one from what a killed writer left.
class TemporaryLock
{
public:
    TemporaryLock() = default;
    ~TemporaryLock() { release(); }
    TemporaryLock(const TemporaryLock &) = delete;
    TemporaryLock &operator=(const TemporaryLock &) = delete;

    // Locks what lies at the path now (libzip replaces the file by its own).
    void hold(const QString &path);
    void release();

private:
    int m_fd = -1;
};

// Removes the temporary files of the archive at archivePath that a killed
// writer left behind; those of a writer still at work are kept.
void removeLeftovers(const QString &archivePath);

// Puts the file's bytes on the disk before it is renamed into place, so that
// a crash cannot leave an archive name pointing at an empty file; throws
// Error with the system's text.
void syncFile(const QString &path);

// Makes the rename itself durable; best effort.
void syncFolder(const QString &path);

} // namespace zorbis
