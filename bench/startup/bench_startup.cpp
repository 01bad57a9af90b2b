// Start-up and main-window timings, offscreen:
//  1. the real program from process start until its main window is shown
//     with all tabs built and the first tab loaded (it prints that moment);
//  2. the first opening of the largest section's tab (its grids are built
//     then) and its tab reload afterwards;
//  3. a switch of the organisation on that tab;
//  4. the control re-run in memory that marks the failing cells, after one
//     value of that tab is posted, for an organisation whose every row is
//     filled with random values (many failing ratios: the worst case).
// Each figure is the median of several runs, in milliseconds.
#include "app/core/startup.h"
#include "app/livemarks.h"
#include "app/tfrmdata.h"
#include "db/constants.h"
#include "db/database.h"
#include "form/organisation.h"
#include "form/sectionmodel.h"
#include "grids/sectiontab.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTableView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

using namespace zorbis;

namespace {

const QString kProgramDir = QStringLiteral(ZORBIS_PROGRAM_DIR);

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// A program folder with the built database and the demo organisation list.
bool makeFolder(const QTemporaryDir &dir)
{
    for (const QString &name : {QStringLiteral("DBZORBIS.mdb"), QStringLiteral("InfoScriptGenerate.xml")}) {
        if (!QFile::copy(QDir(kProgramDir).filePath(name), dir.filePath(name)))
            return false;
        QFile(dir.filePath(name)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

// Whole process: launch, start-up check, main window shown and loaded.
QVector<double> programStart(const QTemporaryDir &dir, int runs, QVector<double> &reported)
{
    QVector<double> wall;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZORBIS_BENCH_STARTUP"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        p.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        p.start(QDir(kProgramDir).filePath(QStringLiteral("zorbis")), {QStringLiteral("--dir"), dir.path()});
        if (!p.waitForReadyRead(30000))
            break;
        const double ms = double(t.nsecsElapsed()) / 1e6;
        reported.append(QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble());
        p.waitForFinished(30000);
        if (i > 0) // the first run also imports the organisation list
            wall.append(ms);
    }
    return wall;
}

int largestSection(const Database &db)
{
    const RecordSet rs =
        db.query(QStringLiteral("SELECT ID_SECTION, count(*) AS N FROM T_FORM_ROW WHERE ID_FORM=227 AND ID_SECTION<>2 "
                                "GROUP BY ID_SECTION ORDER BY count(*) DESC"));
    return rs.isEmpty() ? 1 : rs.valueAt(0, 0).toInt();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    if (!dir.isValid() || !makeFolder(dir)) {
        out << "cannot prepare a program folder from " << kProgramDir << Qt::endl;
        return 1;
    }

    QVector<double> reported;
    const QVector<double> wall = programStart(dir, 6, reported);
    if (wall.isEmpty()) {
        out << "the program did not report its start" << Qt::endl;
        return 1;
    }
    reported.removeFirst();
    out << "start-up to main window shown (process launch, wall): " << median(wall) << " ms" << Qt::endl;
    out << "  of which inside the program (from main):            " << median(reported) << " ms" << Qt::endl;

    RecordingUserInterface ui;
    TfrmData w(ProgramFolder(dir.path()), ui);
    w.show();
    const QVector<Organisation> list = loadOrganisations(*w.database());
    if (list.size() < 2) {
        out << "the demo list needs two organisations" << Qt::endl;
        return 1;
    }
    const int section = largestSection(*w.database());
    QElapsedTimer first;
    first.start();
    w.tabs()->setCurrentWidget(w.sectionPage(section)); // builds its grids, then loads them
    const double firstOpen = double(first.nsecsElapsed()) / 1e6;

    QVector<double> reload, change;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        w.reloadTab();
        reload.append(double(t.nsecsElapsed()) / 1e6);
    }
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        w.setCurrentOrganisation(list[(i + 1) % 2].id);
        change.append(double(t.nsecsElapsed()) / 1e6);
    }
    out << "first opening of section " << section << " (grids built): " << firstOpen << " ms" << Qt::endl;
    out << "tab reload of section " << section << ":                     " << median(reload) << " ms" << Qt::endl;
    out << "organisation switch on that tab:                      " << median(change) << " ms" << Qt::endl;

    // Every row of every section but 1.2 filled for the first organisation.
    Database &db = *w.database();
    {
        Transaction tx(db);
        const RecordSet rows = db.query(QStringLiteral("SELECT ID_SECTION, ID_ROW_NUM FROM T_FORM_ROW "
                                                       "WHERE ID_FORM=227 AND ID_SECTION<>2"));
        QRandomGenerator random(15);
        for (int i = 0; i < rows.count(); ++i) {
            QVariantMap values{{QStringLiteral("ID"), list[0].id},
                               {QStringLiteral("S"), rows.valueAt(i, 0)},
                               {QStringLiteral("R"), rows.valueAt(i, 1)}};
            for (int k = 3; k <= 13; ++k)
                values.insert(QStringLiteral("V%1").arg(k), double(random.bounded(1000)));
            db.execute(
                QStringLiteral("INSERT OR REPLACE INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3, GR4, "
                               "GR5, GR6, GR7, GR8, GR9, GR10, GR11, GR12, GR13) VALUES (:ID, 227, :S, :R, 0, :V3, "
                               ":V4, :V5, :V6, :V7, :V8, :V9, :V10, :V11, :V12, :V13)"),
                values);
        }
        tx.commit();
    }
    w.setCurrentOrganisation(list[0].id);
    auto *live = w.findChild<LiveMarks *>();
    auto *model = qobject_cast<SectionModel *>(w.sectionTab(section)->grid()->model());
    QModelIndex cell;
    for (int c = 0; c < model->columnCount() && !cell.isValid(); ++c)
        if (model->isEditable(model->index(0, c)))
            cell = model->index(0, c);
    QVector<double> recheck;
    for (int i = 0; i < 20 && live && cell.isValid(); ++i) {
        model->storeValue(cell, 100 + i);
        QElapsedTimer t;
        t.start();
        live->recheck();
        recheck.append(double(t.nsecsElapsed()) / 1e6);
    }
    out << "control re-check after one value of section " << section << ":     " << median(recheck) << " ms ("
        << (live ? live->marks().count() : 0) << " failing ratios)" << Qt::endl;
    if (!ui.messages.isEmpty())
        out << "messages: " << ui.messages.first().text << Qt::endl;
    return 0;
}
