// Whole processes of the program against the plain tools that do the same
// irreducible work, run in pairs (program, tool, program, tool, ...) so that
// the load of a shared machine falls on both alike; prints the medians, the
// median of the pairs' ratios and the program's peak memory.
//
//   bench_ratios export  [BRANCHES=300]  [PAIRS=7]
//       zorbis-cli export of a head whose branches pass the check,
//       against zip -P packing the very XML it wrote
//   bench_ratios failing [BRANCHES=1000] [PAIRS=5]
//       zorbis-cli export of a head whose branches fail the check, against
//       sqlite3 reading the same T_DATA rows and inserting as many rows
//       into a copy of T_ERROR in one transaction
//   bench_ratios startup [PAIRS=15]
//       zorbis offscreen from launch to its main window shown, against a
//       bare Qt Widgets program showing a main window
#include "bench/ratios/passingdata.h"
#include "db/constants.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace {

QTextStream out(stdout);

[[noreturn]] void fail(const QString &what)
{
    QTextStream(stderr) << "bench_ratios: " << what << Qt::endl;
    std::exit(2);
}

struct Run
{
    double seconds = 0;
    double cpuSeconds = 0; // user and system, all threads
    double peakMiB = 0;
    int status = 0;
};

double secondsBetween(const timespec &start, const timespec &end)
{
    return double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
}

// The measuring process: started as "bench_ratios --measure RESULT PROGRAM
// ARGS...", it forks the program, waits for it and writes its wall time,
// peak memory and exit status to RESULT. A process started straight from
// this bench would begin its peak memory at the bench's own (Linux keeps the
// high-water mark across exec, and the bench holds the generated data); a
// fresh small process in between leaves the program its own figure.
int measure(char **argv)
{
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = fork();
    if (pid < 0)
        return 2;
    if (pid == 0) {
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR)
            return 2;
    clock_gettime(CLOCK_MONOTONIC, &end);
    FILE *f = std::fopen(argv[2], "w");
    if (!f)
        return 2;
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::fprintf(f, "%.9f %ld %d %.6f\n", secondsBetween(start, end), usage.ru_maxrss,
                 WIFEXITED(status) ? WEXITSTATUS(status) : -1, cpu);
    return std::fclose(f) == 0 ? 0 : 2;
}

// Runs a program to its end with stdout to a file (or /dev/null) and stdin
// from one (or /dev/null), through the measuring process; its wall time and
// its own peak memory.
Run run(const QStringList &argv, const QString &stdoutFile = QString(), const QString &stdinFile = QString())
{
    static int runs = 0;
    const QString result = QDir::temp().filePath(
        QStringLiteral("bench_ratios-%1-%2.run").arg(QCoreApplication::applicationPid()).arg(++runs));
    std::vector<QByteArray> bytes{QFile::encodeName(QCoreApplication::applicationFilePath()), "--measure",
                                  QFile::encodeName(result)};
    for (const QString &a : argv)
        bytes.push_back(QFile::encodeName(a));
    std::vector<char *> args;
    for (QByteArray &b : bytes)
        args.push_back(b.data());
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray outPath = stdoutFile.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(stdoutFile);
    const QByteArray inPath = stdinFile.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(stdinFile);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The programs' messages (a refusal's, Qt's own) would only clutter the figures.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        fail(QStringLiteral("cannot start %1").arg(argv.first()));
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            fail(QStringLiteral("waitpid"));
    QFile f(result);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot measure %1").arg(argv.first()));
    const QList<QByteArray> fields = f.readAll().simplified().split(' ');
    f.remove();
    if (fields.size() != 4)
        fail(QStringLiteral("cannot measure %1").arg(argv.first()));
    Run r;
    r.seconds = fields[0].toDouble();
    r.peakMiB = fields[1].toDouble() / 1024.0;
    r.status = fields[2].toInt();
    r.cpuSeconds = fields[3].toDouble();
    if (r.status == 127)
        fail(QStringLiteral("cannot start %1").arg(argv.first()));
    return r;
}

void sql(const QString &database, const QString &script)
{
    const QString file = database + QStringLiteral(".bench.sql");
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        fail(file);
    f.write(script.toUtf8());
    f.close();
    if (run({QStringLiteral("sqlite3"), QStringLiteral("-bail"), database}, QString(), file).status != 0)
        fail(QStringLiteral("sqlite3 failed on %1").arg(script.left(200)));
}

QString scalar(const QString &database, const QString &query)
{
    const QString file = database + QStringLiteral(".bench.out");
    if (run({QStringLiteral("sqlite3"), database, query}, file).status != 0)
        fail(query);
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll()).trimmed();
}

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// ZORBIS_BENCH_PROGRAM_DIR measures the programs of another build (an
// earlier one, to compare) on the same data.
QString program(const char *name)
{
    const QString dir = qEnvironmentVariable("ZORBIS_BENCH_PROGRAM_DIR", QStringLiteral(ZORBIS_PROGRAM_DIR));
    return QDir(dir).filePath(QString::fromLatin1(name));
}

// ZORBIS_BENCH_KEEP=1 leaves the folders behind, to profile the program on
// the same data.
void keepIfAsked(QTemporaryDir &dir)
{
    if (qEnvironmentVariableIntValue("ZORBIS_BENCH_KEEP") == 0)
        return;
    dir.setAutoRemove(false);
    QTextStream(stderr) << "data kept in " << dir.path() << Qt::endl;
}

// A program folder with the demo's organisation list and values: the head
// organisation 1 and its branch 2 pass the check.
QString demoFolder(const QTemporaryDir &dir)
{
    const QString folder = dir.filePath(QStringLiteral("folder"));
    QDir().mkpath(folder);
    const QDir from(QFileInfo(program("DBZORBIS.mdb")).absolutePath());
    for (const QString &name : from.entryList(QDir::Files)) {
        QFile::copy(from.filePath(name), QDir(folder).filePath(name));
        QFile::setPermissions(QDir(folder).filePath(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    if (run({program("zorbis-cli"), QStringLiteral("--dir"), folder, QStringLiteral("orgs")}).status != 0)
        fail(QStringLiteral("zorbis-cli orgs"));
    const QString db = QDir(folder).filePath(QStringLiteral("DBZORBIS.mdb"));
    if (run({QStringLiteral("sqlite3"), db}, QString(), QStringLiteral(ZORBIS_SOURCE_DIR "/data/demo/values.sql"))
            .status != 0)
        fail(QStringLiteral("demo values"));
    return folder;
}

QString columnsBut(const QString &db, const char *table, const char *but)
{
    return scalar(db, QStringLiteral("SELECT group_concat(name, ', ') FROM pragma_table_info('%1') WHERE name <> '%2'")
                          .arg(QLatin1String(table), QLatin1String(but)));
}

// Branches of the head 1 with the branch 2's requisites, ids from first.
QString addBranches(const QString &db, int first, int count)
{
    const QString cols = columnsBut(db, "T_INSTITUTION", "ID");
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) "
                          "INSERT INTO T_INSTITUTION (ID, %2) SELECT %3 + i, %2 FROM n, T_INSTITUTION WHERE ID = 2;\n")
        .arg(count)
        .arg(cols)
        .arg(first);
}

// INSERT statements for the rows of branches first.. first + count - 1.
QString passingValues(const QString &db, int first, int count)
{
    QVector<QPair<int, int>> rows;
    const QString list = scalar(db, QStringLiteral("SELECT group_concat(ID_SECTION || ':' || ID_ROW_NUM, ' ') FROM "
                                                   "(SELECT * FROM T_FORM_ROW WHERE ID_FORM = %1 ORDER BY 1, 2)")
                                        .arg(zorbis::constants::kFormId));
    for (const QString &pair : list.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        rows.append({pair.section(QLatin1Char(':'), 0, 0).toInt(), pair.section(QLatin1Char(':'), 1, 1).toInt()});
    QString script;
    for (int id = first; id < first + count; ++id) {
        const QVector<zorbis::ControlRecord> records = zorbis::bench::passingRecords(rows, quint32(id), false);
        if (records.isEmpty())
            fail(QStringLiteral("the values of branch %1 do not settle").arg(id));
        for (const zorbis::ControlRecord &r : records) {
            script += QStringLiteral("INSERT INTO T_DATA VALUES (%1, %2, %3, %4, %5")
                          .arg(id)
                          .arg(zorbis::constants::kFormId)
                          .arg(r.section)
                          .arg(r.row)
                          .arg(zorbis::bench::buildingId(r));
            for (double v : r.gr)
                script += QStringLiteral(", ") + QString::number(v, 'f', 1);
            script += QStringLiteral(");\n");
        }
    }
    return script;
}

// The runs of the program (a) and the tool (b), pair by pair: the goal is
// the ratio of wall times; the CPU times show how much of the machine each
// took, which a shared machine's load disturbs less.
void report(const char *program, const char *tool, const QVector<Run> &a, const QVector<Run> &b, const QString &extra)
{
    QVector<double> ratios, wallA, wallB, cpuA, cpuB;
    double peak = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        ratios << a[i].seconds / b[i].seconds;
        wallA << a[i].seconds;
        wallB << b[i].seconds;
        cpuA << a[i].cpuSeconds;
        cpuB << b[i].cpuSeconds;
        peak = std::max(peak, a[i].peakMiB);
    }
    out << extra << "\n"
        << program << ", s (median):  " << QString::number(median(wallA), 'f', 3) << " (CPU "
        << QString::number(median(cpuA), 'f', 3) << ")\n"
        << tool << ", s (median):  " << QString::number(median(wallB), 'f', 3) << " (CPU "
        << QString::number(median(cpuB), 'f', 3) << ")\n"
        << "peak memory of the program, MiB: " << QString::number(peak, 'f', 1) << "\n"
        << "ratio (median of " << a.size() << " pairs): " << QString::number(median(ratios), 'f', 2) << Qt::endl;
}

int exportRatio(int branches, int pairs)
{
    QTemporaryDir dir;
    keepIfAsked(dir);
    const QString folder = demoFolder(dir);
    const QString db = QDir(folder).filePath(QStringLiteral("DBZORBIS.mdb"));
    // Every branch has a value in every row of the form (three buildings in
    // each row of section 1.2), random and then mended until they pass.
    sql(db, QStringLiteral("BEGIN;\n") + addBranches(db, 100000, branches) + passingValues(db, 100000, branches) +
                QStringLiteral("COMMIT;\n"));
    const QString outFolder = dir.filePath(QStringLiteral("out"));
    const QString listing = dir.filePath(QStringLiteral("archive.txt"));
    const QStringList ours{program("zorbis-cli"), QStringLiteral("--dir"), folder,   QStringLiteral("export"),
                           QStringLiteral("1"),   QStringLiteral("--out"), outFolder};
    if (run(ours, listing).status != 0)
        fail(QStringLiteral("the export did not pass the check"));
    QFile l(listing);
    l.open(QIODevice::ReadOnly);
    const QString archive = QString::fromLocal8Bit(l.readAll()).trimmed();
    const QString xmlName = QFileInfo(archive).completeBaseName() + QStringLiteral(".xml");
    const QString xml = dir.filePath(xmlName);
    if (run({QStringLiteral("unzip"), QStringLiteral("-p"), QStringLiteral("-P"), zorbis::constants::kArchivePassword,
             archive},
            xml)
            .status != 0)
        fail(QStringLiteral("unzip"));
    const QString zipped = dir.filePath(QStringLiteral("zip-only.zip"));

    QVector<Run> a, b;
    for (int i = 0; i < pairs; ++i) {
        a << run(ours);
        QFile::remove(zipped);
        b << run({QStringLiteral("zip"), QStringLiteral("-q"), QStringLiteral("-j"), QStringLiteral("-P"),
                  zorbis::constants::kArchivePassword, zipped, xml});
    }
    report("zorbis-cli export", "zip -P", a, b,
           QStringLiteral("export of a head with %1 passing branches: XML %2 bytes, archive %3 bytes (zip -P: %4)")
               .arg(branches)
               .arg(QFileInfo(xml).size())
               .arg(QFileInfo(archive).size())
               .arg(QFileInfo(zipped).size()));
    return 0;
}

int failingRatio(int branches, int pairs)
{
    QTemporaryDir dir;
    keepIfAsked(dir);
    const QString folder = demoFolder(dir);
    const QString db = QDir(folder).filePath(QStringLiteral("DBZORBIS.mdb"));
    // Every row of the form with values that break the ratios, the same
    // ones in every run.
    QString values;
    for (int k = 3; k <= 13; ++k)
        values += QStringLiteral(", (T_INSTITUTION.ID * 7919 + ID_SECTION * 104729 + ID_ROW_NUM * 13 + %1 * 31) % 100")
                      .arg(k);
    sql(db, QStringLiteral("BEGIN;\n") + addBranches(db, 200000, branches) +
                QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3, GR4, GR5, GR6, "
                               "GR7, GR8, GR9, GR10, GR11, GR12, GR13) SELECT T_INSTITUTION.ID, 227, ID_SECTION, "
                               "ID_ROW_NUM, 0%1 FROM T_INSTITUTION, T_FORM_ROW WHERE T_INSTITUTION.ID >= 200000 "
                               "AND ID_FORM = 227 AND ID_SECTION <> 2;\nCOMMIT;\n")
                    .arg(values));
    const QStringList ours{program("zorbis-cli"),
                           QStringLiteral("--dir"),
                           folder,
                           QStringLiteral("export"),
                           QStringLiteral("1"),
                           QStringLiteral("--out"),
                           dir.filePath(QStringLiteral("out"))};
    if (run(ours).status == 0)
        fail(QStringLiteral("the export passed the check"));
    const QString entries = scalar(db, QStringLiteral("SELECT count(*) FROM T_ERROR"));
    const QString dataRows = scalar(db, QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID_FORM = 227 AND ID IN "
                                                       "(SELECT ID FROM T_INSTITUTION WHERE ID = 1 OR PARENT_ID = 1)"));
    const QString script = dir.filePath(QStringLiteral("tool.sql"));
    {
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write("CREATE TABLE bench_error AS SELECT * FROM T_ERROR WHERE 0;\n"
                "BEGIN;\n"
                "INSERT INTO bench_error SELECT * FROM T_ERROR;\n"
                "COMMIT;\n"
                "DROP TABLE bench_error;\n"
                "SELECT * FROM T_DATA WHERE ID_FORM = 227 AND ID IN "
                "(SELECT ID FROM T_INSTITUTION WHERE ID = 1 OR PARENT_ID = 1);\n");
    }
    QVector<Run> a, b;
    for (int i = 0; i < pairs; ++i) {
        a << run(ours);
        b << run({QStringLiteral("sqlite3"), db}, QString(), script);
    }
    report("zorbis-cli export (failing)", "sqlite3", a, b,
           QStringLiteral("failing export of a head with %1 branches: %2 data rows, %3 protocol entries")
               .arg(branches)
               .arg(dataRows, entries));
    return 0;
}

int startupRatio(int pairs)
{
    QTemporaryDir dir;
    keepIfAsked(dir);
    const QString folder = demoFolder(dir);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("ZORBIS_BENCH_STARTUP", "1", 1);
    const QStringList ours{program("zorbis"), QStringLiteral("--dir"), folder};
    const QStringList bare{QStringLiteral(ZORBIS_BENCH_DIR "/bench_barewindow")};
    run(ours);
    run(bare);
    QVector<Run> a, b;
    for (int i = 0; i < pairs; ++i) {
        const Run r = run(ours);
        if (r.status != 0)
            fail(QStringLiteral("zorbis did not start"));
        a << r;
        b << run(bare);
    }
    report("zorbis to its main window", "bare main window", a, b,
           QStringLiteral("start to the main window shown, offscreen"));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 3 && std::strcmp(argv[1], "--measure") == 0)
        return measure(argv);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    const auto number = [&](int i, int fallback) { return args.size() > i ? args[i].toInt() : fallback; };
    if (mode == QLatin1String("export"))
        return exportRatio(number(2, 300), number(3, 7));
    if (mode == QLatin1String("failing"))
        return failingRatio(number(2, 1000), number(3, 5));
    if (mode == QLatin1String("startup"))
        return startupRatio(number(2, 15));
    QTextStream(stderr)
        << "usage: bench_ratios export [BRANCHES] [PAIRS] | failing [BRANCHES] [PAIRS] | startup [PAIRS]" << Qt::endl;
    return 2;
}
