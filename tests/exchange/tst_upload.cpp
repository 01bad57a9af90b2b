/*
 * Tests the upload of the output file to the collection server. It covers parsing the server's
 * reply, building the collection URL from a configured address, the request as a loopback
 * TestServer records it, and how time-outs, redirects, oversized replies and cancellation end an
 * upload, plus the zorbis-cli send command. Each server test fills a fresh TestFolder's database
 * with fillFixture in its own scope, so that Database object is gone before send opens its own.
 * send turns a thrown Error into text, so rows can compare either the answer or the message. The
 * proxy variables are cleared first so loopback traffic goes straight to the test server.
 */
#include "db/database.h"
#include "db/error.h"
#include "exchange/outputoperation.h"
#include "exchange/upload.h"
#include "fixture.h"
#include "testfolder.h"
#include "testserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace zorbis;
using namespace zorbis::test;

namespace {

// Head 100 and branch 101 whose data pass the control, no required section.
void fillFixture(Database &db)
{
    // No WHERE clause: every section of T_SECTION gets InRep = 0.
    db.execNative(QStringLiteral("UPDATE T_SECTION SET InRep = 0"), {});
    // INSERT OR REPLACE lets this run whether or not the database already holds a form with ID
    // 227.
    db.execNative(QStringLiteral("INSERT OR REPLACE INTO T_FORMS (ID, Selfname) VALUES (227, 'ZORBIS')"), {});
    db.execNative(QStringLiteral("INSERT INTO T_REGION (TER, ER, SortingAZ, Name) VALUES ('t1', '01', 5, 'Край')"), {});
    addOrganisation(db, 100, 100);
    addOrganisation(db, 101, 100);
    // No WHERE clause, so both organisations get the same region and requisites; 1234567894 is the
    // INN that the archive name and the cli rows expect.
    db.execNative(QStringLiteral("UPDATE T_INSTITUTION SET TER = 't1', INN = '1234567894', KPP = '770101001', "
                                 "OKPO = '12345678', OGRN = '1020304050601'"),
                  {});
    addRows(db, {"100 2 1 1: 1 1 1 1990 2000 1", "101 2 1 1: 1 1 1 1990 2000 1"});
}

// Cancels the request the first time progress is shown after it started.
class CancellingUi : public RecordingUserInterface
{
public:
    // Returning true asks for the cancel. Calls 1 and 2 return false; from call 3 on it returns
    // true while value < maximum, so a finished progress (value equal to maximum) is never
    // cancelled. Example: a third call with 0 of 100 cancels.
    bool cancellableProgress(const QString &, int value, int maximum) override
    {
        ++calls;
        return value < maximum && calls > 2;
    }
    int calls = 0;
};

// The answer is empty either when an Error was thrown, in which case error holds its text, or when
// SendXMLtoServer returned no answer, as after a cancel, in which case error stays empty.
struct Sent
{
    std::optional<ServerAnswer> answer;
    QString error; // the thrown Error's text
};

// Opens the folder's database, builds an OutputOperation and the chosen organisation, and sends to
// collectionUrl(server). The dereference of findOrganisation expects chosenId to exist in the
// fixture, which holds 100 and 101. limits stays default-constructed unless a test sets it.
Sent send(const TestFolder &folder, const QString &server, int chosenId, UserInterface &ui, HttpLimits limits = {})
{
    Database db(folder.folder().database());
    OutputOperation operation(db, folder.folder(), 0, ui);
    const ChosenOrganisation chosen = *findOrganisation(db, chosenId);
    try {
        return {SendXMLtoServer(operation, folder.folder(), chosen, collectionUrl(server), limits, ui), QString()};
    } catch (const Error &e) {
        return {std::nullopt, e.message()};
    }
}

// Returns an empty array when the file cannot be opened, so a missing archive shows up as a byte
// mismatch rather than a crash.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestUpload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The loopback server is reached directly, whatever the machine's proxy.
        for (const char *name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
    }

    // readCollectionReply takes the last non-blank character as the code, and accepted is true
    // only for 0. Codes 1 to 3 get the "Ошибка" caption and a fixed text after the shared prefix;
    // another digit, such as 7, gives an empty caption and the whole reply as the text. For
    // example, "0\r\n" ends in 0 after the blanks, so it is accepted.
    void reply_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("code"); // -1: an error
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text"); // the message, or the start of the error
        // The prefix ends in "\n\r", the order these messages use; the CLI rows show the same text
        // with a plain "\n".
        const QString failed = QStringLiteral("Ошибка при отправке копии выходного файла на сервер.\n\r");
        QTest::newRow("only the last character counts") << "Файл принят, код 0" << 0 << "Сообщение"
                                                        << "Копия выходного файла сформирована и отправлена на сервер.";
        QTest::newRow("a line end after the digit") << "0\r\n"
                                                    << 0 << "Сообщение"
                                                    << "Копия выходного файла сформирована и отправлена на сервер.";
        QTest::newRow("wrong parameter") << "1" << 1 << "Ошибка" << failed + "Задан неверный параметр.";
        QTest::newRow("wrong format") << "ERR 2" << 2 << "Ошибка" << failed + "Неверный формат выходного файла.";
        QTest::newRow("collection closed") << "3" << 3 << "Ошибка" << failed + "Сбор информации по форме завершен.";
        QTest::newRow("another digit shows the whole reply") << "Код 7" << 7 << ""
                                                             << "Код 7";
        QTest::newRow("empty") << "" << -1 << ""
                               << "Сервер сбора прислал пустой ответ";
        QTest::newRow("blanks only") << " \n"
                                     << -1 << ""
                                     << "Сервер сбора прислал пустой ответ";
        QTest::newRow("not a digit") << "abc" << -1 << ""
                                     << "Ответ сервера сбора не оканчивается цифрой";
    }
    void reply()
    {
        QFETCH(QString, reply);
        QFETCH(int, code);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        try {
            // A row with code -1 must throw; any other row that reaches the catch fails the first
            // QVERIFY2 and shows the error text.
            const ServerAnswer answer = readCollectionReply(reply);
            QCOMPARE(answer.code, code);
            QCOMPARE(answer.accepted, code == 0);
            QCOMPARE(answer.caption, caption);
            QCOMPARE(answer.text, text);
        } catch (const Error &e) {
            QVERIFY2(code == -1, qPrintable(e.message()));
            QVERIFY2(e.message().startsWith(text), qPrintable(e.message()));
        }
    }

    // What reaches the server, read by an independent multipart parser.
    void requestAsTheServerReadsIt()
    {
        TestFolder folder;
        {
            Database db(folder.folder().database());
            fillFixture(db);
        }
        TestServer server({QStringLiteral("--reply"), QStringLiteral("Принято 0")});
        QVERIFY(server.started());
        RecordingUserInterface ui;
        const Sent sent = send(folder, server.address(), 101, ui); // a branch is chosen
        QCOMPARE(sent.error, QString());
        QVERIFY(sent.answer && sent.answer->accepted);

        const QJsonArray requests = server.requests();
        QCOMPARE(requests.size(), 1);
        const QJsonObject request = requests[0].toObject();
        QCOMPARE(request[QStringLiteral("method")].toString(), QStringLiteral("POST"));
        QCOMPARE(request[QStringLiteral("path")].toString(), QStringLiteral("/up.php"));
        const QJsonObject headers = request[QStringLiteral("headers")].toObject();
        // Headers are compared exactly, so any change to the User-Agent or Accept text breaks this
        // test.
        QCOMPARE(headers[QStringLiteral("User-Agent")].toString(), QStringLiteral("Mozilla/3.0 (compatible; ZORBIS)"));
        QCOMPARE(headers[QStringLiteral("Accept")].toString(), QStringLiteral("text/html, */*"));

        const QJsonArray parts = request[QStringLiteral("parts")].toArray();
        QCOMPARE(parts.size(), 2);
        const QJsonObject file = parts[0].toObject();
        const QJsonObject id = parts[1].toObject();
        QCOMPARE(file[QStringLiteral("name")].toString(), QStringLiteral("filename"));
        const QString archiveName = file[QStringLiteral("filename")].toString();
        // The archive name is a fixed prefix, then the INN 1234567894 of the fixture, then a part
        // that varies, then .zip.
        QVERIFY2(archiveName.startsWith(QStringLiteral("ZORBIS_za2018_1234567894_")) && archiveName.endsWith(".zip"),
                 qPrintable(archiveName));
        // The file part is declared text/html although it carries a zip; the test pins that
        // content type.
        QCOMPARE(file[QStringLiteral("content_type")].toString(), QStringLiteral("text/html"));
        // The archive stays in the folder's SendData directory after the upload, and its bytes
        // must equal the uploaded part.
        const QString archive = QDir(folder.file(QStringLiteral("SendData"))).filePath(archiveName);
        QVERIFY(QFileInfo(archive).isFile());
        QCOMPARE(QByteArray::fromBase64(file[QStringLiteral("data")].toString().toLatin1()), fileBytes(archive));
        QCOMPARE(id[QStringLiteral("name")].toString(), QStringLiteral("ID"));
        QCOMPARE(id[QStringLiteral("filename")].toString(), QString());
        // Although branch 101 was chosen, the ID part carries 100, the head organisation's id.
        QCOMPARE(QByteArray::fromBase64(id[QStringLiteral("data")].toString().toLatin1()), QByteArray("100"));
    }

    // How each kind of server ends the upload.
    void servers_data()
    {
        // Any %1 in an error is replaced with the server's port at run time. requests is -1 for
        // the redirect rows, where Qt may resend requests and the count is not fixed.
        QTest::addColumn<QStringList>("mode");
        QTest::addColumn<int>("code");      // the answer's code, -1 for none
        QTest::addColumn<QString>("error"); // the start of the error, empty for none
        QTest::addColumn<int>("requests");  // -1: not fixed
        QTest::newRow("accepted") << QStringList{"--reply", "OK0"} << 0 << "" << 1;
        QTest::newRow("digit 7") << QStringList{"--reply", "7"} << 7 << "" << 1;
        QTest::newRow("empty reply") << QStringList{"--reply", ""} << -1 << "Сервер сбора прислал пустой ответ" << 1;
        QTest::newRow("letters") << QStringList{"--reply", "abc"} << -1 << "Ответ сервера сбора не оканчивается цифрой"
                                 << 1;
        // The body says "0", yet a 500 status makes the upload an error; the status is checked,
        // not just the body.
        QTest::newRow("HTTP 500") << QStringList{"--mode", "status", "--status", "500", "--reply", "0"} << -1
                                  << "Сервер http://127.0.0.1:%1 ответил ошибкой HTTP 500" << 1;
        // Qt now and then sends the redirected request again on a fresh connection.
        QTest::newRow("redirect followed with the body")
            << QStringList{"--mode", "redirect", "--reply", "0"} << 0 << "" << -1;
        // Qt either stops at the limit or gives up on sending the body again.
        QTest::newRow("endless redirects")
            << QStringList{"--mode", "redirect-loop"} << -1 << "Сервер http://127.0.0.1:%1 перенаправил запрос" << -1;
        // The "1,5 с" in the message matches totalTimeoutMs = 1500 set in servers(), written with
        // a decimal comma.
        QTest::newRow("never answers") << QStringList{"--mode", "silent"} << -1
                                       << "Сервер http://127.0.0.1:%1 не ответил за 1,5 с." << 1;
        // A reply longer than 65536 bytes ends the upload with an error instead of being read
        // until the time-out.
        QTest::newRow("endless body") << QStringList{"--mode", "endless"} << -1
                                      << "Ответ сервера http://127.0.0.1:%1 длиннее 65536 байт" << 1;
    }
    void servers()
    {
        QFETCH(QStringList, mode);
        QFETCH(int, code);
        QFETCH(QString, error);
        QFETCH(int, requests);
        TestFolder folder;
        {
            Database db(folder.folder().database());
            fillFixture(db);
        }
        TestServer server(mode);
        QVERIFY(server.started());
        HttpLimits limits;
        // A 1500 ms total limit keeps the silent and endless rows short; the elapsed check below
        // confirms the limit is kept.
        limits.totalTimeoutMs = 1500;
        RecordingUserInterface ui;
        QElapsedTimer timer;
        timer.start();
        const Sent sent = send(folder, server.address(), 100, ui, limits);
        QVERIFY(timer.elapsed() < 10000);
        if (error.isEmpty()) {
            QCOMPARE(sent.error, QString());
            QVERIFY(sent.answer);
            QCOMPARE(sent.answer->code, code);
        } else {
            const QString expected = error.contains(QLatin1String("%1")) ? error.arg(server.address().section(':', -1))
                                                                         : error;
            QVERIFY2(sent.error.startsWith(expected), qPrintable(sent.error));
        }
        const QJsonArray recorded = server.requests();
        if (requests >= 0)
            QCOMPARE(recorded.size(), requests);
        QVERIFY(recorded.size() <= 12); // the redirect limit holds, resends aside
        // Any redirect row must show at least the first request to /up.php and one more after it.
        if (mode.contains(QStringLiteral("redirect"))) {
            QVERIFY(recorded.size() >= 2);
            QCOMPARE(recorded.first().toObject()[QStringLiteral("path")].toString(), QStringLiteral("/up.php"));
        }
        // Only the followed redirect has a known last path; the loop row may stop anywhere.
        if (QTest::currentDataTag() == QByteArray("redirect followed with the body"))
            QCOMPARE(recorded.last().toObject()[QStringLiteral("path")].toString(), QStringLiteral("/final.php"));
        // Every request, the redirected ones too, carries the file.
        for (const QJsonValue &r : recorded)
            QCOMPARE(r.toObject()[QStringLiteral("parts")].toArray().size(), 2);
        QCOMPARE(ui.messages.size(), 0); // the caller shows the answer or the error
    }

    // The silent server never answers, so only CancellingUi's third progress call can end the
    // request. The result is no answer and no error, and nothing is shown to the user.
    void cancelStopsTheRequest()
    {
        TestFolder folder;
        {
            Database db(folder.folder().database());
            fillFixture(db);
        }
        TestServer server({QStringLiteral("--mode"), QStringLiteral("silent")});
        QVERIFY(server.started());
        CancellingUi ui;
        QElapsedTimer timer;
        timer.start();
        const Sent sent = send(folder, server.address(), 100, ui);
        QVERIFY(timer.elapsed() < 5000); // not the 300 s time-out
        QCOMPARE(sent.error, QString());
        QVERIFY(!sent.answer);
        QCOMPARE(ui.messages.size(), 0);
    }

    void serverAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("url"); // empty: refused
        QTest::newRow("host") << "sbor.example"
                              << "http://sbor.example/up.php";
        QTest::newRow("host and port") << "127.0.0.1:8080"
                                       << "http://127.0.0.1:8080/up.php";
        QTest::newRow("with a prefix") << "http://sbor.example/zorbis/"
                                       << "http://sbor.example/zorbis/up.php";
        QTest::newRow("not set") << "  "
                                 << "";
        QTest::newRow("another scheme") << "ftp://sbor.example"
                                        << "";
    }
    void serverAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, url);
        try {
            // A refused address throws, and the catch accepts only the two refusal messages, for
            // an unset address or an invalid one.
            QCOMPARE(collectionUrl(address).toString(), url);
        } catch (const Error &e) {
            QVERIFY2(url.isEmpty(), qPrintable(e.message()));
            QVERIFY(e.message().startsWith(QStringLiteral("Не задан адрес сервера сбора")) ||
                    e.message().startsWith(QStringLiteral("Неверный адрес сервера сбора")));
        }
    }

    // zorbis-cli send, its server from the settings or from --server.
    void cli_data()
    {
        // Exit code 0 when the server accepts; 1 when the server answers 3 or the check refuses
        // the data; 2 for a reply that cannot be read, whose error goes to standard error and not
        // standard output.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("serverInSettings");
        QTest::addColumn<QString>("inn101"); // a bad INN refuses the check
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<int>("requests");
        QTest::newRow("accepted, server from the settings")
            << "0" << true << "1234567894" << 0 << "Копия выходного файла сформирована и отправлена на сервер.\n"
            << 1;
        QTest::newRow("accepted, --server")
            << "0" << false << "1234567894" << 0 << "Копия выходного файла сформирована и отправлена на сервер.\n"
            << 1;
        // The CLI prints this error with a plain "\n" between its two sentences, unlike the "\n\r"
        // inside the answer text.
        QTest::newRow("collection closed")
            << "3" << false << "1234567894" << 1
            << "Ошибка при отправке копии выходного файла на сервер.\nСбор информации по форме завершен.\n"
            << 1;
        // INN 1234567895 fails the check for organisation 101. The refusal is printed as
        // tab-separated fields that end in the rejected value, and no request reaches the server.
        QTest::newRow("refused by the check, nothing sent")
            << "0" << false << "1234567895" << 1
            << "101\t227\t0\t1\tНекорректное значение ИНН в реквизитах организации\t1234567895\n"
            << 0;
        QTest::newRow("unreadable reply") << "x" << false << "1234567894" << 2 << "" << 1;
    }
    void cli()
    {
        QFETCH(QString, reply);
        QFETCH(bool, serverInSettings);
        QFETCH(QString, inn101);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(int, requests);
        TestFolder folder;
        {
            Database db(folder.folder().database());
            fillFixture(db);
            // Only branch 101's INN changes, after fillFixture gave both organisations the same
            // one.
            db.execNative(QStringLiteral("UPDATE T_INSTITUTION SET INN = ? WHERE ID = 101"), {inn101});
        }
        TestServer server({QStringLiteral("--reply"), reply});
        QVERIFY(server.started());
        QStringList args{QStringLiteral("--dir"), folder.path(), QStringLiteral("send"), QStringLiteral("101")};
        // The server comes either from the Collection key in the [Servers] section of zorbis.ini
        // or from --server; both rows must upload the same way.
        if (serverInSettings)
            folder.write(QStringLiteral("zorbis.ini"), "[Servers]\nCollection=" + server.address().toUtf8() + "\n");
        else
            args << QStringLiteral("--server") << server.address();
        QProcess p;
        p.start(QDir(programDir()).filePath(QStringLiteral("zorbis-cli")), args);
        QVERIFY(p.waitForFinished(60000));
        // Standard error is read before the comparisons so it can be checked in the exit code 2
        // row.
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), exitCode);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), out);
        if (exitCode == 2)
            QVERIFY2(err.startsWith(QStringLiteral("Ответ сервера сбора не оканчивается цифрой")), qPrintable(err));
        QCOMPARE(server.requests().size(), requests);
    }
};

QTEST_GUILESS_MAIN(TestUpload)
#include "tst_upload.moc"
