#pragma once

#include "db/programfolder.h"
#include "db/userinterface.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace zorbis {

// The first window of a branch copy: the branch types its name, which
// becomes the copy's only organisation (ID 999000, PARENT_ID 0). It opens
// a connection of its own only for the moment of saving.
class TfrmAddFil : public QWidget
{
    Q_OBJECT

public:
    TfrmAddFil(const ProgramFolder &folder, UserInterface &ui, QWidget *parent = nullptr);

    QPlainTextEdit *nameEdit() const { return m_name; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

    // "Сохранить": refuses a blank name, otherwise writes the record, emits
    // registered() and hides the window. False when nothing was saved.
    bool save();

signals:
    // The organisation exists: the main window may open.
    void registered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ProgramFolder m_folder;
    UserInterface &m_ui;
    QPlainTextEdit *m_name;
    QPushButton *m_save;
    QPushButton *m_cancel;
};

} // namespace zorbis
