/*
 * Adds two commands to the main window's menus and carries them out. The export writes the chosen
 * organisation's form to an XLSX file that the user names. The import loads values from a CSV file
 * into the same organisation after the user confirms. Both need an open connection and a chosen
 * organisation, and they post the grid's pending edits first. After an import the tab is reloaded,
 * and the import's summary is shown.
 */
#include "app/spreadsheetcommands.h"

#include "app/tfrmdata.h"
#include "db/error.h"
#include "exchange/valueimport.h"
#include "reports/formworkbook.h"
#include "windows/organisationchooser.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStyle>

namespace zorbis {

namespace {

const QString kErrorCaption = QStringLiteral("Ошибка");
const QString kMessageCaption = QStringLiteral("Сообщение");

// Makes an action owned by the window and puts it in the menu of the bar command with the given
// caption. When there is no such command, or it has no menu, the action is returned but not placed
// anywhere.
QAction *addTo(TfrmData *window, const QString &group, const QString &caption, const char *name,
               QStyle::StandardPixmap icon)
{
    auto *action = new QAction(window->style()->standardIcon(icon), caption, window);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(caption);
    if (QAction *item = window->command(group); item && item->menu())
        item->menu()->addAction(action);
    return action;
}

} // namespace

SpreadsheetCommands::SpreadsheetCommands(TfrmData *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("SpreadsheetCommands"));
    m_export = addTo(window, QStringLiteral("Печатные формы"), QStringLiteral("Выгрузить форму в Excel (XLSX)"),
                     "dxBarButtonFormXlsx", QStyle::SP_FileDialogDetailedView);
    m_import = addTo(window, QStringLiteral("Сервис"), QStringLiteral("Загрузить значения из CSV"),
                     "dxBarButtonImportCsv", QStyle::SP_DialogOpenButton);
    connect(m_export, &QAction::triggered, this, &SpreadsheetCommands::exportWorkbook);
    connect(m_import, &QAction::triggered, this, &SpreadsheetCommands::importValues);
}

void SpreadsheetCommands::exportWorkbook()
{
    Database *db = m_window->database();
    const int id = m_window->currentId();
    if (!db || !db->isOpen() || id == 0 || !m_window->CheckBrowse())
        return;
    UserInterface &ui = m_window->userInterface();
    // The suggested file sits in the program folder and carries the organisation id: id 42
    // suggests ZORBIS_42.xlsx.
    const QString suggested = QDir(m_window->folder().dir()).filePath(QStringLiteral("ZORBIS_%1.xlsx").arg(id));
    QString path =
        ui.chooseSaveFile(QStringLiteral("Выгрузить форму в Excel"), suggested, QStringLiteral("Книга Excel (*.xlsx)"));
    if (path.isEmpty())
        return;
    // A name typed without a suffix gets one: "form" becomes "form.xlsx", while "form.v2" is kept
    // as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xlsx");
    try {
        writeFormWorkbook(*db, id, path);
    } catch (const Error &e) {
        ui.message(kErrorCaption, e.message(), MessageIcon::Error);
        return;
    }
    ui.message(kMessageCaption, QStringLiteral("Форма выгружена в файл\r\n") + QDir::toNativeSeparators(path),
               MessageIcon::Information);
}

void SpreadsheetCommands::importValues()
{
    Database *db = m_window->database();
    const int id = m_window->currentId();
    if (!db || !db->isOpen() || id == 0 || !m_window->CheckBrowse())
        return;
    UserInterface &ui = m_window->userInterface();
    const QString path = ui.chooseFile(QStringLiteral("Загрузить значения из CSV"), m_window->folder().dir(),
                                       QStringLiteral("Файлы CSV (*.csv);;Все файлы (*)"));
    if (path.isEmpty())
        return;
    const ChooserNode *node = m_window->chooser()->current();
    // The question names the organisation as the chooser shows it, or gives its id when nothing is
    // current.
    const QString name = node ? node->name : QString::number(id);
    if (!ui.question(kMessageCaption,
                     QStringLiteral("Загрузить значения из файла в форму организации\r\n\"%1\"?\r\n"
                                    "Значения ячеек, указанных в файле, будут заменены.")
                         .arg(name),
                     MessageIcon::Question))
        return;
    ValueImport::Result result;
    try {
        result = ValueImport::importFile(*db, id, path);
    } catch (const Error &e) {
        ui.message(kErrorCaption, e.message() + QStringLiteral("\r\nЗначения не загружены."), MessageIcon::Error);
        return;
    }
    m_window->reloadTab(); // the grid shows what is stored now
    // A warning icon marks an import in which some values were refused; the summary lists them.
    ui.message(kMessageCaption, result.summary(),
               result.refused.isEmpty() ? MessageIcon::Information : MessageIcon::Warning);
}

} // namespace zorbis
