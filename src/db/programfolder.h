#pragma once

#include <QString>

namespace zorbis {

// The folder that holds everything the program reads or writes at run time.
// Every path is built here; nothing else joins paths by hand.
class ProgramFolder
{
public:
    explicit ProgramFolder(QString dir);

    // The executable's folder, or the one named by "--dir DIR" in args.
    static ProgramFolder fromArguments(const QStringList &args, const QString &executableDir);

    const QString &dir() const { return m_dir; }
    QString file(const QString &name) const;

    QString database() const { return file(QStringLiteral("DBZORBIS.mdb")); }
    QString lockFile() const { return file(QStringLiteral("dbzorbis.ldb")); }
    QString tempFile() const { return file(QStringLiteral("Temp.txt")); }
    QString organisationList() const { return file(QStringLiteral("InfoScriptGenerate.xml")); }
    // Help and instructions are HTML documents here, opened by the desktop's browser.
    QString helpFile() const { return file(QStringLiteral("ZORBISHELP.html")); }
    QString instructions() const { return file(QStringLiteral("Указания по заполнению формы ZORBIS.html")); }
    QString backupArchive() const { return file(QStringLiteral("dbzorbis.zip")); }
    QString updateInfo() const { return file(QStringLiteral("Updateinfo.zip")); }

    // Working folders, created on first use.
    QString outputData() const { return workFolder(QStringLiteral("Outputdata")); }
    QString submitData() const { return workFolder(QStringLiteral("SubmitData")); }
    QString sendData() const { return workFolder(QStringLiteral("SendData")); }
    QString copyFolder() const { return workFolder(QStringLiteral("Copy")); }

private:
    QString workFolder(const QString &name) const;
    QString m_dir;
};

} // namespace zorbis
