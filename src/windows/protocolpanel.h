#pragma once

#include "db/database.h"
#include "db/programfolder.h"
#include "db/userinterface.h"

#include <QWidget>
#include <memory>

class QAction;
class QTextDocument;

namespace zorbis {

class ReportPreview;

// The protocol panel at the bottom of the main window: a tool bar (print,
// export, close) over a preview of the protocol report.
//
// How the main window uses it ("Протокол контроля"):
//   if (runControl(db, id, parentId, ui) == ControlRunResult::NoData)
//       return;                       // panel left as it was
//   if (panel->showProtocol(db, folder, id))
//       show the panel and its splitter;
//   else {
//       ui.message("Сообщение", "Ошибки в протоколе контроля отсутствуют.", Information);
//       hide the panel and its splitter (showProtocol has cleared it);
//   }
// closeRequested: hide the panel and its splitter; the panel has already
// cleared itself. entryActivated: go to the organisation, the tab of the
// section (none for section 0, the requisites), the row and the column.
// The pre-output check shows the protocol of all organisations with
// showProtocol(db, folder, -1).
class ProtocolPanel : public QWidget
{
    Q_OBJECT

public:
    ProtocolPanel(UserInterface &ui, QWidget *parent = nullptr);
    ~ProtocolPanel() override;

    // Renders the protocol of one organisation (Q_Err_Rep) or of all
    // (Q_Err_Rep_All_OU, orgId < 0) from "RezultProverka.html" of the
    // program folder. Returns false, showing nothing, when it has no entry.
    // A missing template or a database error throws Error and leaves what
    // was shown.
    bool showProtocol(const Database &db, const ProgramFolder &folder, int orgId);
    // The same over the report rows a run wrote (readProtocolReport).
    bool showProtocol(const RecordSet &written, const ProgramFolder &folder);
    // Clears the preview.
    void clear();
    bool hasReport() const;
    ReportPreview *preview() const;

    // Tool bar actions, named "print", "export" and "close".
    QAction *printAction() const;
    QAction *exportAction() const;
    QAction *closeAction() const;

    // Whether an exported file is opened with its desktop program afterwards
    // (on by default).
    void setOpenExportedFiles(bool on);

public slots:
    // The system print dialog, then the report on the chosen printer.
    void print();
    // Asks for a file (PDF, plain text or ODT by its extension) and writes
    // the report into it; failures are told to the user.
    void exportReport();

signals:
    // The close button was pressed: the window hides the panel and its splitter.
    void closeRequested();
    // A protocol entry was double-clicked: where it points. column is 0 when the rule names none.
    void entryActivated(int orgId, int section, int row, int column);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace zorbis
