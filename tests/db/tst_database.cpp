#include "db/database.h"
#include "db/error.h"
#include "db/jetsql.h"
#include "db/lockfile.h"
#include "testfolder.h"

#include <QFile>
#include <sqlite3.h>
#include <QTest>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

using namespace zorbis;
using zorbis::test::TestFolder;

namespace {

// A head organisation 1 with branch 2, a territory of each kind, a filled
// row, a row of zeros and a building.
void fillFixture(Database &db)
{
    db.exec(QStringLiteral("INSERT INTO T_REGION (TER, ER, SortingAZ, Name) VALUES (\"t1\", \"01\", 5, \"Край\")"));
    db.exec(QStringLiteral("INSERT INTO T_REGION (TER, ER, SortingAZ, Name) VALUES (\"t2\", \"02\", 120, \"Страна\")"));
    db.exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME, TER, INN) VALUES (1, 1, \"Голова\", \"t1\", \"1234567894\")"));
    db.exec(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME, TER) VALUES (2, 1, \"Филиал\", \"t2\")"));
    db.exec(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3, GR4) VALUES (1, 227, 1, 1, 0, 1, 2.5)"));
    db.exec(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val) VALUES (1, 227, 1, 2, 0)"));
    db.exec(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (2, 227, 1, 1, 0, 4)"));
    db.exec(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (1, 227, 2, 1, 3, 1)"));
}

QString lines(std::initializer_list<const char *> parts)
{
    QStringList out;
    for (const char *p : parts)
        out << QString::fromUtf8(p);
    return out.join(QLatin1Char('\n'));
}

} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT

private slots:
    void translation_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QString>("sqlite");
        QTest::newRow("delete star") << "DELETE * FROM T_ERROR;" << "DELETE FROM T_ERROR;";
        QTest::newRow("double-quoted literal") << "WHERE NAME = \"a'b\"" << "WHERE NAME = 'a''b'";
        QTest::newRow("doubled quote") << "SELECT \"say \"\"hi\"\"\"" << "SELECT 'say \"hi\"'";
        QTest::newRow("true in text kept") << "SELECT \"True\", True" << "SELECT 'True', 1";
        QTest::newRow("brackets kept") << "[T_SECTION].[InRep]=True" << "[T_SECTION].[InRep]=1";
        QTest::newRow("ampersand") << "SELECT A & \"-\" & B" << "SELECT A || '-' || B";
        QTest::newRow("format now") << "SELECT Format(Now(),\"YYYYMMDD\")" << "SELECT strftime('%Y%m%d','now','localtime')";
    }
    void translation()
    {
        QFETCH(QString, jet);
        QFETCH(QString, sqlite);
        QCOMPARE(jetToSqlite(jet), sqlite);
    }

    // The statements the program issues run unchanged against the built
    // database and give their Jet results.
    void jetStatements_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantMap>("params");
        QTest::addColumn<int>("rows");
        const QVariantMap org1{{QStringLiteral("ID"), 1}, {QStringLiteral("ID_FORM"), 227}};
        const QVariantMap form{{QStringLiteral("ID_FORM"), 227}};
        QTest::newRow("database kind") << "SELECT TYPE_DB FROM T_TYPE_DB" << QVariantMap() << 1;
        QTest::newRow("organisation has data")
            << lines({"SELECT * FROM T_DATA", "WHERE ID=:ID AND ID_FORM=:ID_FORM AND",
                      "([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0 ",
                      "ORDER BY ID, ID_FORM, ID_SECTION, ID_ROW;"})
            << org1 << 2;
        QTest::newRow("requisites of a subject's organisation")
            << lines({"SELECT T_INSTITUTION.ID, T_INSTITUTION.OKPO, T_INSTITUTION.INN, T_INSTITUTION.KPP, T_INSTITUTION.OGRN",
                      "FROM T_REGION INNER JOIN (T_INSTITUTION INNER JOIN T_DATA ON T_INSTITUTION.ID = T_DATA.ID) ON T_REGION.TER = T_INSTITUTION.TER",
                      "WHERE (((T_INSTITUTION.ID)=:ID) AND ((T_REGION.SortingAZ)<100))",
                      "GROUP BY T_INSTITUTION.ID, T_INSTITUTION.OKPO, T_INSTITUTION.INN, T_INSTITUTION.KPP, T_INSTITUTION.OGRN",
                      "HAVING (((Sum([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13]))>0));"})
            << QVariantMap{{QStringLiteral("ID"), 1}} << 1;
        QTest::newRow("requisites of a foreign organisation")
            << lines({"SELECT T_INSTITUTION.ID, T_INSTITUTION.OKPO, T_INSTITUTION.INN, T_INSTITUTION.KPP, T_INSTITUTION.OGRN",
                      "FROM T_REGION INNER JOIN (T_INSTITUTION INNER JOIN T_DATA ON T_INSTITUTION.ID = T_DATA.ID) ON T_REGION.TER = T_INSTITUTION.TER",
                      "WHERE (((T_INSTITUTION.ID)=:ID) AND ((T_REGION.SortingAZ)<100))",
                      "GROUP BY T_INSTITUTION.ID, T_INSTITUTION.OKPO, T_INSTITUTION.INN, T_INSTITUTION.KPP, T_INSTITUTION.OGRN",
                      "HAVING (((Sum([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13]))>0));"})
            << QVariantMap{{QStringLiteral("ID"), 2}} << 0;
        QTest::newRow("control data set")
            << lines({"SELECT TT.Empty, TT.ID_SECTION, TT.ID_ROW, TT.GR3, TT.GR4, TT.GR5, TT.GR6, TT.GR7, TT.GR8, TT.GR9, TT.GR10, TT.GR11, TT.GR12, TT.GR13",
                      "FROM (SELECT ID, ID_FORM, 0 AS Empty,ID_SECTION,ID_ROW,GR3,GR4,GR5,GR6,GR7,GR8,GR9,GR10,GR11,GR12,GR13 FROM T_DATA WHERE ID_SECTION<>2",
                      "UNION ALL",
                      "SELECT T_DATA.ID AS ID, T_DATA.ID_FORM AS ID_FORM, T_DIC_Building.Name AS Empty, T_DATA.ID_SECTION AS ID_SECTION, T_DATA.ID_ROW AS ID_ROW, T_DATA.GR3, T_DATA.GR4, T_DATA.GR5, T_DATA.GR6, T_DATA.GR7, T_DATA.GR8, ",
                      "T_DATA.GR9, T_DATA.GR10, T_DATA.GR11, T_DATA.GR12, T_DATA.GR13",
                      "FROM T_DATA INNER JOIN T_DIC_Building ON T_DATA.Dic_Val = T_DIC_Building.ID_DIC WHERE ID_SECTION=2) AS TT",
                      "WHERE TT.ID=:ID AND TT.ID_FORM=:ID_FORM",
                      "ORDER BY TT.ID_SECTION, TT.ID_ROW, TT.Empty;"})
            << org1 << 3;
        QTest::newRow("organisations of the output file")
            << lines({"SELECT T_DATA.ID", "FROM T_INSTITUTION INNER JOIN T_DATA ON T_INSTITUTION.ID = T_DATA.ID",
                      "WHERE T_DATA.ID_Form=:ID_FORM AND ([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0",
                      "GROUP BY T_DATA.ID"})
            << form << 2;
        QTest::newRow("own hash rows")
            << lines({"SELECT T_DATA.GR3, T_DATA.GR4, T_DATA.GR5, T_DATA.GR6, T_DATA.GR7, T_DATA.GR8, T_DATA.GR9, T_DATA.GR10, T_DATA.GR11, T_DATA.GR12, T_DATA.GR13 ",
                      "FROM T_DATA INNER JOIN T_INSTITUTION ON T_DATA.ID = T_INSTITUTION.ID ",
                      "WHERE T_INSTITUTION.ID=:ID AND T_DATA.ID_Form=:ID_FORM AND ",
                      "([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0",
                      "ORDER BY T_INSTITUTION.ID, T_DATA.ID_Form, T_DATA.ID_Section, T_DATA.ID_Row, T_Data.Dic_val;"})
            << org1 << 2;
        QTest::newRow("consolidated hash rows")
            << lines({"SELECT Sum(T_DATA.GR3) AS GR3, Sum(T_DATA.GR4) AS GR4, Sum(T_DATA.GR5) AS GR5, Sum(T_DATA.GR6) AS GR6, Sum(T_DATA.GR7) AS GR7, Sum(T_DATA.GR8) AS GR8, Sum(T_DATA.GR9) AS GR9, Sum(T_DATA.GR10) AS GR10, Sum(T_DATA.GR11) AS GR11, Sum(T_DATA.GR12) AS GR12,",
                      "Sum(T_DATA.GR13) AS GR13",
                      "FROM (T_INSTITUTION INNER JOIN T_INSTITUTION AS T_INSTITUTION_1 ON T_INSTITUTION.PARENT_ID = T_INSTITUTION_1.ID) INNER JOIN T_DATA ON T_INSTITUTION.ID = T_DATA.ID",
                      "WHERE ((([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0))",
                      "GROUP BY T_DATA.ID_Section, T_INSTITUTION_1.ID, T_DATA.ID_Form, T_DATA.ID_Section, T_DATA.ID_Row, T_DATA.Dic_Val",
                      "HAVING (((T_INSTITUTION_1.ID)=:ID) AND ((T_DATA.ID_Form)=:ID_FORM))",
                      "ORDER BY T_INSTITUTION_1.ID, T_DATA.ID_Form, T_DATA.ID_Section, T_DATA.ID_Row, T_DATA.Dic_Val;"})
            << org1 << 2;
        QTest::newRow("required sections")
            << lines({"SELECT T_SECTION.ID_SECTION, T_SECTION.NAME_SHORT", "FROM T_SECTION",
                      "WHERE (((T_SECTION.ID_FORM)=227) AND ((T_SECTION.InRep)=True) AND ((T_SECTION.ID_SECTION) Not In (SELECT T_DATA.ID_Section ",
                      "FROM T_INSTITUTION INNER JOIN T_DATA ON T_INSTITUTION.ID = T_DATA.ID",
                      "WHERE (((T_DATA.ID_Form)=227) AND ((T_INSTITUTION.ID)=1) AND",
                      "(([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0))",
                      "GROUP BY T_DATA.ID_Section)))", "ORDER BY T_SECTION.ID_SECTION;"})
            << QVariantMap() << -1;
        QTest::newRow("branch list with data flag")
            << lines({"SELECT T_INSTITUTION.ID, T_INSTITUTION.PARENT_ID, T_INSTITUTION.NAME, IIf([T_INSTITUTION].[ID] In ",
                      "(SELECT T_INSTITUTION.ID FROM T_INSTITUTION INNER JOIN T_DATA ON T_INSTITUTION.ID = T_DATA.ID ",
                      "WHERE ((([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0) AND ((T_DATA.ID_Form)=227))",
                      "GROUP BY T_INSTITUTION.ID),1,0) AS CheckData", "FROM T_INSTITUTION",
                      "WHERE (((T_INSTITUTION.PARENT_ID)<>[ID]));"})
            << QVariantMap() << 1;
        QTest::newRow("largest identifier") << "SELECT MAX(T_INSTITUTION.ID) AS [MAXID] FROM T_INSTITUTION" << QVariantMap() << 1;
        QTest::newRow("form of a restored copy") << "SELECT ID FROM T_FORMS" << QVariantMap() << 1;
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
        const RecordSet rs = db.select(sql, params);
        if (rows >= 0)
            QCOMPARE(rs.count(), rows);
    }

    void jetResults()
    {
        TestFolder dir;
        Database db(dir.folder().database());
        fillFixture(db);
        // The branch list flags the branch, which has data.
        const RecordSet branches = db.select(QStringLiteral(
            "SELECT T_INSTITUTION.ID, IIf([T_INSTITUTION].[ID] In (SELECT T_DATA.ID FROM T_DATA WHERE "
            "([GR3]+[GR4]+[GR5]+[GR6]+[GR7]+[GR8]+[GR9]+[GR10]+[GR11]+[GR12]+[GR13])>0),1,0) AS CheckData "
            "FROM T_INSTITUTION WHERE (((T_INSTITUTION.PARENT_ID)<>[ID]));"));
        QCOMPARE(branches.value(QStringLiteral("ID")).toInt(), 2);
        QCOMPARE(branches.value(QStringLiteral("CheckData")).toInt(), 1);
        // The control data set names the building and orders by section, row.
        const RecordSet cds = db.select(
            QStringLiteral("SELECT TT.Empty, TT.ID_SECTION FROM (SELECT ID, ID_FORM, 0 AS Empty, ID_SECTION FROM T_DATA "
                           "WHERE ID_SECTION<>2 UNION ALL SELECT T_DATA.ID AS ID, T_DATA.ID_FORM AS ID_FORM, "
                           "T_DIC_Building.Name AS Empty, T_DATA.ID_SECTION AS ID_SECTION FROM T_DATA INNER JOIN "
                           "T_DIC_Building ON T_DATA.Dic_Val = T_DIC_Building.ID_DIC WHERE ID_SECTION=2) AS TT "
                           "WHERE TT.ID=:ID ORDER BY TT.ID_SECTION, TT.Empty;"),
            {{QStringLiteral("ID"), 1}});
        QCOMPARE(cds.valueAt(2, 1).toInt(), 2);
        QVERIFY(!cds.valueAt(2, 0).toString().isEmpty());
        QCOMPARE(cds.valueAt(0, 0).toString(), QStringLiteral("0"));
        // "DELETE * FROM" empties the table.
        db.exec(QStringLiteral("INSERT INTO T_ERROR (ID, Form_ID) VALUES (1, 227)"));
        db.exec(QStringLiteral("DELETE * FROM T_ERROR;"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM T_ERROR")).toInt(), 0);
        // The date of the output file's name.
        QCOMPARE(db.scalar(QStringLiteral("SELECT Format(Now(),\"YYYYMMDD\") FROM T_FORMS WHERE ID=227")).toString(),
                 QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
        // A named parameter that only prefixes another is bound on its own.
        QCOMPARE(db.select(QStringLiteral("SELECT * FROM T_DATA WHERE ID_FORM=:ID_FORM"),
                           {{QStringLiteral("ID"), 2}, {QStringLiteral("ID_FORM"), 227}})
                     .count(),
                 4);
    }

    void savedQueries()
    {
        TestFolder dir;
        Database db(dir.folder().database());
        fillFixture(db);
        const RecordSet list = db.openQuery(QStringLiteral("Q_INSTITUTION"));
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.valueAt(0, QStringLiteral("iii")).toInt(), 0);
        QCOMPARE(list.valueAt(1, QStringLiteral("iii")).toInt(), 1);

        // Row completion adds each missing row once, with zeros.
        const QVariantList args{QStringLiteral("2"), QStringLiteral("227"), QStringLiteral("1")};
        const int rows = db.scalar(QStringLiteral("SELECT count(*) FROM T_FORM_ROW WHERE ID_FORM=227 AND ID_SECTION=1")).toInt();
        QVERIFY(rows > 1);
        QVERIFY(!db.openQuery(QStringLiteral("Q_Count_Primary_Add"), args).isEmpty());
        db.execQuery(QStringLiteral("Q_Primary_Add"), args);
        QVERIFY(db.openQuery(QStringLiteral("Q_Count_Primary_Add"), args).isEmpty());
        db.execQuery(QStringLiteral("Q_Primary_Add"), args);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID=2 AND ID_SECTION=1")).toInt(), rows);
        QCOMPARE(db.scalar(QStringLiteral("SELECT GR3 FROM T_DATA WHERE ID=2 AND ID_SECTION=1 AND ID_ROW=1")).toDouble(), 4.0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Sum(GR5) FROM T_DATA WHERE ID=2")).toDouble(), 0.0);

        // Buildings already in the row are not offered again.
        const int all = db.scalar(QStringLiteral("SELECT count(*) FROM T_DIC_Building")).toInt();
        QCOMPARE(db.openQuery(QStringLiteral("Q_DIC_Building_UP"), {1, 227, 2, 1}).count(), all - 1);
        QCOMPARE(db.openQuery(QStringLiteral("Q_DIC_Building_UP"), {1, 227, 2, 2}).count(), all);

        // Deleting an organisation deletes its values.
        db.exec(QStringLiteral("DELETE * FROM T_INSTITUTION WHERE ID=2"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID=2")).toInt(), 0);
    }

    // The kept statement of the hot paths reads what a record set reads and
    // survives a failure and the closing of the connection.
    void forEachRow()
    {
        TestFolder dir;
        Database db(dir.folder().database());
        fillFixture(db);
        const char *sql = "SELECT ID_ROW, GR3, GR4 FROM T_DATA WHERE ID = ? AND ID_SECTION = ? ORDER BY ID_ROW";
        QList<QPair<int, double>> rows;
        for (int round = 0; round < 2; ++round) {
            rows.clear();
            db.forEachRow(sql, {1, 1}, [&](sqlite3_stmt *s) {
                rows.append({sqlite3_column_int(s, 0), sqlite3_column_double(s, 1) + sqlite3_column_double(s, 2)});
            });
            QCOMPARE(rows, (QList<QPair<int, double>>{{1, 3.5}, {2, 0.0}}));
        }
        QVERIFY_THROWS_EXCEPTION(Error, db.forEachRow(sql, {QStringLiteral("1"), 1}, [](sqlite3_stmt *) {
            throw Error(QStringLiteral("stop"));
        }));
        db.forEachRow(sql, {2, 1}, [&](sqlite3_stmt *s) { QCOMPARE(sqlite3_column_double(s, 1), 4.0); });
        QVERIFY_THROWS_EXCEPTION(Error, db.forEachRow("SELECT nothing FROM nowhere", {}, [](sqlite3_stmt *) {}));
        db.close();
        QVERIFY(!QFile::exists(dir.folder().lockFile()));
    }

    void schemaGuards()
    {
        TestFolder dir;
        Database db(dir.folder().database());
        fillFixture(db);
        QVERIFY_THROWS_EXCEPTION(Error, db.exec(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW) VALUES (1, 227, 256, 1)")));
        QVERIFY_THROWS_EXCEPTION(Error, db.exec(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, GR3) VALUES (1, 227, 3, 1, NULL)")));
        QVERIFY_THROWS_EXCEPTION(Error, db.exec(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW) VALUES (77, 227, 3, 1)")));
        QVERIFY_THROWS_EXCEPTION(Error, db.exec(QStringLiteral("SELECT * FROM T_NOTHING")));
    }

    void recordSet()
    {
        TestFolder dir;
        Database db(dir.folder().database());
        fillFixture(db);
        RecordSet data = db.openTable(QStringLiteral("T_DATA"));
        QCOMPARE(data.count(), 4);

        data.setFilter(QStringLiteral("[ID]=1 AND ID_FORM=227 AND ID_SECTION=2 AND [ID_ROW]=1"));
        QCOMPARE(data.count(), 4); // a filter acts only once switched on
        data.setFiltered(true);
        QCOMPARE(data.count(), 1);
        data.setFiltered(false);
        data.setFilter(QStringLiteral("[ID_ROW]<=1"));
        data.setFiltered(true);
        QCOMPARE(data.count(), 3);
        data.setFiltered(false);

        QVERIFY(data.locate({QStringLiteral("ID"), QStringLiteral("ID_SECTION"), QStringLiteral("ID_ROW")}, {1, 1, 2}));
        QCOMPARE(data.value(QStringLiteral("GR3")).toDouble(), 0.0);
        QVERIFY(!data.locate({QStringLiteral("ID"), QStringLiteral("ID_ROW")}, {9, 9}));

        // An edit is written through; an edit that changed nothing is cancelled.
        QVERIFY(data.locate({QStringLiteral("ID"), QStringLiteral("ID_SECTION"), QStringLiteral("ID_ROW")}, {1, 1, 2}));
        data.setValue(QStringLiteral("GR5"), 7.5);
        QCOMPARE(data.state(), RecordSet::State::Edit);
        data.finishEdit();
        QCOMPARE(db.scalar(QStringLiteral("SELECT GR5 FROM T_DATA WHERE ID=1 AND ID_SECTION=1 AND ID_ROW=2")).toDouble(), 7.5);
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
        data.post();
        QCOMPARE(data.value(QStringLiteral("GR13")).toDouble(), 0.0);
        QVERIFY(!data.value(QStringLiteral("GR13")).isNull());
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID=2 AND Dic_Val=5")).toInt(), 1);

        data.remove();
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID=2 AND Dic_Val=5")).toInt(), 0);

        // A write the table refuses changes nothing.
        QVERIFY(data.locate({QStringLiteral("ID"), QStringLiteral("ID_SECTION")}, {2, 1}));
        data.setValue(QStringLiteral("ID_SECTION"), 999);
        QVERIFY_THROWS_EXCEPTION(Error, data.post());
        data.cancel();
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID=2 AND ID_SECTION=1")).toInt(), 1);
    }

    void sortAndBooleanFilter()
    {
        TestFolder dir;
        Database db(dir.folder().database());
        RecordSet okfs = db.openTable(QStringLiteral("T_TITUL_OKFS"));
        const int total = okfs.count();
        okfs.setFilter(QStringLiteral("[Selected]=TRUE"));
        okfs.setFiltered(true);
        QVERIFY(okfs.count() > 0 && okfs.count() < total);
        for (int i = 0; i < okfs.count(); ++i)
            QVERIFY(okfs.valueAt(i, QStringLiteral("Selected")).toInt() != 0);

        RecordSet buildings = db.openQuery(QStringLiteral("Q_DIC_Building_UP"), {1, 227, 2, 1});
        buildings.setSort(QStringLiteral("[KOD] DESC"));
        QVERIFY(buildings.valueAt(0, QStringLiteral("KOD")).toInt() > buildings.valueAt(1, QStringLiteral("KOD")).toInt());
        buildings.setSort(QStringLiteral("[NAME] ASC"));
        QVERIFY(buildings.valueAt(0, QStringLiteral("NAME")).toString().compare(
                    buildings.valueAt(1, QStringLiteral("NAME")).toString(), Qt::CaseInsensitive) <= 0);
    }

    // No path writes an infinity or NaN into the file: it would be read
    // back as a number everywhere and sealed as 0.
    void nonFiniteValuesAreNeverWritten_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<double>("value");
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        for (const char *path : {"named", "native", "record set"}) {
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
                db.exec(QStringLiteral("UPDATE T_DATA SET GR4=:V") + where, {{QStringLiteral("V"), value}});
            } else if (path == QLatin1String("native")) {
                db.execNative(QStringLiteral("UPDATE T_DATA SET GR4=?") + where, {value});
            } else {
                RecordSet data = db.openTable(QStringLiteral("T_DATA"));
                QVERIFY(data.locate({QStringLiteral("ID"), QStringLiteral("ID_SECTION"), QStringLiteral("ID_ROW")},
                                    {1, 1, 1}));
                data.setValue(QStringLiteral("GR4"), value);
                data.post();
            }
            QFAIL("written");
        } catch (const Error &e) {
            QCOMPARE(e.message(), QStringLiteral("Недопустимое значение: бесконечность или не число."));
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT GR4 FROM T_DATA") + where).toDouble(), 2.5);
        // The statement cache is still usable afterwards.
        db.execNative(QStringLiteral("UPDATE T_DATA SET GR4=?") + where, {3.5});
        QCOMPARE(db.scalar(QStringLiteral("SELECT GR4 FROM T_DATA") + where).toDouble(), 3.5);
    }

    void transactionRollsBack()
    {
        TestFolder dir;
        Database db(dir.folder().database());
        fillFixture(db);
        {
            Transaction tx(db);
            db.exec(QStringLiteral("DELETE * FROM T_DATA"));
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM T_DATA")).toInt(), 4);
        {
            Transaction tx(db);
            db.exec(QStringLiteral("DELETE * FROM T_DATA"));
            tx.commit();
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM T_DATA")).toInt(), 0);
    }

    void openFailures()
    {
        TestFolder empty(false);
        QVERIFY_THROWS_EXCEPTION(Error, Database(empty.folder().database()));
        QVERIFY(!QFile::exists(empty.folder().database())); // nothing is created
        QVERIFY(!QFile::exists(empty.folder().lockFile()));

        empty.write(QStringLiteral("DBZORBIS.mdb"), QByteArray("not a database at all, just some text"));
        QVERIFY_THROWS_EXCEPTION(Error, Database(empty.folder().database()));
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
            QVERIFY(QFile::exists(lock));
            {
                Database second(dir.folder().database());
            }
            QVERIFY(QFile::exists(lock)); // the first connection still holds it

            const pid_t child = fork();
            if (child == 0)
                _exit(LockFile::inUse(lock) ? 0 : 1);
            int status = 0;
            waitpid(child, &status, 0);
            QVERIFY(WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), 0);
        }
        QVERIFY(!QFile::exists(lock));
        QVERIFY(!LockFile::inUse(lock));

        dir.write(QStringLiteral("dbzorbis.ldb"), QByteArray("left behind"));
        QVERIFY(!LockFile::inUse(lock));
        Database again(dir.folder().database());
        QVERIFY(QFile::exists(lock));
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
