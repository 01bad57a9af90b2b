#pragma once

#include <QTextBrowser>
#include <memory>

class QTextDocument;

namespace zorbis {

// A read-only view of a rendered report. It owns the document it shows, so
// the document lives exactly as long as it is on screen. Serves the protocol
// panel and the print-form preview alike.
class ReportPreview : public QTextBrowser
{
    Q_OBJECT

public:
    explicit ReportPreview(QWidget *parent = nullptr);
    ~ReportPreview() override;

    // Shows doc instead of what was shown; nullptr clears the view.
    void setReport(std::unique_ptr<QTextDocument> doc);
    void clearReport() { setReport(nullptr); }
    bool hasReport() const { return m_hasReport; }

    // The first anchor name at pos (viewport coordinates): of the table row
    // there, or of the paragraph outside tables; empty when there is none.
    QString anchorNameAt(const QPoint &pos) const;

signals:
    // A double click at a place marked by an anchor name.
    void anchorDoubleClicked(const QString &name);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    std::unique_ptr<QTextDocument> m_document;
    bool m_hasReport = false;
};

} // namespace zorbis
