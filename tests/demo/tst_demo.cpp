// The demo as a user meets it: the organisation list imported, the demo
// values entered, the control passing and the output files made and opened.
#include "db/constants.h"
#include "db/database.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace zorbis;
using zorbis::test::TestFolder;

namespace {

// Result of one CLI run: its exit code and both output channels decoded as UTF-8.
struct Run
{
    // -1 marks a run that did not end within a minute; err then says "timed out".
    int exitCode;
    QString out;
    QString err;
};

// Runs zorbis-cli from the program folder with "--dir <test folder>" put before the given
// arguments, so each command works on that folder's files.
Run cli(const TestFolder &dir, const QStringList &args)
{
    QProcess p;
    p.start(test::programDir() + QStringLiteral("/zorbis-cli"),
            QStringList{QStringLiteral("--dir"), dir.path()} + args);
    if (!p.waitForFinished(60000))
        return {-1, {}, QStringLiteral("timed out")};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class TestDemo : public QObject
{
    Q_OBJECT

private slots:
    void demoPassesAndExports()
    {
        // The orgs command must succeed once the copied XML sits in the test folder.
        TestFolder dir;
        dir.copyFromProgram(QStringLiteral("InfoScriptGenerate.xml"));
        QCOMPARE(cli(dir, {QStringLiteral("orgs")}).exitCode, 0);
        {
            // The inner block ends the Database object before the CLI opens the same database
            // again.
            QFile values(test::sourceDir() + QStringLiteral("/data/demo/values.sql"));
            QVERIFY(values.open(QIODevice::ReadOnly));
            Database db(dir.folder().database());
            db.execScript(QString::fromUtf8(values.readAll()));
        }

        // Organisations 1 and 2 must pass check; a failure prints the CLI's stdout and stderr.
        for (const QString &org : {QStringLiteral("1"), QStringLiteral("2")}) {
            const Run check = cli(dir, {QStringLiteral("check"), org});
            QVERIFY2(check.exitCode == 0, qPrintable(check.out + check.err));
        }
        // Exit code 3 sets this case apart from a pass, yet the export of 1 below still succeeds
        // and leaves organisation 3 out.
        QCOMPARE(cli(dir, {QStringLiteral("check"), QStringLiteral("3")}).exitCode, 3); // a branch without data

        const QString out = dir.file(QStringLiteral("out"));
        // Export is given an output folder that already exists.
        QDir().mkpath(out);
        const Run full = cli(dir, {QStringLiteral("export"), QStringLiteral("1"), QStringLiteral("--out"), out});
        QVERIFY2(full.exitCode == 0, qPrintable(full.out + full.err));
        // Export prints the archive path on stdout; trimmed() drops the trailing newline.
        const QString archive = full.out.trimmed();
        // Only the name's prefix is fixed; the rest of it is not checked.
        QVERIFY2(QFileInfo(archive).fileName().startsWith(QStringLiteral("ZORBIS_za2018_6670045128_")),
                 qPrintable(archive));

        const Run branch = cli(dir, {QStringLiteral("export"), QStringLiteral("2"), QStringLiteral("--branch"),
                                     QStringLiteral("--out"), out});
        QCOMPARE(branch.exitCode, 0);
        // A --branch export writes the fixed name vazovidav.zip in the output folder.
        QCOMPARE(branch.out.trimmed(), QDir(out).filePath(QStringLiteral("vazovidav.zip")));

        // An independent reader opens both with the password.
        for (const QString &zip : {archive, branch.out.trimmed()}) {
            QProcess unzip;
            // "-p" sends the entry to stdout so its bytes can be checked; "-P" gives the password.
            unzip.start(QStringLiteral("unzip"),
                        {QStringLiteral("-p"), QStringLiteral("-P"), constants::kArchivePassword, zip});
            QVERIFY(unzip.waitForFinished(30000));
            QCOMPARE(unzip.exitCode(), 0);
            const QByteArray xml = unzip.readAllStandardOutput();
            QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"));
            QVERIFY(xml.contains("<CodeTemplate>2222227_2018_P</CodeTemplate>"));
        }
        // The branch without data blocks nothing, and is left out of the file.
        QProcess list;
        list.start(QStringLiteral("unzip"),
                   {QStringLiteral("-p"), QStringLiteral("-P"), constants::kArchivePassword, archive});
        QVERIFY(list.waitForFinished(30000));
        const QByteArray xml = list.readAllStandardOutput();
        // Counting "<Institution>" does not match "<Institutions>", so 2 means exactly
        // organisations 1 and 2.
        QCOMPARE(xml.count("<Institution>"), 2);
    }
};

// Runs without a GUI application object.
QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
