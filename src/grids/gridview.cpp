/*
 * A table view for editing one section of the form. Every typed key goes through the model's key
 * rules, the cursor moves only between value cells, and block copy, paste, clear and undo are
 * offered from keys and from the context menu. setSectionModel must come first. It applies the
 * column widths kept per section for the session, finds the frozen columns, and builds a second
 * table view that lies over the grid's left edge, sharing its model and selection. The two views
 * keep column widths and vertical scrolling in step through signals, and the grid moves the
 * overlay whenever its own layout changes.
 */
#include "grids/gridview.h"

#include "form/cellrules.h"
#include "form/sectionmodel.h"
#include "grids/celldelegate.h"
#include "grids/gridheader.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QScrollBar>

namespace zorbis {

namespace {

// Column widths the user set, per section and grid, for the rest of the run.
QHash<QString, QVector<int>> &sessionWidths()
{
    // Keyed by sessionKey and held only in memory, so the widths are gone once the program exits.
    static QHash<QString, QVector<int>> widths;
    return widths;
}

// Splits clipboard text into rows of tab-separated cells: '1\t2\r\n3\t4\r\n' gives [[1,2],[3,4]].
// Rows keep whatever number of cells their line has.
QVector<QStringList> parseBlock(QString text)
{
    text.remove(QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A spreadsheet ends its last row with a line break.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QVector<QStringList> block;
    for (const QString &line : lines)
        block.append(line.split(QLatin1Char('\t')));
    return block;
}

} // namespace

GridView::GridView(UserInterface &ui, QWidget *parent) : QTableView(parent), m_ui(ui)
{
    m_header = new GridHeader(this);
    setHorizontalHeader(m_header);
    m_delegate = new CellDelegate(this);
    setItemDelegate(m_delegate);
    // The key hook lets the delegate hand each keystroke in an open editor to editorKey before the
    // editor handles it.
    m_delegate->setKeyHook(
        [this](QKeyEvent *e, CellEditor *editor, const QModelIndex &index) { return editorKey(e, editor, index); });

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A fixed row height of one font line plus 8 pixels; the frozen overlay copies this value so
    // its rows line up with the grid's.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    setSelectionBehavior(SelectItems);
    setSelectionMode(ExtendedSelection);
    // Typing is started by the key filter, never by the view on its own. A
    // click on the current cell opens nothing: the view's delayed edit would
    // swallow the keys typed during the double-click interval.
    setEditTriggers(DoubleClicked | EditKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setCornerButtonEnabled(false);

    // The block commands, also for those who reach for the mouse. The keys
    // are handled in keyPressEvent, so the actions carry them only as text.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // A tab inside the action text makes menus show the keys in the shortcut column without giving
    // the actions a real shortcut, which would compete with keyPressEvent.
    const auto addCommand = [this](const QString &text, const QString &keys, void (GridView::*slot)()) {
        auto *action = new QAction(text + QLatin1Char('\t') + keys, this);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    addCommand(QStringLiteral("Копировать"), QStringLiteral("Ctrl+C"), &GridView::copySelection);
    addCommand(QStringLiteral("Вставить"), QStringLiteral("Ctrl+V"), &GridView::pasteClipboard);
    addCommand(QStringLiteral("Очистить"), QStringLiteral("Delete"), &GridView::clearSelectedCells);
    addCommand(QStringLiteral("Отменить"), QStringLiteral("Ctrl+Z"), &GridView::undoLastChange);
}

QString GridView::sessionKey() const
{
    // Made of the section number and a flag that is 1 for an appendix grid and 0 otherwise; it is
    // empty without a model.
    return m_model ? QStringLiteral("%1/%2").arg(m_model->section()).arg(m_model->isAppendix() ? 1 : 0) : QString();
}

// Expects a non-null model and is the step that sets up the widths, the frozen area and the resize
// handling the other methods rely on.
void GridView::setSectionModel(SectionModel *model)
{
    m_model = model;
    setModel(model);
    const QVector<GridColumn> &columns = model->columns();
    const QVector<int> saved = sessionWidths().value(sessionKey());
    m_frozenCount = 0;
    for (int c = 0; c < columns.size(); ++c) {
        // A saved width wins over the column's default width; a width of 0 or less leaves the
        // view's default.
        const int width = c < saved.size() ? saved[c] : columns[c].width;
        if (width > 0)
            setColumnWidth(c, width);
        // The highest descriptive column fixes the frozen area.
        if (columns[c].kind == 1)
            m_frozenCount = c + 1;
    }
    // Widths the user has not set yet leave no title word cut.
    if (saved.isEmpty())
        m_header->widenToWords();
    // The first resize in a session copies every current width, because the stored vector does not
    // yet match the column count; later resizes change one entry. widenToWords runs before this
    // connection, so its widths are stored only once the user resizes a column.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        QVector<int> &widths = sessionWidths()[sessionKey()];
        if (widths.size() != m_model->columnCount()) {
            widths.resize(m_model->columnCount());
            for (int c = 0; c < widths.size(); ++c)
                widths[c] = columnWidth(c);
        }
        widths[logical] = size;
        // The inequality check stops this handler and the overlay header's handler from calling
        // each other without end.
        if (m_frozen && logical < m_frozenCount && m_frozen->columnWidth(logical) != size)
            m_frozen->setColumnWidth(logical, size);
        updateFrozenGeometry();
    });
    setupFrozen();
}

// Builds the overlay that keeps the descriptive columns in place while the rest of the grid
// scrolls sideways. It shares the model and the selection model, so a selection shows in both
// views. It takes no focus and opens no editor, and its scroll bars are off while its vertical
// position follows the grid.
void GridView::setupFrozen()
{
    if (m_frozenCount == 0)
        return;
    m_frozen = new QTableView(this);
    m_frozen->setObjectName(objectName() + QStringLiteral("_Frozen"));
    auto *header = new GridHeader(m_frozen);
    header->setLayoutSource(m_header);
    m_frozen->setHorizontalHeader(header);
    m_frozen->setModel(m_model);
    // A delegate of its own: a shared one would send the grid's editor
    // signals to the overlay too.
    m_frozen->setItemDelegate(new CellDelegate(m_frozen));
    m_frozen->setSelectionModel(selectionModel());
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setEditTriggers(NoEditTriggers);
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setWordWrap(false);
    m_frozen->setTextElideMode(Qt::ElideRight);
    m_frozen->verticalHeader()->hide();
    m_frozen->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollMode(ScrollPerPixel);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // Only the frozen columns stay visible in the overlay, each at the grid's width.
        m_frozen->setColumnHidden(c, c >= m_frozenCount);
        if (c < m_frozenCount)
            m_frozen->setColumnWidth(c, columnWidth(c));
    }
    // Puts the grid's viewport below the overlay, so the overlay paints on top.
    viewport()->stackUnder(m_frozen);
    // A click on a frozen cell still leaves the keys with the grid.
    m_frozen->viewport()->installEventFilter(this);

    connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (logical < m_frozenCount && columnWidth(logical) != size)
            setColumnWidth(logical, size);
    });
    // Scrolling is mirrored both ways; setValue does nothing when the value already matches, which
    // ends the round trip.
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
    m_frozen->show();
    updateFrozenGeometry();
}

int GridView::frozenWidth() const
{
    int w = 0;
    for (int c = 0; c < m_frozenCount; ++c)
        w += columnWidth(c);
    return w;
}

void GridView::updateFrozenGeometry()
{
    if (!m_frozen)
        return;
    // The overlay sits inside the frame, to the right of the vertical header when that is shown,
    // and reaches from the top of the horizontal header to the bottom of the viewport.
    const int left = (verticalHeader()->isVisible() ? verticalHeader()->width() : 0) + frameWidth();
    // Both headers take their line heights from the same titles and widths.
    if (m_frozen->horizontalHeader()->height() != horizontalHeader()->height())
        m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    m_frozen->setGeometry(left, frameWidth(), frozenWidth(), viewport()->height() + horizontalHeader()->height());
}

bool GridView::eventFilter(QObject *watched, QEvent *event)
{
    // The press is only observed, not consumed: the overlay still handles it and selects through
    // the shared selection model, while the focus moves to the grid.
    if (m_frozen && watched == m_frozen->viewport() && event->type() == QEvent::MouseButtonPress)
        setFocus(Qt::MouseFocusReason);
    return QTableView::eventFilter(watched, event);
}

void GridView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    updateFrozenGeometry();
}

// The base layout can change the header height and the viewport size, so the overlay is placed
// again afterwards.
void GridView::updateGeometries()
{
    QTableView::updateGeometries();
    updateFrozenGeometry();
}

QModelIndex GridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // For example, with a frozen width of 200 and a cell whose left edge lands at 150, the view
    // scrolls by -50, so the cell starts where the overlay ends.
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    // A cell moved to under the frozen columns is scrolled out from under them.
    if (m_frozen && cursorAction == MoveLeft && current.column() >= m_frozenCount &&
        visualRect(current).left() < frozenWidth()) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + visualRect(current).left() - frozenWidth());
    }
    return current;
}

// For a cell right of the frozen columns, the base scroll runs first and is then corrected. For
// example, with a frozen width of 200 and a cell whose left edge is at 120, 80 pixels are covered,
// so the view scrolls back by 80.
void GridView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!m_frozen || index.column() >= m_frozenCount) {
        QTableView::scrollTo(index, hint);
        // The base class counts a cell at the left edge as visible even
        // when the frozen columns cover it.
        const int hidden = frozenWidth() - visualRect(index).left();
        if (m_frozen && index.isValid() && hidden > 0)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
        return;
    }
    // A frozen cell never needs a sideways scroll; only bring its row in.
    const int first = columnAt(frozenWidth() + 1);
    if (first >= 0)
        QTableView::scrollTo(model()->index(index.row(), first), hint);
}

QWidget *GridView::currentEditor() const
{
    // Returns null unless an editor is open; the open editor is the current cell's index widget.
    if (state() != EditingState)
        return nullptr;
    return indexWidget(currentIndex());
}

void GridView::commitPendingEdit()
{
    if (QWidget *editor = currentEditor()) {
        commitData(editor);
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void GridView::discardPendingEdit()
{
    if (QWidget *editor = currentEditor())
        QTableView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

// The editor is always closed with NoHint, so the base class never moves by its own rules. Tab and
// Backtab out of an editor go to the next or previous value cell instead.
void GridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (hint == QAbstractItemDelegate::EditNextItem)
        moveToValueCell(true);
    else if (hint == QAbstractItemDelegate::EditPreviousItem)
        moveToValueCell(false);
}

// Walks the cells in reading order, wrapping to the next or previous row, until it reaches a value
// column. It stops without moving at either end of the grid, or after columns*2+2 steps. For
// example, with five columns and values in 3 and 4, going forward from (0,4) passes (1,0), (1,1)
// and (1,2), then stops at (1,3).
void GridView::moveToValueCell(bool forward)
{
    if (!m_model || m_model->rowCount() == 0)
        return;
    const QModelIndex current = currentIndex();
    int row = current.isValid() ? current.row() : 0;
    int col = current.isValid() ? current.column() : -1;
    const int columns = m_model->columnCount();
    for (int step = 0; step < columns * 2 + 2; ++step) {
        col += forward ? 1 : -1;
        if (col >= columns) {
            if (row + 1 >= m_model->rowCount())
                return;
            ++row;
            col = 0;
        } else if (col < 0) {
            if (row == 0)
                return;
            --row;
            col = columns - 1;
        }
        if (m_model->column(col).isValue()) {
            setCurrentIndex(m_model->index(row, col));
            return;
        }
    }
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    if (!m_model) {
        QTableView::keyPressEvent(event);
        return;
    }
    // Copy, paste and undo are caught before the edit-state check, so they reach the block
    // commands whenever the view itself receives them.
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteClipboard();
        return;
    }
    if (event->matches(QKeySequence::Undo)) {
        undoLastChange();
        return;
    }
    // Outside an edit, Return, Enter and Tab move to the next value cell and Backtab to the
    // previous one, instead of the base class's plain cell moves.
    if (state() != EditingState) {
        switch (event->key()) {
        case Qt::Key_Delete: clearSelectedCells(); return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab: moveToValueCell(true); return;
        case Qt::Key_Backtab: moveToValueCell(false); return;
        default: break;
        }
        const QString text = event->text();
        // A printable key without Ctrl, Alt or Meta starts an edit through the model's key rules;
        // a key with Shift still counts as typing.
        const bool typed = !text.isEmpty() && text[0].isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (typed) {
            const QModelIndex index = currentIndex();
            // A descriptive, crossed-out or locked cell takes no key.
            if (!index.isValid() || !m_model->isEditable(index))
                return;
            if (CellDelegate::isSpeedCodeCell(index))
                openSpeedCodeList(index, text[0]);
            else
                typeCharacter(index, text[0], nullptr);
            return;
        }
    }
    // All other keys, such as arrows and paging, and any key during an edit get the base class's
    // handling.
    QTableView::keyPressEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent *event)
{
    // The cell under the pointer is taken before the base handler runs, so the test below uses the
    // cell the button was released on.
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    QTableView::mouseReleaseEvent(event);
    // A click on a code cell's button opens its list, as in every grid.
    if (!m_model || event->button() != Qt::LeftButton || event->modifiers() != Qt::NoModifier || !index.isValid() ||
        index != currentIndex() || !CellDelegate::isSpeedCodeCell(index) || !m_model->isEditable(index) ||
        state() == EditingState)
        return;
    QStyleOptionComboBox combo;
    combo.initFrom(this);
    combo.rect = visualRect(index);
    combo.frame = false;
    // The arrow's rectangle comes from the style's combo box metrics laid over the cell's
    // rectangle; a release at or right of the arrow's left edge opens the list.
    const QRect button = style()->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxArrow, this);
    if (at.x() >= button.left())
        openSpeedCodeList(index, QChar());
}

bool GridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!QTableView::edit(index, trigger, event))
        return false;
    // A double click on a code cell opens its list too.
    if (trigger == DoubleClicked && CellDelegate::isSpeedCodeCell(index))
        if (auto *combo = qobject_cast<QComboBox *>(indexWidget(index)))
            QTimer::singleShot(0, combo, [combo] { combo->showPopup(); });
    return true;
}

// Opens the cell's editor and, when it is a combo box, preselects the item whose index is the
// typed digit; a null or non-digit QChar gives -1 and keeps the current item.
void GridView::openSpeedCodeList(const QModelIndex &index, QChar typed)
{
    edit(index);
    auto *combo = qobject_cast<QComboBox *>(currentEditor());
    if (!combo)
        return;
    const int code = typed.digitValue();
    if (code >= 0 && code < cellrules::kSpeedCodeCount)
        combo->setCurrentIndex(code);
    combo->showPopup();
}

// Always returns true, which tells the delegate the key was handled, whether it was stored,
// refused with a beep or silently dropped. The model's verdict comes before any change to the
// editor.
bool GridView::typeCharacter(const QModelIndex &index, QChar ch, CellEditor *editor)
{
    ch = cellrules::normaliseKey(ch);
    // In a coded row every keystroke stores what has been typed so far, so
    // the column-3 test below sees the current answer.
    if (editor)
        storeTypedSoFar(index, editor);
    switch (m_model->checkKey(index.row(), ch)) {
    case cellrules::KeyVerdict::Refuse: m_ui.beep(); return true;
    case cellrules::KeyVerdict::Discard: return true;
    case cellrules::KeyVerdict::Accept: break;
    }
    // Without an open editor, one is opened for this cell; if that gives no CellEditor, the
    // character is dropped.
    if (!editor) {
        edit(index);
        editor = qobject_cast<CellEditor *>(currentEditor());
        if (!editor)
            return true;
        // The first typed character replaces the cell's text.
        editor->setText(QString(ch));
    } else {
        editor->insert(QString(ch));
    }
    // Marks the text as changed, so storeTypedSoFar stores it on the next key.
    editor->setModified(true);
    return true;
}

void GridView::storeTypedSoFar(const QModelIndex &index, CellEditor *editor)
{
    // Stores only for a modified editor in a coded row; the stored text does not yet include the
    // key being handled.
    if (!editor->isModified() || !cellrules::isCodedRow(m_model->section(), m_model->rowNumber(index.row())))
        return;
    // Storing refreshes the open editor with the stored value, all of it
    // selected; the edit goes on with the text and cursor as they were.
    const QString typed = editor->text();
    const int cursor = editor->cursorPosition();
    m_model->storeText(index, typed);
    if (editor->text() != typed || editor->hasSelectedText()) {
        editor->setText(typed);
        editor->setCursorPosition(cursor);
    }
    // Marked modified again, so the following keystroke stores as well.
    editor->setModified(true);
}

// Returns true when the key was handled here, and false to let the editor process it normally.
bool GridView::editorKey(QKeyEvent *event, CellEditor *editor, const QModelIndex &index)
{
    if (!m_model || !index.isValid())
        return false;
    // A pasted text goes through the key filter character by character, so
    // no sign, exponent or forbidden comma gets in through the clipboard.
    if (event->matches(QKeySequence::Paste)) {
        // Only the first line of the clipboard is used, with the spaces around it removed.
        const QString text = QApplication::clipboard()->text().section(QLatin1Char('\n'), 0, 0).trimmed();
        for (const QChar ch : text)
            typeCharacter(index, ch, editor);
        return true;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (event->key() == Qt::Key_Backspace) {
        // The text as it is before the deletion is stored, then the editor deletes the character
        // itself.
        storeTypedSoFar(index, editor);
        return false;
    }
    const QString text = event->text();
    if (text.isEmpty() || !text[0].isPrint())
        return false;
    return typeCharacter(index, text[0], editor);
}

// Copies the bounding rectangle of the selection, or of the current cell alone, as tab- and
// newline-separated text, with no line break at the end. Cells inside the rectangle that are not
// selected come out empty: selecting (2,3) and (4,5) gives a 3 by 3 block with only two corners
// filled.
void GridView::copySelection()
{
    if (!m_model)
        return;
    QModelIndexList indexes = selectionModel()->selectedIndexes();
    if (indexes.isEmpty() && currentIndex().isValid())
        indexes << currentIndex();
    if (indexes.isEmpty())
        return;
    int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;
    for (const QModelIndex &i : indexes) {
        top = std::min(top, i.row());
        bottom = std::max(bottom, i.row());
        left = std::min(left, i.column());
        right = std::max(right, i.column());
    }
    QVector<QStringList> block(bottom - top + 1, QStringList(right - left + 1, QString()));
    for (const QModelIndex &i : indexes)
        block[i.row() - top][i.column() - left] = m_model->displayText(i.row(), i.column());
    QStringList lines;
    for (const QStringList &cells : block)
        lines << cells.join(QLatin1Char('\t'));
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void GridView::pasteClipboard()
{
    if (!m_model || !m_model->isLoaded())
        return;
    // The open edit is committed first, so closing that editor later cannot write its text over
    // the pasted values.
    commitPendingEdit();
    const QModelIndex start = currentIndex();
    const QString text = QApplication::clipboard()->text();
    // The current cell becomes the block's top-left corner; with no current cell or no text,
    // nothing is pasted.
    if (!start.isValid() || text.isEmpty())
        return;
    const SectionModel::PasteResult r = m_model->paste(start, parseBlock(text));
    // Only a paste that succeeded with some cells skipped is reported. The message gives the
    // stored count, the skipped count, and the counts of protected cells and invalid values, plus
    // the cells outside the table when there are any.
    if (r.failed || r.skipped() == 0)
        return;
    QString reasons =
        QStringLiteral("защищённые ячейки: %1; недопустимые значения: %2").arg(r.protectedCells).arg(r.invalid);
    if (r.outside > 0)
        reasons += QStringLiteral("; за пределами таблицы: %1").arg(r.outside);
    m_ui.message(
        cellrules::kInfoCaption,
        QStringLiteral("Вставлено значений: %1. Пропущено ячеек: %2 (%3).").arg(r.stored).arg(r.skipped()).arg(reasons),
        MessageIcon::Information);
}

void GridView::undoLastChange()
{
    if (!m_model)
        return;
    // An open edit is committed first, so the model's undo runs on the stored state.
    commitPendingEdit();
    m_model->undo();
}

void GridView::clearSelectedCells()
{
    if (!m_model)
        return;
    // With no selection and no current cell, an empty list is passed to the model.
    QModelIndexList indexes = selectionModel()->selectedIndexes();
    if (indexes.isEmpty() && currentIndex().isValid())
        indexes << currentIndex();
    m_model->clearCells(indexes);
}

} // namespace zorbis
