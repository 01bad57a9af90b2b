#pragma once

#include "exchange/outputfilereader.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

namespace zorbis {

// Whether a received file is intact: every hash of a full output file made
// again from the file's own rows, by the rules the writer sealed them with.
// A branch file carries no hash; its organisation and row count are all
// there is to show.
struct OutputFileCheck
{
    enum class Status { Ok, Differs, Missing };
    struct Organisation
    {
        int id = 0;
        QString name;
        int rows = 0;
        Status status = Status::Ok;
    };

    bool full = false;
    QVector<Organisation> organisations;
    // Service/Hash: the head organisation it was found to cover (the one
    // whose consolidated text matches, else the file's first head) and the
    // outcome.
    int serviceHead = 0;
    int serviceRows = 0;
    Status service = Status::Ok;

    bool intact() const;
};

OutputFileCheck checkOutputFile(const OutputFileContent &content);

// The data text of an organisation of the file, the same text the database
// gives for its rows once stored: filled rows only (no empty cell, a sum
// above 0), ordered by section, row and building; a column the file does
// not carry counts as 0, as it is stored.
QByteArray fileDataText(const OutputFileContent &content, int institutionId);
// The consolidated text over the file's organisations whose PARENT_ID is
// parentId: per (section, row, building) the sums of their filled rows.
QByteArray fileConsolidatedText(const OutputFileContent &content, int parentId);

} // namespace zorbis
