/*
 * Checks the branch-merge command end to end. A branch copy of the database is made in a
 * subfolder, given one organisation and one GR3 value, and exported as a zip by
 * CreateOutputXMLforFIL. The head database gets head organisation 1 and branch 2, whose GR3 is 5.
 * The main window opens on organisation 1 and triggers the merge command, and a zero-delay timer
 * drives the modal load window from inside its event loop. After that window closes, the test
 * checks the main window's connection, current organisation, branch name and grid value against
 * what the load stored.
 */
#include "app/tfrmdata.h"
#include "db/constants.h"
#include "db/database.h"
#include "db/numbertext.h"
#include "exchange/outputfile.h"
#include "grids/sectiontab.h"
#include "testfolder.h"
#include "windows/organisationchooser.h"
#include "windows/tfrmloaddata.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace zorbis;
using zorbis::test::TestFolder;

namespace {

// A branch copy's file: organisation 999000 with GR3 = 33,5 in row 1 of section 1.
QString branchFile(const TestFolder &dir)
{
    // Opens the copy in the branch subfolder, so the rows below go into the branch database and
    // not the head one.
    Database db(dir.file(QStringLiteral("branch/DBZORBIS.mdb")));
    db.execNative(
        QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (999000, 0, 'Филиал в г. Туле')"), {});
    db.execNative(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) "
                                 "VALUES (999000, 227, 1, 1, 0, 33.5)"),
                  {});
    // Writes the export for organisation 999000 into the branch folder; the zip is expected there
    // under the name returned below.
    CreateOutputXMLforFIL(db, 999000, 1, dir.file(QStringLiteral("branch")));
    return dir.file(QStringLiteral("branch/vazovidav.zip"));
}

// Returns -1 when the section tab is missing or the cell cannot be focused, and -2 when its
// displayed text does not parse as a number, so neither can be mistaken for a value such as 33.5.
double shown(TfrmData &w, int section, int row, int column)
{
    SectionTab *tab = w.sectionTab(section);
    if (!tab || !tab->focusCell(row, column))
        return -1;
    return numtext::parse(tab->grid()->currentIndex().data(Qt::DisplayRole).toString()).value_or(-2);
}

} // namespace

class TestMergeCommand : public QObject
{
    Q_OBJECT

private slots:
    // The command opens the merge window on the head organisation; once it
    // closes, the main window works on a fresh connection that sees what
    // was stored.
    void mergedBranchShowsInTheMainWindow()
    {
        TestFolder dir;
        QDir(dir.path()).mkdir(QStringLiteral("branch"));
        // The branch database starts as a copy of the head one, so it has the same tables before
        // branchFile fills it.
        QFile::copy(dir.folder().database(), dir.file(QStringLiteral("branch/DBZORBIS.mdb")));
        const QString file = branchFile(dir);
        {
            Database db(dir.folder().database());
            db.execute(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (1, 1, 'Университет')"));
            db.execute(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (2, 1, 'Филиал')"));
            // Branch 2 starts with GR3 = 5 in row 1 of section 1; reading 33.5 there afterwards
            // shows the merge replaced it.
            db.execute(QStringLiteral(
                "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (2, 227, 1, 1, 0, 5)"));
        }
        RecordingUserInterface ui;
        TfrmData w(dir.folder(), ui);
        w.show();
        QVERIFY(w.setCurrentOrganisation(1));
        QAction *merge = w.command(QStringLiteral("Загрузить данные филиала"));
        QVERIFY(merge->isVisible() && merge->isEnabled());

        bool opened = false;
        // merge->trigger() blocks in the load window's modal loop, so this zero-delay timer fires
        // inside it and finds that window as the active modal widget.
        QTimer::singleShot(0, this, [&] {
            auto *window = qobject_cast<TfrmLoadData *>(QApplication::activeModalWidget());
            QVERIFY(window);
            opened = true;
            QVERIFY(window->readFile(file));
            QVERIFY(window->selectBranch(2));
            window->loadCommand()->trigger();
            window->closeCommand()->trigger();
        });
        merge->trigger();
        // Still false means the timer never ran its body, so the command did not open a
        // TfrmLoadData modally.
        QVERIFY(opened);
        QCOMPARE(ui.messages.last().text, QStringLiteral("Филиал в г. Туле заменен в БД"));
        QVERIFY(w.database()->isOpen());
        QCOMPARE(w.currentId(), 1);
        QVERIFY(w.setCurrentOrganisation(2));
        QCOMPARE(w.chooser()->current()->name, QStringLiteral("Филиал в г. Туле"));
        // Column 3 of row 1 in section 1 is where branchFile put GR3; the grid must show the
        // stored 33,5 rather than the earlier 5.
        QCOMPARE(shown(w, 1, 1, 3), 33.5);
    }
};

QTEST_MAIN(TestMergeCommand)
#include "tst_mergecommand.moc"
