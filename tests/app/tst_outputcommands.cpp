/*
 * Drives the main window's output, backup, restore, upload and update commands through a
 * RecordingUserInterface, checking the recorded messages, the files written and which folders
 * would have been opened. Window bundles the window with that interface and replaces the folder
 * opener with a recorder. Its run() connects to folderChooserOpened before triggering a command,
 * so a test can steer the modal folder chooser or have it rejected at once. fillFixture prepares a
 * head and a branch organisation whose data pass control unless badBranch asks for a failing INN.
 * The updater lookup and the update command run against temporary folders and a loopback
 * TestServer.
 */
#include "app/outputcommands.h"
#include "app/tfrmdata.h"
#include "app/updatecommand.h"
#include "db/database.h"
#include "exchange/ziparchive.h"
#include "fixture.h"
#include "testfolder.h"
#include "testserver.h"
#include "windows/protocolpanel.h"
#include "windows/tfrmshelltview.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace zorbis;
using namespace zorbis::test;

namespace {

// Captions of the menu commands; window.command() looks actions up by this exact text, so each
// must match the window's caption character for character.
const QString kOutput = QStringLiteral("Сформировать выходной файл");
const QString kBranchFile = QStringLiteral("Сформировать данные для головной ОО");
const QString kSend = QStringLiteral("Сформировать копию выходного файла и отправить на сервер");
const QString kBackup = QStringLiteral("Создать резервную копию БД");
const QString kRestore = QStringLiteral("Восстановть резервную копию БД");

// Head 100 and branch 101 whose data pass the control (a bad INN of 101
// when asked), no required section.
void fillFixture(const TestFolder &folder, bool badBranch = false)
{
    Database db(folder.folder().database());
    // Clears InRep on every section, so no section is required and the control depends only on the
    // rows and identifiers set below.
    db.execNative(QStringLiteral("UPDATE T_SECTION SET InRep = 0"), {});
    db.execNative(QStringLiteral("INSERT OR REPLACE INTO T_FORMS (ID, Selfname) VALUES (227, 'ZORBIS')"), {});
    db.execNative(QStringLiteral("INSERT INTO T_REGION (TER, ER, SortingAZ, Name) VALUES ('t1', '01', 5, 'Край')"), {});
    addOrganisation(db, 100, 100, QStringLiteral("Университет"));
    addOrganisation(db, 101, 100, QStringLiteral("Филиал"));
    // The update has no WHERE, so organisations 100 and 101 both get region t1 and the same
    // identifiers.
    db.execNative(QStringLiteral("UPDATE T_INSTITUTION SET TER = 't1', INN = '1234567894', KPP = '770101001', "
                                 "OKPO = '12345678', OGRN = '1020304050601'"),
                  {});
    // Runs after the shared update, so only branch 101 ends up with the INN the control refuses.
    if (badBranch)
        db.execNative(QStringLiteral("UPDATE T_INSTITUTION SET INN = '1234567895' WHERE ID = 101"), {});
    addRows(db, {"100 2 1 1: 1 1 1 1990 2000 1", "101 2 1 1: 1 1 1 1990 2000 1"});
    // The control's protocol template; refusalShowsTheProtocol expects the protocol panel to hold
    // a report built from it.
    folder.copyFromProgram(QStringLiteral("RezultProverka.html"));
}

// The main window on the folder, shown, on the organisation given.
struct Window
{
    // ui is declared before window, so it is constructed first and already exists when TfrmData
    // receives it.
    Window(const TestFolder &folder, int org) : window(folder.folder(), ui)
    {
        // Records each folder the command would open in a file manager and answers with openable,
        // so no file manager starts and folderThatWillNotOpen can make opening fail.
        window.outputCommands()->setFolderOpener([this](const QString &f) {
            opened << f;
            return openable;
        });
        window.show();
        window.setCurrentOrganisation(org);
    }
    // Runs a command; chooser, when set, drives the folder chooser as it opens.
    void run(const QString &caption, std::function<void(TfrmShellTView *)> chooser = {})
    {
        // The connection is removed after the command returns, so a later run() in the same test
        // does not fire an earlier handler.
        QMetaObject::Connection c;
        if (chooser)
            c = QObject::connect(window.outputCommands(), &OutputCommands::folderChooserOpened, chooser);
        else
            c = QObject::connect(window.outputCommands(), &OutputCommands::folderChooserOpened,
                                 [this](TfrmShellTView *w) {
                                     // With no handler given, the chooser is noted and rejected
                                     // from a zero-delay timer once its modal loop runs. Tests
                                     // that expect a refusal or no chooser check that
                                     // chooserOpened stays false.
                                     chooserOpened = true;
                                     QTimer::singleShot(0, w, &QDialog::reject);
                                 });
        // trigger() returns only after any modal chooser has closed, so the handlers above have
        // finished their work by then.
        window.command(caption)->trigger();
        QObject::disconnect(c);
    }
    QStringList texts() const
    {
        QStringList out;
        for (const auto &m : ui.messages)
            out << m.text;
        return out;
    }

    RecordingUserInterface ui;
    TfrmData window;
    QStringList opened;
    bool openable = true;
    bool chooserOpened = false;
};

// Presses a button once the chooser runs modally.
void pressLater(QPushButton *button)
{
    // The click is queued rather than made at once, because the chooser only accepts it after it
    // starts running modally.
    QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
}

QString nameOf(const QString &database, int id)
{
    // Opens its own connection to read the stored name, separate from the window's connection.
    const Database db(database);
    return db.queryValue(QStringLiteral("SELECT NAME FROM T_INSTITUTION WHERE ID=:ID"), {{QStringLiteral("ID"), id}})
        .toString();
}

} // namespace

class TestOutputCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Unsets the proxy variables so requests to the loopback TestServer are not routed through
        // a proxy taken from the environment.
        for (const char *name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
    }

    // The chooser opens on the default folder, created and selected, and
    // the file goes where the user points.
    void fileWrittenWhereChosen_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("org");
        QTest::addColumn<QString>("defaultFolder");
        QTest::addColumn<bool>("elsewhere");
        QTest::addColumn<QString>("firstLine");
        // The output file is made for organisation 101 as well as 100; the branch file defaults to
        // SubmitData and has its own first message line.
        QTest::newRow("output file in Outputdata")
            << kOutput << 100 << "Outputdata" << false << "Данные для ОРВЕНА России сформированы.";
        QTest::newRow("output file elsewhere")
            << kOutput << 101 << "Outputdata" << true << "Данные для ОРВЕНА России сформированы.";
        QTest::newRow("branch file in SubmitData") << kBranchFile << 101 << "SubmitData" << false
                                                   << "Данные для головной образовательной организации сформированы.";
    }
    void fileWrittenWhereChosen()
    {
        QFETCH(QString, command);
        QFETCH(int, org);
        QFETCH(QString, defaultFolder);
        QFETCH(bool, elsewhere);
        QFETCH(QString, firstLine);
        TestFolder folder;
        fillFixture(folder);
        QTemporaryDir other;
        const QString expectedDefault = folder.file(defaultFolder);
        // The default folder must not exist beforehand, so the test shows the command creates it.
        QVERIFY(!QFileInfo::exists(expectedDefault));
        // Cleaned so it compares equal to the folder named in the message and to the one recorded
        // as opened.
        const QString target = elsewhere ? QDir::cleanPath(other.path()) : expectedDefault;

        Window w(folder, org);
        QString shownPath, caption;
        w.run(command, [&](TfrmShellTView *chooser) {
            shownPath = chooser->selectedPath();
            caption = chooser->windowTitle();
            if (elsewhere)
                chooser->selectPath(target);
            pressLater(chooser->okButton());
        });
        QCOMPARE(shownPath, expectedDefault);
        QCOMPARE(caption, expectedDefault);
        QCOMPARE(w.ui.messages.size(), 1);
        const QStringList lines = w.ui.messages[0].text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.value(0), firstLine);
        QCOMPARE(lines.value(2), target);
        // section(' ', 3, 3) keeps the fourth word only, e.g. "w0 w1 w2 F" gives "F".
        const QString name = lines.value(1).section(QLatin1Char(' '), 3, 3);
        QVERIFY2(QFileInfo(QDir(target).filePath(name)).isFile(), qPrintable(lines.value(1)));
        // The opener is called exactly once, with the folder actually written to, whether it is
        // the default or another.
        QCOMPARE(w.opened, QStringList{target});
    }

    // A refusal shows the protocol and opens no chooser.
    void refusalShowsTheProtocol()
    {
        TestFolder folder;
        // Head 100's output includes branch 101, which badBranch has given the failing INN, so the
        // control refuses.
        fillFixture(folder, true);
        Window w(folder, 100);
        w.run(kOutput);
        QVERIFY(!w.chooserOpened);
        // The recorded text separates its two lines with \n\r, not \r\n.
        QCOMPARE(w.texts(), QStringList{"Выходной файл не формируется.\n\rНаличие ошибок в протоколе контроля."});
        QVERIFY(w.window.protocolPanel()->isVisible());
        QVERIFY(w.window.protocolPanel()->hasReport());
        QVERIFY(QDir(folder.file(QStringLiteral("Outputdata"))).isEmpty());
    }

    // A folder that cannot be written: the error's text, and the chooser
    // stays open for another choice.
    void unwritableFolderKeepsTheChooser()
    {
        TestFolder folder;
        fillFixture(folder);
        Window w(folder, 100);
        bool stillOpen = false;
        w.run(kOutput, [&](TfrmShellTView *chooser) {
            // /proc is a folder that exists but cannot be written, and selectPath must accept it
            // so that the write is attempted.
            QVERIFY(chooser->selectPath(QStringLiteral("/proc")));
            pressLater(chooser->okButton());
            // Checks 50 ms after the OK click that the chooser is still visible, then clicks
            // Cancel to end its modal loop so run() can return.
            QTimer::singleShot(50, chooser, [&, chooser] {
                stillOpen = chooser->isVisible();
                QTest::mouseClick(chooser->cancelButton(), Qt::LeftButton);
            });
        });
        QVERIFY(stillOpen);
        QCOMPARE(w.ui.messages.size(), 1);
        QCOMPARE(w.ui.messages[0].caption, QStringLiteral("Ошибка"));
        QVERIFY2(w.ui.messages[0].text.contains(QStringLiteral("/proc")), qPrintable(w.ui.messages[0].text));
        // The failed write leaves no folder to open.
        QVERIFY(w.opened.isEmpty());
    }

    void folderThatWillNotOpen()
    {
        TestFolder folder;
        fillFixture(folder);
        Window w(folder, 100);
        // The opener now reports failure, so after the success message a second message names the
        // default Outputdata folder.
        w.openable = false;
        w.run(kOutput, [](TfrmShellTView *chooser) { pressLater(chooser->okButton()); });
        QCOMPARE(w.ui.messages.size(), 2);
        QCOMPARE(w.ui.messages[1].text, QStringLiteral("Не удается открыть папку %1 в файловом менеджере.")
                                            .arg(folder.file(QStringLiteral("Outputdata"))));
    }

    // Backup from the window, a change, restore: the change is gone, the
    // window is connected and on the same organisation.
    void backupAndRestoreRoundTrip()
    {
        TestFolder folder;
        fillFixture(folder);
        Window w(folder, 101);
        // The backup goes to the default Copy folder; the chooser is only confirmed.
        w.run(kBackup, [](TfrmShellTView *chooser) { pressLater(chooser->okButton()); });
        const QString copy = folder.file(QStringLiteral("Copy"));
        QCOMPARE(
            w.texts(),
            QStringList{"Копия БД ZORBIS сформирована.\r\nПроверьте наличие файла dbzorbis.zip в папке\r\n" + copy});
        QCOMPARE(w.opened, QStringList{copy});
        QVERIFY(w.window.database()->isOpen());
        // After the backup the window is connected again and still on organisation 101.
        QCOMPARE(w.window.currentId(), 101);

        w.window.database()->execute(QStringLiteral("UPDATE T_INSTITUTION SET NAME='Другой' WHERE ID=101"));
        // Queues the archive as the answer to the restore command's file dialog; restore opens no
        // folder chooser.
        w.ui.files << QDir(copy).filePath(QStringLiteral("dbzorbis.zip"));
        w.run(kRestore);
        QCOMPARE(w.texts().value(1), QStringLiteral("Резервная копия БД восстановлена"));
        QVERIFY(w.window.database()->isOpen());
        QCOMPARE(w.window.currentId(), 101);
        // The restored database has the name from before the change, while the file set aside
        // before restoring, in Copy, still holds the changed name.
        QCOMPARE(nameOf(folder.folder().database(), 101), QStringLiteral("Филиал"));
        QCOMPARE(nameOf(QDir(copy).filePath(QStringLiteral("DBZORBIS-before-restore.mdb")), 101),
                 QStringLiteral("Другой"));
    }

    // Refused while another process holds the database; the window is
    // connected again either way.
    void refusedByAnotherProgram()
    {
        TestFolder folder;
        fillFixture(folder);
        Window w(folder, 100);
        QProcess other;
        // A Python child takes a shared flock on the folder's lock file and holds it until its
        // stdin closes. Its 'locked' line is awaited, so the lock is in place before either
        // command runs.
        other.start(QStringLiteral("python3"),
                    {QStringLiteral("-c"),
                     QStringLiteral("import fcntl, sys\nf = open(sys.argv[1], 'a')\n"
                                    "fcntl.flock(f, fcntl.LOCK_SH)\nprint('locked', flush=True)\n"
                                    "sys.stdin.read()\n"),
                     folder.folder().lockFile()});
        QVERIFY(other.waitForReadyRead(10000));
        w.run(kBackup, [](TfrmShellTView *chooser) { pressLater(chooser->okButton()); });
        w.ui.files << folder.file(QStringLiteral("dbzorbis.zip"));
        // A file to restore from, so the restore refusal checked below can only come from the held
        // lock.
        folder.write(QStringLiteral("dbzorbis.zip"), "x");
        w.run(kRestore);
        // Closing stdin ends the child's read, which releases the lock.
        other.closeWriteChannel();
        other.waitForFinished(5000);
        QCOMPARE(w.texts(),
                 (QStringList{"Невозможно создать резервную копию БД.\n\rНаличие активных подключений к БД.",
                              "Невозможно восстановить резервную копию БД.\n\rНаличие активных подключений к БД."}));
        QVERIFY(w.opened.isEmpty());
        QVERIFY(w.window.database()->isOpen());
        // The refused backup wrote no archive into Copy.
        QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("Copy/dbzorbis.zip"))));
    }

    // The hidden upload command, against a loopback server named in the settings.
    void uploadFromTheWindow()
    {
        TestFolder folder;
        fillFixture(folder);
        TestServer server({QStringLiteral("--reply"), QStringLiteral("0")});
        QVERIFY(server.started());
        // Points the Collection server in the settings at the test server, so the upload stays on
        // loopback.
        folder.write(QStringLiteral("zorbis.ini"), "[Servers]\nCollection=" + server.address().toUtf8() + "\n");
        Window w(folder, 101);
        // The send command is hidden from the menu but still runs when triggered.
        QVERIFY(!w.window.command(kSend)->isVisible());
        w.run(kSend);
        QVERIFY(!w.chooserOpened);
        QCOMPARE(w.texts(), QStringList{"Копия выходного файла сформирована и отправлена на сервер."});
        // Exactly one request reached the server, and the copy was left in SendData.
        QCOMPARE(server.requests().size(), 1);
        QVERIFY(!QDir(folder.file(QStringLiteral("SendData"))).isEmpty());
    }

    // Where the updater is looked for: the program folder first, then the
    // executable's folder of an installed program; a plain file or a folder
    // named "update" is not a program.
    void findUpdater_data()
    {
        // Each column says what to place as "update" in its folder: an executable, a plain file, a
        // directory, or nothing.
        QTest::addColumn<QString>("inFolder"); // "exe", "file", "dir" or ""
        QTest::addColumn<QString>("besideExecutable");
        QTest::addColumn<QString>("expected"); // "folder", "executable" or ""
        QTest::newRow("in the program folder") << "exe"
                                               << ""
                                               << "folder";
        QTest::newRow("beside the executable") << ""
                                               << "exe"
                                               << "executable";
        QTest::newRow("both: the program folder's") << "exe"
                                                    << "exe"
                                                    << "folder";
        // A non-executable file in the program folder is passed over for the executable beside the
        // binary.
        QTest::newRow("not executable, the other one") << "file"
                                                       << "exe"
                                                       << "executable";
        QTest::newRow("a folder named update") << "dir"
                                               << ""
                                               << "";
        QTest::newRow("none") << ""
                              << ""
                              << "";
    }
    void findUpdater()
    {
        QFETCH(QString, inFolder);
        QFETCH(QString, besideExecutable);
        QFETCH(QString, expected);
        QTemporaryDir programFolder, executableDir;
        // Creates the "update" entry: a directory for "dir", nothing for an empty value, otherwise
        // a shell script that gets owner execute permission only for "exe".
        auto place = [](const QTemporaryDir &dir, const QString &what) {
            const QString path = dir.filePath(QStringLiteral("update"));
            if (what == QLatin1String("dir")) {
                QDir().mkpath(path);
                return;
            }
            if (what.isEmpty())
                return;
            QFile f(path);
            // On failure QVERIFY returns from this lambda only, which is why it returns void;
            // findUpdater itself carries on.
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
            f.close();
            if (what == QLatin1String("exe"))
                QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        };
        place(programFolder, inFolder);
        place(executableDir, besideExecutable);
        const QString found = UpdateCommand::findUpdater(programFolder.path(), executableDir.path());
        // Maps the expected label to a path: "folder" to the program folder's update, "executable"
        // to the one beside the binary, anything else to an empty string.
        const QString want = expected == QLatin1String("folder") ? programFolder.filePath(QStringLiteral("update"))
                             : expected == QLatin1String("executable")
                                 ? executableDir.filePath(QStringLiteral("update"))
                                 : QString();
        QCOMPARE(found, want);
    }

    // "Обновление" accepted: the updater beside the program is started and
    // the window closes; without one the user is told where the new version is.
    void updateCommand_data()
    {
        QTest::addColumn<bool>("updater");
        QTest::newRow("updater present") << true;
        QTest::newRow("no updater") << false;
    }
    void updateCommand()
    {
        QFETCH(bool, updater);
        TestFolder folder;
        fillFixture(folder);
        // The server replies with a download address followed by "#1"; the no-updater message must
        // end with the address without that suffix.
        TestServer server({QStringLiteral("--reply"), QStringLiteral("http://upd.example/z.zip#1")});
        QVERIFY(server.started());
        folder.write(QStringLiteral("zorbis.ini"), "[Servers]\nUpdate=" + server.address().toUtf8() + "\n");
        if (updater) {
            // Owner read and execute only, which findUpdater accepts as a program.
            folder.write(QStringLiteral("update"), "#!/bin/sh\n");
            QFile::setPermissions(folder.file(QStringLiteral("update")), QFile::ReadOwner | QFile::ExeOwner);
        }
        Window w(folder, 100);
        QStringList started;
        // The starter records the program instead of running it and reports that it started.
        w.window.updateCommand()->setStarter([&](const QString &program) {
            started << program;
            return true;
        });
        w.window.command(QStringLiteral("Обновление"))->trigger();
        // One question is asked, and Updateinfo.zip must then exist in the program folder whether
        // or not an updater is present.
        QCOMPARE(w.ui.questions.size(), 1);
        QVERIFY(QFileInfo::exists(folder.file(QStringLiteral("Updateinfo.zip"))));
        QCOMPARE(started, updater ? QStringList{folder.file(QStringLiteral("update"))} : QStringList{});
        // The window is hidden only when the updater was started.
        QCOMPARE(w.window.isVisible(), !updater);
        if (!updater) {
            QCOMPARE(w.ui.messages.size(), 1);
            QVERIFY2(w.ui.messages[0].text.endsWith(QStringLiteral("http://upd.example/z.zip")),
                     qPrintable(w.ui.messages[0].text));
        }
    }
};

QTEST_MAIN(TestOutputCommands)
#include "tst_outputcommands.moc"
