#pragma once

#include <QString>

class QPrinter;
class QTextDocument;

namespace zorbis {

// Ways a rendered report leaves the program. Each throws Error with the
// system's message when the file cannot be written; a file that existed is
// replaced only once the new one is complete.

// A4 portrait, as the printed protocol and forms are laid out.
void exportPdf(const QTextDocument &doc, const QString &path);
void exportOdt(const QTextDocument &doc, const QString &path);

// Plain text in the Windows code page with CR LF line ends: table cells of
// a row joined by tabs, empty lines dropped.
void exportText(const QTextDocument &doc, const QString &path);
QString plainText(const QTextDocument &doc);

// Prints on a printer the caller has set up (the system print dialog).
void printDocument(const QTextDocument &doc, QPrinter &printer);

// The export a file name asks for by its extension (.pdf, .odt, anything
// else plain text).
void exportByExtension(const QTextDocument &doc, const QString &path);

} // namespace zorbis
