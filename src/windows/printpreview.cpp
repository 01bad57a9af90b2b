/*
 * Shows a rendered print form in a modal dialog and lets the user print it, zoom, move between
 * pages and export it. The pages are drawn by a QPrintPreviewWidget over a high-resolution printer
 * that is set to A4 portrait. The widget asks for pages through paintRequested, and paintPages
 * answers by printing the owned document onto that printer. previewChanged and setCurrentPage both
 * end in updateNavigation, which keeps the spin box, the page total and the four navigation
 * actions in step. Printing and exporting each build their own printer or file, and they turn an
 * Error into a message instead of letting it leave the slot.
 */
#include "windows/printpreview.h"

#include "db/error.h"
#include "reports/reportexport.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSpinBox>
#include <QStyle>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace zorbis {

namespace {

// Shared by every dialog of the process and read by exportTo, so setOpenExportedFiles changes it
// for all previews at once.
bool openExported = true;

// The pages are laid out as the PDF export lays them out; a finer grid only costs time.
constexpr int kPreviewDpi = 300;

// Caption of the error message that print, exportTo and run show.
const QString kErrorCaption = QStringLiteral("Ошибка");

// The zoom list: fractions of the printed size; 0 and -1 fit the width or the whole page.
const QVector<QPair<QString, qreal>> kZoomSteps{
    {QStringLiteral("По ширине"), 0}, {QStringLiteral("Страница целиком"), -1},
    {QStringLiteral("50%"), 0.5},     {QStringLiteral("75%"), 0.75},
    {QStringLiteral("100%"), 1.0},    {QStringLiteral("150%"), 1.5},
    {QStringLiteral("200%"), 2.0}};

// The page the PDF export writes: A4 portrait with the same margins.
QPageLayout a4()
{
    // Margins are 15 mm on each side; the preview printer and the printer made in print both start
    // from this layout.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

} // namespace

// Takes ownership of doc. Resolution and page layout are set on m_printer before createLayout
// builds the preview widget over it, so the widget paginates A4 at kPreviewDpi from its first
// layout.
PrintPreview::PrintPreview(std::unique_ptr<QTextDocument> doc, const QString &title, const ProgramFolder &folder,
                           UserInterface &ui, QWidget *parent)
    : QDialog(parent), m_doc(std::move(doc)), m_folder(folder), m_ui(ui),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // Fixes the resolution instead of taking it from the default printer, so the preview's
    // pagination does not depend on which printer is installed.
    m_printer->setResolution(kPreviewDpi);
    setObjectName(QStringLiteral("PrintPreview"));
    setWindowTitle(title);
    setModal(true);
    m_printer->setPageLayout(a4());
    createLayout();
    resize(1000, 760);
}

PrintPreview::~PrintPreview() = default;

// Static: the switch applies to every PrintPreview, not only to this one.
void PrintPreview::setOpenExportedFiles(bool on) { openExported = on; }

void PrintPreview::createLayout()
{
    // Zero margins and spacing let the tool bar and the pages fill the dialog from edge to edge.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar;
    bar->setObjectName(QStringLiteral("previewBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(bar);

    // The widget keeps a pointer to m_printer and draws every page through it.
    m_pages = new QPrintPreviewWidget(m_printer.get());
    m_pages->setObjectName(QStringLiteral("pages"));
    layout->addWidget(m_pages, 1);
    // The widget asks for the pages again each time it relayouts, so paintPages must be able to
    // print the document any number of times.
    connect(m_pages, &QPrintPreviewWidget::paintRequested, this, &PrintPreview::paintPages);
    // previewChanged also fires when the user scrolls to another page or zooms, so the navigation
    // controls follow the view and not only the buttons.
    connect(m_pages, &QPrintPreviewWidget::previewChanged, this, &PrintPreview::updateNavigation);

    QAction *print = bar->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("Печать"));
    print->setObjectName(QStringLiteral("print"));
    print->setShortcut(QKeySequence::Print);
    connect(print, &QAction::triggered, this, &PrintPreview::print);

    // The menu gets the dialog as parent so that it is deleted with the dialog, since setMenu does
    // not take it over.
    auto *exportMenu = new QMenu(this);
    struct ExportEntry
    {
        QString caption;
        QString name;
        Format format;
    };
    const QVector<ExportEntry> formats{{QStringLiteral("PDF"), QStringLiteral("exportPdf"), Format::Pdf},
                                       {QStringLiteral("ODT"), QStringLiteral("exportOdt"), Format::Odt},
                                       {QStringLiteral("Текст"), QStringLiteral("exportText"), Format::Text}};
    for (const ExportEntry &e : formats) {
        QAction *a = exportMenu->addAction(e.caption);
        a->setObjectName(e.name);
        // The format is captured by value, so each of the three menu items calls exportTo with its
        // own format.
        connect(a, &QAction::triggered, this, [this, f = e.format] { exportTo(f); });
    }
    QAction *exportFile = bar->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Экспорт"));
    exportFile->setObjectName(QStringLiteral("export"));
    exportFile->setMenu(exportMenu);
    // InstantPopup opens the menu on a plain click, because the export action has no triggered
    // handler of its own. widgetForAction can give something other than a QToolButton, hence the
    // cast check.
    if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(exportFile)))
        button->setPopupMode(QToolButton::InstantPopup);
    bar->addSeparator();

    QAction *zoomOut = bar->addAction(QStringLiteral("−"));
    zoomOut->setObjectName(QStringLiteral("zoomOut"));
    zoomOut->setToolTip(QStringLiteral("Уменьшить"));
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    m_zoom = new QComboBox;
    m_zoom->setObjectName(QStringLiteral("zoom"));
    // The item data is the factor that applyZoomChoice reads back.
    for (const auto &step : kZoomSteps)
        m_zoom->addItem(step.first, step.second);
    bar->addWidget(m_zoom);
    QAction *zoomIn = bar->addAction(QStringLiteral("+"));
    zoomIn->setObjectName(QStringLiteral("zoomIn"));
    zoomIn->setToolTip(QStringLiteral("Увеличить"));
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    connect(zoomOut, &QAction::triggered, this, [this] {
        m_pages->zoomOut();
        m_zoom->setEditText(QString());
    });
    connect(zoomIn, &QAction::triggered, this, [this] { m_pages->zoomIn(); });
    // activated fires only on a user choice, and also when the same entry is chosen again. Picking
    // the width fit again after zooming with the buttons therefore reapplies it, while
    // setCurrentIndex from code does not trigger it.
    connect(m_zoom, &QComboBox::activated, this, &PrintPreview::applyZoomChoice);
    bar->addSeparator();

    m_first = bar->addAction(style()->standardIcon(QStyle::SP_MediaSkipBackward), QString());
    m_first->setObjectName(QStringLiteral("firstPage"));
    m_first->setToolTip(QStringLiteral("Первая страница"));
    m_prior = bar->addAction(style()->standardIcon(QStyle::SP_MediaSeekBackward), QString());
    m_prior->setObjectName(QStringLiteral("priorPage"));
    m_prior->setToolTip(QStringLiteral("Предыдущая страница"));
    m_prior->setShortcut(Qt::Key_PageUp);
    // The minimum is 1; updateNavigation sets the maximum from the page count.
    m_page = new QSpinBox;
    m_page->setObjectName(QStringLiteral("page"));
    m_page->setMinimum(1);
    // With tracking off, valueChanged fires only on Enter or when focus leaves. Typing "12"
    // therefore does not jump to page 1 first.
    m_page->setKeyboardTracking(false);
    bar->addWidget(m_page);
    m_pageTotal = new QLabel;
    m_pageTotal->setObjectName(QStringLiteral("pageTotal"));
    m_pageTotal->setContentsMargins(4, 0, 4, 0);
    bar->addWidget(m_pageTotal);
    m_next = bar->addAction(style()->standardIcon(QStyle::SP_MediaSeekForward), QString());
    m_next->setObjectName(QStringLiteral("nextPage"));
    m_next->setToolTip(QStringLiteral("Следующая страница"));
    m_next->setShortcut(Qt::Key_PageDown);
    m_last = bar->addAction(style()->standardIcon(QStyle::SP_MediaSkipForward), QString());
    m_last->setObjectName(QStringLiteral("lastPage"));
    m_last->setToolTip(QStringLiteral("Последняя страница"));
    connect(m_first, &QAction::triggered, this, [this] { setCurrentPage(1); });
    // setCurrentPage clamps the result, so Prior on page 1 stays on page 1 and Next on the last
    // page stays there.
    connect(m_prior, &QAction::triggered, this, [this] { setCurrentPage(currentPage() - 1); });
    connect(m_next, &QAction::triggered, this, [this] { setCurrentPage(currentPage() + 1); });
    connect(m_last, &QAction::triggered, this, [this] { setCurrentPage(pageCount()); });
    // A value that already equals the preview's page is ignored, so no needless page change
    // follows.
    connect(m_page, &QSpinBox::valueChanged, this, [this](int page) {
        if (page != currentPage())
            setCurrentPage(page);
    });
    bar->addSeparator();
    QAction *close = bar->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Закрыть"));
    close->setObjectName(QStringLiteral("close"));
    // Rejecting ends exec, so run returns and the stack-held dialog is destroyed.
    connect(close, &QAction::triggered, this, &QDialog::reject);

    // Index 0 of kZoomSteps is the width fit. Setting the index from code emits no activated, so
    // fitToWidth is called directly to make the view match the combo.
    m_zoom->setCurrentIndex(0);
    m_pages->fitToWidth();
}

// The document paginates itself onto the printer's page, so the page breaks follow the A4 layout
// and the margins set on m_printer.
void PrintPreview::paintPages(QPrinter *printer) { m_doc->print(printer); }

int PrintPreview::pageCount() const { return m_pages->pageCount(); }

int PrintPreview::currentPage() const { return m_pages->currentPage(); }

void PrintPreview::setCurrentPage(int page)
{
    // The upper bound is at least 1, so the clamp range stays valid when the preview has no pages.
    // For example, 7 in a 5-page preview gives 5, and 0 gives 1.
    m_pages->setCurrentPage(std::clamp(page, 1, std::max(1, pageCount())));
    updateNavigation();
}

qreal PrintPreview::zoom() const { return m_pages->zoomFactor(); }

void PrintPreview::applyZoomChoice(int index)
{
    // The factor from the item data decides the case: 0.75 gives setZoomFactor(0.75), 0 fits the
    // width, and -1 (any negative) fits the whole page.
    const qreal factor = m_zoom->itemData(index).toReal();
    if (factor > 0)
        m_pages->setZoomFactor(factor);
    else if (factor == 0)
        m_pages->fitToWidth();
    else
        m_pages->fitInView();
}

void PrintPreview::updateNavigation()
{
    const int count = pageCount();
    const int page = currentPage();
    // Without the blocker, setMaximum and setValue would emit valueChanged and reenter
    // setCurrentPage from inside this update.
    const QSignalBlocker block(m_page);
    m_page->setMaximum(std::max(1, count));
    m_page->setValue(page);
    m_pageTotal->setText(QStringLiteral("из %1").arg(count));
    // On page 3 of 3, First and Prior are enabled while Next and Last are disabled.
    m_first->setEnabled(page > 1);
    m_prior->setEnabled(page > 1);
    m_next->setEnabled(page < count);
    m_last->setEnabled(page < count);
}

void PrintPreview::print()
{
    // A fresh printer rather than m_printer, so whatever is chosen in the print dialog never
    // changes the preview's resolution or layout. It starts from the same A4 layout.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(a4());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        // printDocument reports failure by throwing Error, which is shown as a message while the
        // dialog stays open.
        printDocument(*m_doc, printer);
    } catch (const Error &e) {
        m_ui.message(kErrorCaption, e.message(), MessageIcon::Error);
    }
}

void PrintPreview::exportTo(Format format)
{
    // Format::Text falls through to the last branch, as would any value other than Pdf and Odt.
    const QString suffix = format == Format::Pdf   ? QStringLiteral("pdf")
                           : format == Format::Odt ? QStringLiteral("odt")
                                                   : QStringLiteral("txt");
    const QString filter = format == Format::Pdf   ? QStringLiteral("Документ PDF (*.pdf)")
                           : format == Format::Odt ? QStringLiteral("Документ ODT (*.odt)")
                                                   : QStringLiteral("Текстовый файл (*.txt)");
    QString path = m_ui.chooseSaveFile(QStringLiteral("Экспорт"), m_folder.dir(), filter);
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty())
        return;
    // The suffix is appended unless it already matches, ignoring case. For PDF, "report" becomes
    // "report.pdf", "report.PDF" is kept, and "a.txt" becomes "a.txt.pdf".
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) != 0)
        path += QLatin1Char('.') + suffix;
    try {
        switch (format) {
        case Format::Pdf: exportPdf(*m_doc, path); break;
        case Format::Odt: exportOdt(*m_doc, path); break;
        case Format::Text:
            exportText(*m_doc, path);
            // Only a text export is opened, only when the shared switch is on, and only after
            // exportText has returned without throwing.
            if (openExported)
                QDesktopServices::openUrl(QUrl::fromLocalFile(path));
            break;
        }
    } catch (const Error &e) {
        m_ui.message(kErrorCaption, e.message(), MessageIcon::Error);
    }
}

void PrintPreview::run(QWidget *parent, const Database &db, const ProgramFolder &folder, UserInterface &ui,
                       PrintForm::Kind kind, int orgId, int parentId)
{
    // The document is built inside the try, so a failed preparation shows a message and no dialog
    // opens at all.
    std::unique_ptr<QTextDocument> doc;
    try {
        doc = PrintForm::document(PrintForm::prepare(db, folder, kind, orgId, parentId));
    } catch (const Error &e) {
        ui.message(kErrorCaption, e.message(), MessageIcon::Error);
        return;
    }
    // The dialog lives on the stack and takes the document over. exec blocks until it is closed.
    PrintPreview preview(std::move(doc), PrintForm::caption(kind), folder, ui, parent);
    // The maximised state overrides the size that the constructor set.
    preview.setWindowState(Qt::WindowMaximized);
    preview.exec();
}

} // namespace zorbis
