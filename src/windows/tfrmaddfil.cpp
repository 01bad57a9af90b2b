/*
 * A top-level window that asks for a branch name and registers it in the program folder on save.
 * The name is kept to 255 characters and to one line. An event filter on the editor swallows
 * Enter, save turns pasted line breaks into spaces, and an empty or blank name is refused with a
 * message. On success registered is emitted and the window is hidden; Cancel closes it instead.
 */
#include "windows/tfrmaddfil.h"

#include "db/error.h"
#include "form/organisation.h"
#include "windows/textlimit.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace zorbis {

namespace {

const QString kCaption = QStringLiteral("Введите наименование филиала");
// The stored name holds at most 255 characters.
constexpr int kNameLength = 255;
const QString kNameMissing = QStringLiteral("Не введено наименование филиала.\r\nВведите полное наименование филиала.");

} // namespace

// The Qt::Window flag makes this a separate top-level window even when it has a parent.
TfrmAddFil::TfrmAddFil(const ProgramFolder &folder, UserInterface &ui, QWidget *parent)
    : QWidget(parent, Qt::Window), m_folder(folder), m_ui(ui), m_name(new QPlainTextEdit),
      m_save(new QPushButton(QStringLiteral("Сохранить"))), m_cancel(new QPushButton(QStringLiteral("Отмена")))
{
    setObjectName(QStringLiteral("TfrmAddFil"));
    setWindowTitle(kCaption);

    auto *label = new QLabel(kCaption);
    label->setAlignment(Qt::AlignCenter);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    m_name->setObjectName(QStringLiteral("edtName"));
    m_name->setFixedSize(345, 55);
    // Tab moves focus to the buttons instead of inserting a tab into the name.
    m_name->setTabChangesFocus(true);
    m_name->installEventFilter(this);
    limitTextLength(m_name, kNameLength);

    m_save->setObjectName(QStringLiteral("btnSave"));
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton *b : {m_save, m_cancel})
        b->setFixedSize(167, 31);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(line);
    layout->addWidget(m_name, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);

    connect(m_save, &QPushButton::clicked, this, &TfrmAddFil::save);
    // Closing this window before a record exists ends the program.
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);

    resize(384, 187);
    // Centred in the available area of the primary screen. Without a screen the window keeps its
    // default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

bool TfrmAddFil::eventFilter(QObject *watched, QEvent *event)
{
    // The name is one line: Enter is refused.
    if (watched == m_name && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Returning true consumes the key, so no line break is inserted, whatever modifiers are
        // held.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool TfrmAddFil::save()
{
    // A pasted text may still carry line breaks; the name keeps its blanks but not those.
    QString name = m_name->toPlainText();
    // "\r\n" is replaced first, so a two-character break becomes one space and not two: "A\r\nB"
    // gives "A B".
    name.replace(QLatin1String("\r\n"), QLatin1String(" "));
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    name.replace(QLatin1Char('\r'), QLatin1Char(' '));
    // Only the emptiness check trims. A name that passes is registered with its leading and
    // trailing blanks.
    if (name.trimmed().isEmpty()) {
        m_ui.message(QStringLiteral("Ошибка"), kNameMissing, MessageIcon::Error);
        return false;
    }
    try {
        // On an Error the message is shown and the window stays open with the name, so the user
        // can try again.
        registerBranch(m_folder, name);
    } catch (const Error &e) {
        m_ui.message(QStringLiteral("Ошибка"), e.message(), MessageIcon::Error);
        return false;
    }
    emit registered();
    // Hidden rather than closed, so a successful save does not go through the close path that
    // Cancel takes.
    hide();
    return true;
}

} // namespace zorbis
