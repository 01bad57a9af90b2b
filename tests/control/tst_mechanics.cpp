/*
 * Tests the number helpers in mechanics. These cover rounding to a decimal scale with ties going
 * to even, zero without a sign, results that do not depend on the caller's floating-point rounding
 * mode, and number text with a comma and a fixed count of decimals, both returned and appended.
 * They also cover a short writer into a fixed buffer that must match number(), zero-padded row
 * numbers and appended integers. Each *_data function fills a QTest table whose column names and
 * types the matching test must fetch exactly. Tests that change the process-wide rounding mode set
 * it back to FE_TONEAREST before any QCOMPARE, so a failure cannot leave the mode changed for
 * later tests.
 */
#include "control/mechanics.h"

#include <QTest>
#include <cfenv>
#include <cmath>
#include <limits>

using namespace zorbis;

class TestMechanics : public QObject
{
    Q_OBJECT

private slots:
    // The expected values follow the stored binary value, not the decimal text. 1.25 is exact, so
    // 12.5 tenths is a true tie and goes to the even 12, giving 1.2. 12.35 is stored a little
    // below the decimal value and so gives 12.3, while 0.05 is stored a little above and gives
    // 0.1.
    void rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("scale");
        QTest::addColumn<double>("expected");
        // 1.75 is 17.5 tenths, a tie whose even neighbour is 18, so 1.8. The next row checks that
        // ties go to even for negatives too: -12.5 gives -12.
        QTest::newRow("tie 1.25 to even") << 1.25 << 10 << 1.2;
        QTest::newRow("tie 1.75 to even") << 1.75 << 10 << 1.8;
        QTest::newRow("tie -1.25 to even") << -1.25 << 10 << -1.2;
        QTest::newRow("12.35 stored below") << 12.35 << 10 << 12.3;
        QTest::newRow("0.05 stored above") << 0.05 << 10 << 0.1;
        QTest::newRow("5.05 stored below") << 5.05 << 10 << 5.0;
        QTest::newRow("0.04 is zero") << 0.04 << 10 << 0.0;
        // A scale of 100 means hundredths: 0.125 is exact, 12.5 hundredths is a tie, and the even
        // neighbour gives 0.12.
        QTest::newRow("hundredths tie 0.125") << 0.125 << 100 << 0.12;
        QTest::newRow("hundredths 0.135 stored above") << 0.135 << 100 << 0.14;
        // At scale 10 this value is 1234567890122.5 tenths, still exact in a double, so it is a
        // tie and goes to the even 1234567890122.
        QTest::newRow("large value") << 123456789012.25 << 10 << 123456789012.2;
        QTest::newRow("whole") << 7.0 << 10 << 7.0;
        QTest::newRow("negative whole") << -3.0 << 100 << -3.0;
        QTest::newRow("large whole") << 123456789012.0 << 100 << 123456789012.0;
        // 1e17 is above 2^53, where a double has no fraction bits, so the value must come back
        // unchanged.
        QTest::newRow("whole beyond the exact integers") << 1e17 << 10 << 1e17;
    }
    // The second argument counts steps per unit: 10 for tenths, 100 for hundredths.
    void rounding()
    {
        QFETCH(double, value);
        QFETCH(int, scale);
        QFETCH(double, expected);
        QCOMPARE(mechanics::rounded(value, scale), expected);
    }

    // Both rows must give a zero without its sign, either from -0.0 itself or from a small
    // negative value that rounds to zero.
    void zeroHasNoSign_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("negative zero") << -0.0;
        QTest::newRow("rounds to zero from below") << -0.04;
    }
    void zeroHasNoSign()
    {
        QFETCH(double, value);
        // signbit is used because -0.0 compares equal to 0.0 and would pass a plain QCOMPARE.
        QVERIFY(!std::signbit(mechanics::steps(value)));
    }

    // A caller that left another rounding mode set must not change results.
    void roundingIgnoresTheCallersMode()
    {
        // Under FE_UPWARD, a rounding that followed the mode would turn the tie 12.5 tenths into
        // 13. The expected 1.2 shows that rounded() keeps to ties-to-even. The mode is read back
        // to show that the caller's mode is left in place.
        std::fesetround(FE_UPWARD);
        const double r = mechanics::rounded(1.25);
        const int mode = std::fegetround();
        // The mode is restored before the comparisons so a failure cannot leave FE_UPWARD set for
        // the tests that follow.
        std::fesetround(FE_TONEAREST);
        QCOMPARE(r, 1.2);
        QCOMPARE(mode, FE_UPWARD);
    }

    // Expected text uses a comma as the decimal separator and no digit grouping, and pads to
    // exactly the given decimals. 10.06 becomes 10,1, and 5.0 with two decimals becomes 5,00. -0.0
    // and -0.04 lose their minus because they round to zero, while -0.05 at two decimals is
    // nonzero and keeps it.
    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one decimal") << 10.06 << 1 << "10,1";
        QTest::newRow("whole") << 3.5 << 1 << "3,5";
        QTest::newRow("pattern 0") << 2.1 << 0 << "2";
        QTest::newRow("pattern 0.00") << 0.34 << 2 << "0,34";
        QTest::newRow("no grouping") << 1234567.0 << 1 << "1234567,0";
        QTest::newRow("negative") << -2.5 << 1 << "-2,5";
        QTest::newRow("zero") << 0.0 << 1 << "0,0";
        QTest::newRow("negative zero") << -0.0 << 1 << "0,0";
        QTest::newRow("small negative rounds to zero") << -0.04 << 1 << "0,0";
        QTest::newRow("whole, two decimals") << 5.0 << 2 << "5,00";
        QTest::newRow("hundredths below one") << 0.05 << 2 << "0,05";
        QTest::newRow("negative hundredths") << -0.05 << 2 << "-0,05";
        QTest::newRow("negative whole") << -7.0 << 0 << "-7";
        QTest::newRow("four decimals") << 1.0625 << 4 << "1,0625";
        // 8999999999999999 is below 2^53 and still exact. 1e16 in tenths is 1e17 steps, past 2^53,
        // yet the text must still end in ,0.
        QTest::newRow("large whole") << 8999999999999999.0 << 0 << "8999999999999999";
        QTest::newRow("beyond whole steps") << 1e16 << 1 << "10000000000000000,0";
        // 0.15 is stored below 0.15, so it is not a tie and gives 0,1.
        QTest::newRow("stored below a tie") << 0.15 << 1 << "0,1";
    }
    void numberText()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(mechanics::number(value, decimals), expected);
        // Appended in place, the text is the same and what was there stays.
        QString out = QStringLiteral("x=");
        // appendNumber must add to the end of the string and keep the existing prefix.
        mechanics::appendNumber(out, value, decimals);
        QCOMPARE(out, QStringLiteral("x=") + expected);
    }

    // The short way of writing numbers must give number()'s text for every
    // value it takes on: ties, values stored just off a tie, negatives that
    // round to nothing, the largest it takes, and under every rounding mode,
    // which number() follows.
    void shortNumbersAgreeWithNumber_data()
    {
        // One row per rounding mode, because number() follows the current mode and the short
        // writer must agree with it under each one.
        QTest::addColumn<int>("mode");
        QTest::newRow("to nearest") << FE_TONEAREST;
        QTest::newRow("upward") << FE_UPWARD;
        QTest::newRow("downward") << FE_DOWNWARD;
        QTest::newRow("toward zero") << FE_TOWARDZERO;
    }
    void shortNumbersAgreeWithNumber()
    {
        QFETCH(int, mode);
        // Fixed values cover exact ties, decimals stored just off a tie (1.005, 2.675, 0.15), tiny
        // magnitudes of both signs, values near 9e15 and a sum with a binary error (0.1 + 0.2).
        QVector<double> values{0.5,   1.5,   2.5,    -2.5,    0.05,    0.15,    0.25,   0.35,          -0.04,    -0.05,
                               1.005, 2.675, 1e-300, -1e-300, 8.99e14, 8.99e15, 9.0e15, 123456789.125, 0.1 + 0.2};
        // This adds 801 values from each of six series, 4806 in all, on top of the 19 fixed ones.
        // Eighths and sixteenths are exact and hit ties at two to four decimals, k / 16.0 +
        // 0.00005 lands near ties, and thirds are never exact.
        for (int k = -400; k <= 400; ++k)
            values << k / 8.0 << k / 100.0 << k * 0.05 << k * 1.15 << k / 3.0 << k / 16.0 + 0.00005;
        // The mode is set only after the values are built, so every row tests the same inputs.
        // Computing k / 3.0 under FE_UPWARD, for instance, would give different doubles.
        std::fesetround(mode);
        QStringList differ;
        for (const double v : values) {
            for (int decimals = 0; decimals <= 4; ++decimals) {
                // The buffer has the size mechanics::kShortNumber, and writeShortNumber returns
                // how many characters it wrote.
                char16_t text[mechanics::kShortNumber];
                const int size = mechanics::writeShortNumber(text, v, decimals);
                const QString expected = mechanics::number(v, decimals);
                // Only a nonzero size is compared, so a value the short writer gives 0 for is not
                // checked. Mismatches are collected with 17 significant digits, enough to show the
                // exact double, and all of them are reported at once.
                if (size && QString(reinterpret_cast<const QChar *>(text), size) != expected)
                    differ << QStringLiteral("%1 at %2: %3").arg(v, 0, 'g', 17).arg(decimals).arg(expected);
            }
        }
        std::fesetround(FE_TONEAREST);
        QCOMPARE(differ, QStringList());
    }

    // twoDigits pads single digits with a leading zero, leaves longer numbers whole, and gives -3
    // as "-3" with no padding.
    void twoDigitRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one digit") << 5 << "05";
        QTest::newRow("zero") << 0 << "00";
        QTest::newRow("two digits") << 12 << "12";
        QTest::newRow("three digits") << 255 << "255";
        QTest::newRow("negative") << -3 << "-3";
    }
    void twoDigitRows()
    {
        QFETCH(int, row);
        QFETCH(QString, expected);
        QCOMPARE(mechanics::twoDigits(row), expected);
        QString out = QStringLiteral("r");
        mechanics::appendTwoDigits(out, row);
        QCOMPARE(out, QStringLiteral("r") + expected);
    }

    void integers()
    {
        // The minimum long long has no positive counterpart, so its digits cannot come from
        // negating it. QString::number gives the reference text for each value.
        for (const long long n : {0LL, 7LL, -7LL, 1234567890123LL, std::numeric_limits<long long>::min()}) {
            QString out;
            mechanics::appendInteger(out, n);
            QCOMPARE(out, QString::number(n));
        }
    }
};

QTEST_APPLESS_MAIN(TestMechanics)
#include "tst_mechanics.moc"
