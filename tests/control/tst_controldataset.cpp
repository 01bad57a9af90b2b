#include "control/controldataset.h"
#include "db/database.h"
#include "testfolder.h"

#include <QTest>

using namespace zorbis;
using zorbis::test::TestFolder;

namespace {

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
        const ControlDataSet data({record(3, 2, 1), record(2, 2, 1, QStringLiteral("Общежитие")),
                                   record(2, 1, 1, QStringLiteral("Корпус Б")), record(1, 1, 1),
                                   record(2, 1, 1, QStringLiteral("корпус а"))});
        // Case does not decide the order of names, as in the desktop engine.
        QCOMPARE(order(data), (QStringList{"1/1/0", "2/1/корпус а", "2/1/Корпус Б", "2/2/Общежитие", "3/2/0"}));
    }

    void findTakesTheFirstMatch()
    {
        const ControlDataSet data({record(5, 1, 7), record(5, 1, 8), record(2, 1, 1, QStringLiteral("Б")),
                                   record(2, 1, 2, QStringLiteral("А"))});
        QCOMPARE(data.find(5, 1)->col(3), 7.0);
        QCOMPARE(data.find(2, 1)->empty, QStringLiteral("А"));
        QVERIFY(data.find(5, 2) == nullptr);
        QVERIFY(data.find(6, 1) == nullptr);
        QCOMPARE(data.records(2).size(), 2);
        QCOMPARE(data.records(2).first()->empty, QStringLiteral("А"));
        QVERIFY(data.records(4).isEmpty());
    }

    void loadsOneOrganisationAndForm()
    {
        TestFolder folder;
        Database db(folder.folder().database());
        for (const char *sql : {
                 "INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (900001, 900001, \"Голова\")",
                 "INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (900002, 900001, \"Филиал\")",
                 "INSERT INTO T_DIC_Building (ID_DIC, NAME) VALUES (900101, \"Б корпус\")",
                 "INSERT INTO T_DIC_Building (ID_DIC, NAME) VALUES (900102, \"А корпус\")",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900001, 227, 3, 2, 0, 2)",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3, GR13) VALUES (900001, 227, 1, 1, 0, 1.5, 7)",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900001, 227, 2, 2, 900101, 1)",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900001, 227, 2, 1, 900101, 2)",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900001, 227, 2, 1, 900102, 1)",
                 // a building without a dictionary entry is not in the data set
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900001, 227, 2, 1, 999999, 1)",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900002, 227, 1, 1, 0, 9)",
                 "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (900001, 228, 1, 2, 0, 9)",
             })
            db.exec(QString::fromUtf8(sql));

        const ControlDataSet data = ControlDataSet::load(db, 900001, 227);
        QCOMPARE(order(data), (QStringList{"1/1/0", "2/1/А корпус", "2/1/Б корпус", "2/2/Б корпус", "3/2/0"}));
        QCOMPARE(data.find(1, 1)->col(3), 1.5);
        QCOMPARE(data.find(1, 1)->col(13), 7.0);
        QCOMPARE(data.find(2, 1)->col(3), 1.0);

        QVERIFY(ControlDataSet::load(db, 900003, 227).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestControlDataSet)
#include "tst_controldataset.moc"
