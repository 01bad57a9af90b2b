#pragma once

#include "db/userinterface.h"

#include <QPointer>

class QProgressDialog;
class QWidget;

namespace zorbis {

// The user interface of the desktop program: Qt dialogs, each modal over the
// active window. Used from the UI thread only.
class GuiUserInterface : public UserInterface
{
public:
    GuiUserInterface();
    ~GuiUserInterface() override;

    void message(const QString &caption, const QString &text, MessageIcon icon) override;
    bool question(const QString &caption, const QString &text, MessageIcon icon) override;
    QString chooseFile(const QString &caption, const QString &dir, const QString &filter) override;
    QString chooseSaveFile(const QString &caption, const QString &dir, const QString &filter) override;
    QString chooseFolder(const QString &caption, const QString &dir) override;
    void progress(const QString &text, int value, int maximum) override;
    void beep() override;
    bool cancellableProgress(const QString &text, int value, int maximum) override;

    // Message texts carry "\r\n" (and sometimes "\n\r") as their line break.
    static QString displayText(const QString &text);

private:
    QPointer<QProgressDialog> m_progress;
    QPointer<QProgressDialog> m_cancellable;
};

} // namespace zorbis
