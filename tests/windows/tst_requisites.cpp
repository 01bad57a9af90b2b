/*
 * Tests the TfrmInfo requisites window over a database with head 5 and its branch 7, plus a
 * Temp.txt naming the organisation to open on. The slots check which organisation opens, and which
 * editors and branch buttons are enabled for a head, for a branch and for each database kind. They
 * also check the branch buttons' refusal messages and each field's typing filter. Edits must reach
 * T_INSTITUTION only when an editor loses focus, the window closes or another organisation is
 * chosen. Messages go through ModalRecorder, which records them and also runs a real modal box, so
 * focus checks face the same focus moves the program causes.
 */
#include "db/database.h"
#include "testfolder.h"
#include "windows/organisationchooser.h"
#include "windows/support.h"
#include "windows/tfrminfo.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace zorbis;
using zorbis::test::TestFolder;

namespace {

// Fields editable only for a head organisation. For a branch, both their editors and their labels
// are disabled.
const QStringList kHeadOnlyLists{QStringLiteral("VID_OU"), QStringLiteral("OKOGU"), QStringLiteral("OKFS"),
                                 QStringLiteral("KAT_OU"), QStringLiteral("TYPE_OU")};

// Records each message and shows it in a modal box as the program does
// (the box takes the focus and runs its own event loop), closed at once.
class ModalRecorder : public RecordingUserInterface
{
public:
    // Records the message first, then shows a Critical box over the active window. The single-shot
    // timer accepts the box after 50 ms, so exec returns without any user input.
    void message(const QString &caption, const QString &text, MessageIcon icon) override
    {
        RecordingUserInterface::message(caption, text, icon);
        QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, QApplication::activeWindow());
        // The box is the timer's context, so the accept cannot fire once the box is gone.
        QTimer::singleShot(50, &box, &QDialog::accept);
        box.exec();
    }
};

// Head organisation 5 with its branch 7; Temp.txt as the test needs it.
struct Fixture
{
    TestFolder folder;
    std::unique_ptr<Database> db;
    ModalRecorder ui;

    // temp is the content of Temp.txt. A null QByteArray writes no file at all, which the opening
    // test's third row needs.
    explicit Fixture(const QByteArray &temp = "7")
    {
        db = std::make_unique<Database>(folder.folder().database());
        // Head 5 names itself as parent, and branch 7 names 5.
        db->execute(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME, INN, Leader_Fio) "
                                   "VALUES (5, 5, 'Университет', '7701234567', 'Иванов И. И.')"));
        db->execute(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME, INN) "
                                   "VALUES (7, 5, 'Филиал в Туле', '7101234567')"));
        // Category 901 is picked by its item data in the list test.
        db->execute(QStringLiteral("INSERT INTO T_TITUL_KAT (ID, NAME) VALUES (901, 'Тестовая категория')"));
        if (!temp.isNull())
            folder.write(QStringLiteral("Temp.txt"), temp);
    }

    // databaseKind goes straight to the window; only kind 0 shows the branch buttons.
    std::unique_ptr<TfrmInfo> open(int databaseKind = 0)
    {
        return std::make_unique<TfrmInfo>(*db, folder.folder(), databaseKind, ui);
    }

    // Reads one column of one organisation straight from the table. field is pasted into the SQL
    // as a column name.
    QVariant stored(int id, const QString &field) const
    {
        return db->queryValue(QStringLiteral("SELECT %1 FROM T_INSTITUTION WHERE ID=:ID").arg(field),
                              {{QStringLiteral("ID"), id}});
    }
};

QLineEdit *lineOf(TfrmInfo &w, const char *field)
{
    // Gives null when the editor for that field is not a QLineEdit.
    return qobject_cast<QLineEdit *>(w.editor(QString::fromLatin1(field)));
}

// Types text character by character; QTest::keyClicks takes Latin-1 only.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // ASCII characters get the key code of their upper-case form, so 'a' gives Qt::Key_A.
        // Other characters get Key_unknown and travel only in the event text, which editors still
        // insert.
        const Qt::Key key = c.unicode() < 0x80 ? Qt::Key(QChar(c).toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}

// What the editor sees when the user moves on to another control.
void leave(QWidget *editor)
{
    // Only the event is sent and the real focus does not move, so the editor's store-on-leave code
    // runs in place.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(editor, &out);
}

} // namespace

class TestRequisites : public QObject
{
    Q_OBJECT

private slots:
    void opensOnTheRecordedOrganisation_data()
    {
        QTest::addColumn<QByteArray>("temp");
        QTest::addColumn<int>("shown");
        // Temp.txt holds the id to open on. Head 5 is listed first, so any id that is not listed
        // falls back to 5.
        QTest::newRow("recorded branch") << QByteArray("7") << 7;
        QTest::newRow("recorded head") << QByteArray("5") << 5;
        QTest::newRow("no Temp.txt: 1 is not listed, the first is") << QByteArray() << 5;
        QTest::newRow("unknown organisation: the first") << QByteArray("99") << 5;
    }
    void opensOnTheRecordedOrganisation()
    {
        QFETCH(QByteArray, temp);
        QFETCH(int, shown);
        Fixture f(temp);
        auto w = f.open();
        QCOMPARE(w->windowTitle(), QStringLiteral("Реквизиты"));
        QCOMPARE(w->currentId(), shown);
        QCOMPARE(w->chooser()->currentId(), shown);
        // The INN shown matches the stored one for that id, which proves the fields were loaded
        // for the chosen organisation.
        QCOMPARE(lineOf(*w, "INN")->text(), f.stored(shown, QStringLiteral("INN")).toString());
        QVERIFY(f.ui.messages.isEmpty());
    }

    void headAndBranchEnableDifferentEditors()
    {
        Fixture f("7");
        auto w = f.open();
        // For branch 7, the name is editable and the head-only lists are locked.
        QVERIFY(w->editor(QStringLiteral("NAME"))->isEnabled());
        for (const QString &field : kHeadOnlyLists) {
            QVERIFY2(!w->editor(field)->isEnabled(), qPrintable(field));
            QVERIFY2(!w->label(field)->isEnabled(), qPrintable(field));
        }
        QVERIFY(!w->deleteBranchButton()->isHidden());

        // Switching to head 5 reverses this: the name is locked, the lists are enabled, delete is
        // hidden and add is shown.
        QVERIFY(w->setCurrentOrganisation(5));
        QCOMPARE(lineOf(*w, "NAME")->text(), QStringLiteral("Университет"));
        QVERIFY(!w->editor(QStringLiteral("NAME"))->isEnabled());
        for (const QString &field : kHeadOnlyLists) {
            QVERIFY2(w->editor(field)->isEnabled(), qPrintable(field));
            QVERIFY2(w->label(field)->isEnabled(), qPrintable(field));
        }
        QVERIFY(w->deleteBranchButton()->isHidden());
        QVERIFY(!w->addBranchButton()->isHidden());
    }

    void branchButtonsShowOnlyInDatabaseKind0_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("shown");
        // Only kind 0 shows the branch buttons.
        QTest::newRow("kind 0") << 0 << true;
        QTest::newRow("branch copy") << 1 << false;
        QTest::newRow("kind 2") << 2 << false;
    }
    void branchButtonsShowOnlyInDatabaseKind0()
    {
        QFETCH(int, kind);
        QFETCH(bool, shown);
        Fixture f("7");
        auto w = f.open(kind);
        QCOMPARE(!w->addBranchButton()->isHidden(), shown);
        QCOMPARE(!w->deleteBranchButton()->isHidden(), shown);
    }

    void branchButtonsRefuseWithTheirMessages()
    {
        Fixture f("7");
        auto w = f.open();
        // Each button refuses with its own message.
        QTest::mouseClick(w->addBranchButton(), Qt::LeftButton);
        QTest::mouseClick(w->deleteBranchButton(), Qt::LeftButton);

        QCOMPARE(f.ui.messages.size(), 2);
        QCOMPARE(f.ui.messages[0].caption, QStringLiteral("Ошибка"));
        QCOMPARE(f.ui.messages[0].icon, MessageIcon::Warning);
        QCOMPARE(f.ui.messages[0].text,
                 QStringLiteral("Запрещено добавление (удаление) филиала(ов).\r\nВ случае отсутствия филиала(ов) в "
                                "списке - звонить в КВЕНТОР по тел.8 (800) 555-35-35\r\nили отправить письмо на "
                                "эл.адрес support@kventor.ru."));
        // The delete refusal uses a different caption from the add refusal; both are warnings.
        QCOMPARE(f.ui.messages[1].caption, QStringLiteral("Сообщение"));
        QCOMPARE(f.ui.messages[1].text, QStringLiteral("Запрещено удаление филиала из списка."));
        QCOMPARE(f.ui.messages[1].icon, MessageIcon::Warning);
        // Neither button added or removed a row.
        QCOMPARE(f.db->queryValue(QStringLiteral("SELECT COUNT(*) FROM T_INSTITUTION")).toInt(), 2);
    }

    void typingRules_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Each row types into an emptied editor, and shown is what the editor's filter lets
        // through. INN keeps digits and the space but drops the letters.
        QTest::newRow("INN refuses letters") << "INN"
                                             << "77ab 01x"
                                             << "77 01";
        // For KPP, the hyphen and the bracket are refused as well.
        QTest::newRow("KPP refuses signs") << "KPP"
                                           << "77-01("
                                           << "7701";
        QTest::newRow("OKPO") << "OKPO"
                              << "12Z34"
                              << "1234";
        // OGRN keeps the space but drops the comma.
        QTest::newRow("OGRN") << "OGRN"
                              << "1 02,3"
                              << "1 023";
        QTest::newRow("territory code") << "OKATO"
                                        << "45a3"
                                        << "453";
        // Telephones keep digits, spaces, brackets and hyphens, but no letters, Cyrillic ones
        // included.
        QTest::newRow("head's telephone") << "Leader_Tel"
                                          << "8 (495) 123-45-67 доб"
                                          << "8 (495) 123-45-67 ";
        QTest::newRow("responsible's telephone") << "Responsible_Tel"
                                                 << "(4872)x31-00"
                                                 << "(4872)31-00";
        // A free-text field accepts every character typed.
        QTest::newRow("free text") << "Responsible_Position"
                                   << "Главный (1-й) бухгалтер"
                                   << "Главный (1-й) бухгалтер";
    }
    void typingRules()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Fixture f("7");
        auto w = f.open();
        auto *line = qobject_cast<QLineEdit *>(w->editor(field));
        QVERIFY(line);
        // The editor is emptied first, so only the typed characters remain.
        line->clear();
        typeText(line, typed);
        QCOMPARE(line->text(), shown);
    }

    void enterAddsNoLineBreakToTheAddress()
    {
        Fixture f("7");
        auto w = f.open();
        auto *post = qobject_cast<QPlainTextEdit *>(w->editor(QStringLiteral("POST")));
        QVERIFY(post);
        typeText(post, QStringLiteral("г. Тула,"));
        // Both Return and Enter are swallowed, so the typed text continues on the same line.
        QTest::keyClick(post, Qt::Key_Return);
        QTest::keyClick(post, Qt::Key_Enter);
        typeText(post, QStringLiteral(" ул. Мира"));
        leave(post);
        QCOMPARE(post->toPlainText(), QStringLiteral("г. Тула, ул. Мира"));
        QCOMPARE(f.stored(7, QStringLiteral("POST")).toString(), QStringLiteral("г. Тула, ул. Мира"));

        post->selectAll();
        // A pasted line break is stored as a space.
        post->insertPlainText(QStringLiteral("г. Тула,\nул. Мира, 5"));
        leave(post);
        QCOMPARE(f.stored(7, QStringLiteral("POST")).toString(), QStringLiteral("г. Тула, ул. Мира, 5"));
    }

    // The address box holds no more than its field, Text(255).
    void addressKeepsWithinItsField()
    {
        Fixture f("7");
        auto w = f.open();
        auto *post = qobject_cast<QPlainTextEdit *>(w->editor(QStringLiteral("POST")));
        // 300 copies of one letter are inserted, then one more letter is typed.
        post->insertPlainText(QString(300, QChar(0x0416)));
        typeText(post, QStringLiteral("д"));
        leave(post);
        // The text shown and the text stored are both cut to the first 255 characters, so the
        // typed letter is lost.
        QCOMPARE(post->toPlainText().size(), 255);
        QCOMPARE(f.stored(7, QStringLiteral("POST")).toString(), QString(255, QChar(0x0416)));
    }

    void emptyNameIsRefusedAndRestored_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("emptied") << QString();
        QTest::newRow("blanks only") << QStringLiteral("   ");
    }
    void emptyNameIsRefusedAndRestored()
    {
        QFETCH(QString, typed);
        Fixture f("7");
        auto w = f.open();
        w->setWindowState(Qt::WindowNoState);
        // The window must be shown and active, because the modal box takes real focus away from
        // it.
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QLineEdit *name = lineOf(*w, "NAME");
        name->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(name->hasFocus());
        name->selectAll();
        // Selecting all and pressing Backspace empties the name before the typed text goes in.
        QTest::keyClick(name, Qt::Key_Backspace);
        typeText(name, typed);
        // The focus moves on to the next field, as Tab or a click does; the
        // box then takes it from there.
        lineOf(*w, "INN")->setFocus(Qt::TabFocusReason);
        // Waits for the one message the empty name causes.
        QTRY_COMPARE(f.ui.messages.size(), 1);
        // Waiting beyond the box's 50 ms close lets any focus loss caused by the box itself show
        // up as a second message.
        QTest::qWait(100);

        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages[0].caption, QStringLiteral("Ошибка"));
        QCOMPARE(f.ui.messages[0].icon, MessageIcon::Error);
        QCOMPARE(f.ui.messages[0].text,
                 QStringLiteral("Наименование образовательной организации не введено.\r\nВведите наименование "
                                "образовательной организации."));
        // The editor is set back to the stored name, and the database still holds it.
        QCOMPARE(name->text(), QStringLiteral("Филиал в Туле"));
        QCOMPARE(f.stored(7, QStringLiteral("NAME")).toString(), QStringLiteral("Филиал в Туле"));
    }

    void aNewNameIsStoredOnLeaving()
    {
        Fixture f("7");
        auto w = f.open();
        QLineEdit *name = lineOf(*w, "NAME");
        name->selectAll();
        typeText(name, QStringLiteral("Тульский филиал"));
        leave(name);
        // A non-empty name is stored without any message.
        QVERIFY(f.ui.messages.isEmpty());
        QCOMPARE(f.stored(7, QStringLiteral("NAME")).toString(), QStringLiteral("Тульский филиал"));
    }

    void textIsStoredWhenTheEditorLosesFocus_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("INN") << "INN"
                             << "710000000001" << QVariant(QStringLiteral("710000000001"));
        QTest::newRow("full name") << "NAME_FULL"
                                   << "Филиал университета" << QVariant(QStringLiteral("Филиал университета"));
        QTest::newRow("e-mail") << "Email"
                                << "tula@example.ru" << QVariant(QStringLiteral("tula@example.ru"));
        // An emptied editor stores NULL, not an empty string.
        QTest::newRow("emptied field is left empty") << "INN"
                                                     << "" << QVariant();
    }
    void textIsStoredWhenTheEditorLosesFocus()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        Fixture f("7");
        auto w = f.open();
        auto *line = qobject_cast<QLineEdit *>(w->editor(field));
        const QVariant before = f.stored(7, field);
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        typeText(line, typed);
        // Typing alone writes nothing; the stored value changes only on leaving.
        QCOMPARE(f.stored(7, field), before);

        leave(line);

        const QVariant after = f.stored(7, field);
        QCOMPARE(after.isNull(), stored.isNull());
        if (!stored.isNull())
            QCOMPARE(after.toString(), stored.toString());
        // Head 5's INN is untouched, so the edit went only to the current organisation.
        QCOMPARE(f.stored(5, QStringLiteral("INN")).toString(), QStringLiteral("7701234567"));
    }

    void dateAndListChoicesAreStored()
    {
        Fixture f("5");
        auto w = f.open();
        auto *date = qobject_cast<QDateEdit *>(w->editor(QStringLiteral("Data")));
        QVERIFY(date);
        date->setDate(QDate(2018, 12, 3));
        leave(date);
        // The date is stored as text with a zero time.
        QCOMPARE(f.stored(5, QStringLiteral("Data")).toString(), QStringLiteral("2018-12-03 00:00:00"));

        auto *kat = qobject_cast<QComboBox *>(w->editor(QStringLiteral("KAT_OU")));
        const int at = kat->findData(901);
        QVERIFY(at >= 0);
        kat->setCurrentIndex(at);
        // setCurrentIndex alone does not emit activated. The test emits it as a user's pick would,
        // and that stores the item's data, 901.
        emit kat->activated(at);
        QCOMPARE(f.stored(5, QStringLiteral("KAT_OU")).toInt(), 901);
    }

    void closingStoresThePendingEdit()
    {
        Fixture f("5");
        auto w = f.open();
        QLineEdit *leader = lineOf(*w, "Leader_Fio");
        leader->selectAll();
        typeText(leader, QStringLiteral("Петров П. П."));
        // Exit stores the pending edit even though the editor never lost focus.
        QTest::mouseClick(w->exitButton(), Qt::LeftButton);
        QCOMPARE(f.stored(5, QStringLiteral("Leader_Fio")).toString(), QStringLiteral("Петров П. П."));
    }

    void choosingAnotherOrganisationStoresThePendingEditFirst()
    {
        Fixture f("7");
        auto w = f.open();
        QLineEdit *inn = lineOf(*w, "INN");
        inn->selectAll();
        typeText(inn, QStringLiteral("7100000002"));
        // Switching first stores the edit made for 7, then loads 5's values into the same editors.
        QVERIFY(w->setCurrentOrganisation(5));
        QCOMPARE(f.stored(7, QStringLiteral("INN")).toString(), QStringLiteral("7100000002"));
        QCOMPARE(f.stored(5, QStringLiteral("INN")).toString(), QStringLiteral("7701234567"));
        QCOMPARE(inn->text(), QStringLiteral("7701234567"));
    }

    void missingDatabaseTableIsReported()
    {
        Fixture f("7");
        // Dropping the view the window reads from makes opening fail.
        f.db->execNative(QStringLiteral("DROP VIEW Q_INSTITUTION"), {});
        auto w = f.open();
        // One warning is shown whose text starts with the connection-error prefix, and the editors
        // are left disabled.
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages[0].caption, QStringLiteral("Ошибка"));
        QVERIFY(f.ui.messages[0].text.startsWith(QStringLiteral("Ошибка подключения к БД - ")));
        QCOMPARE(f.ui.messages[0].icon, MessageIcon::Warning);
        QVERIFY(!w->editor(QStringLiteral("INN"))->isEnabled());
    }
};

QTEST_MAIN(TestRequisites)
#include "tst_requisites.moc"
