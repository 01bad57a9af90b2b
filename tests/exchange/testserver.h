#pragma once

#include <QJsonArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace zorbis::test {

// The loopback HTTP server of httpserver.py, started for one test: a free
// port on 127.0.0.1, bounded in time, recording the requests it gets.
class TestServer
{
public:
    // args: the script's options besides --record (--mode, --reply, ...).
    explicit TestServer(const QStringList &args, int limitSeconds = 30);
    ~TestServer();

    bool started() const { return m_port > 0; }
    QString address() const; // http://127.0.0.1:PORT
    // The requests recorded so far, oldest first.
    QJsonArray requests() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

} // namespace zorbis::test
