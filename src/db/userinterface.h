#pragma once

#include <QString>
#include <QStringList>

namespace zorbis {

enum class MessageIcon { None, Information, Warning, Error, Question };

// The one way a module reaches the user. The GUI answers with dialogs;
// tests and the command-line tool answer with a recorder or the terminal.
class UserInterface
{
public:
    virtual ~UserInterface() = default;

    // A modal message with one OK button.
    virtual void message(const QString &caption, const QString &text, MessageIcon icon) = 0;
    // OK / Cancel; true on OK.
    virtual bool question(const QString &caption, const QString &text, MessageIcon icon) = 0;
    // Empty when the user cancels.
    virtual QString chooseFile(const QString &caption, const QString &dir, const QString &filter) = 0;
    // A file to write, which may not exist yet; empty when the user cancels.
    virtual QString chooseSaveFile(const QString &caption, const QString &dir, const QString &filter)
    {
        return chooseFile(caption, dir, filter);
    }
    virtual QString chooseFolder(const QString &caption, const QString &dir) = 0;
    // Progress of a long operation; value == maximum ends it. The GUI shows
    // it only when the work takes longer than half a second.
    virtual void progress(const QString &text, int value, int maximum) = 0;
    // A refused key.
    virtual void beep() {}
    // Progress of work the user may stop (a request to a server): like
    // progress(), shown at once with an "Отмена" button. True once the user
    // has pressed it.
    virtual bool cancellableProgress(const QString &text, int value, int maximum)
    {
        progress(text, value, maximum);
        return false;
    }
};

// Records what was said and answers from a script; used by tests and by
// the command-line tool, which prints the messages.
class RecordingUserInterface : public UserInterface
{
public:
    struct Message
    {
        QString caption;
        QString text;
        MessageIcon icon;
    };

    void message(const QString &caption, const QString &text, MessageIcon icon) override
    {
        messages.append({caption, text, icon});
    }
    bool question(const QString &caption, const QString &text, MessageIcon icon) override
    {
        questions.append({caption, text, icon});
        return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
    }
    QString chooseFile(const QString &, const QString &, const QString &) override
    {
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    QString chooseFolder(const QString &, const QString &) override
    {
        return folders.isEmpty() ? QString() : folders.takeFirst();
    }
    void progress(const QString &, int value, int maximum) override { lastProgress = {value, maximum}; }
    void beep() override { ++beeps; }

    QList<Message> messages;
    QList<Message> questions;
    QList<bool> answers;
    bool defaultAnswer = true;
    QStringList files;
    QStringList folders;
    QPair<int, int> lastProgress{0, 0};
    int beeps = 0;
};

} // namespace zorbis
