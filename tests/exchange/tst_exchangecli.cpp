/*
 * Runs the zorbis-cli program as a child process against a fresh test folder and checks its exit
 * code, standard output and standard error for the hash and export commands. Each test first fills
 * the folder's database through fillFixture inside its own block, so that Database is gone before
 * the child process opens the same file. cli always passes the folder with --dir before the
 * command's own arguments. The export tests also inspect the output folder: nothing in it after a
 * refusal, one named archive after success, and an earlier archive left byte for byte when a later
 * export is refused.
 */
#include "db/constants.h"
#include "db/database.h"
#include "exchange/outputfile.h"
#include "exchange/ziparchive.h"
#include "fixture.h"
#include "testfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace zorbis;
using namespace zorbis::test;

namespace {

// Result of one run of the program; if the process does not finish in time, exitCode stays -1 and
// both texts stay empty.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts zorbis-cli from programDir(), waits up to 60 seconds and decodes both streams as UTF-8;
// on a timeout the default Run comes back, so any exit code comparison then fails on -1.
Run cli(const QString &dir, const QStringList &args)
{
    QProcess p;
    p.start(QDir(programDir()).filePath(QStringLiteral("zorbis-cli")),
            QStringList{QStringLiteral("--dir"), dir} + args);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Head 100 and branch 101 in a territory whose codes are checked, no
// required section; 100 has a building that passes the control, 101 a bad
// INN, 102 no data.
void fillFixture(Database &db)
{
    // With InRep cleared on every section, no section is required, so an export is never refused
    // here for an empty required section; refusalWithoutCheckPrintsNoProtocol sets one back.
    db.execNative(QStringLiteral("UPDATE T_SECTION SET InRep = 0"), {});
    // Form 227 is the one whose ID stands in the second column of the protocol lines expected
    // below.
    db.execNative(QStringLiteral("INSERT OR REPLACE INTO T_FORMS (ID, Selfname) VALUES (227, 'ZORBIS')"), {});
    db.execNative(QStringLiteral("INSERT INTO T_REGION (TER, ER, SortingAZ, Name) VALUES ('t1', '01', 5, 'Край')"), {});
    addOrganisation(db, 100, 100);
    addOrganisation(db, 101, 100);
    addOrganisation(db, 102, 100);
    // This has no WHERE, so all three organisations get territory t1 and the same codes; the next
    // statement then gives only 101 the INN that the check rejects, as the badInn line shows.
    db.execNative(QStringLiteral("UPDATE T_INSTITUTION SET TER = 't1', INN = '1234567894', KPP = '770101001', "
                                 "OKPO = '12345678', OGRN = '1020304050601'"),
                  {});
    db.execNative(QStringLiteral("UPDATE T_INSTITUTION SET INN = '1234567895' WHERE ID = 101"), {});
    // 100 and 101 get identical rows; 102 gets only the row the tests treat as no data.
    addRows(db, {"100 2 1 1: 1 1 1 1990 2000 1", "101 2 1 1: 1 1 1 1990 2000 1", "102 1 1 0: 0"});
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the command's arguments and the single line it must print; with --text the
    // command prints text, and without it the digest expected for 102, which has no data.
    void hash_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("out");
        QTest::newRow("text") << QStringList{"hash", "100", "--text"} << "111199020001" + QString(5, QLatin1Char('0'));
        QTest::newRow("digest of no data") << QStringList{"hash", "102"} << "D41D8CD98F00B204E9800998ECF8427E";
        // The consolidated variant also takes in the head's branches, so its text differs from
        // that of 100 alone.
        QTest::newRow("consolidated text")
            << QStringList{"hash", "--consolidated", "100", "--text"} << "222398040002" + QString(5, QLatin1Char('0'));
    }
    void hash()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, out);
        TestFolder folder;
        {
            Database db(folder.folder().database());
            fillFixture(db);
        }
        const Run run = cli(folder.path(), args);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        // The result is one line ended by a newline, with nothing on standard error.
        QCOMPARE(run.out, out + QLatin1Char('\n'));
    }

    // Exit code 1 marks a refusal by the check or for missing data, 2 an unknown organisation or a
    // bad command line.
    void exportFile_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        // Only the first line of standard error is compared; out is what standard output must hold
        // when no archive is written.
        QTest::addColumn<QString>("archive"); // written, empty if none
        QTest::addColumn<QString>("firstErrLine");
        QTest::addColumn<QString>("out");

        // Protocol line for 101's bad INN; a branch export of 101 and the full export of head 100
        // both print it, because the full file's check also covers branch 101.
        const QString badInn =
            QStringLiteral("101\t227\t0\t1\tНекорректное значение ИНН в реквизитах организации\t1234567895\n");
        QTest::newRow("branch file refused by its protocol")
            << QStringList{"export", "101", "--branch"} << 1 << ""
            << "Данные для головной образовательной организации не формируются." << badInn;
        QTest::newRow("full file refused by a branch's protocol") << QStringList{"export", "100"} << 1 << ""
                                                                  << "Выходной файл не формируется." << badInn;
        // 102 holds no data, so the branch file is refused without any protocol.
        QTest::newRow("branch file without data") << QStringList{"export", "102", "--branch"} << 1 << ""
                                                  << "Данные для головной образовательной организации не формируются."
                                                  << "";
        // 100's data passes the check, so its branch file is written under the fixed name
        // vazovidav.zip.
        QTest::newRow("branch file written") << QStringList{"export", "100", "--branch"} << 0 << "vazovidav.zip"
                                             << ""
                                             << "";
        QTest::newRow("unknown organisation") << QStringList{"export", "555"} << 2 << ""
                                              << "Организация с кодом 555 не найдена"
                                              << "";
        // The only row run without --out, so the usage line is the first line of standard error.
        QTest::newRow("no folder given") << QStringList{"export", "100"} << 2 << ""
                                         << "usage: zorbis-cli [--dir DIR] export ORG_ID [--branch] --out FOLDER"
                                         << "";
    }
    void exportFile()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, archive);
        QFETCH(QString, firstErrLine);
        QFETCH(QString, out);
        TestFolder folder;
        {
            Database db(folder.folder().database());
            fillFixture(db);
        }
        const QString outDir = folder.file(QStringLiteral("Outputdata"));
        // The data tag picks out the one row that must run without an output folder; every other
        // row gets --out appended.
        if (QTest::currentDataTag() != QByteArray("no folder given"))
            args << QStringLiteral("--out") << outDir;

        const Run run = cli(folder.path(), args);
        QCOMPARE(run.exitCode, exitCode);
        // section(…, 0, 0) keeps the text before the first newline, so an empty standard error
        // compares equal to an empty expected line.
        QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0), firstErrLine);
        if (archive.isEmpty()) {
            QCOMPARE(run.out, out);
            // A refusal passes whether or not the folder was created, as long as it holds nothing.
            QVERIFY(!QFileInfo::exists(outDir) || QDir(outDir).isEmpty());
        } else {
            const QString path = QDir(outDir).filePath(archive);
            // On success, standard output is the archive's path in native separators followed by a
            // newline.
            QCOMPARE(run.out, QDir::toNativeSeparators(path) + QLatin1Char('\n'));
            QVERIFY(QFileInfo(path).isFile());
        }
    }

    // A refusal that ran no check has no protocol of its own: what an
    // earlier control run left in T_ERROR is not printed as if it were.
    void refusalWithoutCheckPrintsNoProtocol_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("firstErrLine");
        QTest::newRow("branch file without data") << QStringList{"export", "102", "--branch"}
                                                  << "Данные для головной образовательной организации не формируются.";
        QTest::newRow("required section empty") << QStringList{"export", "101"} << "Выходной файл не формируется.";
    }
    void refusalWithoutCheckPrintsNoProtocol()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, firstErrLine);
        TestFolder folder;
        {
            Database db(folder.folder().database());
            fillFixture(db);
            // Makes section 5 required, so the export of 101 in the second row is refused for an
            // empty required section instead of running the check.
            db.execNative(QStringLiteral("UPDATE T_SECTION SET InRep = 1 WHERE ID_SECTION = 5"), {});
        }
        // A separate check run leaves 101's bad INN in T_ERROR before the export, so the export
        // has a stale protocol it must not print.
        const Run control = cli(folder.path(), {QStringLiteral("check"), QStringLiteral("101")});
        QCOMPARE(control.exitCode, 1); // the bad INN is in T_ERROR now

        // args is a local copy fetched from the row, so appending --out changes only this run.
        const Run run =
            cli(folder.path(), args << QStringLiteral("--out") << folder.file(QStringLiteral("Outputdata")));
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0), firstErrLine);
        // Empty standard output shows that the entries left in T_ERROR were not printed.
        QCOMPARE(run.out, QString());
    }

    // The command line writes the file while the check runs; what it holds
    // is what the program's command writes after the check, the date aside.
    // An earlier protocol of many entries, which the check empties in its
    // transaction while the file is read, keeps neither from its end.
    void fullFileWritten_data()
    {
        QTest::addColumn<int>("earlierEntries");
        QTest::newRow("no earlier protocol") << 0;
        QTest::newRow("large earlier protocol") << 60000;
    }
    void fullFileWritten()
    {
        QFETCH(int, earlierEntries);
        TestFolder folder;
        {
            Database db(folder.folder().database());
            fillFixture(db);
            // Gives 101 the same INN as 100, so the check passes; export of 101 without --branch
            // then writes the head's full file, which is compared below with the one written for
            // 100.
            db.execNative(QStringLiteral("UPDATE T_INSTITUTION SET INN = '1234567894' WHERE ID = 101"), {});
            // The recursive query numbers i from 1 up to the bound; with 0 the seed row still
            // yields one entry (i = 1), since the WHERE limits only the recursive step, and with
            // 60000 it yields 60000 entries.
            db.execNative(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                         "INSERT INTO T_ERROR (ID, Form_ID, Section_ID, STRK, Name, ERR) SELECT 101, "
                                         "227, 1, i, 'Строка 01 графа 3 = Сумме строк (02+03) графы 3 ' || i, "
                                         "'10 = 5+' || i FROM n"),
                          {earlierEntries});
        }
        const QString outDir = folder.file(QStringLiteral("Outputdata"));
        const Run run =
            cli(folder.path(), {QStringLiteral("export"), QStringLiteral("101"), QStringLiteral("--out"), outDir});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        // trimmed drops the newline after the printed path.
        const QString archive = run.out.trimmed();
        const QString name = QFileInfo(archive).fileName();
        // The part after the INN follows the day of the run, so only the start and the end of the
        // name are checked.
        QVERIFY2(name.startsWith(QStringLiteral("ZORBIS_za2018_1234567894_")) && name.endsWith(QStringLiteral(".zip")),
                 qPrintable(name));
        // Hidden files are listed too, so a temporary file left beside the archive would make this
        // fail.
        QCOMPARE(QDir(outDir).entryList(QDir::Files | QDir::Hidden), QStringList{name});

        Database db(folder.folder().database());
        // The check emptied T_ERROR in the database, including every entry inserted above.
        QCOMPARE(db.queryValue(QStringLiteral("SELECT count(*) FROM T_ERROR")).toInt(), 0);
        const QString entry = QFileInfo(archive).completeBaseName() + QStringLiteral(".xml");
        const QString own = folder.file(QStringLiteral("own"));
        QDir().mkpath(own);
        // The reference file is written after the check, into a folder of its own.
        CreateOutputXML(db, 100, 0, own);
        // Cuts from "<Date>" up to, but not including, "</Date>"; a document without "<Date>" is
        // returned as it is.
        const auto withoutDate = [](QByteArray xml) {
            const qsizetype at = xml.indexOf("<Date>");
            return at < 0 ? xml : xml.remove(at, xml.indexOf("</Date>") - at);
        };
        const QByteArray written = ZipArchive(archive).read(entry, constants::kArchivePassword);
        // The head's file contains branch 101's sections.
        QVERIFY(written.contains("<Sections INSTITUTION_ID=\"101\">"));
        QCOMPARE(withoutDate(written),
                 withoutDate(ZipArchive(QDir(own).filePath(name)).read(entry, constants::kArchivePassword)));
    }

    // A refused file leaves what the folder held before, byte for byte, and
    // nothing beside it.
    void refusalKeepsTheFolder()
    {
        TestFolder folder;
        {
            Database db(folder.folder().database());
            fillFixture(db);
        }
        const QString outDir = folder.file(QStringLiteral("Outputdata"));
        const QStringList branchFile{QStringLiteral("export"), QStringLiteral("100"), QStringLiteral("--branch"),
                                     QStringLiteral("--out"), outDir};
        // The first export writes the branch file of 100, which passes the check.
        QCOMPARE(cli(folder.path(), branchFile).exitCode, 0);
        const QString archive = QDir(outDir).filePath(QStringLiteral("vazovidav.zip"));
        QFile before(archive);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        before.close();
        {
            Database db(folder.folder().database());
            // Gives 100 the INN the check rejects, so the identical second export is refused.
            db.execNative(QStringLiteral("UPDATE T_INSTITUTION SET INN = '1234567895' WHERE ID = 100"), {});
        }
        const Run refused = cli(folder.path(), branchFile);
        QCOMPARE(refused.exitCode, 1);
        // After the refusal the folder still holds only the one archive, with no leftover beside
        // it.
        QCOMPARE(QDir(outDir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("vazovidav.zip")});
        QFile after(archive);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), bytes);
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_exchangecli.moc"
