#pragma once

#include "db/userinterface.h"

#include <QDialog>
#include <functional>

class QFileSystemModel;
class QPushButton;
class QTreeView;

namespace zorbis {

// The folder chooser of the output commands: a tree of the file system's
// folders from "/", opened on the operation's default folder (created when
// missing) with that folder selected; the caption shows the selected path.
// "OK" runs the operation on the selected folder: an error it throws is
// shown with its own text and the window stays open for another choice.
// Modal; UI thread only.
class TfrmShellTView : public QDialog
{
    Q_OBJECT

public:
    // work returns true when the window may close.
    using Work = std::function<bool(const QString &folder)>;

    TfrmShellTView(const QString &defaultFolder, UserInterface &ui, Work work, QWidget *parent = nullptr);
    ~TfrmShellTView() override;

    QString selectedPath() const;
    // Selects a folder in the tree; false when it is not a folder.
    bool selectPath(const QString &path);

    QTreeView *tree() const { return m_tree; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *homeButton() const { return m_home; }

private:
    void onOk();
    void onCurrentChanged();

    UserInterface &m_ui;
    Work m_work;
    QFileSystemModel *m_model = nullptr;
    QTreeView *m_tree = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_home = nullptr;
};

} // namespace zorbis
