#pragma once

#include "db/userinterface.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace zorbis {

// Bounds of one request.
struct HttpLimits
{
    int connectTimeoutMs = 30000; // until the request's first bytes are sent
    int totalTimeoutMs = 300000;  // the whole request, redirects included
    int maxRedirects = 5;
    qint64 maxReplyBytes = 64 * 1024; // the servers answer with a few characters
};

// One part of a multipart/form-data body: a text field, or a file when
// fileName is set.
struct FormPart
{
    QString name;
    QByteArray content;
    QString fileName;
    QByteArray contentType; // of a file part
};

struct HttpReply
{
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    // The body as text, in the character set the reply names (UTF-8 when
    // it names none).
    QString text() const;
};

// The program's HTTP client over Qt Network: runs one request to its end in
// a local event loop, so the windows stay painted, while the user sees a
// progress dialog with "Отмена". Uses the system's proxy when one is set,
// follows redirects up to the limit and keeps cookies for the request.
// UI thread only.
class HttpClient
{
public:
    explicit HttpClient(UserInterface &ui, HttpLimits limits = {});

    // POSTs the parts to url. nullopt when the user cancelled. Throws Error
    // with a plain message when the server cannot be reached, a time-out
    // passes, the server answers with an HTTP error or redirects too often,
    // or the reply is longer than the limit.
    std::optional<HttpReply> postForm(const QUrl &url, const QList<FormPart> &parts, const QString &progressText);

    // The User-Agent the program sends.
    static QByteArray userAgent();

    // A proxy to use instead of the system's.
    void setProxy(const QString &host, int port);

private:
    UserInterface &m_ui;
    HttpLimits m_limits;
    QString m_proxyHost;
    int m_proxyPort = 0;
};

// A server address from the settings or the command line as a URL with
// path: "host", "host:port" and "http://host/prefix" are accepted. Throws
// Error for an empty or malformed address; what names the server.
QUrl serverUrl(const QString &address, const QString &path, const QString &what);

} // namespace zorbis
