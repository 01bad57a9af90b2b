/*
 * Runs the branch-merge dialog. The constructor builds a toolbar of four actions over a vertical
 * splitter, with the file's organisation and a hint above and the database's branches below, and
 * then reads the branch list. chooseFile leads to readFile, which reads the archive into m_file
 * and shows it. afterOpen and FindListFil then pick the matching branch and decide which panels
 * and actions are live. reloadDataOU and addDataOU write the file into the database and reread the
 * branch list. Every Error is caught and shown as a message rather than passed on.
 */
#include "windows/tfrmloaddata.h"

#include "db/error.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace zorbis {

namespace {

const QString kCaptionError = QStringLiteral("Ошибка");
const QString kCaptionMessage = QStringLiteral("Сообщение");
const QString kLoadCaption = QStringLiteral("Загрузить данные филиала");
const QString kNoFile = QStringLiteral("Файл vazovidav.zip для объединения не выбран.");
const QString kBranchFile = QStringLiteral("vazovidav.zip");

// Both grids are read-only, select one whole row at a time and show no row numbers.
QTableView *makeGrid(QStandardItemModel *model)
{
    auto *grid = new QTableView;
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setWordWrap(false);
    return grid;
}

// Every cell is also created non-editable, on top of the grid's NoEditTriggers.
QStandardItem *cell(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

} // namespace

TfrmLoadData::TfrmLoadData(Database &db, const ProgramFolder &folder, int headId, UserInterface &ui, QWidget *parent)
    : QDialog(parent), m_db(db), m_folder(folder), m_headId(headId), m_ui(ui)
{
    setObjectName(QStringLiteral("TfrmLoadData"));
    createLayout();
    setWindowTitle(QStringLiteral("Объединение данных филиала"));
    // The branch list is read at once, so the lower grid is filled before any file is chosen;
    // createLayout has already hidden every panel.
    openBranchList();
}

TfrmLoadData::~TfrmLoadData() = default;

void TfrmLoadData::createLayout()
{
    resize(980, 560);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_bar = new QToolBar(QStringLiteral("dxBarManager1Bar1"), this);
    m_bar->setMovable(false);
    m_bar->setFloatable(false);
    m_bar->setContextMenuPolicy(Qt::PreventContextMenu); // not customisable
    m_bar->setIconSize(QSize(32, 32));
    m_bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Commands land on the bar in call order. The tooltip repeats the caption unless it is set
    // again afterwards, as it is for the load command.
    const auto command = [this](const QString &text, const char *name, QStyle::StandardPixmap icon) {
        auto *action = m_bar->addAction(style()->standardIcon(icon), text);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(text);
        return action;
    };
    m_choose = command(QStringLiteral("Выбрать файл"), "dxBarButtonChooseFile", QStyle::SP_DialogOpenButton);
    m_load = command(kLoadCaption, "dxBarButtonReloadDataOU", QStyle::SP_BrowserReload);
    m_load->setToolTip(QStringLiteral("Заменить филиал"));
    // Loading stays off until a file is read and there is a branch to take it (afterOpen,
    // FindListFil).
    m_load->setEnabled(false);
    m_add = command(QStringLiteral("Добавить филиал"), "dxBarButtonAddDataOU", QStyle::SP_FileDialogNewFolder);
    // The add action stays hidden. enableAdd still records whether it would work, and addEnabled()
    // and addDataOU read that record.
    m_add->setVisible(false);
    // enableAdd is used rather than setEnabled so that m_addEnabled starts in step with the
    // action.
    enableAdd(false);
    m_close = command(QStringLiteral("Выйти"), "dxBaButtonClose", QStyle::SP_DialogCloseButton);
    connect(m_choose, &QAction::triggered, this, &TfrmLoadData::chooseFile);
    connect(m_load, &QAction::triggered, this, &TfrmLoadData::reloadDataOU);
    connect(m_add, &QAction::triggered, this, &TfrmLoadData::addDataOU);
    connect(m_close, &QAction::triggered, this, &QDialog::reject);
    layout->addWidget(m_bar);

    // The file's organisation, with the hint beneath it.
    m_fileModel = new QStandardItemModel(0, 8, this);
    // The file's row count stands next to the organisation it belongs to.
    m_fileModel->setHorizontalHeaderLabels({QStringLiteral("Наименование филиала"), QStringLiteral("Строк в файле"),
                                            QStringLiteral("ОКПО"), QStringLiteral("Адрес"),
                                            QStringLiteral("Должность"), QStringLiteral("ФИО ответственного"),
                                            QStringLiteral("Телефон"), QStringLiteral("Дата")});
    m_fileGrid = makeGrid(m_fileModel);
    m_fileGrid->setObjectName(QStringLiteral("DBGridEh_OU_FROM_XML"));
    m_fileGrid->setColumnWidth(0, 300);
    m_upper = new QWidget;
    m_upper->setObjectName(QStringLiteral("PanelTop"));
    auto *upperLayout = new QVBoxLayout(m_upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addWidget(m_fileGrid, 1);
    m_hint = new QWidget;
    m_hint->setObjectName(QStringLiteral("PanelHint"));
    auto *hintLayout = new QVBoxLayout(m_hint);
    m_hintLabel = new QLabel(QStringLiteral("Нажмите кнопку  ") + QLatin1Char('"') + kLoadCaption + QLatin1Char('"') +
                             QStringLiteral(" предварительно выбрав соответствующий филиал из списка филиалов БД."));
    m_hintLabel->setWordWrap(true);
    hintLayout->addWidget(m_hintLabel);
    upperLayout->addWidget(m_hint);

    // The database's branches.
    m_branchModel = new QStandardItemModel(0, 2, this);
    m_branchModel->setHorizontalHeaderLabels(
        {QStringLiteral("Наличие данных"), QStringLiteral("Наименование филиала")});
    m_branchGrid = makeGrid(m_branchModel);
    m_branchGrid->setObjectName(QStringLiteral("DBGridEh_OU_FROM_DB"));
    m_branchGrid->setColumnWidth(0, 120);
    m_lower = new QWidget;
    m_lower->setObjectName(QStringLiteral("PanelBottom"));
    auto *lowerLayout = new QVBoxLayout(m_lower);
    lowerLayout->setContentsMargins(0, 4, 0, 0);
    auto *title = new QLabel(QStringLiteral("Список филиалов в БД"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    lowerLayout->addWidget(title);
    lowerLayout->addWidget(m_branchGrid, 1);

    m_splitter = new QSplitter(Qt::Vertical);
    m_splitter->setObjectName(QStringLiteral("cxSplitter1"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(8);
    m_splitter->addWidget(m_upper);
    m_splitter->addWidget(m_lower);
    layout->addWidget(m_splitter, 1);
    setPanels(false, false, false, false);
}

void TfrmLoadData::setPanels(bool upper, bool hint, bool lower, bool splitter)
{
    m_upper->setVisible(upper);
    m_hint->setVisible(hint);
    m_lower->setVisible(lower);
    // The splitter re-decides its handle whenever a panel shows or hides:
    // the handle's own state comes last.
    m_splitterShown = splitter;
    // Index 1 is the handle between the upper and lower panel. It shows only when both panels do
    // and the caller asks for it.
    m_splitter->handle(1)->setVisible(splitter && upper && lower);
    // The file holds one organisation: its grid needs little room beside the list.
    if (upper && lower && !m_splitterSized) {
        m_splitterSized = true;
        m_splitter->setSizes({150, qMax(150, m_splitter->height() - 150)});
    }
}

void TfrmLoadData::enableAdd(bool enabled)
{
    m_addEnabled = enabled;
    m_add->setEnabled(enabled);
}

// A failed read leaves an empty list with a warning, never a stale one, and the grid is redrawn
// either way.
void TfrmLoadData::openBranchList()
{
    try {
        m_branches = readBranchList(m_db);
    } catch (const Error &e) {
        m_branches.clear();
        m_ui.message(kCaptionError, e.message(), MessageIcon::Warning);
    }
    showBranchList();
}

void TfrmLoadData::showBranchList()
{
    // Rows are rebuilt from m_branches in order, so grid row n is always m_branches[n]; targetId
    // and selectBranch rely on this.
    m_branchModel->removeRows(0, m_branchModel->rowCount());
    const QIcon yes = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon no = style()->standardIcon(QStyle::SP_DialogCancelButton);
    for (const BranchListEntry &b : std::as_const(m_branches)) {
        QStandardItem *has = cell(b.hasData ? QStringLiteral("Есть") : QStringLiteral("Нет"));
        has->setIcon(b.hasData ? yes : no);
        m_branchModel->appendRow({has, cell(b.name)});
    }
    // The first branch becomes current, so a load has a target without a click.
    if (!m_branches.isEmpty())
        m_branchGrid->setCurrentIndex(m_branchModel->index(0, 0));
}

int TfrmLoadData::targetId() const
{
    const int row = m_branchGrid->currentIndex().row();
    // With no current row (-1) or a row past the list, the result is 0, which reloadDataOU treats
    // as no target.
    return row >= 0 && row < m_branches.size() ? m_branches[row].id : 0;
}

bool TfrmLoadData::selectBranch(int id)
{
    // The qualification is needed because the member FindListFil would otherwise hide the
    // namespace function. A negative row means the id is not among the branches.
    const int row = zorbis::FindListFil(m_branches, id);
    if (row < 0)
        return false;
    m_branchGrid->setCurrentIndex(m_branchModel->index(row, 0));
    return true;
}

QString TfrmLoadData::fileOrganisationName() const
{
    // This is the first organisation's NAME, or empty when no file is read or the file holds no
    // organisation.
    return m_file && !m_file->organisations.isEmpty() ? m_file->organisations.first().value("NAME") : QString();
}

void TfrmLoadData::chooseFile()
{
    // The file dialog opens on vazovidav.zip in the program folder; an empty path means the user
    // cancelled.
    const QString path = m_ui.chooseFile(QStringLiteral("Выбрать файл"), QDir(m_folder.dir()).filePath(kBranchFile),
                                         QStringLiteral("Архив ZIP (vazovidav.zip)"));
    if (path.isEmpty())
        return; // cancelled
    readFile(path);
}

bool TfrmLoadData::readFile(const QString &path)
{
    // A path that is not an existing regular file, including an empty one, gets an information
    // message and leaves any earlier file in place.
    if (!QFileInfo(path).isFile()) {
        m_ui.message(kCaptionMessage, kNoFile, MessageIcon::Information);
        return false;
    }
    const QString progressText = QStringLiteral("Чтение файла филиала");
    OutputFileReader reader(OutputFileReader::Kind::Branch);
    // While reading, progress is capped at 99, so 100 appears only once the read has ended, in
    // either branch below.
    reader.setProgress([this, &progressText](int percent) { m_ui.progress(progressText, qMin(percent, 99), 100); });
    try {
        m_file = reader.readArchive(path);
        m_ui.progress(progressText, 100, 100);
    } catch (const Error &e) {
        m_ui.progress(progressText, 100, 100);
        // Whatever was read before is dropped: nothing half-read can be loaded.
        forgetFile();
        m_ui.message(kCaptionError, e.message(), MessageIcon::Warning);
        return false;
    }
    // The order matters. showFile fills the upper grid, afterOpen shows the panels and enables
    // loading when branches exist, and FindListFil then narrows this to the matching branch or
    // leaves the choice to the user.
    showFile();
    afterOpen();
    FindListFil();
    return true;
}

void TfrmLoadData::forgetFile()
{
    m_file.reset();
    m_fileModel->removeRows(0, m_fileModel->rowCount());
    m_load->setEnabled(false);
    enableAdd(false);
    setPanels(false, false, false, false);
}

void TfrmLoadData::showFile()
{
    m_fileModel->removeRows(0, m_fileModel->rowCount());
    for (const FileOrganisation &o : std::as_const(m_file->organisations)) {
        // The second column counts the file's rows that belong to this organisation's id.
        QStandardItem *rows = cell(QString::number(m_file->rowCount(o.id())));
        rows->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_fileModel->appendRow({cell(o.value("NAME")), rows, cell(o.value("OKPO")), cell(o.value("POST")),
                                cell(o.value("Responsible_Position")), cell(o.value("Responsible_Fio")),
                                cell(o.value("Responsible_Tel")), cell(o.value("Data"))});
    }
    // Row 0 becomes current; with no organisations the index is invalid and nothing is selected.
    m_fileGrid->setCurrentIndex(m_fileModel->index(0, 0));
    // Every column readable at once; a long name or address is cut rather
    // than pushing the row count out of sight.
    m_fileGrid->resizeColumnsToContents();
    for (int c = 0; c < m_fileModel->columnCount(); ++c)
        m_fileGrid->setColumnWidth(c, qMin(m_fileGrid->columnWidth(c), 280));
}

void TfrmLoadData::afterOpen()
{
    // With no branches there is nothing to replace, so loading stays off and only the lower list
    // is shown.
    const bool branches = !m_branches.isEmpty();
    m_load->setEnabled(branches);
    setPanels(branches, branches, true, branches);
}

void TfrmLoadData::FindListFil()
{
    // Adding is offered only in the no-match case at the end.
    enableAdd(false);
    if (m_branches.isEmpty()) {
        m_load->setEnabled(false);
        setPanels(false, false, false, false);
        m_ui.message(kCaptionMessage, merge::kNoBranches, MessageIcon::Warning);
        return;
    }
    // When the file's first organisation is a known branch, that branch is selected and only the
    // upper grid stays visible, since no choice is needed.
    if (selectBranch(m_file->organisations.first().id())) {
        m_load->setEnabled(true);
        setPanels(true, false, false, false);
        return;
    }
    // The user picks the branch in the lower grid.
    enableAdd(true);
    m_ui.message(kCaptionMessage, merge::kNotAmongBranches, MessageIcon::Error);
}

void TfrmLoadData::reloadDataOU()
{
    // The target is whichever row is current, matched or picked by hand. Without a file or a
    // target the command does nothing.
    const int target = targetId();
    if (!m_file || target == 0)
        return;
    // A non-zero target always comes from m_branches, so this lookup finds its row.
    const BranchListEntry &branch = m_branches[zorbis::FindListFil(m_branches, target)];
    const QString targetName = branch.name;
    const QString fileName = fileOrganisationName();
    try {
        // Whether the target already holds data changes the question's wording. Declining returns
        // before anything is written.
        const bool hasData = targetHasData(m_db, target);
        if (!m_ui.question(kCaptionMessage, merge::replaceQuestion(targetName, hasData, fileName),
                           MessageIcon::Warning))
            return;
        replaceBranch(m_db, *m_file, target, m_headId);
    } catch (const Error &e) {
        m_ui.message(kCaptionError, e.message(), MessageIcon::Error);
        return;
    }
    m_ui.message(kCaptionMessage, merge::replacedMessage(fileName), MessageIcon::Information);
    // The list is reread so that the target's data flag reflects the load. The file stays in
    // memory.
    openBranchList();
}

void TfrmLoadData::addDataOU()
{
    // m_addEnabled guards the call because the hidden action can still be triggered from code.
    if (!m_file || !m_addEnabled)
        return;
    try {
        addBranch(m_db, *m_file, m_headId);
    } catch (const Error &e) {
        m_ui.message(kCaptionError, e.message(), MessageIcon::Error);
        return;
    }
    m_ui.message(kCaptionMessage, merge::addedMessage(fileOrganisationName()), MessageIcon::Information);
    openBranchList();
    // afterOpen re-decides the panels and the load action against the reread list.
    afterOpen();
}

} // namespace zorbis
