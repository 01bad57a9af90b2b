// The control of many organisations into one protocol, as the check before
// the output file runs it: requisites and the 18 sections of each.
//
//   bench_control [ORGANISATIONS] [DATABASE]
//
// Fills a scratch copy of the built database with organisations whose every
// row of the form holds random values, then times the check alone.
#include "control/controldataset.h"
#include "control/controlrun.h"
#include "control/proverka.h"
#include "db/constants.h"
#include "db/database.h"
#include "db/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

using namespace zorbis;

namespace {

// The process's peak resident size so far, as getrusage reports it. Being a high-water mark it
// never drops, so main reads it once after the fill and once after the check, and the second
// figure can only be equal or larger.
long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Every generated organisation gets an id from here upwards. main selects the organisations to
// check with ID >= kFirstId, and the first of them is the chosen head.
const int kFirstId = 500000;

// Turns a failed prepare or exec into an Error carrying the driver's message. main catches it,
// prints it and exits with 2.
void require(QSqlQuery &q, bool ok)
{
    if (!ok)
        throw Error(q.lastError().text());
}

// Codes are right for most organisations, as in real data; the rest are
// missing or malformed.
QVariant code(QRandomGenerator &rnd, const QString &valid, int length)
{
    // roll lies in 0..9, so about one organisation in ten gets a null code and one in ten a run of
    // sevens of the right length (length 10 gives "7777777777"). The other eight get the valid
    // value.
    const int roll = rnd.bounded(10);
    if (roll == 0)
        return QVariant();
    if (roll == 1)
        return QString(length, QLatin1Char('7'));
    return valid;
}

void fill(Database &db, int organisations)
{
    // A fixed seed makes every run generate the same codes and values, so timings from different
    // runs compare like for like.
    QRandomGenerator rnd(227);
    QSqlDatabase h = db.handle();
    // One T_DATA row is written per pair here for each organisation. Section 2 is left out of this
    // list.
    QVector<QPair<int, int>> rows; // section, row
    {
        QSqlQuery q(h);
        require(q, q.exec(QStringLiteral("SELECT ID_SECTION, ID_ROW_NUM FROM T_FORM_ROW WHERE ID_FORM = 227 "
                                         "AND ID_SECTION <> 2 ORDER BY ID_SECTION, ID_ROW_NUM")));
        while (q.next())
            rows.append({q.value(0).toInt(), q.value(1).toInt()});
    }
    QVector<int> buildings;
    {
        QSqlQuery q(h);
        // At most six buildings, the lowest ids. Each one becomes a row of the buildings section
        // for every organisation, and an empty result simply adds none.
        require(q, q.exec(QStringLiteral("SELECT ID_DIC FROM T_DIC_Building ORDER BY ID_DIC LIMIT 6")));
        while (q.next())
            buildings.append(q.value(0).toInt());
    }
    // Without form rows there would be no data to check. Having no buildings, by contrast, is
    // allowed.
    if (rows.isEmpty())
        throw Error(QStringLiteral("the database has no form rows"));

    // All inserts of the fill are committed together at the end of the function.
    Transaction tx(db);
    QSqlQuery ter(h);
    // INSERT OR REPLACE makes region 'b1' exist whatever the copied database held. Every
    // organisation inserted below refers to it.
    require(ter, ter.exec(QStringLiteral("INSERT OR REPLACE INTO T_REGION (TER, ER, SortingAZ, Name) "
                                         "VALUES ('b1', '01', 1, 'Bench')")));
    QSqlQuery org(h);
    require(org,
            org.prepare(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME, TER, INN, KPP, OKPO, OGRN) "
                                       "VALUES (?, ?, ?, 'b1', ?, ?, ?, ?)")));
    QSqlQuery data(h);
    require(data,
            data.prepare(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3, GR4, GR5, "
                                        "GR6, GR7, GR8, GR9, GR10, GR11, GR12, GR13) "
                                        "VALUES (?, 227, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")));
    for (int i = 0; i < organisations; ++i) {
        const int id = kFirstId + i;
        org.addBindValue(id);
        // The first 50 organisations are their own parents. Later ones cycle over them: i = 137
        // gets parent kFirstId + 37.
        org.addBindValue(i < 50 ? id : kFirstId + i % 50); // 50 heads, the rest their branches
        org.addBindValue(QStringLiteral("Организация %1").arg(id));
        // The four codes are bound in the column order INN, KPP, OKPO, OGRN, with lengths 10, 9, 8
        // and 13.
        org.addBindValue(code(rnd, QStringLiteral("1234567894"), 10));
        org.addBindValue(code(rnd, QStringLiteral("123456789"), 9));
        org.addBindValue(code(rnd, QStringLiteral("12345678"), 8));
        org.addBindValue(code(rnd, QStringLiteral("1020304050601"), 13));
        require(org, org.exec());

        // Binds in placeholder order: id, section, row, Dic_Val, then eleven whole numbers 0..99
        // as doubles for GR3..GR13.
        const auto addRow = [&](int section, int row, int dicVal) {
            data.addBindValue(id);
            data.addBindValue(section);
            data.addBindValue(row);
            data.addBindValue(dicVal);
            for (int k = 3; k <= 13; ++k)
                data.addBindValue(double(rnd.bounded(100)));
            require(data, data.exec());
        };
        for (const auto &[section, row] : rows)
            addRow(section, row, 0);
        // Buildings alternate between rows 1 and 2: b = 0 goes to row 1, b = 1 to row 2, b = 2 to
        // row 1. Dic_Val holds the building's id.
        for (int b = 0; b < buildings.size(); ++b)
            addRow(constants::kBuildingsSection, 1 + b % 2, buildings[b]);
    }
    tx.commit();
}

// Passes entries on, timing the writes.
class TimedSink : public ProtocolSink
{
public:
    explicit TimedSink(ProtocolSink &to) : m_to(to) {}
    void append(const ProtocolEntry &entry) override
    {
        QElapsedTimer t;
        t.start();
        m_to.append(entry);
        // Nanoseconds spent in the wrapped sink, summed over every append.
        writing += t.nsecsElapsed();
        ++count;
    }
    qint64 writing = 0;
    qint64 count = 0;

private:
    // Held by reference, so the wrapped sink must outlive this one. In main both live in the same
    // block.
    ProtocolSink &m_to;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    // toInt gives 0 for a non-number, which is then refused with the usage line; "abc" leads to
    // exit code 2.
    const int organisations = args.size() > 1 ? args[1].toInt() : 1000;
    // ZORBIS_PROGRAM_DIR is fixed at build time and points to the built database.
    const QString source =
        args.size() > 2 ? args[2] : QDir(QStringLiteral(ZORBIS_PROGRAM_DIR)).filePath(QStringLiteral("DBZORBIS.mdb"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DBZORBIS.mdb"));
    // The check works on a copy in a temporary folder, so the source database is never written. A
    // failed copy is reported like a bad argument.
    if (organisations <= 0 || !QFile::copy(source, path)) {
        out << "usage: bench_control [ORGANISATIONS] [DATABASE]" << Qt::endl;
        return 2;
    }
    try {
        Database db(path);
        fill(db, organisations);
        // Read after the fill and before the check, so the printed difference shows what the check
        // itself added.
        const long before = peakKilobytes();

        // Phases timed apart, to show where the time goes.
        QElapsedTimer timer;
        // Nanoseconds summed over all organisations, one sum per phase.
        qint64 requisites = 0, loading = 0, rules = 0;
        timer.start();
        {
            // Every protocol write of the check goes into this one transaction, committed after
            // the loop.
            Transaction tx(db);
            // The protocol table starts empty, so the check writes into a fresh table.
            db.execute(QStringLiteral("DELETE FROM T_ERROR;"));
            TableProtocol table(db);
            TimedSink protocol(table);
            const RecordSet orgs =
                db.selectNative(QStringLiteral("SELECT ID FROM T_INSTITUTION WHERE ID >= ? ORDER BY ID"), {kFirstId});
            // The chosen organisation is the first head, as when its user makes the output file.
            const int chosenParentId = kFirstId;
            // Restarted before each phase, so each nsecsElapsed covers only that phase.
            QElapsedTimer phase;
            for (int i = 0; i < orgs.count(); ++i) {
                const int id = orgs.valueAt(i, 0).toInt();
                phase.start();
                CheckRequisites(db, id, constants::kFormId, protocol);
                requisites += phase.nsecsElapsed();
                phase.start();
                // The data set is loaded once per organisation and shared by the checks of all its
                // sections.
                const ControlDataSet data = ControlDataSet::load(db, id, constants::kFormId);
                loading += phase.nsecsElapsed();
                phase.start();
                const QString idText = QString::number(id);
                for (int section = constants::kFirstSection; section <= constants::kLastSection; ++section)
                    Proverka(data, idText, constants::kFormId, section, chosenParentId, protocol);
                rules += phase.nsecsElapsed();
            }
            // Time spent passing entries on to the table is taken out of the ratios figure and
            // printed on its own.
            rules -= protocol.writing;
            tx.commit();
            // Wall time from before the DELETE to after the commit, so it includes the commit.
            const qint64 ms = timer.elapsed();
            // Integer division truncates: 1,999,999 ns prints as 1 ms.
            const auto inMs = [](qint64 ns) { return ns / 1000000; };

            out << "organisations: " << organisations << '\n'
                << "protocol entries: " << protocol.count << '\n'
                << "time: " << ms << " ms (requisites " << inMs(requisites) << ", data sets " << inMs(loading)
                << ", ratios " << inMs(rules) << ", writing the protocol " << inMs(protocol.writing) << ")\n"
                << "organisations per second: " << (ms > 0 ? organisations * 1000.0 / double(ms) : 0.0) << '\n'
                << "peak memory: " << peakKilobytes() / 1024 << " MiB (" << before / 1024 << " MiB before the check)"
                << Qt::endl;
        }
    } catch (const Error &e) {
        // Errors from the fill and from the check end the run with the same code as a bad
        // argument.
        out << e.message() << Qt::endl;
        return 2;
    }
    return 0;
}
