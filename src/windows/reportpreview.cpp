/*
 * A read-only text browser that owns the document it shows and turns a left double click into the
 * anchor name found in the table row or paragraph under the pointer. setReport swaps in a new
 * document, or an empty placeholder when given none, so the browser always has a document. The
 * destructor detaches the document before the unique_ptr frees it. Links are not followed, so
 * anchors matter only through anchorDoubleClicked.
 */
#include "windows/reportpreview.h"

#include <QMouseEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

namespace zorbis {

namespace {

// Walks the fragments of the block in order and returns the first anchor name of the first
// fragment that carries any, or an empty string.
QString firstAnchorName(const QTextBlock &block)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QStringList names = it.fragment().charFormat().anchorNames();
        if (!names.isEmpty())
            return names.first();
    }
    return {};
}

// Scans the blocks of the cell in order and returns the first name any of them yields.
QString firstAnchorName(const QTextTableCell &cell)
{
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        const QString name = firstAnchorName(it.currentBlock());
        if (!name.isEmpty())
            return name;
    }
    return {};
}

} // namespace

ReportPreview::ReportPreview(QWidget *parent) : QTextBrowser(parent), m_document(std::make_unique<QTextDocument>())
{
    // With links not opened, a click on an anchor does not navigate away from the report.
    setOpenLinks(false);
    setReadOnly(true);
    setFocusPolicy(Qt::StrongFocus);
    setDocument(m_document.get());
}

ReportPreview::~ReportPreview()
{
    // The control must let go of the document before it is freed.
    setDocument(nullptr);
}

void ReportPreview::setReport(std::unique_ptr<QTextDocument> doc)
{
    m_hasReport = doc != nullptr;
    // The new document is installed before the old one is freed. Assigning m_document deletes the
    // old one only after the browser has stopped using it.
    std::unique_ptr<QTextDocument> shown = doc ? std::move(doc) : std::make_unique<QTextDocument>();
    setDocument(shown.get());
    m_document = std::move(shown);
    // Each new report is shown from its top.
    moveCursor(QTextCursor::Start);
}

QString ReportPreview::anchorNameAt(const QPoint &pos) const
{
    const QTextCursor cursor = cursorForPosition(pos);
    // The whole row is scanned from left to right, so a double click on any cell finds the entry's
    // anchor even when it sits in another column.
    if (QTextTable *table = cursor.currentTable()) {
        const int row = table->cellAt(cursor).row();
        for (int column = 0; column < table->columns(); ++column) {
            const QString name = firstAnchorName(table->cellAt(row, column));
            if (!name.isEmpty())
                return name;
        }
        return {};
    }
    return firstAnchorName(cursor.block());
}

void ReportPreview::mousePressEvent(QMouseEvent *event)
{
    // So that the wheel and the keys scroll the report at once.
    setFocus(Qt::MouseFocusReason);
    QTextBrowser::mousePressEvent(event);
}

void ReportPreview::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handler runs first, so the usual word selection on double click still happens.
    QTextBrowser::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QString name = anchorNameAt(event->position().toPoint());
    if (!name.isEmpty())
        emit anchorDoubleClicked(name);
}

} // namespace zorbis
