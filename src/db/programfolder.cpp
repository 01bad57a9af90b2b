/*
 * Builds every run-time path from one folder, made absolute and cleaned in the constructor, so a
 * relative --dir is resolved against the current working directory.
 */
#include "db/programfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace zorbis {

ProgramFolder::ProgramFolder(QString dir) : m_dir(QDir::cleanPath(QFileInfo(dir).absoluteFilePath())) {}

ProgramFolder ProgramFolder::fromArguments(const QStringList &args, const QString &executableDir)
{
    const qsizetype at = args.indexOf(QStringLiteral("--dir"));
    // A "--dir" given as the last argument, with nothing after it, is ignored.
    if (at >= 0 && at + 1 < args.size())
        return ProgramFolder(args.at(at + 1));
    return ProgramFolder(executableDir);
}

QString ProgramFolder::file(const QString &name) const { return QDir(m_dir).filePath(name); }

QString ProgramFolder::workFolder(const QString &name) const
{
    const QString path = file(name);
    QDir().mkpath(path);
    return path;
}

} // namespace zorbis
