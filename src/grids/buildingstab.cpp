/*
 * Builds the buildings page: a title, a strip with the add and delete buttons, and an inner tab
 * widget holding one BuildingGrid per row group (1 and 2). Both grids share one BuildingModel,
 * which holds a single row group at a time. Switching inner tabs, binding an organisation and
 * returning from the classifier all go through bind(). bind() first commits any open editor in
 * either grid and lets the model finish its edit, then reloads the model for the active row. An
 * m_org of 0 means no organisation is bound: adding is refused, and switching tabs only changes
 * the visible page.
 */
#include "grids/buildingstab.h"

#include "form/buildingmodel.h"
#include "grids/buildinggrid.h"
#include "windows/tfrmclassifier.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zorbis {

namespace {

// Help shown above the row 1 grid; kDormitoryHelp below plays the same part for the row 2 grid.
const QString kTeachingHelp = QStringLiteral(
    "Укажите в графах 3, 4, 5 соответствующий код: да-1; нет-2. По учебно-лабораторным зданиям (корпусам) при "
    "наличии Wi-Fi по графе 8 указывается: код 1 - Wi-Fi охватывает более половины площади здания и доступен для "
    "работников образовательной организации и обучающихся; код 2 - Wi-Fi охватывает более половины площади здания "
    "и доступен только для работников образовательной организации; код 3 - Wi-Fi охватывает менее половины площади "
    "здания и доступен для работников образовательной организации и обучающихся; код 4 - Wi-Fi охватывает менее "
    "половины площади здания и доступен только для работников образовательной организации. В случае отсутствия "
    "Wi-Fi в здании в графе 8 указывается код 5.");

const QString kDormitoryHelp = QStringLiteral(
    "Укажите в графах 3, 4, 5 соответствующий код: да-1; нет-2. По общежитиям при наличии в здании Wi-Fi "
    "(независимо от того, какую площадь здания он охватывает и кому предоставляется доступ) в графе 8 указывается "
    "код 6. В случае отсутствия Wi-Fi в здании в графе 8 указывается код 5.");

} // namespace

// The single model is made in the initializer list, before createLayout() runs, because the grids
// built there take m_model.
BuildingsTab::BuildingsTab(Database &db, int formId, UserInterface &ui, QWidget *parent)
    : QWidget(parent), m_db(&db), m_formId(formId), m_ui(ui), m_model(new BuildingModel(db, formId, ui, this))
{
    createLayout();
}

BuildingsTab::~BuildingsTab() = default;

void BuildingsTab::createLayout()
{
    auto *title = new QLabel(QStringLiteral("1.2. Характеристика здания (зданий)"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(35);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto *strip = new QWidget(this);
    strip->setFixedHeight(41);
    m_add = new QPushButton(QStringLiteral("Добавить"), strip);
    m_delete = new QPushButton(QStringLiteral("Удалить"), strip);
    m_add->setFixedSize(85, 30);
    m_delete->setFixedSize(85, 30);
    auto *buttons = new QHBoxLayout(strip);
    buttons->setContentsMargins(4, 0, 4, 0);
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    connect(m_add, &QPushButton::clicked, this, &BuildingsTab::addBuildings);
    connect(m_delete, &QPushButton::clicked, this, &BuildingsTab::deleteCurrent);

    m_inner = new QTabWidget(this);
    // captions and help are indexed by i, so index 0 is row 1 and index 1 is row 2; activeRow()
    // and grid() rely on this order.
    const QString captions[2] = {QStringLiteral("Учебно-лабораторные здания (корпуса) (стр. 01)"),
                                 QStringLiteral("Общежития (стр. 02)")};
    const QString help[2] = {kTeachingHelp, kDormitoryHelp};
    for (int i = 0; i < 2; ++i) {
        auto *page = new QWidget(m_inner);
        auto *text = new QLabel(help[i], page);
        text->setWordWrap(true);
        // Both grids are built on the same model, so whatever row group the model holds appears in
        // either of them.
        m_grids[i] = new BuildingGrid(m_model, page);
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->addWidget(text);
        pageLayout->addWidget(m_grids[i], 1);
        m_inner->addTab(page, captions[i]);
    }
    // From here on, every switch of inner tab reloads the model for the newly shown row through
    // onInnerTabChanged().
    connect(m_inner, &QTabWidget::currentChanged, this, &BuildingsTab::onInnerTabChanged);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(line);
    layout->addWidget(strip);
    layout->addWidget(m_inner, 1);
}

// Tab index 1 maps to row 2; any other index, including -1 when there is no current tab, maps to
// row 1.
int BuildingsTab::activeRow() const { return m_inner->currentIndex() == 1 ? 2 : 1; }

int BuildingsTab::boundOrganisation() const { return m_org; }

// Rows other than 1 and 2 give nullptr; the callers in this file pass activeRow(), which is always
// 1 or 2.
BuildingGrid *BuildingsTab::grid(int row) const { return (row == 1 || row == 2) ? m_grids[row - 1] : nullptr; }

// Both grids are committed, not only the visible one, because the tab switch has already taken
// place when onInnerTabChanged() calls bind(). The editor left open is then on the grid that is no
// longer shown.
void BuildingsTab::commitGrids()
{
    for (BuildingGrid *g : m_grids)
        g->commitPending();
    m_model->finishEdit();
}

void BuildingsTab::bind(int orgId)
{
    // The commit runs before m_org and the model change, so a pending value is stored under the
    // organisation and row it was typed for.
    commitGrids();
    m_org = orgId;
    m_model->bind(orgId, activeRow());
    BuildingGrid *g = grid(activeRow());
    // The cursor goes to the first building's Gr3 cell; with no buildings, the current index is
    // left alone.
    if (m_model->rowCount() > 0)
        g->setCurrentIndex(m_model->index(0, BuildingModel::Gr3));
}

void BuildingsTab::unbind()
{
    commitGrids();
    m_model->unbind();
}

void BuildingsTab::checkBrowse() { commitGrids(); }

// m_db is kept for the classifier dialog opened by addBuildings(); the model is switched to the
// same database.
void BuildingsTab::setDatabase(Database &db)
{
    m_db = &db;
    m_model->setDatabase(db);
}

bool BuildingsTab::focusRow(int row)
{
    if (row != 1 && row != 2)
        return false;
    // Changing the tab emits currentChanged and so reloads the model; if the row is already
    // active, nothing is reloaded.
    m_inner->setCurrentIndex(row - 1);
    grid(row)->setFocus();
    return true;
}

void BuildingsTab::onInnerTabChanged(int)
{
    // The edit made on the tab being left is stored before the other row shows.
    if (m_org != 0)
        bind(m_org);
}

// exec() blocks until the dialog closes. Each buildingAdded reloads the grid while the dialog is
// still open, and the bind() after exec() reloads once more. classifierOpened is emitted before
// exec(), so its receiver gets the dialog before it blocks; the pointer lives only until this
// method returns.
void BuildingsTab::addBuildings()
{
    if (m_org == 0)
        return;
    commitGrids();
    TfrmClassifier dlg(*m_db, m_formId, m_org, activeRow(), m_ui, this);
    connect(&dlg, &TfrmClassifier::buildingAdded, this, [this] { bind(m_org); });
    emit classifierOpened(&dlg);
    dlg.exec();
    bind(m_org);
}

bool BuildingsTab::deleteCurrent()
{
    BuildingGrid *g = grid(activeRow());
    if (!m_ui.question(QStringLiteral("Сообщение"), QStringLiteral("Удалить запись?"), MessageIcon::Information))
        return false;
    // A cell still being edited, or an empty list, leaves nothing to delete.
    if (g->isEditing() || m_model->rowCount() == 0)
        return false;
    // With no current index, row() is -1 and the first building is taken. Afterwards the cursor
    // stays on the same row number, or on the new last row. For example, with 3 rows, deleting row
    // 2 leaves 2 rows and the cursor goes to row min(2, 1) = 1.
    const int row = std::max(0, g->currentIndex().row());
    if (!m_model->removeBuilding(row))
        return false;
    if (m_model->rowCount() > 0)
        g->setCurrentIndex(m_model->index(std::min(row, m_model->rowCount() - 1), BuildingModel::Gr3));
    return true;
}

} // namespace zorbis
