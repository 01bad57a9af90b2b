/*
 * Tests zorbis-cli's merge and verify commands on archive files made in one test folder and loaded
 * into another. A branch copy (TYPE_DB set to 1, organisation 999000) writes its file directly
 * through CreateOutputXMLforFIL, and a head copy lists head 100 with branches 101 to 103. edited
 * derives variant archives by replacing text inside the packed document, which gives wrong IDs,
 * template codes and broken numbers. Refusals are checked by comparing a full sqlite3 dump of the
 * head database taken before and after, and successful merges by comparing the printed hash of the
 * merged branch with that of the source organisation.
 */
#include "db/constants.h"
#include "db/cp1251.h"
#include "db/database.h"
#include "exchange/outputfile.h"
#include "exchange/ziparchive.h"
#include "fixture.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace zorbis;
using namespace zorbis::test;

namespace {

// Result of one run of the program; exitCode stays -1 and both texts stay empty when the process
// times out.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts zorbis-cli from programDir() with --dir before the arguments, waits up to 60 seconds and
// decodes both streams as UTF-8; a timeout returns the default Run.
Run cli(const QString &dir, const QStringList &args)
{
    QProcess p;
    p.start(QDir(programDir()).filePath(QStringLiteral("zorbis-cli")),
            QStringList{QStringLiteral("--dir"), dir} + args);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Returns the text of the sqlite3 shell's .dump of the database file; a timeout or a non-zero exit
// ends the whole test run through qFatal, so every test that uses it needs the sqlite3 program.
QByteArray dump(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {path, QStringLiteral(".dump")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qFatal("sqlite3 .dump failed");
    return p.readAllStandardOutput();
}

// A branch copy with its one organisation and rows in three sections.
void fillBranchCopy(const TestFolder &folder)
{
    Database db(folder.folder().database());
    // Marks this database as a branch copy; the "branch copy" case below sets the same value on a
    // head copy to make it refuse branch files.
    db.execNative(QStringLiteral("UPDATE T_TYPE_DB SET TYPE_DB = 1"), {});
    db.execNative(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME, OKPO, Data) VALUES (?,?,?,?,?)"),
                  {999000, 0, QStringLiteral("Филиал в г. Туле"), QStringLiteral("87654321"),
                   QStringLiteral("2019-02-01 10:11:12")});
    // The 33.5 and the 850 here are what later edits find in the document, as "33,5" and as the
    // GR4 column's 850.
    addRows(db, {"999000 1 1 0: 33.5 28", "999000 2 1 17: 1 1 1 1990 2000 1", "999000 3 1 0: 850 850 0.25"});
}

// Head 100 with branches 101 (with data), 102 and 103.
void fillHeadCopy(const TestFolder &folder)
{
    Database db(folder.folder().database());
    addOrganisation(db, 100, 100, QStringLiteral("Университет"));
    addOrganisation(db, 101, 100, QStringLiteral("Филиал в Туле"));
    addOrganisation(db, 102, 100, QStringLiteral("Филиал в Орле"));
    addOrganisation(db, 103, 100, QStringLiteral("Филиал в Курске"));
    // Only 100 and 101 get rows, so branches 102 and 103 start with no data.
    addRows(db, {"100 1 1 0: 5", "101 1 1 0: 7"});
}

// The branch copy's file, as "export --branch" writes it.
QString exportBranchFile(const TestFolder &branch)
{
    // The archive name is fixed, so the path is built here and not taken from the call's result.
    fillBranchCopy(branch);
    const QString out = branch.file(QStringLiteral("out"));
    Database db(branch.folder().database());
    QDir().mkpath(out);
    CreateOutputXMLforFIL(db, 999000, 1, out);
    return QDir(out).filePath(QStringLiteral("vazovidav.zip"));
}

// A copy of an archive whose document had some text replaced, as by hand.
QString edited(const QString &zip, const QString &copy, const QList<QPair<QByteArray, QByteArray>> &edits)
{
    // Takes the archive's first entry, decrypted with the archive password, and writes it back
    // under the same name and password into a separate archive.
    ZipArchive source(zip);
    const QString entry = source.entries().first();
    QByteArray document = source.read(entry, constants::kArchivePassword);
    for (const auto &[from, to] : edits) {
        // Stops the run when a text is absent, so an edit that no longer matches the document
        // cannot pass silently as an unedited copy.
        if (!document.contains(from))
            qFatal("text to edit not found: %s", from.constData());
        // QByteArray::replace changes every occurrence, and the pairs apply in order, so a later
        // pair sees the result of the earlier ones.
        document.replace(from, to);
    }
    // Removing first makes the copy start empty; ZipArchive on an existing file keeps the entries
    // already in it.
    QFile::remove(copy);
    ZipArchive target(copy);
    target.put(entry, document, constants::kArchivePassword);
    target.commit();
    return copy;
}

// Standard output of the hash command, trailing newline included; equal results mean equal data
// for the two organisations.
QString hashOf(const TestFolder &folder, int id)
{
    return cli(folder.path(), {QStringLiteral("hash"), QString::number(id)}).out;
}

} // namespace

class TestMergeCli : public QObject
{
    Q_OBJECT

private slots:
    // A real branch copy's file carries the ID 999000, which no head copy
    // lists: it is refused until the branch is named.
    void branchCopyFileMergedInto()
    {
        TestFolder branch;
        const QString zip = exportBranchFile(branch);
        TestFolder head;
        fillHeadCopy(head);
        const QByteArray before = dump(head.folder().database());

        Run run = cli(head.path(), {QStringLiteral("merge"), zip});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, QDir::toNativeSeparators(zip) +
                              QStringLiteral(": Невозможно загрузить информацию филиала. В программе для головной "
                                             "образовательной организации данный филиал отсутствует.\n"));
        // The refused merge left the head database unchanged down to the dump text.
        QCOMPARE(dump(head.folder().database()), before);

        // --into names branch 101 as the one whose data the file replaces.
        run = cli(head.path(), {QStringLiteral("merge"), zip, QStringLiteral("--into"), QStringLiteral("101")});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("Филиал в г. Туле заменен в БД\n"));
        QCOMPARE(hashOf(head, 101), hashOf(branch, 999000));
        // A new empty folder's organisation 0 gives the hash of no data, which rules out both
        // sides being empty.
        QVERIFY(hashOf(head, 101) != hashOf(TestFolder(), 0)); // not the hash of no data
    }

    // A file whose organisation is one of the branches needs no --into.
    void fileOfAListedBranchFindsIt()
    {
        TestFolder branch;
        const QString zip = edited(exportBranchFile(branch), branch.file(QStringLiteral("102.zip")),
                                   {{"<ID>999000</ID>", "<ID>102</ID>"}, {"\"999000\"", "\"102\""}});
        TestFolder head;
        fillHeadCopy(head);
        const Run run = cli(head.path(), {QStringLiteral("merge"), zip});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(hashOf(head, 102), hashOf(branch, 999000));
    }

    // Whatever is wrong, the database stays as it was.
    void refusedFileChangesNothing_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err"); // a part of standard error
        QTest::newRow("another template code")
            << "template" << 1 << "Невозможно загрузить данные филиала. Несоответствие версий шаблонов формы";
        QTest::newRow("broken number in the last section")
            << "half" << 1 << "графы GR4 в строке 1 раздела 3 не является числом";
        QTest::newRow("not a branch of the database")
            << "into head" << 1 << "Организация с кодом 100 не является филиалом в БД.";
        QTest::newRow("no such file") << "missing" << 2 << "не найден";
        QTest::newRow("no branches in the database")
            << "no branches" << 1 << "В программе для головной образовательной организации филиалы отсутствуют.";
        QTest::newRow("a branch copy takes no branch file")
            << "branch copy" << 1
            << "Данные филиала загружаются только в программе головной образовательной организации.";
    }
    void refusedFileChangesNothing()
    {
        QFETCH(QString, case_);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        TestFolder branch;
        QString zip = exportBranchFile(branch);
        TestFolder head;
        // The "no branches" case leaves the head copy with no organisations.
        if (case_ != QLatin1String("no branches"))
            fillHeadCopy(head);
        // Index 1 is filled with the archive path once the case has chosen it; index 3 is the
        // --into value.
        QStringList args{QStringLiteral("merge"), QString(), QStringLiteral("--into"), QStringLiteral("101")};
        if (case_ == QLatin1String("template"))
            zip = edited(zip, branch.file(QStringLiteral("t.zip")), {{"2222227_2018_P", "2222227_2019_P"}});
        else if (case_ == QLatin1String("half"))
            zip = edited(zip, branch.file(QStringLiteral("h.zip")),
                         {{"<Column Field=\"GR4\">850</Column>", "<Column Field=\"GR4\">85O</Column>"}});
        else if (case_ == QLatin1String("into head"))
            args[3] = QStringLiteral("100");
        else if (case_ == QLatin1String("missing"))
            zip = branch.file(QStringLiteral("nothing.zip"));
        else if (case_ == QLatin1String("branch copy"))
            Database(head.folder().database()).execNative(QStringLiteral("UPDATE T_TYPE_DB SET TYPE_DB = 1"), {});
        // Set after the cases, since several of them replace zip.
        args[1] = zip;
        const QByteArray before = dump(head.folder().database());
        const Run run = cli(head.path(), args);
        QCOMPARE(run.exitCode, exitCode);
        // Only part of the message is checked, since a path or a prefix may come before it.
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
        QCOMPARE(run.out, QString());
        QCOMPARE(dump(head.folder().database()), before);
    }

    // Several files go one after another, each on its own: a bad one in the
    // middle stops neither the others nor what they stored.
    void severalFilesOneAfterAnother()
    {
        TestFolder branch;
        const QString zip = exportBranchFile(branch);
        const QString to102 = edited(zip, branch.file(QStringLiteral("a.zip")),
                                     {{"<ID>999000</ID>", "<ID>102</ID>"}, {"\"999000\"", "\"102\""}});
        // Built from to102, so it also targets 102, with the decimal comma turned into a
        // semicolon.
        const QString broken = edited(to102, branch.file(QStringLiteral("b.zip")), {{"33,5", "33;5"}});
        const QString to103 = edited(
            zip, branch.file(QStringLiteral("c.zip")),
            {{"<ID>999000</ID>", "<ID>103</ID>"},
             {"\"999000\"", "\"103\""},
             {cp1251::encodeXml(QStringLiteral("Филиал в г. Туле")), cp1251::encodeXml(QStringLiteral("Курск"))}});
        TestFolder head;
        fillHeadCopy(head);
        // The broken file sits between two good ones.
        const Run run = cli(head.path(), {QStringLiteral("merge"), to102, broken, to103});
        QCOMPARE(run.exitCode, 1);
        // Both good files are reported in order, and the broken one is not.
        QCOMPARE(run.out, QStringLiteral("Филиал в г. Туле заменен в БД\nКурск заменен в БД\n"));
        QVERIFY2(run.err.startsWith(QDir::toNativeSeparators(broken) + QStringLiteral(": Ошибка в файле")),
                 qPrintable(run.err));
        // Exactly one line of standard error, for the broken file only.
        QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
        // The file after the broken one was still stored.
        QCOMPARE(hashOf(head, 103), hashOf(branch, 999000));
    }

    void verify_data()
    {
        QTest::addColumn<QString>("file"); // full, edited, branch, text
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        // Each output line names an organisation and ends in ok or hash differs; the last line
        // covers the head's summary.
        QTest::newRow("full file as made")
            << "full" << 0 << "100\tУниверситет\t1\tok\n101\tФилиал в Туле\t2\tok\n100\tСвод\t3\tok\n";
        QTest::newRow("value changed by hand")
            << "edited" << 1
            << "100\tУниверситет\t1\tok\n101\tФилиал в Туле\t2\thash differs\n100\tСвод\t3\thash differs\n";
        QTest::newRow("branch file") << "branch" << 0 << "999000\tФилиал в г. Туле\t3\n";
        QTest::newRow("not an archive") << "text" << 1 << "";
        QTest::newRow("no such file") << "missing" << 2 << "";
    }
    void verify()
    {
        QFETCH(QString, file);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        TestFolder folder;
        QString zip;
        if (file == QLatin1String("branch")) {
            zip = exportBranchFile(folder);
        } else {
            fillHeadCopy(folder);
            Database db(folder.folder().database());
            // Adds a row for 101 whose 0.2 is the ">0,2<" that the edited case changes.
            addRows(db, {"101 1 2 0: 0.1 0.2"});
            const QString base = CreateOutputXML(db, 100, 0, folder.path());
            // CreateOutputXML returns the base name, and outputArchivePath turns it into the
            // archive's path in the folder.
            zip = outputArchivePath(folder.path(), base);
        }
        if (file == QLatin1String("edited"))
            zip = edited(zip, folder.file(QStringLiteral("edited.zip")), {{">0,2<", ">0,3<"}});
        else if (file == QLatin1String("text"))
            folder.write(zip = QStringLiteral("x.zip"), "not an archive"), zip = folder.file(zip);
        else if (file == QLatin1String("missing"))
            zip = folder.file(QStringLiteral("nothing.zip"));
        const Run run = cli(folder.path(), {QStringLiteral("verify"), zip});
        QCOMPARE(run.out, out);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.err.isEmpty(), !out.isEmpty()); // a file that cannot be read says why
    }
};

QTEST_GUILESS_MAIN(TestMergeCli)
#include "tst_mergecli.moc"
