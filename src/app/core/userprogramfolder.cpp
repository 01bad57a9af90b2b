/*
 * Decides which folder the program works in and, for a copy installed for the whole system, fills
 * the user's own folder from the installed one. choose takes the --dir argument or a non-installed
 * copy as it stands; otherwise it runs prepare, which walks the installed tree and hands each file
 * to copyFile. The user's own files are copied only when missing, and other delivered files are
 * copied when their size or modification time differs. open wraps choose, shows any Error to the
 * user and returns nothing.
 */
#include "app/core/userprogramfolder.h"

#include "db/error.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace zorbis {

namespace {

// The user's own files: made once from the installed copy, then never
// replaced, or never delivered at all.
bool isUserFile(const QString &relative)
{
    // Matched case-insensitively against the path relative to the installed folder, so only
    // top-level files count: "sub/Temp.txt" is not a user file.
    static const QStringList names{QStringLiteral("DBZORBIS.mdb"),   QStringLiteral("InfoScriptGenerate.xml"),
                                   QStringLiteral("Temp.txt"),       QStringLiteral("dbzorbis.ldb"),
                                   QStringLiteral("Updateinfo.zip"), QStringLiteral("zorbis-user.ini")};
    return names.contains(relative, Qt::CaseInsensitive);
}

bool isWorkFolder(const QString &relative)
{
    static const QStringList names{QStringLiteral("Outputdata"), QStringLiteral("SubmitData"),
                                   QStringLiteral("SendData"), QStringLiteral("Copy")};
    // Only the first path segment is compared, so every file at any depth under one of these
    // folders is skipped.
    return names.contains(relative.section(QLatin1Char('/'), 0, 0), Qt::CaseInsensitive);
}

bool isCurrent(const QFileInfo &source, const QFileInfo &target)
{
    // Judged by size and modification time only, never by content.
    return target.exists() && target.size() == source.size() && target.lastModified() == source.lastModified();
}

void copyFile(const QFileInfo &source, const QString &target)
{
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("не удается создать папку %1").arg(QDir::toNativeSeparators(folder)));
    // The copy is written under a ".part" name and renamed, so an interrupted copy never carries
    // the final name; a leftover ".part" from an earlier run is removed first.
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(source.absoluteFilePath(), part)) {
        QFile::remove(part);
        throw Error(QStringLiteral("не удается скопировать файл %1 в папку %2")
                        .arg(source.fileName(), QDir::toNativeSeparators(folder)));
    }
    {
        // The copy carries the source's time, so a later start sees it is current.
        QFile written(part);
        // The time is set only when the file opens; owner read and write are added, so a read-only
        // installed file becomes writable in the user's folder.
        if (written.open(QIODevice::ReadWrite))
            written.setFileTime(source.lastModified(), QFileDevice::FileModificationTime);
        written.setPermissions(written.permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
    // The old file goes first because QFile::rename does not replace an existing file.
    QFile::remove(target);
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        throw Error(QStringLiteral("не удается записать файл %1").arg(QDir::toNativeSeparators(target)));
    }
}

} // namespace

QString UserProgramFolder::userDir()
{
    // QStandardPaths' generic data folder with ZORBIS appended.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("ZORBIS"));
}

bool UserProgramFolder::isInstalledCopy(const QString &executableDir)
{
    const QDir dir(executableDir);
    // A copy counts as installed when the marker file exists, when its folder cannot be written,
    // or when its database exists but cannot be written.
    if (QFileInfo::exists(dir.filePath(installedMarker())))
        return true;
    if (!QFileInfo(executableDir).isWritable())
        return true;
    const QFileInfo database(dir.filePath(QStringLiteral("DBZORBIS.mdb")));
    // A missing database alone does not make the copy installed.
    return database.exists() && !database.isWritable();
}

ProgramFolder UserProgramFolder::choose(const QStringList &args, const QString &executableDir)
{
    const qsizetype at = args.indexOf(QStringLiteral("--dir"));
    // "--dir" with a following value, or a copy that is not installed, goes to
    // ProgramFolder::fromArguments; a trailing "--dir" with no value does not take this branch.
    if ((at >= 0 && at + 1 < args.size()) || !isInstalledCopy(executableDir))
        return ProgramFolder::fromArguments(args, executableDir);
    const QString dir = userDir();
    // Runs on every start of an installed copy, which is how changed delivered files reach the
    // user.
    prepare(executableDir, dir);
    return ProgramFolder(dir);
}

std::optional<ProgramFolder> UserProgramFolder::open(const QStringList &args, const QString &executableDir,
                                                     UserInterface &ui)
{
    try {
        return choose(args, executableDir);
    } catch (const Error &e) {
        ui.message(QStringLiteral("Ошибка"),
                   QStringLiteral("Не удалось подготовить папку программы %1:\r\n%2")
                       .arg(QDir::toNativeSeparators(userDir()), e.message()),
                   MessageIcon::Error);
        return std::nullopt;
    }
}

void UserProgramFolder::prepare(const QString &installedDir, const QString &userDir)
{
    const QDir installed(installedDir);
    // Without a database in the installed folder nothing is copied.
    if (!installed.exists(QStringLiteral("DBZORBIS.mdb")))
        throw Error(QStringLiteral("в папке %1 нет файла DBZORBIS.mdb").arg(QDir::toNativeSeparators(installedDir)));
    if (!QDir().mkpath(userDir))
        throw Error(QStringLiteral("не удается создать папку %1").arg(QDir::toNativeSeparators(userDir)));

    const QDir user(userDir);
    QVector<QFileInfo> lastOnes; // the database: its presence says the folder is complete
    QDirIterator it(installedDir, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo source(it.next());
        const QString relative = installed.relativeFilePath(source.absoluteFilePath());
        // Executables, the marker and the work folders never reach the user's folder; without the
        // marker, the user's copy is not itself taken for an installed one.
        if (source.isExecutable() || relative == installedMarker() || isWorkFolder(relative))
            continue;
        const QString target = user.filePath(relative);
        if (isUserFile(relative)) {
            // A user file that already exists is kept and never overwritten.
            if (QFileInfo::exists(target))
                continue;
            // A missing database is held back; a missing organisation list or other user file is
            // copied now.
            if (relative.compare(QStringLiteral("DBZORBIS.mdb"), Qt::CaseInsensitive) == 0) {
                lastOnes << source;
                continue;
            }
        } else if (isCurrent(source, QFileInfo(target))) {
            continue;
        }
        copyFile(source, target);
    }
    // The database is copied only after every other file succeeded, since a throw above stops
    // before it.
    for (const QFileInfo &source : lastOnes)
        copyFile(source, user.filePath(installed.relativeFilePath(source.absoluteFilePath())));
}

} // namespace zorbis
