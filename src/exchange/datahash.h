#pragma once

#include "db/database.h"

#include <QByteArray>
#include <QString>

namespace zorbis {

// The data text that seals an organisation's form values: the eleven value
// texts of every filled row, joined without separators, rows ordered by
// section, row and building. With typeReport the rows of every organisation
// whose PARENT_ID is inst are summed per (section, row, building) first.
// Empty when there is no filled row.
QString GetHash(const Database &db, int inst, bool typeReport);
// The same text as Latin-1 bytes, the form the digest is taken of.
QByteArray dataText(const Database &db, int inst, bool typeReport);

// MD5 of the text's characters taken as single bytes, 32 upper-case hex digits.
QString MD5(const QString &text);
QString md5Hex(const QByteArray &bytes);

} // namespace zorbis
