/*
 * Tests the library functions that build the output document and pack it into password-protected
 * archives. Most tests fill a small form with fillFixture, whose texts need escaping and code-page
 * handling, write with the fixed time kWritten, and check the archive's entry names and bytes.
 * compareWithGolden holds full and branch documents to stored files, or rewrites them when
 * ZORBIS_UPDATE_GOLDEN is set. Other tests read the archive with Python as an independent reader,
 * scale the document past a megabyte, check the base name for missing INNs, rewrite into an
 * existing archive, and check that a failed build leaves the folder empty.
 */
#include "db/database.h"
#include "db/error.h"
#include "exchange/datahash.h"
#include "exchange/outputfile.h"
#include "exchange/ziparchive.h"
#include "fixture.h"
#include "testfolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace zorbis;
using namespace zorbis::test;

namespace {

// Password passed when reading entries back from archives written by the functions under test.
const QString kPassword = QStringLiteral("tekvalsu,mornipedq583");
// Fixed time handed to the writers, so that names and documents do not depend on the run's clock;
// the base name then ends in 20190115.
const QDateTime kWritten(QDate(2019, 1, 15), QTime(9, 5, 7));

// Head 100 with branch 101 (data), branch 102 (only a row of zeros, so not
// written) and another head 200 with data; texts that need escaping and a
// name with a letter that windows-1251 lacks; rows of zeros, a building
// list, a row of another form and one of a section the form lacks.
void fillFixture(Database &db)
{
    useSmallForm(db);
    // The 29 placeholders take the values below in the order of the column list.
    db.execNative(
        QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME, NAME_FULL, OKPO, TER, POST, Leader_Fio, "
                       "Leader_Tel, Responsible_Position, Responsible_Fio, Responsible_Tel, Bookkeeper_Fio, Data, "
                       "Website, Email, OKFS, OKOPF, OKOGU, VID_OU, KAT_OU, STATUS_OU, TYPE_OU, OKIN, OKATO, INN, KPP, "
                       "OGRN, ORG_TYPE) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {100,
         100,
         QStringLiteral("Университет \"Север\" & <партнёры>"),
         QStringLiteral("Федеральное государственное бюджетное\r\nобразовательное учреждение № 1"),
         QStringLiteral("12345678"),
         QStringLiteral("45000"),
         QStringLiteral("г. Энск, ул. Ленина, д. 1"),
         QStringLiteral("Müller Иван Петрович"),
         QStringLiteral("+7 (495) 123-45-67"),
         QStringLiteral("проректор"),
         QStringLiteral("Петрова А. А."),
         QStringLiteral("123-45-68"),
         QStringLiteral("Сидорова Б. Б."),
         QStringLiteral("2018-10-01 00:00:00"),
         QStringLiteral("http://vuz.ru/?a=1&b=2"),
         QStringLiteral("o'brien@vuz.ru"),
         12,
         QStringLiteral("75103"),
         1322500,
         1,
         2,
         3,
         4,
         5,
         QStringLiteral("45000000"),
         QStringLiteral("1234567894"),
         QStringLiteral("770101001"),
         QStringLiteral("1020304050601"),
         QStringLiteral("университет")});
    // 101 gets an empty KPP, not a null one.
    db.execNative(
        QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME, Data, KPP) VALUES (?,?,?,?,?)"),
        {101, 100, QStringLiteral("Филиал в г. Энске"), QStringLiteral("2018-10-02 14:05:09"), QStringLiteral("")});
    addOrganisation(db, 102, 100, QStringLiteral("Филиал без данных"));
    addOrganisation(db, 200, 200, QStringLiteral("Другой вуз"));
    addRows(db, {"100 1 1 0: 1 2.5", "100 1 2 0: 0", "100 1 3 0: 1234.5 1000000 0.5", "100 2 1 7: 1 2 1980 2005 1 0",
                 "100 2 1 3: 2 1 1975 0 2 1", "100 2 2 5: 1 1 1990 2010 1 1", "100 9 1 0: 4", "101 1 1 0: 0.1 0.2",
                 "101 1 2 0 228: 9", "102 1 1 0: 0", "200 1 1 0: 3"});
}

// Path of a stored expected file under the folder given at build time by ZORBIS_GOLDEN_DIR.
QString golden(const QString &name) { return QDir(QStringLiteral(ZORBIS_GOLDEN_DIR)).filePath(name); }

// An unreadable file gives empty bytes, which compareWithGolden reports with the file's path.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Compares line by line, so that a failure shows the first line that differs.
// With ZORBIS_UPDATE_GOLDEN set the expected file is written instead.
void compareWithGolden(const QByteArray &actual, const QString &name)
{
    // In update mode the expected file is overwritten and nothing is compared, so the test passes.
    if (qEnvironmentVariableIsSet("ZORBIS_UPDATE_GOLDEN")) {
        QFile f(golden(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(actual);
        return;
    }
    const QByteArray expected = readFile(golden(name));
    QVERIFY2(!expected.isEmpty(), qPrintable(golden(name)));
    // Lines are converted byte by byte with fromLatin1, so the comparison stays exact whatever the
    // document's code page.
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    for (qsizetype i = 0; i < std::min(a.size(), e.size()); ++i)
        QCOMPARE(QString::fromLatin1(a[i]), QString::fromLatin1(e[i]));
    // After the common lines match, the counts catch lines added or missing at the end.
    QCOMPARE(a.size(), e.size());
    QCOMPARE(actual, expected);
}

// Reads the archive's only entry with Python's zipfile and parses it with its
// XML parser, both independent of the writer: returns the entry name and the
// texts of a few elements of the first Institution.
QJsonObject readIndependently(const QString &archive)
{
    // Decrypts the first entry with the password given as bytes; findtext returns None for an
    // absent element, which comes out as JSON null and reads back as an empty string.
    static const char *script = "import sys, zipfile, json, xml.etree.ElementTree as ET\n"
                                "z = zipfile.ZipFile(sys.argv[1])\n"
                                "names = z.namelist()\n"
                                "root = ET.fromstring(z.read(names[0], pwd=sys.argv[2].encode()))\n"
                                "inst = root.find('Institutions/Institution')\n"
                                "out = {'entries': names}\n"
                                "for tag in ('NAME', 'NAME_FULL', 'Leader_Fio', 'Website', 'Email'):\n"
                                "    out[tag] = inst.findtext(tag)\n"
                                "print(json.dumps(out))\n";
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(script), archive, kPassword});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {{QStringLiteral("error"), QString::fromLocal8Bit(p.readAllStandardError())}};
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace

class TestOutputFile : public QObject
{
    Q_OBJECT

private slots:
    void fullFileMatchesGolden()
    {
        TestFolder folder;
        Database db(folder.folder().database());
        fillFixture(db);

        const QString base = CreateOutputXML(db, 100, 0, folder.path(), kWritten);
        QCOMPARE(base, QStringLiteral("ZORBIS_za2018_1234567894_20190115"));
        const QString archive = outputArchivePath(folder.path(), base);
        // The archive holds exactly one entry, the base name with .xml.
        QCOMPARE(ZipArchive(archive).entries(), QStringList{base + QStringLiteral(".xml")});
        compareWithGolden(ZipArchive(archive).read(base + QStringLiteral(".xml"), kPassword), "output_full.xml");
    }

    // A document far larger than the pieces it is packed in: the archive
    // holds it whole, every organisation's rows and seal are in it, and the
    // head's seal is the sums over all its branches.
    void largeDocumentIsWhole()
    {
        TestFolder folder;
        Database db(folder.folder().database());
        fillFixture(db);
        // The document as it stands before the branches are added, used below as the base for
        // counting.
        const QByteArray small = buildOutputDocument(db, {QStringLiteral("x"), 0, kWritten, true, 100, 0});
        constexpr int kBranches = 60, kRows = 100;
        Transaction tx(db);
        QStringList rows;
        for (int b = 0; b < kBranches; ++b) {
            addOrganisation(db, 1000 + b, 100);
            // Each branch gets 100 rows; for b = 2 and r = 3 the line is "1002 1 3 0: 6 3.25 -2".
            for (int r = 1; r <= kRows; ++r)
                rows << QStringLiteral("%1 1 %2 0: %3 %4.25 -%5").arg(1000 + b).arg(r).arg(b * r).arg(r).arg(b);
        }
        addRows(db, rows);
        tx.commit();

        const QString base = CreateOutputXML(db, 100, 0, folder.path(), kWritten);
        const QByteArray document =
            ZipArchive(outputArchivePath(folder.path(), base)).read(base + QStringLiteral(".xml"), kPassword);
        QVERIFY(document.size() > 1000000);
        // The archive holds exactly what buildOutputDocument produces directly with the same
        // arguments.
        QCOMPARE(document, buildOutputDocument(db, {base, 0, kWritten, true, 100, 0}));
        QVERIFY(document.endsWith("</Report>\r\n") || document.endsWith("</Report>"));
        // 60 branches of 100 rows add 6000 Row elements and 60 Sections elements.
        QCOMPARE(document.count("<Row "), small.count("<Row ") + kBranches * kRows);
        QCOMPARE(document.count("<Sections "), small.count("<Sections ") + kBranches);
        // Both the head's hash and that of the last branch added appear as Hash elements.
        QVERIFY(document.contains("<Hash>" + MD5(GetHash(db, 100, true)).toLatin1() + "</Hash>"));
        QVERIFY(document.contains("<Hash>" + MD5(GetHash(db, 1000 + kBranches - 1, false)).toLatin1() + "</Hash>"));
    }

    void branchFileMatchesGolden()
    {
        TestFolder folder;
        Database db(folder.folder().database());
        fillFixture(db);

        // The branch file's base name is fixed whatever the organisation.
        QCOMPARE(CreateOutputXMLforFIL(db, 101, 1, folder.path(), kWritten), QStringLiteral("vazovidav"));
        const QString archive = QDir(folder.path()).filePath(QStringLiteral("vazovidav.zip"));
        QCOMPARE(ZipArchive(archive).entries(), QStringList{QStringLiteral("vazovidav.xml")});
        compareWithGolden(ZipArchive(archive).read(QStringLiteral("vazovidav.xml"), kPassword), "output_branch.xml");
    }

    // The texts come back as typed through a reader that shares nothing with
    // the writer: escaping, the code page and the character references.
    void textsSurviveAnIndependentReader()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
            QSKIP("python3 is needed as the independent reader");
        TestFolder folder;
        Database db(folder.folder().database());
        fillFixture(db);
        const QString base = CreateOutputXML(db, 100, 0, folder.path(), kWritten);

        const QJsonObject read = readIndependently(outputArchivePath(folder.path(), base));
        QCOMPARE(read.value(QStringLiteral("error")).toString(), QString());
        QCOMPARE(read.value(QStringLiteral("entries")).toVariant().toStringList(),
                 QStringList{base + QStringLiteral(".xml")});
        QCOMPARE(read.value(QStringLiteral("NAME")).toString(), QStringLiteral("Университет \"Север\" & <партнёры>"));
        QCOMPARE(read.value(QStringLiteral("NAME_FULL")).toString(),
                 QStringLiteral("Федеральное государственное бюджетное\r\nобразовательное учреждение № 1"));
        // The fixture's ü is a letter windows-1251 lacks, so it must come back through a character
        // reference.
        QCOMPARE(read.value(QStringLiteral("Leader_Fio")).toString(), QStringLiteral("Müller Иван Петрович"));
        QCOMPARE(read.value(QStringLiteral("Website")).toString(), QStringLiteral("http://vuz.ru/?a=1&b=2"));
        QCOMPARE(read.value(QStringLiteral("Email")).toString(), QStringLiteral("o'brien@vuz.ru"));
    }

    void baseName_data()
    {
        QTest::addColumn<QVariant>("inn");
        QTest::addColumn<QString>("expected");
        QTest::newRow("INN") << QVariant(QStringLiteral("1234567894")) << "ZORBIS_za2018_1234567894_20190115";
        // A null and an empty INN give the same name, with nothing between the two underscores.
        QTest::newRow("no INN") << QVariant() << "ZORBIS_za2018__20190115";
        QTest::newRow("empty INN") << QVariant(QStringLiteral("")) << "ZORBIS_za2018__20190115";
    }
    void baseName()
    {
        QFETCH(QVariant, inn);
        QFETCH(QString, expected);
        TestFolder folder;
        Database db(folder.folder().database());
        useSmallForm(db);
        db.execNative(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, INN) VALUES (100, 100, ?)"), {inn});
        // Only the date goes into the name, not the time.
        QCOMPARE(outputBaseName(db, 100, kWritten.date()), expected);
    }

    // Written twice on one day into a folder whose archive holds a file of
    // its own: one archive, that file kept, the entry the later document.
    void writingAgainReplacesTheEntry()
    {
        TestFolder folder;
        Database db(folder.folder().database());
        fillFixture(db);
        // The path is the one the writer uses for kWritten's date, computed before anything is
        // written.
        const QString archivePath =
            outputArchivePath(folder.path(), QStringLiteral("ZORBIS_za2018_1234567894_20190115"));
        {
            ZipArchive archive(archivePath);
            // notes.txt is stored with an empty password and read back below without one.
            archive.put(QStringLiteral("notes.txt"), "kept", QString());
            archive.commit();
        }
        CreateOutputXML(db, 100, 0, folder.path(), kWritten);
        // An hour later on the same day gives the same base name, so this write replaces the first
        // write's entry.
        const QString base = CreateOutputXML(db, 100, 0, folder.path(), kWritten.addSecs(3600));

        ZipArchive archive(archivePath);
        QCOMPARE(archive.entries(), (QStringList{QStringLiteral("notes.txt"), base + QStringLiteral(".xml")}));
        QCOMPARE(archive.read(QStringLiteral("notes.txt")), QByteArray("kept"));
        // The entry holds the second document's time, 10:05:07.
        QVERIFY(archive.read(base + QStringLiteral(".xml"), kPassword).contains("<Date>15.01.2019 10:05:07</Date>"));
    }

    // A failure while the document is built leaves no archive behind.
    void failureBeforePackingWritesNothing()
    {
        TestFolder folder;
        Database db(folder.folder().database());
        fillFixture(db);
        // Renames section 2's GR8 column, so building the document throws before any packing.
        db.execNative(QStringLiteral("UPDATE T_FORM_COL SET Field = 'GR99' WHERE ID_SECTION = 2 AND Field = 'GR8'"),
                      {});
        // The folder exists beforehand, so the final listing checks a real folder that must stay
        // empty.
        QDir(folder.path()).mkdir(QStringLiteral("out"));
        const QString out = folder.file(QStringLiteral("out"));

        QVERIFY_THROWS_EXCEPTION(Error, CreateOutputXML(db, 100, 0, out, kWritten));
        // The branch file fails the same way and writes nothing either.
        QVERIFY_THROWS_EXCEPTION(Error, CreateOutputXMLforFIL(db, 100, 1, out, kWritten));
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestOutputFile)
#include "tst_outputfile.moc"
