// Print form of the demo head organisation, offscreen:
//  1. the "Отчет" command of the main window until its preview shows the
//     first page (the form filled, laid out in pages and painted);
//  2. the PDF export of the whole form from the preview's document, and
//     the whole of `zorbis-cli print` work in process (fill, lay out, write).
// Each figure is the median of several runs, in milliseconds.
#include "app/tfrmdata.h"
#include "db/database.h"
#include "db/error.h"
#include "reports/printform.h"
#include "reports/reportexport.h"
#include "windows/printpreview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <time.h>

using namespace zorbis;

namespace {

// Both folders are fixed at build time. The program folder supplies the database, the templates
// and zorbis-cli; the source folder supplies the demo values script.
const QString kProgramDir = QStringLiteral(ZORBIS_PROGRAM_DIR);
const QString kSourceDir = QStringLiteral(ZORBIS_SOURCE_DIR);

// Sorts its own copy and takes the middle element. For an even count that is the upper of the two
// middles (four values give index 2), and an empty vector gives 0.
double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// Fractional milliseconds, from the timer's nanoseconds.
double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// CPU time of the process, in milliseconds: steadier than wall time on a shared machine.
double cpuMs()
{
    // CPU time of all the process's threads, converted from seconds and nanoseconds into
    // milliseconds.
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The demo program folder: organisation list imported, demo values entered.
bool makeDemo(const QTemporaryDir &dir)
{
    for (const QString &name : {QStringLiteral("DBZORBIS.mdb"), QStringLiteral("InfoScriptGenerate.xml"),
                                QStringLiteral("REPORT_ZORBIS.html"), QStringLiteral("REPORT_ZORBIS_Empty.html"),
                                QStringLiteral("REPORT_ZORBIS_S.html")}) {
        if (!QFile::copy(QDir(kProgramDir).filePath(name), dir.filePath(name)))
            return false;
        // A copy keeps the source's permissions, so owner read and write are set to let the
        // database and files be changed.
        QFile(dir.filePath(name)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    // Imports the organisation list with the built command-line program. A timeout of 60 s or a
    // nonzero exit fails the preparation.
    QProcess orgs;
    orgs.start(QDir(kProgramDir).filePath(QStringLiteral("zorbis-cli")),
               {QStringLiteral("--dir"), dir.path(), QStringLiteral("orgs")});
    if (!orgs.waitForFinished(60000) || orgs.exitCode() != 0)
        return false;
    QFile sql(QDir(kSourceDir).filePath(QStringLiteral("data/demo/values.sql")));
    if (!sql.open(QIODevice::ReadOnly))
        return false;
    // The database is opened in its own scope, so it is gone before the window opens the same
    // folder.
    try {
        Database db(dir.filePath(QStringLiteral("DBZORBIS.mdb")));
        db.execScript(QString::fromUtf8(sql.readAll()));
    } catch (const Error &) {
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is constructed, since the platform plugin is chosen there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    // Runs come from the first argument, at least 1 ("abc" gives 0, raised to 1), with 7 by
    // default.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;

    QTemporaryDir dir;
    if (!dir.isValid() || !makeDemo(dir)) {
        out << "cannot prepare the demo folder" << Qt::endl;
        return 1;
    }
    const ProgramFolder folder(dir.path());
    RecordingUserInterface ui;
    TfrmData window(folder, ui);
    // Showing the window and processing events lets the window be up before the first measurement
    // starts.
    window.show();
    QApplication::processEvents();
    const int head = 1;
    window.setCurrentOrganisation(head);

    // 1. Command to the first page shown.
    QVector<double> toFirstPage;
    QVector<double> toFirstPageCpu;
    int pages = 0;
    QAction *report = window.command(QStringLiteral("Отчет"));
    // Each run finds the preview from ticks of a zero-interval timer while the command runs. The
    // timer is started before the command is triggered for that reason.
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        double cpu0 = 0;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *preview = qobject_cast<PrintPreview *>(QApplication::activeModalWidget());
            // Waits until a preview is the active modal widget, is visible and has at least one
            // page.
            if (!preview || !preview->isVisible() || preview->pageCount() == 0)
                return;
            poll.stop();
            // grab forces the pages to paint, so the figure includes painting the first page.
            preview->pages()->grab(); // the first page painted
            toFirstPage.append(ms(t));
            toFirstPageCpu.append(cpuMs() - cpu0);
            pages = preview->pageCount();
            // Closing the preview ends this run, so the next one opens a new preview.
            preview->reject();
        });
        poll.start();
        // t and cpu0 are captured by reference in the lambda and are set just before the trigger,
        // so the figures start at the command.
        t.start();
        cpu0 = cpuMs();
        report->trigger();
    }

    // 2. PDF export of the whole form, and fill + layout + export together.
    const Database db(folder.database());
    // The document is built once, so the export can be timed alone.
    const std::unique_ptr<QTextDocument> doc =
        PrintForm::document(PrintForm::prepare(db, folder, PrintForm::Kind::Filled, head, head));
    const QString pdf = dir.filePath(QStringLiteral("form.pdf"));
    QVector<double> exportOnly;
    QVector<double> exportCpu;
    QVector<double> whole;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        const double cpu0 = cpuMs();
        exportPdf(*doc, pdf);
        exportOnly.append(ms(t));
        exportCpu.append(cpuMs() - cpu0);
        // Restarted so that whole covers preparing the form, building the document and exporting
        // it.
        t.start();
        const std::unique_ptr<QTextDocument> fresh =
            PrintForm::document(PrintForm::prepare(db, folder, PrintForm::Kind::Filled, head, head));
        exportPdf(*fresh, pdf);
        whole.append(ms(t));
    }
    // Where the time goes.
    QVector<double> fill, html, layout, textExport;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        const Report r = PrintForm::prepare(db, folder, PrintForm::Kind::Filled, head, head);
        fill.append(ms(t));
        t.start();
        const QString text = r.html();
        html.append(ms(t));
        t.start();
        const std::unique_ptr<QTextDocument> d = PrintForm::document(r);
        // The template's time, measured just above, is taken off the document's: 40 ms for the
        // document and 12 ms for the template leave 28 ms of layout.
        layout.append(ms(t) - html.last());
        t.start();
        exportText(*d, dir.filePath(QStringLiteral("form.txt")));
        textExport.append(ms(t));
    }
    QVector<double> blankExport;
    // The blank form is prepared once and then only exported in each run.
    const std::unique_ptr<QTextDocument> blank =
        PrintForm::document(PrintForm::prepare(db, folder, PrintForm::Kind::Blank, head, head));
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        exportPdf(*blank, dir.filePath(QStringLiteral("blank.pdf")));
        blankExport.append(ms(t));
    }
    // Holds the PDF from the last export to form.pdf, the freshly prepared one.
    QFile f(pdf);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();

    // Counting "/Type /Page" followed by a newline or a space counts page objects and leaves out
    // the "/Type /Pages" tree nodes.
    out << "pages in the preview: " << pages << ", PDF " << bytes.count("/Type /Page\n") + bytes.count("/Type /Page ")
        << " pages, " << bytes.size() / 1024 << " KiB" << Qt::endl;
    out << "\"Отчет\" to the first page shown: " << median(toFirstPage) << " ms (CPU " << median(toFirstPageCpu)
        << " ms)" << Qt::endl;
    out << "PDF export of the whole form: " << median(exportOnly) << " ms (CPU " << median(exportCpu) << " ms)"
        << Qt::endl;
    out << "fill, layout and PDF export together: " << median(whole) << " ms" << Qt::endl;
    out << "  of which: fill " << median(fill) << " ms, template " << median(html) << " ms, document " << median(layout)
        << " ms; text export " << median(textExport) << " ms" << Qt::endl;
    out << "PDF export of the blank form (no bar codes): " << median(blankExport) << " ms" << Qt::endl;
    return 0;
}
