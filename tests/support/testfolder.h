#pragma once

#include "db/programfolder.h"

#include <QTemporaryDir>
#include <memory>

namespace zorbis::test {

// A scratch program folder holding a fresh copy of the built database,
// removed when the test ends.
class TestFolder
{
public:
    // withOrganisations: also imports the demo organisation list.
    explicit TestFolder(bool withDatabase = true);

    ProgramFolder folder() const { return ProgramFolder(m_dir.path()); }
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Copies a file of the built program folder (a template, the demo list).
    void copyFromProgram(const QString &name) const;
    // Writes a file of the folder.
    void write(const QString &name, const QByteArray &content) const;
    // The demo: the organisation list imported and the demo values (which
    // pass the control) entered, with the protocol's template beside them.
    void makeDemo() const;

private:
    QTemporaryDir m_dir;
};

// The built program folder and the source tree.
QString programDir();
QString sourceDir();

} // namespace zorbis::test
