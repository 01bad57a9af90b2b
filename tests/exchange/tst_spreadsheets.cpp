// The form and its values in spreadsheets: the workbook as an independent
// reader sees it, values brought in from CSV files, and zorbis-cli.
#include "app/core/startup.h"
#include "db/database.h"
#include "db/error.h"
#include "db/numbertext.h"
#include "exchange/valueimport.h"
#include "form/formlayout.h"
#include "reports/formworkbook.h"
#include "reports/protocolspreadsheet.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace zorbis;
using zorbis::test::TestFolder;

namespace {

// Every stored value of organisation 1 outside section 1.2 that is not 0,
// by "section|row|column" (rows the import completes hold zeros).
QMap<QString, double> storedValues(const Database &db)
{
    // Keys like "3|13|3" hold section ID, row ID and column number; only GR3 to GR13 are read, and
    // zeros are left out so cells the import fills with zeros compare equal to absent ones.
    QMap<QString, double> out;
    const RecordSet rs = db.query(QStringLiteral("SELECT * FROM T_DATA WHERE ID=1 AND ID_FORM=227 AND ID_SECTION<>2"));
    for (int i = 0; i < rs.count(); ++i) {
        for (int k = 3; k <= 13; ++k) {
            const double value = rs.valueAt(i, QStringLiteral("GR%1").arg(k)).toDouble();
            if (value != 0)
                out.insert(QStringLiteral("%1|%2|%3")
                               .arg(rs.valueAt(i, QStringLiteral("ID_SECTION")).toInt())
                               .arg(rs.valueAt(i, QStringLiteral("ID_ROW")).toInt())
                               .arg(k),
                           value);
        }
    }
    return out;
}

double valueAt(const Database &db, int section, int row, int column)
{
    // The column number is put into the SQL text, while section and row are bound parameters; like
    // storedValues, it reads only organisation 1 and form 227.
    return db
        .queryValue(QStringLiteral("SELECT GR%1 FROM T_DATA WHERE ID=1 AND ID_FORM=227 AND ID_SECTION=:S AND ID_ROW=:R")
                        .arg(column),
                    {{QStringLiteral("S"), section}, {QStringLiteral("R"), row}})
        .toDouble();
}

// Debian's Python, which has python3-openpyxl (scripts/deps.sh), before any other on the path.
QString python()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

// The workbook as openpyxl reads it: sheet name -> rows of cell values.
QJsonObject readWorkbook(const QString &path)
{
    // Prints one JSON object: "order" holds the sheet names in workbook order, and "sheets" maps
    // each name to its rows as arrays of cell values; default=str turns values JSON cannot hold
    // into strings.
    static const char script[] =
        "import json, sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "out = {ws.title: [[c for c in row] for row in ws.iter_rows(values_only=True)] for ws in wb.worksheets}\n"
        "print(json.dumps({'order': wb.sheetnames, 'sheets': out}, ensure_ascii=False, default=str))\n";
    QProcess p;
    p.start(python(), {QStringLiteral("-c"), QString::fromLatin1(script), path});
    // A failed start, a timeout after 60 s or a nonzero exit returns an object with only an
    // "error" key holding the script's stderr, which the tests pass to QVERIFY2.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {{QStringLiteral("error"), QString::fromUtf8(p.readAllStandardError())}};
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The line of a sheet whose column B holds the row number.
QJsonArray sheetRow(const QJsonObject &book, const QString &sheet, const QString &number, int skip = 0)
{
    const QJsonArray rows = book.value(QStringLiteral("sheets")).toObject().value(sheet).toArray();
    for (const QJsonValue &r : rows) {
        const QJsonArray row = r.toArray();
        // Compares column B as text, so "01" does not match "1"; skip passes over that many
        // earlier matches: with skip 1 the first match tests 1 == 0 and leaves skip at 0, and the
        // second match is returned.
        if (row.size() > 1 && row[1].toString() == number && skip-- == 0)
            return row;
    }
    // An empty array means no line matched, which makes later index checks fail.
    return {};
}

struct Run
{
    // -1 marks a run that did not finish within the timeout, since cli then returns a default Run.
    int exitCode = -1;
    QString out;
    QString err;
};

Run cli(const QString &dir, const QStringList &args)
{
    QProcess p;
    // --dir goes before the command arguments so the program works on the test folder's data.
    p.start(QDir(test::programDir()).filePath(QStringLiteral("zorbis-cli")),
            QStringList{QStringLiteral("--dir"), dir} + args);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

const QByteArray kHeader = "Раздел;Строка;Графа;Значение\n";

} // namespace

class TestSpreadsheets : public QObject
{
    Q_OBJECT

private slots:
    void formWorkbookReadsBack()
    {
        TestFolder tf;
        tf.makeDemo();
        const QString path = tf.file(QStringLiteral("form.xlsx"));
        {
            Database db(tf.folder().database());
            writeFormWorkbook(db, 1, path);
        }
        const QJsonObject book = readWorkbook(path);
        // Fails with Python's error text when openpyxl could not read the file.
        QVERIFY2(!book.contains(QStringLiteral("error")), qPrintable(book.value(QStringLiteral("error")).toString()));
        QStringList order;
        for (const QJsonValue &v : book.value(QStringLiteral("order")).toArray())
            order << v.toString();
        // Eighteen sheets, one per section, in form order, with 3.4 split into 3.4.1 and 3.4.2.
        QCOMPARE(order,
                 (QStringList{"Раздел 1.1", "Раздел 1.2", "Раздел 1.3", "Раздел 1.4", "Раздел 1.5", "Раздел 2.1",
                              "Раздел 2.2", "Раздел 2.3", "Раздел 2.4", "Раздел 2.5", "Раздел 2.6", "Раздел 2.7",
                              "Раздел 3.1", "Раздел 3.2", "Раздел 3.3", "Раздел 3.4.1", "Раздел 3.4.2", "Раздел 3.5"}));

        // Values are numbers, in the grid's columns, under the row's name and number.
        const QJsonArray r01 = sheetRow(book, QStringLiteral("Раздел 1.1"), QStringLiteral("01"));
        // Four cells: the row name, the row number and the two value columns 3 and 4, here 33 and
        // 28.4.
        QCOMPARE(r01.size(), 4);
        QVERIFY(r01[0].toString().size() > 5);
        QCOMPARE(r01[2].toDouble(), 33.0);
        QCOMPARE(r01[3].toDouble(), 28.4);
        // isDouble proves the cell was written as a number, not as text that reads as one.
        QVERIFY(r01[2].isDouble());
        // Crossed-out cells are marked, the others keep their values.
        const QJsonArray r13 = sheetRow(book, QStringLiteral("Раздел 1.3"), QStringLiteral("13"));
        QCOMPARE(r13[2].toDouble(), 25.75);
        QCOMPARE(r13[3].toString(), QStringLiteral("X"));
        // The appendix rows below the section grid, in its own columns.
        const QJsonArray r16 = sheetRow(book, QStringLiteral("Раздел 1.3"), QStringLiteral("16"));
        QCOMPARE(r16.size() >= 3, true);
        QCOMPARE(r16[2].toDouble(), 12.0);
        // The column numbers line.
        const QJsonArray sheet11 =
            book.value(QStringLiteral("sheets")).toObject().value(QStringLiteral("Раздел 1.1")).toArray();
        bool numbers = false;
        for (const QJsonValue &r : sheet11)
            numbers = numbers || r.toArray() == QJsonArray{1, 2, 3, 4};
        QVERIFY(numbers);
    }

    void protocolWorkbookReadsBack()
    {
        TestFolder tf;
        const QString path = tf.file(QStringLiteral("protocol.xlsx"));
        // The seven cells expected below follow these keys in order, from ID to err_value.
        const QVector<ReportValues::Row> rows{
            {{QStringLiteral("ID"), QStringLiteral("1")},
             {QStringLiteral("INSTITUTION"), QStringLiteral("Университет")},
             {QStringLiteral("Section"), QStringLiteral("1.1")},
             {QStringLiteral("Section_name"), QStringLiteral("Площадь")},
             {QStringLiteral("strk"), QStringLiteral("3")},
             {QStringLiteral("err_name"), QStringLiteral("Графа 3 строка 03 >=  Графа 4 строка 03")},
             {QStringLiteral("err_value"), QStringLiteral("1,0 >= 5,0")}}};
        writeProtocolWorkbook(rows, path);
        const QJsonObject book = readWorkbook(path);
        QVERIFY2(!book.contains(QStringLiteral("error")), qPrintable(book.value(QStringLiteral("error")).toString()));
        const QJsonArray sheet =
            book.value(QStringLiteral("sheets")).toObject().value(QStringLiteral("Протокол контроля")).toArray();
        // A header line plus the one data line; ID and strk come back as the numbers 1 and 3, and
        // the other fields come back as text.
        QCOMPARE(sheet.size(), 2);
        QCOMPARE(sheet[1].toArray(), (QJsonArray{1, "Университет", "1.1", "Площадь", 3,
                                                 "Графа 3 строка 03 >=  Графа 4 строка 03", "1,0 >= 5,0"}));
    }

    void csvField_data()
    {
        // The cases show a field quoted when it holds ';', a quote or a line break, with inner
        // quotes doubled; a comma alone leaves it bare.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "1,0 >= 5,0"
                               << "1,0 >= 5,0";
        QTest::newRow("separator") << "a;b"
                                   << "\"a;b\"";
        QTest::newRow("quote") << "<7> \"x\""
                               << "\"<7> \"\"x\"\"\"";
        QTest::newRow("line break") << "a\nb"
                                    << "\"a\nb\"";
    }
    void csvField()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(zorbis::csvField(text), field);
    }

    // The stored values written out, cleared, and read back in.
    void csvRoundTrip_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<bool>("quoted");
        // Each case pairs a field separator with a decimal mark; in the bare comma case, a
        // fractional value such as 28,4 becomes an extra comma-separated part, yet every line must
        // still be taken.
        QTest::newRow("semicolons, decimal comma") << ";"
                                                   << "," << false;
        QTest::newRow("commas, decimal point") << ","
                                               << "." << false;
        QTest::newRow("commas, bare decimal comma") << ","
                                                    << "," << false;
        QTest::newRow("commas, quoted decimal comma") << ","
                                                      << "," << true;
    }
    void csvRoundTrip()
    {
        QFETCH(QString, separator);
        QFETCH(QString, decimal);
        QFETCH(bool, quoted);
        TestFolder tf;
        tf.makeDemo();
        Database db(tf.folder().database());
        // Nonzero demo values of organisation 1, before anything is written out.
        QMap<QString, double> before = storedValues(db);
        QHash<int, SectionLayout> layout;
        for (const SectionLayout &s : readFormLayout(db, 227))
            layout.insert(s.id, s);

        // Header line in the chosen separator; lines end with \r\n throughout.
        QString csv = QStringLiteral("Раздел%1Строка%1Графа%1Значение\r\n").arg(separator);
        int lines = 0;
        for (auto it = before.begin(); it != before.end(); ++it) {
            const QStringList key = it.key().split(QLatin1Char('|'));
            // The demo holds a few values in cells no grid shows (3.2, row 21,
            // columns 4 and 5): they cannot be typed, so they are not imported.
            const SectionLayout &section = layout[key[0].toInt()];
            const LayoutGrid *grid = section.gridOf(key[1].toInt());
            if (!grid || !grid->valueColumn(key[2].toInt()))
                continue;
            // Any comma numtext::general writes is replaced by the case's decimal mark, then
            // optionally quoted.
            QString value = numtext::general(it.value()).replace(QLatin1Char(','), decimal);
            if (quoted)
                value = QLatin1Char('"') + value + QLatin1Char('"');
            // Section by its short name, then row and column as stored, then the value.
            csv += QStringList{section.nameShort, key[1], key[2], value}.join(separator) + QStringLiteral("\r\n");
            ++lines;
        }
        // Guards against a round trip that passes because almost nothing was written.
        QVERIFY(lines > 100);
        // Drops the same cells the loop skipped, so the comparison covers only cells that were
        // written out.
        before.removeIf([&](const auto &it) {
            const QStringList key = it.key().split(QLatin1Char('|'));
            const LayoutGrid *grid = layout[key[0].toInt()].gridOf(key[1].toInt());
            return !grid || !grid->valueColumn(key[2].toInt());
        });
        // Clears every value column of organisation 1 outside section 1.2, so only the import can
        // bring the values back.
        db.execute(QStringLiteral("UPDATE T_DATA SET GR3=0, GR4=0, GR5=0, GR6=0, GR7=0, GR8=0, GR9=0, GR10=0, GR11=0, "
                                  "GR12=0, GR13=0 WHERE ID=1 AND ID_SECTION<>2"));

        const ValueImport::Result result = ValueImport::importText(db, 1, csv.toUtf8());
        // summary() lists the refusals when this check fails.
        QVERIFY2(result.refused.isEmpty(), qPrintable(result.summary()));
        // Every written line is taken, none refused.
        QCOMPARE(result.taken, lines);
        QCOMPARE(storedValues(db), before);
    }

    // Each bad line is refused with its reason and stores nothing; the
    // good line beside it is stored.
    void refusedValuesAreReportedAndNotStored_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("reason");
        QTest::newRow("crossed-out cell") << QByteArray("1.3;13;4;5") << "ячейка не заполняется (X)";
        QTest::newRow("locked cell") << QByteArray("2.1;11;5;5") << "ячейка защищена от изменения";
        QTest::newRow("coded row") << QByteArray("2.2;1;3;5") << "проставляется код 0, 1 или 2";
        QTest::newRow("fraction in a row of whole numbers") << QByteArray("1.3;3;3;2,5") << "только целые числа";
        QTest::newRow("negative") << QByteArray("1.1;2;3;-5")
                                  << "Неверный формат или значение вне допустимого диапазона";
        QTest::newRow("exponent") << QByteArray("1.1;2;3;1e5")
                                  << "Неверный формат или значение вне допустимого диапазона";
        QTest::newRow("not a number") << QByteArray("1.1;2;3;1,2,3")
                                      << "Неверный формат или значение вне допустимого диапазона";
        QTest::newRow("infinity") << QByteArray("1.1;2;3;inf")
                                  << "Неверный формат или значение вне допустимого диапазона";
        QTest::newRow("too long") << QByteArray("1.1;2;3;12345678901") << "Значение превышает предельно допустимое.";
        QTest::newRow("speed code") << QByteArray("2.3;1;3;9") << "код скорости доступа от 0 до 8";
        QTest::newRow("unknown section") << QByteArray("9.9;1;3;5") << "нет раздела \"9.9\"";
        QTest::newRow("buildings") << QByteArray("1.2;1;3;1") << "раздел 1.2 заполняется списком зданий";
        QTest::newRow("unknown row") << QByteArray("1.1;99;3;5") << "в разделе 1.1 нет строки \"99\"";
        QTest::newRow("descriptive column") << QByteArray("1.1;2;2;5") << "нет графы значений \"2\"";
        QTest::newRow("column the appendix lacks") << QByteArray("1.3;16;4;5") << "нет графы значений \"4\"";
        QTest::newRow("missing field") << QByteArray("1.1;2;3") << "ожидаются четыре поля";
        QTest::newRow("second value for a cell") << QByteArray("1.1;1;3;7") << "уже задано в строке файла 2";
    }
    void refusedValuesAreReportedAndNotStored()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, reason);
        TestFolder tf;
        tf.makeDemo();
        Database db(tf.folder().database());
        QMap<QString, double> expected = storedValues(db);
        // The good line sets section 1.1, row 1, column 3 to 44; every other value must stay as
        // the demo had it.
        expected[QStringLiteral("1|1|3")] = 44;

        const ValueImport::Result result = ValueImport::importText(db, 1, kHeader + "1.1;1;3;44\n" + line + "\n");
        QCOMPARE(result.taken, 1);
        QCOMPARE(result.refused.size(), 1);
        QCOMPARE(result.refused[0].line, 3);
        // Checked with contains, because the reason may carry more text than the fragment given.
        QVERIFY2(result.refused[0].reason.contains(reason), qPrintable(result.refused[0].reason));
        QVERIFY(result.summary().contains(QStringLiteral("Не загружено значений: 1")));
        QCOMPARE(storedValues(db), expected);
    }

    void valuesAreConvertedAsTyped_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<double>("stored");
        // With the row's edit format keeping one decimal, 1.56 is stored as 1.6.
        QTest::newRow("rounded to the edit format") << QByteArray("1.1;2;3;1.56") << 1.6;
        QTest::newRow("whole number with zero decimals") << QByteArray("1.3;3;3;5,00") << 5.0;
        QTest::newRow("decimals where the row takes them") << QByteArray("1.3;14;3;2,25") << 2.25;
        QTest::newRow("empty is 0") << QByteArray("1.1;2;3;") << 0.0;
        QTest::newRow("tab name with its word") << QByteArray("Раздел 1.1;2;3;7") << 7.0;
    }
    void valuesAreConvertedAsTyped()
    {
        QFETCH(QByteArray, line);
        QFETCH(double, stored);
        TestFolder tf;
        tf.makeDemo();
        Database db(tf.folder().database());
        const ValueImport::Result result = ValueImport::importText(db, 1, kHeader + line);
        QVERIFY2(result.refused.isEmpty(), qPrintable(result.summary()));
        const QList<QByteArray> f = line.split(';');
        // Only the 1.1 cases end their first field with "1.1", the tab name included, and they map
        // to section ID 1; all others are in 1.3, ID 3.
        QCOMPARE(valueAt(db, QByteArray(f[0]).endsWith("1.1") ? 1 : 3, f[1].toInt(), f[2].toInt()), stored);
    }

    // The separator is the values' own even when the header line has none.
    void headerWithoutSeparator()
    {
        TestFolder tf;
        tf.makeDemo();
        Database db(tf.folder().database());
        // The header has no ';', but the value lines do, and both values are stored.
        const ValueImport::Result result = ValueImport::importText(db, 1, "Значения\n1.1;2;3;7\n1.1;4;3;8\n");
        QVERIFY2(result.refused.isEmpty(), qPrintable(result.summary()));
        QCOMPARE(valueAt(db, 1, 2, 3), 7.0);
        QCOMPARE(valueAt(db, 1, 4, 3), 8.0);
    }

    void rowsNotStoredYetAreAdded()
    {
        TestFolder tf;
        tf.makeDemo();
        Database db(tf.folder().database());
        // Section ID 6 is where the 2.1 line lands, as the check below shows; deleting its rows
        // makes the import add a row rather than update one.
        db.execute(QStringLiteral("DELETE FROM T_DATA WHERE ID=1 AND ID_SECTION=6"));
        const ValueImport::Result result = ValueImport::importText(db, 1, kHeader + "2.1;3;4;12\n");
        QCOMPARE(result.taken, 1);
        QCOMPARE(valueAt(db, 6, 3, 4), 12.0);
    }

    // A file that cannot be taken, or a failure while storing, leaves every
    // value as it was.
    void failuresStoreNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("header only") << kHeader;
        QTest::newRow("empty") << QByteArray();
        // The header plus kMaxFileSize spaces is larger than the limit.
        QTest::newRow("too large") << kHeader + QByteArray(ValueImport::kMaxFileSize, ' ');
        // The second value fires the trigger below; the first, already accepted, must be undone
        // too.
        QTest::newRow("database refuses the second value") << kHeader + "1.1;1;3;44\n1.1;2;3;666\n";
    }
    void failuresStoreNothing()
    {
        QFETCH(QByteArray, content);
        TestFolder tf;
        tf.makeDemo();
        Database db(tf.folder().database());
        // Aborts any update that would set GR3 to 666, so the database rejects that one value with
        // an error.
        db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON T_DATA WHEN NEW.GR3 = 666 "
                                  "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        const QMap<QString, double> before = storedValues(db);
        QVERIFY_THROWS_EXCEPTION(Error, ValueImport::importText(db, 1, content));
        // Every case throws, and the stored values match those read before, so no partial import
        // remains.
        QCOMPARE(storedValues(db), before);
    }

    void windowsCodePageIsRead()
    {
        TestFolder tf;
        tf.makeDemo();
        Database db(tf.folder().database());
        // "Раздел 1.1" in windows-1251.
        const QByteArray line = QByteArray("\xD0\xE0\xE7\xE4\xE5\xEB 1.1;2;3;8\r\n");
        // A header of four plain fields; the value 8 must land in section 1, row 2, column 3.
        const ValueImport::Result result = ValueImport::importText(db, 1, "a;b;c;d\r\n" + line);
        QVERIFY2(result.refused.isEmpty(), qPrintable(result.summary()));
        QCOMPARE(valueAt(db, 1, 2, 3), 8.0);
    }

    void commandLine_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<double>("stored"); // 1.1 row 01 column 3 afterwards
        // Exit code 0 when every line is taken, 1 when some are refused but the rest are stored,
        // and 2 when there is nothing to take, leaving the demo's 33.
        QTest::newRow("all taken") << kHeader + "1.1;1;3;44\n" << 0 << 44.0;
        QTest::newRow("some refused") << kHeader + "1.1;1;3;44\n1.3;13;4;5\n" << 1 << 44.0;
        QTest::newRow("nothing to take") << kHeader << 2 << 33.0;
    }
    void commandLine()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, exitCode);
        QFETCH(double, stored);
        TestFolder tf;
        tf.makeDemo();
        tf.write(QStringLiteral("values.csv"), content);
        const Run run =
            cli(tf.path(), {QStringLiteral("import"), QStringLiteral("1"), tf.file(QStringLiteral("values.csv"))});
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.out + run.err));
        if (exitCode == 1)
            QVERIFY(run.out.contains(QStringLiteral("строка файла 3 (1.3;13;4;5): ячейка не заполняется (X)")));
        Database db(tf.folder().database());
        QCOMPARE(valueAt(db, 1, 1, 3), stored);
    }

    void commandLineWorkbook()
    {
        TestFolder tf;
        tf.makeDemo();
        const QString out = tf.file(QStringLiteral("form.xlsx"));
        const Run run = cli(tf.path(), {QStringLiteral("xlsx"), QStringLiteral("1"), QStringLiteral("--out"), out});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // Prints only the path of the written workbook, with native separators.
        QCOMPARE(run.out.trimmed(), QDir::toNativeSeparators(out));
        QCOMPARE(readWorkbook(out).value(QStringLiteral("order")).toArray().size(), 18);
        // Organisation 999 exits with 2, as does an output path in a folder that does not exist.
        QCOMPARE(cli(tf.path(), {QStringLiteral("xlsx"), QStringLiteral("999"), QStringLiteral("--out"), out}).exitCode,
                 2);
        QCOMPARE(cli(tf.path(), {QStringLiteral("xlsx"), QStringLiteral("1"), QStringLiteral("--out"),
                                 tf.file(QStringLiteral("no/such/folder/f.xlsx"))})
                     .exitCode,
                 2);
    }
};

QTEST_MAIN(TestSpreadsheets)
#include "tst_spreadsheets.moc"
