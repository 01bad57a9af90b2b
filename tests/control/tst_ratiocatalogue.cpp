// The list of control ratios that the filling instructions show beside each
// section: it must name every finding the control can write, and only
// where the ratio applies.
#include "control/ratiocatalogue.h"
#include "control/rules.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using namespace zorbis;

// Checks rules::ratioNames against chosen cases per section, and against the names
// rules::checkSection actually writes.
class TestRatioCatalogue : public QObject
{
    Q_OBJECT

private slots:
    // Sections are numbered 1 to 18 in order: 1 is 1.1, 2 is 1.2, 8 is 2.3, 17 is 3.4.2 and 18 is
    // 3.5.
    void listedWhereTheRatioApplies_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("listed");
        // Names must match exactly, including the double space after ">=".
        QTest::newRow("1.1 row loop filled in") << 1 << "Графа 3 строка 03 >=  Графа 4 строка 03" << true;
        QTest::newRow("1.1 column loop filled in")
            << 1 << "Строка 01 графа 3 = Сумме строк (02+03+07+08+09) графы 3" << true;
        QTest::newRow("1.1 rule only for column 3")
            << 1 << "Строка 01 графа 4 = Сумме строк (02+03+07+08+09) графы 4" << false;
        QTest::newRow("1.2 academic buildings' Wi-Fi codes")
            << 2 << "Графа 8 строка 01 (наименование здания) - проставляется код от 1 до 6" << true;
        QTest::newRow("1.2 dormitories have their own codes")
            << 2 << "Графа 8 строка 02 (наименование здания) - проставляется код от 1 до 6" << false;
        QTest::newRow("1.2 repair year, guarded by the values")
            << 2 << "Графа 6 строка 02 (наименование здания) <=  Графа 7 строка 02 (наименование здания)" << true;
        QTest::newRow("2.3 with Internet access") << 8 << "Графа 3 строка 02 - проставляется код от 1 до 8" << true;
        QTest::newRow("2.3 without Internet access")
            << 8 << "Графа 3 строка 04 - должен быть проставлен код 0, т.к. Раздел 2.1 строка 05 графа 03 = 0" << true;
        QTest::newRow("3.5 head organisation's ratios")
            << 18 << "Раздел 3.1 графа 9 строка 01 = 0 тогда и только тогда, когда Раздел 3.5 графа 6 строка 08 = 0"
            << true;
        QTest::newRow("3.4.2 shares the row loop of 3.4.1")
            << 17 << "Графа 3 строка 01 >=  Сумме граф (5+7+9+11) строки 01" << true;
    }
    void listedWhereTheRatioApplies()
    {
        QFETCH(int, section);
        QFETCH(QString, name);
        QFETCH(bool, listed);
        // contains compares whole strings, so a near miss in spacing or wording counts as not
        // listed.
        QCOMPARE(rules::ratioNames(section).contains(name), listed);
    }

    // Random data sets trip many ratios; every Name the control writes must
    // be one the list shows for that section.
    void listNamesEveryFinding()
    {
        // The fixed seed makes every run draw the same data sets, so a failure reproduces.
        QRandomGenerator random(227);
        // Zero appears twice, so about one value in six is 0.
        const double values[] = {0, 0, 1, 2, 3, 5, 8, 0.5, 12.25, 100, 1600, 2019};
        QSet<QString> seen;
        for (int round = 0; round < 300; ++round) {
            QVector<ControlRecord> records;
            // Section 1.2 has two rows, academic buildings and dormitories, and every other
            // section is filled to row 27.
            for (int section = 1; section <= 18; ++section)
                for (int row = 1; row <= (section == 2 ? 2 : 27); ++row) { // 1.2: academic buildings, dormitories
                    // About one row in five is left out.
                    if (random.bounded(5) == 0)
                        continue; // absent rows take their own paths
                    ControlRecord rec;
                    rec.section = section;
                    rec.row = row;
                    // Section 1.2 rows carry a building name in empty, other sections "0", the
                    // shape the control data set query gives.
                    rec.empty = section == 2 ? QStringLiteral("наименование здания") : QStringLiteral("0");
                    for (double &v : rec.gr)
                        v = values[random.bounded(int(std::size(values)))];
                    records << rec;
                }
            const ControlDataSet data(records);
            for (int section = 1; section <= 18; ++section) {
                ListProtocol out;
                // Runs the control for one section of form 227 and collects its findings in out.
                rules::checkSection({data, 1, 227, section, 1, out});
                const QStringList listed = rules::ratioNames(section);
                for (const ProtocolEntry &e : out.entries) {
                    QVERIFY2(listed.contains(e.name),
                             qPrintable(QStringLiteral("section %1: %2").arg(section).arg(e.name)));
                    // The key joins the section number to the name, so one name found in two
                    // sections counts twice.
                    seen.insert(QString::number(section) + e.name);
                }
            }
        }
        // More than 500 distinct section and name pairs over 300 rounds shows that the check above
        // actually compared many findings.
        QVERIFY2(seen.size() > 500, "the data sets trip too few ratios to show anything");
    }
};

// The test runs with a core application only, no GUI.
QTEST_GUILESS_MAIN(TestRatioCatalogue)
#include "tst_ratiocatalogue.moc"
