/*
 * Asks the update server whether a newer program version exists and prepares the updater's
 * hand-off file. CheckUpdate drives the flow: updateUrl builds the address and requestUpdate posts
 * the version and form id through HttpClient. It uses the proxy from systemProxyText and
 * GetProxyData when that names a port. readUpdateReply turns the reply's last digit into a code,
 * and after the user's yes CreateUpdateFile writes a password-protected archive holding an XML
 * description. An Error raised anywhere in that chain ends in one error message in CheckUpdate.
 */
#include "exchange/updatecheck.h"

#include "db/constants.h"
#include "db/error.h"
#include "db/numbertext.h"
#include "db/version.h"
#include "exchange/upload.h"
#include "exchange/xmlwriter.h"
#include "exchange/ziparchive.h"

#include <QNetworkProxyFactory>
#include <QUrl>

namespace zorbis {

namespace {

const QString kTitle = constants::kProgramTitle;

QString failedText(const QString &error)
{
    // The caught error's text follows the program title after a dash.
    return QStringLiteral("Ошибка проверки наличия обновлений программы ") + kTitle + QStringLiteral(" - ") + error;
}

} // namespace

ProxySetting GetProxyData(const QString &setting)
{
    ProxySetting proxy;
    QString text = setting.trimmed();
    if (text.isEmpty())
        return proxy;
    // Any non-blank text enables the proxy even when the host part ends up empty: ":8080" gives
    // server "" and port 8080.
    proxy.enabled = true;
    const qsizetype http = text.indexOf(QLatin1String("http="));
    // With "http=host:3128;https=host:443", the text after "http=" is cut at the first ';',
    // leaving "host:3128"; a text without "http=" is used whole.
    if (http >= 0) {
        text = text.mid(http + 5);
        const qsizetype end = text.indexOf(QLatin1Char(';'));
        if (end >= 0)
            text.truncate(end);
    }
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        bool ok = false;
        const int port = text.mid(colon + 1).toInt(&ok);
        // A port that is not a number, as in "host:abc", becomes 0, which requestUpdate treats as
        // no usable proxy.
        proxy.port = ok ? port : 0;
        text.truncate(colon);
    }
    proxy.server = text;
    return proxy;
}

QString systemProxyText()
{
    // The lower-case name is tried before the upper-case one. The first non-empty variable
    // decides, and if it has no host the result is empty without asking Qt's system proxy.
    for (const char *name : {"http_proxy", "HTTP_PROXY"}) {
        const QString value = qEnvironmentVariable(name).trimmed();
        if (value.isEmpty())
            continue;
        const QUrl url = QUrl::fromUserInput(value);
        if (url.host().isEmpty())
            return QString();
        return url.port() > 0 ? QStringLiteral("%1:%2").arg(url.host()).arg(url.port()) : url.host();
    }
    // The sample HTTP address only gives the query a scheme. The first HTTP proxy with a host name
    // wins, with ":port" added when the port is positive.
    const QList<QNetworkProxy> proxies =
        QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(QUrl(QStringLiteral("http://example.org/"))));
    for (const QNetworkProxy &p : proxies)
        if (p.type() == QNetworkProxy::HttpProxy && !p.hostName().isEmpty())
            return p.port() > 0 ? QStringLiteral("%1:%2").arg(p.hostName()).arg(p.port()) : p.hostName();
    return QString();
}

QString programVersion()
{
    QStringList parts = kProgramVersion.split(QLatin1Char('.'));
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts.mid(0, 4).join(QLatin1Char('.'));
}

UpdateReply readUpdateReply(const QString &reply)
{
    QString text = reply;
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    if (text.isEmpty())
        throw Error(QStringLiteral("Сервер обновлений прислал пустой ответ."));
    // Only the last character is the code, so "12" gives 2; the digits before it are not read as
    // part of a number.
    const QChar last = text.back();
    if (last < QLatin1Char('0') || last > QLatin1Char('9'))
        throw Error(
            QStringLiteral("Ответ сервера обновлений не оканчивается цифрой кода. Ответ: %1").arg(text.left(200)));
    UpdateReply out;
    out.code = last.digitValue();
    if (out.code == 1) {
        // The location is taken only for code 1 and only when a '#' exists; without one it stays
        // empty. For example, " files/new.zip #1" gives "files/new.zip".
        const qsizetype hash = text.indexOf(QLatin1Char('#'));
        if (hash >= 0) {
            QString location = text.left(hash);
            // Blanks and control characters around it go.
            while (!location.isEmpty() && location.front() <= QLatin1Char(' '))
                location.remove(0, 1);
            while (!location.isEmpty() && location.back() <= QLatin1Char(' '))
                location.chop(1);
            out.location = location;
        }
    }
    return out;
}

QUrl updateUrl(const QString &address)
{
    return serverUrl(address, QStringLiteral("/update/CheckVersion.php"), QStringLiteral("сервера обновлений"));
}

std::optional<UpdateReply> requestUpdate(const QUrl &server, const HttpLimits &limits, UserInterface &ui)
{
    HttpClient client(ui, limits);
    const ProxySetting proxy = GetProxyData(systemProxyText());
    // Without a port the system's own setting is the better guide.
    if (proxy.enabled && !proxy.server.isEmpty() && proxy.port > 0)
        client.setProxy(proxy.server, proxy.port);
    // Both form fields are plain text parts with no file name or content type.
    const QList<FormPart> parts{
        {QStringLiteral("VersionProgram"), programVersion().toUtf8(), QString(), QByteArray()},
        {QStringLiteral("id_form"), QByteArray::number(constants::kFormId), QString(), QByteArray()},
    };
    const std::optional<HttpReply> reply =
        client.postForm(server, parts, QStringLiteral("Проверка наличия обновлений"));
    if (!reply)
        return std::nullopt;
    // readUpdateReply may throw Error here, and CheckUpdate catches it.
    return readUpdateReply(reply->text());
}

void CreateUpdateFile(const ProgramFolder &folder, const QString &url, const QString &dbname, const QDateTime &now)
{
    XmlWriter xml;
    xml.startElement("Info");
    xml.textElement("id_form", QString::number(constants::kFormId));
    xml.textElement("FormName", constants::kMainCaption);
    xml.textElement("DBName", dbname);
    xml.textElement("CodeTemplate", constants::kCodeTemplate);
    xml.textElement("url", url);
    xml.textElement("VersionProgram", programVersion());
    // Date falls back to the current time when now is invalid, which is its default.
    xml.textElement("Date", numtext::dateTime(now.isValid() ? now : QDateTime::currentDateTime()));
    xml.endElement();
    // The XML is stored as a single password-protected entry, and commit comes only after the
    // entry is put.
    ZipArchive archive(folder.updateInfo());
    archive.put(QStringLiteral("Updateinfo.xml"), xml.bytes(), constants::kArchivePassword);
    archive.commit();
}

UpdateOutcome CheckUpdate(const ProgramFolder &folder, const QString &serverAddress, UserInterface &ui,
                          QString *location)
{
    const QString message = QStringLiteral("Сообщение");
    try {
        const std::optional<UpdateReply> reply = requestUpdate(updateUrl(serverAddress), httpLimits(folder), ui);
        if (!reply)
            return UpdateOutcome::None;
        switch (reply->code) {
        case 0:
            ui.message(message,
                       QStringLiteral("У вас установлена последняя версия программы ") + kTitle + QStringLiteral("."),
                       MessageIcon::Information);
            return UpdateOutcome::Latest;
        case 1:
            if (!ui.question(message,
                             QStringLiteral("Доступна новая версия программы ") + kTitle + QStringLiteral(".") +
                                 QStringLiteral("\n\r") + QStringLiteral("Обновить программу ?"),
                             MessageIcon::Information))
                return UpdateOutcome::Declined;
            // The file is written before location is set. If writing throws Error, the caller's
            // location stays unchanged and the outcome is Failed.
            CreateUpdateFile(folder, reply->location, QStringLiteral("dbzorbis.mdb"));
            if (location)
                *location = reply->location;
            return UpdateOutcome::StartUpdater;
        case 2:
            ui.message(message,
                       QStringLiteral("Ошибка проверки наличия обновлений программы ") + kTitle + QStringLiteral("."),
                       MessageIcon::Warning);
            return UpdateOutcome::Failed;
        // Any other digit returns None and shows nothing.
        default: return UpdateOutcome::None;
        }
    } catch (const Error &e) {
        // Only Error is caught here; it covers the request, the reply parsing and the archive
        // writing.
        ui.message(QStringLiteral("Ошибка"), failedText(e.message()), MessageIcon::Error);
        return UpdateOutcome::Failed;
    }
}

} // namespace zorbis
