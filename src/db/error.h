#pragma once

#include <QString>
#include <exception>

namespace zorbis {

// The one failure type below the UI. It carries the engine's or the system's
// own message, which the command that started the work shows to the user.
class Error : public std::exception
{
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace zorbis
