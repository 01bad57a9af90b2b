/*
 * Tests the buildings tab through the grid widgets and the classifier dialog, using real key and
 * mouse input against a database that the fixture fills. Each test builds its own Fixture, binds
 * the tab to organisation 1 or 2, and picks a row group (1 or 2) with focusRow. Values are then
 * read back through both the model and the T_DATA table. The RecordingUserInterface stores every
 * message and question, so tests can check what the user would have been told. Its queued answers
 * stand in for OK or Cancel.
 */
#include "db/constants.h"
#include "db/database.h"
#include "form/buildingmodel.h"
#include "grids/buildinggrid.h"
#include "grids/buildingstab.h"
#include "grids/gridheader.h"
#include "testfolder.h"
#include "windows/tfrmclassifier.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace zorbis;
using zorbis::test::TestFolder;

namespace {

constexpr int kForm = constants::kFormId;

// Head organisation 1 and its branch 2, with buildings of their own:
// organisation 1 has building 9001 as a teaching building (values filled)
// and 9002 as a dormitory; organisation 2 has 9003 as a teaching building.
struct Fixture
{
    // The folder holds the database file that db opens, so it is declared first and outlives the
    // database.
    TestFolder folder;
    std::unique_ptr<Database> db;
    RecordingUserInterface ui;

    // Every test gets fresh rows, so no state passes from one test to the next.
    Fixture()
    {
        db = std::make_unique<Database>(folder.folder().database());
        db->execute(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (1, 1, 'Университет')"));
        db->execute(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (2, 1, 'Филиал')"));
        db->execute(QStringLiteral("INSERT INTO T_DIC_Building (ID_DIC, NAME) VALUES (9001, 'Корпус на Садовой')"));
        db->execute(QStringLiteral("INSERT INTO T_DIC_Building (ID_DIC, NAME) VALUES (9002, 'Общежитие на Речной')"));
        db->execute(QStringLiteral("INSERT INTO T_DIC_Building (ID_DIC, NAME) VALUES (9003, 'Корпус филиала')"));
        // The extra field and value lists are appended after Dic_Val. This row stores GR3=1,
        // GR6=1950, GR7=2001 and GR8=5, which the year and code tests expect as the values in
        // place before editing.
        addBuilding(1, 1, 9001, QStringLiteral(", GR3, GR6, GR7, GR8"), QStringLiteral(", 1, 1950, 2001, 5"));
        addBuilding(1, 2, 9002);
        addBuilding(2, 1, 9003);
    }

    // The fields and values texts start with a comma so they can be spliced after Dic_Val. When
    // both are empty, only the building id is inserted.
    void addBuilding(int org, int row, int dic, const QString &fields = {}, const QString &values = {})
    {
        // The arg calls fill %1 to %6 in order. addBuilding(1, 2, 9002) therefore yields VALUES
        // (1, form, 2, 2, 9002).
        db->execute(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val%1) "
                                   "VALUES (%2, %3, 2, %4, %5%6)")
                        .arg(fields)
                        .arg(org)
                        .arg(kForm)
                        .arg(row)
                        .arg(dic)
                        .arg(values));
    }

    // The field text is pasted into the SELECT list, so an expression such as a sum of several
    // columns can be read as one value.
    QVariant stored(int org, int row, int dic, const QString &field) const
    {
        return db->queryValue(
            QStringLiteral("SELECT %1 FROM T_DATA WHERE ID=:ID AND ID_FORM=227 AND ID_SECTION=2 "
                           "AND ID_ROW=:ROW AND Dic_Val=:DIC")
                .arg(field),
            {{QStringLiteral("ID"), org}, {QStringLiteral("ROW"), row}, {QStringLiteral("DIC"), dic}});
    }

    // Counts the buildings that an organisation has in one row group of section 2, across all
    // forms.
    int buildingCount(int org, int row) const
    {
        return db
            ->queryValue(QStringLiteral("SELECT COUNT(*) FROM T_DATA WHERE ID=:ID AND ID_SECTION=2 AND ID_ROW=:ROW"),
                         {{QStringLiteral("ID"), org}, {QStringLiteral("ROW"), row}})
            .toInt();
    }
};

// Opens the editor of a cell and types into it, as the user does.
QWidget *startEditing(BuildingGrid *grid, int row, int column)
{
    // Focus and the current index are set before edit so that the editor opens in a focused grid,
    // as after a user click.
    const QModelIndex index = grid->model()->index(row, column);
    grid->setFocus();
    grid->setCurrentIndex(index);
    grid->edit(index);
    // Returns the editor open at that cell, or null when none is open; callers cast it to the
    // editor type they expect.
    return grid->indexWidget(index);
}

// Opens a classifier for one organisation and row group and collects the building ids in column 0
// of its grid, which are the buildings it would offer.
QList<int> offeredBuildings(Database &db, int org, int row, RecordingUserInterface &ui)
{
    TfrmClassifier classifier(db, kForm, org, row, ui);
    QList<int> ids;
    for (int r = 0; r < classifier.grid()->model()->rowCount(); ++r)
        ids << classifier.grid()->model()->index(r, 0).data().toInt();
    return ids;
}

} // namespace

class TestBuildings : public QObject
{
    Q_OBJECT

private slots:
    void classifierAddsTwoBuildings_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::newRow("teaching buildings") << 1 << QStringLiteral("Учебно-лабораторные здания (корпуса)");
        QTest::newRow("dormitories") << 2 << QStringLiteral("Общежития");
    }
    // Each added building is expected to show in the tab at once, to start with empty values and
    // to drop out of the classifier's offer. No other row group or organisation may change.
    void classifierAddsTwoBuildings()
    {
        QFETCH(int, row);
        QFETCH(QString, caption);
        Fixture f;
        BuildingsTab tab(*f.db, kForm, f.ui);
        tab.show();
        tab.bind(1);
        // The fixture gives each row group of organisation 1 one building, so the count before
        // adding is 1.
        QVERIFY(tab.focusRow(row));
        const int before = tab.model()->rowCount();
        QCOMPARE(before, 1);

        QList<int> added;
        QList<int> shownBehind;
        QString shownCaption, shownTitle;
        // The tab emits classifierOpened with the dialog before it shows it. The test uses this to
        // reach the dialog.
        connect(&tab, &BuildingsTab::classifierOpened, this, [&](QDialog *dlg) {
            auto *classifier = static_cast<TfrmClassifier *>(dlg);
            connect(classifier, &TfrmClassifier::buildingAdded, this, [&](int dic) { added << dic; });
            // The zero timer delays the clicks until the dialog is running. The results are
            // compared right after the click at the tab's add button returns, so all of this block
            // has run by then.
            QTimer::singleShot(0, classifier, [&, classifier] {
                shownCaption = classifier->windowTitle();
                shownTitle = classifier->grid()->model()->headerData(1, Qt::Horizontal).toString();
                QTest::mouseClick(classifier->addButton(), Qt::LeftButton);
                // The tab's row count is read while the classifier is still open, to prove each
                // addition reaches the grid behind it immediately.
                shownBehind << tab.model()->rowCount();
                QTest::mouseClick(classifier->addButton(), Qt::LeftButton);
                shownBehind << tab.model()->rowCount();
                QTest::mouseClick(classifier->closeButton(), Qt::LeftButton);
            });
        });
        QTest::mouseClick(tab.addButton(), Qt::LeftButton);

        QCOMPARE(shownCaption, caption);
        QCOMPARE(shownTitle, caption);
        QCOMPARE(added.size(), 2);
        QVERIFY(added[0] != added[1]);
        // Each building shows in the grid behind the classifier at once.
        QCOMPARE(shownBehind, (QList<int>{before + 1, before + 2}));
        QCOMPARE(tab.model()->rowCount(), before + 2);
        QCOMPARE(f.buildingCount(1, row), before + 2);
        for (int dic : added) {
            // The sum of all value columns is 0 (or empty, which also reads as 0), so a newly
            // added building carries no values.
            QCOMPARE(
                f.stored(1, row, dic, QStringLiteral("GR3+GR4+GR5+GR6+GR7+GR8+GR9+GR10+GR11+GR12+GR13")).toDouble(),
                0.0);
            QVERIFY(!offeredBuildings(*f.db, 1, row, f.ui).contains(dic));
        }
        // The other row group and organisation are untouched.
        QCOMPARE(f.buildingCount(1, 3 - row), 1);
        QCOMPARE(f.buildingCount(2, 1), 1);
        QVERIFY(f.ui.messages.isEmpty());
    }

    // Organisation 1 already has 9001 as a teaching building, so 9001 is not offered there. 9002
    // is only a dormitory, so it is still offered. Organisation 2 has no 9001 at all.
    void classifierOffersOnlyBuildingsNotInTheList()
    {
        Fixture f;
        const QList<int> teaching = offeredBuildings(*f.db, 1, 1, f.ui);
        QVERIFY(!teaching.contains(9001));
        QVERIFY(teaching.contains(9002));
        QVERIFY(offeredBuildings(*f.db, 2, 1, f.ui).contains(9001));
    }

    void classifierSortsByTitleClicksAndFinds()
    {
        Fixture f;
        TfrmClassifier classifier(*f.db, kForm, 1, 1, f.ui);
        QAbstractItemModel *m = classifier.grid()->model();
        QVERIFY(m->rowCount() >= 2);
        const auto names = [m] {
            QStringList out;
            for (int r = 0; r < m->rowCount(); ++r)
                out << m->index(r, 1).data().toString();
            return out;
        };
        // Compares names case-insensitively, in the direction requested, to build the order the
        // grid is expected to show.
        const auto sorted = [](QStringList l, bool descending) {
            std::sort(l.begin(), l.end(), [descending](const QString &a, const QString &b) {
                const int c = QString::compare(a, b, Qt::CaseInsensitive);
                return descending ? c > 0 : c < 0;
            });
            return l;
        };
        const int nameSection = 1;
        const QHeaderView *header = classifier.grid()->horizontalHeader();
        // Five pixels into the name section's header hits its title, whatever the column widths
        // are.
        const QPoint title(header->sectionViewportPosition(nameSection) + 5, 5);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        // The first click on the title sorts descending and the second sorts ascending.
        QCOMPARE(names(), sorted(names(), true));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        QCOMPARE(names(), sorted(names(), false));

        // find matches part of a name regardless of case and makes the first match the current
        // cell.
        QVERIFY(classifier.find(QStringLiteral("речной")));
        QCOMPARE(classifier.grid()->currentIndex().data().toString(), QStringLiteral("Общежитие на Речной"));
        QVERIFY(!classifier.find(QStringLiteral("нет такого здания")));
    }

    void yearCheck_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("refused");
        // GR6 and GR7 both accept 1600 to 2018 and 0. A refused year keeps the stored value (1950
        // for GR6, 2001 for GR7) and shows one error message.
        const int g6 = BuildingModel::Gr6, g7 = BuildingModel::Gr7;
        QTest::newRow("1600 first year") << g6 << "1600" << 1600.0 << false;
        QTest::newRow("2018 last year") << g6 << "2018" << 2018.0 << false;
        QTest::newRow("0 no year") << g6 << "0" << 0.0 << false;
        QTest::newRow("1599 too early") << g6 << "1599" << 1950.0 << true;
        QTest::newRow("2019 too late") << g6 << "2019" << 1950.0 << true;
        QTest::newRow("repair 0 never repaired") << g7 << "0" << 0.0 << false;
        QTest::newRow("repair 2018") << g7 << "2018" << 2018.0 << false;
        QTest::newRow("repair 2019 refused") << g7 << "2019" << 2001.0 << true;
        QTest::newRow("repair 1599 refused") << g7 << "1599" << 2001.0 << true;
        QTest::newRow("emptied cell stores 0") << g7 << "" << 0.0 << false;
    }
    // Each value is typed over a cleared editor and committed with Return. The test then checks
    // the database, the model and the messages.
    void yearCheck()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(double, expected);
        QFETCH(bool, refused);
        Fixture f;
        BuildingsTab tab(*f.db, kForm, f.ui);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        tab.bind(1);
        BuildingGrid *grid = tab.grid(1);
        auto *line = qobject_cast<QLineEdit *>(startEditing(grid, 0, column));
        QVERIFY(line);
        line->selectAll();
        // selectAll plus Backspace empties the editor first, so the empty-text row commits an
        // empty cell, which stores 0.
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, typed);
        QTest::keyClick(line, Qt::Key_Return);
        // The commit may finish after the key event, so the check retries until the editor has
        // closed.
        QTRY_VERIFY(!grid->isEditing());

        const QString field = BuildingModel::fieldName(column);
        QCOMPARE(f.stored(1, 1, 9001, field).toDouble(), expected);
        QCOMPARE(grid->model()->index(0, column).data(Qt::EditRole).toDouble(), expected);
        if (refused) {
            QCOMPARE(f.ui.messages.size(), 1);
            QCOMPARE(f.ui.messages[0].caption, QStringLiteral("Сообщение"));
            QCOMPARE(f.ui.messages[0].text, QStringLiteral("Некорректное значение"));
            QCOMPARE(f.ui.messages[0].icon, MessageIcon::Error);
        } else {
            QVERIFY(f.ui.messages.isEmpty());
        }
    }

    void codeColumnsOfferTheirCodes_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QList<int>>("codes");
        // The same Gr8 column offers different code lists per row group: 0–5 for teaching
        // buildings and 0, 5 and 6 for dormitories.
        QTest::newRow("teaching Wi-Fi") << 1 << int(BuildingModel::Gr8) << QList<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("dormitory Wi-Fi") << 2 << int(BuildingModel::Gr8) << QList<int>{0, 5, 6};
        QTest::newRow("yes/no") << 2 << int(BuildingModel::Gr4) << QList<int>{0, 1, 2};
    }
    void codeColumnsOfferTheirCodes()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QList<int>, codes);
        Fixture f;
        BuildingsTab tab(*f.db, kForm, f.ui);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        tab.bind(1);
        tab.focusRow(row);
        auto *combo = qobject_cast<QComboBox *>(startEditing(tab.grid(row), 0, column));
        QVERIFY(combo);
        QList<int> offered;
        for (int i = 0; i < combo->count(); ++i)
            offered << combo->itemData(i).toInt();
        QCOMPARE(offered, codes);
    }

    // A digit typed on a closed code cell opens its list, already pointing at that code. Return
    // then stores the code and shows its text.
    void typingInACodeCellOpensItsList()
    {
        Fixture f;
        BuildingsTab tab(*f.db, kForm, f.ui);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        tab.bind(1);
        tab.focusRow(2);
        BuildingGrid *grid = tab.grid(2);
        const QModelIndex cell = grid->model()->index(0, BuildingModel::Gr8);
        grid->setFocus();
        grid->setCurrentIndex(cell);
        QTest::keyClick(grid, Qt::Key_6);
        auto *combo = qobject_cast<QComboBox *>(grid->indexWidget(cell));
        QVERIFY(combo);
        QTRY_VERIFY(combo->view()->isVisible());
        QCOMPARE(combo->currentData().toInt(), 6);
        QTest::keyClick(combo->view(), Qt::Key_Return);

        QTRY_COMPARE(f.stored(1, 2, 9002, QStringLiteral("GR8")).toInt(), 6);
        // The shown text comes from the code list entry for 6, including its spacing.
        QCOMPARE(cell.data().toString(), QStringLiteral("код 6 -  есть Wi-Fi"));
    }

    // Every grid opens a code list the same way: a click on the cell's
    // button or a key; a key typed right after a click on the current cell
    // is not lost.
    void codeListOpensFromTheButtonAndAfterAClick_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click on the button") << "button";
        QTest::newRow("key right after a click on the current cell") << "key";
    }
    void codeListOpensFromTheButtonAndAfterAClick()
    {
        QFETCH(QString, how);
        Fixture f;
        BuildingsTab tab(*f.db, kForm, f.ui);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        tab.bind(1);
        tab.focusRow(2);
        BuildingGrid *grid = tab.grid(2);
        const QModelIndex cell = grid->model()->index(0, BuildingModel::Gr8);
        grid->setFocus();
        grid->setCurrentIndex(cell);
        const QRect r = grid->visualRect(cell);
        if (how == QLatin1String("button")) {
            // A point 4 pixels inside the right edge lands on the button drawn at the cell's end,
            // not on its text.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 4, r.center().y()));
        } else {
            // The first click only lands on the current cell; the key that follows must still open
            // the list with code 6 chosen.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
            QTest::keyClick(grid, Qt::Key_6);
        }
        auto *combo = qobject_cast<QComboBox *>(grid->indexWidget(cell));
        QVERIFY(combo);
        QTRY_VERIFY(combo->view()->isVisible());
        if (how == QLatin1String("key"))
            QCOMPARE(combo->currentData().toInt(), 6);
        // The popup is closed so that no open popup outlives the tab at the end of the test.
        combo->hidePopup();
    }

    // No title word is cut ("видеонаблюдения", "первоначального") and a
    // code cell shows "не выбрано" whole beside its button.
    void titlesAndCodeTextsShowWhole()
    {
        Fixture f;
        BuildingsTab tab(*f.db, kForm, f.ui);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        tab.bind(1);
        for (int row : {1, 2}) {
            BuildingGrid *grid = tab.grid(row);
            auto *header = static_cast<GridHeader *>(grid->horizontalHeader());
            for (const GridHeader::CellInfo &cell : header->cells())
                QVERIFY2(header->wordWidth(cell.text) <= cell.rect.width(), qPrintable(cell.text));
            for (int c : {int(BuildingModel::Gr3), int(BuildingModel::Gr8)})
                QVERIFY(grid->columnWidth(c) >=
                        grid->fontMetrics().horizontalAdvance(QStringLiteral("не выбрано - 0")) + 18);
        }
    }

    // The tab is never shown, so the model alone produces the display texts.
    void storedCodesShowTheirTexts()
    {
        Fixture f;
        BuildingsTab tab(*f.db, kForm, f.ui);
        tab.bind(1);
        const QAbstractItemModel *m = tab.model();
        QCOMPARE(m->index(0, BuildingModel::Bilding).data().toString(), QStringLiteral("Корпус на Садовой"));
        // The row number is shown with two digits, and it follows the row group chosen with
        // focusRow.
        QCOMPARE(m->index(0, BuildingModel::IdRow).data().toString(), QStringLiteral("01"));
        QCOMPARE(m->index(0, BuildingModel::Gr3).data().toString(), QStringLiteral("да - 1"));
        QCOMPARE(m->index(0, BuildingModel::Gr4).data().toString(), QStringLiteral("не выбрано - 0"));
        QCOMPARE(m->index(0, BuildingModel::Gr8).data().toString(),
                 QStringLiteral("код 5 -  в здании отсутствует Wi-Fi  "));
        tab.focusRow(2);
        QCOMPARE(m->index(0, BuildingModel::IdRow).data().toString(), QStringLiteral("02"));
    }

    // The value is only typed, never committed with a key. The database keeps 1950 until the inner
    // tab changes, which both stores the value and switches the model to row group 2.
    void pendingValueIsStoredWhenTheInnerTabChanges()
    {
        Fixture f;
        BuildingsTab tab(*f.db, kForm, f.ui);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        tab.bind(1);
        auto *line = qobject_cast<QLineEdit *>(startEditing(tab.grid(1), 0, BuildingModel::Gr6));
        QVERIFY(line);
        line->selectAll();
        QTest::keyClicks(line, QStringLiteral("1990"));
        QCOMPARE(f.stored(1, 1, 9001, QStringLiteral("GR6")).toInt(), 1950);

        tab.innerTabs()->setCurrentIndex(1);

        QCOMPARE(f.stored(1, 1, 9001, QStringLiteral("GR6")).toInt(), 1990);
        QCOMPARE(tab.model()->rowGroup(), 2);
        QCOMPARE(tab.model()->rowCount(), 1);
        QCOMPARE(tab.model()->dicVal(0), 9002);
    }

    // checkBrowse stores a value still held in an open editor.
    void checkBrowseStoresPendingValue()
    {
        Fixture f;
        BuildingsTab tab(*f.db, kForm, f.ui);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        tab.bind(1);
        auto *line = qobject_cast<QLineEdit *>(startEditing(tab.grid(1), 0, BuildingModel::Gr7));
        QVERIFY(line);
        line->selectAll();
        QTest::keyClicks(line, QStringLiteral("2015"));
        tab.checkBrowse();
        QCOMPARE(f.stored(1, 1, 9001, QStringLiteral("GR7")).toInt(), 2015);
    }

    // Return commits and moves to the next column of the same row. Picking a cell in another row
    // while editing commits the value and leaves the cursor on the picked cell.
    void enterGoesOnButPickingAnotherRowStaysThere()
    {
        Fixture f;
        f.addBuilding(1, 1, 9002);
        BuildingsTab tab(*f.db, kForm, f.ui);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        tab.bind(1);
        BuildingGrid *grid = tab.grid(1);

        auto *line = qobject_cast<QLineEdit *>(startEditing(grid, 0, BuildingModel::Gr6));
        QVERIFY(line);
        line->selectAll();
        QTest::keyClicks(line, QStringLiteral("1991"));
        QTest::keyClick(line, Qt::Key_Return);
        QTRY_VERIFY(!grid->isEditing());
        // After Return on Gr6 the cursor sits on Gr7 of the same row.
        QCOMPARE(grid->currentIndex(), grid->model()->index(0, BuildingModel::Gr7));

        line = qobject_cast<QLineEdit *>(startEditing(grid, 0, BuildingModel::Gr7));
        QVERIFY(line);
        line->selectAll();
        QTest::keyClicks(line, QStringLiteral("2010"));
        const QModelIndex picked = grid->model()->index(1, BuildingModel::Gr4);
        grid->setCurrentIndex(picked);

        QCOMPARE(grid->currentIndex(), picked);
        QCOMPARE(f.stored(1, 1, 9001, QStringLiteral("GR6")).toInt(), 1991);
        QCOMPARE(f.stored(1, 1, 9001, QStringLiteral("GR7")).toInt(), 2010);
    }

    void bindShowsTheChosenOrganisationsBuildings()
    {
        Fixture f;
        BuildingsTab tab(*f.db, kForm, f.ui);
        tab.bind(1);
        QCOMPARE(tab.model()->dicVal(0), 9001);
        // Binding another organisation reloads the model. Organisation 2 has one teaching building
        // and no dormitories.
        tab.bind(2);
        QCOMPARE(tab.model()->rowCount(), 1);
        QCOMPARE(tab.model()->dicVal(0), 9003);
        tab.focusRow(2);
        QCOMPARE(tab.model()->rowCount(), 0);
        tab.bind(1);
        // The row group chosen before is kept across bind, so organisation 1 now shows its
        // dormitory 9002.
        QCOMPARE(tab.model()->dicVal(0), 9002);
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QList<int>>("left");
        QTest::newRow("OK deletes the current building") << true << QList<int>{9001};
        QTest::newRow("Cancel deletes nothing") << false << QList<int>{9001, 9004};
    }
    // The current row is the second building, 9004. The queued answer decides the outcome: OK
    // removes it from the model and the table, while Cancel removes nothing. The other row group
    // is never touched.
    void deleteAsksFirst()
    {
        QFETCH(bool, confirmed);
        QFETCH(QList<int>, left);
        Fixture f;
        f.db->execute(QStringLiteral("INSERT INTO T_DIC_Building (ID_DIC, NAME) VALUES (9004, 'Лабораторный корпус')"));
        f.addBuilding(1, 1, 9004);
        BuildingsTab tab(*f.db, kForm, f.ui);
        tab.show();
        tab.bind(1);
        tab.grid(1)->setCurrentIndex(tab.model()->index(1, BuildingModel::Gr3));
        // The recording UI answers the next question with this value.
        f.ui.answers = {confirmed};

        QTest::mouseClick(tab.deleteButton(), Qt::LeftButton);

        QCOMPARE(f.ui.questions.size(), 1);
        QCOMPARE(f.ui.questions[0].caption, QStringLiteral("Сообщение"));
        QCOMPARE(f.ui.questions[0].text, QStringLiteral("Удалить запись?"));
        QCOMPARE(f.ui.questions[0].icon, MessageIcon::Information);
        QList<int> shown;
        for (int r = 0; r < tab.model()->rowCount(); ++r)
            shown << tab.model()->dicVal(r);
        QCOMPARE(shown, left);
        QCOMPARE(f.buildingCount(1, 1), int(left.size()));
        QCOMPARE(f.buildingCount(1, 2), 1);
    }

    // The tab is never shown and no answer is queued, yet the first delete happens. So a question
    // with no queued answer counts as confirmed here.
    void deletingTheOnlyBuildingLeavesAnEmptyList()
    {
        Fixture f;
        BuildingsTab tab(*f.db, kForm, f.ui);
        tab.bind(2);
        QVERIFY(tab.deleteCurrent());
        QCOMPARE(tab.model()->rowCount(), 0);
        QCOMPARE(f.buildingCount(2, 1), 0);

        QVERIFY(!tab.deleteCurrent());
        // Two recorded questions show that deleteCurrent still asks when the list is empty, then
        // returns false without an error message.
        QCOMPARE(f.ui.questions.size(), 2);
        QVERIFY(f.ui.messages.isEmpty());
        QCOMPARE(f.buildingCount(1, 1), 1);
    }
};

QTEST_MAIN(TestBuildings)
#include "tst_buildings.moc"
