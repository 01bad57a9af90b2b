/*
 * Drives cellrules::convertText through a table of editor texts and edit formats. For each row it
 * checks the kind of result reported, and for stored texts only, also the number produced. A comma
 * is the decimal separator, and the digits after the point in the edit format set how many
 * decimals are kept.
 */
#include "form/cellrules.h"

#include <QtTest>

using namespace zorbis;
using cellrules::Conversion;

// Registers the result enum with the metatype system so that a QTest data column can hold it.
Q_DECLARE_METATYPE(Conversion::Result)

// The conversion of an editor text, where rounding carries and texts that
// no key sequence of a grid produces (pasted into the editor) meet it.
class TestCellRules : public QObject
{
    Q_OBJECT

private slots:
    void convertText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("editFormat");
        QTest::addColumn<Conversion::Result>("result");
        QTest::addColumn<double>("value");

        QTest::newRow("empty is zero") << ""
                                       << "0.0" << Conversion::Stored << 0.0;
        QTest::newRow("whole text not rounded") << "7"
                                                << "0.0" << Conversion::Stored << 7.0;
        // With format "0.0" one decimal is kept: 9.96 rounds to 10.0, so the carry reaches the
        // whole part.
        QTest::newRow("rounding carries into the whole part") << "9,96"
                                                              << "0.0" << Conversion::Stored << 10.0;
        QTest::newRow("carry adds a digit") << "99,5"
                                            << "0" << Conversion::Stored << 100.0;
        // A text that starts with the comma is read as 0.5, which rounds half up to 1 with format
        // "0".
        QTest::newRow("leading comma") << ",5"
                                       << "0" << Conversion::Stored << 1.0;
        QTest::newRow("rounds down below half") << "1,04"
                                                << "0.0" << Conversion::Stored << 1.0;
        // Two decimals with 0.125 give 0.13, so a half rounds up here.
        QTest::newRow("two decimals kept") << "0,125"
                                           << "0.00" << Conversion::Stored << 0.13;
        QTest::newRow("no format keeps all") << "12,345"
                                             << "" << Conversion::Stored << 12.345;
        // The length limit counts the comma: ten characters are stored and eleven give TooLong.
        QTest::newRow("ten characters") << "12345,6789"
                                        << "" << Conversion::Stored << 12345.6789;
        QTest::newRow("eleven characters") << "12345,67891"
                                           << "" << Conversion::TooLong << 0.0;
        QTest::newRow("two commas") << "1,2,3"
                                    << "0.0" << Conversion::BadNumber << 0.0;
        QTest::newRow("minus") << "-5"
                               << "0" << Conversion::BadNumber << 0.0;
        QTest::newRow("exponent") << "1e3"
                                  << "0" << Conversion::BadNumber << 0.0;
        QTest::newRow("letters") << "abc"
                                 << "0" << Conversion::BadNumber << 0.0;
    }

    void convertText()
    {
        QFETCH(QString, text);
        QFETCH(QString, editFormat);
        QFETCH(Conversion::Result, result);
        QFETCH(double, value);
        const Conversion c = cellrules::convertText(text, editFormat);
        QCOMPARE(c.result, result);
        // The value is compared only for stored rows, because a refused text carries no meaningful
        // number.
        if (result == Conversion::Stored)
            QCOMPARE(c.value, value);
    }
};

QTEST_MAIN(TestCellRules)
#include "tst_cellrules.moc"
