/*
 * Bottom panel that shows a control protocol report in a ReportPreview, with print, export and
 * close on a tool bar. A successful showProtocol stores three things: the rendered document, the
 * location each entry points to, and the T_Control rows used by the spreadsheet exports. clear
 * empties all three and disables print and export, which only a successful showProtocol enables
 * again. A double click on an anchored entry is mapped through entryFromAnchor to an index into
 * the stored locations and emitted as entryActivated. All state lives in the Private struct behind
 * d.
 */
#include "windows/protocolpanel.h"

#include "control/protocol.h"
#include "db/error.h"
#include "reports/protocolreport.h"
#include "reports/protocolspreadsheet.h"
#include "reports/reportexport.h"
#include "windows/reportpreview.h"
#include "windows/standardicon.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace zorbis {

struct ProtocolPanel::Private
{
    explicit Private(UserInterface &userInterface) : ui(userInterface) {}
    UserInterface &ui;
    QToolBar *toolBar = nullptr;
    QAction *print = nullptr;
    QAction *exportFile = nullptr;
    QAction *close = nullptr;
    ReportPreview *preview = nullptr;
    // Indexed by the number entryFromAnchor takes from an anchor. It is replaced together with the
    // document so that indices and entries stay in step.
    QVector<ProtocolLocation> locations;
    QVector<ReportValues::Row> rows; // the entries shown, for the spreadsheet exports
    // Starting directory of the export save dialog, taken from the last shown protocol's program
    // folder.
    QString folder;
    bool openExported = true;
};

ProtocolPanel::ProtocolPanel(UserInterface &ui, QWidget *parent) : QWidget(parent), d(std::make_unique<Private>(ui))
{
    setMinimumHeight(80);
    // Starts at 192 pixels high over a minimum of 80; the width is left as it is.
    resize(width(), 192);

    d->toolBar = new QToolBar(this);
    d->toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    d->print = d->toolBar->addAction(standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("Печать"));
    d->print->setObjectName(QStringLiteral("print"));
    d->exportFile = d->toolBar->addAction(standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Экспорт"));
    d->exportFile->setObjectName(QStringLiteral("export"));
    d->close = d->toolBar->addAction(standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Закрыть"));
    d->close->setObjectName(QStringLiteral("close"));

    d->preview = new ReportPreview(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->toolBar);
    layout->addWidget(d->preview, 1);

    connect(d->print, &QAction::triggered, this, &ProtocolPanel::print);
    connect(d->exportFile, &QAction::triggered, this, &ProtocolPanel::exportReport);
    // The panel clears itself before emitting, so the window only has to hide it.
    connect(d->close, &QAction::triggered, this, [this] {
        clear();
        emit closeRequested();
    });
    connect(d->preview, &ReportPreview::anchorDoubleClicked, this, [this](const QString &name) {
        const int index = entryFromAnchor(name);
        // An index that is negative or past the stored locations is ignored, so anchors that are
        // not entries do nothing.
        if (index < 0 || index >= d->locations.size())
            return;
        const ProtocolLocation &at = d->locations[index];
        emit entryActivated(at.orgId, at.section, at.row, at.column);
    });
    clear();
}

ProtocolPanel::~ProtocolPanel() = default;

bool ProtocolPanel::showProtocol(const Database &db, const ProgramFolder &folder, int orgId)
{
    return showProtocol(readProtocolReport(db, orgId), folder);
}

bool ProtocolPanel::showProtocol(const RecordSet &written, const ProgramFolder &folder)
{
    // The template is read from the program folder. Any throw here happens before a member
    // changes, so the previous report stays on screen.
    const ProtocolReport protocol =
        ProtocolReport::fromRows(written, folder.file(QStringLiteral("RezultProverka.html")));
    // An empty protocol clears the panel and returns false, so no earlier report is left showing.
    if (protocol.isEmpty()) {
        clear();
        return false;
    }
    // The document is rendered before any member is replaced, so a failed render also leaves the
    // old report and its locations in place.
    std::unique_ptr<QTextDocument> doc = protocol.report().render();
    d->preview->setReport(std::move(doc));
    d->locations = protocol.locations();
    // The rows of the T_Control data set feed the xlsx and csv exports, which write rows rather
    // than the document.
    d->rows = protocol.report().values().dataSet(QStringLiteral("T_Control"));
    d->folder = folder.dir();
    d->print->setEnabled(true);
    d->exportFile->setEnabled(true);
    return true;
}

void ProtocolPanel::clear()
{
    d->preview->clearReport();
    d->locations.clear();
    d->rows.clear();
    d->print->setEnabled(false);
    d->exportFile->setEnabled(false);
}

bool ProtocolPanel::hasReport() const { return d->preview->hasReport(); }

ReportPreview *ProtocolPanel::preview() const { return d->preview; }

QAction *ProtocolPanel::printAction() const { return d->print; }

QAction *ProtocolPanel::exportAction() const { return d->exportFile; }

QAction *ProtocolPanel::closeAction() const { return d->close; }

void ProtocolPanel::setOpenExportedFiles(bool on) { d->openExported = on; }

void ProtocolPanel::print()
{
    // Also guards direct calls made while the actions are disabled.
    if (!hasReport())
        return;
    // Default page settings: unlike PrintPreview, no A4 layout is set before the dialog.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    printDocument(*d->preview->document(), printer);
}

void ProtocolPanel::exportReport()
{
    if (!hasReport())
        return;
    QString path = d->ui.chooseSaveFile(QStringLiteral("Экспорт"), d->folder,
                                        QStringLiteral("Текстовый файл (*.txt);;Документ PDF (*.pdf);;"
                                                       "Документ ODF (*.odt);;Книга Excel (*.xlsx);;"
                                                       "Таблица CSV (*.csv)"));
    if (path.isEmpty())
        return;
    // A name without an extension gets the plain text the protocol was always exported as.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    try {
        // Compared in lower case, so "Book.XLSX" goes to the workbook. Anything other than xlsx or
        // csv goes to exportByExtension, which chooses by the extension.
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == QLatin1String("xlsx"))
            writeProtocolWorkbook(d->rows, path);
        else if (suffix == QLatin1String("csv"))
            writeProtocolCsv(d->rows, path);
        else
            exportByExtension(*d->preview->document(), path);
    } catch (const Error &e) {
        d->ui.message(QStringLiteral("Ошибка"), e.message(), MessageIcon::Error);
        // The return skips opening a file that may not have been written.
        return;
    }
    // Any successful export is opened when the switch is on, not only plain text as in
    // PrintPreview.
    if (d->openExported)
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace zorbis
