/*
 * Tests the update check: how a proxy setting is parsed, how the proxy is read from the http_proxy
 * variable, the whole check dialogue against a loopback TestServer, the version text, and the
 * zorbis-cli check-update command. The dialogue test runs CheckUpdate with a
 * RecordingUserInterface whose default answer stands for the user's reply. It then checks the
 * outcome, the one message or question shown, the Updateinfo archive (read back by a Python
 * script) and the single multipart request the server recorded. The proxy variables are cleared
 * once in initTestCase so that no machine setting reaches these tests.
 */
#include "db/constants.h"
#include "exchange/updatecheck.h"
#include "testfolder.h"
#include "testserver.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace zorbis;
using namespace zorbis::test;

namespace {

// The program title as it appears inside the dialogue's texts; every expected message is built
// from it, so a change of title changes all rows at once.
const QString kTitle = QStringLiteral("ZORBIS (за 2018 год)");

// The update file read by an independent reader: Python's zipfile with the
// password, its XML by ElementTree; one "tag<TAB>text" line per element.
QString readUpdateInfo(const QString &archive)
{
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"),
                                        QStringLiteral("import sys, zipfile, xml.etree.ElementTree as ET\n"
                                                       "z = zipfile.ZipFile(sys.argv[1])\n"
                                                       "print(','.join(z.namelist()))\n"
                                                       "data = z.read('Updateinfo.xml', pwd=b'tekvalsu,mornipedq583')\n"
                                                       "print(data.split(b'?>')[0].decode('ascii') + '?>')\n"
                                                       "for e in ET.fromstring(data).iter():\n"
                                                       "    print(e.tag + '\\t' + (e.text or '').strip())\n"),
                                        archive});
    // A reader that hangs yields "<timeout>", which then fails the line comparisons instead of
    // stalling the whole test.
    if (!p.waitForFinished(20000))
        return QStringLiteral("<timeout>");
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Both spellings of each variable are cleared because either may be set; systemProxy sets
        // http_proxy itself, one row at a time.
        for (const char *name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
    }

    // Rows for GetProxyData as enabled, server, port. For example, "https=s:443;http=h:8000" gives
    // h and 8000: the http= entry is chosen wherever it stands. A missing or non-numeric port
    // gives 0 while the proxy stays enabled, and only the empty setting disables it.
    void proxy_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::newRow("per protocol") << "http=host:3128;https=host:443" << true << "host" << 3128;
        QTest::newRow("http last") << "https=s:443;http=h:8000" << true << "h" << 8000;
        QTest::newRow("one proxy") << "host:8080" << true << "host" << 8080;
        QTest::newRow("no port") << "host" << true << "host" << 0;
        QTest::newRow("port not a number") << "host:abc" << true << "host" << 0;
        QTest::newRow("none") << "" << false << "" << 0;
    }
    void proxy()
    {
        QFETCH(QString, setting);
        QFETCH(bool, enabled);
        QFETCH(QString, server);
        QFETCH(int, port);
        // The extra parentheses keep the brace-initialised ProxySetting as one macro argument;
        // without them its commas would split it. The comparison needs ProxySetting to have
        // operator==.
        QCOMPARE(GetProxyData(setting), (ProxySetting{enabled, server, port}));
    }

    // systemProxyText is expected to drop the scheme, any user:password@ part and a trailing
    // slash, keeping host and port; a bare host passes through unchanged.
    void systemProxy_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QString>("text");
        QTest::newRow("with scheme and slash") << QByteArray("http://proxy.local:3128/") << "proxy.local:3128";
        QTest::newRow("with a user") << QByteArray("http://u:p@10.0.0.1:8080") << "10.0.0.1:8080";
        QTest::newRow("host alone") << QByteArray("proxy.local") << "proxy.local";
    }
    void systemProxy()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QString, text);
        // The variable is set only around the call and unset before QCOMPARE, because a failing
        // QCOMPARE returns from the slot and would otherwise leave it set for later rows.
        qputenv("http_proxy", variable);
        const QString got = systemProxyText();
        qunsetenv("http_proxy");
        QCOMPARE(got, text);
    }

    // The whole dialogue against a loopback server.
    void dialogue_data()
    {
        // Command line for TestServer: --reply gives the body it answers with, and the --mode rows
        // stand for an HTTP error status and a server that gives no answer.
        QTest::addColumn<QStringList>("server");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message"); // the start of the message or question, empty for none
        QTest::addColumn<QString>("url");     // Updateinfo's url; "-" when no file is written
        // Prefix for failures whose reason follows " - ". The HTTP 500 and no-answer rows match
        // only up to the server address, because the port differs on every run.
        const QString failed = "Ошибка проверки наличия обновлений программы " + kTitle + " - ";
        QTest::newRow("latest") << QStringList{"--reply", "0"} << true << int(UpdateOutcome::Latest)
                                << "У вас установлена последняя версия программы " + kTitle + "."
                                << "-";
        QTest::newRow("newer, accepted") << QStringList{"--reply", " http://upd.example/zorbis.zip \t#1"} << true
                                         << int(UpdateOutcome::StartUpdater)
                                         << "Доступна новая версия программы " + kTitle + ".\n\rОбновить программу ?"
                                         << "http://upd.example/zorbis.zip";
        // A bare "1" has no text before the digit, so the outcome is still StartUpdater and
        // Updateinfo is written with an empty url.
        QTest::newRow("newer without a location")
            << QStringList{"--reply", "1"} << true << int(UpdateOutcome::StartUpdater) << "Доступна новая версия"
            << "";
        // When the question is declined, no Updateinfo file is written.
        QTest::newRow("newer, declined") << QStringList{"--reply", "http://x#1"} << false
                                         << int(UpdateOutcome::Declined) << "Доступна новая версия"
                                         << "-";
        QTest::newRow("check failed") << QStringList{"--reply", "2"} << true << int(UpdateOutcome::Failed)
                                      << "Ошибка проверки наличия обновлений программы " + kTitle + "."
                                      << "-";
        // A final digit with no meaning here, 5, gives None and shows nothing at all, while a
        // final letter is reported as an error.
        QTest::newRow("digit 5 says nothing") << QStringList{"--reply", "5"} << true << int(UpdateOutcome::None) << ""
                                              << "-";
        QTest::newRow("letter") << QStringList{"--reply", "x"} << true << int(UpdateOutcome::Failed)
                                << failed + "Ответ сервера обновлений не оканчивается цифрой"
                                << "-";
        QTest::newRow("empty") << QStringList{"--reply", ""} << true << int(UpdateOutcome::Failed)
                               << failed + "Сервер обновлений прислал пустой ответ."
                               << "-";
        QTest::newRow("HTTP 500") << QStringList{"--mode", "status", "--status", "500"} << true
                                  << int(UpdateOutcome::Failed) << failed + "Сервер http://127.0.0.1:"
                                  << "-";
        QTest::newRow("no answer") << QStringList{"--mode", "silent"} << true << int(UpdateOutcome::Failed)
                                   << failed + "Сервер http://127.0.0.1:"
                                   << "-";
    }
    void dialogue()
    {
        QFETCH(QStringList, server);
        QFETCH(bool, accept);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        QFETCH(QString, url);
        TestFolder folder(false);
        // The settings file limits the network time-out, so the no-answer row ends within that
        // limit.
        folder.write(QStringLiteral("zorbis.ini"), "[Network]\nTotalTimeout=2\n");
        TestServer http(server);
        QVERIFY(http.started());
        RecordingUserInterface ui;
        // The recording interface gives this value as the answer to every question, standing in
        // for the user's choice on the update question.
        ui.defaultAnswer = accept;
        QString location;
        QCOMPARE(int(CheckUpdate(folder.folder(), http.address(), ui, &location)), outcome);

        // Messages and questions are pooled: each row expects exactly one of either, or none. Only
        // the start is compared, because some texts end in server details such as the port.
        QList<RecordingUserInterface::Message> said = ui.messages + ui.questions;
        if (message.isEmpty()) {
            QCOMPARE(said.size(), 0);
        } else {
            QCOMPARE(said.size(), 1);
            QVERIFY2(said[0].text.startsWith(message), qPrintable(said[0].text));
        }
        // updateInfo() names where the archive would be; whether the file exists must match
        // whether the row expects a url, with "-" meaning none.
        const QString archive = folder.folder().updateInfo();
        QCOMPARE(QFileInfo::exists(archive), url != QLatin1String("-"));
        if (url != QLatin1String("-")) {
            QCOMPARE(location, url);
            const QStringList lines = readUpdateInfo(archive).split(QLatin1Char('\n'));
            QCOMPARE(lines.value(0), QStringLiteral("Updateinfo.xml"));
            QCOMPARE(lines.value(1), QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"));
            const QStringList expected{"Info\t",
                                       "id_form\t227",
                                       "FormName\tФорма № ZORBIS за 2018 год",
                                       "DBName\tdbzorbis.mdb",
                                       "CodeTemplate\t2222227_2018_P",
                                       "url\t" + url,
                                       "VersionProgram\t" + programVersion()};
            QCOMPARE(lines.mid(2, 7), expected);
            // Only the tag is checked, because the Date text depends on when the test runs.
            QVERIFY2(lines.value(9).startsWith(QStringLiteral("Date\t")), qPrintable(lines.value(9)));
        }

        // The request as the server read it.
        const QJsonArray requests = http.requests();
        // Exactly one request goes to CheckVersion.php, with two parts in the order VersionProgram
        // then id_form. The server records each part's body base64-encoded, hence fromBase64
        // before comparing.
        QCOMPARE(requests.size(), 1);
        const QJsonObject request = requests[0].toObject();
        QCOMPARE(request[QStringLiteral("path")].toString(), QStringLiteral("/update/CheckVersion.php"));
        const QJsonArray parts = request[QStringLiteral("parts")].toArray();
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("VersionProgram"));
        QCOMPARE(QByteArray::fromBase64(parts[0].toObject()[QStringLiteral("data")].toString().toLatin1()),
                 programVersion().toUtf8());
        QCOMPARE(parts[1].toObject()[QStringLiteral("name")].toString(), QStringLiteral("id_form"));
        QCOMPARE(QByteArray::fromBase64(parts[1].toObject()[QStringLiteral("data")].toString().toLatin1()),
                 QByteArray("227"));
    }

    void versionText()
    {
        // programVersion must be four dot-separated numbers; this is the text sent as
        // VersionProgram and printed by the CLI.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(programVersion()).hasMatch(),
                 qPrintable(programVersion()));
    }

    // Exit code 0 means up to date, 1 means a newer version (printed with its location, without
    // the "#1"), and 2 means failure with nothing on standard output.
    void cli_data()
    {
        QTest::addColumn<QStringList>("server");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::newRow("latest") << QStringList{"--reply", "0"} << 0
                                << "Установлена последняя версия " + programVersion() + "\n";
        QTest::newRow("newer") << QStringList{"--reply", "http://upd.example/new#1"} << 1
                               << "Доступна новая версия: http://upd.example/new\n";
        QTest::newRow("check failed") << QStringList{"--reply", "2"} << 2 << "";
        QTest::newRow("HTTP 500") << QStringList{"--mode", "status", "--status", "500"} << 2 << "";
    }
    void cli()
    {
        QFETCH(QStringList, server);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        TestFolder folder(false);
        TestServer http(server);
        QVERIFY(http.started());
        QProcess p;
        // zorbis-cli is started from the folder programDir() returns; the 60 s wait leaves room
        // for process start-up.
        p.start(QDir(programDir()).filePath(QStringLiteral("zorbis-cli")),
                {QStringLiteral("--dir"), folder.path(), QStringLiteral("check-update"), QStringLiteral("--server"),
                 http.address()});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), exitCode);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), out);
    }
};

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
