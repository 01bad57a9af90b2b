// zorbis-cli against what an unfriendly world does to a program folder: a
// second program on it, a database another tool has written into or damaged,
// a folder that cannot be written.
#include "db/database.h"
#include "db/error.h"
#include "../exchange/fixture.h"
#include "testfolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zorbis;
using namespace zorbis::test;

namespace {

// Result of one zorbis-cli run, with exit code, both outputs and the elapsed time.
struct Run
{
    // It stays -1 when the process does not finish within cli's bound, because cli then returns a
    // default Run.
    int exitCode = -1;
    QString out;
    QString err;
    qint64 ms = 0;
};

QString cliPath() { return QDir(programDir()).filePath(QStringLiteral("zorbis-cli")); }

// When prefix is given, its first entry is started as the program, and the rest of it goes before
// the cli path and its arguments. setpriv is launched this way.
Run cli(const QString &dir, const QStringList &args, const QStringList &prefix = {})
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    if (prefix.isEmpty())
        p.start(cliPath(), QStringList{QStringLiteral("--dir"), dir} + args);
    else
        p.start(prefix.first(), prefix.mid(1) + QStringList{cliPath(), QStringLiteral("--dir"), dir} + args);
    // A run that hangs past 60 s returns a default Run, so the test's checks fail on exitCode -1
    // instead of blocking forever.
    if (!p.waitForFinished(60000))
        return {};
    // ms covers the time from before the start to after the finish, so it includes any wait the
    // program makes on a busy database.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError()),
            t.elapsed()};
}

// The one protocol line expected for branch 101. Its INN is the value that fill gives only to 101.
const QString kBadInn101 =
    QStringLiteral("101\t227\t0\t1\tНекорректное значение ИНН в реквизитах организации\t1234567895\n");

// Head 100 (its requisites pass) and branch 101 (a bad INN), both with a
// building that passes the control; no required section.
void fill(Database &db)
{
    db.execNative(QStringLiteral("UPDATE T_SECTION SET InRep = 0"), {});
    // INSERT OR REPLACE makes form 227 exist whether or not the fresh database already holds a row
    // for it.
    db.execNative(QStringLiteral("INSERT OR REPLACE INTO T_FORMS (ID, Selfname) VALUES (227, 'ZORBIS')"), {});
    db.execNative(QStringLiteral("INSERT INTO T_REGION (TER, ER, SortingAZ, Name) VALUES ('t1', '01', 5, 'Край')"), {});
    addOrganisation(db, 100, 100);
    addOrganisation(db, 101, 100);
    // This update has no WHERE, so it gives every organisation the same valid requisites. The next
    // statement must follow it to override only 101's INN.
    db.execNative(QStringLiteral("UPDATE T_INSTITUTION SET TER = 't1', INN = '1234567894', KPP = '770101001', "
                                 "OKPO = '12345678', OGRN = '1020304050601'"),
                  {});
    db.execNative(QStringLiteral("UPDATE T_INSTITUTION SET INN = '1234567895' WHERE ID = 101"), {});
    addRows(db, {"100 2 1 1: 1 1 1 1990 2000 1", "101 2 1 1: 1 1 1 1990 2000 1"});
}

// The connection lives only for this call, so it is released before a cli process is started.
void fill(const TestFolder &folder)
{
    Database db(folder.folder().database());
    fill(db);
}

void sql(const TestFolder &folder, const QString &statement)
{
    Database db(folder.folder().database());
    db.execNative(statement, {});
}

} // namespace

class TestHardeningCli : public QObject
{
    Q_OBJECT

private slots:
    // A refused export prints the protocol its own check wrote, even when
    // another program's check replaces T_ERROR right after it: the export
    // is held (its standard error is full) just after the check's end until
    // the other check has run to its end.
    void refusedExportPrintsItsOwnProtocol()
    {
        TestFolder folder;
        fill(folder);
        // The exporter's standard error goes into this FIFO. Filling the FIFO first makes the
        // exporter's first write to it block.
        const QString fifo = folder.file(QStringLiteral("stderr.fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // The read end is opened first: on a FIFO with no reader, a non-blocking open for writing
        // fails with ENXIO.
        const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        const int filler = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        QVERIFY(filler >= 0);
        const QByteArray block(4096, 'x');
        qint64 filled = 0;
        // Blocks are written until write fails with EAGAIN, which means the pipe's buffer is full.
        for (;;) {
            const ssize_t n = ::write(filler, block.constData(), size_t(block.size()));
            if (n <= 0)
                break;
            filled += n;
        }
        QVERIFY(filled > 0);

        QProcess exporter;
        exporter.setStandardErrorFile(fifo);
        exporter.start(cliPath(),
                       {QStringLiteral("--dir"), folder.path(), QStringLiteral("export"), QStringLiteral("101"),
                        QStringLiteral("--branch"), QStringLiteral("--out"), folder.file(QStringLiteral("out"))});
        QVERIFY(exporter.waitForStarted());
        // Its check has ended once its protocol can be seen from here.
        QElapsedTimer waited;
        waited.start();
        // Polled with a fresh connection every 20 ms for up to 30 s. Rows for 101 in T_ERROR show
        // that the export's check has committed.
        for (;;) {
            QVERIFY2(waited.elapsed() < 30000, "the export's check did not end");
            Database db(folder.folder().database());
            if (db.queryValue(QStringLiteral("SELECT count(*) FROM T_ERROR WHERE ID = 101")).toInt() > 0)
                break;
            QTest::qWait(20);
        }
        // The second check runs while the exporter is still blocked on standard error. Head 100
        // passes, so this check leaves T_ERROR empty and prints nothing.
        const Run other = cli(folder.path(), {QStringLiteral("check"), QStringLiteral("100")});
        QCOMPARE(other.exitCode, 0); // T_ERROR is now empty
        QCOMPARE(other.out, QString());

        ::close(filler);
        // Closing the filler leaves the exporter as the FIFO's only writer, so end of file arrives
        // once it exits.
        QByteArray err;
        // The FIFO is drained between 10 ms waits so that the blocked exporter can go on. One last
        // drain follows the wait that sees it finish, so no tail is lost.
        for (bool finished = false; !finished;) {
            finished = exporter.waitForFinished(10);
            char buffer[65536];
            ssize_t n;
            while ((n = ::read(reader, buffer, sizeof buffer)) > 0)
                err.append(buffer, n);
        }
        ::close(reader);
        QCOMPARE(exporter.exitCode(), 1);
        // contains is used rather than a comparison because err also holds the filler bytes
        // written at the start.
        QVERIFY(err.contains("Данные для головной образовательной организации не формируются."));
        // Standard output must still hold only 101's line, even though T_ERROR was emptied by the
        // other check before the exporter printed.
        QCOMPARE(QString::fromUtf8(exporter.readAllStandardOutput()), kBadInn101);
    }

    // A protocol nobody reads yet (a pager not scrolled, a stopped terminal)
    // keeps no lock: the entries wait in a temporary file until the check's
    // transaction has ended, and the other programs on the folder go on
    // writing meanwhile.
    void unreadProtocolHoldsNoLock()
    {
        TestFolder folder;
        {
            Database db(folder.folder().database());
            fill(db);
            // Far more entries than the output buffers hold before they write.
            QStringList rows;
            // 498 more branches, 102 to 599, each with a passing building row. Together with 101
            // they give 499 protocol lines.
            for (int id = 102; id < 600; ++id) {
                addOrganisation(db, id, 100);
                rows << QStringLiteral("%1 2 1 1: 1 1 1 1990 2000 1").arg(id);
            }
            addRows(db, rows);
            // They get the same INN as 101, so each of them fails the check as 101 does.
            db.execNative(QStringLiteral("UPDATE T_INSTITUTION SET TER = 't1', INN = '1234567895', KPP = '770101001', "
                                         "OKPO = '12345678', OGRN = '1020304050601' WHERE ID > 101"),
                          {});
        }
        const QString fifo = folder.file(QStringLiteral("stdout.fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Closes whichever FIFO ends are still open on every way out, including an early return
        // from a failed QVERIFY.
        struct Ends
        {
            int reader = -1, filler = -1;
            ~Ends()
            {
                if (filler >= 0)
                    ::close(filler);
                if (reader >= 0)
                    ::close(reader);
            }
        } ends;
        ends.reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(ends.reader >= 0);
        ends.filler = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        QVERIFY(ends.filler >= 0);
        const QByteArray block(4096, 'x');
        qint64 filled = 0;
        for (ssize_t n; (n = ::write(ends.filler, block.constData(), size_t(block.size()))) > 0;)
            filled += n;
        QVERIFY(filled > 0);

        QProcess exporter;
        exporter.setStandardOutputFile(fifo);
        exporter.start(cliPath(), {QStringLiteral("--dir"), folder.path(), QStringLiteral("export"),
                                   QStringLiteral("100"), QStringLiteral("--out"), folder.file(QStringLiteral("out"))});
        QVERIFY(exporter.waitForStarted());
        // The check's protocol becomes visible from here only when its
        // transaction has ended; a program that kept it open while it waited
        // for its reader would hold it for ever.
        QElapsedTimer waited;
        waited.start();
        // Opening or querying may throw Error while the check is writing, so that case is caught
        // and polled again.
        for (;;) {
            QVERIFY2(waited.elapsed() < 20000, "the export's check kept the database while its output waited");
            try {
                Database db(folder.folder().database());
                if (db.queryValue(QStringLiteral("SELECT count(*) FROM T_ERROR")).toInt() > 0)
                    break;
            } catch (const Error &) {
                // busy: the check is still writing
            }
            QTest::qWait(20);
        }
        // This write must succeed while the exporter is still blocked on its full standard output.
        sql(folder, QStringLiteral("UPDATE T_INSTITUTION SET NAME = 'Другая программа пишет' WHERE ID = 100"));

        ::close(ends.filler);
        // Marked closed so that Ends does not close this descriptor a second time.
        ends.filler = -1;
        QByteArray out;
        for (bool finished = false; !finished;) {
            finished = exporter.waitForFinished(10);
            char buffer[65536];
            for (ssize_t n; (n = ::read(ends.reader, buffer, sizeof buffer)) > 0;)
                out.append(buffer, n);
        }
        QCOMPARE(exporter.exitCode(), 1);
        // A FIFO keeps order, so the filler bytes come first and are cut by their count.
        out.remove(0, filled);
        const QList<QByteArray> lines = out.split('\n');
        // 499 lines give 500 pieces after the split, the last being the empty text after the final
        // line break.
        QCOMPARE(lines.size(), 499 + 1); // 101 and 102..599, and what follows the last line break
        QCOMPARE(QString::fromUtf8(lines.first() + '\n'), kBadInn101);
        // Index 498 is the last of the 499 lines, and it must belong to organisation 599.
        QVERIFY(lines.at(498).startsWith("599\t227\t0\t1\t"));
    }

    // Another program holding the database exclusively (a copy being made):
    // a bounded wait, then the user's words.
    void busyDatabaseEndsTheWaitWithAMessage()
    {
        TestFolder folder;
        fill(folder);
        // Locks the folder's lock file exclusively, as another program would, and keeps it locked
        // for the whole run.
        const int fd = ::open(QFile::encodeName(folder.folder().lockFile()).constData(), O_RDWR | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX), 0);
        const Run run = cli(folder.path(), {QStringLiteral("hash"), QStringLiteral("100")});
        ::close(fd);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith(QStringLiteral("База данных занята другой программой.")), qPrintable(run.err));
        // Exit code 2, the busy message at the start of standard error and under 15 s together
        // show that the wait has a bound.
        QVERIFY2(run.ms < 15000, qPrintable(QString::number(run.ms)));
    }

    // The commands that only read work in a folder that cannot be written.
    void readOnlyFolderServesReaders_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("out");
        QTest::newRow("orgs") << QStringList{"orgs"} << "100\t100\tОрганизация 100\n101\t100\tОрганизация 101\n";
        QTest::newRow("hash") << QStringList{"hash", "100", "--text"}
                              << "111199020001" + QString(5, QLatin1Char('0')) + "\n";
    }
    void readOnlyFolderServesReaders()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, out);
        TestFolder folder;
        fill(folder);
        // The superuser writes anywhere: the command then runs as nobody.
        QStringList prefix;
        // The superuser ignores permission bits, so the chmod below would not stop it from
        // writing.
        if (::geteuid() == 0) {
            if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
                QSKIP("no setpriv to drop the superuser's rights");
            prefix = {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                      QStringLiteral("--clear-groups")};
        }
        // The database file is made readable only, and the folder 0555 below lets no file be
        // created in it.
        QVERIFY(QFile::setPermissions(folder.folder().database(),
                                      QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 0555), 0);
        const Run run = cli(folder.path(), args, prefix);
        ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
        // Standard error is compared first, so that a refusal shows its message rather than only
        // an exit code.
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, out);
    }

    // A value another tool wrote is no number: every command that reads
    // values refuses it, naming where it lies, rather than sealing 0.
    void damagedValueIsRefused_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("args");
        // A negative infinity, a text and a two-byte blob are added to the cases.
        const QList<QPair<QString, QString>> values{{"9e999", "бесконечность"},
                                                    {"-9e999", "минус бесконечность"},
                                                    {"'abc'", "текст «abc»"},
                                                    {"X'0102'", "двоичные данные (2 байт)"}};
        const QList<QStringList> commands{
            {"check", "100"},  {"hash", "100"}, {"hash", "100", "--consolidated"}, {"export", "100", "--branch"},
            {"export", "100"}, {"xlsx", "100"}};
        for (const auto &v : values)
            for (const QStringList &c : commands) {
                // A row whose sum is not above 0 takes no part in a hash.
                if (v.first.startsWith(QLatin1Char('-')) && c.first() == QLatin1String("hash"))
                    continue;
                QTest::addRow("%s %s", qPrintable(v.first), qPrintable(c.join(QLatin1Char(' '))))
                    << v.first << v.second << c;
            }
    }
    void damagedValueIsRefused()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QStringList, args);
        TestFolder folder;
        fill(folder);
        // Adds a row for head 100, section 1, row 1, with GR3 set to 5 and GR4 holding the damaged
        // literal.
        sql(folder, QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3, GR4) "
                                   "VALUES (100, 227, 1, 1, 0, 5, %1)")
                        .arg(stored));
        const QString out = folder.file(QStringLiteral("out"));
        const bool workbook = args.first() == QLatin1String("xlsx");
        if (args.first() == QLatin1String("export") || args.first() == QLatin1String("backup") || workbook)
            args << QStringLiteral("--out") << out;
        const Run run = cli(folder.path(), args);
        // Exit code 2 with nothing on standard output: no protocol or hash is printed before the
        // refusal.
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        const QString expected =
            QStringLiteral("В базе данных DBZORBIS.mdb неверное значение: организация «Организация "
                           "100» (код 100), раздел 1.1, строка 1, поле GR4 содержит %1 вместо числа.")
                .arg(shown);
        QVERIFY2(run.err.startsWith(expected), qPrintable(run.err));
        // A workbook is one file; the output files go into a folder.
        QVERIFY(workbook ? !QFileInfo::exists(out) : !QFileInfo::exists(out) || QDir(out).isEmpty());
    }

    // A damaged page, missing tables or missing form metadata: refused with
    // words that name the file, before anything is checked or written.
    void damagedDatabaseIsRefused_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("index page, export")
            << "index" << QStringList{"export", "100", "--branch"} << "База данных DBZORBIS.mdb повреждена";
        QTest::newRow("index page, backup")
            << "index" << QStringList{"backup"} << "База данных DBZORBIS.mdb повреждена";
        QTest::newRow("no sections, check")
            << "T_SECTION" << QStringList{"check", "100"}
            << "В базе данных DBZORBIS.mdb нет описания формы 227 (пусты таблицы T_SECTION)";
        QTest::newRow("no columns, check")
            << "T_FORM_COL" << QStringList{"check", "100"}
            << "В базе данных DBZORBIS.mdb нет описания формы 227 (пусты таблицы T_FORM_COL)";
        QTest::newRow("no columns, export")
            << "T_FORM_COL" << QStringList{"export", "100"} << "В базе данных DBZORBIS.mdb нет описания формы 227";
        QTest::newRow("empty file, orgs")
            << "empty" << QStringList{"orgs"}
            << "Ошибка подключения к БД - Файл DBZORBIS.mdb не является базой данных формы "
               "ZORBIS или повреждён: в нём нет таблиц T_TYPE_DB, T_INSTITUTION";
        QTest::newRow("empty file, hash")
            << "empty" << QStringList{"hash", "1"} << "Файл DBZORBIS.mdb не является базой данных формы ZORBIS";
    }
    void damagedDatabaseIsRefused()
    {
        QFETCH(QString, damage);
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        TestFolder folder;
        fill(folder);
        // The root page of T_DATA's automatic index is overwritten whole. SQLite numbers pages
        // from 1, so page 5 of 4096 bytes starts at offset 16384.
        if (damage == QLatin1String("index")) {
            int page = 0;
            int pageSize = 0;
            {
                // The connection is closed when this block ends, before the file is written
                // underneath it.
                Database db(folder.folder().database());
                page = db.queryValue(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = "
                                                    "'sqlite_autoindex_T_DATA_1'"))
                           .toInt();
                pageSize = db.queryValue(QStringLiteral("PRAGMA page_size")).toInt();
            }
            // Page 1 holds the database header and schema, so an index root always lies beyond it.
            QVERIFY(page > 1 && pageSize > 0);
            QFile f(folder.folder().database());
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(qint64(page - 1) * pageSize));
            f.write(QByteArray(pageSize, '\x5A'));
        } else if (damage == QLatin1String("empty")) {
            QFile f(folder.folder().database());
            // Truncating leaves a zero-length file where the database was.
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        } else {
            // Any other damage value names a table, which is emptied.
            sql(folder, QStringLiteral("DELETE FROM %1").arg(damage));
        }
        const QString out = folder.file(QStringLiteral("out"));
        if (args.first() == QLatin1String("export") || args.first() == QLatin1String("backup"))
            args << QStringLiteral("--out") << out;
        const Run run = cli(folder.path(), args);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
        // Nothing may be written: there is no output, or only an empty folder.
        QVERIFY(!QFileInfo::exists(out) || QDir(out).isEmpty());
    }

    void hashOfAnUnknownOrganisation()
    {
        TestFolder folder;
        fill(folder);
        const Run run = cli(folder.path(), {QStringLiteral("hash"), QStringLiteral("999")});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        // The whole of standard error is compared, so no other text may come with the message.
        QCOMPARE(run.err, QStringLiteral("Организация с кодом 999 не найдена\n"));
    }

    // One organisation a line, whatever its name holds.
    void orgsKeepsOneLinePerOrganisation()
    {
        TestFolder folder;
        fill(folder);
        sql(folder,
            QStringLiteral("UPDATE T_INSTITUTION SET NAME = 'Вуз\n\t1\r\n' || char(8232) || 'x' WHERE ID = 100"));
        const Run run = cli(folder.path(), {QStringLiteral("orgs")});
        QCOMPARE(run.exitCode, 0);
        // Each of those characters becomes one space: the line feed and tab give the two spaces
        // after the first word, and CR, LF and U+2028 give the three spaces before x.
        QCOMPARE(run.out, QStringLiteral("100\t100\tВуз  1   x\n101\t100\tОрганизация 101\n"));
    }
};

QTEST_GUILESS_MAIN(TestHardeningCli)
#include "tst_hardeningcli.moc"
