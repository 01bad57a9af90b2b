#pragma once

namespace zorbis {

// Loads Qt's own Russian texts (standard buttons, print and file dialogs)
// whatever the machine's locale: the program speaks Russian throughout.
// False when the translation file is missing; the texts stay English then.
bool installQtTranslation();

} // namespace zorbis
