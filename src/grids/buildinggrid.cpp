#include "grids/buildinggrid.h"

#include "form/buildingmodel.h"
#include "grids/gridheader.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace zorbis {

namespace {

bool isCodeColumn(int column)
{
    const auto k = BuildingModel::kind(column);
    return k == BuildingModel::Kind::YesNo || k == BuildingModel::Kind::WiFi;
}

// Width of the drop-down button painted in a code cell.
int buttonWidth(const QStyleOptionViewItem &option) { return std::min(option.rect.height(), 18); }

} // namespace

BuildingDelegate::BuildingDelegate(BuildingModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model)
{}

QWidget *BuildingDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    if (isCodeColumn(index.column())) {
        auto *combo = new QComboBox(parent);
        for (const BuildingCode &c : BuildingModel::codes(index.column(), m_model->rowGroup()))
            combo->addItem(c.text, c.code);
        // The long Wi-Fi texts need more room than the cell.
        combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 24);
        connect(combo, &QComboBox::activated, this, [this, combo] {
            auto *self = const_cast<BuildingDelegate *>(this);
            emit self->commitData(combo);
            emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
        });
        return combo;
    }
    if (BuildingModel::kind(index.column()) == BuildingModel::Kind::Year) {
        auto *line = new QLineEdit(parent);
        line->setFrame(false);
        line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), line));
        return line;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void BuildingDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant v = index.data(Qt::EditRole);
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        combo->setCurrentIndex(combo->findData(v.toInt()));
        return;
    }
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(QString::number(v.toLongLong()));
        line->selectAll();
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void BuildingDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        if (combo->currentIndex() >= 0 && combo->currentData().toInt() != index.data(Qt::EditRole).toInt())
            model->setData(index, combo->currentData().toInt());
        return;
    }
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // An unchanged cell is not stored again (nor checked again).
        if (line->text() != QString::number(index.data(Qt::EditRole).toLongLong()))
            model->setData(index, line->text());
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void BuildingDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!isCodeColumn(index.column())) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // A code cell always shows its drop-down button beside the text.
    const int w = buttonWidth(option);
    QStyleOptionViewItem text(option);
    text.rect.setRight(option.rect.right() - w);
    QStyledItemDelegate::paint(painter, text, index);

    QStyleOptionButton button;
    button.rect = QRect(option.rect.right() - w + 1, option.rect.top(), w, option.rect.height());
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    button.palette = option.palette;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButtonBevel, &button, painter, widget);
    QStyleOption arrow;
    arrow.rect = button.rect.adjusted(3, 3, -3, -3);
    arrow.state = QStyle::State_Enabled;
    arrow.palette = option.palette;
    style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, widget);
}

BuildingGrid::BuildingGrid(BuildingModel *model, QWidget *parent) : QTableView(parent)
{
    setHorizontalHeader(new GridHeader(this));
    setModel(model);
    setItemDelegate(new BuildingDelegate(model, this));
    // No edit on a click on the current cell: the view's delayed edit would
    // swallow the keys typed during the double-click interval.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(true);
    // One line per building; the long code texts show whole in their hints.
    setWordWrap(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The row indicator: a narrow strip with no numbers.
    verticalHeader()->setVisible(true);
    verticalHeader()->setFixedWidth(12);

    static const int widths[BuildingModel::ColumnCount] = {132, 47, 100, 100, 100, 100, 150, 150};
    for (int c = 0; c < BuildingModel::ColumnCount; ++c)
        setColumnWidth(c, widths[c]);
    static_cast<GridHeader *>(horizontalHeader())->widenToWords();
    // A code cell shows "не выбрано" and the yes/no texts whole beside its
    // button; the long Wi-Fi texts show in the list and its hints.
    for (int c = 0; c < BuildingModel::ColumnCount; ++c) {
        if (!isCodeColumn(c))
            continue;
        int text = 0;
        for (const BuildingCode &code : BuildingModel::codes(c, model->rowGroup()))
            if (code.code == 0 || BuildingModel::kind(c) == BuildingModel::Kind::YesNo)
                text = std::max(text, fontMetrics().horizontalAdvance(code.text));
        const int needed = text + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 18 + 8;
        if (columnWidth(c) < needed)
            setColumnWidth(c, needed);
    }
}

void BuildingGrid::commitPending()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool BuildingGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!QTableView::edit(index, trigger, event))
        return false;
    if ((trigger != AnyKeyPressed && trigger != DoubleClicked) || !isCodeColumn(index.column()))
        return true;
    showList(index, event);
    return true;
}

void BuildingGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    QTableView::mouseReleaseEvent(event);
    // A click on a code cell's button opens its list, as in every grid.
    if (event->button() != Qt::LeftButton || event->modifiers() != Qt::NoModifier || !index.isValid() ||
        index != currentIndex() || !isCodeColumn(index.column()) || state() == EditingState)
        return;
    const QRect cell = visualRect(index);
    if (at.x() <= cell.right() - std::min(cell.height(), 18))
        return;
    if (QTableView::edit(index, EditKeyPressed, nullptr))
        showList(index, nullptr);
}

void BuildingGrid::showList(const QModelIndex &index, QEvent *event)
{
    auto *combo = qobject_cast<QComboBox *>(indexWidget(index));
    if (!combo)
        return;
    // A typed digit picks its code; the list opens by itself either way.
    if (event && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        bool ok = false;
        const int code = typed.toInt(&ok);
        if (ok) {
            const int at = combo->findData(code);
            if (at >= 0)
                combo->setCurrentIndex(at);
        }
    }
    QTimer::singleShot(0, combo, [combo] { combo->showPopup(); });
}

void BuildingGrid::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        moveToNextCell();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void BuildingGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // Enter in an editor submits through the delegate; like Tab it then goes
    // on to the next cell. The view closes editors itself with the same hint
    // when the user picks a cell in another row, and that cell is where the
    // user means to be.
    if (hint == QAbstractItemDelegate::SubmitModelCache && sender() == itemDelegate())
        moveToNextCell();
}

void BuildingGrid::moveToNextCell()
{
    const QModelIndex next = moveCursor(MoveNext, Qt::NoModifier);
    if (next.isValid())
        setCurrentIndex(next);
}

} // namespace zorbis
