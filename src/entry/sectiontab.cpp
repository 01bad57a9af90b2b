/*
 * Builds one tab per form section: a captioned header, a grid over the section's rows and, when
 * the section has an appendix, a second captioned grid below a vertical splitter. loadSections
 * reads the section list the tabs are made from. The constructor reads row texts and column
 * layouts once, while bind loads one organisation's values into the models and unbind or
 * setDatabase empties them. Before any reload or clear, pending grid edits are committed (or, on a
 * database switch, discarded). The cell each grid stood on is saved by row number, so it can be
 * restored once the new rows arrive.
 */
#include "entry/sectiontab.h"

#include "db/error.h"
#include "entry/gridview.h"
#include "form/sectionmodel.h"

#include <QFrame>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace zorbis {

namespace {

// Rows of the sections whose tail is shown in an appendix grid.
QPair<QString, QString> appendixFilters(int section)
{
    // The first filter goes to the section grid and the second to the appendix grid; for section
    // 13, rows 1 to 9 stay above and rows from 10 on go below. Any other section gets two empty
    // filters.
    switch (section) {
    case 3:
        return {QStringLiteral("[ID_ROW]<=15"), QStringLiteral("[ID_ROW]>=16")};
    case 13:
        return {QStringLiteral("[ID_ROW]<=9"), QStringLiteral("[ID_ROW]>=10")};
    case 14:
        return {QStringLiteral("[ID_ROW]<=19"), QStringLiteral("[ID_ROW]>=20")};
    default:
        return {};
    }
}

// Trims spaces, then maps the stored code to a horizontal flag; any other code, the empty one
// included, yields no alignment flags at all.
Qt::Alignment alignmentOf(const QString &code)
{
    const QString c = code.trimmed();
    if (c == QLatin1String("1"))
        return Qt::AlignLeft;
    if (c == QLatin1String("2"))
        return Qt::AlignHCenter;
    if (c == QLatin1String("3"))
        return Qt::AlignRight;
    return {};
}

QLabel *makeLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Only sections with ID_TYPE 2 are read, in ID_SECTION order, and a section gets an appendix
// caption and unit only when T_SECTION_Appendix holds a row with the same ID_SECTION.
QVector<SectionInfo> loadSections(const Database &db, int formId)
{
    const QString form = QString::number(formId);
    RecordSet sections = db.select(QStringLiteral("SELECT * FROM T_SECTION WHERE ID_FORM=") + form +
                                   QStringLiteral(" AND ID_TYPE=2 ORDER BY ID_SECTION"));
    RecordSet appendices = db.select(QStringLiteral("SELECT * FROM T_SECTION_Appendix WHERE ID_FORM=") + form +
                                     QStringLiteral(" AND ID_TYPE=2 ORDER BY ID_SECTION"));
    QVector<SectionInfo> result;
    for (int i = 0; i < sections.count(); ++i) {
        SectionInfo info;
        info.id = sections.valueAt(i, QStringLiteral("ID_SECTION")).toInt();
        info.nameShort = sections.valueAt(i, QStringLiteral("NAME_SHORT")).toString();
        info.caption = sections.valueAt(i, QStringLiteral("CAPTION")).toString();
        info.okei = sections.valueAt(i, QStringLiteral("OKEI")).toString();
        // locate moves the appendix record set onto the matching row, so the value() calls below
        // read that row's fields.
        if (appendices.locate(QStringLiteral("ID_SECTION"), info.id)) {
            info.hasAppendix = true;
            info.appendixCaption = appendices.value(QStringLiteral("CAPTION")).toString();
            info.appendixOkei = appendices.value(QStringLiteral("OKEI")).toString();
        }
        result.append(info);
    }
    return result;
}

struct SectionTab::Private
{
    Private(Database &db, int formId, const SectionInfo &info, UserInterface &ui)
        : db(&db), formId(formId), info(info), ui(ui)
    {
    }

    // A pointer rather than a reference so that setDatabase can point the tab at another
    // connection.
    Database *db;
    int formId;
    SectionInfo info;
    UserInterface &ui;
    // Qt children of the tab. The appendix model and grid stay null for a section without an
    // appendix, and grids() then holds only the section grid.
    SectionModel *model = nullptr;
    SectionModel *appendixModel = nullptr;
    GridView *grid = nullptr;
    GridView *appendixGrid = nullptr;

    QVector<GridColumn> readColumns(const QString &table, const QHash<int, QString> &codes, bool appendix) const;
    void addRecords(int orgId);
    void loadProtectedCells();
    // The cell (row number, column) each grid stands on, so that coming back
    // to the tab or choosing another organisation keeps the user's place.
    void rememberCells();
    // Indexed as grids() is: entry 0 for the section grid, entry 1 for the appendix grid; {-1, -1}
    // means no remembered cell.
    QVector<QPair<int, int>> lastCell;
    QVector<GridView *> grids() const
    {
        QVector<GridView *> all{grid};
        if (appendixGrid)
            all << appendixGrid;
        return all;
    }
};

// Reads column definitions from the given table in ID_COLUMN_NUM order. Display and edit formats
// are read only for columns of kind 2. Only column number 3 of section 8's main grid gets
// speedCode. The column bound to ID_ROW, matched regardless of case, receives the printed row
// numbers of this grid's rows.
QVector<GridColumn> SectionTab::Private::readColumns(const QString &table, const QHash<int, QString> &codes,
                                                     bool appendix) const
{
    const RecordSet rs = db->select(QStringLiteral("SELECT * FROM ") + table +
                                        QStringLiteral(" WHERE ID_FORM=:ID_FORM AND ID_SECTION=:ID_SECTION "
                                                       "ORDER BY ID_SECTION, ID_COLUMN_NUM"),
                                    {{QStringLiteral("ID_FORM"), formId}, {QStringLiteral("ID_SECTION"), info.id}});
    // Field positions are looked up once, so the loop reads each value by index.
    const int fNum = rs.fieldIndex(QStringLiteral("ID_COLUMN_NUM"));
    const int fKind = rs.fieldIndex(QStringLiteral("ID_Type_Col"));
    const int fName = rs.fieldIndex(QStringLiteral("NAME"));
    const int fWidth = rs.fieldIndex(QStringLiteral("Width"));
    const int fField = rs.fieldIndex(QStringLiteral("Field"));
    const int fAlign = rs.fieldIndex(QStringLiteral("Alignment"));
    const int fDisplay = rs.fieldIndex(QStringLiteral("FieldDisplayFormat"));
    const int fEdit = rs.fieldIndex(QStringLiteral("FieldEditFormat"));
    QVector<GridColumn> columns;
    for (int i = 0; i < rs.count(); ++i) {
        GridColumn c;
        c.number = rs.valueAt(i, fNum).toInt();
        c.kind = rs.valueAt(i, fKind).toInt();
        c.title = rs.valueAt(i, fName).toString();
        c.width = rs.valueAt(i, fWidth).toInt();
        c.field = rs.valueAt(i, fField).toString().trimmed();
        c.alignment = alignmentOf(rs.valueAt(i, fAlign).toString());
        if (c.kind == 2) {
            c.displayFormat = rs.valueAt(i, fDisplay).toString();
            c.editFormat = rs.valueAt(i, fEdit).toString();
        }
        c.speedCode = !appendix && info.id == 8 && c.number == 3;
        if (c.field.compare(QLatin1String("ID_ROW"), Qt::CaseInsensitive) == 0)
            c.codes = codes;
        columns.append(c);
    }
    return columns;
}

void SectionTab::Private::addRecords(int orgId)
{
    // Passed as strings in the order organisation, form, section; Q_Primary_Add runs only when
    // Q_Count_Primary_Add returns a non-empty result.
    const QVariantList params{QString::number(orgId), QString::number(formId), QString::number(info.id)};
    if (!db->openQuery(QStringLiteral("Q_Count_Primary_Add"), params).isEmpty())
        db->execQuery(QStringLiteral("Q_Primary_Add"), params);
}

void SectionTab::Private::loadProtectedCells()
{
    const RecordSet rs = db->select(
        QStringLiteral("SELECT ID_Row, ID_Col, ID_TYPE_CELL FROM T_Cell_ReadOnly WHERE ID_Form=:ID_FORM AND ID_Section=:ID_SECTION"),
        {{QStringLiteral("ID_FORM"), formId}, {QStringLiteral("ID_SECTION"), info.id}});
    // Cell type 2 goes to the crossed list and type 1 to the locked list; other types are ignored.
    // Only the section model receives them, never the appendix model.
    QVector<QPair<int, int>> crossed, locked;
    for (int i = 0; i < rs.count(); ++i) {
        const QPair<int, int> cell{rs.valueAt(i, 0).toInt(), rs.valueAt(i, 1).toInt()};
        const int type = rs.valueAt(i, 2).toInt();
        if (type == 2)
            crossed << cell;
        else if (type == 1)
            locked << cell;
    }
    model->setProtectedCells(crossed, locked);
}

void SectionTab::Private::rememberCells()
{
    const QVector<GridView *> all = grids();
    // resize fills only new entries with {-1, -1}; an entry for a grid with no current cell keeps
    // what was remembered before.
    lastCell.resize(all.size(), {-1, -1});
    for (int g = 0; g < all.size(); ++g) {
        const QModelIndex current = all[g]->currentIndex();
        if (current.isValid())
            lastCell[g] = {all[g]->sectionModel()->rowNumber(current.row()), current.column()};
    }
}

SectionTab::SectionTab(Database &db, int formId, const SectionInfo &info, UserInterface &ui, QWidget *parent)
    : QWidget(parent), d(std::make_unique<Private>(db, formId, info, ui))
{
    const int n = info.id;
    const QString num = QString::number(n);
    setProperty("tag", n);

    // Row names and printed numbers, split by the grid the row belongs to.
    const RecordSet rows = db.select(QStringLiteral("SELECT * FROM T_Form_Row WHERE ID_FORM=:ID_FORM AND "
                                                    "ID_SECTION=:ID_SECTION ORDER BY ID_ROW_NUM"),
                                     {{QStringLiteral("ID_FORM"), formId}, {QStringLiteral("ID_SECTION"), n}});
    QHash<int, QString> names, printed, mainCodes, appendixCodes;
    const int fRow = rows.fieldIndex(QStringLiteral("ID_ROW_NUM"));
    const int fPrinted = rows.fieldIndex(QStringLiteral("ID_ROW_NUM_Display"));
    const int fName = rows.fieldIndex(QStringLiteral("NAME_TAB_ROW"));
    const int fType = rows.fieldIndex(QStringLiteral("SECTION_TYPE"));
    for (int i = 0; i < rows.count(); ++i) {
        const int row = rows.valueAt(i, fRow).toInt();
        const QString text = rows.valueAt(i, fPrinted).toString();
        names.insert(row, rows.valueAt(i, fName).toString());
        printed.insert(row, text);
        // Rows of SECTION_TYPE 1 feed the ID_ROW column of the section grid, and rows of type 2
        // feed that of the appendix grid. Rows of other types still get names and printed numbers,
        // which both models receive in full.
        const int type = rows.valueAt(i, fType).toInt();
        if (type == 1)
            mainCodes.insert(row, text);
        else if (type == 2)
            appendixCodes.insert(row, text);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel_") + num);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setFixedHeight(45);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(2, 1, 2, 1);
    panelLayout->setSpacing(0);
    QLabel *title = makeLabel(QStringLiteral("lblName_") + num, info.nameShort + QStringLiteral(". ") + info.caption, panel);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(30);
    panelLayout->addWidget(title);
    panelLayout->addWidget(makeLabel(QStringLiteral("lblOKEI_") + num, info.okei, panel), 1);
    layout->addWidget(panel);

    d->model = new SectionModel(n, false, ui, this);
    d->model->setColumns(d->readColumns(QStringLiteral("T_FORM_COL"), mainCodes, false));
    d->model->setRowTexts(names, printed);
    d->grid = new GridView(ui, this);
    d->grid->setObjectName(QStringLiteral("DBGrid_") + num);
    d->grid->setProperty("tag", n);
    d->grid->setSectionModel(d->model);

    // Without an appendix the grid fills the rest of the tab, and the appendix members stay null.
    if (!info.hasAppendix) {
        layout->addWidget(d->grid, 1);
        return;
    }

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("cxSplitter_") + num + QStringLiteral("_Appendix"));
    splitter->setHandleWidth(8);
    splitter->setOpaqueResize(true);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(d->grid);

    auto *lower = new QWidget(splitter);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    auto *appendixPanel = new QFrame(lower);
    appendixPanel->setObjectName(QStringLiteral("Panel_") + num + QStringLiteral("_Appendix"));
    appendixPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    appendixPanel->setFixedHeight(30);
    auto *appendixPanelLayout = new QVBoxLayout(appendixPanel);
    appendixPanelLayout->setContentsMargins(2, 0, 2, 0);
    appendixPanelLayout->setSpacing(0);
    QLabel *appendixTitle =
        makeLabel(QStringLiteral("lblName_") + num + QStringLiteral("_Appendix"), info.appendixCaption, appendixPanel);
    appendixTitle->setFont(bold);
    appendixTitle->setFixedHeight(15);
    QLabel *appendixUnit =
        makeLabel(QStringLiteral("lblOKEI_") + num + QStringLiteral("_Appendix"), info.appendixOkei, appendixPanel);
    appendixUnit->setFixedHeight(15);
    appendixPanelLayout->addWidget(appendixTitle);
    appendixPanelLayout->addWidget(appendixUnit);
    lowerLayout->addWidget(appendixPanel);

    d->appendixModel = new SectionModel(n, true, ui, this);
    d->appendixModel->setColumns(d->readColumns(QStringLiteral("T_FORM_COL_Appendix"), appendixCodes, true));
    d->appendixModel->setRowTexts(names, printed);
    d->appendixGrid = new GridView(ui, lower);
    d->appendixGrid->setObjectName(QStringLiteral("DBGrid_") + num + QStringLiteral("_Appendix"));
    d->appendixGrid->setSectionModel(d->appendixModel);
    lowerLayout->addWidget(d->appendixGrid, 1);

    splitter->addWidget(lower);
    // The section grid keeps its 300 pixels when the window grows.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // Both panes start at 300 pixels. Because children are not collapsible, neither grid can be
    // dragged shut.
    splitter->setSizes({300, 300});
    layout->addWidget(splitter, 1);
}

SectionTab::~SectionTab() = default;

int SectionTab::sectionId() const
{
    return d->info.id;
}

void SectionTab::bind(int orgId)
{
    // Typing in progress is committed before the cell is remembered and the rows are replaced, so
    // the edit is not dropped with the old rows.
    checkBrowse();
    d->rememberCells();
    try {
        d->addRecords(orgId);
        const auto [mainFilter, appendixFilter] =
            d->info.hasAppendix ? appendixFilters(d->info.id) : QPair<QString, QString>();
        d->model->load(*d->db, orgId, d->formId, mainFilter);
        if (d->appendixModel)
            d->appendixModel->load(*d->db, orgId, d->formId, appendixFilter);
        d->loadProtectedCells();
    } catch (const Error &) {
        // Rows of the previous binding must not stay open for typing as if
        // they were this organisation's.
        d->model->clear();
        if (d->appendixModel)
            d->appendixModel->clear();
        // The cells were remembered before the failure, so a later successful bind still restores
        // the user's place.
        throw;
    }
    const QVector<GridView *> grids = d->grids();
    for (int g = 0; g < grids.size(); ++g) {
        GridView *grid = grids[g];
        SectionModel *m = grid->sectionModel();
        // For example, a remembered (row number 12, column 4) lands on whichever model row now
        // shows number 12. If this organisation has no row 12, rowOf gives a negative value and
        // the grid falls back to the first value column of row 0.
        const auto [rowNumber, column] = d->lastCell.value(g, {-1, -1});
        const int row = m->rowOf(rowNumber);
        if (row >= 0 && column >= 0 && column < m->columnCount()) {
            grid->setCurrentIndex(m->index(row, column));
            continue;
        }
        // An empty model, or one with no value column, leaves the grid without a current cell.
        if (m->rowCount() > 0) {
            for (int c = 0; c < m->columnCount(); ++c) {
                if (m->column(c).isValue()) {
                    grid->setCurrentIndex(m->index(0, c));
                    break;
                }
            }
        }
    }
}

void SectionTab::unbind()
{
    checkBrowse();
    // The cells are remembered before clearing, so the next bind can return to them.
    d->rememberCells();
    d->model->clear();
    if (d->appendixModel)
        d->appendixModel->clear();
}

void SectionTab::checkBrowse()
{
    for (GridView *grid : d->grids())
        grid->commitPendingEdit();
}

// The first grid whose rows include the row number takes the focus; false is returned when no grid
// has it.
bool SectionTab::focusCell(int row, int column)
{
    for (GridView *grid : d->grids()) {
        SectionModel *m = grid->sectionModel();
        const int r = m->rowOf(row);
        if (r < 0)
            continue;
        // A column is matched by the field GR plus its number, so column 5 looks for GR5.
        const QString field = QStringLiteral("GR") + QString::number(column);
        int c = -1;
        for (int i = 0; i < m->columnCount() && c < 0; ++i)
            if (m->column(i).field.compare(field, Qt::CaseInsensitive) == 0)
                c = i;
        // Without such a field the number is taken as one-based: column 5 becomes model column 4,
        // held within the grid's columns.
        if (c < 0)
            c = std::clamp(column - 1, 0, m->columnCount() - 1);
        const QModelIndex index = m->index(r, c);
        grid->setCurrentIndex(index);
        grid->scrollTo(index);
        grid->setFocus();
        return true;
    }
    return false;
}

QTableView *SectionTab::grid() const
{
    return d->grid;
}

QTableView *SectionTab::appendixGrid() const
{
    // Null for a section without an appendix.
    return d->appendixGrid;
}

void SectionTab::setDatabase(Database &db)
{
    // The rows belong to the old connection; the tab reload reads them anew.
    for (GridView *grid : d->grids())
        grid->discardPendingEdit();
    // Pending edits are dropped here rather than committed, unlike in bind and unbind.
    d->model->clear();
    if (d->appendixModel)
        d->appendixModel->clear();
    // Only the pointer changes; no rows are read until the next bind.
    d->db = &db;
}

} // namespace zorbis
