/*
 * Edits the requisites of the organisations in the database, one record at a time, chosen from an
 * OrganisationChooser. addEditor creates each editor, appends a Binding to m_bindings and maps its
 * field to that index in m_byField; the editors' change signals call store, which writes straight
 * into m_record. The pending edit is posted when an editor loses focus, when a combo item is
 * picked, before another organisation is shown and when the dialog closes, with a blank name
 * refused and the edit cancelled. m_loading stops store while loadEditors fills the editors, and
 * m_opened says whether the database and the choice lists were read. applyOrganisationKind enables
 * fields by whether the record is the head (ID equals PARENT_ID) or a branch.
 */
#include "windows/tfrminfo.h"

#include "db/error.h"
#include "db/numbertext.h"
#include "windows/organisationchooser.h"
#include "windows/support.h"
#include "windows/textlimit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zorbis {

namespace {

const QString kCaptionError = QStringLiteral("Ошибка");
const QString kCaptionMessage = QStringLiteral("Сообщение");
const QString kNameMissing = QStringLiteral(
    "Наименование образовательной организации не введено.\r\nВведите наименование образовательной организации.");
const QString kDeleteRefused = QStringLiteral("Запрещено удаление филиала из списка.");

// The branch buttons only ever show refusals; this text points the user to the support telephone
// and e-mail.
QString addRefusedText()
{
    return QStringLiteral("Запрещено добавление (удаление) филиала(ов).\r\nВ случае отсутствия филиала(ов) в списке - "
                          "звонить в КВЕНТОР по тел.") +
           support::kTelephone + QStringLiteral("\r\nили отправить письмо на эл.адрес ") + support::kEmail +
           QStringLiteral(".");
}

// Codes are digits and blanks; telephones may also hold "(", ")" and "-".
const QRegularExpression kDigits(QStringLiteral("[0-9 ]*"));
const QRegularExpression kTelephone(QStringLiteral("[0-9 ()\\-]*"));

// The head-only drop-down lists.
const QStringList kHeadFields{QStringLiteral("VID_OU"), QStringLiteral("OKOGU"), QStringLiteral("OKFS"),
                              QStringLiteral("KAT_OU"), QStringLiteral("TYPE_OU")};

// The form in which store writes the document date into the record; loadEditors reads it back with
// numtext::parseDateTime.
const QString kDateStored = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

// Editors must exist before open, because open fills the combo boxes through editor().
TfrmInfo::TfrmInfo(Database &db, const ProgramFolder &folder, int databaseKind, UserInterface &ui, QWidget *parent)
    : QDialog(parent), m_db(db), m_folder(folder), m_databaseKind(databaseKind), m_ui(ui)
{
    createLayout();
    open();
}

TfrmInfo::~TfrmInfo() = default;

// Creates an editor of the given kind, binds it to field and, when form is given, adds it there
// with its label; returns the editor so callers can adjust or place it.
QWidget *TfrmInfo::addEditor(QFormLayout *form, const QString &caption, const QString &field, EditorKind kind,
                             int width)
{
    auto *lab = new QLabel(caption);
    QWidget *ed = nullptr;
    switch (kind) {
    case EditorKind::Line: {
        auto *line = new QLineEdit;
        // textEdited fires only on user typing, not on setText in loadEditors. Each handler looks
        // the binding up by field when the signal fires, since later appends can move the elements
        // of m_bindings.
        connect(line, &QLineEdit::textEdited, this, [this, field] { store(m_bindings[m_byField[field]]); });
        ed = line;
        break;
    }
    case EditorKind::Text: {
        auto *text = new QPlainTextEdit;
        text->setTabChangesFocus(true);
        text->setFixedHeight(48);
        // textChanged also fires on setPlainText, so this path relies on m_loading to ignore
        // loadEditors.
        connect(text, &QPlainTextEdit::textChanged, this, [this, field] { store(m_bindings[m_byField[field]]); });
        ed = text;
        break;
    }
    case EditorKind::Combo: {
        auto *combo = new QComboBox;
        combo->setEditable(false);
        // Combo boxes get no event filter and so no focus-out post, so a picked item is posted at
        // once.
        connect(combo, &QComboBox::activated, this, [this, field] {
            store(m_bindings[m_byField[field]]);
            post();
        });
        ed = combo;
        break;
    }
    case EditorKind::Date: {
        auto *date = new QDateEdit;
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        // The lowest date stands for "no date".
        date->setMinimumDate(QDate(1900, 1, 1));
        date->setSpecialValueText(QStringLiteral(" "));
        connect(date, &QDateEdit::dateChanged, this, [this, field] { store(m_bindings[m_byField[field]]); });
        ed = date;
        break;
    }
    }
    ed->setObjectName(field);
    // Short editors keep their width; long ones stretch with the window.
    ed->setMinimumWidth(std::min(width, 200));
    if (kind != EditorKind::Combo)
        ed->installEventFilter(this);
    // The index is taken before the append, so it is the new binding's position.
    m_byField.insert(field, int(m_bindings.size()));
    m_bindings.append({field, kind, ed, lab});
    // With no form the caller places the editor itself, as for Leader_Fio, or leaves it unplaced,
    // as for TER.
    if (form)
        form->addRow(lab, ed);
    return ed;
}

void TfrmInfo::createLayout()
{
    setWindowTitle(QStringLiteral("Реквизиты"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    resize(892, 848);
    setWindowState(Qt::WindowMaximized);

    // Command bar.
    auto *bar = new QWidget(this);
    auto *barLayout = new QHBoxLayout(bar);
    m_addBranch = new QPushButton(QStringLiteral("Добавить филиал"), bar);
    m_deleteBranch = new QPushButton(QStringLiteral("Удалить филиал"), bar);
    m_exit = new QPushButton(QStringLiteral("Выйти"), bar);
    for (QPushButton *b : {m_addBranch, m_deleteBranch, m_exit}) {
        b->setAutoDefault(false);
        b->setToolTip(b->text());
        barLayout->addWidget(b);
    }
    barLayout->addStretch(1);
    // Branch buttons exist only for database kind 0; applyOrganisationKind later narrows the
    // delete button to branches.
    const bool branchButtons = m_databaseKind == 0;
    m_addBranch->setVisible(branchButtons);
    m_deleteBranch->setVisible(branchButtons);
    connect(m_addBranch, &QPushButton::clicked, this,
            [this] { m_ui.message(kCaptionError, addRefusedText(), MessageIcon::Warning); });
    connect(m_deleteBranch, &QPushButton::clicked, this,
            [this] { m_ui.message(kCaptionMessage, kDeleteRefused, MessageIcon::Warning); });
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);

    // Chooser strip.
    auto *strip = new QWidget(this);
    strip->setFixedHeight(41);
    auto *stripLayout = new QHBoxLayout(strip);
    m_chooserLabel = new QLabel(QStringLiteral("Выбрать ОO"), strip);
    m_chooserLabel->setMinimumWidth(66);
    m_chooserLabel->installEventFilter(this);
    m_chooser = new OrganisationChooser(strip);
    stripLayout->addWidget(m_chooserLabel);
    stripLayout->addWidget(m_chooser, 1);
    // Entering the chooser re-reads the list, so edited names show.
    connect(m_chooser, &OrganisationChooser::entered, this, [this] {
        // Until open has read the lists, or after it failed, entering the chooser reads nothing.
        if (!m_opened)
            return;
        try {
            readOrganisations();
        } catch (const Error &e) {
            m_ui.message(kCaptionError, e.message(), MessageIcon::Warning);
        }
    });
    connect(m_chooser, &OrganisationChooser::currentOrganisationChanged, this, [this](int id) {
        // The pending edit of the record being left is posted or refused first; the new record is
        // shown whatever finishEdit returns.
        finishEdit();
        showRecord(id);
    });

    // Editors, in reading order.
    auto *area = new QScrollArea(this);
    area->setWidgetResizable(true);
    auto *content = new QWidget;
    auto *form = new QFormLayout(content);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *name = addEditor(form, QStringLiteral("Наименование образовательной организации"), QStringLiteral("NAME"),
                           EditorKind::Line, 722);
    name->setFixedHeight(40);
    addEditor(form, QStringLiteral("Полное наименование образовательной организации (по уставу)"),
              QStringLiteral("NAME_FULL"), EditorKind::Line, 722);
    addEditor(form, QStringLiteral("ИНН"), QStringLiteral("INN"), EditorKind::Line, 108);
    addEditor(form, QStringLiteral("ОГРН"), QStringLiteral("OGRN"), EditorKind::Line, 108);
    addEditor(form, QStringLiteral("КПП"), QStringLiteral("KPP"), EditorKind::Line, 108);
    addEditor(form, QStringLiteral("ОКПО"), QStringLiteral("OKPO"), EditorKind::Line, 108);
    addEditor(form, QStringLiteral("Почтовый адрес"), QStringLiteral("POST"), EditorKind::Text, 405);
    addEditor(form, QStringLiteral("Локальный код категории образовательной организации"), QStringLiteral("VID_OU"),
              EditorKind::Combo, 406);
    addEditor(form, QStringLiteral("Код территории по ОКТМО"), QStringLiteral("OKATO"), EditorKind::Line, 124);
    addEditor(form, QStringLiteral("Код ведомства по ОКОГУ"), QStringLiteral("OKOGU"), EditorKind::Combo, 526);
    addEditor(form, QStringLiteral("Код формы собственности по ОКФС"), QStringLiteral("OKFS"), EditorKind::Combo, 526);
    addEditor(form, QStringLiteral("Категория организации"), QStringLiteral("KAT_OU"), EditorKind::Combo, 311);
    addEditor(form, QStringLiteral("Тип организации"), QStringLiteral("TYPE_OU"), EditorKind::Combo, 311);
    // Kept, as the form has it, but not shown.
    addEditor(nullptr, QStringLiteral("Субъект РФ / Иностр.госуд."), QStringLiteral("TER"), EditorKind::Combo, 311);

    {
        // The leader's editor is placed in a box with the "(Ф.И.О)" caption under it, and that box
        // goes into the form beside the editor's own label.
        auto *leader = addEditor(nullptr, QStringLiteral("Руководитель организации"), QStringLiteral("Leader_Fio"),
                                 EditorKind::Line, 311);
        auto *box = new QWidget;
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->setSpacing(0);
        boxLayout->addWidget(leader);
        auto *fio = new QLabel(QStringLiteral("(Ф.И.О)"));
        fio->setAlignment(Qt::AlignHCenter);
        boxLayout->addWidget(fio);
        form->addRow(label(QStringLiteral("Leader_Fio")), box);
    }
    addEditor(form, QStringLiteral("Номер контактного телефона руководителя организации"), QStringLiteral("Leader_Tel"),
              EditorKind::Line, 151);

    auto *group = new QGroupBox(QStringLiteral("Лицо, ответственное за составление формы"));
    auto *groupForm = new QFormLayout(group);
    groupForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    addEditor(groupForm, QStringLiteral("Должность"), QStringLiteral("Responsible_Position"), EditorKind::Line, 376);
    addEditor(groupForm, QStringLiteral("Ф.И.О."), QStringLiteral("Responsible_Fio"), EditorKind::Line, 376);
    addEditor(groupForm, QStringLiteral("Номер контактного телефона"), QStringLiteral("Responsible_Tel"),
              EditorKind::Line, 125);
    form->addRow(group);

    addEditor(form, QStringLiteral("Адрес web-сайта"), QStringLiteral("Website"), EditorKind::Line, 186);
    addEditor(form, QStringLiteral("Адрес электронной почты"), QStringLiteral("Email"), EditorKind::Line, 186);
    addEditor(form, QStringLiteral("Дата составления документа"), QStringLiteral("Data"), EditorKind::Date, 121);
    area->setWidget(content);

    // Typing rules and the field sizes of T_INSTITUTION.
    const struct
    {
        const char *field;
        int maxLength;
        const QRegularExpression *allowed;
    } lines[] = {
        {"NAME", 255, nullptr},
        {"NAME_FULL", 500, nullptr},
        {"INN", 12, &kDigits},
        {"OGRN", 13, &kDigits},
        {"KPP", 9, &kDigits},
        {"OKPO", 8, &kDigits},
        {"OKATO", 50, &kDigits},
        {"Leader_Fio", 100, nullptr},
        {"Leader_Tel", 100, &kTelephone},
        {"Responsible_Position", 100, nullptr},
        {"Responsible_Fio", 100, nullptr},
        {"Responsible_Tel", 100, &kTelephone},
        {"Website", 50, nullptr},
        {"Email", 50, nullptr},
    };
    // Every field listed must be a Line editor, since the cast result is used unchecked.
    for (const auto &l : lines) {
        auto *line = qobject_cast<QLineEdit *>(editor(QString::fromLatin1(l.field)));
        line->setMaxLength(l.maxLength);
        if (l.allowed)
            line->setValidator(new QRegularExpressionValidator(*l.allowed, line));
    }
    // The address box, multi-line for its length, keeps to its field's too.
    limitTextLength(qobject_cast<QPlainTextEdit *>(editor(QStringLiteral("POST"))), 255);
    // Data is the date editor; the width cap works on any bound widget.
    for (const char *shortField : {"INN", "OGRN", "KPP", "OKPO", "OKATO", "Leader_Tel", "Responsible_Tel", "Data"})
        editor(QString::fromLatin1(shortField))->setMaximumWidth(180);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(strip);
    layout->addWidget(area, 1);
}

// Each item keeps its key as item data, which is what store writes and what loadEditors searches
// with findData.
void TfrmInfo::fillCombo(const QString &field, const QVector<RequisiteChoice> &choices)
{
    auto *combo = qobject_cast<QComboBox *>(editor(field));
    combo->clear();
    for (const RequisiteChoice &c : choices)
        combo->addItem(c.text, c.key);
}

void TfrmInfo::open()
{
    try {
        m_record.open(m_db);
        const QHash<QString, QVector<RequisiteChoice>> choices = readRequisiteChoices(m_db);
        for (auto it = choices.constBegin(); it != choices.constEnd(); ++it)
            fillCombo(it.key(), it.value());
        // Set before the organisations are read; a failure from here on is still caught and clears
        // it again.
        m_opened = true;

        readOrganisations();
        // The organisation recorded for the program folder is selected when the chooser has it,
        // otherwise the first in the list.
        const int recorded = zorbis::recordedOrganisation(m_folder);
        if (!m_chooser->setCurrentId(recorded) && !m_chooser->organisations().isEmpty())
            m_chooser->setCurrentId(m_chooser->organisations().first().id);
        showRecord(m_chooser->currentId());
    } catch (const Error &e) {
        m_opened = false;
        m_record.close();
        m_ui.message(kCaptionError, QStringLiteral("Ошибка подключения к БД - ") + e.message(), MessageIcon::Warning);
        // With m_opened false, showRecord skips the database and only reloads and enables the
        // editors from what m_record holds.
        showRecord(0);
    }
}

void TfrmInfo::readOrganisations() { m_chooser->setOrganisations(loadOrganisations(m_db)); }

QWidget *TfrmInfo::editor(const QString &field) const
{
    const auto it = m_byField.constFind(field);
    return it == m_byField.constEnd() ? nullptr : m_bindings[*it].editor;
}

QLabel *TfrmInfo::label(const QString &field) const
{
    const auto it = m_byField.constFind(field);
    return it == m_byField.constEnd() ? nullptr : m_bindings[*it].label;
}

// 0 stands for no record.
int TfrmInfo::currentId() const { return m_record.isEmpty() ? 0 : m_record.value(QStringLiteral("ID")).toInt(); }

bool TfrmInfo::setCurrentOrganisation(int id)
{
    // Choosing the organisation already shown succeeds unless that is id 0.
    if (id == m_chooser->currentId())
        return id != 0;
    return m_chooser->setCurrentId(id);
}

void TfrmInfo::showRecord(int id)
{
    if (m_opened) {
        try {
            // After a failed show the editors are still reloaded from whatever the record holds.
            m_record.show(id);
        } catch (const Error &e) {
            m_ui.message(kCaptionError, e.message(), MessageIcon::Warning);
        }
    }
    loadEditors();
    applyOrganisationKind();
}

void TfrmInfo::loadEditors()
{
    // Setting the editors fires their change signals; m_loading makes store ignore them.
    m_loading = true;
    const bool any = !m_record.isEmpty();
    for (const Binding &b : m_bindings) {
        const QVariant v = any ? m_record.value(b.field) : QVariant();
        switch (b.kind) {
        case EditorKind::Line:
            static_cast<QLineEdit *>(b.editor)->setText(v.toString());
            // Shows the start of a long text rather than its end.
            static_cast<QLineEdit *>(b.editor)->setCursorPosition(0);
            break;
        case EditorKind::Text: static_cast<QPlainTextEdit *>(b.editor)->setPlainText(v.toString()); break;
        case EditorKind::Combo: {
            auto *combo = static_cast<QComboBox *>(b.editor);
            // A null value clears the selection; a value missing from the list also gives -1 from
            // findData.
            combo->setCurrentIndex(v.isNull() ? -1 : combo->findData(v));
            break;
        }
        case EditorKind::Date: {
            auto *date = static_cast<QDateEdit *>(b.editor);
            // A null or unparseable date shows as the blank minimum date.
            const QDateTime dt = v.isNull() ? QDateTime() : numtext::parseDateTime(v.toString());
            date->setDate(dt.isValid() ? dt.date() : date->minimumDate());
            break;
        }
        }
    }
    m_loading = false;
    // The editors now match the record, so no name change is pending.
    m_nameChanged = false;
}

void TfrmInfo::applyOrganisationKind()
{
    const bool any = !m_record.isEmpty();
    // Example: a branch with ID 5 and PARENT_ID 1 gets NAME and the shared fields but not the
    // head-only lists; a head with ID 1 and PARENT_ID 1 gets the reverse for NAME and the lists.
    // With no record every editor is disabled.
    const bool head = any && m_record.value(QStringLiteral("ID")).toInt() ==
                                 m_record.value(QStringLiteral("PARENT_ID")).toInt();
    for (const Binding &b : m_bindings) {
        bool enabled = any;
        if (b.field == QLatin1String("NAME"))
            enabled = any && !head;
        else if (kHeadFields.contains(b.field))
            enabled = head;
        b.editor->setEnabled(enabled);
        b.label->setEnabled(enabled);
    }
    // Delete is offered only for a branch record in a kind 0 database.
    m_deleteBranch->setVisible(m_databaseKind == 0 && any && !head);
}

void TfrmInfo::store(const Binding &b)
{
    // Nothing is written while loading, without an open database or without a record.
    if (m_loading || !m_opened || m_record.isEmpty())
        return;
    QVariant v;
    switch (b.kind) {
    case EditorKind::Line: v = static_cast<QLineEdit *>(b.editor)->text(); break;
    case EditorKind::Text: {
        auto *text = static_cast<QPlainTextEdit *>(b.editor);
        QString plain = text->toPlainText();
        // Enter is refused, and pasted line breaks become blanks: the
        // address is one line wherever it is printed.
        static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
        // Example: a pasted "Street 1\r\nCity" becomes "Street 1 City"; the text is put back with
        // m_loading set so its own textChanged does not store again.
        if (plain.contains(breaks)) {
            plain.replace(breaks, QStringLiteral(" "));
            m_loading = true;
            text->setPlainText(plain);
            text->moveCursor(QTextCursor::End);
            m_loading = false;
        }
        v = plain;
        break;
    }
    // No selected item gives an invalid value, stored as no value.
    case EditorKind::Combo: v = static_cast<QComboBox *>(b.editor)->currentData(); break;
    case EditorKind::Date: {
        auto *date = static_cast<QDateEdit *>(b.editor);
        // The blank minimum date leaves v null, so the field is cleared.
        if (date->date() != date->minimumDate())
            v = QDateTime(date->date(), QTime(0, 0)).toString(kDateStored);
        break;
    }
    }
    // An emptied editor leaves the field empty, not an empty text.
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
        v = QVariant();
    try {
        m_record.setValue(b.field, v);
        if (b.field == QLatin1String("NAME"))
            m_nameChanged = true;
    } catch (const Error &e) {
        m_ui.message(kCaptionError, e.message(), MessageIcon::Warning);
    }
}

bool TfrmInfo::checkName()
{
    if (m_record.isEmpty())
        return true;
    // A name of blanks only counts as missing.
    if (m_record.value(QStringLiteral("NAME")).toString().trimmed().isEmpty()) {
        // Cancelled before the box shows: the box takes the focus from the
        // editor that has just received it, and that editor's focus-out
        // would otherwise post the empty name.
        m_record.cancel();
        // Cancelling drops every pending change of the record, not just the name, and the reload
        // shows the stored values again.
        loadEditors();
        m_ui.message(kCaptionError, kNameMissing, MessageIcon::Error);
        return false;
    }
    return post();
}

bool TfrmInfo::post()
{
    // Nothing pending is a success.
    if (!m_record.isEditing())
        return true;
    try {
        m_record.post();
        m_nameChanged = false;
        return true;
    } catch (const Error &e) {
        // A failed post is discarded and the editors reloaded, so they never show values the
        // database refused.
        m_record.cancel();
        loadEditors();
        m_ui.message(kCaptionError, e.message(), MessageIcon::Warning);
        return false;
    }
}

bool TfrmInfo::finishEdit()
{
    // Only a name being changed is checked: a record stored without one can
    // still have its other fields edited.
    return m_nameChanged ? checkName() : post();
}

bool TfrmInfo::eventFilter(QObject *watched, QEvent *event)
{
    // Opened on the release: opened on the press, the list would take the
    // release as a click outside it and close again.
    if (watched == m_chooserLabel && event->type() == QEvent::MouseButtonPress)
        return true;
    if (watched == m_chooserLabel && event->type() == QEvent::MouseButtonRelease) {
        m_chooser->setFocus();
        m_chooser->showPopup();
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched == editor(QStringLiteral("POST"))) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true; // the address has no line breaks
    }
    // Focus lost to a popup, such as the date editor's calendar, does not end the edit. Leaving
    // the name editor always checks the name; leaving any other bound editor goes through
    // finishEdit.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
        if (watched == editor(QStringLiteral("NAME")))
            checkName();
        else if (m_byField.contains(watched->objectName()))
            finishEdit();
    }
    // The event is passed on, so the editor still receives its focus-out.
    return QDialog::eventFilter(watched, event);
}

void TfrmInfo::done(int result)
{
    // Every way of closing posts or refuses the pending edit first; the dialog closes whatever
    // finishEdit returns.
    finishEdit();
    QDialog::done(result);
}

} // namespace zorbis
