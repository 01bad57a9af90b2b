/*
 * Keeps a plain text editor within a character limit by removing, after each change, the excess
 * just before the cursor, then truncating if that is not enough.
 */
#include "windows/textlimit.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace zorbis {

void limitTextLength(QPlainTextEdit *edit, int maxLength)
{
    // The editor is the connection's context, so the handler goes away with the widget.
    // setPlainText below emits textChanged again, but the text then fits and the handler returns
    // at once.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, maxLength] {
        const QString text = edit->toPlainText();
        if (text.size() <= maxLength)
            return;
        // What was typed last, before the cursor, is what goes.
        QTextCursor cursor = edit->textCursor();
        const int end = cursor.position();
        const int excess = int(text.size()) - maxLength;
        // With a limit of 10, 13 characters and the cursor at 8, the excess is 3 and positions 5
        // to 8 are removed, leaving the cursor at 5. With the cursor at 2, only 2 characters can
        // be removed before it, so the remaining 11 are truncated to 10.
        const int from = std::max(0, end - excess);
        QString kept = text;
        kept.remove(from, end - from);
        if (kept.size() > maxLength)
            kept.truncate(maxLength);
        // setPlainText also clears the editor's undo history.
        edit->setPlainText(kept);
        cursor = edit->textCursor();
        cursor.setPosition(std::min(from, int(kept.size())));
        edit->setTextCursor(cursor);
    });
}

} // namespace zorbis
