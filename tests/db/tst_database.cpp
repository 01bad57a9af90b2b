/*
 * Exercises the database layer on a fresh built database per test. It covers the Jet-to-SQLite
 * rewriter, Jet statements run against a small fixture, saved queries, prepared Statement objects
 * with reuse and binding, typed column reads, record sets with filter, sort and edit, the refusal
 * of non-finite numbers, transactions, failed opens and the lock file. Most tests make a
 * TestFolder, open a Database on its database path and load fillFixture before querying. The three
 * jet helpers pass their text through jetToSqlite first, while direct db calls take the program's
 * own SQLite dialect, so which call a test uses decides which dialect it checks.
 */
#include "db/database.h"
#include "db/error.h"
#include "db/jetsql.h"
#include "db/lockfile.h"
#include "testfolder.h"

#include <QFile>
#include <QTest>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

using namespace zorbis;
using zorbis::test::TestFolder;

namespace {

// Statements quoted in the Jet dialect, run through the rewriter that saved
// queries read from the database go through.
RecordSet jetSelect(const Database &db, const QString &jet, const QVariantMap &params = {})
{
    // Rewrites the Jet text first, then runs it as a query that yields a whole RecordSet.
    return db.query(jetToSqlite(jet), params);
}

QVariant jetScalar(const Database &db, const QString &jet, const QVariantMap &params = {})
{
    // queryValue returns one value; when no row matches, the result is an invalid QVariant, as
    // ownDialect checks.
    return db.queryValue(jetToSqlite(jet), params);
}

// The return value is the number of rows changed; ownDialect sees 1 for deleting organisation 2's
// single row.
int jetExec(Database &db, const QString &jet, const QVariantMap &params = {})
{
    return db.execute(jetToSqlite(jet), params);
}

// A head organisation 1 with branch 2, a territory of each kind, a filled
// row, a row of zeros and a building.
void fillFixture(Database &db)
{
    // SortingAZ 5 passes the "<100" test of the requisites query and 120 fails it, so only
    // organisation 1, in t1, gets requisites.
    jetExec(db, QStringLiteral("INSERT INTO T_REGION (TER, ER, SortingAZ, Name) VALUES (\"t1\", \"01\", 5, \"Край\")"));
    jetExec(db,
            QStringLiteral("INSERT INTO T_REGION (TER, ER, SortingAZ, Name) VALUES (\"t2\", \"02\", 120, \"Страна\")"));
    // Organisation 1 is its own parent and so counts as the head; organisation 2 points to 1, and
    // the branch list, which selects PARENT_ID<>ID, finds only it.
    jetExec(db, QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME, TER, INN) VALUES (1, 1, \"Голова\", "
                               "\"t1\", \"1234567894\")"));
    jetExec(db,
            QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME, TER) VALUES (2, 1, \"Филиал\", \"t2\")"));
    // Organisation 1, section 1, row 1 sums to 1 + 2.5 = 3.5; the next row sets no GR column and
    // reads back zeros, so every "sum > 0" query drops it.
    jetExec(db, QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3, GR4) VALUES (1, "
                               "227, 1, 1, 0, 1, 2.5)"));
    jetExec(db,
            QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val) VALUES (1, 227, 1, 2, 0)"));
    // Organisation 2's only row, which gives the branch its data flag and the value 4 that row
    // completion must keep.
    jetExec(db, QStringLiteral(
                    "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (2, 227, 1, 1, 0, 4)"));
    // A section 1.2 row whose Dic_Val 3 joins to a building, so the control data set names it; the
    // fixture ends with 4 rows, 3 of them organisation 1's.
    jetExec(db, QStringLiteral(
                    "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (1, 227, 2, 1, 3, 1)"));
}

// Joins the UTF-8 parts with line breaks, so long statements keep the line layout they are written
// in.
QString lines(std::initializer_list<const char *> parts)
{
    QStringList out;
    for (const char *p : parts)
        out << QString::fromUtf8(p);
    return out.join(QLatin1Char('\n'));
}

} // namespace

// Each slot opens its own TestFolder, so no test sees another's writes.
class TestDatabase : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs Jet input with the exact SQLite text the rewriter must produce.
    void translation_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QString>("sqlite");
        // The star of "DELETE *" is dropped.
        QTest::newRow("delete star") << "DELETE * FROM T_ERROR;"
                                     << "DELETE FROM T_ERROR;";
        // A double-quoted literal becomes single-quoted, and the apostrophe inside it is doubled.
        QTest::newRow("double-quoted literal") << "WHERE NAME = \"a'b\""
                                               << "WHERE NAME = 'a''b'";
        // A doubled double quote inside a Jet literal stands for one double quote in the text.
        QTest::newRow("doubled quote") << "SELECT \"say \"\"hi\"\"\""
                                       << "SELECT 'say \"hi\"'";
        // Only a bare True becomes 1; the word inside a literal stays text.
        QTest::newRow("true in text kept") << "SELECT \"True\", True"
                                           << "SELECT 'True', 1";
        // Bracketed names pass through unchanged, while the bare True after them is still
        // rewritten.
        QTest::newRow("brackets kept") << "[T_SECTION].[InRep]=True"
                                       << "[T_SECTION].[InRep]=1";
        // Jet's text join "&" becomes SQLite's "||".
        QTest::newRow("ampersand") << "SELECT A & \"-\" & B"
                                   << "SELECT A || '-' || B";
        // The date format is mapped to strftime with local time, as Now() reads the local clock.
        QTest::newRow("format now") << "SELECT Format(Now(),\"YYYYMMDD\")"
                                    << "SELECT strftime('%Y%m%d','now','localtime')";
    }
    void translation()
    {
        QFETCH(QString, jet);
        QFETCH(QString, sqlite);
        // The comparison is on exact text, so spacing and quoting must match character for
        // character.
        QCOMPARE(jetToSqlite(jet), sqlite);
    }

    // The statements the program issues run unchanged against the built
    // database and give their Jet results.
    void jetStatements_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantMap>("params");
        // A count of -1 means the statement only has to run; its row count depends on the built
        // database's contents.
        QTest::addColumn<int>("rows");
        const QVariantMap org1{{QStringLiteral("ID"), 1}, {QStringLiteral("ID_FORM"), 227}};
        const QVariantMap form{{QStringLiteral("ID_FORM"), 227}};
        // The built database carries its own tables and rows; the fixture does not fill T_TYPE_DB.
        QTest::newRow("database kind") << "SELECT TYPE_DB FROM T_TYPE_DB" << QVariantMap() << 1;
        // Organisation 1 has three rows, but the zero row fails the sum test, leaving 2.
        QTest::newRow("organisation has data")
            << lines({"SELECT * FROM T_DATA", "WHERE ID=:ID AND ID_FORM=:ID_FORM AND",
                      "([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0 ",
                      "ORDER BY ID, ID_FORM, ID_SECTION, ID_ROW;"})
            << org1 << 2;
        // Organisation 1 lies in t1 with SortingAZ 5 and has a positive sum, giving one group.
        QTest::newRow("requisites of a subject's organisation")
            << lines({"SELECT T_INSTITUTION.ID, T_INSTITUTION.OKPO, T_INSTITUTION.INN, T_INSTITUTION.KPP, "
                      "T_INSTITUTION.OGRN",
                      "FROM T_REGION INNER JOIN (T_INSTITUTION INNER JOIN T_DATA ON T_INSTITUTION.ID = T_DATA.ID) ON "
                      "T_REGION.TER = T_INSTITUTION.TER",
                      "WHERE (((T_INSTITUTION.ID)=:ID) AND ((T_REGION.SortingAZ)<100))",
                      "GROUP BY T_INSTITUTION.ID, T_INSTITUTION.OKPO, T_INSTITUTION.INN, T_INSTITUTION.KPP, "
                      "T_INSTITUTION.OGRN",
                      "HAVING (((Sum([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13]))>0));"})
            << QVariantMap{{QStringLiteral("ID"), 1}} << 1;
        // Organisation 2 lies in t2 with SortingAZ 120, which fails "<100", so there is no row.
        QTest::newRow("requisites of a foreign organisation")
            << lines({"SELECT T_INSTITUTION.ID, T_INSTITUTION.OKPO, T_INSTITUTION.INN, T_INSTITUTION.KPP, "
                      "T_INSTITUTION.OGRN",
                      "FROM T_REGION INNER JOIN (T_INSTITUTION INNER JOIN T_DATA ON T_INSTITUTION.ID = T_DATA.ID) ON "
                      "T_REGION.TER = T_INSTITUTION.TER",
                      "WHERE (((T_INSTITUTION.ID)=:ID) AND ((T_REGION.SortingAZ)<100))",
                      "GROUP BY T_INSTITUTION.ID, T_INSTITUTION.OKPO, T_INSTITUTION.INN, T_INSTITUTION.KPP, "
                      "T_INSTITUTION.OGRN",
                      "HAVING (((Sum([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13]))>0));"})
            << QVariantMap{{QStringLiteral("ID"), 2}} << 0;
        // The two halves of the UNION give Empty as 0 for sections other than 2 and as the
        // building name for section 2, so organisation 1 yields its two section-1 rows plus the
        // building row: 3.
        QTest::newRow("control data set")
            << lines({"SELECT TT.Empty, TT.ID_SECTION, TT.ID_ROW, TT.GR3, TT.GR4, TT.GR5, TT.GR6, TT.GR7, TT.GR8, "
                      "TT.GR9, TT.GR10, TT.GR11, TT.GR12, TT.GR13",
                      "FROM (SELECT ID, ID_FORM, 0 AS "
                      "Empty,ID_SECTION,ID_ROW,GR3,GR4,GR5,GR6,GR7,GR8,GR9,GR10,GR11,GR12,GR13 FROM T_DATA WHERE "
                      "ID_SECTION<>2",
                      "UNION ALL",
                      "SELECT T_DATA.ID AS ID, T_DATA.ID_FORM AS ID_FORM, T_DIC_Building.Name AS Empty, "
                      "T_DATA.ID_SECTION AS ID_SECTION, T_DATA.ID_ROW AS ID_ROW, T_DATA.GR3, T_DATA.GR4, T_DATA.GR5, "
                      "T_DATA.GR6, T_DATA.GR7, T_DATA.GR8, ",
                      "T_DATA.GR9, T_DATA.GR10, T_DATA.GR11, T_DATA.GR12, T_DATA.GR13",
                      "FROM T_DATA INNER JOIN T_DIC_Building ON T_DATA.Dic_Val = T_DIC_Building.ID_DIC WHERE "
                      "ID_SECTION=2) AS TT",
                      "WHERE TT.ID=:ID AND TT.ID_FORM=:ID_FORM", "ORDER BY TT.ID_SECTION, TT.ID_ROW, TT.Empty;"})
            << org1 << 3;
        // Both organisations have a positive row; grouping by ID gives 2.
        QTest::newRow("organisations of the output file")
            << lines({"SELECT T_DATA.ID", "FROM T_INSTITUTION INNER JOIN T_DATA ON T_INSTITUTION.ID = T_DATA.ID",
                      "WHERE T_DATA.ID_Form=:ID_FORM AND "
                      "([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0",
                      "GROUP BY T_DATA.ID"})
            << form << 2;
        // The mixed case T_Data in ORDER BY must resolve to the same table.
        QTest::newRow("own hash rows")
            << lines({"SELECT T_DATA.GR3, T_DATA.GR4, T_DATA.GR5, T_DATA.GR6, T_DATA.GR7, T_DATA.GR8, T_DATA.GR9, "
                      "T_DATA.GR10, T_DATA.GR11, T_DATA.GR12, T_DATA.GR13 ",
                      "FROM T_DATA INNER JOIN T_INSTITUTION ON T_DATA.ID = T_INSTITUTION.ID ",
                      "WHERE T_INSTITUTION.ID=:ID AND T_DATA.ID_Form=:ID_FORM AND ",
                      "([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0",
                      "ORDER BY T_INSTITUTION.ID, T_DATA.ID_Form, T_DATA.ID_Section, T_DATA.ID_Row, T_Data.Dic_val;"})
            << org1 << 2;
        // Each institution is joined to its parent, and both have parent 1. Organisation 1's and
        // organisation 2's section 1, row 1 values fall into one group, and the section-2 building
        // row makes the second: 2.
        QTest::newRow("consolidated hash rows")
            << lines({"SELECT Sum(T_DATA.GR3) AS GR3, Sum(T_DATA.GR4) AS GR4, Sum(T_DATA.GR5) AS GR5, Sum(T_DATA.GR6) "
                      "AS GR6, Sum(T_DATA.GR7) AS GR7, Sum(T_DATA.GR8) AS GR8, Sum(T_DATA.GR9) AS GR9, "
                      "Sum(T_DATA.GR10) AS GR10, Sum(T_DATA.GR11) AS GR11, Sum(T_DATA.GR12) AS GR12,",
                      "Sum(T_DATA.GR13) AS GR13",
                      "FROM (T_INSTITUTION INNER JOIN T_INSTITUTION AS T_INSTITUTION_1 ON T_INSTITUTION.PARENT_ID = "
                      "T_INSTITUTION_1.ID) INNER JOIN T_DATA ON T_INSTITUTION.ID = T_DATA.ID",
                      "WHERE ((([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0))",
                      "GROUP BY T_DATA.ID_Section, T_INSTITUTION_1.ID, T_DATA.ID_Form, T_DATA.ID_Section, "
                      "T_DATA.ID_Row, T_DATA.Dic_Val",
                      "HAVING (((T_INSTITUTION_1.ID)=:ID) AND ((T_DATA.ID_Form)=:ID_FORM))",
                      "ORDER BY T_INSTITUTION_1.ID, T_DATA.ID_Form, T_DATA.ID_Section, T_DATA.ID_Row, T_DATA.Dic_Val;"})
            << org1 << 2;
        // The form and organisation are written into the text, so there are no parameters.
        QTest::newRow("required sections")
            << lines({"SELECT T_SECTION.ID_SECTION, T_SECTION.NAME_SHORT", "FROM T_SECTION",
                      "WHERE (((T_SECTION.ID_FORM)=227) AND ((T_SECTION.InRep)=True) AND ((T_SECTION.ID_SECTION) Not "
                      "In (SELECT T_DATA.ID_Section ",
                      "FROM T_INSTITUTION INNER JOIN T_DATA ON T_INSTITUTION.ID = T_DATA.ID",
                      "WHERE (((T_DATA.ID_Form)=227) AND ((T_INSTITUTION.ID)=1) AND",
                      "(([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0))",
                      "GROUP BY T_DATA.ID_Section)))", "ORDER BY T_SECTION.ID_SECTION;"})
            << QVariantMap() << -1;
        // Only organisation 2 has a parent other than itself.
        QTest::newRow("branch list with data flag")
            << lines({"SELECT T_INSTITUTION.ID, T_INSTITUTION.PARENT_ID, T_INSTITUTION.NAME, IIf([T_INSTITUTION].[ID] "
                      "In ",
                      "(SELECT T_INSTITUTION.ID FROM T_INSTITUTION INNER JOIN T_DATA ON T_INSTITUTION.ID = T_DATA.ID ",
                      "WHERE ((([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0) AND "
                      "((T_DATA.ID_Form)=227))",
                      "GROUP BY T_INSTITUTION.ID),1,0) AS CheckData", "FROM T_INSTITUTION",
                      "WHERE (((T_INSTITUTION.PARENT_ID)<>[ID]));"})
            << QVariantMap() << 1;
        // An aggregate without GROUP BY always yields one row.
        QTest::newRow("largest identifier")
            << "SELECT MAX(T_INSTITUTION.ID) AS [MAXID] FROM T_INSTITUTION" << QVariantMap() << 1;
        // The built database holds one form, with ID 227, as script confirms.
        QTest::newRow("form of a restored copy") << "SELECT ID FROM T_FORMS" << QVariantMap() << 1;
        // The fixture writes no protocol, so T_ERROR is empty.
        QTest::newRow("protocol of an organisation")
            << lines({"SELECT T_ERROR.ID, T_ERROR.Form_ID, T_ERROR.Section_ID, T_ERROR.STRK, T_ERROR.Name, T_ERROR.ERR",
                      "FROM T_ERROR", "WHERE T_ERROR.ID=:ID AND T_ERROR.Form_ID=:ID_FORM;"})
            << org1 << 0;
    }
    void jetStatements()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantMap, params);
        QFETCH(int, rows);
        TestFolder dir;
        Database db(dir.folder().database());
        fillFixture(db);
        const RecordSet rs = jetSelect(db, sql, params);
        // A negative count skips the check; running the statement without an exception is the
        // test.
        if (rows >= 0)
            QCOMPARE(rs.count(), rows);
    }

    void jetResults()
    {
        TestFolder dir;
        Database db(dir.folder().database());
        fillFixture(db);
        // The branch list flags the branch, which has data.
        const RecordSet branches = jetSelect(
            db, QStringLiteral(
                    "SELECT T_INSTITUTION.ID, IIf([T_INSTITUTION].[ID] In (SELECT T_DATA.ID FROM T_DATA WHERE "
                    "([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0),1,0) AS CheckData "
                    "FROM T_INSTITUTION WHERE (((T_INSTITUTION.PARENT_ID)<>[ID]));"));
        // The first row is organisation 2, the only branch, flagged because its GR3 is 4.
        QCOMPARE(branches.value(QStringLiteral("ID")).toInt(), 2);
        QCOMPARE(branches.value(QStringLiteral("CheckData")).toInt(), 1);
        // The control data set names the building and orders by section, row.
        const RecordSet cds =
            jetSelect(db,
                      QStringLiteral(
                          "SELECT TT.Empty, TT.ID_SECTION FROM (SELECT ID, ID_FORM, 0 AS Empty, ID_SECTION FROM T_DATA "
                          "WHERE ID_SECTION<>2 UNION ALL SELECT T_DATA.ID AS ID, T_DATA.ID_FORM AS ID_FORM, "
                          "T_DIC_Building.Name AS Empty, T_DATA.ID_SECTION AS ID_SECTION FROM T_DATA INNER JOIN "
                          "T_DIC_Building ON T_DATA.Dic_Val = T_DIC_Building.ID_DIC WHERE ID_SECTION=2) AS TT "
                          "WHERE TT.ID=:ID ORDER BY TT.ID_SECTION, TT.Empty;"),
                      {{QStringLiteral("ID"), 1}});
        // Sorted by section, the third row is the section-2 row, which carries the building name
        // in Empty.
        QCOMPARE(cds.valueAt(2, 1).toInt(), 2);
        QVERIFY(!cds.valueAt(2, 0).toString().isEmpty());
        // The 0 of the first UNION half reads back as the text "0".
        QCOMPARE(cds.valueAt(0, 0).toString(), QStringLiteral("0"));
        // "DELETE * FROM" empties the table.
        jetExec(db, QStringLiteral("INSERT INTO T_ERROR (ID, Form_ID) VALUES (1, 227)"));
        // Without the rewrite the star would be a syntax error in SQLite.
        jetExec(db, QStringLiteral("DELETE * FROM T_ERROR;"));
        QCOMPARE(jetScalar(db, QStringLiteral("SELECT count(*) FROM T_ERROR")).toInt(), 0);
        // The date of the output file's name.
        QCOMPARE(
            jetScalar(db, QStringLiteral("SELECT Format(Now(),\"YYYYMMDD\") FROM T_FORMS WHERE ID=227")).toString(),
            QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
        // A named parameter that only prefixes another is bound on its own.
        QCOMPARE(jetSelect(db, QStringLiteral("SELECT * FROM T_DATA WHERE ID_FORM=:ID_FORM"),
                           {{QStringLiteral("ID"), 2}, {QStringLiteral("ID_FORM"), 227}})
                     .count(),
                 4);
    }

    // The program's own statements run as written: a double-quoted name is
    // a column and "&" the engine's bitwise AND, where the Jet dialect would
    // make a text of both.
    void ownDialect()
    {
        TestFolder dir;
        Database db(dir.folder().database());
        fillFixture(db);
        // In SQLite a double-quoted word that names a column is that column, so this reads 227.
        QCOMPARE(db.queryValue(QStringLiteral("SELECT \"ID\" FROM T_FORMS")).toInt(), 227);
        // Through the rewriter the same text becomes the literal 'ID'.
        QCOMPARE(jetScalar(db, QStringLiteral("SELECT \"ID\" FROM T_FORMS")).toString(), QStringLiteral("ID"));
        // 6 & 3 is binary 110 & 011 = 010, which is 2.
        QCOMPARE(db.queryValue(QStringLiteral("SELECT 6 & 3")).toInt(), 2);
        // Map keys match parameters regardless of case and of a leading colon: "ID" binds :id and
        // ":id_form" binds :ID_FORM, giving organisation 1's 3 rows.
        QCOMPARE(db.queryValue(QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID=:id AND ID_FORM=:ID_FORM"),
                               {{QStringLiteral("ID"), 1}, {QStringLiteral(":id_form"), 227}})
                     .toInt(),
                 3);
        QCOMPARE(db.execute(QStringLiteral("DELETE FROM T_DATA WHERE ID=:ID"), {{QStringLiteral("ID"), 2}}), 1);
        QCOMPARE(db.query(QStringLiteral("SELECT ID FROM T_DATA")).count(), 3);
        // An empty result gives an invalid QVariant rather than a null value of some type.
        QVERIFY(!db.queryValue(QStringLiteral("SELECT ID FROM T_DATA WHERE ID=2")).isValid());
    }

    void savedQueries()
    {
        TestFolder dir;
        Database db(dir.folder().database());
        fillFixture(db);
        // Saved queries are looked up by name in the database and go through the same rewriter as
        // jetSelect.
        const RecordSet list = db.openQuery(QStringLiteral("Q_INSTITUTION"));
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.valueAt(0, QStringLiteral("iii")).toInt(), 0);
        QCOMPARE(list.valueAt(1, QStringLiteral("iii")).toInt(), 1);

        // Row completion adds each missing row once, with zeros.
        const QVariantList args{QStringLiteral("2"), QStringLiteral("227"), QStringLiteral("1")};
        const int rows =
            jetScalar(db, QStringLiteral("SELECT count(*) FROM T_FORM_ROW WHERE ID_FORM=227 AND ID_SECTION=1")).toInt();
        // The form must have more rows than organisation 2's single row 1, or completion would
        // have nothing to add.
        QVERIFY(rows > 1);
        // Rows are still missing, so the counting query finds some.
        QVERIFY(!db.openQuery(QStringLiteral("Q_Count_Primary_Add"), args).isEmpty());
        db.execQuery(QStringLiteral("Q_Primary_Add"), args);
        QVERIFY(db.openQuery(QStringLiteral("Q_Count_Primary_Add"), args).isEmpty());
        // The second run must add nothing, so the total equals the form's row count exactly once.
        db.execQuery(QStringLiteral("Q_Primary_Add"), args);
        QCOMPARE(jetScalar(db, QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID=2 AND ID_SECTION=1")).toInt(),
                 rows);
        // The existing row keeps its 4; completion only inserts.
        QCOMPARE(
            jetScalar(db, QStringLiteral("SELECT GR3 FROM T_DATA WHERE ID=2 AND ID_SECTION=1 AND ID_ROW=1")).toDouble(),
            4.0);
        // Every inserted row carries zeros, so the GR5 sum over all of organisation 2's rows stays
        // 0.
        QCOMPARE(jetScalar(db, QStringLiteral("SELECT Sum(GR5) FROM T_DATA WHERE ID=2")).toDouble(), 0.0);

        // Buildings already in the row are not offered again.
        const int all = jetScalar(db, QStringLiteral("SELECT count(*) FROM T_DIC_Building")).toInt();
        // The arguments are organisation 1, form 227, section 2 and a row. Building 3 is already
        // on row 1, so one building fewer is offered; row 2 has none, so all are offered.
        QCOMPARE(db.openQuery(QStringLiteral("Q_DIC_Building_UP"), {1, 227, 2, 1}).count(), all - 1);
        QCOMPARE(db.openQuery(QStringLiteral("Q_DIC_Building_UP"), {1, 227, 2, 2}).count(), all);

        // Deleting an organisation deletes its values.
        jetExec(db, QStringLiteral("DELETE * FROM T_INSTITUTION WHERE ID=2"));
        // None of organisation 2's rows remain, the completed ones included.
        QCOMPARE(jetScalar(db, QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID=2")).toInt(), 0);
    }

    // A kept statement is reused, rebound and reset, and survives a failure
    // in the middle of its rows and the closing of the connection.
    void keptStatement()
    {
        TestFolder dir;
        Database db(dir.folder().database());
        fillFixture(db);
        // The ID is a positional "?", parameter 1, and SECTION is named; it is also parameter 2,
        // as the nested loop binds it by index.
        const char *sql = "SELECT ID_ROW, GR3, GR4 FROM T_DATA WHERE ID = ? AND ID_SECTION = :SECTION ORDER BY ID_ROW";
        const auto read = [&](int id) {
            QList<QPair<int, double>> rows;
            // Preparing the same text again hands back the kept statement, so each call tests
            // reuse.
            Statement st = db.prepare(sql);
            st.bind(1, id).bind(":SECTION", 1);
            while (st.next())
                rows.append({st.integer(0), st.number(1) + st.number(2)});
            return rows;
        };
        // The second round only matches if the first left the statement reset and its rows fully
        // read.
        for (int round = 0; round < 2; ++round)
            QCOMPARE(read(1), (QList<QPair<int, double>>{{1, 3.5}, {2, 0.0}}));
        // Leaving the block by an exception after one row must still reset the kept statement, or
        // the read below would resume mid-result.
        try {
            Statement st = db.prepare(sql);
            // bindAll fills the parameters in order; the text "1" stands for the ID.
            st.bindAll({QStringLiteral("1"), 1});
            QVERIFY(st.next());
            throw Error(QStringLiteral("stop"));
        } catch (const Error &) {
        }
        // Organisation 2 has one row, with GR3 4 and GR4 unset, giving 4.0.
        QCOMPARE(read(2), (QList<QPair<int, double>>{{1, 4.0}}));
        // Bindings do not outlive a use: an unbound parameter is NULL.
        {
            // The ID bound in the rounds above is not kept; left unbound it is NULL, and "ID =
            // NULL" matches no row.
            Statement st = db.prepare(sql);
            st.bind(":SECTION", 1);
            QVERIFY(!st.next());
        }
        // The same text while it is in use gets a statement of its own.
        {
            // The outer statement yields organisation 1's two section-1 rows, and each inner run
            // finds organisation 2's one row, giving 2 pairs. This works only if the inner prepare
            // does not reset the outer statement.
            Statement outer = db.prepare(sql);
            outer.bind(1, 1).bind(2, 1);
            int pairs = 0;
            while (outer.next()) {
                Statement inner = db.prepare(sql);
                inner.bind(1, 2).bind(2, 1);
                while (inner.next())
                    ++pairs;
            }
            QCOMPARE(pairs, 2);
        }
        // After the nested use, the kept statement still reads both rows.
        QCOMPARE(read(1).size(), 2);

        // Preparing text the engine rejects throws at once, not at the first step.
        QVERIFY_THROWS_EXCEPTION(Error, db.prepare("SELECT nothing FROM nowhere"));
        {
            Statement st = db.prepare(sql);
            // A name the statement lacks and an index past its two parameters both throw.
            QVERIFY_THROWS_EXCEPTION(Error, st.bind(":NOTHING", 1));
            QVERIFY_THROWS_EXCEPTION(Error, st.bind(3, 1));
        }
        db.close();
        // Closing the last connection removes the lock file.
        QVERIFY(!QFile::exists(dir.folder().lockFile()));
    }

    // Every storage class read by type, as a record set reads it, and as a
    // value column: only a finite number or nothing is a value.
    void columnReads_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        // Empty when the value counts as a number. Otherwise it holds the description that
        // describe() and DamagedValue give.
        QTest::addColumn<QString>("damaged"); // empty when a value
        QTest::addColumn<double>("number");
        const auto type = [](Statement::Type t) { return int(t); };
        QTest::newRow("null") << "NULL" << type(Statement::Type::Null) << QString() << QString() << 0.0;
        QTest::newRow("integer") << "-42" << type(Statement::Type::Integer) << "-42" << QString() << -42.0;
        // 2^53 + 1 has no double, so the number is the nearest one, 2^53; the text keeps every
        // digit.
        QTest::newRow("large integer") << "9007199254740993" << type(Statement::Type::Integer) << "9007199254740993"
                                       << QString() << 9007199254740992.0;
        QTest::newRow("real") << "2.5" << type(Statement::Type::Real) << "2.5" << QString() << 2.5;
        // A real with no fraction prints without ".0".
        QTest::newRow("real of a whole number") << "3.0" << type(Statement::Type::Real) << "3" << QString() << 3.0;
        // SQLite parses 1e999 as infinity; it is a Real, but not a value.
        QTest::newRow("infinity") << "1e999" << type(Statement::Type::Real) << "inf"
                                  << "бесконечность" << 0.0;
        QTest::newRow("minus infinity") << "-1e999" << type(Statement::Type::Real) << "-inf"
                                        << "минус бесконечность" << 0.0;
        // Text is never taken as a number, even when it reads as one.
        QTest::newRow("text of a number") << "'12'" << type(Statement::Type::Text) << "12"
                                          << "текст «12»" << 0.0;
        QTest::newRow("decimal comma") << "'1,5'" << type(Statement::Type::Text) << "1,5"
                                       << "текст «1,5»" << 0.0;
        // The description shows the line break as a space.
        QTest::newRow("Cyrillic text with a line break")
            << "'Ёлка' || char(10) || 'ель'" << type(Statement::Type::Text) << "Ёлка\nель"
            << "текст «Ёлка ель»" << 0.0;
        // The description keeps the first 40 characters of the 50 and adds an ellipsis.
        QTest::newRow("long text") << "'" + QString(50, QLatin1Char('x')) + "'" << type(Statement::Type::Text)
                                   << QString(50, QLatin1Char('x')) << "текст «" + QString(40, QLatin1Char('x')) + "…»"
                                   << 0.0;
        // Read as text, the byte that is not valid UTF-8 becomes the replacement character, so the
        // text has 5 UTF-8 bytes; the description counts the 3 stored bytes.
        QTest::newRow("bytes") << "x'00ff41'" << type(Statement::Type::Blob)
                               << QString::fromUtf8("\0\xef\xbf\xbd"
                                                    "A",
                                                    5)
                               << "двоичные данные (3 байт)" << 0.0;
    }
    void columnReads()
    {
        QFETCH(QString, expression);
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QString, damaged);
        QFETCH(double, number);
        TestFolder dir;
        Database db(dir.folder().database());
        const QByteArray sql = "SELECT " + expression.toUtf8();
        // A Statement built directly on the connection and the text, as prepare also produces.
        Statement st(db, sql);
        QVERIFY(st.next());
        QCOMPARE(st.columnCount(), 1);
        QCOMPARE(int(st.type(0)), type);
        QCOMPARE(st.isNull(0), type == int(Statement::Type::Null));

        // The same value, of the same type, as the record sets read it; bytes
        // as they are, where the record sets would make a text of them.
        const QVariant stored = db.selectNative(QString::fromUtf8(sql), {}).value(0);
        QCOMPARE(st.value(0).isNull(), stored.isNull());
        if (type == int(Statement::Type::Blob)) {
            QCOMPARE(st.value(0), QVariant(QByteArray("\0\xff"
                                                      "A",
                                                      3)));
            QCOMPARE(st.bytes(0), QByteArray("\0\xff"
                                             "A",
                                             3));
        } else if (!stored.isNull()) {
            // Non-null values must agree in type as well as content; doubles are compared as
            // numbers.
            QCOMPARE(st.value(0).typeId(), stored.typeId());
            if (stored.typeId() == QMetaType::Double)
                QCOMPARE(st.value(0).toDouble(), stored.toDouble());
            else
                QCOMPARE(st.value(0), stored);
        }

        // -1 is a sentinel, so the test sees whether number() wrote to read.
        double read = -1;
        if (damaged.isEmpty()) {
            // number reports whether there was a value; for NULL it returns false and writes 0,
            // which the null row's number column expects.
            QCOMPARE(st.number(0, &read), type != int(Statement::Type::Null));
            QCOMPARE(read, number);
            QCOMPARE(st.number(0), number);
        } else {
            // A damaged value is described the same way by describe() and by the exception that
            // number() throws.
            QCOMPARE(st.describe(0), damaged);
            try {
                st.number(0);
                QFAIL("read as a number");
            } catch (const DamagedValue &e) {
                QCOMPARE(e.stored(), damaged);
            }
        }
        // Last: the engine takes a blob read as text for text from then on.
        QCOMPARE(st.text(0), text);
        // A NULL column reads as a null QString, not merely an empty one.
        QCOMPARE(st.text(0).isNull(), text.isNull());
        // A single-expression SELECT yields exactly one row.
        QVERIFY(!st.next());
    }

    // Values go in as the type they are, and a reused insert writes each
    // round's values.
    void binding()
    {
        TestFolder dir;
        Database db(dir.folder().database());
        Statement insert(db, "INSERT INTO T_ERROR (ID, Form_ID, Section_ID, STRK, Name, ERR) VALUES (?,?,?,?,?,?)");
        // The values cover a 64-bit integer too large for 32 bits, a bool, a real, bytes and an
        // invalid QVariant, which binds as NULL.
        const QVariantList values{qint64(1) << 40, 227, true, 2.5, QByteArray("\x01\x02", 2), QVariant()};
        // bindAll returns the statement, so run can follow; run gives the rows changed.
        QCOMPARE(insert.bindAll(values).run(), 1);
        // Rebinding on the same statement replaces every value of the first round.
        QCOMPARE(insert.bind(1, 7)
                     .bind(2, qint64(227))
                     .bind(3, 1.0)
                     .bind(4, QString())
                     .bind(5, QStringLiteral("Имя"))
                     .bindNull(6)
                     .run(),
                 1);
        // typeof reports the storage class SQLite actually kept for each column.
        Statement types(db, "SELECT typeof(ID), typeof(Form_ID), typeof(Section_ID), typeof(STRK), typeof(Name), "
                            "typeof(ERR), Name FROM T_ERROR ORDER BY rowid");
        QStringList rows;
        while (types.next()) {
            QStringList row;
            for (int c = 0; c < 6; ++c)
                row << types.text(c);
            rows << row.join(QLatin1Char(' '));
        }
        // A whole real in an integer column is stored as an integer; a null
        // QString is the empty text, never NULL.
        QCOMPARE(rows, (QStringList{QStringLiteral("integer integer integer real blob null"),
                                    QStringLiteral("integer integer integer text text null")}));
        // Cyrillic text goes in and comes back unchanged as UTF-8.
        QCOMPARE(jetScalar(db, QStringLiteral("SELECT Name FROM T_ERROR WHERE ID=7")).toString(),
                 QStringLiteral("Имя"));
    }

    // A script of several statements runs them all; the first failure stops
    // it with the engine's message.
    void script()
    {
        TestFolder dir;
        Database db(dir.folder().database());
        // The semicolon inside a literal must not split the script.
        db.execScript(QStringLiteral("INSERT INTO T_ERROR (ID, Form_ID, Name) VALUES (1, 227, 'а;б');\n"
                                     "INSERT INTO T_ERROR (ID, Form_ID) VALUES (2, 227);"));
        QCOMPARE(jetScalar(db, QStringLiteral("SELECT count(*) FROM T_ERROR")).toInt(), 2);
        QCOMPARE(jetScalar(db, QStringLiteral("SELECT Name FROM T_ERROR WHERE ID=1")).toString(),
                 QStringLiteral("а;б"));
        try {
            // The first DELETE runs, the SELECT fails, and the last DELETE never runs.
            db.execScript(QStringLiteral("DELETE FROM T_ERROR; SELECT * FROM T_NOTHING; DELETE FROM T_FORMS;"));
            QFAIL("ran");
        } catch (const Error &e) {
            // The engine's message names the missing table.
            QVERIFY2(e.message().contains(QLatin1String("T_NOTHING")), qPrintable(e.message()));
        }
        // The statement before the failure stays done; the script is not undone as a whole.
        QCOMPARE(jetScalar(db, QStringLiteral("SELECT count(*) FROM T_ERROR")).toInt(), 0);
        // T_FORMS keeps its row because execution stopped at the failure.
        QCOMPARE(jetScalar(db, QStringLiteral("SELECT count(*) FROM T_FORMS")).toInt(), 1);
    }

    void schemaGuards()
    {
        TestFolder dir;
        Database db(dir.folder().database());
        fillFixture(db);
        // The built schema refuses section 256.
        QVERIFY_THROWS_EXCEPTION(
            Error, jetExec(db, QStringLiteral(
                                   "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW) VALUES (1, 227, 256, 1)")));
        // A GR column refuses NULL.
        QVERIFY_THROWS_EXCEPTION(
            Error,
            jetExec(db, QStringLiteral(
                            "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, GR3) VALUES (1, 227, 3, 1, NULL)")));
        // There is no organisation 77, so the row is refused.
        QVERIFY_THROWS_EXCEPTION(
            Error,
            jetExec(db, QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW) VALUES (77, 227, 3, 1)")));
        // A failing statement throws through the exec path too, not only through queries.
        QVERIFY_THROWS_EXCEPTION(Error, jetExec(db, QStringLiteral("SELECT * FROM T_NOTHING")));
    }

    void recordSet()
    {
        TestFolder dir;
        Database db(dir.folder().database());
        fillFixture(db);
        // Opening a table loads all 4 fixture rows.
        RecordSet data = db.openTable(QStringLiteral("T_DATA"));
        QCOMPARE(data.count(), 4);

        // Filters take the Jet-like form with brackets, the same as in a WHERE clause.
        data.setFilter(QStringLiteral("[ID]=1 AND ID_FORM=227 AND ID_SECTION=2 AND [ID_ROW]=1"));
        QCOMPARE(data.count(), 4); // a filter acts only once switched on
        data.setFiltered(true);
        QCOMPARE(data.count(), 1);
        data.setFiltered(false);
        data.setFilter(QStringLiteral("[ID_ROW]<=1"));
        data.setFiltered(true);
        // Rows with ID_ROW <= 1 are the two section-1 rows 1 and the building row: 3.
        QCOMPARE(data.count(), 3);
        data.setFiltered(false);

        // locate matches all the given fields, moves the current row there and reports whether a
        // row was found.
        QVERIFY(data.locate({QStringLiteral("ID"), QStringLiteral("ID_SECTION"), QStringLiteral("ID_ROW")}, {1, 1, 2}));
        QCOMPARE(data.value(QStringLiteral("GR3")).toDouble(), 0.0);
        QVERIFY(!data.locate({QStringLiteral("ID"), QStringLiteral("ID_ROW")}, {9, 9}));

        // An edit is written through; an edit that changed nothing is cancelled.
        QVERIFY(data.locate({QStringLiteral("ID"), QStringLiteral("ID_SECTION"), QStringLiteral("ID_ROW")}, {1, 1, 2}));
        // Setting a value puts the record set into the Edit state.
        data.setValue(QStringLiteral("GR5"), 7.5);
        QCOMPARE(data.state(), RecordSet::State::Edit);
        data.finishEdit();
        QCOMPARE(
            jetScalar(db, QStringLiteral("SELECT GR5 FROM T_DATA WHERE ID=1 AND ID_SECTION=1 AND ID_ROW=2")).toDouble(),
            7.5);
        // finishEdit after an unchanged edit writes nothing and returns to Browse.
        data.edit();
        data.finishEdit();
        QCOMPARE(data.state(), RecordSet::State::Browse);

        // An append that sets only the key reads the zeros back.
        data.append();
        data.setValue(QStringLiteral("ID"), 2);
        data.setValue(QStringLiteral("ID_FORM"), 227);
        data.setValue(QStringLiteral("ID_SECTION"), 2);
        data.setValue(QStringLiteral("ID_ROW"), 2);
        data.setValue(QStringLiteral("Dic_Val"), 5);
        // After post the record set holds the row as stored, so columns that were left unset read
        // back as the table's zeros.
        data.post();
        QCOMPARE(data.value(QStringLiteral("GR13")).toDouble(), 0.0);
        // A zero, not a NULL.
        QVERIFY(!data.value(QStringLiteral("GR13")).isNull());
        QCOMPARE(jetScalar(db, QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID=2 AND Dic_Val=5")).toInt(), 1);

        // remove deletes the current row, here the one just appended, from the table too.
        data.remove();
        QCOMPARE(jetScalar(db, QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID=2 AND Dic_Val=5")).toInt(), 0);

        // A write the table refuses changes nothing.
        QVERIFY(data.locate({QStringLiteral("ID"), QStringLiteral("ID_SECTION")}, {2, 1}));
        // The schema refuses section 999, as it refuses 256, so post throws and leaves the edit
        // pending.
        data.setValue(QStringLiteral("ID_SECTION"), 999);
        QVERIFY_THROWS_EXCEPTION(Error, data.post());
        // cancel drops the pending edit, so the row stays in section 1.
        data.cancel();
        QCOMPARE(jetScalar(db, QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID=2 AND ID_SECTION=1")).toInt(), 1);
    }

    void sortAndBooleanFilter()
    {
        TestFolder dir;
        Database db(dir.folder().database());
        // T_TITUL_OKFS comes with the built database.
        RecordSet okfs = db.openTable(QStringLiteral("T_TITUL_OKFS"));
        const int total = okfs.count();
        // TRUE in a filter matches the stored nonzero values.
        okfs.setFilter(QStringLiteral("[Selected]=TRUE"));
        okfs.setFiltered(true);
        // Some rows but not all must match, so the filter is shown to select.
        QVERIFY(okfs.count() > 0 && okfs.count() < total);
        for (int i = 0; i < okfs.count(); ++i)
            QVERIFY(okfs.valueAt(i, QStringLiteral("Selected")).toInt() != 0);

        RecordSet buildings = db.openQuery(QStringLiteral("Q_DIC_Building_UP"), {1, 227, 2, 1});
        // setSort reorders the rows that valueAt reads; this needs at least two buildings offered.
        buildings.setSort(QStringLiteral("[KOD] DESC"));
        QVERIFY(buildings.valueAt(0, QStringLiteral("KOD")).toInt() >
                buildings.valueAt(1, QStringLiteral("KOD")).toInt());
        buildings.setSort(QStringLiteral("[NAME] ASC"));
        // NAME order is checked case-insensitively; equal names are allowed.
        QVERIFY(buildings.valueAt(0, QStringLiteral("NAME"))
                    .toString()
                    .compare(buildings.valueAt(1, QStringLiteral("NAME")).toString(), Qt::CaseInsensitive) <= 0);
    }

    // No path writes an infinity or NaN into the file: it would be read
    // back as a number everywhere and sealed as 0.
    void nonFiniteValuesAreNeverWritten_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<double>("value");
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // Four write paths times three non-finite values give 12 rows.
        for (const char *path : {"named", "native", "record set", "statement"}) {
            QTest::addRow("%s, infinity", path) << QString::fromLatin1(path) << inf;
            QTest::addRow("%s, minus infinity", path) << QString::fromLatin1(path) << -inf;
            QTest::addRow("%s, NaN", path) << QString::fromLatin1(path) << nan;
        }
    }
    void nonFiniteValuesAreNeverWritten()
    {
        QFETCH(QString, path);
        QFETCH(double, value);
        TestFolder dir;
        Database db(dir.folder().database());
        fillFixture(db);
        const QString where = QStringLiteral(" WHERE ID=1 AND ID_SECTION=1 AND ID_ROW=1");
        try {
            if (path == QLatin1String("named")) {
                // A named parameter through the Jet path.
                jetExec(db, QStringLiteral("UPDATE T_DATA SET GR4=:V") + where, {{QStringLiteral("V"), value}});
            } else if (path == QLatin1String("native")) {
                // A positional parameter on the native path.
                db.execNative(QStringLiteral("UPDATE T_DATA SET GR4=?") + where, {value});
            } else if (path == QLatin1String("statement")) {
                // A numbered "?1" parameter on a prepared statement.
                Statement update = db.prepare("UPDATE T_DATA SET GR4=?1 WHERE ID=1 AND ID_SECTION=1 AND ID_ROW=1");
                update.bind(1, QVariant(value)).run();
            } else {
                RecordSet data = db.openTable(QStringLiteral("T_DATA"));
                QVERIFY(data.locate({QStringLiteral("ID"), QStringLiteral("ID_SECTION"), QStringLiteral("ID_ROW")},
                                    {1, 1, 1}));
                data.setValue(QStringLiteral("GR4"), value);
                data.post();
            }
            // Reaching this line means the value was written.
            QFAIL("written");
        } catch (const Error &e) {
            // Every path refuses with the same message.
            QCOMPARE(e.message(), QStringLiteral("Недопустимое значение: бесконечность или не число."));
        }
        // The refused write left the fixture's 2.5.
        QCOMPARE(jetScalar(db, QStringLiteral("SELECT GR4 FROM T_DATA") + where).toDouble(), 2.5);
        // The statement cache is still usable afterwards.
        db.execNative(QStringLiteral("UPDATE T_DATA SET GR4=?") + where, {3.5});
        QCOMPARE(jetScalar(db, QStringLiteral("SELECT GR4 FROM T_DATA") + where).toDouble(), 3.5);
    }

    void transactionRollsBack()
    {
        TestFolder dir;
        Database db(dir.folder().database());
        fillFixture(db);
        {
            // A Transaction destroyed without commit rolls its changes back, so all 4 rows remain.
            Transaction tx(db);
            jetExec(db, QStringLiteral("DELETE * FROM T_DATA"));
        }
        QCOMPARE(jetScalar(db, QStringLiteral("SELECT count(*) FROM T_DATA")).toInt(), 4);
        {
            Transaction tx(db);
            jetExec(db, QStringLiteral("DELETE * FROM T_DATA"));
            // After commit, leaving the scope keeps the deletion.
            tx.commit();
        }
        QCOMPARE(jetScalar(db, QStringLiteral("SELECT count(*) FROM T_DATA")).toInt(), 0);
    }

    void openFailures()
    {
        // A folder made with false holds no database file, as the next check confirms.
        TestFolder empty(false);
        QVERIFY_THROWS_EXCEPTION(Error, Database(empty.folder().database()));
        // A failed open must not create the file, which would then look like a database.
        QVERIFY(!QFile::exists(empty.folder().database())); // nothing is created
        QVERIFY(!QFile::exists(empty.folder().lockFile()));

        // A text file is written under the database's name in the folder.
        empty.write(QStringLiteral("DBZORBIS.mdb"), QByteArray("not a database at all, just some text"));
        QVERIFY_THROWS_EXCEPTION(Error, Database(empty.folder().database()));
        // A failed open leaves no lock file behind.
        QVERIFY(!QFile::exists(empty.folder().lockFile()));
    }

    // The lock file exists exactly while a connection is open; another
    // process sees it; a file left by a crash is not a live connection.
    void lockFile()
    {
        TestFolder dir;
        const QString lock = dir.folder().lockFile();
        QVERIFY(!QFile::exists(lock));
        {
            Database first(dir.folder().database());
            // Opening a connection creates the lock file.
            QVERIFY(QFile::exists(lock));
            {
                // A second connection in the same process opens and closes again.
                Database second(dir.folder().database());
            }
            QVERIFY(QFile::exists(lock)); // the first connection still holds it

            // The child checks the lock from another process; _exit leaves without running the
            // parent's exit handlers in the child.
            const pid_t child = fork();
            if (child == 0)
                _exit(LockFile::inUse(lock) ? 0 : 1);
            int status = 0;
            waitpid(child, &status, 0);
            QVERIFY(WIFEXITED(status));
            // Exit status 0 means the child saw the lock in use.
            QCOMPARE(WEXITSTATUS(status), 0);
        }
        // Closing the last connection removes the lock.
        QVERIFY(!QFile::exists(lock));
        QVERIFY(!LockFile::inUse(lock));

        // A lock file left with no process holding it.
        dir.write(QStringLiteral("dbzorbis.ldb"), QByteArray("left behind"));
        // The file exists but no connection holds it, so it does not count as in use.
        QVERIFY(!LockFile::inUse(lock));
        // A new connection takes over the stale lock file.
        Database again(dir.folder().database());
        QVERIFY(QFile::exists(lock));
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
