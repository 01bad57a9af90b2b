/*
 * Sets up the scratch folder used by the tests. The constructor checks that the temporary
 * directory exists and, by default, copies the built database into it. copyFromProgram brings in
 * single files from the built program folder, and write stores any content under a name. makeDemo
 * combines these with the database to prepare demo data. Every setup failure is thrown as
 * std::runtime_error, so the test stops before it starts.
 */
#include "testfolder.h"

#include "app/core/startup.h"
#include "db/database.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace zorbis::test {

// Both paths are preprocessor macros turned into string literals.
QString programDir() { return QStringLiteral(ZORBIS_PROGRAM_DIR); }

QString sourceDir() { return QStringLiteral(ZORBIS_SOURCE_DIR); }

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
    // QFile::copy does not overwrite an existing target, so any earlier copy is removed first.
    QFile::remove(target);
    if (!QFile::copy(QDir(programDir()).filePath(name), target))
        throw std::runtime_error(("cannot copy " + name).toStdString());
    // Owner read/write is set so tests can write to the copy, whatever permissions it got from the
    // source.
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

void TestFolder::write(const QString &name, const QByteArray &content) const
{
    QFile f(m_dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(("cannot write " + name).toStdString());
    f.write(content);
}

void TestFolder::makeDemo() const
{
    copyFromProgram(QStringLiteral("InfoScriptGenerate.xml"));
    copyFromProgram(QStringLiteral("RezultProverka.html"));
    Database db(folder().database());
    // The organisation list is imported before the values script runs.
    importOrganisationList(db, folder().organisationList());
    QFile values(sourceDir() + QStringLiteral("/data/demo/values.sql"));
    if (!values.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read data/demo/values.sql");
    try {
        db.execScript(QString::fromUtf8(values.readAll()));
    } catch (const Error &e) {
        throw std::runtime_error("demo values: " + e.message().toStdString());
    }
}

} // namespace zorbis::test
