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

QLabel *makeLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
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
    QVector<QPair<int, int>> lastCell;
    QVector<GridView *> grids() const
    {
        QVector<GridView *> all{grid};
        if (appendixGrid)
            all << appendixGrid;
        return all;
    }
};

void SectionTab::Private::loadProtectedCells()
{
    ProtectedCells cells = readProtectedCells(*db, formId, info.id);
    model->setProtectedCells(std::move(cells.crossed), std::move(cells.locked));
}

void SectionTab::Private::rememberCells()
{
    const QVector<GridView *> all = grids();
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

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel_") + num);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setFixedHeight(45);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(2, 1, 2, 1);
    panelLayout->setSpacing(0);
    QLabel *title =
        makeLabel(QStringLiteral("lblName_") + num, info.nameShort + QStringLiteral(". ") + info.caption, panel);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(30);
    panelLayout->addWidget(title);
    panelLayout->addWidget(makeLabel(QStringLiteral("lblOKEI_") + num, info.okei, panel), 1);
    layout->addWidget(panel);

    d->model = new SectionModel(n, false, ui, this);
    d->model->setColumns(readGridColumns(db, formId, n, false, rows.mainCodes));
    d->model->setRowTexts(rows.names, rows.printed);
    d->grid = new GridView(ui, this);
    d->grid->setObjectName(QStringLiteral("DBGrid_") + num);
    d->grid->setProperty("tag", n);
    d->grid->setSectionModel(d->model);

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
    splitter->setSizes({300, 300});
    layout->addWidget(splitter, 1);
}

SectionTab::~SectionTab() = default;

int SectionTab::sectionId() const { return d->info.id; }

void SectionTab::bind(int orgId)
{
    checkBrowse();
    d->rememberCells();
    try {
        completeSectionRows(*d->db, orgId, d->formId, d->info.id);
        const auto [mainFilter, appendixFilter] = d->info.hasAppendix ? gridRowFilters(d->info.id)
                                                                      : QPair<QString, QString>();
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
        throw;
    }
    const QVector<GridView *> grids = d->grids();
    for (int g = 0; g < grids.size(); ++g) {
        GridView *grid = grids[g];
        SectionModel *m = grid->sectionModel();
        const auto [rowNumber, column] = d->lastCell.value(g, {-1, -1});
        const int row = m->rowOf(rowNumber);
        if (row >= 0 && column >= 0 && column < m->columnCount()) {
            grid->setCurrentIndex(m->index(row, column));
            continue;
        }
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
    for (GridView *grid : d->grids()) {
        SectionModel *m = grid->sectionModel();
        const int r = m->rowOf(row);
        if (r < 0)
            continue;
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
    d->db = &db;
}

} // namespace zorbis
