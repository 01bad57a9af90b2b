#pragma once

#include <QLineEdit>
#include <QStyledItemDelegate>
#include <functional>

namespace zorbis {

// The editor of a value cell: a line edit whose typed characters first pass
// the grid's key filter.
class CellEditor : public QLineEdit
{
    Q_OBJECT

public:
    // Returns true when it has dealt with the key (refused, discarded or
    // inserted a changed character).
    using KeyHook = std::function<bool(QKeyEvent *, CellEditor *)>;

    explicit CellEditor(QWidget *parent = nullptr) : QLineEdit(parent) {}
    void setKeyHook(KeyHook hook) { m_hook = std::move(hook); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    KeyHook m_hook;
};

// Paints and edits the cells of a section grid: crossed-out and locked cells
// (only where the model has them), the speed-code drop-down, the number
// editor. Enter, like Tab, finishes the edit and moves to the next cell.
class CellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using KeyHook = std::function<bool(QKeyEvent *, CellEditor *, const QModelIndex &)>;

    explicit CellDelegate(QObject *parent = nullptr);
    void setKeyHook(KeyHook hook) { m_keyHook = std::move(hook); }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static bool isSpeedCodeCell(const QModelIndex &index);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    KeyHook m_keyHook;
};

} // namespace zorbis
