#pragma once

#include <QByteArray>
#include <QString>

// The windows-1251 code page of the organisation list and the output files.
namespace zorbis::cp1251 {

QString decode(const QByteArray &bytes);
// Characters the code page lacks are written as XML character references
// ("&#8470;" style), never as "?".
QByteArray encodeXml(const QString &text);
// True when every character has a byte in the code page.
bool canEncode(QChar c);

} // namespace zorbis::cp1251
