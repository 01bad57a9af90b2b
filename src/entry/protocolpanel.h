#pragma once

#include "db/database.h"
#include "db/programfolder.h"
#include "db/userinterface.h"

#include <QWidget>
#include <memory>

class QTextDocument;

namespace zorbis {

class ReportPreview;

// The protocol panel at the bottom of the main window: a tool bar (print,
// export, close) over a preview of the protocol report.
class ProtocolPanel : public QWidget
{
    Q_OBJECT

public:
    ProtocolPanel(UserInterface &ui, QWidget *parent = nullptr);
    ~ProtocolPanel() override;

    // Renders the protocol of one organisation (Q_Err_Rep) or of all
    // (Q_Err_Rep_All_OU, orgId < 0) from "RezultProverka.html" of the
    // program folder. Returns false, showing nothing, when it has no entry.
    bool showProtocol(const Database &db, const ProgramFolder &folder, int orgId);
    // Clears the preview.
    void clear();
    bool hasReport() const;
    ReportPreview *preview() const;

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
