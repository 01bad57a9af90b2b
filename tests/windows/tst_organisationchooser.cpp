/*
 * Tests OrganisationChooser with Qt Test. The data-driven tree slot feeds a list of ChooserNode
 * values, picks an id and then checks the root row count, whether branch lines are drawn, the
 * dotted path text and the id read back. Other slots open the real drop-down on screen and use a
 * mouse click, Escape and the arrow keys. They check that only a pick changes currentId, and that
 * each close emits closedUp once. Each slot builds its own chooser, and the drop-down slots must
 * show it and wait for it to be exposed before calling showPopup.
 */
#include "windows/organisationchooser.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

using namespace zorbis;

namespace {

// Two heads, ids 1 and 5, each followed by one branch whose second value is its head's id. The
// drop-down tests rely on this order: model row 1 is head 5, and its child row 0 is branch 7.
const QVector<ChooserNode> kTwoHeads{
    {1, 1, QStringLiteral("Университет"), 0},
    {2, 1, QStringLiteral("Северный"), 1},
    {5, 5, QStringLiteral("Институт"), 0},
    {7, 5, QStringLiteral("Южный"), 1},
};

} // namespace

class TestOrganisationChooser : public QObject
{
    Q_OBJECT

private slots:
    void tree_data()
    {
        QTest::addColumn<QVector<ChooserNode>>("nodes");
        QTest::addColumn<int>("chosen");
        // The lines column is compared with both hasLines and the tree's root decoration, so the
        // two must always agree.
        QTest::addColumn<int>("roots");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<QString>("path");
        // Choosing branch 7 must give its head's name and its own, joined by a dot.
        QTest::newRow("heads with branches") << kTwoHeads << 7 << 2 << true << QStringLiteral("Институт.Южный");
        QTest::newRow("a head shows its own name") << kTwoHeads << 5 << 2 << true << QStringLiteral("Институт");
        // A single organisation is one root with nothing under it, and no lines are drawn.
        QTest::newRow("one organisation: no lines") << QVector<ChooserNode>{{1, 1, QStringLiteral("Университет"), 0}}
                                                    << 1 << 1 << false << QStringLiteral("Университет");
        // A branch copy's own organisation has PARENT_ID 0, which is no listed head.
        QTest::newRow("branch copy") << QVector<ChooserNode>{{999000, 0, QStringLiteral("Филиал"), 1}} << 999000 << 1
                                     << false << QStringLiteral("Филиал");
    }
    void tree()
    {
        QFETCH(QVector<ChooserNode>, nodes);
        QFETCH(int, chosen);
        QFETCH(int, roots);
        QFETCH(bool, lines);
        QFETCH(QString, path);
        OrganisationChooser chooser;
        chooser.setOrganisations(nodes);
        // setCurrentId returns true only for a listed id, and every row here picks a listed one.
        QVERIFY(chooser.setCurrentId(chosen));
        QCOMPARE(chooser.model()->rowCount(), roots);
        QCOMPARE(chooser.hasLines(), lines);
        QCOMPARE(chooser.treeView()->rootIsDecorated(), lines);
        QCOMPARE(chooser.pathText(), path);
        QCOMPARE(chooser.currentId(), chosen);
    }

    void unknownIdLeavesTheChoice()
    {
        OrganisationChooser chooser;
        chooser.setOrganisations(kTwoHeads);
        QCOMPARE(chooser.currentId(), 1); // a new list starts on its first organisation
        // An unlisted id is refused, and the current choice stays at 1.
        QVERIFY(!chooser.setCurrentId(42));
        QCOMPARE(chooser.currentId(), 1);

        // Re-reading the list keeps the choice while it is listed.
        QVERIFY(chooser.setCurrentId(7));
        // Index 3 is branch 7. Renaming it shows, through the path text, that the model is rebuilt
        // from the new list while the chosen id survives.
        QVector<ChooserNode> renamed = kTwoHeads;
        renamed[3].name = QStringLiteral("Южный (новое имя)");
        chooser.setOrganisations(renamed);
        QCOMPARE(chooser.currentId(), 7);
        QCOMPARE(chooser.pathText(), QStringLiteral("Институт.Южный (новое имя)"));
    }

    // Only a pick changes the organisation; every closing of the drop-down is reported.
    void dropDown_data()
    {
        QTest::addColumn<bool>("click");
        QTest::addColumn<int>("expected");
        QTest::newRow("click on a branch") << true << 7;
        QTest::newRow("escape after moving") << false << 1;
    }
    void dropDown()
    {
        QFETCH(bool, click);
        QFETCH(int, expected);
        OrganisationChooser chooser;
        chooser.setOrganisations(kTwoHeads);
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        // The spy is attached before the popup opens, so the count holds only the close made in
        // this test.
        QSignalSpy closed(&chooser, &OrganisationChooser::closedUp);

        chooser.showPopup();
        QTreeView *tree = chooser.treeView();
        QVERIFY(QTest::qWaitForWindowExposed(tree->window()));
        // Per kTwoHeads order, row 1 is head 5 and its child row 0 is branch 7.
        const QModelIndex branch = chooser.model()->index(0, 0, chooser.model()->index(1, 0)); // Институт/Южный
        QVERIFY(branch.isValid());
        // The popup must open with heads expanded, or the branch would have no visible rect to
        // click.
        QVERIFY(tree->isExpanded(chooser.model()->index(1, 0)));
        if (click) {
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(branch).center());
        } else {
            tree->setCurrentIndex(branch); // what hovering does
            // Escape closes without a pick, so the id stays at 1, the first organisation a new
            // list starts on.
            QTest::keyClick(tree, Qt::Key_Escape);
        }
        // The popup hides asynchronously, so the check polls until its window is gone.
        QTRY_VERIFY(!tree->window()->isVisible());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(chooser.currentId(), expected);
    }

    // With the pointer resting over the open list, the keys still choose:
    // the moves the system repeats at the same place change nothing, a real
    // move does.
    void keysChooseWhileThePointerRestsOverTheList()
    {
        OrganisationChooser chooser;
        chooser.setOrganisations(kTwoHeads);
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        chooser.showPopup();
        QTreeView *tree = chooser.treeView();
        QVERIFY(QTest::qWaitForWindowExposed(tree->window()));
        const QModelIndex first = chooser.model()->index(0, 0);
        const QModelIndex south = chooser.model()->index(0, 0, chooser.model()->index(1, 0));
        // The pointer is placed at the first row's centre and stays there for the whole test.
        const QPoint over = tree->visualRect(first).center();
        QTest::mouseMove(tree->viewport(), over);
        // Hovering makes the row under the pointer current; QTRY waits until the move has been
        // handled.
        QTRY_COMPARE(tree->currentIndex(), first);

        // Three Down presses walk the expanded tree 1 → 2 → 5 → 7. After each one, a move at the
        // same point must not pull the current row back under the pointer.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(tree, Qt::Key_Down);
            QMouseEvent rest(QEvent::MouseMove, QPointF(over), QPointF(tree->viewport()->mapToGlobal(over)),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(tree->viewport(), &rest);
        }
        QCOMPARE(tree->currentIndex(), south);
        // Return picks the current row, which closes the popup and makes 7 the chosen id.
        QTest::keyClick(tree, Qt::Key_Return);
        QTRY_VERIFY(!tree->window()->isVisible());
        QCOMPARE(chooser.currentId(), 7);
    }
};

QTEST_MAIN(TestOrganisationChooser)
#include "tst_organisationchooser.moc"
