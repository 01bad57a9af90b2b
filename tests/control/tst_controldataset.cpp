/*
 * Tests ControlDataSet, the sorted list of ControlRecord rows that a control reads for one
 * organisation and form. The constructor orders records by section, row and building name; find
 * returns the first record of a section and row, or null, and records(section) returns pointers to
 * that section's records in the same order. load reads T_DATA for one ID and ID_FORM, with the
 * building dictionary's names for section 2 rows. The last test runs the same query through a
 * record set and requires load to give the same values in the same order.
 */
#include "control/controldataset.h"
#include "db/database.h"
#include "testfolder.h"

#include <QTest>

using namespace zorbis;
using zorbis::test::TestFolder;

namespace {

// Only section, row, building name and the first value column are set; col(3) returns gr[0], as
// find(5, 1)->col(3) giving 7 below shows. empty defaults to "0", the text a row outside section 2
// carries.
ControlRecord record(int section, int row, double gr3, const QString &empty = QStringLiteral("0"))
{
    ControlRecord r;
    r.section = section;
    r.row = row;
    r.empty = empty;
    r.gr[0] = gr3;
    return r;
}

// section/row/name of every record, in data set order
QStringList order(const ControlDataSet &data)
{
    QStringList out;
    for (const ControlRecord &r : data.all())
        out << QStringLiteral("%1/%2/%3").arg(r.section).arg(r.row).arg(r.empty);
    return out;
}

} // namespace

class TestControlDataSet : public QObject
{
    Q_OBJECT

private slots:
    void ordersBySectionRowAndBuildingName()
    {
        // The input is shuffled; the two names of section 2 row 1 differ in case as well as
        // letter, "корпус а" lower case and "Корпус Б" capitalised.
        const ControlDataSet data({record(3, 2, 1), record(2, 2, 1, QStringLiteral("Общежитие")),
                                   record(2, 1, 1, QStringLiteral("Корпус Б")), record(1, 1, 1),
                                   record(2, 1, 1, QStringLiteral("корпус а"))});
        // Case does not decide the order of names, as in the desktop engine.
        QCOMPARE(order(data), (QStringList{"1/1/0", "2/1/корпус а", "2/1/Корпус Б", "2/2/Общежитие", "3/2/0"}));
    }

    void findTakesTheFirstMatch()
    {
        // Section 5 row 1 appears twice with 7 and 8, and find returns the first, 7; in section 2
        // "А" is given after "Б" but sorts first, so find works on the sorted order.
        const ControlDataSet data({record(5, 1, 7), record(5, 1, 8), record(2, 1, 1, QStringLiteral("Б")),
                                   record(2, 1, 2, QStringLiteral("А"))});
        QCOMPARE(data.find(5, 1)->col(3), 7.0);
        QCOMPARE(data.find(2, 1)->empty, QStringLiteral("А"));
        // Both a missing row of an existing section and a missing section give nullptr.
        QVERIFY(data.find(5, 2) == nullptr);
        QVERIFY(data.find(6, 1) == nullptr);
        // Section 2 holds both records, and the first is "А"; a section without records gives an
        // empty list.
        QCOMPARE(data.records(2).size(), 2);
        QCOMPARE(data.records(2).first()->empty, QStringLiteral("А"));
        QVERIFY(data.records(4).isEmpty());
    }

    void loadsOneOrganisationAndForm()
    {
        TestFolder folder;
        Database db(folder.folder().database());
        // Organisation 900001 has form 227 rows in shuffled order; the row of organisation 900002
        // and the row of form 228 are there for load to skip.
        for (const char *sql : {
                 "INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (900001, 900001, 'Голова')",
                 "INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (900002, 900001, 'Филиал')",
                 "INSERT INTO T_DIC_Building (ID_DIC, NAME) VALUES (900101, 'Б корпус')",
                 "INSERT INTO T_DIC_Building (ID_DIC, NAME) VALUES (900102, 'А корпус')",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900001, 227, 3, 2, 0, 2)",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3, GR13) VALUES (900001, 227, 1, 1, "
                 "0, 1.5, 7)",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900001, 227, 2, 2, "
                 "900101, 1)",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900001, 227, 2, 1, "
                 "900101, 2)",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900001, 227, 2, 1, "
                 "900102, 1)",
                 // a building without a dictionary entry is not in the data set
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900001, 227, 2, 1, "
                 "999999, 1)",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900002, 227, 1, 1, 0, 9)",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900001, 228, 1, 2, 0, 9)",
             })
            db.execute(QString::fromUtf8(sql));

        const ControlDataSet data = ControlDataSet::load(db, 900001, 227);
        // Section 2 row 1 has building 900102, named "А корпус", before 900101, named "Б корпус";
        // the row with Dic_Val 999999 is gone, and neither skipped organisation nor form appears.
        QCOMPARE(order(data), (QStringList{"1/1/0", "2/1/А корпус", "2/1/Б корпус", "2/2/Б корпус", "3/2/0"}));
        QCOMPARE(data.find(1, 1)->col(3), 1.5);
        QCOMPARE(data.find(1, 1)->col(13), 7.0);
        // The first record of 2/1 after sorting is "А корпус", whose GR3 is 1.
        QCOMPARE(data.find(2, 1)->col(3), 1.0);

        // An organisation with no rows gives an empty data set, not an error.
        QVERIFY(ControlDataSet::load(db, 900003, 227).isEmpty());
    }
    // The data set is read through a kept engine statement rather than a
    // record set; a value the engine stores in an odd form (a building
    // without a name, text in a number column) must read as a record set
    // reads it, and the order must not change.
    void readsAsTheRecordSetDoes()
    {
        TestFolder folder;
        Database db(folder.folder().database());
        for (const char *sql : {
                 "INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (900001, 900001, 'Голова')",
                 "INSERT INTO T_DIC_Building (ID_DIC, NAME) VALUES (900101, NULL)",
                 "INSERT INTO T_DIC_Building (ID_DIC, NAME) VALUES (900102, 'ёлка')",
                 "INSERT INTO T_DIC_Building (ID_DIC, NAME) VALUES (900103, 'Елка')",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3, GR4, GR5, GR6) "
                 "VALUES (900001, 227, 1, 1, 0, 0, 5, 7, 2.5)",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900001, 227, 2, 1, "
                 "900101, 1)",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900001, 227, 2, 1, "
                 "900102, 2)",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900001, 227, 2, 1, "
                 "900103, 3)",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3, GR13) VALUES (900001, 227, 4, 3, "
                 "0, -1.25, 1e300)",
                 // Rows that tie on section and row, and buildings whose
                 // names tie, keep the order the engine gave them.
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900001, 227, 4, 3, 7, 4)",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900001, 227, 4, 3, 5, 5)",
                 "INSERT INTO T_DIC_Building (ID_DIC, NAME) VALUES (900104, '')",
                 "INSERT INTO T_DIC_Building (ID_DIC, NAME) VALUES (900105, 'Елка')",
                 "INSERT INTO T_DIC_Building (ID_DIC, NAME) VALUES (900106, NULL)",
                 "INSERT INTO T_DIC_Building (ID_DIC, NAME) VALUES (900107, X'C3')",
                 "INSERT INTO T_DIC_Building (ID_DIC, NAME) VALUES (900108, X'C4')",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900001, 227, 2, 1, "
                 "900104, 11)",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900001, 227, 2, 1, "
                 "900105, 12)",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900001, 227, 2, 1, "
                 "900106, 13)",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900001, 227, 2, 1, "
                 "900108, 14)",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900001, 227, 2, 1, "
                 "900107, 15)",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900001, 227, 2, 2, "
                 "900105, 16)",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900001, 227, 2, 2, "
                 "900103, 17)",
             })
            db.execNative(QString::fromUtf8(sql), {});

        // The statement as it ran through a record set.
        const RecordSet rs = db.query(
            QStringLiteral(
                "SELECT TT.Empty, TT.ID_SECTION, TT.ID_ROW, TT.GR3, TT.GR4, TT.GR5, TT.GR6, TT.GR7, TT.GR8, TT.GR9, "
                "TT.GR10, "
                "TT.GR11, TT.GR12, TT.GR13 "
                "FROM (SELECT ID, ID_FORM, 0 AS "
                "Empty,ID_SECTION,ID_ROW,GR3,GR4,GR5,GR6,GR7,GR8,GR9,GR10,GR11,GR12,GR13 "
                "FROM T_DATA WHERE ID_SECTION<>2 "
                "UNION ALL "
                "SELECT T_DATA.ID AS ID, T_DATA.ID_FORM AS ID_FORM, T_DIC_Building.Name AS Empty, T_DATA.ID_SECTION AS "
                "ID_SECTION, "
                "T_DATA.ID_ROW AS ID_ROW, T_DATA.GR3, T_DATA.GR4, T_DATA.GR5, T_DATA.GR6, T_DATA.GR7, T_DATA.GR8, "
                "T_DATA.GR9, T_DATA.GR10, T_DATA.GR11, T_DATA.GR12, T_DATA.GR13 "
                "FROM T_DATA INNER JOIN T_DIC_Building ON T_DATA.Dic_Val = T_DIC_Building.ID_DIC WHERE ID_SECTION=2) "
                "AS TT "
                "WHERE TT.ID=:ID AND TT.ID_FORM=:ID_FORM "
                "ORDER BY TT.ID_SECTION, TT.ID_ROW, TT.Empty;"),
            {{QStringLiteral("ID"), 900001}, {QStringLiteral("ID_FORM"), 227}});
        QVector<ControlRecord> expected;
        for (int i = 0; i < rs.count(); ++i) {
            ControlRecord r;
            r.empty = rs.valueAt(i, 0).toString();
            r.section = rs.valueAt(i, 1).toInt();
            r.row = rs.valueAt(i, 2).toInt();
            // The 11 value columns GR3 to GR13 sit at result columns 3 to 13 and go to gr[0] to
            // gr[10].
            for (int k = 0; k < 11; ++k)
                r.gr[std::size_t(k)] = rs.valueAt(i, 3 + k).toDouble();
            expected.append(r);
        }
        // The reference goes through the constructor, so both sides are sorted by the same rule
        // before their orders are compared.
        const ControlDataSet reference(expected);

        const ControlDataSet data = ControlDataSet::load(db, 900001, 227);
        QCOMPARE(order(data), order(reference));
        // 14 records: 4 outside section 2 (one in 1/1 and three in 4/3) and 10 joined building
        // rows, all of whose Dic_Val values are in the dictionary.
        QCOMPARE(data.all().size(), 14);
        for (int i = 0; i < data.all().size(); ++i)
            QCOMPARE(data.all()[i].gr, reference.all()[i].gr);
        QCOMPARE(data.find(1, 1)->col(3), 0.0); // not a number at all
        // col(6) reads gr[3], the GR6 value 2.5 stored for 1/1.
        QCOMPARE(data.find(1, 1)->col(6), 2.5);
    }
};

QTEST_GUILESS_MAIN(TestControlDataSet)
#include "tst_controldataset.moc"
