/*
 * Sends a rendered QTextDocument to a PDF, ODT or plain-text file, or to a printer. The text route
 * walks the document's frames recursively: a table becomes one line per row with its cells joined
 * by tabs, other blocks one line per line break, and blank lines are dropped. Every file goes
 * through QSaveFile, so it reaches its name only when commit succeeds; open and commit turn
 * failure into Error with the system's message.
 */
#include "reports/reportexport.h"

#include "db/cp1251.h"
#include "db/error.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextFrame>
#include <QTextTable>

namespace zorbis {

namespace {

const QMarginsF kMarginsMm(15, 15, 15, 15);

QString blockText(const QTextBlock &block)
{
    QString text = block.text();
    // The object replacement character stands where an image sits in the text.
    text.remove(QChar::ObjectReplacementCharacter); // images have no text
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    return text;
}

QString cellText(const QTextTableCell &cell)
{
    QStringList parts;
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        if (it.currentBlock().isValid()) {
            QString t = blockText(it.currentBlock());
            // Line breaks inside a cell would split the row's line, so they become spaces.
            t.replace(QChar::LineSeparator, QLatin1Char(' '));
            t = t.trimmed();
            if (!t.isEmpty())
                parts << t;
        }
    }
    return parts.join(QLatin1Char(' '));
}

void frameLines(const QTextFrame *frame, QStringList &lines)
{
    if (const auto *table = qobject_cast<const QTextTable *>(frame)) {
        for (int r = 0; r < table->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // A spanned cell is written once, where it starts.
                if (cell.row() != r || cell.column() != c)
                    continue;
                cells << cellText(cell);
            }
            // Trailing empty cells are cut so a line does not end in tabs; a row of only empty
            // cells becomes an empty line, which plainText then drops.
            while (!cells.isEmpty() && cells.last().isEmpty())
                cells.removeLast();
            lines << cells.join(QLatin1Char('\t'));
        }
        return;
    }
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame())
            frameLines(child, lines);
        else if (it.currentBlock().isValid())
            lines << blockText(it.currentBlock()).split(QChar::LineSeparator);
    }
}

void commit(QSaveFile &file)
{
    if (!file.commit())
        throw Error(QStringLiteral("Не удается записать файл '%1': %2").arg(file.fileName(), file.errorString()));
}

void open(QSaveFile &file)
{
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Не удается записать файл '%1': %2").arg(file.fileName(), file.errorString()));
}

} // namespace

QString plainText(const QTextDocument &doc)
{
    QStringList lines;
    frameLines(doc.rootFrame(), lines);
    QStringList kept;
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            kept << line;
    return kept.join(QLatin1Char('\n'));
}

void exportText(const QTextDocument &doc, const QString &path)
{
    QString text = plainText(doc);
    // The check comes before CR is added, so only newlines are exempt; any character outside the
    // code page becomes '?'.
    for (QChar &c : text)
        if (c != QLatin1Char('\n') && !cp1251::canEncode(c))
            c = QLatin1Char('?');
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // The file always ends in a line break, even when the text is empty.
    text += QStringLiteral("\r\n");

    QSaveFile file(path);
    open(file);
    file.write(cp1251::encodeXml(text));
    commit(file);
}

void exportPdf(const QTextDocument &doc, const QString &path)
{
    QSaveFile file(path);
    open(file);
    {
        // The writer lives only in this block, so it is gone before the file is committed.
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("ZORBIS"));
        // For "report.v2.pdf" the title is "report.v2".
        writer.setTitle(QFileInfo(path).completeBaseName());
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, kMarginsMm, QPageLayout::Millimeter));
        doc.print(&writer);
    }
    commit(file);
}

void exportOdt(const QTextDocument &doc, const QString &path)
{
    // The ODF writer closes its device when done, so it writes to memory first.
    QBuffer buffer;
    QTextDocumentWriter writer(&buffer, QByteArrayLiteral("odf"));
    // A failed write throws before the file is opened, so an existing file is untouched.
    if (!writer.write(&doc))
        throw Error(QStringLiteral("Не удается записать файл '%1'").arg(path));
    QSaveFile file(path);
    open(file);
    file.write(buffer.data());
    commit(file);
}

void printDocument(const QTextDocument &doc, QPrinter &printer) { doc.print(&printer); }

void exportByExtension(const QTextDocument &doc, const QString &path)
{
    // Lowercased, so "A.PDF" is exported as PDF; a name without an extension gets plain text.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        exportPdf(doc, path);
    else if (suffix == QLatin1String("odt"))
        exportOdt(doc, path);
    else
        exportText(doc, path);
}

} // namespace zorbis
