#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

namespace zorbis {

// An output file written while the pre-output check still runs, when the
// folder is known beforehand (the command line): a thread of its own, with a
// connection of its own to the database file, makes the document and packs
// it beside the archive's place, so that the check and the packing share the
// machine's time. keep() puts the archive in place once the check has
// passed; stop() or dropping the object leaves the folder as it was, and the
// check's first finding should call stop() so that a refused file costs
// little. The writer only reads the database, one organisation's rows per
// statement, so that the check's transaction can always commit.
class OutputFileAhead
{
public:
    // full: the full file of the head organisation id, as CreateOutputXML
    // writes it; otherwise the branch file of the organisation id.
    OutputFileAhead(const QString &databasePath, bool full, int id, int databaseKind, const QString &folder,
                    const QDateTime &now = QDateTime());
    ~OutputFileAhead();
    OutputFileAhead(const OutputFileAhead &) = delete;
    OutputFileAhead &operator=(const OutputFileAhead &) = delete;

    // Any thread; the writer ends at its next row.
    void stop();
    // Waits for the writer and puts the archive in place; returns its base
    // name. Empty, with the folder as it was, when the file could not be
    // written ahead (the archive holds other entries, the content does not
    // pack, the writer failed, the archive could not be put in place) or
    // stop() was called: then it is to be written the usual way, which also
    // reports an error the writer met.
    QString keep();

private:
    struct State;
    std::unique_ptr<State> m;
};

} // namespace zorbis
