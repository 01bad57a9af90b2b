/*
 * Tests ProtocolPanel and ProtocolReport against a fresh test folder and database. fillProtocol
 * writes two form sections, a head and a branch organisation, and four check findings. Each slot
 * then shows or reads the protocol for organisation 1 or for all organisations (-1), and checks
 * one of: the text, the grouping, the column widths, the double-click signals, export, or closing.
 * The preview text is read as plain text, where the expected lines show table cells separated by
 * tabs. The panel talks to a RecordingUserInterface: its messages must stay empty on success, and
 * its files list supplies the export file name.
 */
#include "control/protocol.h"
#include "db/database.h"
#include "db/error.h"
#include "reports/protocolreport.h"
#include "reports/reportexport.h"
#include "testfolder.h"
#include "windows/protocolpanel.h"
#include "windows/reportpreview.h"

#include <QAction>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextTable>

using namespace zorbis;
using zorbis::test::TestFolder;

namespace {

// Head organisation 1 with requisite and section findings, branch 2 with one.
void fillProtocol(Database &db)
{
    // Sections 1 and 4 of form 227. Their short name and caption are shown together as a heading,
    // for example "1.1 Площадь зданий".
    db.execute(
        QStringLiteral("INSERT OR REPLACE INTO T_SECTION (ID_FORM, ID_SECTION, ID_TYPE, NAME_SHORT, CAPTION, InRep) "
                       "VALUES (227, 1, 2, '1.1', 'Площадь зданий', 1)"));
    db.execute(
        QStringLiteral("INSERT OR REPLACE INTO T_SECTION (ID_FORM, ID_SECTION, ID_TYPE, NAME_SHORT, CAPTION, InRep) "
                       "VALUES (227, 4, 2, '1.4', 'Средства ИКТ', 1)"));
    // Organisation 1 is its own head, and organisation 2 names 1 as its head.
    db.execute(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (1, 1, 'Университет')"));
    db.execute(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (2, 1, 'Филиал в Туле')"));
    // Each entry is organisation, form, section, row, rule text and values. Section 0 is shown as
    // the requisites, and row 0 shows an empty row number. The entries are numbered 0 to 3 in the
    // order appended, which is what entryAnchor indexes.
    TableProtocol out(db);
    out.append(
        {1, 227, 0, 1, QStringLiteral("Код ИНН"), QStringLiteral("Не заполнено поле ИНН в реквизитах организации")});
    out.append({1, 227, 1, 3, QStringLiteral("Графа 3 строка 03 >=  Графа 4 строка 03"), QStringLiteral("1,0 >= 5,0")});
    out.append({1, 227, 1, 0, QStringLiteral("Строка 01 графа 3 = Сумме строк (02+03+07+08+09) графы 3"),
                QStringLiteral("0,0 = 1,0")});
    // The values hold markup characters, so the all-organisations test can check that they are
    // shown literally.
    out.append({2, 227, 4, 2, QStringLiteral("Строка 02 заполнена неверно"), QStringLiteral("<7> & 8")});
}

// Each test gets a new folder with the report template copied in and a database opened on that
// folder. One test deletes the template to provoke a failure.
struct Fixture
{
    Fixture()
    {
        tf.copyFromProgram(QStringLiteral("RezultProverka.html"));
        db = std::make_unique<Database>(tf.folder().database());
    }
    TestFolder tf;
    std::unique_ptr<Database> db;
    RecordingUserInterface ui;
};

// Returns the preview document's plain text, which is what the text assertions match against.
QString shownText(const ProtocolPanel &panel) { return plainText(*panel.preview()->document()); }

// A point inside the given column of the table row that holds the anchor,
// scrolled into view.
QPoint pointInRow(ReportPreview *preview, const QString &anchor, int column)
{
    // Scans every fragment of every block for the one carrying the anchor, then moves to the
    // wanted column of the same table row.
    for (QTextBlock b = preview->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (!it.fragment().charFormat().anchorNames().contains(anchor))
                continue;
            QTextCursor c(preview->document());
            c.setPosition(it.fragment().position());
            QTextTable *table = c.currentTable();
            // An anchor outside any table gives a null point, which the callers treat as a
            // failure.
            if (!table)
                return {};
            // The row comes from the cell holding the anchor, and the column comes from the
            // caller.
            c = table->cellAt(table->cellAt(c).row(), column).firstCursorPosition();
            preview->setTextCursor(c);
            // Scrolling comes first because cursorRect is in viewport coordinates; a row out of
            // view would give a point the click misses.
            preview->ensureCursorVisible();
            // The point is shifted one pixel right of the cursor's centre so that it lies inside
            // the cell's text.
            return preview->cursorRect(c).center() + QPoint(1, 0);
        }
    }
    return {};
}

} // namespace

class TestProtocolPanel : public QObject
{
    Q_OBJECT

private slots:
    void emptyProtocolShowsNothing()
    {
        Fixture f;
        ProtocolPanel panel(f.ui);
        // With no findings, showProtocol returns false and keeps no report.
        QVERIFY(!panel.showProtocol(*f.db, f.tf.folder(), 1));
        QVERIFY(!panel.hasReport());

        // An empty protocol after a shown one clears the panel.
        fillProtocol(*f.db);
        QVERIFY(panel.showProtocol(*f.db, f.tf.folder(), 1));
        // Deleting every finding empties T_ERROR, so the next show finds nothing and must clear
        // the text shown earlier.
        f.db->execute(QStringLiteral("DELETE FROM T_ERROR;"));
        QVERIFY(!panel.showProtocol(*f.db, f.tf.folder(), 1));
        QVERIFY(!panel.hasReport());
        QCOMPARE(shownText(panel), QString());
        // An empty protocol is not treated as an error, so nothing is reported to the user.
        QVERIFY(f.ui.messages.isEmpty());
    }

    void protocolOfOneOrganisation()
    {
        Fixture f;
        fillProtocol(*f.db);
        ProtocolPanel panel(f.ui);
        QVERIFY(panel.showProtocol(*f.db, f.tf.folder(), 1));
        QVERIFY(panel.hasReport());
        const QStringList lines = shownText(panel).split(QLatin1Char('\n'));
        // Each organisation gets a heading of the form "name (код id)".
        QVERIFY2(lines.contains(QStringLiteral("Университет (код 1)")), qPrintable(lines.join('\n')));
        QVERIFY(lines.contains(QStringLiteral("Реквизиты организации")));
        QVERIFY(lines.contains(QStringLiteral("1.1 Площадь зданий")));
        // A section-0 finding is shown under "Реквизиты" with its row number 1.
        QVERIFY(
            lines.contains(QStringLiteral("Реквизиты\t1\tКод ИНН\tНе заполнено поле ИНН в реквизитах организации")));
        QVERIFY2(lines.contains(QStringLiteral("1.1\t3\tГрафа 3 строка 03 >=  Графа 4 строка 03\t1,0 >= 5,0")),
                 qPrintable(lines.join(QLatin1Char('\n'))));
        // Row 0 (a rule over fixed rows) shows no row number.
        QVERIFY(lines.contains(
            QStringLiteral("1.1\t\tСтрока 01 графа 3 = Сумме строк (02+03+07+08+09) графы 3\t0,0 = 1,0")));
        // Showing id 1 leaves out branch 2 entirely.
        QVERIFY(!shownText(panel).contains(QStringLiteral("Филиал")));
    }

    void protocolOfAllOrganisations()
    {
        Fixture f;
        fillProtocol(*f.db);
        ProtocolPanel panel(f.ui);
        // -1 shows every organisation, with head 1 before branch 2.
        QVERIFY(panel.showProtocol(*f.db, f.tf.folder(), -1));
        const QString text = shownText(panel);
        const qsizetype head = text.indexOf(QStringLiteral("Университет (код 1)"));
        const qsizetype branch = text.indexOf(QStringLiteral("Филиал в Туле (код 2)"));
        QVERIFY(head >= 0);
        QVERIFY(branch > head);
        // Stored texts are shown as they are, not read as markup.
        QVERIFY(text.contains(QStringLiteral("1.4 Средства ИКТ")));
        // "<7> & 8" appears verbatim, so stored values are not read as HTML.
        QVERIFY(text.contains(QStringLiteral("Строка 02 заполнена неверно\t<7> & 8")));
    }

    void groupsFollowTheOrderWritten()
    {
        Fixture f;
        fillProtocol(*f.db);
        // Reads the report directly from the template file, without the panel, for all
        // organisations.
        const ProtocolReport protocol =
            ProtocolReport::read(*f.db, f.tf.folder().file(QStringLiteral("RezultProverka.html")), -1);
        QCOMPARE(protocol.entryCount(), 4);
        const QVector<ReportValues::Row> organisations =
            protocol.report().values().dataSet(QStringLiteral("organisations"));
        QCOMPARE(organisations.size(), 2);
        QStringList shape;
        // Builds one shape string per organisation: its ID, then each section as "Section_ID x
        // entry count". Organisation 1 has section 0 with one entry and section 1 with two, giving
        // "1:0x1,1x2".
        for (const ReportValues::Row &o : organisations) {
            QStringList sections;
            for (const QVariant &s : o.value(QStringLiteral("sections")).toList())
                sections << QStringLiteral("%1x%2")
                                .arg(s.toMap().value(QStringLiteral("Section_ID")).toString())
                                .arg(s.toMap().value(QStringLiteral("entries")).toList().size());
            shape << o.value(QStringLiteral("ID")).toString() + QLatin1Char(':') + sections.join(QLatin1Char(','));
        }
        QCOMPARE(shape, (QStringList{"1:0x1,1x2", "2:4x1"}));
        // Besides the grouped data, the flat T_Control data set holds all four entries.
        QCOMPARE(protocol.report().values().dataSet(QStringLiteral("T_Control")).size(), 4);
    }

    // On an A4 page, as printed and exported, the short columns are as wide
    // as their titles and entries: no word of them is broken.
    void shortColumnTitlesAreWhole()
    {
        Fixture f;
        fillProtocol(*f.db);
        const ProtocolReport protocol =
            ProtocolReport::read(*f.db, f.tf.folder().file(QStringLiteral("RezultProverka.html")), -1);
        const std::unique_ptr<QTextDocument> doc = protocol.report().render();
        // A4 less 15 mm margins each side, in the document's 96 dots per inch.
        doc->setPageSize(QSizeF(180 / 25.4 * 96, 257 / 25.4 * 96));
        QVERIFY(doc->size().height() > 0); // laid out
        // The three short column titles. "Реквизиты" is also the text of the requisites entry's
        // section cell.
        const QStringList kShort{QStringLiteral("Раздел"), QStringLiteral("Строка"), QStringLiteral("Реквизиты")};
        QStringList seen;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            const QString text = b.text().trimmed();
            if (!kShort.contains(text))
                continue;
            seen << text;
            QVERIFY(b.layout());
            // A layout with one line means the title did not wrap.
            QVERIFY2(b.layout()->lineCount() == 1, qPrintable(text + QString::number(b.layout()->lineCount())));
        }
        // The heading row of each organisation's table, and the requisites entry.
        QCOMPARE(seen.size(), 5);
    }

    void columnNamedInRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("column");
        // The column is the number after the column word. That word can come first, after the row,
        // or in the genitive. With no such word, or the word without a number, the result is 0.
        QTest::newRow("column first") << "Графа 3 строка 03 >=  Графа 4 строка 03" << 3;
        QTest::newRow("row first") << "Строка 01 графа 4 = Сумме строк (02+03) графы 4" << 4;
        QTest::newRow("genitive") << "Сумма строк графы 12 > 0" << 12;
        QTest::newRow("none") << "Код ИНН" << 0;
        QTest::newRow("word without number") << "Графа не заполнена" << 0;
    }
    void columnNamedInRule()
    {
        QFETCH(QString, name);
        QFETCH(int, column);
        QCOMPARE(columnNamedIn(name), column);
    }

    void doubleClickPointsToTheEntry_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QList<int>>("where"); // organisation, section, row, column

        // cell is the table column that gets double-clicked. The expected signal carries the
        // entry's organisation, section and row, plus the column named in its rule text. That is 3
        // for both form-1.1 rules, and 0 for the requisite and for the branch rule, which name
        // none.
        QTest::newRow("requisite") << 0 << 0 << QList<int>{1, 0, 1, 0};
        QTest::newRow("row rule, its values") << 1 << 3 << QList<int>{1, 1, 3, 3};
        QTest::newRow("fixed-row rule, its text") << 2 << 2 << QList<int>{1, 1, 0, 3};
        QTest::newRow("branch, rule without column") << 3 << 1 << QList<int>{2, 4, 2, 0};
    }
    void doubleClickPointsToTheEntry()
    {
        QFETCH(int, entry);
        QFETCH(int, cell);
        QFETCH(QList<int>, where);

        Fixture f;
        fillProtocol(*f.db);
        ProtocolPanel panel(f.ui);
        // The panel is shown at a fixed size, so real mouse events reach a laid-out viewport.
        panel.resize(900, 400);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(panel.showProtocol(*f.db, f.tf.folder(), -1));

        QSignalSpy spy(&panel, &ProtocolPanel::entryActivated);
        // pointInRow looks for the anchor that entryAnchor gives this entry number.
        const QPoint at = pointInRow(panel.preview(), entryAnchor(entry), cell);
        QVERIFY(!at.isNull());
        QTest::mouseDClick(panel.preview()->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(spy.size(), 1);
        const QList<QVariant> args = spy.first();
        // The four signal arguments are compared as ints in the order organisation, section, row,
        // column.
        QCOMPARE((QList<int>{args[0].toInt(), args[1].toInt(), args[2].toInt(), args[3].toInt()}), where);
    }

    void doubleClickOutsideEntriesDoesNothing()
    {
        Fixture f;
        fillProtocol(*f.db);
        ProtocolPanel panel(f.ui);
        panel.resize(900, 400);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(panel.showProtocol(*f.db, f.tf.folder(), 1));
        QSignalSpy spy(&panel, &ProtocolPanel::entryActivated);
        // The title above every table.
        QTest::mouseDClick(panel.preview()->viewport(), Qt::LeftButton, {},
                           panel.preview()->cursorRect(QTextCursor(panel.preview()->document())).center());
        // The title above the tables carries no entry anchor, so no signal is sent.
        QCOMPARE(spy.size(), 0);
    }

    void missingTemplateKeepsWhatWasShown()
    {
        Fixture f;
        fillProtocol(*f.db);
        ProtocolPanel panel(f.ui);
        QVERIFY(panel.showProtocol(*f.db, f.tf.folder(), 1));
        const QString before = shownText(panel);
        // Without the template, the next show cannot render.
        QFile::remove(f.tf.file(QStringLiteral("RezultProverka.html")));
        // The failure reaches the caller as an Error exception, and the text shown before stays
        // untouched.
        QVERIFY_THROWS_EXCEPTION(Error, panel.showProtocol(*f.db, f.tf.folder(), -1));
        QCOMPARE(shownText(panel), before);
    }

    void exportWritesTheChosenFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        QTest::newRow("text") << "protocol.txt"
                              << "protocol.txt";
        // A name without an extension is written as a .txt file.
        QTest::newRow("no extension is text") << "protocol"
                                              << "protocol.txt";
        QTest::newRow("pdf") << "protocol.pdf"
                             << "protocol.pdf";
        QTest::newRow("workbook") << "protocol.xlsx"
                                  << "protocol.xlsx";
        QTest::newRow("csv") << "protocol.csv"
                             << "protocol.csv";
    }
    void exportWritesTheChosenFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, written);
        Fixture f;
        fillProtocol(*f.db);
        ProtocolPanel panel(f.ui);
        // Stops the panel opening the written file after export.
        panel.setOpenExportedFiles(false);
        QVERIFY(panel.showProtocol(*f.db, f.tf.folder(), 1));
        // Queues the file name the user interface hands back when the export asks for one.
        f.ui.files << f.tf.file(name);
        panel.exportAction()->trigger();
        QVERIFY(f.ui.messages.isEmpty());
        QFile file(f.tf.file(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        if (written.endsWith(QLatin1String(".txt"))) {
            // The text export holds the rule entry's row number 3 between tabs.
            QVERIFY(content.contains("\t3\t"));
        } else if (written.endsWith(QLatin1String(".xlsx"))) {
            QVERIFY(content.startsWith("PK")); // read back cell by cell in the spreadsheet tests
        } else if (written.endsWith(QLatin1String(".csv"))) {
            // A header, then the shown organisation's entries only.
            const QStringList lines =
                QString::fromUtf8(content).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), 4);
            QVERIFY(lines[0].startsWith(QStringLiteral("Код ОО;Образовательная организация;Раздел")));
            QVERIFY2(lines[2].contains(QStringLiteral(";3;Графа 3 строка 03 >=  Графа 4 строка 03;1,0 >= 5,0")),
                     qPrintable(lines[2]));
        } else {
            // A PDF file starts with this signature.
            QVERIFY(content.startsWith("%PDF-"));
        }
    }

    void exportFailureIsTold()
    {
        Fixture f;
        fillProtocol(*f.db);
        ProtocolPanel panel(f.ui);
        panel.setOpenExportedFiles(false);
        QVERIFY(panel.showProtocol(*f.db, f.tf.folder(), 1));
        // The folder does not exist, so writing fails.
        f.ui.files << f.tf.file(QStringLiteral("no/such/folder/p.txt"));
        panel.exportAction()->trigger();
        // The failure is reported once, as an error with the "Ошибка" caption.
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages[0].caption, QStringLiteral("Ошибка"));
        QCOMPARE(f.ui.messages[0].icon, MessageIcon::Error);
    }

    void closeClearsAndAsksToHide()
    {
        Fixture f;
        fillProtocol(*f.db);
        ProtocolPanel panel(f.ui);
        QVERIFY(panel.showProtocol(*f.db, f.tf.folder(), 1));
        QSignalSpy spy(&panel, &ProtocolPanel::closeRequested);
        // The close action emits closeRequested once, drops the report and disables export.
        panel.closeAction()->trigger();
        QCOMPARE(spy.size(), 1);
        QVERIFY(!panel.hasReport());
        QVERIFY(!panel.exportAction()->isEnabled());
    }
};

QTEST_MAIN(TestProtocolPanel)
#include "tst_protocolpanel.moc"
