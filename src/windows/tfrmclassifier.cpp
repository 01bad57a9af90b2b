/*
 * Lists the dictionary buildings still open to one row group and adds the chosen one.
 * availableBuildings fills a ClassifierModel, whose hidden KOD and visible NAME columns come from
 * a RecordSet. Add, a double click or Enter-free clicks call addCurrent, which passes the current
 * row's ID_DIC to addBuilding, emits buildingAdded and then refresh re-reads the list. Sorting
 * lives in the model as an ORDER-style string that is re-applied to every new RecordSet, so a
 * refresh keeps the user's order. Ctrl+F asks for text and find walks the names cyclically.
 */
#include "windows/tfrmclassifier.h"

#include "db/error.h"
#include "db/recordset.h"
#include "form/buildingclassifier.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace zorbis {

namespace {

// Caption and name-column title: row group 2 uses kDormitories, every other value uses kTeaching.
const QString kTeaching = QStringLiteral("Учебно-лабораторные здания (корпуса)");
const QString kDormitories = QStringLiteral("Общежития");

} // namespace

// The classifier list: the codes and names of the buildings still to add.
class ClassifierModel : public QAbstractTableModel
{
public:
    enum Column { Kod, Name, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // Replaces the whole list; views drop their selection and current index in the reset, which is
    // why refresh saves the row first.
    void setRecords(RecordSet rs)
    {
        beginResetModel();
        m_rs = std::move(rs);
        // Re-applies the last chosen sort, so re-reading after an add does not fall back to the
        // record set's own order.
        if (!m_sort.isEmpty())
            m_rs.setSort(m_sort);
        endResetModel();
    }
    const RecordSet &records() const { return m_rs; }

    void setNameTitle(const QString &title)
    {
        m_nameTitle = title;
        emit headerDataChanged(Qt::Horizontal, Name, Name);
    }

    // Both columns start marked ascending, so the first click sorts descending.
    Qt::SortOrder toggleSort(int column)
    {
        m_descending[column] = !m_descending[column];
        // The sort text names the column's field and direction; the first click on Name gives
        // "[NAME] DESC", the second "[NAME] ASC". Each column keeps its own flag, so switching
        // columns does not reset the other.
        m_sort = QStringLiteral("[%1] %2").arg(column == Kod ? QStringLiteral("KOD") : QStringLiteral("NAME"),
                                               m_descending[column] ? QStringLiteral("DESC") : QStringLiteral("ASC"));
        beginResetModel();
        m_rs.setSort(m_sort);
        endResetModel();
        return m_descending[column] ? Qt::DescendingOrder : Qt::AscendingOrder;
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rs.count(); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The tooltip carries the same text as the cell, so a long name cut off by the row height
        // can still be read.
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
            return {};
        return m_rs.valueAt(index.row(), index.column() == Kod ? QStringLiteral("KOD") : QStringLiteral("NAME"));
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::DisplayRole) {
            // Blank row titles: the vertical header is fixed to 12 pixels and shows no numbers.
            if (orientation == Qt::Vertical)
                return QString();
            return section == Kod ? QStringLiteral("Код") : m_nameTitle;
        }
        if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal)
            return int(Qt::AlignCenter);
        return {};
    }

private:
    RecordSet m_rs;
    QString m_nameTitle;
    QString m_sort;
    // Indexed by Column; false means the column is taken as ascending.
    bool m_descending[ColumnCount] = {false, false};
};

TfrmClassifier::TfrmClassifier(Database &db, int formId, int orgId, int row, UserInterface &ui, QWidget *parent)
    : QDialog(parent), m_db(db), m_formId(formId), m_org(orgId), m_row(row), m_ui(ui),
      m_model(new ClassifierModel(this))
{
    createLayout();
    refresh();
}

TfrmClassifier::~TfrmClassifier() = default;

void TfrmClassifier::createLayout()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(478, 371);

    m_grid = new QTableView(this);
    m_grid->setModel(m_model);
    // The list is read-only; a double click adds instead of editing.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setWordWrap(true);
    // The selection stays visible when the buttons have the focus.
    QPalette pal = m_grid->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    m_grid->setPalette(pal);
    m_grid->verticalHeader()->setFixedWidth(12);
    // Long names wrap; each row takes the height its name needs at the
    // column's present width.
    connect(m_model, &QAbstractItemModel::modelReset, m_grid, &QTableView::resizeRowsToContents);
    m_grid->horizontalHeader()->setSectionResizeMode(ClassifierModel::Name, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setSortIndicatorShown(true);
    m_grid->horizontalHeader()->setSortIndicator(ClassifierModel::Name, Qt::AscendingOrder);
    // KOD stays in the model for sorting and lookups but is not shown, so in practice only the
    // Name title is clicked.
    m_grid->setColumnHidden(ClassifierModel::Kod, true);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmClassifier::sortByColumn);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { addCurrent(); });

    auto *bottom = new QWidget(this);
    bottom->setFixedHeight(54);
    auto *hint = new QLabel(QStringLiteral("Для поиска записи в таблице нажмите [Ctrl]+[F] "), bottom);
    m_add = new QPushButton(QStringLiteral("Добавить"), bottom);
    m_close = new QPushButton(QStringLiteral("Закрыть"), bottom);
    m_add->setFixedSize(125, 35);
    m_close->setFixedSize(125, 35);
    // Without auto-default, Enter in the dialog does not press Add or Close.
    m_add->setAutoDefault(false);
    m_close->setAutoDefault(false);
    auto *row = new QHBoxLayout(bottom);
    row->addWidget(hint, 1);
    row->addWidget(m_add);
    row->addWidget(m_close);
    connect(m_add, &QPushButton::clicked, this, [this] { addCurrent(); });
    // Closing accepts rather than rejects.
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_grid, 1);
    layout->addWidget(bottom);

    auto *findKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(findKey, &QShortcut::activated, this, &TfrmClassifier::askFind);
}

void TfrmClassifier::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The name column has its new width only once the layout has run.
    QTimer::singleShot(0, m_grid, &QTableView::resizeRowsToContents);
}

void TfrmClassifier::refresh()
{
    // The current row before the reset; -1 with no current row becomes 0.
    const int keep = std::max(0, m_grid->currentIndex().row());
    try {
        // On a database error the list is left empty and the message shown; the caption is set
        // either way.
        m_model->setRecords(availableBuildings(m_db, m_formId, m_org, m_row));
    } catch (const Error &e) {
        m_model->setRecords(RecordSet());
        m_ui.message(QStringLiteral("Ошибка"), e.message(), MessageIcon::Warning);
    }
    const QString title = m_row == 2 ? kDormitories : kTeaching;
    setWindowTitle(title);
    m_model->setNameTitle(title);
    // Stay near the building just added, so the next one is a click away.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(std::min(keep, m_model->rowCount() - 1), ClassifierModel::Name));
}

bool TfrmClassifier::addCurrent()
{
    // An empty list has nothing to add, so the window closes itself.
    if (m_model->rowCount() == 0) {
        accept();
        return false;
    }
    const int at = std::max(0, m_grid->currentIndex().row());
    const int dic = m_model->records().valueAt(at, QStringLiteral("ID_DIC")).toInt();
    try {
        // On failure nothing is emitted and the list is not re-read, so the same row stays
        // current.
        addBuilding(m_db, m_formId, m_org, m_row, dic);
    } catch (const Error &e) {
        m_ui.message(QStringLiteral("Ошибка"), e.message(), MessageIcon::Warning);
        return false;
    }
    emit buildingAdded(dic);
    refresh();
    return true;
}

void TfrmClassifier::sortByColumn(int column)
{
    // Guards against header indices beyond the model's two columns.
    if (column < 0 || column >= ClassifierModel::ColumnCount)
        return;
    const Qt::SortOrder order = m_model->toggleSort(column);
    m_grid->horizontalHeader()->setSortIndicator(column, order);
    // After a re-sort the first row becomes current.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, ClassifierModel::Name));
}

bool TfrmClassifier::find(const QString &text)
{
    m_lastFind = text;
    const int n = m_model->rowCount();
    if (text.isEmpty() || n == 0)
        return false;
    // With no current row this is -1, so the search begins at row 0.
    const int from = m_grid->currentIndex().row();
    // Tries each row once, the current one last: with n = 5 and from = 3 it checks rows 4, 0, 1, 2
    // and 3.
    for (int step = 1; step <= n; ++step) {
        const int r = (from + step) % n;
        if (m_model->records().valueAt(r, QStringLiteral("NAME")).toString().contains(text, Qt::CaseInsensitive)) {
            m_grid->setCurrentIndex(m_model->index(r, ClassifierModel::Name));
            m_grid->scrollTo(m_grid->currentIndex());
            return true;
        }
    }
    m_ui.beep();
    return false;
}

void TfrmClassifier::askFind()
{
    bool ok = false;
    // The last searched text is offered again, so repeated Ctrl+F and Enter steps to the next
    // match.
    const QString text = QInputDialog::getText(this, QStringLiteral("Поиск"), QStringLiteral("Найти:"),
                                               QLineEdit::Normal, m_lastFind, &ok);
    if (ok)
        find(text);
}

} // namespace zorbis
