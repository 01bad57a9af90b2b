#pragma once

#include "db/database.h"
#include "db/programfolder.h"
#include "db/userinterface.h"
#include "exchange/httpclient.h"
#include "exchange/outputoperation.h"

#include <QString>
#include <optional>

namespace zorbis {

// What the collection server's reply means to the user.
struct ServerAnswer
{
    int code = -1;         // the reply's last digit
    bool accepted = false; // code 0
    QString caption;       // empty for a plain message
    QString text;
    MessageIcon icon = MessageIcon::None;
};

// Reads the reply by its last character (trailing blanks and line ends
// aside): 0 to 3 give their messages, another digit shows the whole reply.
// Throws Error for an empty reply or one that does not end in a digit.
ServerAnswer readCollectionReply(const QString &reply);

// The upload: writes the full output file into "SendData" and POSTs it to
// the collection server's "/up.php" with the head organisation's ID.
// Expects the pre-output check to have passed. nullopt when the user
// cancelled or the archive was not found after writing (told through ui).
// Throws Error for a file, network or reply error.
std::optional<ServerAnswer> SendXMLtoServer(OutputOperation &operation, const ProgramFolder &folder,
                                            const ChosenOrganisation &chosen, const QUrl &server,
                                            const HttpLimits &limits, UserInterface &ui);

// The collection server's upload address from the settings (or an
// address given instead); throws Error when none is set.
QUrl collectionUrl(const QString &address);

// The limits of a request from the program folder's settings.
HttpLimits httpLimits(const ProgramFolder &folder);

} // namespace zorbis
