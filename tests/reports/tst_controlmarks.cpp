// The marks the grids show while the user types: found where the protocol
// finds its entries, and made from the same run as "Протокол контроля".
#include "app/core/startup.h"
#include "control/controlrun.h"
#include "control/livecontrol.h"
#include "db/database.h"
#include "reports/controlmarks.h"
#include "reports/protocolreport.h"
#include "testfolder.h"

#include <QFile>
#include <QTest>
#include <algorithm>

using namespace zorbis;
using zorbis::test::TestFolder;

namespace {

// Sets column GR<column> of organisation 1's record for the section and row. Exactly one record
// must change, so a missing T_DATA row is reported as a failure instead of passing unnoticed.
void setValue(Database &db, int section, int row, int column, double value)
{
    const int changed = db.execute(
        QStringLiteral("UPDATE T_DATA SET GR%1=:V WHERE ID=1 AND ID_FORM=227 AND ID_SECTION=:S AND ID_ROW=:R")
            .arg(column),
        {{QStringLiteral("V"), value}, {QStringLiteral("S"), section}, {QStringLiteral("R"), row}});
    QCOMPARE(changed, 1);
}

// Joins the four parts with "|": key(1, 3, 3, "x") is "1|3|3|x". Expected and actual marks can
// then be sorted and compared as plain strings.
QString key(int section, int row, int column, const QString &name)
{
    return QStringLiteral("%1|%2|%3|%4").arg(section).arg(row).arg(column).arg(name);
}

} // namespace

class TestControlMarks : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives an error record's section, STRK and rule name, and the cell the mark should
    // show. Row 0 means no cell, and column 0 means the row's number cell.
    void shownCell_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("strk");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");

        QTest::newRow("row rule at its column") << 1 << 3 << "Графа 3 строка 03 >=  Графа 4 строка 03" << 3 << 3;
        QTest::newRow("row rule without column: number cell") << 4 << 2 << "Строка 02 заполнена неверно" << 2 << 0;
        QTest::newRow("fixed rows: the first row named")
            << 1 << 0 << "Строка 01 графа 3 = Сумме строк (02+03+07+08+09) графы 3" << 1 << 3;
        QTest::newRow("column first, then the row") << 1 << 0 << "Графа 4 строка 05 >= Графа 4 строка 06" << 5 << 4;
        QTest::newRow("another section named first")
            << 18 << 0
            << "Раздел 3.1 графа (5+6) строка 01 = 0 тогда и только тогда, когда Раздел 3.5 графа 6 строка 05 = 0" << 5
            << 6;
        QTest::newRow("own section named first")
            << 18 << 0 << "Раздел 3.5 строка 06 графа 4 >= Раздел 1.4 строка 01 графа 5" << 6 << 4;
        QTest::newRow("another section named after") << 8 << 0
                                                     << "Графа 3 строка 02 - должен быть проставлен код 0, т.к. "
                                                        "Раздел 2.1 строка 05 графа 03 = 0"
                                                     << 2 << 3;
        QTest::newRow("Latin C in the row word") << 14 << 0 << "Cтрока 17 >= строка 18" << 17 << 0;
        QTest::newRow("requisites: no cell") << 0 << 1 << "Код ИНН" << 0 << 0;
        QTest::newRow("no row named: no cell") << 1 << 0 << "Сумма строк графы 12 > 0" << 0 << 0;
    }
    void shownCell()
    {
        QFETCH(int, section);
        QFETCH(int, strk);
        QFETCH(QString, name);
        QFETCH(int, row);
        QFETCH(int, column);
        const ControlMark mark = markOf({1, 227, section, strk, name, QStringLiteral("1 >= 2")});
        // The cell is worked out from the rule text and STRK alone.
        QCOMPARE(zorbis::shownCell(mark), qMakePair(row, column));
        const ControlMarks marks({{1, 227, section, strk, name, QStringLiteral("1 >= 2")}});
        QCOMPARE(marks.count(), 1);
        // The cell counts as marked only when a row was found. For row 0, cell (section, 0,
        // column) must stay unmarked.
        QCOMPARE(marks.isMarked(section, row, column), row != 0);
    }

    // Broken demo values in several sections and the requisites: the marks
    // of the run in memory are the protocol's entries, where its double
    // click finds them, and the protocol itself stays as it was.
    void marksFollowTheProtocol()
    {
        TestFolder tf;
        // The demo folder holds valid data. Each setValue below breaks the rules named in its
        // comment, and an INN of '123' breaks the requisites check.
        tf.makeDemo();
        Database db(tf.folder().database());
        setValue(db, 1, 3, 4, 25.0);  // 1.1: column 4 above column 3 in row 03, and row 01's sum
        setValue(db, 3, 4, 5, 900);   // 1.3: row 04 above row 03 in column 5
        setValue(db, 9, 1, 3, 5);     // 2.4: no yes/no code
        setValue(db, 6, 2, 4, 900);   // 2.1: row 02 above row 01
        setValue(db, 13, 1, 5, 77.7); // 3.1: a sum and the 3.5 comparison
        db.execute(QStringLiteral("UPDATE T_INSTITUTION SET INN='123' WHERE ID=1"));

        // One entry from an earlier run is planted, so any write by the in-memory run would change
        // the protocol's count.
        db.execute(QStringLiteral("DELETE FROM T_ERROR"));
        db.execute(QStringLiteral("INSERT INTO T_ERROR (ID, Form_ID, Section_ID, STRK, Name, ERR) "
                                  "VALUES (5, 227, 1, 1, 'earlier run', '')"));
        const ControlMarks marks(controlInMemory(db, 1, 1));
        QCOMPARE(readProtocol(db).size(), 1); // nothing written by the run in memory

        RecordingUserInterface ui;
        QCOMPARE(runControl(db, 1, 1, ui), ControlRunResult::Done);
        // The protocol is read back after the real run. Its locations and the rows of its
        // T_Control data set run in parallel, so index i in one belongs to index i in the other.
        const ProtocolReport protocol = ProtocolReport::read(db, tf.file(QStringLiteral("RezultProverka.html")), 1);
        const QVector<ReportValues::Row> rows = protocol.report().values().dataSet(QStringLiteral("T_Control"));
        QStringList expected;
        for (int i = 0; i < protocol.locations().size(); ++i) {
            const ProtocolLocation &at = protocol.locations()[i];
            expected << key(at.section, at.row, at.column, rows[i].value(QStringLiteral("err_name")).toString());
        }
        QStringList got;
        QSet<int> sections;
        for (const ControlMark &m : marks.marks()) {
            got << key(m.section, m.row, m.column, m.name);
            sections.insert(m.section);
        }
        // Sorting makes the comparison independent of order; duplicates still have to match one
        // for one.
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        QCOMPARE(got, expected);
        // At least five distinct sections must be marked. The full list is printed on failure.
        QVERIFY2(sections.size() >= 5, qPrintable(got.join(QLatin1Char('\n'))));
        // The mark count equals the number of entries the real run left. The planted earlier entry
        // must therefore not remain beside them.
        QCOMPARE(marks.count(), int(readProtocol(db).size()));

        // The cells a user sees marked.
        QVERIFY(marks.isMarked(1, 3, 3)); // "Графа 3 строка 03 >= Графа 4 строка 03"
        // The value broken was in row 04, yet the mark sits at row 03, the first row the rule
        // names.
        QVERIFY(marks.isMarked(3, 3, 5)); // "Графа 5 строка 03 >= графа 5 строка 04", a fixed-row rule
        QVERIFY(!marks.isMarked(1, 2, 3));
    }

    void organisationWithoutDataHasItsRequisitesOnly()
    {
        TestFolder tf;
        tf.makeDemo();
        Database db(tf.folder().database());
        db.execute(QStringLiteral("UPDATE T_INSTITUTION SET INN=NULL WHERE ID=3"));
        // INN is cleared so organisation 3, which has no data, still yields requisite entries.
        const QVector<ProtocolEntry> entries = controlInMemory(db, 3, 1);
        RecordingUserInterface ui;
        QCOMPARE(runControl(db, 3, 1, ui), ControlRunResult::NoData);
        // The real run reports NoData yet writes the same entries, in the same order, as the
        // in-memory run returned.
        QCOMPARE(entries, readProtocol(db));
    }
};

QTEST_MAIN(TestControlMarks)
#include "tst_controlmarks.moc"
