#pragma once

#include <QStyledItemDelegate>
#include <QTableView>

namespace zorbis {

class BuildingModel;

// Edits the cells of the buildings grid: the yes/no and Wi-Fi columns as
// drop-down lists of code texts (their button always painted), the year
// columns as digit-only lines. The chosen code, not its text, is stored.
class BuildingDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit BuildingDelegate(BuildingModel *model, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    BuildingModel *m_model;
};

// One of the two grids of the buildings tab. Typing in a code cell, a
// double click or a click on its button opens its list at once; Enter, like Tab, moves on to the next cell.
class BuildingGrid : public QTableView
{
    Q_OBJECT

public:
    explicit BuildingGrid(BuildingModel *model, QWidget *parent = nullptr);
    using QTableView::edit;

    // Stores what an open editor holds and closes it (the grid's pending edit).
    void commitPending();
    bool isEditing() const { return state() == EditingState; }

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void moveToNextCell();
    // Opens the list of a code cell's open editor; a typed digit picks its code.
    void showList(const QModelIndex &index, QEvent *event);
};

} // namespace zorbis
