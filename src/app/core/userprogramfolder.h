#pragma once

#include "db/programfolder.h"
#include "db/userinterface.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zorbis {

// Which folder the program works on. A copy unpacked into a folder of its
// own works there. A copy installed for the whole system (its folder carries
// the installed marker, or the user cannot write it) works on a folder of
// each user's own, made from the installed one on first start; the delivered
// files (templates, help, settings) follow the installed ones on every
// start, while the user's database and organisation list stay. "--dir DIR"
// overrides both.
class UserProgramFolder
{
public:
    // The file that marks an installed copy's folder.
    static QString installedMarker() { return QStringLiteral("zorbis.installed"); }

    // The user's folder: ZORBIS under the user's data folder
    // (~/.local/share/ZORBIS, or $XDG_DATA_HOME/ZORBIS).
    static QString userDir();

    // True when the program must not work on its own folder.
    static bool isInstalledCopy(const QString &executableDir);

    // The folder for the arguments; prepares the user's folder when it is
    // the one. Throws Error when it cannot be prepared.
    static ProgramFolder choose(const QStringList &args, const QString &executableDir);

    // As choose(), but tells the user why it failed and returns nothing.
    static std::optional<ProgramFolder> open(const QStringList &args, const QString &executableDir, UserInterface &ui);

    // Copies the installed folder's files into userDir: the database and the
    // organisation list only when missing, every other delivered file when
    // missing or changed; executables are left out. Each file is written
    // under a temporary name and renamed, and the database comes last, so an
    // interrupted first start is completed by the next one. Throws Error.
    static void prepare(const QString &installedDir, const QString &userDir);
};

} // namespace zorbis
