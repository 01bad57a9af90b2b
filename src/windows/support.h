#pragma once

#include <QString>

// How the maker of the program is reached: shown in the requisites window's
// branch message and in the About window. Kept here so both say the same.
namespace zorbis::support {

inline const QString kTelephone = QStringLiteral("8 (800) 555-35-35");
inline const QString kEmail = QStringLiteral("support@kventor.ru");
inline const QString kWebSite = QStringLiteral("https://www.kventor.ru");

} // namespace zorbis::support
