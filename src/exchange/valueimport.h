#pragma once

#include "db/database.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace zorbis {

// Values of the form brought in from a CSV file: a header line, then one
// value a line: the section as its tab names it ("1.1", "3.4.2"), the row
// number, the column number and the value (decimal comma or point),
// separated by semicolons or commas. Every value passes the rules a typed
// value passes (protected and crossed-out cells, coded rows, whole-number
// rows, length); the values taken are stored in one transaction, those
// refused are listed with the reason. A file that cannot be read, or a
// database failure, stores nothing and throws Error.
class ValueImport
{
public:
    // Files larger than this are refused unread: the whole form is a few
    // thousand values.
    static constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

    struct Refusal
    {
        int line = 0; // in the file, from 1
        QString text; // the line as read
        QString reason;
    };
    struct Result
    {
        int taken = 0;
        QVector<Refusal> refused;
        // "Загружено значений: N." and the refused ones, at most `listed`
        // of them named (the rest counted).
        QString summary(int listed = 30) const;
    };

    static Result importFile(Database &db, int orgId, const QString &path);
    static Result importText(Database &db, int orgId, const QByteArray &content);
};

} // namespace zorbis
