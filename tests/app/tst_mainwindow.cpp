/*
 * These tests drive the program's main windows as a user would. They cover which first window
 * ProgramWindows opens for each kind of program folder, branch registration, keeping the current
 * organisation in Temp.txt between runs, the organisation chooser, and the tabs and commands that
 * follow the organisation. They also cover posting typed cell values, the control protocol panel
 * and wheel scrolling. Each test builds a fresh TestFolder, fills its database with fill(), and
 * constructs the window over a RecordingUserInterface whose recorded messages stand for the
 * dialogs a user would see. Stored results are read back through a Database opened by stored(),
 * independent of the window's own connection.
 */
#include "app/programwindows.h"
#include "app/qttranslation.h"
#include "app/tfrmdata.h"
#include "db/constants.h"
#include "db/database.h"
#include "db/numbertext.h"
#include "grids/buildingstab.h"
#include "grids/sectiontab.h"
#include "testfolder.h"
#include "windows/organisationchooser.h"
#include "windows/protocolpanel.h"
#include "windows/tfrmaddfil.h"
#include "windows/tfrminfo.h"

#include <QAction>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTreeView>
#include <QWheelEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace zorbis;
using zorbis::test::TestFolder;

namespace {

// These are command captions. w.command() looks the actions up by this text, so they must match
// the window's captions exactly.
const QString kOutputMenu = QStringLiteral("Выходной файл");
const QString kBranchFile = QStringLiteral("Сформировать данные для головной ОО");
const QString kMerge = QStringLiteral("Загрузить данные филиала");
const QString kControl = QStringLiteral("Протокол контроля");

// An organisation whose parentId equals its own id is a head. In kOrganisations, 1 and 5 are
// heads, and 2 and 7 point to them as branches.
struct Org
{
    int id;
    int parentId;
    const char *name;
};

// Two heads, each with one branch.
const QVector<Org> kOrganisations{{1, 1, "Университет"}, {2, 1, "Северный"}, {5, 5, "Институт"}, {7, 5, "Южный"}};

// A program folder whose database holds the given organisations.
void fill(const TestFolder &dir, const QVector<Org> &orgs, int kind = 0)
{
    // kind goes into T_TYPE_DB.TYPE_DB. In firstWindow, kinds 0 and 2 lead to the main window and
    // kind 1 to registration. Values are bound to the named parameters :K, :ID, :P and :N.
    Database db(dir.folder().database());
    db.execute(QStringLiteral("UPDATE T_TYPE_DB SET TYPE_DB=:K"), {{QStringLiteral("K"), kind}});
    for (const Org &o : orgs)
        db.execute(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (:ID, :P, :N)"),
                   {{QStringLiteral("ID"), o.id},
                    {QStringLiteral("P"), o.parentId},
                    {QStringLiteral("N"), QString::fromUtf8(o.name)}});
}

// The protocol report's template, once the build delivers it.
void copyProtocolTemplate(const TestFolder &dir)
{
    // The template is copied only when the program folder has it. Otherwise the protocol tests run
    // without it.
    if (QFile::exists(QDir(zorbis::test::programDir()).filePath(QStringLiteral("RezultProverka.html"))))
        dir.copyFromProgram(QStringLiteral("RezultProverka.html"));
}

// Each call opens its own connection, which closes on return. It yields the query's single value,
// such as a count or one field.
QVariant stored(const TestFolder &dir, const QString &sql, const QVariantMap &params = {})
{
    const Database db(dir.folder().database());
    return db.queryValue(sql, params);
}

QVariant gr3(const TestFolder &dir, int org, int section, int row)
{
    // Reads column 3 of form 227 for one organisation, section and row. It returns an invalid
    // QVariant when no such row exists.
    return stored(dir,
                  QStringLiteral("SELECT GR3 FROM T_DATA WHERE ID=:ID AND ID_FORM=227 AND ID_SECTION=:S AND ID_ROW=:R"),
                  {{QStringLiteral("ID"), org}, {QStringLiteral("S"), section}, {QStringLiteral("R"), row}});
}

// Key presses carrying any text, Cyrillic included.
void typeText(QWidget *widget, const QString &text)
{
    // Each character is sent as event text with Key_unknown, so Cyrillic reaches the widget.
    // QTest's char-based key calls can carry only single-byte characters.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as "<missing>", so a failed comparison shows that plainly
    // instead of an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Types into the cell of (row, column) of a section the way a user does:
// the first key opens the editor, the rest go to it, Enter ends the edit.
void typeInto(TfrmData &w, int section, int row, int column, const QString &text)
{
    SectionTab *tab = w.sectionTab(section);
    QVERIFY(tab);
    // focusCell must put the grid's current index on the cell before the first key opens an editor
    // there.
    QVERIFY(tab->focusCell(row, column));
    QTableView *grid = tab->grid();
    // Only the first character goes to the grid. Once the editor opens it takes focus, and the
    // test asserts the focus has moved away from the grid.
    QTest::keyClicks(grid, text.left(1));
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != grid);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
}

// The number a section grid shows in the cell of (row, column), whatever
// its display format; -1 when there is no such cell.
double shown(TfrmData &w, int section, int row, int column)
{
    SectionTab *tab = w.sectionTab(section);
    // Returns -1 when the section has no tab or the cell cannot be focused, and -2 when the
    // displayed text does not parse. A cell that displays the typed "12,5" yields 12.5.
    if (!tab || !tab->focusCell(row, column))
        return -1;
    const QString text = tab->grid()->currentIndex().data(Qt::DisplayRole).toString();
    return numtext::parse(text).value_or(-2);
}

// The wait matters because later steps rely on keyboard focus, which only an active window gets.
void showWindow(TfrmData &w)
{
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Which window the user meets on each kind of program folder.
    void firstWindow_data()
    {
        QTest::addColumn<bool>("database");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("list");
        // "main" and "registration" name the first window expected; "none" means start() fails and
        // no window opens.
        QTest::addColumn<QString>("window"); // "main", "registration" or "none"
        QTest::addColumn<QString>("message");
        QTest::newRow("head copy imports the list") << true << 0 << true << "main"
                                                    << "";
        QTest::newRow("kind 2 is a head copy") << true << 2 << true << "main"
                                               << "";
        QTest::newRow("head copy without list") << true << 0 << false << "none"
                                                << "Не найден файл со списком образовательных организаций\r\n"
                                                   "Обратитесь к разработчикам программного обеспечения.";
        QTest::newRow("branch copy registers first") << true << 1 << true << "registration"
                                                     << "";
        // Without a database file, the first message is the connection error and no window opens.
        QTest::newRow("missing database") << false << 0 << true << "none"
                                          << "Ошибка подключения к БД - ";
    }
    void firstWindow()
    {
        QFETCH(bool, database);
        QFETCH(int, kind);
        QFETCH(bool, list);
        QFETCH(QString, window);
        QFETCH(QString, message);
        // Passing false builds the folder without a database, the case tested by the last row.
        TestFolder dir(database);
        if (database)
            fill(dir, {}, kind);
        if (list)
            dir.copyFromProgram(QStringLiteral("InfoScriptGenerate.xml"));

        RecordingUserInterface ui;
        ProgramWindows windows(dir.folder(), ui);
        // start() is true exactly when some window opened.
        QCOMPARE(windows.start(), window != QLatin1String("none"));
        QCOMPARE(windows.mainWindow() != nullptr, window == QLatin1String("main"));
        QCOMPARE(windows.registration() != nullptr, window == QLatin1String("registration"));
        if (message.isEmpty()) {
            QCOMPARE(ui.messages.size(), 0);
        } else {
            QCOMPARE(ui.messages.size(), 1);
            // Only the start is compared, so any text after the given message does not matter.
            QVERIFY2(ui.messages[0].text.startsWith(message), qPrintable(ui.messages[0].text));
        }
        if (TfrmData *w = windows.mainWindow()) {
            QVERIFY(w->isVisible());
            QCOMPARE(w->windowTitle(), QStringLiteral("Форма № ZORBIS за 2018 год"));
            // The check expects the main window to open on organisation 1 even though fill() was
            // given no organisations.
            QCOMPARE(w->currentId(), 1); // the demo list's head organisation
            QVERIFY(w->database() && w->database()->isOpen());
        }
    }

    void branchRegistration_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("message");
        // Leading and trailing blanks are kept in the stored name. A name of blanks only counts as
        // empty and gets the same refusal as an empty one.
        QTest::newRow("name kept with its blanks") << "  Филиал в Ирбите " << false << "";
        QTest::newRow("blanks only") << "   " << false
                                     << "Не введено наименование филиала.\r\nВведите полное наименование филиала.";
        QTest::newRow("empty") << "" << false
                               << "Не введено наименование филиала.\r\nВведите полное наименование филиала.";
        QTest::newRow("cancel") << "Филиал" << true << "";
    }
    void branchRegistration()
    {
        QFETCH(QString, typed);
        QFETCH(bool, cancel);
        QFETCH(QString, message);
        TestFolder dir;
        fill(dir, {}, constants::kBranchCopyType);
        RecordingUserInterface ui;
        ProgramWindows windows(dir.folder(), ui);
        QVERIFY(windows.start());
        TfrmAddFil *reg = windows.registration();
        QVERIFY(reg && reg->isVisible());
        QCOMPARE(reg->windowTitle(), QStringLiteral("Введите наименование филиала"));

        reg->nameEdit()->setFocus();
        typeText(reg->nameEdit(), typed);
        QTest::keyClick(reg->nameEdit(), Qt::Key_Return); // refused: the name stays one line
        // The Return press was refused, so the text must equal exactly what was typed.
        QCOMPARE(reg->nameEdit()->toPlainText(), typed);
        QTest::mouseClick(cancel ? reg->cancelButton() : reg->saveButton(), Qt::LeftButton);

        // A save is expected only without cancel and without an error. After an error the
        // registration window stays open for another try; after cancel it closes and nothing is
        // stored.
        const bool saved = !cancel && message.isEmpty();
        QCOMPARE(stored(dir, QStringLiteral("SELECT count(*) FROM T_INSTITUTION")).toInt(), saved ? 1 : 0);
        QCOMPARE(windows.mainWindow() != nullptr, saved);
        QCOMPARE(reg->isVisible(), !cancel && !saved);
        if (message.isEmpty()) {
            QCOMPARE(ui.messages.size(), 0);
        } else {
            QCOMPARE(ui.messages.size(), 1);
            QCOMPARE(ui.messages[0].caption, QStringLiteral("Ошибка"));
            QCOMPARE(ui.messages[0].text, message);
            QCOMPARE(ui.messages[0].icon, MessageIcon::Error);
        }
        if (!saved)
            return;
        // The registered branch is stored as ID 999000 with PARENT_ID 0.
        QCOMPARE(stored(dir, QStringLiteral("SELECT ID FROM T_INSTITUTION")).toInt(), 999000);
        QCOMPARE(stored(dir, QStringLiteral("SELECT PARENT_ID FROM T_INSTITUTION")).toInt(), 0);
        QCOMPARE(stored(dir, QStringLiteral("SELECT NAME FROM T_INSTITUTION")).toString(), typed);

        // The main window opens on the branch, with the branch's commands.
        TfrmData *w = windows.mainWindow();
        QVERIFY(w->isVisible());
        QCOMPARE(w->currentId(), 999000);
        QVERIFY(w->command(kBranchFile)->isVisible());
        QVERIFY(!w->command(kOutputMenu)->isVisible());
        QVERIFY(!w->command(kMerge)->isVisible());
    }

    // The name box holds no more than the name's field: a long pasted text is cut.
    void branchNameKeepsWithinItsField()
    {
        TestFolder dir;
        fill(dir, {}, constants::kBranchCopyType);
        RecordingUserInterface ui;
        ProgramWindows windows(dir.folder(), ui);
        QVERIFY(windows.start());
        TfrmAddFil *reg = windows.registration();
        QVERIFY(reg);
        reg->nameEdit()->setFocus();
        // 300 characters are pasted, then one more is typed. The box keeps the first 255 and the
        // extra character is refused, and the saved name is those 255.
        reg->nameEdit()->insertPlainText(QString(300, QLatin1Char('x')));
        typeText(reg->nameEdit(), QStringLiteral("ю"));
        QCOMPARE(reg->nameEdit()->toPlainText(), QString(255, QLatin1Char('x')));
        QTest::mouseClick(reg->saveButton(), Qt::LeftButton);
        QCOMPARE(stored(dir, QStringLiteral("SELECT NAME FROM T_INSTITUTION")).toString(),
                 QString(255, QLatin1Char('x')));
    }

    // The standard buttons and dialogs speak Russian whatever the locale.
    void standardTextsInRussian()
    {
        // The default locale is set to English before installing the translation, which must still
        // give Russian texts. It is set back to Russian at the end for the tests that follow.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(installQtTranslation());
        QMessageBox box(QMessageBox::Question, QStringLiteral("Сообщение"), QStringLiteral("Удалить запись?"),
                        QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Отмена"));
        QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Печать"));
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }

    // Temp.txt carries the current organisation from one run to the next.
    void currentOrganisationBetweenRuns_data()
    {
        QTest::addColumn<QByteArray>("temp"); // empty: no Temp.txt
        QTest::addColumn<bool>("withFirst");  // organisation 1 listed
        QTest::addColumn<int>("opensOn");
        QTest::newRow("recorded 5") << QByteArray("5") << true << 5;
        QTest::newRow("no file: organisation 1") << QByteArray() << true << 1;
        // Organisation 1 is replaced by 1000, so with no Temp.txt the window opens on 2.
        QTest::newRow("no file, no 1: the first") << QByteArray() << false << 2;
        // A recorded id that is not in the list falls back to organisation 1.
        QTest::newRow("recorded one not listed") << QByteArray("42") << true << 1;
    }
    void currentOrganisationBetweenRuns()
    {
        QFETCH(QByteArray, temp);
        QFETCH(bool, withFirst);
        QFETCH(int, opensOn);
        TestFolder dir;
        QVector<Org> orgs = kOrganisations;
        if (!withFirst)
            orgs[0] = {1000, 1000, "Академия"};
        fill(dir, orgs);
        if (!temp.isEmpty())
            dir.write(QStringLiteral("Temp.txt"), temp);

        RecordingUserInterface ui;
        TfrmData w(dir.folder(), ui);
        w.show();
        QCOMPARE(w.currentId(), opensOn);
        QVERIFY(w.setCurrentOrganisation(7));
        // The path joins the head's and the branch's names with a dot, "Институт.Южный" for branch
        // 7 under head 5.
        QCOMPARE(w.chooser()->pathText(), QStringLiteral("Институт.Южный"));
        QVERIFY(w.close());
        // Closing writes the current id, here 7, to Temp.txt, then closes the database.
        QCOMPARE(readFile(dir.folder().tempFile()), QByteArray("7"));
        QVERIFY(!w.database()->isOpen());
        QCOMPARE(ui.messages.size(), 0);
    }

    // The window manager activates the closed window again and the focus
    // lands in the chooser: nothing may reach the closed database then.
    void focusAfterClosingTouchesNoDatabase()
    {
        TestFolder dir;
        fill(dir, kOrganisations);
        RecordingUserInterface ui;
        TfrmData w(dir.folder(), ui);
        showWindow(w);
        QVERIFY(w.close());
        QVERIFY(!w.database()->isOpen());
        // The focus event is sent directly, as the window manager would after closing. qWait lets
        // any queued reaction run before the messages are checked.
        QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(w.chooser(), &in);
        QTest::qWait(10);
        QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.messages.value(0).text));
    }

    void connectionErrorKeepsTheWindow()
    {
        // The folder has no database. The window still opens with one warning, and since closing
        // it writes no Temp.txt, the next run keeps its last organisation.
        TestFolder dir(false);
        RecordingUserInterface ui;
        TfrmData w(dir.folder(), ui);
        w.show();
        QVERIFY(w.isVisible());
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].caption, QStringLiteral("Ошибка"));
        QVERIFY2(ui.messages[0].text.startsWith(QStringLiteral("Ошибка подключения к БД - ")),
                 qPrintable(ui.messages[0].text));
        QCOMPARE(ui.messages[0].icon, MessageIcon::Warning);
        // Commands do nothing without a connection instead of failing again.
        w.command(kControl)->trigger();
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(w.close());
        QVERIFY(!QFile::exists(dir.folder().tempFile()));
    }

    // An open drop-down closes while the window is destroyed; that closing
    // must not reach the window any more.
    void destroyedWithOpenDropDown()
    {
        TestFolder dir;
        fill(dir, kOrganisations);
        RecordingUserInterface ui;
        // The window is created on the heap, so it can be deleted while its chooser's drop-down is
        // still showing.
        auto *w = new TfrmData(dir.folder(), ui);
        showWindow(*w);
        w->chooser()->showPopup();
        delete w;
        QVERIFY(ui.messages.isEmpty());
    }

    void tabsFollowSections()
    {
        TestFolder dir;
        fill(dir, kOrganisations);
        RecordingUserInterface ui;
        TfrmData w(dir.folder(), ui);
        w.show();
        QTabWidget *tabs = w.tabs();
        // There is one tab per section. Section n's page sits at tab index n - 1, so index 13 is
        // "Раздел 3.2".
        QCOMPARE(tabs->count(), constants::kLastSection);
        for (int n = constants::kFirstSection; n <= constants::kLastSection; ++n) {
            QWidget *page = tabs->widget(n - 1);
            QCOMPARE(page, w.sectionPage(n));
            QCOMPARE(page->objectName(), QStringLiteral("cxTab%1").arg(n));
        }
        QCOMPARE(tabs->tabText(1), QStringLiteral("Раздел 1.2"));
        QCOMPARE(tabs->tabText(0), QStringLiteral("Раздел 1.1"));
        QCOMPARE(tabs->tabText(13), QStringLiteral("Раздел 3.2"));
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(!w.protocolPanel()->isVisible());
        QCOMPARE(w.protocolPanel()->objectName(), QStringLiteral("Panel_ReportVerification"));
    }

    void commandsFollowTheOrganisation_data()
    {
        QTest::addColumn<int>("org");
        QTest::addColumn<bool>("branch");
        QTest::newRow("branch") << 2 << true;
        QTest::newRow("head again") << 1 << false;
        QTest::newRow("branch on another tab") << 7 << true;
    }
    void commandsFollowTheOrganisation()
    {
        QFETCH(int, org);
        QFETCH(bool, branch);
        TestFolder dir;
        fill(dir, kOrganisations);
        RecordingUserInterface ui;
        TfrmData w(dir.folder(), ui);
        w.show();
        QVERIFY(w.setCurrentOrganisation(2)); // start from a branch: every row changes something
        // For organisation 7, section 3.2's tab is made current first, so the switch also happens
        // away from the first tab.
        if (org == 7)
            w.tabs()->setCurrentIndex(13);
        QVERIFY(w.setCurrentOrganisation(org));
        QCOMPARE(w.command(kBranchFile)->isVisible(), branch);
        QCOMPARE(w.command(kOutputMenu)->isVisible(), !branch);
        QCOMPARE(w.command(kMerge)->isVisible(), !branch);
    }

    // Clicking "Выбрать ОO" drops the tree down; entering the chooser shows
    // names changed since the list was read.
    void chooserLabelAndEntry()
    {
        TestFolder dir;
        fill(dir, kOrganisations);
        RecordingUserInterface ui;
        TfrmData w(dir.folder(), ui);
        showWindow(w);
        // The name is changed through another connection, behind the window's back. Entering the
        // chooser must read it anew.
        Database(dir.folder().database())
            .execute(QStringLiteral("UPDATE T_INSTITUTION SET NAME='Университет имени А.С. Попова' WHERE ID=1"));
        w.sectionTab(1)->grid()->setFocus(); // the user is in the grid
        // The chooser must lose focus first, so the click on the label is a real entry into it.
        QTRY_VERIFY(!w.chooser()->hasFocus());
        auto *label = w.findChild<QLabel *>(QStringLiteral("lblInst"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Выбрать ОO"));
        QTest::mouseClick(label, Qt::LeftButton);
        QTRY_VERIFY(w.chooser()->treeView()->window()->isVisible());
        QCOMPARE(w.chooser()->pathText(), QStringLiteral("Университет имени А.С. Попова"));
        w.chooser()->hidePopup();
    }

    // A click on the label leaves the list open: the release, which an open
    // drop-down receives, is not taken as a click outside the list.
    void chooserLabelClickLeavesTheListOpen()
    {
        TestFolder dir;
        fill(dir, kOrganisations);
        RecordingUserInterface ui;
        TfrmData w(dir.folder(), ui);
        showWindow(w);
        auto *label = w.findChild<QLabel *>(QStringLiteral("lblInst"));
        QVERIFY(label);
        // The wait exceeds the double-click interval, so the release below cannot pair with the
        // press as a double click.
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // An open drop-down holds the pointer: the release goes to it.
        QWidget *popup = QApplication::activePopupWidget();
        QWidget *receiver = popup ? popup : label;
        // The release point is mapped from the label's coordinates to the receiver's, so it lands
        // on the same screen point as the press.
        QTest::mouseRelease(receiver, Qt::LeftButton, {}, receiver->mapFromGlobal(label->mapToGlobal(QPoint(5, 5))));
        QTest::qWait(50);
        QVERIFY(w.chooser()->treeView()->window()->isVisible());
        w.chooser()->hidePopup();
    }

    void buildingsFollowTheOrganisation()
    {
        TestFolder dir;
        fill(dir, kOrganisations);
        RecordingUserInterface ui;
        TfrmData w(dir.folder(), ui);
        w.show();
        // The buildings tab is checked only after its section page is current. It is then bound to
        // organisation 1 and follows every change of organisation.
        w.tabs()->setCurrentWidget(w.sectionPage(constants::kBuildingsSection));
        QVERIFY(w.buildingsTab());
        QCOMPARE(w.buildingsTab()->boundOrganisation(), 1);
        QVERIFY(w.setCurrentOrganisation(7));
        QCOMPARE(w.buildingsTab()->boundOrganisation(), 7);
        QVERIFY(ui.messages.isEmpty());
    }

    // Whatever is chosen in the requisites window, the main window comes back
    // to its own organisation on a reopened connection.
    void requisitesComeBackToTheOrganisation()
    {
        TestFolder dir;
        fill(dir, kOrganisations);
        RecordingUserInterface ui;
        TfrmData w(dir.folder(), ui);
        w.show();
        QVERIFY(w.setCurrentOrganisation(2));
        int openedOn = 0;
        // The timer is parented to the requisites window, so its lambda runs while that window
        // handles events. trigger() returns only after the lambda has chosen 7 and accepted, so
        // the checks below see the state after the window closed.
        connect(&w, &TfrmData::requisitesOpened, this, [&](TfrmInfo *window) {
            QTimer::singleShot(0, window, [&openedOn, window] {
                openedOn = window->currentId();
                window->setCurrentOrganisation(7);
                window->accept();
            });
        });
        w.command(QStringLiteral("Реквизиты"))->trigger();
        QCOMPARE(openedOn, 2);
        // Temp.txt holds the main window's organisation, 2, not the 7 chosen inside the requisites
        // window.
        QCOMPARE(readFile(dir.folder().tempFile()), QByteArray("2"));
        QCOMPARE(w.currentId(), 2);
        QVERIFY(w.database()->isOpen());
        // Reading 0 from the cell shows that the section grid was reloaded on the reopened
        // connection.
        QCOMPARE(shown(w, 1, 1, 3), 0.0); // the tab is loaded again
        QVERIFY2(ui.messages.isEmpty(), ui.messages.isEmpty() ? "" : qPrintable(ui.messages[0].text));
    }

    void typedValueSurvivesTabSwitch()
    {
        TestFolder dir;
        fill(dir, kOrganisations);
        RecordingUserInterface ui;
        TfrmData w(dir.folder(), ui);
        showWindow(w);
        typeInto(w, 1, 1, 3, QStringLiteral("12,5"));

        // Leaving the tab posts the typed value, so the database holds 12.5 before the tab is
        // shown again.
        w.tabs()->setCurrentWidget(w.sectionPage(14));
        QCOMPARE(gr3(dir, 1, 1, 1).toDouble(), 12.5);
        w.tabs()->setCurrentWidget(w.sectionPage(1));
        QCOMPARE(shown(w, 1, 1, 3), 12.5);
        QCOMPARE(ui.messages.size(), 0);
    }

    void otherOrganisationShowsItsValues()
    {
        TestFolder dir;
        fill(dir, kOrganisations);
        RecordingUserInterface ui;
        TfrmData w(dir.folder(), ui);
        showWindow(w);
        typeInto(w, 1, 1, 3, QStringLiteral("3"));
        QVERIFY(w.setCurrentOrganisation(5)); // posts organisation 1's value, shows 5's rows
        QCOMPARE(shown(w, 1, 1, 3), 0.0);
        typeInto(w, 1, 1, 3, QStringLiteral("4"));
        QVERIFY(w.setCurrentOrganisation(1));
        QCOMPARE(shown(w, 1, 1, 3), 3.0);
        // Changing the organisation posted organisation 5's value too, while organisation 1 kept
        // its 3.
        QCOMPARE(gr3(dir, 5, 1, 1).toDouble(), 4.0);
    }

    // The value still in the grid takes part in the control run started by
    // F9; the panel shows exactly when the protocol has entries.
    void controlRunPostsFirst()
    {
        TestFolder dir;
        fill(dir, kOrganisations);
        copyProtocolTemplate(dir);
        RecordingUserInterface ui;
        TfrmData w(dir.folder(), ui);
        showWindow(w);
        typeInto(w, 1, 1, 3, QStringLiteral("7"));
        // F9 goes to whatever widget has focus after the edit, the grid once the editor has
        // closed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9); // "Протокол контроля" from the grid

        QCOMPARE(gr3(dir, 1, 1, 1).toDouble(), 7.0);
        // A "cannot run" message would mean the value still in the grid blocked the run.
        for (const RecordingUserInterface::Message &m : std::as_const(ui.messages))
            QVERIFY2(!m.text.startsWith(QStringLiteral("Невозможно провести проверку")), qPrintable(m.text));
        const int entries = stored(dir, QStringLiteral("SELECT count(*) FROM T_ERROR WHERE ID=1")).toInt();
        QVERIFY(!ui.messages.isEmpty() || w.protocolPanel()->isVisible()); // the run took place
        // When the protocol is empty, the panel stays hidden and one information message is
        // recorded instead.
        QCOMPARE(w.protocolPanel()->isVisible(), entries > 0);
        if (entries == 0) {
            QCOMPARE(ui.messages.size(), 1);
            QCOMPARE(ui.messages[0].text, QStringLiteral("Ошибки в протоколе контроля отсутствуют."));
            QCOMPARE(ui.messages[0].icon, MessageIcon::Information);
        } else {
            // The signal is emitted directly to check that the window hides the panel when asked.
            emit w.protocolPanel()->closeRequested();
            QVERIFY(!w.protocolPanel()->isVisible());
        }
    }

    void noFindingsHidesThePanel()
    {
        TestFolder dir;
        fill(dir, kOrganisations);
        copyProtocolTemplate(dir);
        {
            Database db(dir.folder().database());
            // One protocol entry is stored before the window opens, so the first Report_Err shows
            // the panel without a message.
            db.execute(QStringLiteral("INSERT INTO T_ERROR (ID, Form_ID, Section_ID, STRK, Name, ERR) "
                                      "VALUES (1, 227, 1, 1, 'Строка 01', '1')"));
        }
        RecordingUserInterface ui;
        TfrmData w(dir.folder(), ui);
        w.show();
        w.Report_Err();
        QVERIFY(w.protocolPanel()->isVisible());
        QVERIFY(ui.messages.isEmpty());

        Database(dir.folder().database()).execute(QStringLiteral("DELETE FROM T_ERROR"));
        w.Report_Err();
        QVERIFY(!w.protocolPanel()->isVisible());
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].caption, QStringLiteral("Сообщение"));
        QCOMPARE(ui.messages[0].text, QStringLiteral("Ошибки в протоколе контроля отсутствуют."));
    }

    void wheelAlsoScrollsTheProtocol()
    {
        TestFolder dir;
        fill(dir, kOrganisations);
        copyProtocolTemplate(dir);
        {
            Database db(dir.folder().database());
            // 80 entries make the preview long enough to scroll, so the bar's maximum is above 0.
            for (int i = 1; i <= 80; ++i)
                db.execute(QStringLiteral("INSERT INTO T_ERROR (ID, Form_ID, Section_ID, STRK, Name, ERR) "
                                          "VALUES (1, 227, 1, :S, 'Строка', '1')"),
                           {{QStringLiteral("S"), i}});
        }
        RecordingUserInterface ui;
        TfrmData w(dir.folder(), ui);
        showWindow(w);
        w.Report_Err();
        QVERIFY(w.protocolPanel()->isVisible());
        auto *preview = w.protocolPanel()->findChild<QAbstractScrollArea *>();
        QVERIFY(preview);
        QScrollBar *bar = preview->verticalScrollBar();
        bar->setValue(0);
        QVERIFY(bar->maximum() > 0);

        // A label ignores the turn, which then travels on through its parents.
        QWidget *label = w.findChild<QLabel *>(QStringLiteral("lblInst"));
        const QPointF at(label->rect().center());
        // A delta of -120 is one notch of the wheel turned down. The expected value is
        // wheelScrollLines times the single step, capped at the maximum; with 3 lines and a step
        // of 20 that is 60.
        QWheelEvent turn(at, label->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        turn.setTimestamp(1000);
        QApplication::sendEvent(label, &turn);
        QCOMPARE(bar->value(), qMin(bar->maximum(), QApplication::wheelScrollLines() * bar->singleStep()));
        QWheelEvent back(at, label->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        back.setTimestamp(1100);
        QApplication::sendEvent(label, &back);
        QCOMPARE(bar->value(), 0); // one turn, one step, however far it travelled
    }

    void protocolEntryLeadsToItsCell_data()
    {
        QTest::addColumn<int>("org");
        QTest::addColumn<int>("section");
        QTest::newRow("other organisation, section 3.2") << 7 << 14;
        QTest::newRow("same organisation, buildings") << 1 << 2;
    }
    void protocolEntryLeadsToItsCell()
    {
        QFETCH(int, org);
        QFETCH(int, section);
        TestFolder dir;
        fill(dir, kOrganisations);
        RecordingUserInterface ui;
        TfrmData w(dir.folder(), ui);
        showWindow(w);
        // The signal is emitted directly. The window must switch to the entry's organisation and
        // section, and focus the named cell when that section has a grid tab.
        emit w.protocolPanel()->entryActivated(org, section, 1, 3);
        QCOMPARE(w.currentId(), org);
        QCOMPARE(w.tabs()->currentWidget(), w.sectionPage(section));
        // sectionTab may return null for a section without a grid tab, such as the buildings
        // section in the second row, so the cell is checked only when a tab exists.
        if (SectionTab *tab = w.sectionTab(section))
            QCOMPARE(tab->grid()->currentIndex().isValid(), true);
    }
};

// QTEST_MAIN creates the application object and runs each private slot, once for every row of its
// _data function.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
