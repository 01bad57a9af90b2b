// Failing cells marked while the user types, the counter in the status bar
// and the switch in the "Контроль" menu, on the demo as a user meets it.
#include "app/core/startup.h"
#include "app/livemarks.h"
#include "app/tfrmdata.h"
#include "db/database.h"
#include "form/buildingmodel.h"
#include "form/sectionmodel.h"
#include "grids/buildinggrid.h"
#include "grids/buildingstab.h"
#include "grids/controlmarkoverlay.h"
#include "grids/sectiontab.h"
#include "testfolder.h"
#include "windows/protocolpanel.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace zorbis;
using zorbis::test::TestFolder;

namespace {

// TfrmData owns a LiveMarks child. findChild returns the first one it finds, or null when there is
// none, and the tests check for that with QVERIFY.
LiveMarks *liveMarks(TfrmData &w) { return w.findChild<LiveMarks *>(); }

// Finds the model index for the section row whose number is rowNumber, in the first column whose
// field equals field, ignoring case. When no column matches, it returns an invalid index. rowOf
// converts the row number into the model's row, so row number 3 need not be model row 3.
QModelIndex cell(QTableView *grid, int rowNumber, const QString &field)
{
    // column() and rowOf() exist only on SectionModel, so the grid must be showing a section
    // model.
    auto *m = qobject_cast<SectionModel *>(grid->model());
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->column(c).field.compare(field, Qt::CaseInsensitive) == 0)
            return m->index(m->rowOf(rowNumber), c);
    return {};
}

// Keys go where a user's keys go: to the focused widget (the editor once open).
void type(QTableView *grid, const QModelIndex &index, const QString &keys)
{
    // Focus comes first, so the key events that follow start in the grid. setCurrentIndex picks
    // the cell that the first key opens an editor on.
    grid->setFocus();
    grid->setCurrentIndex(index);
    // The focus widget is looked up again for every character. The first key reaches the grid and
    // opens the editor, and the rest reach that editor. toLatin1 limits the keys to Latin-1
    // characters, which is enough for digits.
    for (const QChar ch : keys) {
        QWidget *target = grid->window()->focusWidget();
        QTest::keyClick(target ? target : grid, ch.toLatin1());
    }
    // Return goes to the editor and commits the edit. That commit is what sets off the live check
    // on the typed value.
    QWidget *target = grid->window()->focusWidget();
    QTest::keyClick(target ? target : grid, Qt::Key_Return);
}

// ui is declared before w, so it is built first. TfrmData's constructor receives a reference to
// it, and that reference must already be valid.
struct Window
{
    // The window is shown and activated straight away. Each test still waits until it is active,
    // because focus and key events need an active window.
    explicit Window(const TestFolder &tf) : w(tf.folder(), ui)
    {
        w.show();
        w.activateWindow();
    }
    RecordingUserInterface ui;
    TfrmData w;
};

} // namespace

class TestLiveMarks : public QObject
{
    Q_OBJECT

private slots:
    void typingABreakingValueMarksItsCells()
    {
        TestFolder tf;
        tf.makeDemo();
        Window win(tf);
        QVERIFY(QTest::qWaitForWindowActive(&win.w));
        LiveMarks *live = liveMarks(win.w);
        QVERIFY(live);
        // The count is polled rather than read once, because it may be set only after the event
        // loop has run.
        QTRY_COMPARE(live->counter()->text(), QStringLiteral("Ошибок контроля: 0"));
        QVERIFY(live->counter()->isVisible());

        SectionTab *tab = win.w.sectionTab(1);
        QVERIFY(tab);
        QTableView *grid = tab->grid();
        ControlMarkOverlay *overlay = live->overlay(grid);
        QVERIFY(overlay);
        // Both cells are in row number 3. The ID_ROW cell of the same row serves as a control: the
        // rule does not use that column, so it must stay unmarked.
        const QModelIndex c3 = cell(grid, 3, QStringLiteral("GR3"));
        const QModelIndex c4 = cell(grid, 3, QStringLiteral("GR4"));
        const QModelIndex rowNumber = cell(grid, 3, QStringLiteral("ID_ROW"));
        QVERIFY(!overlay->isMarked(c3.row(), c3.column()));

        // Row 03: column 4 above column 3 breaks "Графа 3 строка 03 >= Графа 4 строка 03".
        type(grid, c4, QStringLiteral("25"));
        // The mark lands on column 3, the left side of the broken rule, even though column 4 was
        // the one typed into. The tooltip check expects the rule text with its two spaces before
        // "Графа 4".
        QTRY_VERIFY(overlay->isMarked(c3.row(), c3.column()));
        QVERIFY(live->counter()->text() != QStringLiteral("Ошибок контроля: 0"));
        QVERIFY(live->marks().count() > 0);
        QVERIFY(overlay->toolTipAt(c3.row(), c3.column())
                    .contains(QStringLiteral("Графа 3 строка 03 >=  Графа 4 строка 03")));
        QVERIFY(!overlay->isMarked(rowNumber.row(), rowNumber.column()));

        // Undo brings the value back, and the marks go with it.
        grid->setFocus();
        // Ctrl+Z is sent to the grid, not to an editor. The unmarking is polled because the marks
        // clear only after the next recount.
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
        QTRY_VERIFY(!overlay->isMarked(c3.row(), c3.column()));
        QTRY_COMPARE(live->counter()->text(), QStringLiteral("Ошибок контроля: 0"));
    }

    // A building rule names its building: only that building's cell is marked.
    void buildingCellsAreMarked()
    {
        TestFolder tf;
        tf.makeDemo();
        {
            // The database is changed in its own scope, so this connection is closed before the
            // window opens the same file and loads the changed value.
            Database db(tf.folder().database());
            db.execute(QStringLiteral("UPDATE T_DATA SET GR6=1500 WHERE ID=1 AND ID_SECTION=2 AND Dic_Val=2"));
        }
        Window win(tf);
        QVERIFY(QTest::qWaitForWindowActive(&win.w));
        // Making section 2's page current is what gives the window a buildings tab to ask for.
        win.w.tabs()->setCurrentWidget(win.w.sectionPage(2));
        LiveMarks *live = liveMarks(win.w);
        QTRY_VERIFY(live->marks().count() > 0);
        BuildingsTab *buildings = win.w.buildingsTab();
        QVERIFY(buildings);
        QTableView *grid = buildings->grid(1);
        ControlMarkOverlay *overlay = live->overlay(grid);
        QVERIFY(overlay);
        QAbstractItemModel *m = grid->model();
        int broken = -1, other = -1;
        // Rows are found by building name, so the test does not depend on the order the model
        // lists buildings in.
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString name = m->index(r, BuildingModel::Bilding).data().toString();
            if (name == QStringLiteral("Учебный корпус № 1"))
                broken = r;
            else if (name == QStringLiteral("Главный учебный корпус"))
                other = r;
        }
        QVERIFY(broken >= 0 && other >= 0);
        // Only the broken building's Gr6 cell is marked. Its neighbour in the same column, and its
        // own Gr7, stay clear.
        QTRY_VERIFY(overlay->isMarked(broken, BuildingModel::Gr6));
        QVERIFY(overlay->toolTipAt(broken, BuildingModel::Gr6).contains(QStringLiteral("(Учебный корпус № 1)")));
        QVERIFY(!overlay->isMarked(other, BuildingModel::Gr6));
        QVERIFY(!overlay->isMarked(broken, BuildingModel::Gr7));
    }

    void counterOpensTheProtocol()
    {
        TestFolder tf;
        tf.makeDemo();
        {
            Database db(tf.folder().database());
            // This is the same breaking value as the first test (GR4 of 25 in row 3), written
            // before the window opens, so marks appear on load without any typing.
            db.execute(QStringLiteral("UPDATE T_DATA SET GR4=25 WHERE ID=1 AND ID_SECTION=1 AND ID_ROW=3"));
        }
        Window win(tf);
        QVERIFY(QTest::qWaitForWindowActive(&win.w));
        LiveMarks *live = liveMarks(win.w);
        QTRY_VERIFY(live->marks().count() > 0);
        QVERIFY(win.w.protocolPanel()->isHidden());
        // A click on the counter label opens the protocol panel with a report already in it.
        QTest::mouseClick(live->counter(), Qt::LeftButton);
        QVERIFY(win.w.protocolPanel()->isVisible());
        QVERIFY(win.w.protocolPanel()->hasReport());
    }

    void switchOffIsKept()
    {
        TestFolder tf;
        tf.makeDemo();
        {
            Database db(tf.folder().database());
            db.execute(QStringLiteral("UPDATE T_DATA SET GR4=25 WHERE ID=1 AND ID_SECTION=1 AND ID_ROW=3"));
        }
        {
            Window win(tf);
            QVERIFY(QTest::qWaitForWindowActive(&win.w));
            LiveMarks *live = liveMarks(win.w);
            QAction *control = win.w.command(QStringLiteral("Контроль"));
            QVERIFY(control->menu()->actions().contains(live->switchAction()));
            QTRY_VERIFY(live->marks().count() > 0);
            QTableView *grid = win.w.sectionTab(1)->grid();
            const QModelIndex c3 = cell(grid, 3, QStringLiteral("GR3"));
            QVERIFY(live->overlay(grid)->isMarked(c3.row(), c3.column()));

            // Turning the switch off clears the marks and hides the counter at once, with no
            // waiting.
            live->switchAction()->trigger();
            QVERIFY(!live->isOn());
            QVERIFY(!live->overlay(grid)->isMarked(c3.row(), c3.column()));
            QVERIFY(live->counter()->isHidden());
            QVERIFY(win.w.close());
        }
        Window again(tf);
        QVERIFY(QTest::qWaitForWindowActive(&again.w));
        LiveMarks *live = liveMarks(again.w);
        QVERIFY(!live->isOn());
        // Waiting twice the pause lets any scheduled recount happen. With the switch off, none of
        // them may produce marks.
        QTest::qWait(LiveMarks::kPauseMs * 2);
        QCOMPARE(live->marks().count(), 0);
        QVERIFY(live->counter()->isHidden());
    }
};

// QTEST_MAIN creates the application object and runs each private slot of TestLiveMarks as a test.
QTEST_MAIN(TestLiveMarks)
#include "tst_livemarks.moc"
