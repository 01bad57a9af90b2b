#pragma once

#include "db/userinterface.h"

#include <QTableView>

namespace zorbis {

class CellDelegate;
class CellEditor;
class GridHeader;
class SectionModel;

// The grid of a section: multi-level column titles, the descriptive columns
// frozen at the left (an overlay view over the same model and selection),
// typing through the key filter, Tab and Enter moving to the next value
// cell, and the block commands Ctrl+C, Ctrl+V, Ctrl+Z and Delete.
// UI thread only; the model outlives the view.
class GridView : public QTableView
{
    Q_OBJECT

public:
    GridView(UserInterface &ui, QWidget *parent = nullptr);
    using QTableView::edit;

    // Attaches the model once its columns are set; widths come from the
    // metadata unless the user has already set them in this session.
    void setSectionModel(SectionModel *model);
    SectionModel *sectionModel() const { return m_model; }
    int frozenColumnCount() const { return m_frozenCount; }
    QTableView *frozenView() const { return m_frozen; }

    // Writes the text of an open editor into its cell (posting it).
    void commitPendingEdit();
    // Closes an open editor without storing its text.
    void discardPendingEdit();
    // The editor of the current cell, if one is open.
    QWidget *currentEditor() const;

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

    void copySelection();
    void pasteClipboard();
    void undoLastChange();
    void clearSelectedCells();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void setupFrozen();
    void updateFrozenGeometry();
    int frozenWidth() const;
    void moveToValueCell(bool forward);
    // The key filter for a character typed into a value cell, with or
    // without an open editor; true when the key has been dealt with.
    bool typeCharacter(const QModelIndex &index, QChar ch, CellEditor *editor);
    bool editorKey(QKeyEvent *event, CellEditor *editor, const QModelIndex &index);
    void storeTypedSoFar(const QModelIndex &index, CellEditor *editor);
    void openSpeedCodeList(const QModelIndex &index, QChar typed);
    QString sessionKey() const;

    UserInterface &m_ui;
    SectionModel *m_model = nullptr;
    GridHeader *m_header = nullptr;
    CellDelegate *m_delegate = nullptr;
    QTableView *m_frozen = nullptr;
    int m_frozenCount = 0;
};

} // namespace zorbis
