/*
 * Tests the report pipeline from template to file. A Report is built from a template with {{name}}
 * tags and {{#…}}/{{^…}} sections, and filled through values() with variables, row data sets,
 * record sets and bar codes. It is then turned into HTML or a rendered QTextDocument. The document
 * from tableDocument() feeds the plain-text, PDF, ODT and print exports, and the tests read the
 * written files back to check their first bytes and their text. Template syntax faults, a missing
 * template file, characters outside Code 39 and exports into a missing folder are each expected to
 * throw Error.
 */
#include "db/cp1251.h"
#include "db/error.h"
#include "pdftext.h"
#include "reports/report.h"
#include "reports/reportexport.h"

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

using namespace zorbis;

namespace {

// Values of every kind a template can be given.
void fillValues(ReportValues &v)
{
    // Title holds <, > and &, so the fill cases can check that they come out as entities in HTML
    // and as literal characters in rendered text.
    v.setVariable(QStringLiteral("Title"), QStringLiteral("Протокол <1> & 2"));
    // 1234.5 is expected as "1234,5" in HTML, plain text and PDF alike, so numbers are written
    // with a decimal comma.
    v.setVariable(QStringLiteral("Sum"), 1234.5);
    v.setVariable(QStringLiteral("Count"), 3);
    v.setVariable(QStringLiteral("Flag"), true);
    // Only the second row has a "children" list of maps, so in the nested case the first row's
    // inner section renders nothing: "Первая: Вторая:ab ".
    v.setDataSet(QStringLiteral("rows"),
                 {{{"name", QStringLiteral("Первая")}, {"value", 12.5}},
                  {{"name", QStringLiteral("Вторая")},
                   {"value", 3.0},
                   {"children", QVariantList{QVariantMap{{"code", "a"}}, QVariantMap{{"code", "b"}}}}}});
    // An empty data set drives the inverted {{^empty}} section.
    v.setDataSet(QStringLiteral("empty"), QVector<ReportValues::Row>());
    // RecordSet takes the column names first and then rows in that column order; NOTE is a null
    // QVariant in the first row and the integer 1 in the second.
    v.setDataSet(
        QStringLiteral("records"),
        RecordSet({QStringLiteral("NAME"), QStringLiteral("GR3"), QStringLiteral("ID"), QStringLiteral("NOTE")},
                  {{QStringLiteral("Корпус"), 12.5, 7, QVariant()}, {QStringLiteral("Общежитие"), 2.0, 8, 1}}));
}

// The third cell of each row is empty, yet the expected plain text is "Первая\t12,5" with no
// trailing tab.
const QString kTableTemplate = QStringLiteral("<html><body><p>{{Title}}</p><table border=\"1\">"
                                              "{{#rows}}<tr><td>{{name}}</td><td>{{value}}</td><td></td></tr>{{/rows}}"
                                              "</table><p>Итого: {{Sum}}</p></body></html>");

// Each call renders a fresh document, so each export below works on its own copy.
std::unique_ptr<QTextDocument> tableDocument()
{
    Report report(kTableTemplate);
    fillValues(report.values());
    return report.render();
}

// Returns an empty array when the file cannot be opened, so a missing output fails the following
// startsWith or contains check instead of throwing here.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestReports : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a template with the exact string expected from Report::html() after
    // fillValues.
    void fill_data()
    {
        QTest::addColumn<QString>("tmpl");
        QTest::addColumn<QString>("html");

        QTest::newRow("variable escaped") << "{{Title}}"
                                          << "Протокол &lt;1&gt; &amp; 2";
        QTest::newRow("number with decimal comma") << "{{Sum}}"
                                                   << "1234,5";
        QTest::newRow("integer") << "{{Count}}"
                                 << "3";
        QTest::newRow("data set rows") << "{{#rows}}{{name}}={{value}};{{/rows}}"
                                       << "Первая=12,5;Вторая=3;";
        QTest::newRow("nested rows") << "{{#rows}}{{name}}:{{#children}}{{code}}{{/children}} {{/rows}}"
                                     << "Первая: Вторая:ab ";
        // A name the row lacks is taken from the variables, once per row: two rows give "33".
        QTest::newRow("variable inside a row") << "{{#rows}}{{Count}}{{/rows}}"
                                               << "33";
        QTest::newRow("empty data set") << "{{#empty}}x{{/empty}}{{^empty}}нет{{/empty}}"
                                        << "нет";
        QTest::newRow("flag") << "{{#Flag}}да{{/Flag}}{{^Flag}}нет{{/Flag}}"
                              << "да";
        // An unknown name yields an empty string rather than an error.
        QTest::newRow("unknown name") << "[{{Nothing}}]"
                                      << "[]";
        // Columns are named in any order; GR3 2.0 prints as "2" and the null NOTE prints as
        // nothing.
        QTest::newRow("record set rows") << "{{#records}}{{ID}} {{NAME}} {{GR3}} [{{NOTE}}];{{/records}}"
                                         << "7 Корпус 12,5 [];8 Общежитие 2 [1];";
    }
    void fill()
    {
        QFETCH(QString, tmpl);
        QFETCH(QString, html);
        Report report(tmpl);
        fillValues(report.values());
        QCOMPARE(report.html(), html);
    }

    // The expected text puts paragraphs and table rows on separate lines and separates cells with
    // a tab.
    void renderedTableReadsAsLines()
    {
        const auto doc = tableDocument();
        QCOMPARE(plainText(*doc), QStringLiteral("Протокол <1> & 2\nПервая\t12,5\nВторая\t3\nИтого: 1234,5"));
    }

    void templateFaults_data()
    {
        QTest::addColumn<QString>("tmpl");
        QTest::newRow("unclosed section") << "{{#rows}}x";
        QTest::newRow("mismatched section") << "{{#rows}}x{{/empty}}";
        QTest::newRow("unclosed tag") << "{{Title";
    }
    // The fault is expected from html(), not from the constructor.
    void templateFaults()
    {
        QFETCH(QString, tmpl);
        Report report(tmpl, QStringLiteral("t.html"));
        QVERIFY_THROWS_EXCEPTION(Error, report.html());
    }

    void missingTemplateFile()
    {
        QTemporaryDir dir;
        // The temporary directory is new and empty, so this path never exists.
        QVERIFY_THROWS_EXCEPTION(Error, Report::fromFile(dir.filePath(QStringLiteral("RezultProverka.html"))));
    }

    void barCodeIsAnImageOfTheDocument()
    {
        Report report(QStringLiteral("<p><img src=\"{{BarCode_ID}}\"></p>"));
        report.values().setBarCode(QStringLiteral("BarCode_ID"), QStringLiteral("227-0000000123"));
        // A bar code variable is not written as text: its tag becomes a URL that names the
        // variable, and render() attaches the image to the document under barCodeUrl of that name.
        QCOMPARE(report.html(), QStringLiteral("<p><img src=\"zorbis-barcode:BarCode_ID\"></p>"));
        const auto doc = report.render();
        const QImage image =
            doc->resource(QTextDocument::ImageResource, QUrl(barCodeUrl(QStringLiteral("BarCode_ID")))).value<QImage>();
        QVERIFY(!image.isNull());
        // Wider than tall, as a linear bar code is; comparing it with a code that differs only in
        // its last digit shows the image depends on the value.
        QVERIFY(image.width() > image.height());
        QVERIFY(image != barCodeImage(QStringLiteral("227-0000000124")));
    }

    void barCodeRefusesWhatCode39CannotCarry()
    {
        // Cyrillic letters are outside the Code 39 character set, so barCodeImage throws.
        QVERIFY_THROWS_EXCEPTION(Error, barCodeImage(QStringLiteral("КОД-1")));
    }

    void textExport()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("protocol.txt"));
        exportText(*tableDocument(), path);
        // The text export is CP1251 with CRLF line ends, including one after the last line.
        QCOMPARE(cp1251::decode(readAll(path)),
                 QStringLiteral("Протокол <1> & 2\r\nПервая\t12,5\r\nВторая\t3\r\nИтого: 1234,5\r\n"));
    }

    // The PDF export and a print on the printer the print dialog hands over.
    void pdfExport_data()
    {
        QTest::addColumn<bool>("viaPrinter");
        QTest::newRow("export") << false;
        QTest::newRow("printer") << true;
    }
    // Both paths must leave a complete PDF, with "%PDF-" at the start and "%%EOF" at the end once
    // trailing whitespace is trimmed.
    void pdfExport()
    {
        QFETCH(bool, viaPrinter);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("protocol.pdf"));
        if (viaPrinter) {
            // A printer set up as the print dialog would hand it over, but writing to a file.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printDocument(*tableDocument(), printer);
        } else {
            exportPdf(*tableDocument(), path);
        }
        const QByteArray pdf = readAll(path);
        QVERIFY(pdf.startsWith("%PDF-"));
        QVERIFY(pdf.trimmed().endsWith("%%EOF"));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Протокол <1> & 2")), qPrintable(text));
        // In the extracted text the cells of a row run together with no separator, hence
        // "Вторая3".
        QVERIFY2(text.contains(QStringLiteral("Вторая3")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Итого: 1234,5")), qPrintable(text));
    }

    void exportByExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("start");
        // The extension is matched case-insensitively; ODT output starts with the zip signature
        // "PK"; any unrecognised extension falls back to text, checked against the CP1251 bytes of
        // the first word.
        QTest::newRow("pdf") << "a.pdf" << QByteArray("%PDF-");
        QTest::newRow("upper-case pdf") << "a.PDF" << QByteArray("%PDF-");
        QTest::newRow("odt") << "a.odt" << QByteArray("PK");
        QTest::newRow("text") << "a.txt" << cp1251::encodeXml(QStringLiteral("Протокол"));
        QTest::newRow("other extension is text") << "a.lst" << cp1251::encodeXml(QStringLiteral("Протокол"));
    }
    void exportByExtension()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, start);
        QTemporaryDir dir;
        zorbis::exportByExtension(*tableDocument(), dir.filePath(name));
        QVERIFY(readAll(dir.filePath(name)).startsWith(start));
    }

    void odtExportIsAnOpenDocument()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("protocol.odt"));
        exportOdt(*tableDocument(), path);
        // The ODT must carry the OpenDocument text MIME type string.
        QVERIFY(readAll(path).contains("application/vnd.oasis.opendocument.text"));
    }

    void exportIntoMissingFolderFails()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("no/such/folder/protocol.txt"));
        // Both exports throw Error when the target folder does not exist, rather than writing
        // nothing silently.
        QVERIFY_THROWS_EXCEPTION(Error, exportText(*tableDocument(), path));
        QVERIFY_THROWS_EXCEPTION(Error, exportPdf(*tableDocument(), path + QStringLiteral(".pdf")));
    }
};

QTEST_MAIN(TestReports)
#include "tst_reports.moc"
