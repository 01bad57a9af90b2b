/*
 * Tests the text an organisation's data seal is made from, and its MD5 digest. GetHash joins the
 * value texts of an organisation's filled rows; in the consolidated form it joins sums over the
 * head and its branches. MD5 turns the text into 32 upper-case hex digits. The data rows check
 * ordering, the leaving out of unfilled rows, number texts and exact summing. Further cases
 * compare the hashes written by buildOutputDocument with GetHash, and check valueText's text
 * against numtext::general.
 */
#include "db/database.h"
#include "db/numbertext.h"
#include "exchange/datahash.h"
#include "exchange/organisations.h"
#include "exchange/outputfile.h"
#include "exchange/valuetext.h"
#include "fixture.h"
#include "testfolder.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

using namespace zorbis;
using namespace zorbis::test;

namespace {

// Pads a row's text: each row has eleven columns, so a row with k values written ends with 11 - k
// zeros.
QString zeros(int n) { return QString(n, QLatin1Char('0')); }

} // namespace

class TestDataHash : public QObject
{
    Q_OBJECT

private slots:
    // Head 100 with branches 101 and 102; 200 is another head organisation.
    void dataText_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("inst");
        QTest::addColumn<bool>("consolidated");
        QTest::addColumn<QString>("expected");

        // Worked: 1 and 2.5 give "1" and "2,5" with a comma as decimal separator, joined with
        // nothing between them, then nine zeros for the remaining columns: 12,5000000000.
        QTest::newRow("worked example") << QStringList{"100 1 1 0: 1 2.5"} << 100 << false << "12,5" + zeros(9);
        QTest::newRow("no rows") << QStringList{} << 100 << false << "";
        // A row whose values are all zero adds nothing to the text.
        QTest::newRow("row of zeros is no row") << QStringList{"100 1 1 0: 0 0 0"} << 100 << false << "";
        // Rows whose values sum to zero or less are left out: -1 + 1 = 0 and -5 are dropped, and
        // only 7 stays.
        QTest::newRow("non-positive sums left out")
            << QStringList{"100 1 1 0: -1 1", "100 1 2 0: -5", "100 1 3 0: 7"} << 100 << false << "7" + zeros(10);
        // The order is section, then row, then building: 1.1.0, 1.2.0, 2.1.3, 2.1.7.
        QTest::newRow("ordered by section, row, building")
            << QStringList{"100 2 1 7: 3", "100 1 2 0: 2", "100 2 1 3: 4", "100 1 1 0: 1"} << 100 << false
            << "1" + zeros(10) + "2" + zeros(10) + "4" + zeros(10) + "3" + zeros(10);
        // Branch 101's row and the row with 228 as its fifth field are not counted for 100.
        QTest::newRow("own rows only") << QStringList{"100 1 1 0: 1", "101 1 1 0: 2", "100 1 2 0 228: 3"} << 100
                                       << false << "1" + zeros(10);
        // 1e15 and 1e-6 are written with a capital E, while 1000000 keeps all its digits; seven
        // values leave four zeros.
        QTest::newRow("number texts") << QStringList{"100 1 1 0: 1234.5 1000000 0.5 1e15 0.000001 -0.5 12"} << 100
                                      << false
                                      << "1234,5"
                                         "1000000"
                                         "0,5"
                                         "1E15"
                                         "1E-6"
                                         "-0,5"
                                         "12" +
                                             zeros(4);
        // This and the next row both give "123" followed by nine zeros, because the texts are
        // joined without separators.
        QTest::newRow("no separators: 1 and 23") << QStringList{"100 1 1 0: 1 23"} << 100 << false << "123" + zeros(9);
        QTest::newRow("no separators: 12 and 3") << QStringList{"100 1 1 0: 12 3"} << 100 << false << "123" + zeros(9);

        // For 100, row 1.1.0 sums to 1 + 10 + 0.5 = 11.5 with 2 in the second column, and rows
        // 2.1.3 and 2.1.7 each come from one branch; 200 belongs to another head.
        QTest::newRow("consolidated sums per section, row, building")
            << QStringList{"100 1 1 0: 1 2", "101 1 1 0: 10", "102 1 1 0: 0.5",
                           "101 2 1 7: 1",   "102 2 1 3: 2",  "200 1 1 0: 1000"}
            << 100 << true
            << "11,5"
               "2" +
                   zeros(9) + "2" + zeros(10) + "1" + zeros(10);
        // In doubles 0.1 + 0.2 is 0.30000000000000004, yet the text must be "0,3".
        QTest::newRow("consolidated double sum 0.1 + 0.2")
            << QStringList{"100 1 1 0: 0.1", "101 1 1 0: 0.2"} << 100 << true << "0,3" + zeros(10);
        // Branch 101's row sums to -4 and is dropped before summing; were it counted, the first
        // column would be 0 and the second 1 instead of 5.
        QTest::newRow("consolidated leaves out unfilled rows before summing")
            << QStringList{"100 1 1 0: 5", "101 1 1 0: -5 1", "102 1 2 0: 0"} << 100 << true << "5" + zeros(10);
        // 101 has no branches, and its own row does not appear in its consolidated text either, so
        // the text is empty.
        QTest::newRow("consolidated of a branch covers its own branches: none")
            << QStringList{"101 1 1 0: 1"} << 101 << true << "";
        QTest::newRow("consolidated without rows") << QStringList{} << 100 << true << "";
    }
    void dataText()
    {
        QFETCH(QStringList, rows);
        QFETCH(int, inst);
        QFETCH(bool, consolidated);
        QFETCH(QString, expected);

        TestFolder folder;
        Database db(folder.folder().database());
        addOrganisation(db, 100, 100);
        addOrganisation(db, 101, 100);
        addOrganisation(db, 102, 100);
        addOrganisation(db, 200, 200);
        addRows(db, rows);

        QCOMPARE(GetHash(db, inst, consolidated), expected);
    }

    // A consolidated sum is the exact sum rounded once: the rows' order in
    // the table (a branch's rows deleted and stored again, a merge) must
    // not change the seal. Added in turn, these orders give ...428 or ...429.
    void consolidatedSumsDoNotDependOnTheRowOrder_data()
    {
        QTest::addColumn<QStringList>("rows");
        // The exact sum is 68383366.48714285, which written to fifteen significant digits gives
        // the expected 68383366,4871429 whatever order the rows take.
        const QString a = QStringLiteral("100 1 1 0: 39670623.28571428"),
                      b = QStringLiteral("101 1 1 0: 28712737.57142857"), c = QStringLiteral("102 1 1 0: 5.63");
        QTest::newRow("head, branch, branch") << QStringList{a, b, c};
        QTest::newRow("small value in the middle") << QStringList{a, c, b};
        QTest::newRow("branch, head, branch") << QStringList{b, a, c};
        QTest::newRow("small value first") << QStringList{c, b, a};
    }
    void consolidatedSumsDoNotDependOnTheRowOrder()
    {
        QFETCH(QStringList, rows);
        TestFolder folder;
        Database db(folder.folder().database());
        addOrganisation(db, 100, 100);
        addOrganisation(db, 101, 100);
        addOrganisation(db, 102, 100);
        addRows(db, rows);
        QCOMPARE(GetHash(db, 100, true), "68383366,4871429" + zeros(10));
    }

    // The full output file takes each organisation's hash from the rows it
    // reads for the document rather than from the hash statement; the two
    // must agree for every organisation, whatever its rows hold. The small
    // form writes only GR3..GR8 and no section 9, while the hash covers all
    // eleven columns and every section.
    void documentHashesAreTheStatementHashes_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("filled, zero and negative rows")
            << QStringList{"100 1 1 0: 1 2.5",
                           "100 1 2 0: 0",
                           "100 1 3 0: -1 -2 0.5",
                           "100 1 4 0: 1 -1",
                           "100 1 5 0: 0 0 0 0 0 0 0 0 0 0 3",
                           "100 2 1 7: 1 2 1980 2005 1 0 9 9",
                           "100 2 1 3: 2 1 1975",
                           "100 9 1 0: 4",
                           "101 1 1 0: 0.1 0.2",
                           "101 1 2 0 228: 9",
                           "101 1 3 0: -0.5 0.25 1e15",
                           "102 1 1 0: 5 -5 -1",
                           "102 2 2 1: 7",
                           "200 1 1 0: 0.000001",
                           "200 3 1 0: 1234.5 1000000 99999999999.99 0 0 0 0 0 0 0 1"};
        QTest::newRow("last row of a section unfilled; organisations without a filled row") << QStringList{
            "100 1 1 0: 3", "100 1 2 0: 0 0 -1", "100 2 1 1: -3 3 1", "101 2 1 1: 0 0 0 0 0 0 0 0 0 0 -1",
            "101 2 1 2: 8", "102 1 1 0: 0",      "200 1 1 0 228: 5"};
    }
    void documentHashesAreTheStatementHashes()
    {
        QFETCH(QStringList, rows);
        TestFolder folder;
        Database db(folder.folder().database());
        // The small form writes different columns than the hash covers, which this comparison
        // needs.
        useSmallForm(db);
        addOrganisation(db, 100, 100);
        addOrganisation(db, 101, 100);
        addOrganisation(db, 102, 100);
        addOrganisation(db, 200, 200);
        addRows(db, rows);

        OutputDocument doc;
        doc.reportName = QStringLiteral("test");
        doc.written = QDateTime(QDate(2019, 1, 15), QTime(9, 5, 7));
        doc.headId = 100;
        const QByteArray xml = buildOutputDocument(db, doc);

        // Captures each Institution element's ID and the first Hash after it; the lazy .*? keeps a
        // match inside one organisation, and the hash must be 32 upper-case hex digits.
        static const QRegularExpression institution(
            QStringLiteral("<Institution>\\s*<ID>(\\d+)</ID>.*?<Hash>([0-9A-F]{32})</Hash>"),
            QRegularExpression::DotMatchesEverythingOption);
        QStringList written;
        for (auto m = institution.globalMatch(QString::fromLatin1(xml)); m.hasNext();) {
            const auto match = m.next();
            const int id = match.captured(1).toInt();
            written << match.captured(1);
            // The written hash must equal the MD5 of that organisation's non-consolidated text.
            QCOMPARE(match.captured(2), MD5(GetHash(db, id, false)));
        }
        // The organisations written, found from the same read, are those
        // with a filled row, as the pre-output checks and the branch file
        // find them.
        QStringList expected;
        for (const int id : organisationsWithData(db))
            expected << QString::number(id);
        QCOMPARE(written, expected);
        // Head 100's consolidated hash is the last element of the Service block, followed by CR LF
        // and two spaces before the closing tag.
        QVERIFY(xml.contains("<Hash>" + MD5(GetHash(db, 100, true)).toLatin1() + "</Hash>\r\n  </Service>"));

        for (const int id : {100, 101, 102, 200}) {
            OutputDocument branch = doc;
            branch.full = false;
            branch.chosenId = id;
            // Chosen alone with full off, an organisation appears in the document only when
            // organisationsWithData for its ID returns exactly that ID.
            const bool withData = organisationsWithData(db, id) == QVector<int>{id};
            QCOMPARE(buildOutputDocument(db, branch).contains("INSTITUTION_ID=\"" + QByteArray::number(id) + '"'),
                     withData);
        }
    }

    // The shortcuts for whole numbers and one or two decimals must give the
    // general form's text exactly, or hashes would differ from other copies'.
    void valueTextIsTheGeneralForm_data()
    {
        QTest::addColumn<double>("value");
        // Values cover zero and its sign, the edges of fifteen digits, one and two decimals, and
        // doubles lying just off the decimal they are written as.
        const QList<QPair<const char *, double>> values{{"zero", 0.0},
                                                        {"negative zero", -0.0},
                                                        {"one", 1},
                                                        {"minus one", -1},
                                                        {"largest 15 digits", 999999999999999.0},
                                                        {"1e15", 1e15},
                                                        {"minus 1e15", -1e15},
                                                        {"beyond 15 digits", 123456789012345678.0},
                                                        {"tenth", 0.1},
                                                        {"hundredth", 0.01},
                                                        {"below a hundredth", 0.009},
                                                        {"minus a half", -0.5},
                                                        {"0.1 + 0.2", 0.1 + 0.2},
                                                        {"1.005", 1.005},
                                                        {"money", 12345678.91},
                                                        {"large money", 99999999999.99},
                                                        {"1e11 + 0.5", 1e11 + 0.5},
                                                        {"third", 1.0 / 3},
                                                        {"1e-6", 1e-6},
                                                        {"2.50", 2.5},
                                                        {"1.10", 1.1},
                                                        // Times 100 these miss the whole number by a hair, either side.
                                                        {"0.07", 0.07},
                                                        {"1.15", 1.15},
                                                        {"-4.35", -4.35},
                                                        {"1234567.89", 1234567.89},
                                                        {"0.57", 0.57}};
        for (const auto &[name, v] : values)
            QTest::newRow(name) << v;
    }
    void valueTextIsTheGeneralForm()
    {
        QFETCH(double, value);
        // valueText returns Latin-1 bytes, so they are turned into a QString before the
        // comparison.
        QCOMPARE(QString::fromLatin1(valueText(value)), numtext::general(value));
    }

    void valueTextIsTheGeneralFormForManyValues()
    {
        // The fixed seed gives the same 200000 values on each run, so a failure repeats.
        QRandomGenerator gen(227);
        for (int i = 0; i < 200000; ++i) {
            // n runs from -1000000 up to about 2e9, or up to about 2e12 for every seventh i, which
            // is multiplied by 1000.
            const qint64 n = qint64(gen.bounded(2000000000)) * (i % 7 == 0 ? 1000 : 1) - 1000000;
            // scale is 10 to the power -k, with k from 0 to 4, giving zero to four decimals.
            const double scale = std::pow(10.0, -int(gen.bounded(5)));
            const double value = double(n) * scale;
            const QString fast = QString::fromLatin1(valueText(value));
            const QString general = numtext::general(value);
            // The first mismatch stops the test, printing the value with 17 significant digits,
            // enough to tell any two doubles apart.
            if (fast != general)
                QFAIL(qPrintable(QStringLiteral("%1: %2 instead of %3").arg(value, 0, 'g', 17).arg(fast, general)));
        }
    }

    void digest_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty text") << ""
                                    << "D41D8CD98F00B204E9800998ECF8427E";
        // The text is that of the worked example in dataText.
        QTest::newRow("worked example") << "12,5" + zeros(9) << "5CB2ECE48B8E7E060C9402AD12A990D8";
    }
    void digest()
    {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        QCOMPARE(MD5(text), digest);
    }
};

// Runs the cases without a GUI application; the moc include supplies the Q_OBJECT code for this
// file's class.
QTEST_GUILESS_MAIN(TestDataHash)
#include "tst_datahash.moc"
