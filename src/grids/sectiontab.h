#pragma once

#include "db/database.h"
#include "db/userinterface.h"
#include "form/sectionmetadata.h"

#include <QWidget>
#include <memory>

class QTableView;

namespace zorbis {

// The page of one section: title panel, section grid and, for sections
// 1.3, 3.1 and 3.2, the splitter and the appendix grid. Built once from the
// metadata; bind() re-reads the current organisation's values.
// The database outlives the tab; the window re-creates tabs only at start.
class SectionTab : public QWidget
{
    Q_OBJECT

public:
    SectionTab(Database &db, int formId, const SectionInfo &info, UserInterface &ui, QWidget *parent = nullptr);
    ~SectionTab() override;

    int sectionId() const;

    // The tab reload for this section: completes the organisation's rows,
    // reads them, applies the number formats and the protected cells.
    // Throws Error (a column naming a field the rows lack, a database
    // failure); the tab then holds no rows.
    void bind(int orgId);
    // Detaches the grids from their rows (another tab became active).
    void unbind();
    // Posts pending edits of both grids (CheckBrowse). Every value leaves
    // its cell editor straight for T_DATA, so only an open editor is pending.
    void checkBrowse();
    // Selects the cell of row (ID_ROW) and form column (3..13) in whichever
    // grid shows that row, and gives it the focus; false if there is none.
    bool focusCell(int row, int column);

    QTableView *grid() const;
    QTableView *appendixGrid() const; // nullptr without an appendix

    // Re-points the tab at a reopened connection (after DbActivate).
    void setDatabase(Database &db);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace zorbis
