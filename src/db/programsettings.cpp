#include "db/programsettings.h"

#include <QSettings>

namespace zorbis {

namespace {

// A time-out outside a sane range (a typo, a zero) falls back to the default.
int seconds(const QSettings &ini, const QString &key, int fallback)
{
    bool ok = false;
    const int value = ini.value(key).toString().trimmed().toInt(&ok);
    return ok && value >= 1 && value <= 3600 ? value : fallback;
}

} // namespace

ProgramSettings::ProgramSettings(const ProgramFolder &folder)
{
    const QSettings ini(folder.file(fileName()), QSettings::IniFormat);
    m_collection = ini.value(QStringLiteral("Servers/Collection")).toString().trimmed();
    m_update = ini.value(QStringLiteral("Servers/Update")).toString().trimmed();
    m_connectTimeout = seconds(ini, QStringLiteral("Network/ConnectTimeout"), m_connectTimeout);
    m_totalTimeout = seconds(ini, QStringLiteral("Network/TotalTimeout"), m_totalTimeout);
}

} // namespace zorbis
