/*
 * Shows a modal tree of folders over the whole file system and hands the chosen folder to the
 * caller's Work callback. The dialog starts on the default folder, creating it first, or on the
 * home folder. It keeps the current folder expanded and centred, with its path in the title. OK
 * runs Work on the selected path: the dialog closes only when Work returns true, and a thrown
 * Error is shown while the dialog stays open.
 */
#include "windows/tfrmshelltview.h"

#include "db/error.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace zorbis {

namespace {

// Icons and types by kind alone. The default provider reads a file's first
// bytes to tell its type, and reading some files under /proc blocks for ever.
class FolderIcons : public QAbstractFileIconProvider
{
public:
    // Made once, on the UI thread; the model may ask from its own thread.
    FolderIcons()
        : m_drive(QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon)),
          m_folder(QApplication::style()->standardIcon(QStyle::SP_DirIcon)),
          m_file(QApplication::style()->standardIcon(QStyle::SP_FileIcon))
    {}
    // The drive icon goes to Drive only; every other kind gets the folder icon.
    QIcon icon(IconType type) const override { return type == Drive ? m_drive : m_folder; }
    QIcon icon(const QFileInfo &info) const override
    {
        // Roots show as drives, folders as folders and anything else as a plain file, judged from
        // QFileInfo alone.
        return info.isRoot() ? m_drive : info.isDir() ? m_folder : m_file;
    }
    // Asked for every entry the model reads; the default sniffs contents too.
    QString type(const QFileInfo &info) const override
    {
        return info.isDir() ? QStringLiteral("Папка") : QStringLiteral("Файл");
    }

private:
    QIcon m_drive;
    QIcon m_folder;
    QIcon m_file;
};

} // namespace

TfrmShellTView::TfrmShellTView(const QString &defaultFolder, UserInterface &ui, Work work, QWidget *parent)
    : QDialog(parent), m_ui(ui), m_work(std::move(work))
{
    setObjectName(QStringLiteral("TfrmShellTView"));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose, false); // owned by the command that opened it

    m_model = new QFileSystemModel(this);
    // Only directories and drives are listed, without "." and "..", so every selectable entry is a
    // folder.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setReadOnly(true);
    static FolderIcons icons; // outlives every model that uses it
    m_model->setIconProvider(&icons);
    m_model->setRootPath(QStringLiteral("/"));

    m_tree = new QTreeView;
    m_tree->setObjectName(QStringLiteral("cxShellTreeView1"));
    m_tree->setModel(m_model);
    // Every column after the name is hidden, leaving a plain tree of names.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);
    m_tree->setHeaderHidden(true);
    m_tree->setContextMenuPolicy(Qt::NoContextMenu);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setAnimated(false);

    m_home = new QPushButton(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Домашняя папка"));
    m_home->setObjectName(QStringLiteral("btnHome"));
    m_home->setAutoDefault(false);
    m_ok = new QPushButton(QStringLiteral("OK"));
    m_ok->setObjectName(QStringLiteral("btnOK"));
    // OK is the default button so that Enter confirms; the other buttons are not auto-default, so
    // focusing them does not take Enter away.
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Отмена"));
    m_cancel->setObjectName(QStringLiteral("btnClose"));
    m_cancel->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_home);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons);

    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmShellTView::onCurrentChanged);
    // The model reads folders in the background: once the ones on the way
    // to the selection are in, it is brought into view again.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this](const QString &path) {
        const QString selected = selectedPath();
        // Example: the path "/home" becomes the prefix "/home/", so "/home/user" matches but
        // "/homework" does not; "/" already ends with a slash.
        const QString prefix = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
        if (!selected.isEmpty() && (selected == path || selected.startsWith(prefix)))
            m_tree->scrollTo(m_tree->currentIndex(), QAbstractItemView::PositionAtCenter);
    });
    connect(m_ok, &QPushButton::clicked, this, &TfrmShellTView::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_home, &QPushButton::clicked, this, [this] { selectPath(QDir::homePath()); });

    resize(460, 520);
    // The dialog is centred on the parent's screen, or on the primary screen when there is no
    // parent.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));

    // The default folder is created when missing. If it still cannot be selected, the home folder
    // is selected instead.
    QDir().mkpath(defaultFolder);
    if (!selectPath(defaultFolder))
        selectPath(QDir::homePath());
}

TfrmShellTView::~TfrmShellTView() = default;

QString TfrmShellTView::selectedPath() const
{
    const QModelIndex current = m_tree->currentIndex();
    return current.isValid() ? QDir::cleanPath(m_model->filePath(current)) : QString();
}

bool TfrmShellTView::selectPath(const QString &path)
{
    const QFileInfo info(path);
    // Files and missing paths are refused. A relative path is resolved against the current
    // directory.
    if (!info.isDir())
        return false;
    const QModelIndex index = m_model->index(info.absoluteFilePath());
    if (!index.isValid())
        return false;
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index, QAbstractItemView::PositionAtCenter);
    // It is called directly because setting an index that is already current emits no
    // currentChanged, and the expansion and title must still follow.
    onCurrentChanged();
    return true;
}

void TfrmShellTView::onCurrentChanged()
{
    const QModelIndex current = m_tree->currentIndex();
    if (!current.isValid())
        return;
    m_tree->expand(current);
    setWindowTitle(QDir::toNativeSeparators(selectedPath()));
}

void TfrmShellTView::onOk()
{
    const QString folder = selectedPath();
    // With nothing selected, OK does nothing and the dialog stays open.
    if (folder.isEmpty())
        return;
    try {
        // When Work returns false, the dialog stays open with the same selection, so the user can
        // pick again.
        if (m_work(folder))
            accept();
    } catch (const Error &e) {
        m_ui.message(QStringLiteral("Ошибка"), e.message(), MessageIcon::Error);
    }
}

} // namespace zorbis
