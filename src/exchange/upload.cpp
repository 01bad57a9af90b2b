/*
 * Sends the full output file to the collection server and interprets its answer. SendXMLtoServer
 * has the output operation write the file into the send folder, then reads the archive into memory
 * under a size limit. It posts the archive with the head organisation's ID through HttpClient and
 * passes the reply text to readCollectionReply, which maps the final digit to a message for the
 * user. collectionUrl and httpLimits supply the address and the timeouts from the settings.
 */
#include "exchange/upload.h"

#include "db/error.h"
#include "db/programsettings.h"

#include <QFile>
#include <QFileInfo>

namespace zorbis {

namespace {

const QString kSendError = QStringLiteral("Ошибка при отправке копии выходного файла на сервер.\n\r");

// The archive is the program's own file; anything far beyond an output
// file's size is not sent.
constexpr qint64 kMaxArchiveBytes = qint64(512) * 1024 * 1024;

} // namespace

ServerAnswer readCollectionReply(const QString &reply)
{
    // A reply that ends in a line break after its digit still ends in that digit.
    QString text = reply;
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    if (text.isEmpty())
        throw Error(QStringLiteral("Сервер сбора прислал пустой ответ; отправка не подтверждена."));
    const QChar last = text.back();
    if (last < QLatin1Char('0') || last > QLatin1Char('9'))
        throw Error(
            QStringLiteral("Ответ сервера сбора не оканчивается цифрой кода; отправка не подтверждена. Ответ: %1")
                .arg(text.left(200)));
    ServerAnswer answer;
    answer.code = last.digitValue();
    answer.accepted = answer.code == 0;
    switch (answer.code) {
    case 0:
        answer = {0, true, QStringLiteral("Сообщение"),
                  QStringLiteral("Копия выходного файла сформирована и отправлена на сервер."),
                  MessageIcon::Information};
        break;
    case 1:
        answer = {1, false, QStringLiteral("Ошибка"), kSendError + QStringLiteral("Задан неверный параметр."),
                  MessageIcon::Error};
        break;
    case 2:
        answer = {2, false, QStringLiteral("Ошибка"), kSendError + QStringLiteral("Неверный формат выходного файла."),
                  MessageIcon::Error};
        break;
    case 3:
        answer = {3, false, QStringLiteral("Ошибка"), kSendError + QStringLiteral("Сбор информации по форме завершен."),
                  MessageIcon::Error};
        break;
    // Digits 4 to 9 keep their code, with accepted false, an empty caption and no icon. The text
    // is the original reply with its trailing blanks.
    default: answer.text = reply; break;
    }
    return answer;
}

std::optional<ServerAnswer> SendXMLtoServer(OutputOperation &operation, const ProgramFolder &folder,
                                            const ChosenOrganisation &chosen, const QUrl &server,
                                            const HttpLimits &limits, UserInterface &ui)
{
    // The file is written first, so the archive path checked next is the one this call produced.
    const WrittenFile file = operation.write(OutputKind::FullFile, chosen, folder.sendData());
    QFile archive(file.archivePath);
    if (!QFileInfo(file.archivePath).isFile() || !archive.open(QIODevice::ReadOnly)) {
        ui.message(QStringLiteral("Сообщение"),
                   QStringLiteral("Ошибка отправки выходного файла на сервер.\n\rНе найден выходной файл."),
                   MessageIcon::Error);
        return std::nullopt;
    }
    if (archive.size() > kMaxArchiveBytes)
        throw Error(QStringLiteral("%1: файл слишком велик для отправки").arg(file.archivePath));
    const QByteArray bytes = archive.readAll();
    // A short read, fewer bytes than the reported size, becomes an error instead of a truncated
    // upload.
    if (bytes.size() != archive.size())
        throw Error(QStringLiteral("%1: %2").arg(file.archivePath, archive.errorString()));

    // The archive goes as the part "filename", named with the written base name plus ".zip"; ID
    // carries the chosen organisation's parentId.
    const QList<FormPart> parts{
        {QStringLiteral("filename"), bytes, file.baseName + QStringLiteral(".zip"), QByteArrayLiteral("text/html")},
        {QStringLiteral("ID"), QByteArray::number(chosen.parentId), QString(), QByteArray()},
    };
    HttpClient client(ui, limits);
    const std::optional<HttpReply> reply =
        client.postForm(server, parts, QStringLiteral("Отправка выходного файла на сервер"));
    if (!reply)
        return std::nullopt;
    return readCollectionReply(reply->text());
}

QUrl collectionUrl(const QString &address)
{
    return serverUrl(address, QStringLiteral("/up.php"), QStringLiteral("сервера сбора"));
}

HttpLimits httpLimits(const ProgramFolder &folder)
{
    const ProgramSettings settings(folder);
    HttpLimits limits;
    // Settings are in seconds and the limits in milliseconds: 30 seconds become 30000.
    limits.connectTimeoutMs = settings.connectTimeoutSeconds() * 1000;
    limits.totalTimeoutMs = settings.totalTimeoutSeconds() * 1000;
    return limits;
}

} // namespace zorbis
