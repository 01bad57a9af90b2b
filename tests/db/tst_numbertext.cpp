/*
 * Qt Test cases for numtext's conversions between doubles and comma-decimal text, its format
 * strings and date forms, and for cp1251 round trips. Most checks come in pairs: a *_data slot
 * declares columns and rows, and the matching slot fetches each row and compares the result of one
 * call. fixedAgreesWithPrintf instead checks numtext::fixed against snprintf over many random
 * values, and dates and codePage compare fixed examples.
 */
#include "db/cp1251.h"
#include "db/numbertext.h"

#include <QRegularExpression>
#include <QTest>
#include <cstdio>
#include <random>

using namespace zorbis;

// Q_OBJECT and private slots let QTest find each slot through moc and run it as a test, in
// declaration order.
class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    void general_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("fraction") << 1234.5 << "1234,5";
        QTest::newRow("whole") << 12.0 << "12";
        QTest::newRow("half") << 0.5 << "0,5";
        // 0.1 + 0.2 is not exactly 0.3 as a double, so this row shows that general rounds away the
        // binary noise instead of printing every digit.
        QTest::newRow("rounding noise") << (0.1 + 0.2) << "0,3";
        QTest::newRow("million, no grouping") << 1000000.0 << "1000000";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("negative") << -2.25 << "-2,25";
        // Fixed notation holds up to fifteen integer digits, and 1e15 switches to scientific,
        // written with a capital E and no plus sign.
        QTest::newRow("fifteen digits") << 123456789012345.0 << "123456789012345";
        QTest::newRow("1e15 scientific") << 1e15 << "1E15";
        QTest::newRow("large scientific") << 123456789012345678.0 << "1,23456789012346E17";
        QTest::newRow("smallest fixed") << 1e-5 << "0,00001";
        QTest::newRow("below 1e-5 scientific") << 1e-6 << "1E-6";
        // Rounding to fifteen significant digits turns this value into 1e-5, so the rounded value
        // decides between fixed and scientific; the row two lines down has one nine fewer and
        // stays below.
        QTest::newRow("rounds up to 1e-5") << 9.999999999999999e-06 << "0,00001";
        QTest::newRow("negative, rounds up to 1e-5") << -9.999999999999999e-06 << "-0,00001";
        QTest::newRow("just below 1e-5 stays scientific") << 9.99999999999999e-06 << "9,99999999999999E-6";
        QTest::newRow("fifteen significant") << 2.0 / 3.0 << "0,666666666666667";
        QTest::newRow("rounds up to 1e15") << 999999999999999.9 << "1E15";
    }
    void general()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(numtext::general(value), text);
    }

    void fixed_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("one decimal") << 12.0 << 1 << "12,0";
        QTest::newRow("none") << 3.4 << 0 << "3";
        QTest::newRow("two") << 2.5 << 2 << "2,50";
        // The exact binary tie -1.25 is expected to give -1,2, not -1,3.
        QTest::newRow("negative") << -1.25 << 1 << "-1,2";
        // A negative value that rounds to zero loses its minus sign.
        QTest::newRow("negative rounds to zero") << -0.01 << 1 << "0,0";
        QTest::newRow("no grouping") << 1234567.0 << 0 << "1234567";
    }
    void fixed()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(numtext::fixed(value, decimals), text);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "1,5" << true << 1.5;
        QTest::newRow("dot") << "1.5" << true << 1.5;
        QTest::newRow("whole") << "42" << true << 42.0;
        QTest::newRow("leading comma") << ",5" << true << 0.5;
        // The exponent form that general writes for large values must parse back.
        QTest::newRow("exponent of a file") << "1E15" << true << 1e15;
        QTest::newRow("two commas") << "1,2,3" << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        // Space grouping is rejected, and general and fixed never write it.
        QTest::newRow("grouping") << "1 000" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const auto v = numtext::parse(text);
        QCOMPARE(v.has_value(), ok);
        if (ok)
            QCOMPARE(*v, value);
    }

    // The shortcut for values that need no rounding writes what printf writes.
    void fixedAgreesWithPrintf()
    {
        // The fixed seed makes every run draw the same values, so a failure can be reproduced.
        std::mt19937_64 rng(227);
        std::uniform_int_distribution<int> cents(-2000000, 2000000);
        std::uniform_real_distribution<double> any(-1e7, 1e7);
        static const QRegularExpression negativeZero(QStringLiteral("^-0(,0*)?$"));
        for (int i = 0; i < 50000; ++i) {
            // Odd iterations give values with two decimals, and even ones give arbitrary doubles,
            // so both values that need no rounding and values that do are compared.
            const double v = (i % 2) ? cents(rng) / 100.0 : any(rng);
            for (int d = 0; d <= 3; ++d) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.*f", d, v);
                QString expected = QString::fromLatin1(buf).replace(QLatin1Char('.'), QLatin1Char(','));
                // printf writes "-0,0" for values such as -0.01 with one decimal, but fixed drops
                // that sign, so the expected text drops it too.
                if (negativeZero.match(expected).hasMatch())
                    expected.remove(0, 1);
                // The first mismatch ends the test, and the value is printed with 17 significant
                // digits so the exact double can be rebuilt.
                if (numtext::fixed(v, d) != expected)
                    QFAIL(qPrintable(QStringLiteral("%1 with %2 decimals: %3, not %4")
                                         .arg(v, 0, 'g', 17)
                                         .arg(d)
                                         .arg(numtext::fixed(v, d), expected)));
            }
        }
    }

    void formatDecimals_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("decimals");
        // An empty format gives -1; the formatted rows show that such a format falls back to
        // general output.
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("whole") << "0" << 0;
        QTest::newRow("one") << "0.0" << 1;
        QTest::newRow("two") << "0.00" << 2;
        // Each '#' counts as a decimal place, so "0.##" gives 2 even though its digits are
        // optional.
        QTest::newRow("optional") << "0.##" << 2;
    }
    void formatDecimals()
    {
        QFETCH(QString, format);
        QFETCH(int, decimals);
        QCOMPARE(numtext::formatDecimals(format), decimals);
    }

    void formatted_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("no format") << 2.5 << ""
                                   << "2,5";
        QTest::newRow("whole") << 2.5 << "0"
                               << "2";
        QTest::newRow("fixed decimals") << 125.0 << "0.00"
                                        << "125,00";
        // Optional places drop trailing zeros, and the comma goes too when no decimals remain.
        QTest::newRow("optional, whole") << 125.0 << "0.##"
                                         << "125";
        QTest::newRow("optional, one") << 2.5 << "0.##"
                                       << "2,5";
        QTest::newRow("optional, two") << 2.25 << "0.##"
                                       << "2,25";
        QTest::newRow("one required, one optional") << 3.0 << "0.0#"
                                                    << "3,0";
    }
    void formatted()
    {
        QFETCH(double, value);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(numtext::formatted(value, format), text);
    }

    // Dates are written in the Russian forms whatever the locale says.
    void dates()
    {
        // dateWithTime leaves out the time when it is exactly midnight.
        const QDateTime midnight(QDate(2019, 3, 5), QTime(0, 0));
        const QDateTime afternoon(QDate(2019, 3, 5), QTime(14, 7, 9));
        QCOMPARE(numtext::dateWithTime(midnight), QStringLiteral("05.03.2019"));
        QCOMPARE(numtext::dateWithTime(afternoon), QStringLiteral("05.03.2019 14:07:09"));
        // dateTime always writes the time, with the hour unpadded.
        QCOMPARE(numtext::dateTime(QDateTime(QDate(2019, 3, 5), QTime(9, 1, 2))), QStringLiteral("05.03.2019 9:01:02"));
        // parseDateTime accepts an ISO date, an ISO date and time joined by a space, and the
        // dd.MM.yyyy form; other text gives an invalid QDateTime.
        QCOMPARE(numtext::parseDateTime(QStringLiteral("2019-03-05")), midnight);
        QCOMPARE(numtext::parseDateTime(QStringLiteral("2019-03-05 14:07:09")), afternoon);
        QCOMPARE(numtext::parseDateTime(QStringLiteral("05.03.2019 14:07:09")), afternoon);
        QVERIFY(!numtext::parseDateTime(QStringLiteral("вчера")).isValid());
    }

    void codePage()
    {
        const QString text = QStringLiteral("Вуз № 1 «Ёлка» – ok");
        const QByteArray bytes = cp1251::encodeXml(text);
        QCOMPARE(cp1251::decode(bytes), text);
        // Equal sizes show that each character of this string takes one byte in the code page,
        // with no references.
        QCOMPARE(bytes.size(), text.size());
        // Characters the code page lacks become references, never "?".
        QCOMPARE(cp1251::encodeXml(QStringLiteral("ǅ𝄞")), QByteArray("&#453;&#119070;"));
    }
};

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
