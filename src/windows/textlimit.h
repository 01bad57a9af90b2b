#pragma once

class QPlainTextEdit;

namespace zorbis {

// Keeps a multi-line text box within maxLength characters, as a line
// editor's maximum length does: typed or pasted text beyond it is cut off.
void limitTextLength(QPlainTextEdit *edit, int maxLength);

} // namespace zorbis
