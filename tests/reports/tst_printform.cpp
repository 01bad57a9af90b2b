/*
 * Tests the print form from stored cell values to finished files. It checks the values put into
 * report variables for the filled and consolidated forms, the bar code texts, and the generated
 * templates against the grid metadata. It also checks the refusals for broken templates, and the
 * command-line tool's print and hash commands, reading their files back with external tools. Most
 * slots start from a folder set up by prepare(), store values with store() and read them back
 * through ReportData, PrintForm::prepare or the tool. hashOf recomputes the data hash from the
 * database so printed bar codes can be compared with it. The PDF decoding slot needs pdftoppm and
 * zbarimg on the path and fails without them.
 */
#include "db/constants.h"
#include "db/database.h"
#include "db/error.h"
#include "exchange/datahash.h"
#include "reports/formtemplate.h"
#include "reports/printform.h"
#include "reports/reportdata.h"
#include "reports/reportexport.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocument>

using namespace zorbis;
using zorbis::test::TestFolder;

namespace {

// The three print templates copied into every prepared folder. The print code reads them from the
// folder, as the refusal for a removed template shows.
const QStringList kTemplates{QStringLiteral("REPORT_ZORBIS_Empty.html"), QStringLiteral("REPORT_ZORBIS.html"),
                             QStringLiteral("REPORT_ZORBIS_S.html")};

// A program folder with a head organisation 1, its branch 2, another head 5,
// and the print templates.
void prepare(const TestFolder &dir)
{
    Database db(dir.folder().database());
    // Organisations 1 and 5 are their own parents, which makes them heads; 2's parent is 1. All
    // three get the same INN and date, which fill() checks on the title page.
    for (const auto &[id, parent, name] :
         {std::tuple{1, 1, "Университет"}, std::tuple{2, 1, "Филиал"}, std::tuple{5, 5, "Институт"}})
        db.execute(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME, NAME_FULL, INN, Data) "
                                  "VALUES (:ID, :P, :N, :F, '7701234567', '2019-03-15 00:00:00')"),
                   {{QStringLiteral("ID"), id},
                    {QStringLiteral("P"), parent},
                    {QStringLiteral("N"), QString::fromUtf8(name)},
                    {QStringLiteral("F"), QString::fromUtf8(name) + QStringLiteral(" полное")}});
    // Copies each template from the program directory into the test folder.
    for (const QString &t : kTemplates)
        dir.copyFromProgram(t);
}

// Stores values given as "org:section:row:column[:building]=value" separated by ";".
void store(Database &db, const QString &script)
{
    // "1:1:3:4=7" stores 7 in column 4 of organisation 1, section 1, row 3, with Dic_Val 0;
    // "1:1:2:3:7=2" uses Dic_Val 7 instead. INSERT OR IGNORE creates the record once, so later
    // items for the same row add columns to it. Empty items are skipped, so an empty script stores
    // nothing.
    for (const QString &item : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList kv = item.split(QLatin1Char('='));
        const QStringList key = kv[0].split(QLatin1Char(':'));
        const QVariantMap k{{QStringLiteral("ID"), key[0].toInt()},
                            {QStringLiteral("S"), key[1].toInt()},
                            {QStringLiteral("R"), key[2].toInt()},
                            {QStringLiteral("D"), key.size() > 4 ? key[4].toInt() : 0}};
        db.execute(QStringLiteral("INSERT OR IGNORE INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val) "
                                  "VALUES (:ID, 227, :S, :R, :D)"),
                   k);
        QVariantMap v = k;
        v.insert(QStringLiteral("V"), kv[1].toDouble());
        db.execute(QStringLiteral("UPDATE T_DATA SET GR%1=:V WHERE ID=:ID AND ID_FORM=227 AND ID_SECTION=:S "
                                  "AND ID_ROW=:R AND Dic_Val=:D")
                       .arg(key[3].toInt()),
                   v);
    }
}

// Opens the database again on each call, so the hash covers every value stored so far.
QString hashOf(const TestFolder &dir, int org, bool consolidated)
{
    const Database db(dir.folder().database());
    return MD5(GetHash(db, org, consolidated));
}

// An empty string means the tool is not on the path.
QString tool(const QString &name) { return QStandardPaths::findExecutable(name); }

// Runs a program to its end; its standard output.
QByteArray run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    // Waits up to 120 s. After a timeout it only warns and returns whatever output is there; a
    // crash sets the exit code to -1.
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000))
        qWarning() << program << "did not finish";
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

// The command-line tool built beside the program.
QString cli() { return QDir(zorbis::test::programDir()).filePath(QStringLiteral("zorbis-cli")); }

} // namespace

class TestPrintForm : public QObject
{
    Q_OBJECT

private slots:
    // Which cells show what, for the filled form ("Отчет", organisation 1) and
    // the consolidated form ("Свод", head 1 with its branch 2).
    void fill_data()
    {
        // The variable names follow the store format: "1:1:3:4" is shown as R1_S3_C4, that is
        // section, row and column.
        QTest::addColumn<bool>("consolidated");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("expected"); // "VARIABLE=text;..."

        QTest::newRow("no data: every cell 0")
            << false << QString() << "R1_S1_C3=0;R3_S19_C12=0;R18_S10_C6=0;R15_S1_C13=0";
        // In the filled form a section with records shows "-" in every column of a row it lacks.
        // An unstored column of a stored row shows 0, and a section with no records shows 0
        // throughout.
        QTest::newRow("rows 1 and 3 only: row 2 shows -")
            << false << "1:1:1:3=5;1:1:3:4=7"
            << "R1_S1_C3=5;R1_S1_C4=0;R1_S2_C3=-;R1_S2_C4=-;R1_S3_C3=0;R1_S3_C4=7;R1_S4_C3=-;R1_S10_C4=-;R3_S1_C3=0";
        // Negative and zero values both print as 0; a positive value prints as it is.
        QTest::newRow("0 and below print 0") << false << "1:6:1:3=-4;1:6:1:4=0;1:6:1:5=2"
                                             << "R6_S1_C3=0;R6_S1_C4=0;R6_S1_C5=2";
        // 1234.5 prints as "1234,5", 3.0 as "3" and 0.1 as "0,1".
        QTest::newRow("decimal comma, whole numbers plain") << false << "1:13:1:3=1234.5;1:13:1:4=3;1:13:1:13=0.1"
                                                            << "R13_S1_C3=1234,5;R13_S1_C4=3;R13_S1_C13=0,1";
        // Values of branch 2 must not reach the filled form of organisation 1.
        QTest::newRow("only its own organisation") << false << "2:1:1:3=9"
                                                   << "R1_S1_C3=0";
        QTest::newRow("last row and column of the last section") << false << "1:18:10:6=8"
                                                                 << "R18_S10_C6=8;R18_S9_C6=-;R17_S1_C3=0";
        // Row 2 gets a second record with Dic_Val 7. Row 4 of section 1 and section 3 must still
        // show their values.
        QTest::newRow("a second record of a row does not hold back later rows and sections")
            << false << "1:1:2:3=1;1:1:2:3:7=2;1:1:4:3=3;1:3:1:3=6"
            << "R1_S1_C3=-;R1_S4_C3=3;R3_S1_C3=6;R4_S1_C3=0";

        // Head 1 and its branch give 5 + 2.5 = 7,5. Organisation 5 is another head, so its 100 is
        // left out.
        QTest::newRow("consolidated: sums over head and branch") << true << "1:1:1:3=5;2:1:1:3=2.5;5:1:1:3=100"
                                                                 << "R1_S1_C3=7,5;R1_S1_C4=-";
        // Only the branch has data here, and the consolidated form shows "-" wherever neither
        // organisation has a record.
        QTest::newRow("consolidated: missing section and row show -") << true << "2:1:3:3=1"
                                                                      << "R1_S1_C3=-;R1_S3_C3=1;R3_S1_C3=-";
        // Where the filled form prints 0 for zero and below, the consolidated form prints "-".
        QTest::newRow("consolidated: 0 and below show -") << true << "1:6:1:3=-4;1:6:1:4=0;2:6:1:5=3"
                                                          << "R6_S1_C3=-;R6_S1_C4=-;R6_S1_C5=3";
        QTest::newRow("consolidated: same cells as the filled form") << true << "1:15:19:13=2;2:15:19:13=3"
                                                                     << "R15_S19_C13=5";
    }
    void fill()
    {
        QFETCH(bool, consolidated);
        QFETCH(QString, data);
        QFETCH(QString, expected);
        TestFolder dir;
        prepare(dir);
        Database db(dir.folder().database());
        store(db, data);

        ReportValues values;
        // Both builders are asked for organisation 1; the consolidated one adds its branches.
        if (consolidated)
            ReportData_Svod(db, values, 1);
        else
            ReportData(db, values, 1);
        for (const QString &item : expected.split(QLatin1Char(';'))) {
            const QStringList kv = item.split(QLatin1Char('='));
            // Compares "NAME=text" strings, so a failure shows which variable differs.
            QCOMPARE(kv[0] + QLatin1Char('=') + values.variable(kv[0]).toString(), item);
        }
        // Every cell of the extents has its variable, and a blank section shows one text throughout.
        for (const SectionExtent &e : reportExtents())
            for (int row = 1; row <= e.rows; ++row)
                for (int column = 3; column <= e.lastColumn; ++column)
                    QVERIFY2(values.variables().contains(cellVariable(e.section, row, column)),
                             qPrintable(cellVariable(e.section, row, column)));
        // A cell of a section no case stores: 0 in the filled form, "-" in the consolidated one.
        QCOMPARE(values.variable(QStringLiteral("R12_S11_C3")).toString(),
                 consolidated ? QStringLiteral("-") : QStringLiteral("0"));
        // The title page of the organisation the form is for.
        QCOMPARE(values.variable(QStringLiteral("NAME")).toString(), QStringLiteral("Университет"));
        QCOMPARE(values.variable(QStringLiteral("INN")).toString(), QStringLiteral("7701234567"));
        // The stored timestamp is printed as day.month.year without the time.
        QCOMPARE(values.variable(QStringLiteral("Data")).toString(), QStringLiteral("15.03.2019"));
    }

    void barCodeId_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("text");
        // The id is padded to ten digits after "227-". A longer id is written whole: 123456789012
        // gives "227-123456789012".
        QTest::newRow("7") << qint64(7) << "227-0000000007";
        QTest::newRow("123") << qint64(123) << "227-0000000123";
        QTest::newRow("ten digits") << qint64(1234567890) << "227-1234567890";
        QTest::newRow("twelve digits written whole") << qint64(123456789012) << "227-123456789012";
    }
    void barCodeId()
    {
        QFETCH(qint64, id);
        QFETCH(QString, text);
        QCOMPARE(barCodeIdText(id), text);
    }

    // The templates agree with the grids: every data cell of every grid row
    // is a variable within the extents, or an "X" where the grid crosses it out.
    void templatesFollowTheMetadata()
    {
        TestFolder dir;
        const Database db(dir.folder().database());
        // Both templates are generated from the metadata in a fresh folder's database.
        const QString filled = FormTemplate::generate(db, FormTemplate::Kind::Filled);
        const QString blank = FormTemplate::generate(db, FormTemplate::Kind::Blank);

        // The build's templates are these.
        QFile built(QDir(zorbis::test::programDir()).filePath(QStringLiteral("REPORT_ZORBIS.html")));
        QVERIFY(built.open(QIODevice::ReadOnly));
        // The filled template must equal, as text, the REPORT_ZORBIS.html the build put in the
        // program directory.
        QCOMPARE(QString::fromUtf8(built.readAll()), filled);

        QSet<QString> inTemplate;
        // Collects every cell placeholder such as {{R1_S3_C4}} in the filled template.
        static const QRegularExpression cell(QStringLiteral("\\{\\{(R\\d+_S\\d+_C\\d+)\\}\\}"));
        for (auto it = cell.globalMatch(filled); it.hasNext();)
            inTemplate.insert(it.next().captured(1));

        QSet<QString> crossed;
        // Read-only cells of type 2 are taken as the crossed-out ones. There must be some, or the
        // X count below would prove nothing.
        const RecordSet ro = db.query(QStringLiteral("SELECT ID_Section, ID_Row, ID_Col FROM T_Cell_ReadOnly "
                                                     "WHERE ID_TYPE_CELL=2"));
        for (int i = 0; i < ro.count(); ++i)
            crossed.insert(cellVariable(ro.valueAt(i, 0).toInt(), ro.valueAt(i, 1).toInt(), ro.valueAt(i, 2).toInt()));
        QVERIFY(!crossed.isEmpty());

        QSet<QString> expected;
        // Grid cells: rows of SECTION_TYPE 1 (section 2 excepted) with their T_FORM_COL columns,
        // and rows of SECTION_TYPE 2 with their T_FORM_COL_Appendix columns, in both cases only
        // columns of ID_Type_Col 2. UNION drops duplicates.
        const RecordSet rows = db.query(QStringLiteral(
            "SELECT R.ID_SECTION, R.ID_ROW_NUM, C.ID_COLUMN_NUM FROM T_FORM_ROW R "
            "JOIN T_FORM_COL C ON C.ID_FORM=R.ID_FORM AND C.ID_SECTION=R.ID_SECTION AND C.ID_Type_Col=2 "
            "WHERE R.SECTION_TYPE=1 AND R.ID_SECTION<>2 "
            "UNION SELECT R.ID_SECTION, R.ID_ROW_NUM, C.ID_COLUMN_NUM FROM T_FORM_ROW R "
            "JOIN T_FORM_COL_Appendix C ON C.ID_FORM=R.ID_FORM AND C.ID_SECTION=R.ID_SECTION AND C.ID_Type_Col=2 "
            "WHERE R.SECTION_TYPE=2"));
        for (int i = 0; i < rows.count(); ++i) {
            const QString name =
                cellVariable(rows.valueAt(i, 0).toInt(), rows.valueAt(i, 1).toInt(), rows.valueAt(i, 2).toInt());
            // Crossed-out cells are printed as X, not as variables, so they are removed from the
            // expected set.
            if (!crossed.contains(name))
                expected.insert(name);
        }
        // Equal sets mean no grid cell lacks a placeholder and no placeholder lacks a grid cell.
        QCOMPARE(inTemplate, expected);

        QSet<QString> inExtents;
        for (const SectionExtent &e : reportExtents())
            for (int row = 1; row <= e.rows; ++row)
                for (int column = 3; column <= e.lastColumn; ++column)
                    inExtents.insert(cellVariable(e.section, row, column));
        // Every placeholder lies within the extents, so fill() provides a value for each.
        QVERIFY((inTemplate - inExtents).isEmpty());

        // Each section's title and unit line, and the crossed-out cells, on paper as on the grid.
        const RecordSet sections = db.query(QStringLiteral("SELECT NAME_SHORT, CAPTION FROM T_SECTION"));
        for (int i = 0; i < sections.count(); ++i) {
            // The title is "NAME_SHORT. CAPTION" with the caption escaped, and it must appear in
            // both templates.
            const QString title = sections.valueAt(i, 0).toString() + QStringLiteral(". ") +
                                  sections.valueAt(i, 1).toString().toHtmlEscaped();
            QVERIFY2(filled.contains(title), qPrintable(title));
            QVERIFY2(blank.contains(title), qPrintable(title));
        }
        // One centred X per crossed-out cell, no more and no fewer.
        QCOMPARE(filled.count(QStringLiteral("<td align=\"center\">X</td>")), crossed.size());
        // The blank template must keep no placeholder at all.
        QVERIFY(!blank.contains(QStringLiteral("{{")));
    }

    // The fourteen and ten bar codes carry the hash, BarCode_ID the
    // organisation; names match whatever their letter case.
    void barCodes_data()
    {
        // count is the number of hash bar codes, and id is the expected BarCode_ID text.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("org");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("id");
        QTest::newRow("filled head") << int(FormTemplate::Kind::Filled) << 1 << 14 << "227-0000000001";
        QTest::newRow("filled branch") << int(FormTemplate::Kind::Filled) << 2 << 14 << "227-0000000002";
        QTest::newRow("consolidated from the branch: head's identifier")
            << int(FormTemplate::Kind::Consolidated) << 2 << 10 << "227-0000000001";
    }
    void barCodes()
    {
        QFETCH(int, kind);
        QFETCH(int, org);
        QFETCH(int, count);
        QFETCH(QString, id);
        TestFolder dir;
        prepare(dir);
        Database db(dir.folder().database());
        // Head 1 and branch 2 both get data, so a consolidated hash differs from either
        // organisation's own.
        store(db, QStringLiteral("1:1:1:3=5;2:1:1:3=2"));
        const auto k = FormTemplate::Kind(kind);
        const bool consolidated = k == FormTemplate::Kind::Consolidated;

        // The last argument is the head of org: 1 for branch 2, otherwise org itself.
        const Report report = PrintForm::prepare(db, dir.folder(), k, org, org == 2 ? 1 : org);
        const int hashed = consolidated ? 1 : org; // the head's sums, as its output file carries them
        const QString hash = hashOf(dir, hashed, consolidated);
        // The bar codes are the count hash codes plus BarCode_ID, hence count + 1.
        QCOMPARE(report.values().barCodes().size(), count + 1);
        for (int n = 1; n <= count; ++n)
            QCOMPARE(report.values().barCodeText(QStringLiteral("Barcode%1").arg(n)), hash);
        QCOMPARE(report.values().barCodeText(QStringLiteral("BarCode_ID")), id);

        // A value changed, and the next print carries another hash.
        store(db, QStringLiteral("1:1:1:3=6;2:1:1:3=3"));
        const Report again = PrintForm::prepare(db, dir.folder(), k, org, org == 2 ? 1 : org);
        QVERIFY(again.values().barCodeText(QStringLiteral("Barcode1")) != hash);
        // The new bar code must equal a hash recomputed from the changed data.
        QCOMPARE(again.values().barCodeText(QStringLiteral("Barcode1")), hashOf(dir, hashed, consolidated));
    }

    void barCodeNamesIgnoreCase()
    {
        TestFolder dir;
        prepare(dir);
        QString tmpl;
        // Odd n gives "BARCODE", even n "barCode": n = 13 gives "BARCODE13" and n = 14
        // "barCode14".
        for (int n = 1; n <= 14; ++n)
            tmpl += QStringLiteral("<img src=\"{{%1%2}}\">")
                        .arg(n % 2 ? QStringLiteral("BARCODE") : QStringLiteral("barCode"))
                        .arg(n);
        // This template replaces the copied REPORT_ZORBIS.html and contains only bar codes, all in
        // mixed letter cases.
        dir.write(QStringLiteral("REPORT_ZORBIS.html"),
                  (tmpl + QStringLiteral("<img src=\"{{barcode_id}}\">")).toUtf8());
        const Database db(dir.folder().database());
        // Organisation 5 is printed as its own head.
        const Report report = PrintForm::prepare(db, dir.folder(), FormTemplate::Kind::Filled, 5, 5);
        QCOMPARE(report.values().barCodeText(QStringLiteral("BARCODE13")), hashOf(dir, 5, false));
        QCOMPARE(report.values().barCodeText(QStringLiteral("barCode14")), hashOf(dir, 5, false));
        QCOMPARE(report.values().barCodeText(QStringLiteral("barcode_id")), QStringLiteral("227-0000000005"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content"); // empty: the file is removed
        QTest::addColumn<QString>("message");
        QTest::newRow("missing template")
            << "REPORT_ZORBIS.html" << QByteArray() << "Не найден шаблон печатной формы \"REPORT_ZORBIS.html\"";
        // Only Barcode1, Barcode2 and BarCode_ID are present. The message must begin by naming the
        // first missing codes, Barcode3 and Barcode4.
        QTest::newRow("a bar code missing")
            << "REPORT_ZORBIS.html" << QByteArray("<p>{{Barcode1}}{{Barcode2}}{{BarCode_ID}}</p>")
            << "В шаблоне печатной формы \"REPORT_ZORBIS.html\" нет штрихкода: Barcode3, Barcode4";
    }
    void refusals()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        TestFolder dir;
        prepare(dir);
        if (content.isEmpty())
            QFile::remove(dir.file(file));
        else
            dir.write(file, content);
        const Database db(dir.folder().database());
        try {
            PrintForm::prepare(db, dir.folder(), FormTemplate::Kind::Filled, 1, 1);
            QFAIL("no error");
        } catch (const Error &e) {
            // startsWith leaves room for the message to go on past the part checked.
            QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
        }
    }

    // The PDF written by zorbis-cli, rendered to images and read back by an
    // independent decoder: every bar code is the hash or the identifier.
    void barCodesDecodeFromThePdf_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("org");
        QTest::addColumn<int>("count");
        // The filled form is printed for branch 2 with 14 codes, and the consolidated form for
        // head 1 with 10.
        QTest::newRow("filled") << QString() << 2 << 14;
        QTest::newRow("consolidated") << "--consolidated" << 1 << 10;
    }
    void barCodesDecodeFromThePdf()
    {
        QFETCH(QString, option);
        QFETCH(int, org);
        QFETCH(int, count);
        const QString pdftoppm = tool(QStringLiteral("pdftoppm"));
        const QString zbarimg = tool(QStringLiteral("zbarimg"));
        if (pdftoppm.isEmpty() || zbarimg.isEmpty())
            QFAIL("pdftoppm and zbarimg are needed (scripts/deps.sh installs them)");
        TestFolder dir;
        prepare(dir);
        {
            // The block ends the Database object's life before the tool works on the same folder.
            Database db(dir.folder().database());
            store(db, QStringLiteral("1:1:1:3=5;2:1:1:3=2.5;2:13:4:5=1234.5;2:3:13:3=0.25"));
        }
        int exitCode = -1;
        QStringList hashArgs{QStringLiteral("--dir"), dir.path(), QStringLiteral("hash"), QString::number(org)};
        if (!option.isEmpty())
            hashArgs << option;
        // The hash command takes the same kind option as print. Its trimmed output must be 32
        // characters, the length of an MD5 in hex.
        const QString hash = QString::fromUtf8(run(cli(), hashArgs, &exitCode)).trimmed();
        QCOMPARE(exitCode, 0);
        QCOMPARE(hash.size(), 32);

        const QString pdf = dir.file(QStringLiteral("form.pdf"));
        QStringList args{QStringLiteral("--dir"), dir.path(), QStringLiteral("print"), QString::number(org)};
        if (!option.isEmpty())
            args << option;
        run(cli(), args << QStringLiteral("--out") << pdf, &exitCode);
        QCOMPARE(exitCode, 0);

        // Renders each page at 150 dpi in grey into PNG files whose names start with "page".
        run(pdftoppm,
            {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-gray"), QStringLiteral("-png"), pdf,
             dir.file(QStringLiteral("page"))},
            &exitCode);
        QCOMPARE(exitCode, 0);
        // Pages are sorted by name, and there must be at least as many as hash codes.
        QStringList pages = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
        QVERIFY(pages.size() >= count);
        QStringList decoded;
        for (const QString &page : pages) {
            // All symbologies are disabled except Code 39, and raw output gives one decoded text
            // per line.
            const QString out = QString::fromUtf8(
                run(zbarimg, {QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                              QStringLiteral("-Scode39.enable"), dir.file(page)}));
            decoded << out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
        // The filled form carries its own organisation's id; the consolidated form carries head
        // 1's.
        const QString id = barCodeIdText(option.isEmpty() ? org : 1);
        QCOMPARE(decoded.count(id), 1);
        QCOMPARE(decoded.count(hash), count);
        // Exactly one id and count hashes, with nothing else decoded.
        QCOMPARE(decoded.size(), count + 1);
    }

    // zorbis-cli print writes the three forms in the three formats.
    void cliWritesEveryForm_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("start");
        // No format option is passed, so the output file's extension is all that tells the formats
        // apart. Start is the expected first bytes: "%PDF" for PDF and the zip header "PK" for
        // ODT. For text it is empty, so any start passes.
        QTest::newRow("blank as PDF") << "--blank"
                                      << "blank.pdf" << QByteArray("%PDF");
        QTest::newRow("filled as ODT") << QString() << "form.odt" << QByteArray("PK");
        QTest::newRow("consolidated as text") << "--consolidated"
                                              << "svod.txt" << QByteArray();
        QTest::newRow("filled as text") << QString() << "form.txt" << QByteArray();
    }
    void cliWritesEveryForm()
    {
        QFETCH(QString, option);
        QFETCH(QString, file);
        QFETCH(QByteArray, start);
        TestFolder dir;
        prepare(dir);
        {
            Database db(dir.folder().database());
            store(db, QStringLiteral("1:13:4:5=1234.5"));
        }
        QStringList args{QStringLiteral("--dir"), dir.path(), QStringLiteral("print"), QStringLiteral("1")};
        if (!option.isEmpty())
            args << option;
        int exitCode = -1;
        // The tool's standard output must end with the name of the file it wrote.
        const QByteArray printed = run(cli(), args << QStringLiteral("--out") << dir.file(file), &exitCode);
        QCOMPARE(exitCode, 0);
        QVERIFY(printed.trimmed().endsWith(file.toUtf8()));
        QFile f(dir.file(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray content = f.readAll();
        QVERIFY(content.startsWith(start));
        if (file.endsWith(QLatin1String(".txt"))) {
            // Lines end with CR LF, and no two bare line feeds follow each other.
            QVERIFY(content.contains("\r\n"));
            QVERIFY(!content.contains("\n\n"));
            // windows-1251: "Раздел" and "ИНФОРМАЦИИ" are single bytes a letter.
            QVERIFY(content.contains(QByteArray("\xc8\xcd\xd4\xce\xd0\xcc\xc0\xd6\xc8\xc8")));
            // Only the filled form of organisation 1 holds the stored 1234.5, printed with a
            // decimal comma.
            if (option.isEmpty())
                QVERIFY(content.contains("1234,5"));
        }
    }

    void cliRefusals_data()
    {
        // The arguments that follow "print". "x.pdf" is turned into a path inside the test folder
        // before the run.
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown organisation")
            << QStringList{QStringLiteral("99"), QStringLiteral("--out"), QStringLiteral("x.pdf")};
        QTest::newRow("no output file") << QStringList{QStringLiteral("1")};
        QTest::newRow("two kinds") << QStringList{QStringLiteral("1"), QStringLiteral("--blank"),
                                                  QStringLiteral("--consolidated"), QStringLiteral("--out"),
                                                  QStringLiteral("x.pdf")};
        // The output path lies in a folder that does not exist.
        QTest::newRow("folder that does not exist")
            << QStringList{QStringLiteral("1"), QStringLiteral("--out"), QStringLiteral("/nonexistent/dir/x.pdf")};
    }
    void cliRefusals()
    {
        QFETCH(QStringList, args);
        TestFolder dir;
        prepare(dir);
        for (QString &a : args)
            if (a == QLatin1String("x.pdf"))
                a = dir.file(a);
        int exitCode = -1;
        run(cli(), QStringList{QStringLiteral("--dir"), dir.path(), QStringLiteral("print")} + args, &exitCode);
        // Every refusal must exit with code 2 and leave no x.pdf behind in the folder.
        QCOMPARE(exitCode, 2);
        QVERIFY(!QFile::exists(dir.file(QStringLiteral("x.pdf"))));
    }
};

QTEST_MAIN(TestPrintForm)
#include "tst_printform.moc"
