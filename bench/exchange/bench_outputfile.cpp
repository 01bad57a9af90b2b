// The full output file of a head organisation with 300 branches, every row of
// every section filled: the time to write it (document and archive), the
// archive's size and the process's peak memory, beside the time that
// "zip -P" alone takes to pack the same document. Each time is the median of
// several runs.
#include "db/constants.h"
#include "db/database.h"
#include "exchange/datahash.h"
#include "exchange/outputfile.h"
#include "exchange/ziparchive.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <ctime>
#include <sys/resource.h>

using namespace zorbis;

namespace {

constexpr int kHead = 1;
constexpr int kBranches = 300;
constexpr int kRuns = 5;

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// CPU seconds of this process and of its finished children: on a shared
// machine they vary far less than wall time.
double cpuSelf()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double cpuChildren()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long peakKiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void check(QSqlQuery &q)
{
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
}

// Organisations with full requisites and a value in every column of every
// row the form's metadata has; section 1.2 gets five buildings in each of
// its two rows. Without metadata, sections 1..18 with ten rows each.
void fill(Database &db)
{
    QSqlDatabase h = db.handle();
    h.transaction();
    QSqlQuery inst(h);
    inst.prepare(QStringLiteral(
        "INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME, NAME_FULL, OKPO, TER, POST, Leader_Fio, Leader_Tel, "
        "Responsible_Position, Responsible_Fio, Responsible_Tel, Bookkeeper_Fio, Data, Website, Email, OKFS, "
        "OKOPF, OKOGU, VID_OU, KAT_OU, STATUS_OU, TYPE_OU, OKIN, OKATO, INN, KPP, OGRN, ORG_TYPE) "
        "VALUES (?, ?, ?, ?, '12345678', '45000', 'г. Энск, ул. Ленина, д. 1', 'Иванов Иван Иванович', "
        "'+7 (495) 123-45-67', 'проректор', 'Петрова Анна Андреевна', '123-45-68', 'Сидорова Б. Б.', "
        "'2018-10-01 00:00:00', 'http://vuz.ru', 'info@vuz.ru', 12, '75103', 1322500, 1, 2, 3, 4, 5, "
        "'45000000', '1234567894', '770101001', '1020304050601', 'университет')"));
    for (int i = 0; i <= kBranches; ++i) {
        const int id = kHead + i;
        inst.addBindValue(id);
        inst.addBindValue(kHead);
        inst.addBindValue(i == 0 ? QStringLiteral("Университет") : QStringLiteral("Филиал № %1").arg(i));
        inst.addBindValue(QStringLiteral("Федеральное государственное бюджетное образовательное учреждение, "
                                         "филиал № %1")
                              .arg(i));
        check(inst);
    }

    QVector<QPair<int, int>> rows; // section, row
    QSqlQuery meta(h);
    meta.prepare(QStringLiteral("SELECT ID_SECTION, ID_ROW_NUM FROM T_FORM_ROW WHERE ID_FORM = ? "
                                "ORDER BY ID_SECTION, ID_ROW_NUM"));
    meta.addBindValue(constants::kFormId);
    check(meta);
    while (meta.next())
        rows.append({meta.value(0).toInt(), meta.value(1).toInt()});
    if (rows.isEmpty()) {
        QSqlQuery sections(h);
        for (int s = 1; s <= 18; ++s) {
            sections.prepare(
                QStringLiteral("INSERT INTO T_SECTION (ID_FORM, ID_SECTION, NAME_SHORT) VALUES (?, ?, ?)"));
            sections.addBindValue(constants::kFormId);
            sections.addBindValue(s);
            sections.addBindValue(QString::number(s));
            check(sections);
            for (int c = 3; c <= 13; ++c) {
                sections.prepare(QStringLiteral("INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, "
                                                "ID_Type_Col, Field) VALUES (?, ?, ?, 2, ?)"));
                sections.addBindValue(constants::kFormId);
                sections.addBindValue(s);
                sections.addBindValue(c);
                sections.addBindValue(QStringLiteral("GR%1").arg(c));
                check(sections);
            }
            for (int r = 1; r <= 10; ++r)
                rows.append({s, r});
        }
    }

    QSqlQuery data(h);
    data.prepare(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3, GR4, GR5, GR6, "
                                "GR7, GR8, GR9, GR10, GR11, GR12, GR13) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    quint32 seed = 227;
    for (int i = 0; i <= kBranches; ++i) {
        for (const auto &[section, row] : rows) {
            const int buildings = section == constants::kBuildingsSection ? 5 : 1;
            for (int b = 0; b < buildings; ++b) {
                data.addBindValue(kHead + i);
                data.addBindValue(constants::kFormId);
                data.addBindValue(section);
                data.addBindValue(row);
                data.addBindValue(section == constants::kBuildingsSection ? b + 1 : 0);
                for (int c = 0; c < 11; ++c) {
                    seed = seed * 1103515245u + 12345u;
                    const quint32 r = (seed >> 8) % 100000;
                    // Whole numbers mostly, some with one or two decimals.
                    data.addBindValue(c % 4 == 3 ? r / 100.0 : double(r % 5000));
                }
                check(data);
            }
        }
    }
    h.commit();
}

} // namespace

int main()
{
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("DBZORBIS.mdb"));
    if (!QFile::copy(QDir(QStringLiteral(ZORBIS_PROGRAM_DIR)).filePath(QStringLiteral("DBZORBIS.mdb")), db))
        qFatal("no built database in %s", ZORBIS_PROGRAM_DIR);
    QFile(db).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    Database database(db);
    fill(database);
    const long peakBefore = peakKiB();

    const QString folder = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(folder);
    QVector<double> ours, oursCpu;
    QString base;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        const double cpu = cpuSelf();
        base = CreateOutputXML(database, kHead, 0, folder);
        oursCpu << cpuSelf() - cpu;
        ours << t.nsecsElapsed() / 1e9;
    }
    const long peakAfter = peakKiB();
    const qint64 archiveBytes = QFileInfo(outputArchivePath(folder, base)).size();

    // The same document, packed by zip alone.
    OutputDocument doc;
    doc.reportName = base;
    doc.written = QDateTime::currentDateTime();
    doc.headId = kHead;
    const QByteArray xml = buildOutputDocument(database, doc);
    const QString xmlPath = dir.filePath(base + QStringLiteral(".xml"));
    {
        QFile f(xmlPath);
        f.open(QIODevice::WriteOnly);
        f.write(xml);
    }
    // A copy of the document to compare between builds: a faster writer
    // must not change a byte (the Date line aside, which is the clock's).
    if (const QString keep = qEnvironmentVariable("ZORBIS_BENCH_DOCUMENT"); !keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(xmlPath, keep);
    }
    // Where the time goes: the document alone, the archive alone.
    QVector<double> documentOnly, archiveOnly, hashesOnly;
    // The document seals each organisation and sums the head's branches in
    // one read of the filled rows; the head's sums by a statement of their
    // own are timed beside, for comparison.
    for (int i = 0; i < kRuns; ++i) {
        double cpu = cpuSelf();
        MD5(GetHash(database, kHead, true));
        hashesOnly << cpuSelf() - cpu;
        cpu = cpuSelf();
        buildOutputDocument(database, doc);
        documentOnly << cpuSelf() - cpu;
        cpu = cpuSelf();
        ZipArchive archive(dir.filePath(QStringLiteral("archive-only.zip")));
        archive.put(base + QStringLiteral(".xml"), xml, constants::kArchivePassword);
        archive.commit();
        archiveOnly << cpuSelf() - cpu;
    }

    QVector<double> zipOnly, zipCpu;
    qint64 zipBytes = 0;
    for (int i = 0; i < kRuns; ++i) {
        const QString zipPath = dir.filePath(QStringLiteral("zip-only.zip"));
        QFile::remove(zipPath);
        QProcess zip;
        zip.setWorkingDirectory(dir.path());
        QElapsedTimer t;
        t.start();
        const double cpu = cpuChildren();
        zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-P"), constants::kArchivePassword,
                                          zipPath, QFileInfo(xmlPath).fileName()});
        if (!zip.waitForFinished(600000) || zip.exitCode() != 0)
            qFatal("zip failed: %s", zip.readAllStandardError().constData());
        zipOnly << t.nsecsElapsed() / 1e9;
        zipCpu << cpuChildren() - cpu;
        zipBytes = QFileInfo(zipPath).size();
    }

    const double o = median(ours), oc = median(oursCpu);
    const double z = median(zipOnly), zc = median(zipCpu);
    out << "organisations:             " << kBranches + 1 << "\n"
        << "document bytes:            " << xml.size() << "\n"
        << "archive bytes:             " << archiveBytes << " (zip -P: " << zipBytes << ")\n"
        << "peak memory, MiB:          " << QString::number(peakAfter / 1024.0, 'f', 1) << " (before writing "
        << QString::number(peakBefore / 1024.0, 'f', 1) << ")\n"
        << "output file, s wall / CPU: " << QString::number(o, 'f', 3) << " / " << QString::number(oc, 'f', 3) << "\n"
        << "  document alone, s CPU:   " << QString::number(median(documentOnly), 'f', 3) << "\n"
        << "  head's sums by a statement of their own (not in the document), s CPU: "
        << QString::number(median(hashesOnly), 'f', 3) << "\n"
        << "  archive alone, s CPU:    " << QString::number(median(archiveOnly), 'f', 3) << "\n"
        << "zip -P alone, s wall / CPU:" << QString::number(z, 'f', 3) << " / " << QString::number(zc, 'f', 3) << "\n"
        << "ratio, wall / CPU:         " << QString::number(z > 0 ? o / z : 0, 'f', 2) << " / "
        << QString::number(zc > 0 ? oc / zc : 0, 'f', 2) << "\n";
    return 0;
}
