#include "testfolder.h"

#include <QFile>
#include <QDir>
#include <stdexcept>

namespace zorbis::test {

QString programDir()
{
    return QStringLiteral(ZORBIS_PROGRAM_DIR);
}

QString sourceDir()
{
    return QStringLiteral(ZORBIS_SOURCE_DIR);
}

TestFolder::TestFolder(bool withDatabase)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    if (withDatabase)
        copyFromProgram(QStringLiteral("DBZORBIS.mdb"));
}

void TestFolder::copyFromProgram(const QString &name) const
{
    const QString target = m_dir.filePath(name);
    QFile::remove(target);
    if (!QFile::copy(QDir(programDir()).filePath(name), target))
        throw std::runtime_error(("cannot copy " + name).toStdString());
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

void TestFolder::write(const QString &name, const QByteArray &content) const
{
    QFile f(m_dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(("cannot write " + name).toStdString());
    f.write(content);
}

} // namespace zorbis::test
