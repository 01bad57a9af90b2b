// The folder the program works on, and the user's own folder of an
// installed copy: made on first start, kept afterwards, refreshed where the
// installation changed.
#include "app/core/userprogramfolder.h"
#include "db/error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace zorbis;

namespace {

// Makes the parent folders first, so nested paths such as help/main.png can be written into a
// fresh tree; a failing QVERIFY here returns from this helper only, not from the calling test.
void write(const QString &path, const QByteArray &content, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
    f.close();
    // ExeOwner is added to the existing permissions so the two program files are executables,
    // which prepare must not copy.
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// An absent file reads as "<missing>" so a failed QCOMPARE shows it, instead of an empty array
// that an empty file would also give.
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// An installed copy as the package lays it out.
void makeInstalled(const QString &dir)
{
    write(dir + "/zorbis", "program", true);
    write(dir + "/zorbis-cli", "cli", true);
    write(dir + "/DBZORBIS.mdb", "empty database");
    write(dir + "/InfoScriptGenerate.xml", "<list/>");
    write(dir + "/REPORT_ZORBIS.html", "template 1");
    write(dir + "/help/main.png", "picture");
    // The marker file, whose name UserProgramFolder supplies, is what the choose test removes to
    // turn this into an unpacked copy.
    write(dir + "/" + UserProgramFolder::installedMarker(), "");
}

} // namespace

class TestUserProgramFolder : public QObject
{
    Q_OBJECT

private:
    // Scratch home for the whole test object; init clears its data subfolder before each test.
    QTemporaryDir m_home;

private slots:
    // init runs before every test, so each one starts as a first start with the user's folder not
    // yet made.
    void init()
    {
        // The user's data folder lives in the test's own scratch folder.
        qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toUtf8());
        // removeRecursively only clears a folder; the test that puts a file at this path removes
        // that file itself.
        QDir(m_home.filePath(QStringLiteral("data"))).removeRecursively();
    }

    void userDirFollowsTheDataFolder()
    {
        // userDir is the data folder plus ZORBIS, so it moves with XDG_DATA_HOME.
        QCOMPARE(UserProgramFolder::userDir(), m_home.filePath(QStringLiteral("data/ZORBIS")));
    }

    void choose_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("withDir");
        QTest::addColumn<QString>("expected"); // "exe", "user" or "dir"
        // The four rows cover marker present or absent, with --dir given or not; --dir wins in
        // both of its rows.
        QTest::newRow("unpacked copy works where it lies") << false << false << "exe";
        QTest::newRow("installed copy works on the user's folder") << true << false << "user";
        QTest::newRow("--dir overrides an installed copy") << true << true << "dir";
        QTest::newRow("--dir overrides an unpacked copy") << false << true << "dir";
    }
    void choose()
    {
        QFETCH(bool, installed);
        QFETCH(bool, withDir);
        QFETCH(QString, expected);
        QTemporaryDir exe;
        makeInstalled(exe.path());
        // Without the marker the folder is still writable, so it counts as unpacked.
        if (!installed)
            QFile::remove(exe.filePath(UserProgramFolder::installedMarker()));
        QTemporaryDir other;
        const QStringList args = withDir ? QStringList{QStringLiteral("zorbis"), QStringLiteral("--dir"), other.path()}
                                         : QStringList{QStringLiteral("zorbis")};
        const ProgramFolder folder = UserProgramFolder::choose(args, exe.path());
        // Paths are compared after cleanPath, the form in which folder.dir() is expected.
        const QString want = expected == "exe"   ? exe.path()
                             : expected == "dir" ? other.path()
                                                 : UserProgramFolder::userDir();
        QCOMPARE(folder.dir(), QDir::cleanPath(want));
        // Only the installed copy without --dir fills the user's folder; in the other rows the
        // database must not be copied there.
        QCOMPARE(QFileInfo::exists(UserProgramFolder::userDir() + "/DBZORBIS.mdb"), expected == "user");
    }

    void folderThatCannotBeWrittenIsAnInstalledCopy()
    {
        // The superuser can write a folder without write permission, so the check below would not
        // be tested.
        if (geteuid() == 0)
            QSKIP("the superuser writes every folder");
        QTemporaryDir exe;
        makeInstalled(exe.path());
        QFile::remove(exe.filePath(UserProgramFolder::installedMarker()));
        // Read and execute only: the folder cannot be written, which alone must make it an
        // installed copy though the marker was removed.
        QFile::setPermissions(exe.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const bool installed = UserProgramFolder::isInstalledCopy(exe.path());
        // Write permission is restored before QVERIFY so QTemporaryDir can still remove the folder
        // if the check fails.
        QFile::setPermissions(exe.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(installed);
    }

    void firstStartCopiesTheDeliveredFilesButNoExecutables()
    {
        QTemporaryDir exe;
        makeInstalled(exe.path());
        const QString user = UserProgramFolder::userDir();
        UserProgramFolder::prepare(exe.path(), user);
        QCOMPARE(read(user + "/DBZORBIS.mdb"), QByteArray("empty database"));
        QCOMPARE(read(user + "/InfoScriptGenerate.xml"), QByteArray("<list/>"));
        QCOMPARE(read(user + "/REPORT_ZORBIS.html"), QByteArray("template 1"));
        QCOMPARE(read(user + "/help/main.png"), QByteArray("picture"));
        // Neither the program files, nor the marker, nor the half-written database copy may reach
        // the user's folder.
        for (const char *absent : {"zorbis", "zorbis-cli", "zorbis.installed", "DBZORBIS.mdb.part"})
            QVERIFY2(!QFileInfo::exists(user + "/" + absent), absent);
        // The copy must be writable so the program can store its data in it.
        QVERIFY(QFileInfo(user + "/DBZORBIS.mdb").isWritable());
    }

    void laterStartKeepsTheUsersDataAndRefreshesTheDeliveredFiles()
    {
        QTemporaryDir exe;
        makeInstalled(exe.path());
        const QString user = UserProgramFolder::userDir();
        UserProgramFolder::prepare(exe.path(), user);
        write(user + "/DBZORBIS.mdb", "the user's data");
        write(user + "/Temp.txt", "5");
        QDir().mkpath(user + "/Outputdata");
        write(user + "/Outputdata/file.zip", "made by the user");

        // A new version of the package.
        write(exe.filePath("DBZORBIS.mdb"), "new empty database");
        write(exe.filePath("InfoScriptGenerate.xml"), "<new list/>");
        write(exe.filePath("REPORT_ZORBIS.html"), "template 2, longer");
        write(exe.filePath("help/new.png"), "new picture");
        UserProgramFolder::prepare(exe.path(), user);

        // The database and the list keep the copies from the first start, the user's own files
        // stay, and the template and the help pictures follow the new package.
        QCOMPARE(read(user + "/DBZORBIS.mdb"), QByteArray("the user's data"));
        QCOMPARE(read(user + "/InfoScriptGenerate.xml"), QByteArray("<list/>"));
        QCOMPARE(read(user + "/Temp.txt"), QByteArray("5"));
        QCOMPARE(read(user + "/Outputdata/file.zip"), QByteArray("made by the user"));
        QCOMPARE(read(user + "/REPORT_ZORBIS.html"), QByteArray("template 2, longer"));
        QCOMPARE(read(user + "/help/new.png"), QByteArray("new picture"));
    }

    void interruptedFirstStartIsCompleted()
    {
        QTemporaryDir exe;
        makeInstalled(exe.path());
        const QString user = UserProgramFolder::userDir();
        // Stopped before the database was in place: a template and a half-written copy.
        write(user + "/REPORT_ZORBIS.html", "template 1");
        write(user + "/DBZORBIS.mdb.part", "half");
        // choose must see that the database is missing, copy it whole and remove the half-written
        // file.
        const ProgramFolder folder = UserProgramFolder::choose({QStringLiteral("zorbis")}, exe.path());
        QCOMPARE(read(folder.database()), QByteArray("empty database"));
        QVERIFY(!QFileInfo::exists(user + "/DBZORBIS.mdb.part"));
    }

    void folderThatCannotBeMadeIsReportedAndNothingIsHalfWritten()
    {
        QTemporaryDir exe;
        makeInstalled(exe.path());
        // The data folder's place is taken by a file.
        write(m_home.filePath(QStringLiteral("data")), "not a folder");
        RecordingUserInterface ui;
        // open reports the failure through the user interface and returns no folder.
        const std::optional<ProgramFolder> folder = UserProgramFolder::open({QStringLiteral("zorbis")}, exe.path(), ui);
        QVERIFY(!folder);
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].caption, QStringLiteral("Ошибка"));
        QVERIFY2(ui.messages[0].text.startsWith(QStringLiteral("Не удалось подготовить папку программы ")),
                 qPrintable(ui.messages[0].text));
        // Removed here because init clears only a folder at this path, and the file would break
        // the tests that follow.
        QFile::remove(m_home.filePath(QStringLiteral("data")));
    }

    void installationWithoutADatabaseIsRefused()
    {
        QTemporaryDir exe;
        makeInstalled(exe.path());
        QFile::remove(exe.filePath("DBZORBIS.mdb"));
        // prepare throws Error when the installation lacks its database, and must not leave a user
        // folder behind, so the next start begins from scratch.
        QVERIFY_THROWS_EXCEPTION(Error, UserProgramFolder::prepare(exe.path(), UserProgramFolder::userDir()));
        QVERIFY(!QFileInfo::exists(UserProgramFolder::userDir()));
    }
};

QTEST_GUILESS_MAIN(TestUserProgramFolder)
#include "tst_userprogramfolder.moc"
