/*
 * Sends one multipart form POST over Qt Network and waits for its end in a nested event loop.
 * Time-outs, oversized replies, unfollowed or excessive redirects and HTTP or connection failures
 * become Error exceptions with user-facing messages, and a cancel gives nullopt. postForm builds
 * the request and body, then routes the timers, the reply's signals and the progress poll into one
 * abort path that records the first reason to stop, and judges the outcome only after the loop
 * ends. HttpReply::text decodes a kept body by the charset it names, and serverUrl turns a
 * configured address into the URL that postForm is given.
 */
#include "exchange/httpclient.h"

#include "db/cp1251.h"
#include "db/error.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

namespace zorbis {

namespace {

// The desktop's proxy setting (on Linux the http_proxy variable), asked per request.
class SystemProxies : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override { return systemProxyForQuery(query); }
};

// Escapes backslashes and double quotes and turns CR and LF into spaces, so a name cannot end the
// header line; for example a"b becomes "a\"b".
QByteArray quoted(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace('\\', "\\\\").replace('"', "\\\"").replace('\r', ' ').replace('\n', ' ');
    return '"' + bytes + '"';
}

QString where(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

// Seconds as the user reads them, with the decimal comma.
QString secondsText(int ms) { return QString::number(ms / 1000.0, 'g', 6).replace(QLatin1Char('.'), QLatin1Char(',')); }

} // namespace

QString HttpReply::text() const
{
    // Captures the charset name, quoted or not. Only windows-1251 and cp1251, in any case, go to
    // cp1251; every other name, or none, is read as UTF-8.
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*\"?([A-Za-z0-9_-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString name = charset.match(QString::fromLatin1(contentType)).captured(1).toLower();
    if (name == QLatin1String("windows-1251") || name == QLatin1String("cp1251"))
        return cp1251::decode(body);
    return QString::fromUtf8(body);
}

HttpClient::HttpClient(UserInterface &ui, HttpLimits limits) : m_ui(ui), m_limits(limits) {}

void HttpClient::setProxy(const QString &host, int port)
{
    m_proxyHost = host;
    m_proxyPort = port;
}

QByteArray HttpClient::userAgent() { return QByteArrayLiteral("Mozilla/3.0 (compatible; ZORBIS)"); }

std::optional<HttpReply> HttpClient::postForm(const QUrl &url, const QList<FormPart> &parts,
                                              const QString &progressText)
{
    // The manager lives only for this call; when it is destroyed it takes the reply, and with it
    // the body, along.
    QNetworkAccessManager manager;
    if (m_proxyHost.isEmpty())
        manager.setProxyFactory(new SystemProxies);
    else
        manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, m_proxyHost, quint16(m_proxyPort)));
    // A redirect to a less safe scheme is not followed, and the reply then ends with its 3xx
    // status, which is handled after the loop.
    manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);

    QNetworkRequest request(url);
    request.setMaximumRedirectsAllowed(m_limits.maxRedirects);
    request.setRawHeader("User-Agent", userAgent());
    request.setRawHeader("Accept", "text/html, */*");

    auto *body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const FormPart &p : parts) {
        QHttpPart part;
        QByteArray disposition = "form-data; name=" + quoted(p.name);
        // The test is isNull, not isEmpty: an empty but non-null file name still makes a file
        // part.
        if (!p.fileName.isNull()) {
            disposition += "; filename=" + quoted(p.fileName);
            part.setRawHeader("Content-Type", p.contentType.isEmpty() ? "application/octet-stream" : p.contentType);
        }
        part.setRawHeader("Content-Disposition", disposition);
        part.setBody(p.content);
        body->append(part);
    }

    enum class Stop { None, Cancelled, ConnectTimeout, TotalTimeout, TooLarge };
    Stop stop = Stop::None;
    QByteArray received;
    QNetworkReply *reply = manager.post(request, body);
    // Parenting the body to the reply keeps it alive while it uploads and frees it with the reply.
    body->setParent(reply);

    QEventLoop loop;
    // Only the first reason is kept, so a later timer or the abort's own finish cannot overwrite
    // it; reply->abort() ends the reply, and finished quits the loop.
    const auto abort = [&](Stop why) {
        if (stop == Stop::None)
            stop = why;
        reply->abort();
    };
    // The connect timer only covers the wait before the server is reached; reached() stops it on
    // the first upload progress, headers or data.
    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    QObject::connect(&connectTimer, &QTimer::timeout, [&] { abort(Stop::ConnectTimeout); });
    QTimer totalTimer;
    totalTimer.setSingleShot(true);
    QObject::connect(&totalTimer, &QTimer::timeout, [&] { abort(Stop::TotalTimeout); });
    // Once the first bytes leave, the server has been reached.
    const auto reached = [&] { connectTimer.stop(); };
    QObject::connect(reply, &QNetworkReply::uploadProgress, [&](qint64 sent, qint64) {
        if (sent > 0)
            reached();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, [&] {
        reached();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A declared Content-Length over the limit aborts before any of the body is read.
        if (length.isValid() && length.toLongLong() > m_limits.maxReplyBytes)
            abort(Stop::TooLarge);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, [&] {
        reached();
        // Reads at most one byte past the limit, enough to detect an overlong reply without
        // holding more: with a limit of 65536 and 65000 bytes held, up to 537 are read.
        received += reply->read(m_limits.maxReplyBytes + 1 - received.size());
        if (received.size() > m_limits.maxReplyBytes)
            abort(Stop::TooLarge);
    });
    int percent = 0;
    // Capped at 99 so that 100 is shown only after the reply ends; 50 of 200 bytes sent gives 24.
    QObject::connect(reply, &QNetworkReply::uploadProgress, [&](qint64 sent, qint64 total) {
        if (total > 0)
            percent = int(qMin<qint64>(99, sent * 99 / total));
    });
    QTimer poll;
    // Polling every 100 ms is what lets the dialog's cancel take effect during the loop.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (m_ui.cancellableProgress(progressText, percent, 100))
            abort(Stop::Cancelled);
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    connectTimer.start(m_limits.connectTimeoutMs);
    totalTimer.start(m_limits.totalTimeoutMs);
    poll.start(100);
    if (m_ui.cancellableProgress(progressText, 0, 100))
        abort(Stop::Cancelled);
    // The reply may already have finished, for example when it was cancelled above; finished was
    // then already emitted, and exec() would wait forever.
    if (!reply->isFinished())
        loop.exec();
    poll.stop();
    m_ui.cancellableProgress(progressText, 100, 100);

    // Bytes still buffered when finished came, which no readyRead took, are read here with the
    // same bound.
    if (stop == Stop::None)
        received += reply->read(m_limits.maxReplyBytes + 1 - received.size());
    if (stop == Stop::None && received.size() > m_limits.maxReplyBytes)
        stop = Stop::TooLarge;

    const QString server = where(url);
    // The status is 0 when no HTTP response arrived, which separates a connection failure from an
    // HTTP error below.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    switch (stop) {
    case Stop::Cancelled: return std::nullopt;
    case Stop::ConnectTimeout:
        throw Error(QStringLiteral("Не удается соединиться с сервером %1: нет ответа за %2 с.")
                        .arg(server, secondsText(m_limits.connectTimeoutMs)));
    case Stop::TotalTimeout:
        throw Error(QStringLiteral("Сервер %1 не ответил за %2 с.").arg(server, secondsText(m_limits.totalTimeoutMs)));
    case Stop::TooLarge:
        throw Error(
            QStringLiteral("Ответ сервера %1 длиннее %2 байт и не прочитан.").arg(server).arg(m_limits.maxReplyBytes));
    case Stop::None: break;
    }
    if (reply->error() == QNetworkReply::TooManyRedirectsError)
        throw Error(
            QStringLiteral("Сервер %1 перенаправил запрос более %2 раз.").arg(server).arg(m_limits.maxRedirects));
    // A redirect that was not followed (to a less safe address, or the
    // request could not be sent again) ends with its own status.
    if (status >= 300 && status < 400)
        throw Error(QStringLiteral("Сервер %1 перенаправил запрос, но перенаправление не выполнено: %2")
                        .arg(server, reply->errorString()));
    // After a followed redirect of a POST, Qt now and then flags a reply as
    // failed with no cause though the final answer arrived whole: that
    // answer stands.
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // Accepted only when the status is 2xx, the error is UnknownNetworkError, and the bytes read
    // match the declared Content-Length exactly.
    const bool whole = status >= 200 && status < 300 && reply->error() == QNetworkReply::UnknownNetworkError &&
                       length.isValid() && length.toLongLong() == received.size();
    if (!whole && (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300)) {
        // trimmed() drops the trailing space left when the server sends no reason phrase.
        if (status != 0)
            throw Error(QStringLiteral("Сервер %1 ответил ошибкой HTTP %2 %3.")
                            .arg(server)
                            .arg(status)
                            .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                            .trimmed());
        throw Error(QStringLiteral("Нет соединения с сервером %1: %2").arg(server, reply->errorString()));
    }
    HttpReply out;
    out.status = status;
    out.body = received;
    // The raw header is kept so that text() can find its charset.
    out.contentType = reply->rawHeader("Content-Type");
    return out;
}

QUrl serverUrl(const QString &address, const QString &path, const QString &what)
{
    QString text = address.trimmed();
    if (text.isEmpty())
        throw Error(QStringLiteral("Не задан адрес %1: укажите его в файле zorbis.ini в папке программы.").arg(what));
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw Error(QStringLiteral("Неверный адрес %1: %2").arg(what, address));
    QString base = url.path();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + path);
    // A query or fragment in the configured address is dropped from the request URL.
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

} // namespace zorbis
