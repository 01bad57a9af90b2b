/*
 * Runs httpserver.py with python3 for one test, telling it to record requests into a JSON file in
 * its own temporary folder and to stop after limitSeconds. The constructor waits for a "PORT <n>"
 * line on stdout; if the process does not start or prints anything else, m_port stays 0 and
 * started() is false. The destructor kills the process and waits up to five seconds, and
 * requests() reads the recorded file.
 */
#include "testserver.h"

#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace zorbis::test {

TestServer::TestServer(const QStringList &args, int limitSeconds)
{
    const QString script = QDir(sourceDir()).filePath(QStringLiteral("tests/exchange/httpserver.py"));
    // The script's stderr goes on to the test's stderr, and stdout is kept for the port line.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("python3"),
                    QStringList{script, QStringLiteral("--record"), m_dir.filePath(QStringLiteral("requests.json")),
                                QStringLiteral("--limit"), QString::number(limitSeconds)} +
                        args);
    if (!m_process.waitForStarted(5000))
        return;
    // Waits in steps of up to five seconds until a whole line is ready, the process stops, or a
    // wait times out.
    while (m_process.state() == QProcess::Running && !m_process.canReadLine())
        if (!m_process.waitForReadyRead(5000))
            break;
    const QByteArray line = m_process.readLine().trimmed();
    if (line.startsWith("PORT "))
        m_port = line.mid(5).toInt();
}

TestServer::~TestServer()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

QString TestServer::address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

QJsonArray TestServer::requests() const
{
    QFile f(m_dir.filePath(QStringLiteral("requests.json")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A missing or unreadable file gives an empty array, and so does JSON whose top level is not
    // an array.
    return QJsonDocument::fromJson(f.readAll()).array();
}

} // namespace zorbis::test
