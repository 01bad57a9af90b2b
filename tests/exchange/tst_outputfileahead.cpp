/*
 * Checks that OutputFileAhead writes the same file as the usual writers, CreateOutputXML for a
 * full file and CreateOutputXMLforFIL for a branch file. Each test builds a fixture database with
 * head organisation 100 and its branch 101. The first test writes one file with the ahead writer
 * into one folder and one with the usual writer into another, then compares the base names, the
 * folder listing and the decrypted XML entries. The second test covers the two cases where keep()
 * returns an empty string and the output archive and folder listing must stay exactly as they
 * were.
 */
#include "db/constants.h"
#include "db/database.h"
#include "exchange/outputfile.h"
#include "exchange/outputfileahead.h"
#include "exchange/ziparchive.h"
#include "fixture.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace zorbis;
using namespace zorbis::test;

namespace {

// One fixed write time is passed to both writers, so any date they put in the file is the same and
// the entries can be compared byte for byte.
const QDateTime kWritten(QDate(2019, 1, 15), QTime(9, 5, 7));

// Head 100 with its branch 101, both with data.
void fillFixture(Database &db)
{
    useSmallForm(db);
    addOrganisation(db, 100, 100, QStringLiteral("Университет"));
    addOrganisation(db, 101, 100, QStringLiteral("Филиал"));
    // The UPDATE has no WHERE clause, so it sets the INN of every institution row, both 100 and
    // 101.
    db.execNative(QStringLiteral("UPDATE T_INSTITUTION SET INN = '1234567894'"), {});
    addRows(db, {"100 1 1 0: 1 2.5", "100 2 1 7: 1 2 1980 2005 1 0", "101 1 1 0: 0.1 0.2", "101 1 2 0: 3"});
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that is missing or cannot be opened reads as an empty array, so an archive that never
    // existed compares equal before and after.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden files are listed too, so a hidden temporary file left behind in the folder would make the
// listings differ.
QStringList filesIn(const QString &folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

} // namespace

// The file written while the check runs is the file the usual way writes;
// one that is stopped, or that would have to keep another entry of the
// archive, is left to the usual way and leaves the folder as it was.
class TestOutputFileAhead : public QObject
{
    Q_OBJECT

private slots:
    void keptFileIsTheUsualOne_data()
    {
        QTest::addColumn<bool>("full");
        QTest::newRow("full file") << true;
        QTest::newRow("branch file") << false;
    }
    void keptFileIsTheUsualOne()
    {
        QFETCH(bool, full);
        TestFolder folder;
        Database db(folder.folder().database());
        fillFixture(db);
        const QString ahead = folder.file(QStringLiteral("ahead"));
        const QString usual = folder.file(QStringLiteral("usual"));
        QDir().mkpath(ahead);
        QDir().mkpath(usual);

        // For a full file the ahead writer is given the head 100, and for a branch file the branch
        // 101, matching the usual writer called below.
        OutputFileAhead writer(db.path(), full, full ? 100 : 101, 3, ahead, kWritten);
        const QString baseName = writer.keep();
        const QString expected = full ? CreateOutputXML(db, 100, 3, usual, kWritten)
                                      : CreateOutputXMLforFIL(db, 101, 3, usual, kWritten);
        QCOMPARE(baseName, expected);
        // The ahead folder must hold only the finished archive, with nothing else left beside it.
        QCOMPARE(filesIn(ahead), QStringList{baseName + QStringLiteral(".zip")});
        const QString entry = baseName + QStringLiteral(".xml");
        // The decrypted XML entries are compared rather than the zip files themselves.
        QCOMPARE(ZipArchive(outputArchivePath(ahead, baseName)).read(entry, constants::kArchivePassword),
                 ZipArchive(outputArchivePath(usual, baseName)).read(entry, constants::kArchivePassword));
    }

    void leftToTheUsualWay_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<bool>("otherEntry");
        QTest::newRow("stopped") << true << false;
        QTest::newRow("archive with another entry") << false << true;
    }
    void leftToTheUsualWay()
    {
        QFETCH(bool, stopped);
        QFETCH(bool, otherEntry);
        TestFolder folder;
        Database db(folder.folder().database());
        fillFixture(db);
        const QString out = folder.file(QStringLiteral("out"));
        QDir().mkpath(out);
        // Only a branch file is written here, so the archive that might be touched is the one
        // named after kBranchFileName.
        const QString archive = outputArchivePath(out, constants::kBranchFileName);
        // Places an unrelated entry in the archive beforehand, so the writer would have to keep it
        // beside its own entry.
        if (otherEntry) {
            ZipArchive zip(archive);
            zip.put(QStringLiteral("readme.txt"), "kept", constants::kArchivePassword);
            zip.commit();
        }
        // In the stopped row no archive exists yet, so this is empty and must still be empty
        // afterwards.
        const QByteArray before = readFile(archive);
        const QStringList filesBefore = filesIn(out);

        OutputFileAhead writer(db.path(), false, 101, 3, out, kWritten);
        // stop() is called before keep(), so keep() must give nothing and write nothing.
        if (stopped)
            writer.stop();
        QCOMPARE(writer.keep(), QString());
        QCOMPARE(readFile(archive), before);
        QCOMPARE(filesIn(out), filesBefore);
    }
};

QTEST_GUILESS_MAIN(TestOutputFileAhead)
#include "tst_outputfileahead.moc"
