#pragma once

#include "form/organisation.h"

#include <QComboBox>
#include <QVector>

class QStandardItemModel;
class QTreeView;

namespace zorbis {

// One node of the chooser: an organisation of Q_INSTITUTION.
using ChooserNode = Organisation;

// The drop-down tree of organisations: head organisations as roots, their
// branches as children, always fully expanded. The edit field shows the
// chosen node's path ("Head.Branch"). The current organisation changes only
// when the user picks a node (or the program sets it), never by hovering.
class OrganisationChooser : public QComboBox
{
    Q_OBJECT

public:
    explicit OrganisationChooser(QWidget *parent = nullptr);

    // Replaces the list, keeping the current organisation when it is still listed.
    void setOrganisations(const QVector<ChooserNode> &nodes);
    const QVector<ChooserNode> &organisations() const { return m_nodes; }

    // 0 when the list is empty.
    int currentId() const { return m_currentId; }
    // The chosen node, or nullptr.
    const ChooserNode *current() const;
    // Moves to the organisation; false (and no move) when it is not listed.
    bool setCurrentId(int id);

    // The text of the edit field.
    QString pathText() const;
    // Branch lines of the tree: drawn only for more than one organisation.
    bool hasLines() const;
    QTreeView *treeView() const { return m_tree; }

    void showPopup() override;
    void hidePopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Focus entered the chooser: the owner re-reads the list.
    void entered();
    // The drop-down closed, whether or not a node was picked.
    void closedUp();
    void currentOrganisationChanged(int id);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pick(const QModelIndex &index);
    QModelIndex indexOf(int id) const;

    QStandardItemModel *m_model;
    QTreeView *m_tree;
    QVector<ChooserNode> m_nodes;
    int m_currentId = 0;
    int m_picked = 0;
    bool m_popupShown = false;
    // Where the pointer was last seen over the open list (global).
    QPoint m_pointer;
};

} // namespace zorbis
