/*
 * Implements UserInterface with Qt dialogs parented to the active window. Messages and questions
 * are plain-text message boxes, and the file and folder choosers are QFileDialog's static dialogs.
 * The two progress dialogs live in QPointer fields: each is created on its first call, updated by
 * later calls and deleted by the call whose value reaches the maximum.
 */
#include "app/guiuserinterface.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>

namespace zorbis {

namespace {

// MessageIcon::None, and any value not listed, gives a box with no icon.
QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// QApplication::activeWindow is null when no window of the program is active; the dialog is then
// top-level.
QWidget *dialogParent() { return QApplication::activeWindow(); }

} // namespace

GuiUserInterface::GuiUserInterface() = default;

GuiUserInterface::~GuiUserInterface()
{
    // A QPointer reads null once its dialog is deleted, and deleting null does nothing, so a
    // dialog already finished is not deleted twice.
    delete m_progress;
    delete m_cancellable;
}

// The order matters: "a\r\nb" becomes "a\nb", but replacing a lone '\r' first would turn it into
// two line breaks.
QString GuiUserInterface::displayText(const QString &text)
{
    QString result = text;
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

void GuiUserInterface::message(const QString &caption, const QString &text, MessageIcon icon)
{
    QMessageBox box(boxIcon(icon), caption, displayText(text), QMessageBox::Ok, dialogParent());
    // Plain text, so a '<' or '&' in a message is shown as written.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool GuiUserInterface::question(const QString &caption, const QString &text, MessageIcon icon)
{
    QMessageBox box(boxIcon(icon), caption, displayText(text), QMessageBox::Ok | QMessageBox::Cancel, dialogParent());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    // Only Ok answers true; Cancel or closing the box gives false.
    return box.exec() == QMessageBox::Ok;
}

QString GuiUserInterface::chooseFile(const QString &caption, const QString &dir, const QString &filter)
{
    // Like the other choosers, returns an empty string when the user cancels.
    return QFileDialog::getOpenFileName(dialogParent(), caption, dir, filter);
}

QString GuiUserInterface::chooseSaveFile(const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getSaveFileName(dialogParent(), caption, dir, filter);
}

QString GuiUserInterface::chooseFolder(const QString &caption, const QString &dir)
{
    return QFileDialog::getExistingDirectory(dialogParent(), caption, dir);
}

void GuiUserInterface::progress(const QString &text, int value, int maximum)
{
    // A value at or past maximum ends the work: the dialog is deleted and the next call creates a
    // fresh one, so progress(t, 10, 10) closes it.
    if (value >= maximum) {
        delete m_progress;
        return;
    }
    if (!m_progress) {
        // Short work finishes before the dialog would appear: it shows only
        // once half a second has passed.
        m_progress = new QProgressDialog(dialogParent());
        m_progress->setWindowModality(Qt::WindowModal);
        // No cancel button, and no auto close or reset, so the dialog stays until this code
        // deletes it.
        m_progress->setCancelButton(nullptr);
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        m_progress->setMinimumDuration(500);
        m_progress->setWindowTitle(QApplication::applicationDisplayName());
    }
    m_progress->setLabelText(displayText(text));
    m_progress->setMaximum(maximum);
    m_progress->setValue(value);
}

void GuiUserInterface::beep() { QApplication::beep(); }

bool GuiUserInterface::cancellableProgress(const QString &text, int value, int maximum)
{
    // The finishing call reports no cancellation.
    if (value >= maximum) {
        delete m_cancellable;
        return false;
    }
    if (!m_cancellable) {
        // Shown at once: while it waits for a server, the window takes no
        // other command.
        m_cancellable = new QProgressDialog(dialogParent());
        m_cancellable->setWindowModality(Qt::WindowModal);
        m_cancellable->setCancelButtonText(QStringLiteral("Отмена"));
        m_cancellable->setAutoClose(false);
        m_cancellable->setAutoReset(false);
        m_cancellable->setMinimumDuration(0);
        m_cancellable->setWindowTitle(QApplication::applicationDisplayName());
    }
    m_cancellable->setLabelText(displayText(text));
    m_cancellable->setMaximum(maximum);
    m_cancellable->setValue(value);
    // With auto reset off, a cancel stays reported on every later call until the finishing call
    // deletes the dialog.
    return m_cancellable->wasCanceled();
}

} // namespace zorbis
