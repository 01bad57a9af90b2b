#pragma once

#include <QIcon>
#include <QStyle>

namespace zorbis {

// A style's standard icon that reads its pictures when first drawn, not when
// it is made: the style decodes every size of an icon up front, which made
// the commands of closed menus and the chooser's many nodes cost the start
// of the program. One icon per kind is shared by all who ask for it.
QIcon standardIcon(QStyle::StandardPixmap kind);

} // namespace zorbis
