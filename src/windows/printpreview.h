#pragma once

#include "db/database.h"
#include "db/programfolder.h"
#include "db/userinterface.h"
#include "reports/printform.h"

#include <QDialog>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QSpinBox;
class QTextDocument;

namespace zorbis {

// The modal preview of a print form, laid out in A4 pages as it prints:
// print through the system dialog, zoom, page navigation and export to PDF,
// ODT and plain text, and nothing else. It owns the document it shows.
class PrintPreview : public QDialog
{
    Q_OBJECT

public:
    PrintPreview(std::unique_ptr<QTextDocument> doc, const QString &title, const ProgramFolder &folder,
                 UserInterface &ui, QWidget *parent = nullptr);
    ~PrintPreview() override;

    // A print command of the main window: fills the form for the chosen
    // organisation and shows it modally; a failure is shown as a message.
    static void run(QWidget *parent, const Database &db, const ProgramFolder &folder, UserInterface &ui,
                    PrintForm::Kind kind, int orgId, int parentId);

    const QTextDocument &document() const { return *m_doc; }
    QPrintPreviewWidget *pages() const { return m_pages; }
    int pageCount() const;
    int currentPage() const;
    void setCurrentPage(int page);
    // The zoom of the pages, 1 = their printed size.
    qreal zoom() const;

    enum class Format { Pdf, Odt, Text };
    // Asks for the file and writes it; a plain-text file is opened afterwards.
    void exportTo(Format format);
    void print();
    // Tests keep exported files from being opened by the desktop.
    static void setOpenExportedFiles(bool on);

private:
    void createLayout();
    void updateNavigation();
    void applyZoomChoice(int index);
    void paintPages(QPrinter *printer);

    std::unique_ptr<QTextDocument> m_doc;
    ProgramFolder m_folder;
    UserInterface &m_ui;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget *m_pages = nullptr;
    QComboBox *m_zoom = nullptr;
    QSpinBox *m_page = nullptr;
    QLabel *m_pageTotal = nullptr;
    QAction *m_first = nullptr;
    QAction *m_prior = nullptr;
    QAction *m_next = nullptr;
    QAction *m_last = nullptr;
};

} // namespace zorbis
