/*
 * Tests the backup and restore of a program folder's database. MakeBackup writes the database into
 * one zip archive in a target folder, and RestoreBackup puts an archive's database back in place;
 * both refuse while another process holds the folder's lock. Each case builds a fresh TestFolder
 * and tells databases apart by the name stored for organisation 1, through setName and nameIn. It
 * then checks file bytes, the messages a RecordingUserInterface collected and which files remain.
 * Further cases cover a journal left by a killed transaction, a missing file, a held or stale
 * lock, and zorbis-cli with its exit codes.
 */
#include "db/database.h"
#include "exchange/backup.h"
#include "exchange/ziparchive.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace zorbis;
using namespace zorbis::test;

namespace {

// The name of the first organisation, which the tests change to tell databases apart.
void setName(const QString &database, const QString &name)
{
    // Every row is deleted first, so ID 1 is the only organisation and nameIn reads back exactly
    // the name written here; PARENT_ID 1 makes it its own parent.
    Database db(database);
    db.execNative(QStringLiteral("DELETE FROM T_INSTITUTION"), {});
    db.execNative(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (1, 1, ?)"), {name});
}

QString nameIn(const QString &database)
{
    // Opens whatever path it is given, so it reads copies extracted from archives as well as the
    // live database.
    Database db(database);
    return db.queryValue(QStringLiteral("SELECT NAME FROM T_INSTITUTION WHERE ID=1")).toString();
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array, which differs from any real database's
    // bytes, so a vanished file fails the comparisons instead of aborting the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Another process holding the database's lock, as a second running copy of
// the program does, until it is destroyed.
class OtherProgram
{
public:
    explicit OtherProgram(const QString &lockFile)
    {
        // The child takes a shared flock on the lock file, then blocks reading standard input, so
        // it keeps the lock until the destructor closes that input; python3 must be found on PATH.
        m_process.start(QStringLiteral("python3"), {QStringLiteral("-c"),
                                                    QStringLiteral("import fcntl, sys\n"
                                                                   "f = open(sys.argv[1], 'a')\n"
                                                                   "fcntl.flock(f, fcntl.LOCK_SH)\n"
                                                                   "print('locked', flush=True)\n"
                                                                   "sys.stdin.read()\n"),
                                                    lockFile});
        // Waits up to ten seconds for the child's "locked" line; if python3 is missing, the flock
        // fails or the line differs, m_locked stays false, and the tests check locked() before
        // relying on the lock.
        m_locked = m_process.waitForReadyRead(10000) && m_process.readLine().trimmed() == "locked";
    }
    ~OtherProgram()
    {
        // Closing stdin ends the child's read, so it exits and the kernel drops its lock; kill is
        // the fallback when it has not ended within five seconds.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
    bool locked() const { return m_locked; }

private:
    QProcess m_process;
    bool m_locked = false;
};

} // namespace

// Each slot is one Qt Test case; a slot ending in _data feeds rows to the slot of the same name
// without that suffix.
class TestBackup : public QObject
{
    Q_OBJECT

private slots:
    // The archive holds one entry, a copy of the database as it was at the
    // last backup.
    void backupTwiceIntoOneFolder()
    {
        TestFolder folder;
        QTemporaryDir target;
        RecordingUserInterface ui;
        setName(folder.folder().database(), QStringLiteral("Первая"));
        // The name changes between the two backups, so the archive's content shows which backup it
        // holds.
        QVERIFY(MakeBackup(folder.folder(), target.path(), ui));
        setName(folder.folder().database(), QStringLiteral("Вторая"));
        QVERIFY(MakeBackup(folder.folder(), target.path(), ui));
        // Neither backup may report anything to the user.
        QCOMPARE(ui.messages.size(), 0);

        // The expected listing below shows that backupArchivePath names dbzorbis.zip in the
        // target.
        const ZipArchive archive(backupArchivePath(target.path()));
        QCOMPARE(archive.entries(), QStringList{QStringLiteral("dbzorbis.mdb")});
        const QString copy = QDir(target.path()).filePath(QStringLiteral("copy.mdb"));
        QFile f(copy);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The entry is written out to a file because nameIn opens a database by path.
        f.write(archive.read(QStringLiteral("dbzorbis.mdb")));
        f.close();
        QCOMPARE(nameIn(copy), QStringLiteral("Вторая"));
        // Nothing of the work is left beside the archive.
        QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("copy.mdb"), QStringLiteral("dbzorbis.zip")}));
    }

    // Each row gives the entry name to write, its content, whether Restored is expected and the
    // messages' starts; startsWith is used because texts may end with details.
    void restore_data()
    {
        QTest::addColumn<QString>("entry");   // the archive's entry name; empty: not an archive
        QTest::addColumn<QString>("content"); // "backup", "other form", "no T_DATA", "garbage"
        QTest::addColumn<bool>("restored");
        QTest::addColumn<QStringList>("messages"); // their starts, in order
        const QString notValid =
            QStringLiteral("Невозможно восстановить резервную копию БД. Резервная БД не восстановлена.");
        // Success is told by the caller, once it has reconnected.
        QTest::newRow("valid archive") << "dbzorbis.mdb"
                                       << "backup" << true << QStringList{};
        // The entry name is matched without regard to case.
        QTest::newRow("entry in capitals") << "DBZORBIS.MDB"
                                           << "backup" << true << QStringList{};
        // This database has the right shape but a changed T_FORMS ID, so it is refused after being
        // opened and only the not-valid message appears.
        QTest::newRow("another form's database") << "dbzorbis.mdb"
                                                 << "other form" << false << QStringList{notValid};
        QTest::newRow("a table missing") << "dbzorbis.mdb"
                                         << "no T_DATA" << false << QStringList{notValid};
        // Bytes that are no database already fail at connecting, which gives a connection message
        // before the not-valid one.
        QTest::newRow("entry not a database")
            << "dbzorbis.mdb"
            << "garbage" << false
            << QStringList{"Ошибка подключения к резервной БД. Резервная БД не восстановлена. - ", notValid};
        // An empty entry makes restore() write a truncated zip signature instead of an archive, so
        // the archive itself cannot be read.
        QTest::newRow("damaged file") << ""
                                      << "garbage" << false << QStringList{"Архив "};
        // Entries with a path part, whether climbing out of the folder or into a subfolder, are
        // refused with the same message start, and nothing is extracted.
        QTest::newRow("entry outside the folder") << "../DBZORBIS.mdb"
                                                  << "backup" << false << QStringList{"В архиве "};
        QTest::newRow("entry in a folder") << "sub/dbzorbis.mdb"
                                           << "backup" << false << QStringList{"В архиве "};
    }
    void restore()
    {
        QFETCH(QString, entry);
        QFETCH(QString, content);
        QFETCH(bool, restored);
        QFETCH(QStringList, messages);
        TestFolder folder;
        QTemporaryDir scratch;
        const QString db = folder.folder().database();

        // The archived database: the live one as it was, then changed.
        const QString archived = scratch.filePath(QStringLiteral("archived.mdb"));
        // The archived copy is taken right after this name is set, so a successful restore is told
        // by this name coming back.
        setName(db, QStringLiteral("Из копии"));
        QVERIFY(QFile::copy(db, archived));
        // The two broken variants change only the copy and leave the live database as it is.
        if (content == QLatin1String("other form")) {
            Database other(archived);
            other.execNative(QStringLiteral("UPDATE T_FORMS SET ID = 228"), {});
        } else if (content == QLatin1String("no T_DATA")) {
            Database other(archived);
            other.execNative(QStringLiteral("DROP TABLE T_DATA"), {});
        }
        // Garbage is 4096 bytes of the letter x, nothing like a database file.
        QByteArray bytes = content == QLatin1String("garbage") ? QByteArray(4096, 'x') : fileBytes(archived);
        const QString zip = scratch.filePath(QStringLiteral("dbzorbis.zip"));
        if (entry.isEmpty()) {
            QFile f(zip);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The zip local file header signature followed by a few bytes, which cannot be read as
            // a complete archive.
            f.write("PK\x03\x04 damaged");
        } else {
            ZipArchive archive(zip);
            archive.put(entry, bytes);
            archive.commit();
        }
        // A stray file outside the program folder that a bad entry might aim at.
        const QString outside = QDir(folder.path()).filePath(QStringLiteral("../DBZORBIS.mdb"));
        // Checked both before and after the restore, so a file written through ../DBZORBIS.mdb
        // cannot go unnoticed.
        QVERIFY(!QFileInfo::exists(outside));
        // The live database is renamed after the archive was made, so it differs from the archived
        // one and before holds the state a restore must set aside.
        setName(db, QStringLiteral("Текущая"));
        const QByteArray before = fileBytes(db);

        RecordingUserInterface ui;
        const RestoreResult result = RestoreBackup(folder.folder(), zip, ui);
        QCOMPARE(result == RestoreResult::Restored, restored);
        QCOMPARE(ui.messages.size(), messages.size());
        for (int i = 0; i < messages.size(); ++i)
            QVERIFY2(ui.messages[i].text.startsWith(messages[i]), qPrintable(ui.messages[i].text));
        QVERIFY(!QFileInfo::exists(outside));
        // On success the live database holds the archived name, the previous database is kept byte
        // for byte at beforeRestoreCopy, and no DBZORBIS.mdb is left in the Copy working folder.
        if (restored) {
            QCOMPARE(nameIn(db), QStringLiteral("Из копии"));
            QCOMPARE(fileBytes(beforeRestoreCopy(folder.folder())), before);
            QVERIFY(
                !QFileInfo::exists(QDir(folder.file(QStringLiteral("Copy"))).filePath(QStringLiteral("DBZORBIS.mdb"))));
        } else {
            // On refusal the live file is unchanged byte for byte, and no before-restore copy
            // exists.
            QCOMPARE(fileBytes(db), before);
            QVERIFY(!QFileInfo::exists(beforeRestoreCopy(folder.folder())));
        }
        // The program folder holds nothing new but its working folders.
        QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(names, QStringList{QStringLiteral("DBZORBIS.mdb")});
    }

    // A program killed in the middle of a transaction leaves its journal
    // beside the database; the restored file must not be rolled back with it.
    void restoreAfterACrashedTransaction()
    {
        TestFolder folder;
        QTemporaryDir scratch;
        const QString db = folder.folder().database();
        setName(db, QStringLiteral("Из копии"));
        const QString zip = scratch.filePath(QStringLiteral("dbzorbis.zip"));
        {
            ZipArchive archive(zip);
            // The archive holds the database as named just above; the later rename and the crashed
            // transaction touch only the live file.
            archive.put(QStringLiteral("dbzorbis.mdb"), fileBytes(db));
            archive.commit();
        }
        setName(db, QStringLiteral("Текущая"));

        // A tiny page cache makes the engine write the changed pages into the
        // file before the commit that never comes.
        QProcess crashed;
        // With isolation_level None, Python's sqlite3 runs BEGIN as written, and os._exit ends the
        // process without commit or rollback; the insert makes three 1000-byte blobs per
        // T_FORM_ROW row, far more than the one-page cache holds.
        crashed.start(QStringLiteral("python3"),
                      {QStringLiteral("-c"),
                       QStringLiteral("import os, sqlite3, sys\n"
                                      "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                      "c.execute('PRAGMA cache_size=1')\n"
                                      "c.execute('BEGIN')\n"
                                      "c.execute('CREATE TABLE junk(x)')\n"
                                      "c.execute('INSERT INTO junk SELECT randomblob(1000) FROM T_FORM_ROW, "
                                      "(SELECT 1 UNION SELECT 2 UNION SELECT 3)')\n"
                                      "c.execute(\"UPDATE T_INSTITUTION SET NAME='Прерванная'\")\n"
                                      "os._exit(0)\n"),
                       db});
        QVERIFY(crashed.waitForFinished(20000));
        // The journal proves that the transaction was left unfinished; without it this test would
        // show nothing.
        QVERIFY(QFileInfo::exists(db + QStringLiteral("-journal")));

        RecordingUserInterface ui;
        QCOMPARE(RestoreBackup(folder.folder(), zip, ui), RestoreResult::Restored);
        // The restore must remove the journal, since SQLite plays a leftover rollback journal back
        // into the database on the next open.
        QVERIFY(!QFileInfo::exists(db + QStringLiteral("-journal")));
        // Both the restored and the kept database must pass SQLite's integrity check, and
        // tableColumns must find nothing for the junk table the crashed transaction created.
        for (const QString &path : {db, beforeRestoreCopy(folder.folder())}) {
            Database opened(path);
            QCOMPARE(opened.selectNative(QStringLiteral("PRAGMA integrity_check"), {}).valueAt(0, 0).toString(),
                     QStringLiteral("ok"));
            QVERIFY(opened.tableColumns(QStringLiteral("junk")).isEmpty());
        }
        QCOMPARE(nameIn(db), QStringLiteral("Из копии"));
        // The kept database is as it was before the crashed transaction.
        QCOMPARE(nameIn(beforeRestoreCopy(folder.folder())), QStringLiteral("Текущая"));
    }

    // A path that does not exist gives NotValid and exactly one message, which names the file.
    void missingFile()
    {
        TestFolder folder;
        RecordingUserInterface ui;
        QCOMPARE(RestoreBackup(folder.folder(), folder.file(QStringLiteral("dbzorbis.zip")), ui),
                 RestoreResult::NotValid);
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].text, QStringLiteral("Файл dbzorbis.zip не выбран."));
    }

    // A second running copy holds the lock and refuses both; a lock file
    // left by a crash does not.
    void anotherConnection_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("held by another process") << true;
        QTest::newRow("stale lock file") << false;
    }
    void anotherConnection()
    {
        QFETCH(bool, held);
        TestFolder folder;
        QTemporaryDir target;
        RecordingUserInterface ui;
        QVERIFY(MakeBackup(folder.folder(), target.path(), ui));
        const QString zip = backupArchivePath(target.path());
        // The .keep copy is the restore source; it is removed first because QFile::copy does not
        // overwrite. Removing the archive lets its reappearance show whether the second backup
        // ran.
        QFile::remove(zip + QStringLiteral(".keep"));
        QVERIFY(QFile::copy(zip, zip + QStringLiteral(".keep")));
        QFile::remove(zip);

        std::unique_ptr<OtherProgram> other;
        if (held) {
            // When held, a child keeps a shared lock on the lock file; otherwise an empty
            // dbzorbis.ldb is only created, as a crash would leave it.
            other = std::make_unique<OtherProgram>(folder.folder().lockFile());
            QVERIFY(other->locked());
        } else {
            folder.write(QStringLiteral("dbzorbis.ldb"), QByteArray());
        }
        // A held lock blocks both the backup and the restore; a stale file blocks neither.
        QCOMPARE(MakeBackup(folder.folder(), target.path(), ui), !held);
        QCOMPARE(QFileInfo::exists(zip), !held);
        const RestoreResult result = RestoreBackup(folder.folder(), zip + QStringLiteral(".keep"), ui);
        QCOMPARE(result, held ? RestoreResult::Refused : RestoreResult::Restored);
        if (held) {
            // Each refusal is reported once, in the order called, and the restore's refusal
            // carries the error icon.
            QCOMPARE(ui.messages.size(), 2);
            QCOMPARE(ui.messages[0].text,
                     QStringLiteral("Невозможно создать резервную копию БД.\n\rНаличие активных подключений к БД."));
            QCOMPARE(
                ui.messages[1].text,
                QStringLiteral("Невозможно восстановить резервную копию БД.\n\rНаличие активных подключений к БД."));
            QCOMPARE(ui.messages[1].icon, MessageIcon::Error);
            // A refused restore sets nothing aside.
            QVERIFY(!QFileInfo::exists(beforeRestoreCopy(folder.folder())));
        }
    }

    // zorbis-cli backup and restore, and their exit codes.
    void cli()
    {
        TestFolder folder;
        QTemporaryDir target;
        setName(folder.folder().database(), QStringLiteral("Сохраненная"));
        // Runs zorbis-cli from programDir with --dir set to the test folder; a run that does not
        // finish within a minute returns -1, which equals no expected code.
        const auto run = [&](const QStringList &args, QString *out = nullptr, QString *err = nullptr) {
            QProcess p;
            p.start(QDir(programDir()).filePath(QStringLiteral("zorbis-cli")),
                    QStringList{QStringLiteral("--dir"), folder.path()} + args);
            if (!p.waitForFinished(60000))
                return -1;
            if (out)
                *out = QString::fromUtf8(p.readAllStandardOutput());
            if (err)
                *err = QString::fromUtf8(p.readAllStandardError());
            return p.exitCode();
        };
        QString out;
        QCOMPARE(run({QStringLiteral("backup"), QStringLiteral("--out"), target.path()}, &out), 0);
        // On success, backup prints the archive path in native separators and a newline on
        // standard output.
        QCOMPARE(out, QDir::toNativeSeparators(backupArchivePath(target.path())) + QLatin1Char('\n'));
        setName(folder.folder().database(), QStringLiteral("Новая"));
        QCOMPARE(run({QStringLiteral("restore"), backupArchivePath(target.path())}), 0);
        QCOMPARE(nameIn(folder.folder().database()), QStringLiteral("Сохраненная"));

        QString err;
        folder.write(QStringLiteral("bad.zip"), "not an archive");
        // A file that is no archive exits with 1 and an error on standard error starting like the
        // archive message of the restore table.
        QCOMPARE(run({QStringLiteral("restore"), folder.file(QStringLiteral("bad.zip"))}, nullptr, &err), 1);
        QVERIFY2(err.startsWith(QStringLiteral("Архив ")), qPrintable(err));
        {
            // While other lives, the lock is held and both commands exit with 1; its destructor
            // ends the child at the end of this block.
            OtherProgram other(folder.folder().lockFile());
            QVERIFY(other.locked());
            QCOMPARE(run({QStringLiteral("backup"), QStringLiteral("--out"), target.path()}), 1);
            QCOMPARE(run({QStringLiteral("restore"), backupArchivePath(target.path())}), 1);
        }
        // A target folder that cannot be created under /proc gives exit code 2, distinct from the
        // refusals' 1.
        QCOMPARE(run({QStringLiteral("backup"), QStringLiteral("--out"), QStringLiteral("/proc/nowhere")}), 2);
    }
};

// Runs the cases without a GUI application; the moc include supplies the Q_OBJECT code for this
// file's class.
QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
