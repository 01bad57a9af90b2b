#pragma once

#include "control/protocol.h"
#include "db/database.h"
#include "db/programfolder.h"
#include "db/userinterface.h"
#include "exchange/precheck.h"
#include "form/organisation.h"

#include <QString>
#include <QVector>

namespace zorbis {

// The two output files: the branch's file for its head organisation and the
// full file for the ministry.
enum class OutputKind { BranchFile, FullFile };

// What the pre-output check decided.
struct OutputCheck
{
    bool passed = false;
    // Which protocol to show after a refusal: none when no check ran (no
    // data, required sections missing), the chosen organisation's, or all.
    ProtocolToShow protocol = ProtocolToShow::None;
    // The protocol's organisation for the panel: the chosen one, or -1 for all.
    int protocolOrganisation = 0;
    // The entries of this check alone, in the order written, as the
    // protocol's report reads them; empty when the refusal ran no check or
    // the entries went to a printer.
    RecordSet written;
    explicit operator bool() const { return passed; }
};

// A written output file.
struct WrittenFile
{
    QString baseName;
    QString folder;      // as chosen, without a trailing separator
    QString archivePath; // folder + base name + ".zip"
};

// The output sequence the program's commands and zorbis-cli share: from the
// chosen organisation to its head, the pre-output check, what a refusal
// shows, and the file. Messages of the check go through ui; errors of the
// database or the file are thrown as Error. UI thread only.
class OutputOperation
{
public:
    OutputOperation(Database &db, const ProgramFolder &folder, int databaseKind, UserInterface &ui);

    // The pre-output check of the kind's file for the chosen organisation.
    // With a printer, a refusal's protocol goes to it rather than into the
    // result.
    OutputCheck check(OutputKind kind, const ChosenOrganisation &chosen, const ProtocolPrinter &printer = {});
    // Writes the file into folder (created when missing); expects check() to have passed.
    WrittenFile write(OutputKind kind, const ChosenOrganisation &chosen, const QString &folder);
    // Both at once, for a folder known beforehand (the command line): the
    // file is made while the check runs and kept only when it passes; after
    // a refusal the folder is as it was. *written is set when it passed.
    OutputCheck checkAndWrite(OutputKind kind, const ChosenOrganisation &chosen, const QString &folder,
                              WrittenFile *written, const ProtocolPrinter &printer = {});

    // The folder the folder chooser opens on, under the program folder,
    // created on first use.
    QString defaultFolder(OutputKind kind) const;
    // The message after writing, as the user reads it.
    static QString writtenMessage(OutputKind kind, const WrittenFile &file);

private:
    OutputCheck check(OutputKind kind, const ChosenOrganisation &chosen, const ProtocolPrinter &printer,
                      const OrganisationCheck &organisationCheck);
    static QString createFolder(const QString &folder);

    Database &m_db;
    ProgramFolder m_folder;
    int m_databaseKind;
    UserInterface &m_ui;
};

} // namespace zorbis
