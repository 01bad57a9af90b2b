#include "windows/organisationchooser.h"

#include "windows/standardicon.h"

#include <QCursor>
#include <QEvent>
#include <QFocusEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStyle>
#include <QStylePainter>
#include <QTreeView>

namespace zorbis {

namespace {

constexpr int kIdRole = Qt::UserRole + 1;

QIcon nodeIcon(int image) { return standardIcon(image == 0 ? QStyle::SP_ComputerIcon : QStyle::SP_DirIcon); }

} // namespace

OrganisationChooser::OrganisationChooser(QWidget *parent)
    : QComboBox(parent), m_model(new QStandardItemModel(this)), m_tree(new QTreeView)
{
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Always fully open: nodes cannot be folded away.
    m_tree->setItemsExpandable(false);
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setUniformRowHeights(true);
    setModel(m_model);
    setView(m_tree);
    setMaxVisibleItems(10);
    setFocusPolicy(Qt::StrongFocus);
    // The tree's own clicks and keys tell a pick from a mere closing.
    m_tree->viewport()->installEventFilter(this);
    m_tree->installEventFilter(this);
    m_tree->window()->installEventFilter(this);
}

void OrganisationChooser::setOrganisations(const QVector<ChooserNode> &nodes)
{
    m_nodes = nodes;
    m_model->clear();

    QHash<int, int> position; // id -> index in m_nodes
    for (int i = 0; i < m_nodes.size(); ++i)
        position.insert(m_nodes[i].id, i);
    auto isRoot = [&](const ChooserNode &n) {
        // A head organisation, or one whose head is not listed (a branch copy's own).
        return n.id == n.parentId || !position.contains(n.parentId);
    };

    QHash<int, QStandardItem *> roots;
    for (const ChooserNode &n : m_nodes) {
        if (!isRoot(n))
            continue;
        auto *item = new QStandardItem(nodeIcon(n.image), n.name);
        item->setData(n.id, kIdRole);
        item->setEditable(false);
        m_model->appendRow(item);
        roots.insert(n.id, item);
    }
    for (const ChooserNode &n : m_nodes) {
        if (isRoot(n))
            continue;
        auto *item = new QStandardItem(nodeIcon(n.image), n.name);
        item->setData(n.id, kIdRole);
        item->setEditable(false);
        if (QStandardItem *parentItem = roots.value(n.parentId))
            parentItem->appendRow(item);
        else // the head is itself a branch: shown as a root of its own
            m_model->appendRow(item);
    }
    m_tree->setRootIsDecorated(hasLines());
    m_tree->expandAll();

    if (!position.contains(m_currentId)) {
        const int first = m_nodes.isEmpty() ? 0 : m_nodes.first().id;
        if (first != m_currentId) {
            m_currentId = first;
            emit currentOrganisationChanged(m_currentId);
        }
    }
    update();
}

const ChooserNode *OrganisationChooser::current() const
{
    for (const ChooserNode &n : m_nodes)
        if (n.id == m_currentId)
            return &n;
    return nullptr;
}

bool OrganisationChooser::setCurrentId(int id)
{
    if (!indexOf(id).isValid())
        return false;
    if (id != m_currentId) {
        m_currentId = id;
        update();
        emit currentOrganisationChanged(id);
    }
    return true;
}

QModelIndex OrganisationChooser::indexOf(int id) const
{
    const QModelIndexList found =
        m_model->match(m_model->index(0, 0), kIdRole, id, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.first();
}

QString OrganisationChooser::pathText() const
{
    QStringList names;
    for (QModelIndex i = indexOf(m_currentId); i.isValid(); i = i.parent())
        names.prepend(i.data(Qt::DisplayRole).toString());
    return names.join(QLatin1Char('.'));
}

bool OrganisationChooser::hasLines() const { return m_nodes.size() > 1; }

void OrganisationChooser::showPopup()
{
    m_tree->expandAll();
    const QModelIndex at = indexOf(m_currentId);
    m_picked = 0;
    m_popupShown = true;
    m_pointer = QCursor::pos();
    // Ahead of the drop-down's own filters, which close it on Enter before
    // the pick is seen.
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);
    QComboBox::showPopup();
    if (at.isValid()) {
        m_tree->setCurrentIndex(at);
        m_tree->scrollTo(at);
    }
}

void OrganisationChooser::hidePopup() { QComboBox::hidePopup(); }

void OrganisationChooser::pick(const QModelIndex &index)
{
    if (index.isValid())
        m_picked = index.data(kIdRole).toInt();
}

bool OrganisationChooser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree->viewport() && event->type() == QEvent::MouseMove) {
        // The list follows the pointer only when it really moves: the moves
        // the system repeats while the pointer rests over the list would
        // otherwise take back every step made with the keys.
        const QPoint at = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        if (at == m_pointer)
            return true;
        m_pointer = at;
    }
    if (watched == m_tree->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *me = static_cast<QMouseEvent *>(event);
        pick(m_tree->indexAt(me->position().toPoint()));
    } else if (watched == m_tree && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        // The drop-down picks on the shortcut check that comes before the key.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select)
            pick(m_tree->currentIndex());
    } else if (watched == m_tree->window() && event->type() == QEvent::Hide && m_popupShown) {
        // However the drop-down closed (pick, Escape, a click elsewhere).
        m_popupShown = false;
        const int picked = m_picked;
        m_picked = 0;
        if (picked != 0)
            setCurrentId(picked);
        update();
        emit closedUp();
    }
    return QComboBox::eventFilter(watched, event);
}

void OrganisationChooser::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    // Coming back from the own drop-down is not entering the chooser.
    if (event->reason() != Qt::PopupFocusReason)
        emit entered();
}

void OrganisationChooser::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = pathText();
    const ChooserNode *node = current();
    option.currentIcon = node ? nodeIcon(node->image) : QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void OrganisationChooser::keyPressEvent(QKeyEvent *event)
{
    // Stepping through the closed list would skip the branches and the tab
    // reload; the keys open the tree instead.
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: showPopup(); return;
    default: break;
    }
    if (!event->text().isEmpty() && event->text().at(0).isPrint() && event->key() != Qt::Key_Space)
        return; // no search by typing: it would move the plain combo index only
    QComboBox::keyPressEvent(event);
}

void OrganisationChooser::wheelEvent(QWheelEvent *event) { event->ignore(); }

QSize OrganisationChooser::sizeHint() const
{
    const QSize base = QComboBox::minimumSizeHint();
    return {200, base.height()};
}

QSize OrganisationChooser::minimumSizeHint() const { return sizeHint(); }

} // namespace zorbis
