/*
 * Runs the main window's print commands on a test folder holding two organisations, one stored
 * value and the three report templates. withPreview triggers a command and polls every 20 ms from
 * a timer, which keeps firing inside the preview's modal loop, until a PrintPreview is the active
 * modal widget. It then runs the given checks and closes the preview through its "close" action,
 * which lets the command return. The tests cover the command states, the paging, zoom and exports
 * of the filled report, the blank form's lack of values, and the error shown when a template is
 * missing.
 */
#include "app/tfrmdata.h"
#include "db/database.h"
#include "reports/reportexport.h"
#include "testfolder.h"
#include "windows/printpreview.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <functional>

using namespace zorbis;
using zorbis::test::TestFolder;

namespace {

// The stored 1234.5 as the report shows it, with a comma as the decimal separator.
const QString kValue = QStringLiteral("1234,5");

void prepare(const TestFolder &dir)
{
    Database db(dir.folder().database());
    db.execute(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (1, 1, 'Университет'), "
                              "(2, 1, 'Филиал')"));
    // GR5 in row 4 of section 13, form 227, holds the one value the filled report must show and
    // the blank form must not.
    db.execute(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR5) "
                              "VALUES (1, 227, 13, 4, 0, 1234.5)"));
    // Templates for the blank form, the report and the summary; missingTemplateNamesTheFile
    // removes the first.
    for (const char *t : {"REPORT_ZORBIS_Empty.html", "REPORT_ZORBIS.html", "REPORT_ZORBIS_S.html"})
        dir.copyFromProgram(QString::fromLatin1(t));
}

// Triggers a command and, while its modal preview is open, runs check on it,
// then closes it as the user would. False when no preview opened.
bool withPreview(QAction *command, const std::function<void(PrintPreview &)> &check)
{
    bool opened = false;
    QTimer poll;
    poll.setInterval(20);
    // The timer is stopped before check runs, so a later tick during the checks or the close
    // cannot enter this handler again.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *preview = qobject_cast<PrintPreview *>(QApplication::activeModalWidget());
        if (!preview)
            return;
        poll.stop();
        opened = true;
        check(*preview);
        preview->findChild<QAction *>(QStringLiteral("close"))->trigger();
    });
    poll.start();
    command->trigger();
    // If the command returned without a preview, opened stays false and polling ends here.
    poll.stop();
    return opened;
}

} // namespace

class TestPrintCommands : public QObject
{
    Q_OBJECT

private slots:
    // Keeps the exports from opening the written files in another program during the test.
    void initTestCase() { PrintPreview::setOpenExportedFiles(false); }

    void commandsOfTheMenu()
    {
        TestFolder dir;
        prepare(dir);
        RecordingUserInterface ui;
        TfrmData w(dir.folder(), ui);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.command(QStringLiteral("Пустой бланк"))->isEnabled());
        QVERIFY(w.command(QStringLiteral("Отчет"))->isEnabled());
        // The summary command is hidden in this setup, while the other two are enabled.
        QVERIFY(!w.command(QStringLiteral("Свод"))->isVisible());
    }

    // "Отчет": the filled form in pages, navigated, zoomed and exported;
    // "Пустой бланк" after it shows none of its values.
    void filledThenBlank()
    {
        TestFolder dir;
        prepare(dir);
        RecordingUserInterface ui;
        TfrmData w(dir.folder(), ui);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.setCurrentOrganisation(1));

        const QString pdf = dir.file(QStringLiteral("export.pdf"));
        const QString text = dir.file(QStringLiteral("export"));
        int pages = 0;
        const bool opened = withPreview(w.command(QStringLiteral("Отчет")), [&](PrintPreview &p) {
            QCOMPARE(p.windowTitle(), QStringLiteral("Отчет"));
            pages = p.pageCount();
            // At least 14 pages, which also makes sure next, last and prior land on distinct
            // pages: 2, pages and pages - 1.
            QVERIFY(pages >= 14);
            QCOMPARE(p.currentPage(), 1);
            const QString shown = plainText(p.document());
            QVERIFY(shown.contains(kValue));
            QVERIFY(shown.contains(QStringLiteral("Университет")));

            p.findChild<QAction *>(QStringLiteral("nextPage"))->trigger();
            QCOMPARE(p.currentPage(), 2);
            p.findChild<QAction *>(QStringLiteral("lastPage"))->trigger();
            QCOMPARE(p.currentPage(), pages);
            QVERIFY(!p.findChild<QAction *>(QStringLiteral("nextPage"))->isEnabled());
            p.findChild<QAction *>(QStringLiteral("priorPage"))->trigger();
            QCOMPARE(p.currentPage(), pages - 1);

            const qreal zoom = p.zoom();
            p.findChild<QAction *>(QStringLiteral("zoomIn"))->trigger();
            QVERIFY(p.zoom() > zoom);

            // Each name is queued just before its export, which takes the next queued answer for
            // its save dialog.
            ui.files << pdf;
            p.findChild<QAction *>(QStringLiteral("exportPdf"))->trigger();
            ui.files << text; // no extension: the text export adds its own
            p.findChild<QAction *>(QStringLiteral("exportText"))->trigger();
        });
        QVERIFY(opened);
        QVERIFY(ui.messages.isEmpty());
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("%PDF"));
        QFile t(text + QStringLiteral(".txt"));
        QVERIFY(t.open(QIODevice::ReadOnly));
        // The value followed by a tab shows the text export writes cells tab-separated.
        QVERIFY(t.readAll().contains(kValue.toLatin1() + '\t'));

        const bool blankOpened = withPreview(w.command(QStringLiteral("Пустой бланк")), [&](PrintPreview &p) {
            QCOMPARE(p.windowTitle(), QStringLiteral("Пустой бланк"));
            QVERIFY(p.pageCount() >= 14);
            const QString shown = plainText(p.document());
            QVERIFY(!shown.contains(kValue));
            QVERIFY(!shown.contains(QStringLiteral("Университет")));
            // The blank form still carries the template's fixed heading text.
            QVERIFY(shown.contains(QStringLiteral("ИНФОРМАЦИИ")));
        });
        QVERIFY(blankOpened);
    }

    void missingTemplateNamesTheFile()
    {
        TestFolder dir;
        prepare(dir);
        QFile::remove(dir.file(QStringLiteral("REPORT_ZORBIS_Empty.html")));
        RecordingUserInterface ui;
        TfrmData w(dir.folder(), ui);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // No preview opens; a single error message quotes the missing template's file name.
        QVERIFY(!withPreview(w.command(QStringLiteral("Пустой бланк")), [](PrintPreview &) {}));
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].caption, QStringLiteral("Ошибка"));
        QVERIFY(ui.messages[0].text.contains(QStringLiteral("\"REPORT_ZORBIS_Empty.html\"")));
    }
};

QTEST_MAIN(TestPrintCommands)
#include "tst_printcommands.moc"
