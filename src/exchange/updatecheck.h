#pragma once

#include "db/programfolder.h"
#include "db/userinterface.h"
#include "exchange/httpclient.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace zorbis {

// The proxy the version check goes through.
struct ProxySetting
{
    bool enabled = false;
    QString server;
    int port = 0;
    bool operator==(const ProxySetting &) const = default;
};

// Reads a proxy text: "http=host:3128;https=host:443" takes the HTTP entry,
// "host:8080" gives that port, a text without a port gives 0; an empty text
// means no proxy.
ProxySetting GetProxyData(const QString &setting);
// The desktop's proxy setting as such a text: the http_proxy variable
// without its scheme, user and path, or Qt's system proxy; empty when none.
QString systemProxyText();

// The running program's version text, four numbers joined with ".".
QString programVersion();

// What the update server's reply means.
struct UpdateReply
{
    int code = -1;    // the reply's last digit: 0 latest, 1 newer, 2 check failed
    QString location; // with 1: the text before the first "#", trimmed
};
// Throws Error for an empty reply or one that does not end in a digit.
UpdateReply readUpdateReply(const QString &reply);

// Asks the update server (its "/update/CheckVersion.php"); nullopt when
// the user cancelled. Throws Error.
std::optional<UpdateReply> requestUpdate(const QUrl &server, const HttpLimits &limits, UserInterface &ui);

// Writes "Updateinfo.zip" in the program folder for the updater; now
// stands for the clock (an invalid value: the current time). Throws Error.
void CreateUpdateFile(const ProgramFolder &folder, const QString &url, const QString &dbname,
                      const QDateTime &now = QDateTime());

enum class UpdateOutcome { None, Latest, Declined, StartUpdater, Failed };

// The version check with the user's dialogue: the server's answer told,
// on a newer version the question, and on yes the updater's file written
// (the caller then starts the updater). Every error is caught and told.
// location receives the new version's location.
UpdateOutcome CheckUpdate(const ProgramFolder &folder, const QString &serverAddress, UserInterface &ui,
                          QString *location = nullptr);

// The update server's address as a URL of its version check.
QUrl updateUrl(const QString &address);

} // namespace zorbis
