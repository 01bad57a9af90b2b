#pragma once

#include "db/programfolder.h"

#include <QString>

namespace zorbis {

// The settings a site changes, read once from "zorbis.ini" in the program
// folder. This is the one place that reads it; a missing file or key gives
// the default. The file:
//   [Servers]
//   Collection=http://host[:port]   the collection server (upload)
//   Update=http://host[:port]       the update server (version check)
//   [Network]
//   ConnectTimeout=30               seconds to reach a server
//   TotalTimeout=300                seconds for a whole request
class ProgramSettings
{
public:
    explicit ProgramSettings(const ProgramFolder &folder);

    static QString fileName() { return QStringLiteral("zorbis.ini"); }

    // Empty when the site has not set one.
    const QString &collectionServer() const { return m_collection; }
    const QString &updateServer() const { return m_update; }
    int connectTimeoutSeconds() const { return m_connectTimeout; }
    int totalTimeoutSeconds() const { return m_totalTimeout; }

private:
    QString m_collection;
    QString m_update;
    int m_connectTimeout = 30;
    int m_totalTimeout = 300;
};

} // namespace zorbis
