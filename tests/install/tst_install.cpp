// The program as a desktop user gets it: installed into a prefix, started
// from there on a folder of the user's own, listed in the desktop's menu;
// and the Debian package built from the same rules.
#include "db/database.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace zorbis;

namespace {

// The result of one process run. An exitCode of -1 stands for a crash, a timeout or a start that
// failed.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program to its end with the given environment. If it does not finish within timeoutMs
// (120 s by default), or does not start, it is killed and waited for. The result then carries -1
// and a message in err instead of the output.
Run run(const QString &program, const QStringList &args,
        const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(), int timeoutMs = 120000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {-1, {}, program + QStringLiteral(": timed out or did not start")};
    }
    // The exit code is taken only after a normal exit; a crashed process reports -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Reads the file as raw bytes, with no text decoding. An unreadable file gives an empty array.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private:
    // The scratch directory holds the prefix, the database copy, the fake home and the package
    // output. It is removed with the test object.
    QTemporaryDir m_scratch;
    QString m_prefix;

private slots:
    // Runs cmake --install of the build directory into the prefix once, before any slot. Every
    // later slot relies on that installation.
    void initTestCase()
    {
        QVERIFY(m_scratch.isValid());
        m_prefix = m_scratch.filePath(QStringLiteral("prefix"));
        const Run install =
            run(QStringLiteral(ZORBIS_CMAKE),
                {QStringLiteral("--install"), QStringLiteral(ZORBIS_BINARY_DIR), QStringLiteral("--prefix"), m_prefix});
        QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));
    }

    void installedFiles_data()
    {
        // Each path is relative to the prefix. One name is non-ASCII, so the installation must
        // keep UTF-8 file names intact.
        QTest::addColumn<QString>("path");
        QTest::newRow("program") << "lib/zorbis/zorbis";
        QTest::newRow("command-line tool") << "lib/zorbis/zorbis-cli";
        QTest::newRow("command on the path") << "bin/zorbis";
        QTest::newRow("database") << "lib/zorbis/DBZORBIS.mdb";
        QTest::newRow("organisation list") << "lib/zorbis/InfoScriptGenerate.xml";
        QTest::newRow("help") << "lib/zorbis/ZORBISHELP.html";
        QTest::newRow("filling instructions") << "lib/zorbis/Указания по заполнению формы ZORBIS.html";
        QTest::newRow("menu entry") << "share/applications/zorbis.desktop";
        QTest::newRow("scalable icon") << "share/icons/hicolor/scalable/apps/zorbis.svg";
        QTest::newRow("bitmap icon") << "share/icons/hicolor/256x256/apps/zorbis.png";
    }
    void installedFiles()
    {
        QFETCH(QString, path);
        // A directory with the expected name does not count; the path must be a regular file.
        QVERIFY2(QFileInfo(QDir(m_prefix).filePath(path)).isFile(), qPrintable(path));
    }

    void deliveredDatabaseHoldsNoOrganisation()
    {
        // A head copy imports its organisation list on its first start only
        // when the delivered database is empty.
        const QString copy =
            m_scratch.filePath(QStringLiteral("delivered.mdb")); // opening leaves a lock file beside it
        QVERIFY(QFile::copy(m_prefix + QStringLiteral("/lib/zorbis/DBZORBIS.mdb"), copy));
        Database db(copy);
        // The delivered table of organisations must have no rows.
        QCOMPARE(db.queryValue(QStringLiteral("SELECT COUNT(*) FROM T_INSTITUTION")).toInt(), 0);
    }

    void menuEntryIsValid()
    {
        const QString desktop = m_prefix + QStringLiteral("/share/applications/zorbis.desktop");
        const Run validate = run(QStringLiteral("desktop-file-validate"), {desktop});
        // Requires both a zero exit code and empty standard output. Anything the validator prints
        // on standard output fails the check.
        QVERIFY2(validate.exitCode == 0 && validate.out.isEmpty(), qPrintable(validate.out + validate.err));
        const QString text = QString::fromUtf8(contents(desktop));
        // The newline on each side makes the key start a line and the value end it. A line such as
        // "Exec=zorbis %f" would fail.
        QVERIFY(text.contains(QStringLiteral("\nExec=zorbis\n")));
        QVERIFY(text.contains(QStringLiteral("\nIcon=zorbis\n")));
    }

    void installedProgramStartsOnTheUsersFolder()
    {
        // HOME and XDG_DATA_HOME point into scratch, so the program's user folder is created there
        // and not in the real home. The offscreen platform lets the window come up without a
        // display.
        const QString home = m_scratch.filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ZORBIS_BENCH_STARTUP"), QStringLiteral("1")); // quit once the main window is up
        const QString installed = m_prefix + QStringLiteral("/lib/zorbis");
        // The delivered database is read before the run so it can be compared byte for byte
        // afterwards.
        const QByteArray deliveredDatabase = contents(installed + QStringLiteral("/DBZORBIS.mdb"));

        // The exit code is 0 only if the program got as far as the main window and quit there.
        const Run program = run(m_prefix + QStringLiteral("/bin/zorbis"), {}, env, 60000);
        QVERIFY2(program.exitCode == 0, qPrintable(program.out + program.err));

        // The head copy's first start imported the organisation list into the user's folder.
        const QString user = home + QStringLiteral("/.local/share/ZORBIS");
        {
            // The block ends the Database object's life before the checks that follow.
            Database db(user + QStringLiteral("/DBZORBIS.mdb"));
            QVERIFY(db.queryValue(QStringLiteral("SELECT COUNT(*) FROM T_INSTITUTION")).toInt() > 0);
        }
        QVERIFY(QFileInfo::exists(user + QStringLiteral("/ZORBISHELP.html")));
        // The installed folder is left as delivered.
        QCOMPARE(contents(installed + QStringLiteral("/DBZORBIS.mdb")), deliveredDatabase);
        // The run must not have left a Temp.txt in the installed folder.
        QVERIFY(!QFileInfo::exists(installed + QStringLiteral("/Temp.txt")));

        // The command-line tool works on the same folder and knows the version.
        const Run orgs = run(m_prefix + QStringLiteral("/bin/zorbis-cli"), {QStringLiteral("orgs")}, env);
        QVERIFY2(orgs.exitCode == 0 && !orgs.out.isEmpty(), qPrintable(orgs.out + orgs.err));
        const Run version = run(m_prefix + QStringLiteral("/bin/zorbis-cli"), {QStringLiteral("--version")}, env);
        // The trimmed output must equal the project version compiled into this test.
        QCOMPARE(version.out.trimmed(), QStringLiteral(ZORBIS_PROJECT_VERSION));
    }

    void debianPackage()
    {
        const QString out = m_scratch.filePath(QStringLiteral("deb"));
        // CPack is run with the build's own configuration and writes into scratch. The 240 s limit
        // gives packaging more time than the default.
        const Run cpack = run(QStringLiteral(ZORBIS_CPACK),
                              {QStringLiteral("--config"), QStringLiteral(ZORBIS_BINARY_DIR "/CPackConfig.cmake"),
                               QStringLiteral("-B"), out},
                              QProcessEnvironment::systemEnvironment(), 240000);
        QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.out + cpack.err));
        const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")});
        // Exactly one .deb must result; a second package would make the choice below arbitrary.
        QCOMPARE(debs.size(), 1);
        const QString deb = QDir(out).filePath(debs.first());

        const Run list = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb});
        QCOMPARE(list.exitCode, 0);
        // dpkg-deb lists symbolic links as "path -> target". The first entry therefore requires
        // the command in usr/bin to be a relative link to the program in usr/lib.
        for (const QString &path :
             {QStringLiteral("./usr/bin/zorbis -> ../lib/zorbis/zorbis"),
              QStringLiteral("./usr/lib/zorbis/DBZORBIS.mdb"), QStringLiteral("./usr/lib/zorbis/zorbis.installed"),
              QStringLiteral("./usr/share/applications/zorbis.desktop"),
              QStringLiteral("./usr/share/icons/hicolor/scalable/apps/zorbis.svg")})
            QVERIFY2(list.out.contains(path), qPrintable(path));

        // Asks dpkg-deb for just the Version and Depends fields of the package's control data.
        const Run fields = run(QStringLiteral("dpkg-deb"),
                               {QStringLiteral("--field"), deb, QStringLiteral("Version"), QStringLiteral("Depends")});
        QVERIFY2(fields.out.contains(QStringLiteral("Version: " ZORBIS_PROJECT_VERSION)), qPrintable(fields.out));
        // Loaded at run time, so only the package rules can name them.
        QVERIFY2(fields.out.contains(QStringLiteral("libqt6sql6-sqlite")), qPrintable(fields.out));
        // Both runtime plugin packages must be named in Depends.
        QVERIFY2(fields.out.contains(QStringLiteral("qt6-qpa-plugins")), qPrintable(fields.out));
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
