#pragma once

#include <QObject>

class QAction;

namespace zorbis {

class TfrmData;

// The main window's spreadsheet commands: "Выгрузить форму в Excel (XLSX)"
// under "Печатные формы" writes the chosen organisation's form as a
// workbook; "Загрузить значения из CSV" under "Сервис" takes values into
// it from a CSV file and tells what was taken and what refused. The work
// is done by the widget-free writers and the import; this only asks and
// tells. Owned by the main window; UI thread only.
class SpreadsheetCommands : public QObject
{
    Q_OBJECT

public:
    explicit SpreadsheetCommands(TfrmData *window);

    QAction *exportAction() const { return m_export; }
    QAction *importAction() const { return m_import; }

    void exportWorkbook();
    void importValues();

private:
    TfrmData *m_window;
    QAction *m_export;
    QAction *m_import;
};

} // namespace zorbis
