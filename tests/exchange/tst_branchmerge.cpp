/*
 * Tests the merge of a branch copy's output file into a head copy. A branch TestFolder is filled
 * and exported with CreateOutputXMLforFIL, and the archive is read back with OutputFileReader.
 * replaceBranch or addBranch then stores the content in a second folder holding a head
 * organisation and its branches. Results are compared with the rows, requisites and hash text read
 * straight from both databases. A full sqlite3 dump of the head file proves that a refused or
 * failed import changes nothing. The last case checks readBranchList, FindListFil and
 * targetHasData.
 */
#include "db/database.h"
#include "db/error.h"
#include "exchange/branchmerge.h"
#include "exchange/datahash.h"
#include "exchange/outputfile.h"
#include "exchange/outputfilereader.h"
#include "exchange/ziparchive.h"
#include "fixture.h"
#include "testfolder.h"

#include <QDir>
#include <QProcess>
#include <QTest>

using namespace zorbis;
using namespace zorbis::test;

namespace {

// The T_INSTITUTION columns compared between source and target; requisitesOf selects them in this
// order, joined with commas.
const QStringList kRequisites{"NAME",
                              "NAME_FULL",
                              "OKPO",
                              "TER",
                              "POST",
                              "Leader_Fio",
                              "Leader_Tel",
                              "Responsible_Position",
                              "Responsible_Fio",
                              "Responsible_Tel",
                              "Bookkeeper_Fio",
                              "Data",
                              "Website",
                              "Email",
                              "OKFS",
                              "OKOPF",
                              "OKOGU",
                              "VID_OU",
                              "KAT_OU",
                              "STATUS_OU",
                              "TYPE_OU",
                              "OKIN",
                              "OKATO",
                              "INN",
                              "KPP",
                              "OGRN",
                              "ORG_TYPE"};

// A branch copy: its one organisation 999000 with requisites of every kind
// (a line break, a date with a time, whole numbers, an empty column) and
// rows with halves, a row of zeros and a building of section 1.2.
void fillBranchCopy(Database &db)
{
    db.execNative(QStringLiteral("UPDATE T_TYPE_DB SET TYPE_DB = 1"), {});
    // Twelve columns and twelve values: the full name holds a CR LF break, Data a date with a
    // time, and OKFS and OKOGU whole numbers; requisites not listed stay empty.
    db.execNative(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME, NAME_FULL, OKPO, POST, "
                                 "Responsible_Fio, Data, OKFS, OKOGU, INN, KPP) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
                  {999000, 0, QStringLiteral("Филиал в г. Туле"), QStringLiteral("Тульский филиал\r\n«Университета»"),
                   QStringLiteral("87654321"), QStringLiteral("г. Тула, ул. Советская, д. 5 & 7"),
                   QStringLiteral("Петров П. П."), QStringLiteral("2019-02-01 10:11:12"), 12, 1322500,
                   QStringLiteral("7101234567"), QStringLiteral("710101001")});
    // In each string, the fields before the colon are the organisation, section, row and building,
    // as the ordering case in the hash tests reads them; the numbers after the colon fill the
    // value columns in turn.
    addRows(db, {"999000 1 1 0: 33.5 28", "999000 1 2 0: 0", "999000 2 1 17: 1 1 1 1990 2000 1",
                 "999000 3 1 0: 850 850 850 0 0 0 850 0.25"});
}

// Head 100 with branches 101 (with data) and 102 (without), and 103 of
// which nothing is touched.
void fillHeadCopy(Database &db)
{
    // Organisation 100 is its own parent and so is the head; 101 to 103 hang under it.
    addOrganisation(db, 100, 100, QStringLiteral("Университет"));
    addOrganisation(db, 101, 100, QStringLiteral("Филиал в Туле"));
    addOrganisation(db, 102, 100, QStringLiteral("Филиал в Орле"));
    addOrganisation(db, 103, 100, QStringLiteral("Филиал в Курске"));
    // Organisation 102 gets no rows, as the "target without data" case needs, while 101's two rows
    // must vanish when it is replaced.
    addRows(db, {"100 1 1 0: 5", "101 1 1 0: 7", "101 1 9 0: 9", "103 1 1 0: 3"});
}

// The file a branch copy makes for its head organisation.
OutputFileContent branchFile(const TestFolder &branch)
{
    Database db(branch.folder().database());
    fillBranchCopy(db);
    const QString out = branch.file(QStringLiteral("out"));
    QDir().mkpath(out);
    // The export writes vazovidav.zip into out; reading that archive as a Branch file gives the
    // content that replaceBranch and addBranch take.
    CreateOutputXMLforFIL(db, 999000, 1, out);
    return OutputFileReader(OutputFileReader::Kind::Branch)
        .readArchive(QDir(out).filePath(QStringLiteral("vazovidav.zip")));
}

QStringList rowsOf(const Database &db, int id)
{
    // Ordered so that the same rows compare equal whatever order they were stored in.
    const RecordSet rs =
        db.query(QStringLiteral("SELECT * FROM T_DATA WHERE ID=:ID ORDER BY ID_SECTION, ID_ROW, Dic_Val"),
                 {{QStringLiteral("ID"), id}});
    QStringList rows;
    for (int i = 0; i < rs.count(); ++i) {
        QStringList values;
        // Starting at column 1 leaves out the first column, so the rows of 999000 in the source
        // and of the target can compare equal.
        for (int c = 1; c < rs.fields().size(); ++c)
            values << rs.valueAt(i, c).toString();
        rows << values.join(QLatin1Char(' '));
    }
    return rows;
}

QVariantList requisitesOf(const Database &db, int id)
{
    const RecordSet rs =
        db.query(QStringLiteral("SELECT %1 FROM T_INSTITUTION WHERE ID=:ID").arg(kRequisites.join(',')),
                 {{QStringLiteral("ID"), id}});
    QVariantList values;
    // One value per requisite, read from the first row, in kRequisites order.
    for (int c = 0; c < kRequisites.size(); ++c)
        values << rs.valueAt(0, c);
    return values;
}

// The whole database as text, as the engine's own shell dumps it.
QByteArray dump(const QString &path)
{
    // Needs the sqlite3 shell on PATH; any failure stops the whole run through qFatal, since
    // without a dump no comparison means anything.
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {path, QStringLiteral(".dump")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qFatal("sqlite3 .dump failed");
    return p.readAllStandardOutput();
}

} // namespace

class TestBranchMerge : public QObject
{
    Q_OBJECT

private slots:
    // The branch's rows and requisites arrive as the branch copy holds them,
    // under the target's ID and with the head organisation as parent.
    void replacedBranchEqualsTheBranchCopy_data()
    {
        QTest::addColumn<int>("target");
        QTest::newRow("target with data") << 101;
        QTest::newRow("target without data") << 102;
    }
    void replacedBranchEqualsTheBranchCopy()
    {
        QFETCH(int, target);
        TestFolder branch;
        const OutputFileContent file = branchFile(branch);
        TestFolder head;
        Database db(head.folder().database());
        fillHeadCopy(db);
        // Saved before the merge, to prove that branch 103 keeps its rows.
        const QStringList untouched = rowsOf(db, 103);

        replaceBranch(db, file, target, 100);

        const Database source(branch.folder().database());
        // Hash text, rows and requisites must match what the branch copy holds for 999000,
        // although the target keeps its own ID.
        QCOMPARE(md5Hex(dataText(db, target, false)), md5Hex(dataText(source, 999000, false)));
        QCOMPARE(rowsOf(db, target), rowsOf(source, 999000));
        QCOMPARE(requisitesOf(db, target), requisitesOf(source, 999000));
        QCOMPARE(db.queryValue(QStringLiteral("SELECT PARENT_ID FROM T_INSTITUTION WHERE ID=:ID"),
                               {{QStringLiteral("ID"), target}}),
                 QVariant(qlonglong(100)));
        QCOMPARE(rowsOf(db, 103), untouched);
        // Four organisations before and after: replacing adds no new one.
        QCOMPARE(db.queryValue(QStringLiteral("SELECT count(*) FROM T_INSTITUTION")), QVariant(qlonglong(4)));
    }

    // Cells the file leaves empty are stored as 0, not as empty cells.
    void emptyCellsArriveAsZero()
    {
        TestFolder head;
        Database db(head.folder().database());
        fillHeadCopy(db);
        OutputFileContent file;
        file.organisations.resize(1);
        // The row's institutionId 5 matches this organisation's values[0], which ties the row to
        // it, although the target it is stored under is 102.
        file.organisations[0].values[0] = 5;
        file.organisations[0].values[2] = QStringLiteral("Филиал");
        FileRow row;
        row.institutionId = 5;
        row.section = 1;
        row.row = 1;
        row.values[0] = 4;
        // Bits 0 and 1 are written and bit 1 is empty, so the first column holds 4 and the second
        // is an empty cell; the expected row shows that cell, like every unlisted column, as 0.
        row.written = 0b11;
        row.empty = 0b10;
        file.rows << row;
        replaceBranch(db, file, 102, 100);
        QCOMPARE(rowsOf(db, 102), QStringList{"227 1 1 0 4 0 0 0 0 0 0 0 0 0 0"});
    }

    // A failure halfway through the import, after the target is deleted and
    // some rows are written, leaves the database exactly as it was.
    void failureDuringImportChangesNothing()
    {
        TestFolder branch;
        const OutputFileContent file = branchFile(branch);
        TestFolder head;
        {
            Database db(head.folder().database());
            fillHeadCopy(db);
            // The trigger aborts the first insert of a section 2 row, once the old rows of 101 are
            // gone and earlier rows may already be in, so the whole replace must roll back.
            db.execNative(QStringLiteral("CREATE TRIGGER fail_midway BEFORE INSERT ON T_DATA WHEN NEW.ID_SECTION = 2 "
                                         "BEGIN SELECT RAISE(ABORT, 'диск переполнен'); END"),
                          {});
        }
        // Dumped with the trigger in place and no connection of this test open, so the dump after
        // the failure must be identical text.
        const QByteArray before = dump(head.folder().database());
        {
            Database db(head.folder().database());
            try {
                replaceBranch(db, file, 101, 100);
                QFAIL("the import went through");
            } catch (const Error &e) {
                // The trigger's message must reach the Error that is thrown.
                QVERIFY2(e.message().contains(QStringLiteral("диск переполнен")), qPrintable(e.message()));
            }
            // Read through the same connection, 101 still has its two old rows.
            QCOMPARE(rowsOf(db, 101),
                     QStringList({"227 1 1 0 7 0 0 0 0 0 0 0 0 0 0", "227 1 9 0 9 0 0 0 0 0 0 0 0 0 0"}));
        }
        QCOMPARE(dump(head.folder().database()), before);
    }

    void rowOfASectionTheFormLacksIsRefused()
    {
        TestFolder branch;
        OutputFileContent file = branchFile(branch);
        // The form has no section 77, so the file must be refused before anything is stored.
        file.rows[0].section = 77;
        TestFolder head;
        {
            Database db(head.folder().database());
            fillHeadCopy(db);
        }
        const QByteArray dumped = dump(head.folder().database());
        Database db(head.folder().database());
        try {
            replaceBranch(db, file, 101, 100);
            QFAIL("the file was stored");
        } catch (const FileFormatError &e) {
            QCOMPARE(e.message(), QStringLiteral("В файле есть данные раздела 77, которого нет в форме."));
        }
        // Closed before the dump, so the sqlite3 shell reads the file with no connection of this
        // test open.
        db.close();
        QCOMPARE(dump(head.folder().database()), dumped);
    }

    void addedBranchTakesTheNextId()
    {
        TestFolder branch;
        const OutputFileContent file = branchFile(branch);
        TestFolder head;
        Database db(head.folder().database());
        fillHeadCopy(db);
        // The head copy holds IDs 100 to 103, so the added branch gets 104, takes its name from
        // the file, is placed under 100 and brings all four rows of the branch copy.
        QCOMPARE(addBranch(db, file, 100), 104);
        QCOMPARE(db.queryValue(QStringLiteral("SELECT NAME || '/' || PARENT_ID FROM T_INSTITUTION WHERE ID=104")),
                 QVariant(QStringLiteral("Филиал в г. Туле/100")));
        QCOMPARE(rowsOf(db, 104).size(), 4);
    }

    void branchListTellsWhoHasData()
    {
        TestFolder head;
        Database db(head.folder().database());
        fillHeadCopy(db);
        // Neither new row makes 102 count in the list, yet targetHasData, which looks at any form,
        // still finds the row holding 5.
        addRows(db, {"102 1 1 0: 0", "102 1 2 0 228: 5"}); // zeros, and a row of another form
        const QVector<BranchListEntry> list = readBranchList(db);
        QStringList got;
        for (const BranchListEntry &b : list)
            got << QStringLiteral("%1 %2 %3").arg(b.id).arg(b.parentId).arg(b.hasData ? "Есть" : "Нет");
        QCOMPARE(got, QStringList({"101 100 Есть", "102 100 Нет", "103 100 Есть"}));
        // FindListFil gives the position in the list: 102 is at index 1, and 100, absent from the
        // list, gives -1.
        QCOMPARE(FindListFil(list, 102), 1);
        QCOMPARE(FindListFil(list, 100), -1); // the head is no branch
        // The confirmation asks about a filled row of any form.
        QVERIFY(targetHasData(db, 102));
        QVERIFY(targetHasData(db, 101));
        // 199 is no organisation at all, so it has no data.
        QVERIFY(!targetHasData(db, 100 + 99));
    }
};

QTEST_GUILESS_MAIN(TestBranchMerge)
#include "tst_branchmerge.moc"
