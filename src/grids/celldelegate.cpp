/*
 * Paints and edits section-grid cells according to the model's roles. A speed-code column gets a
 * combo box whose item position is the code, stored through ValueRole. Any other cell gets a
 * CellEditor, whose keys first pass the hook set with setKeyHook(), bound to the edited cell.
 * eventFilter() turns Enter in a line editor into a commit plus EditNextItem. paint() draws
 * crossed-out and locked cells itself and draws speed-code cells as a combo box. It then adds a
 * focus frame to any focused cell.
 */
#include "grids/celldelegate.h"

#include "form/cellrules.h"
#include "form/sectionmodel.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPainter>

namespace zorbis {

namespace {

// Background of locked cells; their value is drawn right-aligned on it.
const QColor kLockedColor(192, 220, 192);

// Gives null for an index of any other model, so isSpeedCodeCell() answers false outside section
// grids.
const SectionModel *sectionModel(const QModelIndex &index) { return qobject_cast<const SectionModel *>(index.model()); }

} // namespace

// The hook sees each key before QLineEdit does; when it returns true, the line edit never handles
// that key.
void CellEditor::keyPressEvent(QKeyEvent *event)
{
    if (m_hook && m_hook(event, this))
        return;
    QLineEdit::keyPressEvent(event);
}

CellDelegate::CellDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

// True only for a valid index of a SectionModel whose column has speedCode set.
bool CellDelegate::isSpeedCodeCell(const QModelIndex &index)
{
    const SectionModel *m = sectionModel(index);
    return m && index.isValid() && m->column(index.column()).speedCode;
}

QWidget *CellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    if (isSpeedCodeCell(index)) {
        auto *combo = new QComboBox(parent);
        // Codes 0 to kSpeedCodeCount - 1 are added in order, so an item's position equals its
        // code. setEditorData() and setModelData() rely on this by using currentIndex() as the
        // code.
        for (int code = 0; code < cellrules::kSpeedCodeCount; ++code)
            combo->addItem(cellrules::speedCodeText(code), code);
        // Choosing a code in the list finishes the edit at once.
        connect(combo, &QComboBox::activated, this, [this, combo] {
            auto *self = const_cast<CellDelegate *>(this);
            emit self->commitData(combo);
            emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
        });
        return combo;
    }
    // The option argument is not needed: the number editor takes its look from the frame and
    // alignment set here.
    auto *editor = new CellEditor(parent);
    editor->setFrame(false);
    // Its menu and drops would bring text in past the key filter.
    editor->setContextMenuPolicy(Qt::NoContextMenu);
    editor->setAcceptDrops(false);
    // Copies the cell's alignment, so typed text sits where the shown value does; without that
    // role the line edit keeps its default alignment.
    const QVariant align = index.data(Qt::TextAlignmentRole);
    if (align.isValid())
        editor->setAlignment(align.value<Qt::Alignment>());
    if (m_keyHook) {
        // A persistent index keeps naming the same cell if rows move while the editor is open. The
        // hook is copied, so a later setKeyHook() does not change editors that already exist.
        const QPersistentModelIndex at(index);
        const KeyHook hook = m_keyHook;
        editor->setKeyHook([hook, at](QKeyEvent *e, CellEditor *ed) { return hook(e, ed, at); });
    }
    return editor;
}

void CellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // Clamping makes a missing or out-of-range stored value show as a real item. With N codes,
        // a stored value of N + 3 shows the last item, and a negative one shows item 0.
        combo->setCurrentIndex(
            std::clamp(index.data(SectionModel::ValueRole).toInt(), 0, cellrules::kSpeedCodeCount - 1));
        return;
    }
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(index.data(Qt::EditRole).toString());
        line->selectAll();
        // Clearing the flag after setText() makes isModified() true only once the user has typed;
        // setModelData() checks it.
        line->setModified(false);
    }
}

void CellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // The chosen position is written even when it equals the stored code.
        model->setData(index, combo->currentIndex(), SectionModel::ValueRole);
        return;
    }
    // An editor left untouched stores nothing: its text is the value
    // rounded to the edit format, and storing it would round the value.
    if (auto *line = qobject_cast<QLineEdit *>(editor); line && line->isModified())
        model->setData(index, line->text(), Qt::EditRole);
}

// Only Return and Enter in a line editor are taken here. Returning true keeps the key from both
// the editor and the base filter, whose Tab and Escape handling stays as it is. EditNextItem makes
// the view move on, as Tab does.
bool CellDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *editor = qobject_cast<QWidget *>(object);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && editor && !qobject_cast<QComboBox *>(editor)) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void CellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto state = SectionModel::CellState(index.data(SectionModel::CellStateRole).toInt());
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    // These two states bypass the base painting, so no selection colour is drawn on them; only the
    // focus frame below marks them.
    if (state == SectionModel::CellState::CrossedOut || state == SectionModel::CellState::Locked) {
        const bool crossed = state == SectionModel::CellState::CrossedOut;
        painter->save();
        painter->fillRect(option.rect, crossed ? option.palette.color(QPalette::Midlight) : kLockedColor);
        painter->setPen(Qt::black);
        painter->setFont(option.font);
        if (crossed) {
            // The X sits in a 10-pixel strip at the cell's right edge.
            painter->drawText(QRect(option.rect.right() - 10, option.rect.top(), 10, option.rect.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("X"));
        } else {
            painter->drawText(option.rect.adjusted(0, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter,
                              index.data(Qt::DisplayRole).toString());
        }
        painter->restore();
    } else if (isSpeedCodeCell(index)) {
        // The item background and selection are drawn with the text cleared; the combo box label
        // then draws the text once on top.
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, option.widget);
        // The button is always shown, so the cell reads as a list to choose from.
        QStyleOptionComboBox combo;
        combo.rect = option.rect;
        combo.state = QStyle::State_Enabled;
        combo.palette = option.palette;
        combo.currentText = text;
        combo.frame = false;
        style->drawComplexControl(QStyle::CC_ComboBox, &combo, painter, option.widget);
        style->drawControl(QStyle::CE_ComboBoxLabel, &combo, painter, option.widget);
        // The combo box drawing covers the item's selection colour, so a translucent highlight
        // (alpha 70) is laid over it.
        if (option.state & QStyle::State_Selected) {
            QColor tint = option.palette.color(QPalette::Highlight);
            tint.setAlpha(70);
            painter->fillRect(option.rect, tint);
        }
    } else {
        QStyledItemDelegate::paint(painter, option, index);
    }
    // Drawn after the content for every kind of cell, so it stays on top. The 1-pixel inset keeps
    // the 2-pixel pen inside the cell.
    if (option.state & QStyle::State_HasFocus) {
        painter->save();
        QPen pen(option.palette.color(QPalette::Highlight), 2);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        painter->restore();
    }
}

} // namespace zorbis
