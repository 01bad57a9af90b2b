/*
 * Builds the page of one section: a sunken title panel, the section grid on its own SectionModel
 * and, when the section has an appendix, a vertical splitter whose lower pane holds a second
 * titled panel and a grid on a second model. Private holds the connection, the metadata and both
 * model and grid pairs. grids() lists the grids in a fixed order, section grid first, and lastCell
 * is indexed by that same order. bind and unbind first commit any open editor and record where
 * each grid stands; bind then loads the models and protected cells and puts each grid back on its
 * cell, or on the first value cell.
 */
#include "grids/sectiontab.h"

#include "db/error.h"
#include "form/sectionmodel.h"
#include "grids/gridview.h"

#include <QFrame>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace zorbis {

namespace {

// Word wrap lets a long title break inside the fixed label heights that titlePanel sets.
QLabel *makeLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

// The sunken panel over a grid: its title in bold over its unit, named
// after suffix ("3" or "3_Appendix"). The section's panel is the taller, its
// title centred; an appendix's is a line each.
QFrame *titlePanel(const QString &suffix, const QString &title, const QString &unit, bool appendix, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("Panel_") + suffix);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The section panel is 45 pixels: a 30-pixel title, 1-pixel top and bottom margins, and the
    // unit label over what is left. The appendix panel's 30 pixels are its two 15-pixel labels
    // with no vertical margin.
    panel->setFixedHeight(appendix ? 30 : 45);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, appendix ? 0 : 1, 2, appendix ? 0 : 1);
    layout->setSpacing(0);
    QLabel *name = makeLabel(QStringLiteral("lblName_") + suffix, title, panel);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    name->setFixedHeight(appendix ? 15 : 30);
    if (!appendix)
        name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    QLabel *okei = makeLabel(QStringLiteral("lblOKEI_") + suffix, unit, panel);
    if (appendix) {
        okei->setFixedHeight(15);
        layout->addWidget(okei);
    } else {
        // Stretch factor 1 gives the unit label all the height left under the 30-pixel title.
        layout->addWidget(okei, 1);
    }
    return panel;
}

} // namespace

struct SectionTab::Private
{
    Private(Database &db, int formId, const SectionInfo &info, UserInterface &ui)
        : db(&db), formId(formId), info(info), ui(ui)
    {}

    Database *db;
    int formId;
    SectionInfo info;
    UserInterface &ui;
    SectionModel *model = nullptr;
    SectionModel *appendixModel = nullptr;
    GridView *grid = nullptr;
    GridView *appendixGrid = nullptr;

    void loadProtectedCells();
    // The cell (row number, column) each grid stands on, so that coming back
    // to the tab or choosing another organisation keeps the user's place.
    void rememberCells();
    // One entry per grid in grids() order, each holding a model row number and a column; {-1, -1}
    // means nothing is remembered.
    QVector<QPair<int, int>> lastCell;
    QVector<GridView *> grids() const
    {
        // The section grid is always first, so lastCell[0] always belongs to it and lastCell[1] to
        // the appendix grid.
        QVector<GridView *> all{grid};
        if (appendixGrid)
            all << appendixGrid;
        return all;
    }
};

void SectionTab::Private::loadProtectedCells()
{
    // Crossed and locked cells come back as separate sets and are moved into the model, which
    // holds them until the next load.
    ProtectedCells cells = readProtectedCells(*db, formId, info.id);
    model->setProtectedCells(std::move(cells.crossed), std::move(cells.locked));
}

void SectionTab::Private::rememberCells()
{
    const QVector<GridView *> all = grids();
    // resize keeps existing entries and fills only new ones with {-1, -1}, so a grid with no
    // current cell keeps the place it had before instead of losing it.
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
    const SectionRows rows = readSectionRows(db, formId, n);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addWidget(titlePanel(num, info.nameShort + QStringLiteral(". ") + info.caption, info.okei, false, this));

    d->model = new SectionModel(n, false, ui, this);
    // Each model gets its own column list, built from its own set of row codes, but both receive
    // the same name and printed-number lists.
    d->model->setColumns(readGridColumns(db, formId, n, false, rows.mainCodes));
    d->model->setRowTexts(rows.names, rows.printed);
    d->grid = new GridView(ui, this);
    d->grid->setObjectName(QStringLiteral("DBGrid_") + num);
    d->grid->setProperty("tag", n);
    // setColumns has to run before this call, since setSectionModel expects the model's columns to
    // be set already.
    d->grid->setSectionModel(d->model);

    // Without an appendix, appendixModel and appendixGrid stay null; grids() and every null check
    // below depend on that.
    if (!info.hasAppendix) {
        layout->addWidget(d->grid, 1);
        return;
    }

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("cxSplitter_") + num + QStringLiteral("_Appendix"));
    splitter->setHandleWidth(8);
    splitter->setOpaqueResize(true);
    // Neither pane can be dragged down to zero height.
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(d->grid);

    auto *lower = new QWidget(splitter);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    lowerLayout->addWidget(
        titlePanel(num + QStringLiteral("_Appendix"), info.appendixCaption, info.appendixOkei, true, lower));

    d->appendixModel = new SectionModel(n, true, ui, this);
    d->appendixModel->setColumns(readGridColumns(db, formId, n, true, rows.appendixCodes));
    d->appendixModel->setRowTexts(rows.names, rows.printed);
    d->appendixGrid = new GridView(ui, lower);
    d->appendixGrid->setObjectName(QStringLiteral("DBGrid_") + num + QStringLiteral("_Appendix"));
    d->appendixGrid->setSectionModel(d->appendixModel);
    lowerLayout->addWidget(d->appendixGrid, 1);

    splitter->addWidget(lower);
    // The section grid keeps its 300 pixels when the window grows.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // Both panes start at 300 pixels; with stretch factors 0 and 1, any extra height goes to the
    // appendix pane.
    splitter->setSizes({300, 300});
    layout->addWidget(splitter, 1);
}

SectionTab::~SectionTab() = default;

int SectionTab::sectionId() const { return d->info.id; }

void SectionTab::bind(int orgId)
{
    // The open editor's text is posted to the rows that are still loaded, before the load replaces
    // them.
    checkBrowse();
    // The place is read before the load, because once the rows are replaced the current indexes no
    // longer refer to the same rows.
    d->rememberCells();
    try {
        completeSectionRows(*d->db, orgId, d->formId, d->info.id);
        // Row filters are asked for only when the section has an appendix; otherwise the main
        // model loads with a default-constructed filter.
        const auto [mainFilter, appendixFilter] = d->info.hasAppendix ? gridRowFilters(d->info.id)
                                                                      : QPair<QString, QString>();
        d->model->load(*d->db, orgId, d->formId, mainFilter);
        if (d->appendixModel)
            d->appendixModel->load(*d->db, orgId, d->formId, appendixFilter);
        // Protected cells are applied after the load, onto the rows that were just read.
        d->loadProtectedCells();
    } catch (const Error &) {
        // Rows of the previous binding must not stay open for typing as if
        // they were this organisation's.
        d->model->clear();
        if (d->appendixModel)
            d->appendixModel->clear();
        // lastCell is left as it is, so the next bind that succeeds can still put the user back on
        // their cell.
        throw;
    }
    const QVector<GridView *> grids = d->grids();
    for (int g = 0; g < grids.size(); ++g) {
        GridView *grid = grids[g];
        SectionModel *m = grid->sectionModel();
        // value() returns {-1, -1} for a grid that has no entry yet.
        const auto [rowNumber, column] = d->lastCell.value(g, {-1, -1});
        const int row = m->rowOf(rowNumber);
        // If the remembered row is missing from the new rows (row < 0) or the column is out of
        // range, the grid falls back to the loop below.
        if (row >= 0 && column >= 0 && column < m->columnCount()) {
            grid->setCurrentIndex(m->index(row, column));
            continue;
        }
        if (m->rowCount() > 0) {
            // The fallback is row 0 at the first value column. With no rows, or no value column,
            // the current index is left unchanged.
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
    // Same order as bind: commit first, then remember the cells, then drop the rows.
    checkBrowse();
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

bool SectionTab::focusCell(int row, int column)
{
    // The first grid that holds the row wins, so the section grid is searched before the appendix
    // grid.
    for (GridView *grid : d->grids()) {
        SectionModel *m = grid->sectionModel();
        const int r = m->rowOf(row);
        if (r < 0)
            continue;
        // Form column n is found through its field name: column 5 matches the field "GR5",
        // compared case-insensitively.
        const QString field = QStringLiteral("GR") + QString::number(column);
        int c = -1;
        for (int i = 0; i < m->columnCount() && c < 0; ++i)
            if (m->column(i).field.compare(field, Qt::CaseInsensitive) == 0)
                c = i;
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

QTableView *SectionTab::grid() const { return d->grid; }

QTableView *SectionTab::appendixGrid() const { return d->appendixGrid; }

void SectionTab::setDatabase(Database &db)
{
    // The rows belong to the old connection; the tab reload reads them anew.
    for (GridView *grid : d->grids())
        grid->discardPendingEdit();
    d->model->clear();
    if (d->appendixModel)
        d->appendixModel->clear();
    // Only the pointer is switched, after the models are emptied; the next bind reads through the
    // new connection.
    d->db = &db;
}

} // namespace zorbis
