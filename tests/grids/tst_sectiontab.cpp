/*
 * Drives SectionTab widgets end to end against a database in a test folder. A Fixture seeds form
 * 900 with sections, rows, columns, appendix tables and protected cells, builds and binds a tab
 * for one section, and reads or writes T_DATA directly to set up and check stored values. The
 * helpers in the anonymous namespace find a cell by row number and field, make it current, and
 * send keys to whichever widget has focus, so input takes the same path as a user's, through the
 * open cell editor when there is one. Each test slot builds its own Fixture, so no database state
 * carries from one test to the next. The last two slots load the real form metadata under
 * constants::kFormId instead of the fixture.
 */
#include "db/constants.h"
#include "db/database.h"
#include "db/error.h"
#include "form/sectionmodel.h"
#include "grids/gridheader.h"
#include "grids/gridview.h"
#include "grids/sectiontab.h"
#include "testfolder.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QtTest>
#include <limits>

using namespace zorbis;

namespace {

// A form of its own, so the fixture does not meet the real metadata.
constexpr int kForm = 900;
// The organisation bound in most tests; the fixture inserts it as its own parent in T_INSTITUTION,
// and binding adds its T_DATA rows.
constexpr int kOrg = 5001;

// Sections: 1 plain (formats, a crossed-out and a locked cell), 3 with an
// appendix and decimals only in rows 13-15, 7 coded, 8 speed codes,
// 14 with the coded appendix row 20.
const char *const kFixture[] = {
    "INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (5001, 5001, 'Тестовый вуз')",
    "INSERT INTO T_SECTION (ID_FORM, ID_SECTION, ID_TYPE, NAME_SHORT, CAPTION, OKEI) VALUES "
    "(900, 1, 2, '1.1', 'Площадь', 'тыс. кв. м'), (900, 2, 1, '1.2', 'Здания', ''), "
    "(900, 3, 2, '1.3', 'Компьютеры', 'единица'), (900, 7, 2, '2.2', 'Системы', 'код'), "
    "(900, 8, 2, '2.3', 'Скорость', 'код'), (900, 14, 2, '3.2', 'Работники', 'человек')",
    "INSERT INTO T_SECTION_Appendix (ID_FORM, ID_TYPE, ID_SECTION, CAPTION, OKEI) VALUES "
    "(900, 2, 3, 'Справочно: классы', 'единица'), (900, 2, 14, 'Справочно: подразделение', 'код')",
    "INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_TAB_ROW, SECTION_TYPE) VALUES "
    "(900, 1, 1, '01', 'Всего', 1), (900, 1, 2, '02', 'учебных', 1), (900, 1, 3, '03', 'прочих', 1), "
    "(900, 3, 3, '03', 'в классах', 1), (900, 3, 13, '13', 'затраты', 1), (900, 3, 14, '14', 'на ПО', 1), "
    "(900, 3, 16, '16', 'классов', 2), "
    "(900, 7, 1, '01', 'СЭД', 1), (900, 7, 2, '02', 'бухгалтерия', 1), "
    "(900, 8, 1, '01', 'проводной', 1), (900, 8, 2, '02', 'беспроводной', 1), "
    "(900, 14, 1, '01', 'всего', 1), (900, 14, 20, '20', 'подразделение ИКТ', 2), (900, 14, 21, '21', 'обучено', 2)",
    "INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, "
    "FieldDisplayFormat, FieldEditFormat) VALUES "
    "(900, 1, 1, 1, 'Наименование|1', 200, 'ID_ROW_NAME', '1', NULL, NULL), "
    "(900, 1, 2, 1, '№ строки|2', 45, 'ID_ROW', '2', NULL, NULL), "
    "(900, 1, 3, 2, 'Площадь|всего|3', 90, 'GR3', '3', '0.0', '0.0'), "
    "(900, 1, 4, 2, 'Площадь|из неё|4', 90, 'GR4', '3', '0', '0'), "
    "(900, 1, 5, 2, 'Прочее|5', 90, 'GR5', '3', NULL, NULL), "
    "(900, 3, 1, 1, 'Наименование|1', 200, 'ID_ROW_NAME', '1', NULL, NULL), "
    "(900, 3, 2, 1, '№ строки|2', 45, 'ID_ROW', '2', NULL, NULL), "
    "(900, 3, 3, 2, 'Всего|3', 90, 'GR3', '3', '0.00', '0.00'), "
    "(900, 7, 1, 1, 'Наименование|1', 200, 'ID_ROW_NAME', '1', NULL, NULL), "
    "(900, 7, 2, 1, '№ строки|2', 45, 'ID_ROW', '2', NULL, NULL), "
    "(900, 7, 3, 2, 'Используется|3', 90, 'GR3', '3', '0', '0'), "
    "(900, 7, 4, 2, 'Планируется|4', 90, 'GR4', '3', '0', '0'), "
    "(900, 8, 1, 1, 'Наименование|1', 200, 'ID_ROW_NAME', '1', NULL, NULL), "
    "(900, 8, 2, 1, '№ строки|2', 45, 'ID_ROW', '2', NULL, NULL), "
    "(900, 8, 3, 2, 'Код скорости|3', 300, 'GR3', '3', '0', '0'), "
    "(900, 14, 1, 1, 'Наименование|1', 200, 'ID_ROW_NAME', '1', NULL, NULL), "
    "(900, 14, 2, 1, '№ строки|2', 45, 'ID_ROW', '2', NULL, NULL), "
    "(900, 14, 3, 2, 'Численность|3', 90, 'GR3', '3', '0.0', '0.0')",
    "INSERT INTO T_FORM_COL_Appendix (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, "
    "FieldDisplayFormat, FieldEditFormat) VALUES "
    "(900, 3, 1, 1, 'Наименование|1', 200, 'ID_ROW_NAME', '1', NULL, NULL), "
    "(900, 3, 2, 1, '№ строки|2', 45, 'ID_ROW', '2', NULL, NULL), "
    "(900, 3, 3, 2, 'Значение|3', 90, 'GR3', '3', '0', '0'), "
    "(900, 14, 1, 1, 'Наименование|1', 200, 'ID_ROW_NAME', '1', NULL, NULL), "
    "(900, 14, 2, 1, '№ строки|2', 45, 'ID_ROW', '2', NULL, NULL), "
    "(900, 14, 3, 2, 'Значение|3', 90, 'GR3', '3', '0', '0')",
    // Section 1: row 1 column 4 crossed out, row 1 column 5 locked. The
    // section-3 entry lies in its appendix, which ignores such cells.
    "INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES "
    "(900, 1, 1, 4, 2), (900, 1, 1, 5, 1), (900, 3, 16, 3, 2)",
};

// Declaration order matters: folder comes before db, so the folder exists when the constructor
// opens the database and is destroyed after it. Tests declare the Fixture before any tab, so each
// tab is destroyed while db and ui still exist.
struct Fixture
{
    // Runs every kFixture statement in array order, institution first, before any tab is built.
    Fixture()
    {
        db = std::make_unique<Database>(folder.folder().database());
        for (const char *sql : kFixture)
            db->execute(QString::fromUtf8(sql));
    }

    // Builds and binds the tab of a section, shown and focused.
    std::unique_ptr<SectionTab> tab(int section)
    {
        // Looks the section up by id among the sections loaded for kForm. The result is nullptr
        // when the id is not there or the window is never exposed, so callers QVERIFY it before
        // use.
        for (const SectionInfo &info : loadSections(*db, kForm)) {
            if (info.id != section)
                continue;
            // Every tab gets the fixture's database and recording interface, so messages and beeps
            // from any tab land in ui.
            auto t = std::make_unique<SectionTab>(*db, kForm, info, ui);
            t->resize(900, 700);
            // Binding is what adds the organisation's missing T_DATA rows. That is why tests call
            // tab() once and drop the result before set(): set() only updates rows that exist.
            t->bind(kOrg);
            t->show();
            // Focus, geometry, painting and key tests need a real on-screen window; give up with
            // nullptr if it never appears.
            if (!QTest::qWaitForWindowExposed(t.get()))
                return nullptr;
            return t;
        }
        return nullptr;
    }

    // An UPDATE, not an insert: if binding has not yet added the row, nothing changes and no error
    // is raised. The field name is spliced into the SQL text; only the value and keys are bound
    // parameters.
    void set(int section, int row, const QString &field, double value)
    {
        db->execute(
            QStringLiteral("UPDATE T_DATA SET %1=:V WHERE ID=:ID AND ID_FORM=:F AND ID_SECTION=:S AND ID_ROW=:R")
                .arg(field),
            {{"V", value}, {"ID", kOrg}, {"F", kForm}, {"S", section}, {"R", row}});
    }

    // Reads one field of the bound organisation's row as a double, for comparison with the value a
    // test expects.
    double stored(int section, int row, const QString &field) const
    {
        return db
            ->queryValue(
                QStringLiteral("SELECT %1 FROM T_DATA WHERE ID=:ID AND ID_FORM=:F AND ID_SECTION=:S AND ID_ROW=:R")
                    .arg(field),
                {{"ID", kOrg}, {"F", kForm}, {"S", section}, {"R", row}})
            .toDouble();
    }

    // Temporary folder whose database every Fixture query and tab uses.
    test::TestFolder folder;
    std::unique_ptr<Database> db;
    // Collects beeps and shown messages (caption, text, icon) so tests can count them instead of
    // having dialogs pop up.
    RecordingUserInterface ui;
};

// Only sections 3 and 14 are asked for their appendix grid, since only they have
// T_SECTION_Appendix rows in the fixture.
GridView *gridOf(SectionTab *tab, bool appendix)
{
    return static_cast<GridView *>(appendix ? tab->appendixGrid() : tab->grid());
}

// Scans the model's columns for the one bound to field and maps the form's row number (ID_ROW_NUM,
// such as 14) to the model row through rowOf. An unknown field gives an invalid index, which
// typing() checks with isValid().
QModelIndex cell(QTableView *grid, int rowNumber, const QString &field)
{
    auto *model = static_cast<SectionModel *>(grid->model());
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->column(c).field == field)
            return model->index(model->rowOf(rowNumber), c);
    return {};
}

// Focus comes first so that the following key clicks reach this grid and any editor it opens
// belongs to the focused window.
void select(QTableView *grid, const QModelIndex &index)
{
    grid->setFocus();
    grid->setCurrentIndex(index);
}

// Keys go where a user's keys go: to the focused widget of the grid's window
// (the cell editor once one is open).
QWidget *keyTarget(QTableView *grid)
{
    // Falls back to the grid itself when the window has no focus widget yet.
    QWidget *w = grid->window()->focusWidget();
    return w ? w : grid;
}

// The target is looked up again for every character because the first key may open a cell editor
// that takes focus. toLatin1 suits the ASCII digits, signs and separators used here; characters
// outside Latin-1 would turn into 0.
void typeKeys(QTableView *grid, const QString &keys)
{
    for (const QChar ch : keys)
        QTest::keyClick(keyTarget(grid), ch.toLatin1());
}

// Sends one named key, such as Return, F2 or Ctrl+V, to the current key target.
void pressKey(QTableView *grid, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(keyTarget(grid), key, modifiers);
}

} // namespace

// Each private slot is run as a test by QTEST_MAIN. A slot ending in _data supplies the rows for
// the slot of the same name, which reads them with QFETCH.
class TestSectionTab : public QObject
{
    Q_OBJECT

private slots:
    void buildsTitlesGridsAndRows();
    void anotherOrganisationInTheSameTab();
    void headerSharesLeadingTitleLevels();
    void frozenColumnsNeverCoverTheCurrentCell();
    void typing_data();
    void typing();
    void clearingCellStoresZero();
    void protectedCellsKeepTheirValues();
    void copyGivesTheBlockAsShown();
    void paste_data();
    void paste();
    void pasteIntoEditorPassesKeyFilter();
    void undoRevertsChangesInTurn();
    void checkBrowsePostsOpenEditor();
    void focusLossPostsOpenEditor();
    void titleWordsAreNeverCut();
    void columnWidthsKeptForTheSession();
    void speedCodeShowsAndTakesCodes();
    void nonFiniteValueIsRefused();
    void keysRightAfterAClickOnTheCurrentCell_data();
    void keysRightAfterAClickOnTheCurrentCell();
    void speedCodeListOpensFromItsButton_data();
    void speedCodeListOpensFromItsButton();
    void appendixFieldMissingStopsBinding();
    void failedBindingLeavesNoRows();
    void realMetadataBuildsAndBindsEveryTab();
};

// Checks that the label, splitter and grid object names are built from the section id, and that
// the appendix gets its own title from T_SECTION_Appendix.
void TestSectionTab::buildsTitlesGridsAndRows()
{
    Fixture f;
    auto tab = f.tab(3);
    QVERIFY(tab);
    QCOMPARE(tab->findChild<QLabel *>("lblName_3")->text(), QStringLiteral("1.3. Компьютеры"));
    QCOMPARE(tab->findChild<QLabel *>("lblOKEI_3")->text(), QStringLiteral("единица"));
    QCOMPARE(tab->findChild<QLabel *>("lblName_3_Appendix")->text(), QStringLiteral("Справочно: классы"));
    QVERIFY(tab->findChild<QSplitter *>("cxSplitter_3_Appendix"));
    QCOMPARE(tab->grid()->objectName(), QStringLiteral("DBGrid_3"));
    QCOMPARE(tab->appendixGrid()->objectName(), QStringLiteral("DBGrid_3_Appendix"));
    QCOMPARE(tab->grid()->height(), 300);

    // The organisation's missing rows were added with zeros, split between
    // the grids by row number.
    QCOMPARE(f.db->queryValue("SELECT count(*) FROM T_DATA WHERE ID=5001 AND ID_FORM=900 AND ID_SECTION=3 AND GR3=0")
                 .toInt(),
             4);
    // Rows 3, 13 and 14 go to the main grid, and row 16 alone goes to the appendix, whose first
    // row shows its number in column 1.
    QCOMPARE(tab->grid()->model()->rowCount(), 3);
    QCOMPARE(tab->appendixGrid()->model()->rowCount(), 1);
    QCOMPARE(tab->appendixGrid()->model()->index(0, 1).data().toString(), QStringLiteral("16"));

    auto *grid = gridOf(tab.get(), false);
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("в классах"));
    QCOMPARE(grid->model()->index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("в классах"));
    QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("03"));
    // GR3 of section 3 has display format '0.00', so a zero shows as "0,00" with a comma as
    // decimal separator.
    QCOMPARE(grid->model()->index(0, 2).data().toString(), QStringLiteral("0,00"));
    // The row-number column (ID_Type_Col 1) is read-only; the data column GR3 is editable.
    QVERIFY(!(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable));
    QVERIFY(grid->model()->flags(grid->model()->index(0, 2)) & Qt::ItemIsEditable);
    // The two descriptive columns, name and row number, stay frozen while the rest scroll; column
    // 0 keeps its metadata width of 200.
    QCOMPARE(grid->frozenColumnCount(), 2);
    QCOMPARE(grid->columnWidth(0), 200);

    // A second binding adds nothing; unbinding leaves the tab without rows.
    tab->bind(kOrg);
    // The count has no GR3 filter this time, so it also shows that rebinding did not add duplicate
    // rows.
    QCOMPARE(f.db->queryValue("SELECT count(*) FROM T_DATA WHERE ID=5001 AND ID_SECTION=3").toInt(), 4);
    tab->unbind();
    QCOMPARE(tab->grid()->model()->rowCount(), 0);
    QCOMPARE(tab->appendixGrid()->model()->rowCount(), 0);
}

// Checks that one tab can be rebound to another organisation without mixing the two organisations'
// values.
void TestSectionTab::anotherOrganisationInTheSameTab()
{
    Fixture f;
    // A branch of 5001; binding to it adds its own T_DATA rows.
    f.db->execute("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (5002, 5001, 'Филиал')");
    // Built and dropped only so that 5001's rows exist for the set() below.
    f.tab(1);
    f.set(1, 2, "GR3", 4);
    auto tab = f.tab(1);
    GridView *grid = gridOf(tab.get(), false);
    select(grid, cell(grid, 2, "GR4"));

    // Rebinding keeps the current cell at row 2, GR4, and shows 5002's zeros rather than 5001's 4.
    tab->bind(5002);
    QCOMPARE(cell(grid, 2, "GR3").data().toString(), QStringLiteral("0,0"));
    QCOMPARE(grid->currentIndex(), cell(grid, 2, "GR4"));
    // The typed 6 is stored in 5002's row only, as the query below checks.
    typeKeys(grid, "6");
    pressKey(grid, Qt::Key_Return);
    QCOMPARE(f.db->queryValue("SELECT GR4 FROM T_DATA WHERE ID=5002 AND ID_FORM=900 AND ID_SECTION=1 AND ID_ROW=2")
                 .toDouble(),
             6.0);

    // Back on 5001 the grid shows its 4 in GR3 again, and GR4 still shows 0, so 5002's 6 did not
    // leak across.
    tab->unbind();
    tab->bind(kOrg);
    QCOMPARE(cell(grid, 2, "GR3").data().toString(), QStringLiteral("4,0"));
    QCOMPARE(cell(grid, 2, "GR4").data().toString(), QStringLiteral("0"));
}

// Header titles are split on '|' into levels; adjacent columns with the same leading levels share
// one header cell at those levels.
void TestSectionTab::headerSharesLeadingTitleLevels()
{
    // Titles: "Площадь|всего|3", "Площадь|из неё|4", "Прочее|5".
    Fixture f;
    auto tab = f.tab(1);
    auto *header = static_cast<GridHeader *>(tab->grid()->horizontalHeader());
    // The x of a column's centre in viewport coordinates, used to hit-test the header at a given
    // height.
    const auto middle = [&](int column) {
        return header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    };

    // y = 1 hits the top level. Model columns 2 and 3 are GR3 and GR4, because columns 0 and 1 are
    // the name and row-number columns.
    const GridHeader::CellInfo shared = header->cellAt({middle(3), 1});
    QCOMPARE(shared.text, QStringLiteral("Площадь"));
    QCOMPARE(shared.firstColumn, 2);
    QCOMPARE(shared.lastColumn, 3);
    // Two pixels below the shared cell lands on GR4's own second-level title.
    const GridHeader::CellInfo own = header->cellAt({middle(3), shared.rect.bottom() + 2});
    QCOMPARE(own.text, QStringLiteral("из неё"));
    QCOMPARE(own.firstColumn, 3);
    QCOMPARE(own.lastColumn, 3);
    // The bottom line of the header holds the column number.
    QCOMPARE(header->cellAt({middle(3), header->height() - 2}).text, QStringLiteral("4"));

    // A shorter title stretches down so that its column number lines up.
    const GridHeader::CellInfo shorter = header->cellAt({middle(4), 1});
    QCOMPARE(shorter.text, QStringLiteral("Прочее"));
    QCOMPARE(shorter.rect.bottom(), own.rect.bottom());
    QCOMPARE(header->cellAt({middle(4), header->height() - 2}).text, QStringLiteral("5"));
}

// Checks that moving to a cell scrolls it clear of the frozen columns instead of leaving it hidden
// under them.
void TestSectionTab::frozenColumnsNeverCoverTheCurrentCell()
{
    Fixture f;
    auto tab = f.tab(1);
    // Narrow enough that the five columns overflow; QTRY waits for the layout to produce a scroll
    // range.
    tab->resize(420, 400);
    GridView *grid = gridOf(tab.get(), false);
    QTRY_VERIFY(grid->horizontalScrollBar()->maximum() > 0);
    // Scrolled fully right, GR3 would sit behind the frozen columns unless focusCell scrolls it
    // back.
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    // As a double click on a protocol entry does it.
    QVERIFY(tab->focusCell(2, 3));
    QCOMPARE(grid->currentIndex(), cell(grid, 2, "GR3"));
    const int frozen = grid->columnWidth(0) + grid->columnWidth(1);
    QVERIFY(grid->visualRect(grid->currentIndex()).left() >= frozen);
    QVERIFY(grid->frozenView()->isVisible());
    // The frozen view is exactly as wide as the two frozen columns, 200 + 45 = 245 pixels with the
    // metadata widths.
    QCOMPARE(grid->frozenView()->width(), frozen);
}

// Each row types keys into one cell and presses Return, then gives the stored value, the shown
// text, the one expected error message (if any) and the number of refused keys that beeped.
void TestSectionTab::typing_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<bool>("appendix");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("before");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<double>("after");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("beeps");

    const QString none;
    const QString tooLong = QStringLiteral("Значение превышает предельно допустимое.");
    const QString badNumber = QStringLiteral("Неверный формат или значение вне допустимого диапазона");
    // The minus beeps once and is dropped, so only 5 is stored and GR3's '0.0' format shows "5,0".
    // In the same way the 'e' of "1e5" is dropped, leaving 15.
    QTest::newRow("minus refused") << 1 << false << 2 << "GR3" << 0.0 << "-5" << 5.0 << "5,0" << none << 1;
    QTest::newRow("exponent refused") << 1 << false << 2 << "GR5" << 0.0 << "1e5" << 15.0 << "15" << none << 1;
    // A point is taken as the decimal separator; '0.0' rounds 1.56 to 1.6, and "1,25" rounds half
    // up to 1.3. With '0' in GR4, 1.56 becomes 2; GR5 has no format and keeps 1.56.
    QTest::newRow("point rounds to one decimal")
        << 1 << false << 2 << "GR3" << 0.0 << "1.56" << 1.6 << "1,6" << none << 0;
    QTest::newRow("half rounds up") << 1 << false << 2 << "GR3" << 0.0 << "1,25" << 1.3 << "1,3" << none << 0;
    QTest::newRow("point rounds to whole") << 1 << false << 2 << "GR4" << 0.0 << "1.56" << 2.0 << "2" << none << 0;
    QTest::newRow("no format keeps decimals")
        << 1 << false << 2 << "GR5" << 0.0 << "1.56" << 1.56 << "1,56" << none << 0;
    // Ten digits fit, while an eleventh brings the "too long" message and keeps the earlier 7; a
    // second comma brings the number-format message, also keeping 7. Neither beeps.
    QTest::newRow("ten digits stored") << 1 << false << 2 << "GR5" << 7.0 << "1234567890" << 1234567890.0
                                       << "1234567890" << none << 0;
    QTest::newRow("eleven digits refused")
        << 1 << false << 2 << "GR5" << 7.0 << "12345678901" << 7.0 << "7" << tooLong << 0;
    QTest::newRow("two commas refused") << 1 << false << 2 << "GR5" << 7.0 << "1,,2" << 7.0 << "7" << badNumber << 0;
    // In section 3 only rows 13-15 take decimals, so in row 3 the comma is dropped and "2,25"
    // becomes 225, still shown with two decimals.
    QTest::newRow("decimals in row 14 of 1.3")
        << 3 << false << 14 << "GR3" << 0.0 << "2,25" << 2.25 << "2,25" << none << 0;
    QTest::newRow("comma dropped in row 3 of 1.3")
        << 3 << false << 3 << "GR3" << 0.0 << "2,25" << 225.0 << "225,00" << none << 0;
    // The appendix of 1.3 has format '0', so "4.5" drops the point and stores 45. Its crossed-out
    // entry for row 16 column 3 has no effect there.
    QTest::newRow("appendix of 1.3 whole numbers, no protection")
        << 3 << true << 16 << "GR3" << 0.0 << "4.5" << 45.0 << "45" << none << 0;
    // In section 7, a leading 7 is dropped without a beep, while 1, 12 and 10 are kept as typed.
    // In column 4, "2015" ends as 201, and in row 2 "72" ends as 2.
    QTest::newRow("coded row refuses 7") << 7 << false << 1 << "GR3" << 0.0 << "7" << 0.0 << "0" << none << 0;
    QTest::newRow("coded row takes 1") << 7 << false << 1 << "GR3" << 0.0 << "1" << 1.0 << "1" << none << 0;
    QTest::newRow("coded row keeps typing: 12") << 7 << false << 1 << "GR3" << 0.0 << "12" << 12.0 << "12" << none << 0;
    QTest::newRow("coded row keeps typing: 10") << 7 << false << 1 << "GR3" << 0.0 << "10" << 10.0 << "10" << none << 0;
    QTest::newRow("coded column 4 keeps typing")
        << 7 << false << 1 << "GR4" << 0.0 << "2015" << 201.0 << "201" << none << 0;
    QTest::newRow("coded row tests column 3 from column 4")
        << 7 << false << 2 << "GR4" << 0.0 << "72" << 2.0 << "2" << none << 0;
    // Row 20 of the 3.2 appendix stores 1 for "1,5"; row 21 right below keeps 75 as typed.
    QTest::newRow("row 20 of 3.2 never takes a comma")
        << 14 << true << 20 << "GR3" << 0.0 << "1,5" << 1.0 << "1" << none << 0;
    QTest::newRow("row 21 of 3.2 is not coded")
        << 14 << true << 21 << "GR3" << 0.0 << "75" << 75.0 << "75" << none << 0;
}

void TestSectionTab::typing()
{
    QFETCH(int, section);
    QFETCH(bool, appendix);
    QFETCH(int, row);
    QFETCH(QString, field);
    QFETCH(double, before);
    QFETCH(QString, keys);
    QFETCH(double, after);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    QFETCH(int, beeps);

    // A fresh Fixture per data row, so values and counts start clean every time.
    Fixture f;
    {
        // The inner scope destroys this first tab before set() changes the row, so the second tab
        // reads the before value on binding.
        auto first = f.tab(section); // adds the rows the initial value goes into
        QVERIFY(first);
    }
    f.set(section, row, field, before);
    auto tab = f.tab(section);
    QVERIFY(tab);
    GridView *grid = gridOf(tab.get(), appendix);
    const QModelIndex index = cell(grid, row, field);
    QVERIFY(index.isValid());

    select(grid, index);
    typeKeys(grid, keys);
    // Return commits the editor and stores the value.
    pressKey(grid, Qt::Key_Return);

    QCOMPARE(f.stored(section, row, field), after);
    // The index was taken before typing and still points at the same cell, so it reads the shown
    // text after the commit.
    QCOMPARE(index.data().toString(), shown);
    QCOMPARE(f.ui.beeps, beeps);
    if (message.isEmpty()) {
        QVERIFY(f.ui.messages.isEmpty());
    } else {
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages[0].caption, QStringLiteral("Ошибка"));
        QCOMPARE(f.ui.messages[0].text, message);
        QCOMPARE(f.ui.messages[0].icon, MessageIcon::Error);
    }
}

// Checks both ways of clearing: emptying the editor text, and Delete on a selection.
void TestSectionTab::clearingCellStoresZero()
{
    Fixture f;
    f.tab(1);
    f.set(1, 2, "GR3", 12.5);
    auto tab = f.tab(1);
    GridView *grid = gridOf(tab.get(), false);
    select(grid, cell(grid, 2, "GR3"));
    // F2 opens the editor on the current text; Ctrl+A and Backspace then leave it empty before
    // Return commits.
    pressKey(grid, Qt::Key_F2);
    QVERIFY(grid->currentEditor());
    pressKey(grid, Qt::Key_A, Qt::ControlModifier);
    pressKey(grid, Qt::Key_Backspace);
    pressKey(grid, Qt::Key_Return);
    QCOMPARE(f.stored(1, 2, "GR3"), 0.0);

    // Delete empties the selected cells at once.
    f.set(1, 3, "GR3", 4);
    f.set(1, 3, "GR4", 5);
    tab->bind(kOrg);
    select(grid, cell(grid, 3, "GR3"));
    // Selects GR3 and GR4 of row 3, which Delete then sets to zero together.
    grid->selectionModel()->select(QItemSelection(cell(grid, 3, "GR3"), cell(grid, 3, "GR4")),
                                   QItemSelectionModel::ClearAndSelect);
    pressKey(grid, Qt::Key_Delete);
    QCOMPARE(f.stored(1, 3, "GR3"), 0.0);
    QCOMPARE(f.stored(1, 3, "GR4"), 0.0);
}

// Row 1 GR4 is crossed out (ID_TYPE_CELL 2) and GR5 locked (type 1); neither typing nor Delete may
// change them.
void TestSectionTab::protectedCellsKeepTheirValues()
{
    Fixture f;
    f.tab(1);
    f.set(1, 1, "GR4", 3);
    f.set(1, 1, "GR5", 8);
    auto tab = f.tab(1);
    GridView *grid = gridOf(tab.get(), false);

    // Each pass tries both ways of changing the cell, typing 9 with Return and Delete, on the same
    // protected cell.
    for (const QString field : {"GR4", "GR5"}) {
        select(grid, cell(grid, 1, field));
        typeKeys(grid, "9");
        pressKey(grid, Qt::Key_Return);
        pressKey(grid, Qt::Key_Delete);
    }
    QCOMPARE(f.stored(1, 1, "GR4"), 3.0);
    QCOMPARE(f.stored(1, 1, "GR5"), 8.0);

    // The cell below the crossed-out one is an ordinary cell.
    select(grid, cell(grid, 2, "GR4"));
    typeKeys(grid, "9");
    pressKey(grid, Qt::Key_Return);
    QCOMPARE(f.stored(1, 2, "GR4"), 9.0);

    // Crossed out: "X" on the light 3-D colour; locked: pale green with the value.
    grid->clearSelection();
    grid->setCurrentIndex(cell(grid, 3, "GR3"));
    const QImage image = grid->viewport()->grab().toImage();
    const QRect crossed = grid->visualRect(cell(grid, 1, "GR4"));
    const QRect locked = grid->visualRect(cell(grid, 1, "GR5"));
    // Samples a pixel just inside the top-left corner of each cell, away from the grid lines.
    QCOMPARE(image.pixelColor(crossed.topLeft() + QPoint(3, 3)).rgb(), grid->palette().color(QPalette::Midlight).rgb());
    QCOMPARE(image.pixelColor(locked.topLeft() + QPoint(3, 3)).rgb(), QColor(192, 220, 192).rgb());
    // Unlike a crossed-out cell, a locked cell still shows its value formatted.
    QCOMPARE(cell(grid, 1, "GR5").data().toString(), QStringLiteral("8"));
}

// The copy of a 2 by 3 block uses each cell's display format: tabs between columns, newlines
// between rows, and no trailing newline. Row 2 gives "1,5", "2", "0"; row 3 gives "0,0", "0",
// "0,25".
void TestSectionTab::copyGivesTheBlockAsShown()
{
    Fixture f;
    f.tab(1);
    f.set(1, 2, "GR3", 1.5);
    f.set(1, 2, "GR4", 2);
    f.set(1, 3, "GR5", 0.25);
    auto tab = f.tab(1);
    GridView *grid = gridOf(tab.get(), false);
    select(grid, cell(grid, 2, "GR3"));
    grid->selectionModel()->select(QItemSelection(cell(grid, 2, "GR3"), cell(grid, 3, "GR5")),
                                   QItemSelectionModel::ClearAndSelect);
    pressKey(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1,5\t2\t0\n0,0\t0\t0,25"));
}

// Each expected entry is "row field value", checked against T_DATA after pasting at the given row
// and field of the main grid.
void TestSectionTab::paste_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("expected"); // "row GRn value"
    QTest::addColumn<QString>("message");

    // From row 1 GR3: 1,26 rounds to 1.3; 7 and 8 fall on the crossed-out and locked cells. In row
    // 2, -3 and abc are refused and only 4 is stored: two stored, four skipped.
    QTest::newRow("protected and refused cells skipped")
        << 1 << 1 << "GR3"
        << "1,26\t7\t8\r\n-3\t4\tabc\r\n"
        << QStringList{"1 GR3 1.3", "1 GR4 0", "1 GR5 0", "2 GR3 0", "2 GR4 4", "2 GR5 0"}
        << "Вставлено значений: 2. Пропущено ячеек: 4 (защищённые ячейки: 2; недопустимые значения: 2).";
    // Starting on the ID_ROW column, the 5 meets a read-only cell and counts as protected, and 6
    // goes to GR3. Row 3 is the grid's last row, so the second clipboard line is counted as two
    // cells outside the table.
    QTest::newRow("descriptive column and rows beyond the grid")
        << 1 << 3 << "ID_ROW"
        << "5\t6\n7\t8" << QStringList{"3 GR3 6"}
        << "Вставлено значений: 1. Пропущено ячеек: 3 (защищённые ячейки: 1; недопустимые значения: 0; за пределами "
           "таблицы: 2).";
    // In section 7, 1 and 2 are stored in GR3, while 5 and "1,0" are refused in GR4.
    QTest::newRow("coded rows take 0 to 2 only")
        << 7 << 1 << "GR3"
        << "1\t5\n2\t1,0" << QStringList{"1 GR3 1", "1 GR4 0", "2 GR3 2", "2 GR4 0"}
        << "Вставлено значений: 2. Пропущено ячеек: 2 (защищённые ячейки: 0; недопустимые значения: 2).";
    // Pasting runs down the grid's rows, 3, 13, 14, not down row numbers: 2,25 is refused in
    // whole-number row 3, and 4,00 and 1.5 are stored in rows 13 and 14.
    QTest::newRow("whole-number rows refuse fractions")
        << 3 << 3 << "GR3"
        << "2,25\n4,00\n1.5" << QStringList{"3 GR3 0", "13 GR3 4", "14 GR3 1.5"}
        << "Вставлено значений: 2. Пропущено ячеек: 1 (защищённые ячейки: 0; недопустимые значения: 1).";
    // When every cell is stored, no summary message is shown; 1.25 still rounds to 1.3.
    QTest::newRow("all accepted, no message") << 1 << 2 << "GR3"
                                              << "1.25\t3" << QStringList{"2 GR3 1.3", "2 GR4 3"} << "";
}

void TestSectionTab::paste()
{
    QFETCH(int, section);
    QFETCH(int, row);
    QFETCH(QString, field);
    QFETCH(QString, clipboard);
    QFETCH(QStringList, expected);
    QFETCH(QString, message);

    Fixture f;
    auto tab = f.tab(section);
    // Only the main grid is pasted into here.
    GridView *grid = gridOf(tab.get(), false);
    select(grid, cell(grid, row, field));
    QApplication::clipboard()->setText(clipboard);
    // With no editor open, Ctrl+V on the grid pastes the whole clipboard block into cells.
    pressKey(grid, Qt::Key_V, Qt::ControlModifier);

    for (const QString &e : expected) {
        const QStringList parts = e.split(' ');
        QCOMPARE(f.stored(section, parts[0].toInt(), parts[1]), parts[2].toDouble());
    }
    if (message.isEmpty()) {
        QVERIFY(f.ui.messages.isEmpty());
    } else {
        QCOMPARE(f.ui.messages.size(), 1);
        // The paste summary is informational, caption and icon both differing from the error shown
        // for a refused typed value.
        QCOMPARE(f.ui.messages[0].caption, QStringLiteral("Сообщение"));
        QCOMPARE(f.ui.messages[0].text, message);
        QCOMPARE(f.ui.messages[0].icon, MessageIcon::Information);
    }
}

// With an editor open, Ctrl+V pastes into the editor text, and the text goes through the same key
// checks as typing.
void TestSectionTab::pasteIntoEditorPassesKeyFilter()
{
    Fixture f;
    auto tab = f.tab(3);
    GridView *grid = gridOf(tab.get(), false);
    select(grid, cell(grid, 3, "GR3"));
    pressKey(grid, Qt::Key_F2);
    QApplication::clipboard()->setText("-2,5");
    pressKey(grid, Qt::Key_V, Qt::ControlModifier);
    pressKey(grid, Qt::Key_Return);
    // In row 3 of 1.3 the minus beeps once and the comma is dropped, so "-2,5" stores 25.
    QCOMPARE(f.stored(3, 3, "GR3"), 25.0);
    QCOMPARE(f.ui.beeps, 1);
}

// Three changes are made, two typed values and a two-cell paste; each Ctrl+Z undoes the latest
// remaining one, the paste as a single step.
void TestSectionTab::undoRevertsChangesInTurn()
{
    Fixture f;
    auto tab = f.tab(1);
    GridView *grid = gridOf(tab.get(), false);
    select(grid, cell(grid, 2, "GR3"));
    typeKeys(grid, "5");
    // Return commits and moves to GR4 of the same row, where the 7 is typed.
    pressKey(grid, Qt::Key_Return); // moves on to GR4
    typeKeys(grid, "7");
    pressKey(grid, Qt::Key_Return);
    select(grid, cell(grid, 3, "GR3"));
    QApplication::clipboard()->setText("1\t2");
    pressKey(grid, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.stored(1, 3, "GR4"), 2.0);

    pressKey(grid, Qt::Key_Z, Qt::ControlModifier); // the whole paste
    QCOMPARE(f.stored(1, 3, "GR3"), 0.0);
    QCOMPARE(f.stored(1, 3, "GR4"), 0.0);
    QCOMPARE(f.stored(1, 2, "GR4"), 7.0);
    pressKey(grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.stored(1, 2, "GR4"), 0.0);
    QCOMPARE(f.stored(1, 2, "GR3"), 5.0);
    // Undo updates the grid's shown text as well as the stored value.
    QCOMPARE(cell(grid, 2, "GR3").data().toString(), QStringLiteral("5,0"));
    pressKey(grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.stored(1, 2, "GR3"), 0.0);
    QCOMPARE(cell(grid, 2, "GR3").data().toString(), QStringLiteral("0,0"));
}

// Typing in the appendix of 1.3 opens an editor without storing; checkBrowse must store the value
// and close the editor.
void TestSectionTab::checkBrowsePostsOpenEditor()
{
    Fixture f;
    auto tab = f.tab(3);
    GridView *grid = gridOf(tab.get(), true);
    select(grid, cell(grid, 16, "GR3"));
    typeKeys(grid, "42");
    QVERIFY(grid->currentEditor());
    QCOMPARE(f.stored(3, 16, "GR3"), 0.0);
    tab->checkBrowse();
    QCOMPARE(f.stored(3, 16, "GR3"), 42.0);
    QVERIFY(!grid->currentEditor());
}

// Moving focus out of the grid must commit the open editor.
void TestSectionTab::focusLossPostsOpenEditor()
{
    Fixture f;
    auto tab = f.tab(1);
    // The line edit is a child of the tab, so the tab deletes it.
    auto *other = new QLineEdit(tab.get());
    other->show();
    // Focus changes only take full effect in the active window, so the tab is activated first.
    QApplication::setActiveWindow(tab.get());
    QVERIFY(QTest::qWaitForWindowActive(tab.get()));
    GridView *grid = gridOf(tab.get(), false);
    select(grid, cell(grid, 2, "GR5"));
    typeKeys(grid, "17");
    QVERIFY(grid->currentEditor());
    other->setFocus();
    // QTRY keeps polling, since the commit need not have happened by the time setFocus returns.
    QTRY_COMPARE(f.stored(1, 2, "GR5"), 17.0);
}

// A width changed by the user outlasts the tab within the same process: a new tab for section 8
// gets 420 for column 2, while unchanged column 0 keeps its metadata width of 200.
void TestSectionTab::columnWidthsKeptForTheSession()
{
    Fixture f;
    {
        auto tab = f.tab(8);
        tab->grid()->setColumnWidth(2, 420);
    }
    auto again = f.tab(8);
    QCOMPARE(again->grid()->columnWidth(2), 420);
    QCOMPARE(again->grid()->columnWidth(0), 200);
}

// Section 8 GR3 shows each stored speed code as the text of that code in its list; 0 shows as "не
// выбрано - 0".
void TestSectionTab::speedCodeShowsAndTakesCodes()
{
    Fixture f;
    f.tab(8);
    f.set(8, 1, "GR3", 5);
    auto tab = f.tab(8);
    GridView *grid = gridOf(tab.get(), false);
    const QModelIndex index = cell(grid, 1, "GR3");
    QCOMPARE(index.data().toString(), QStringLiteral("код 5 - 2.0-30.0 Мбит/сек"));
    QCOMPARE(cell(grid, 2, "GR3").data().toString(), QStringLiteral("не выбрано - 0"));

    select(grid, index);
    // Typing a digit opens a combo box with nine entries and picks the matching one.
    typeKeys(grid, "3");
    auto *combo = qobject_cast<QComboBox *>(grid->currentEditor());
    QVERIFY(combo);
    QCOMPARE(combo->count(), 9);
    QCOMPARE(combo->currentText(), QStringLiteral("код 3 - 512 Кбит/сек – 999 Кбит/сек"));
    // The popup is closed first, then checkBrowse commits the combo's choice, storing 3.
    combo->hidePopup();
    tab->checkBrowse();
    QCOMPARE(f.stored(8, 1, "GR3"), 3.0);
}

// Whatever brings a value to a cell, an infinity or NaN never reaches the file.
void TestSectionTab::nonFiniteValueIsRefused()
{
    Fixture f;
    auto tab = f.tab(1);
    QVERIFY(tab);
    GridView *grid = gridOf(tab.get(), false);
    const QModelIndex index = cell(grid, 2, "GR5");
    QVERIFY(grid->sectionModel()->storeValue(index, 7));
    for (const double v : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        // Cleared each pass so exactly one error message per refused value can be counted.
        f.ui.messages.clear();
        QVERIFY(!grid->sectionModel()->storeValue(index, v));
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages[0].caption, QStringLiteral("Ошибка"));
        QCOMPARE(f.stored(1, 2, "GR5"), 7.0);
        QCOMPARE(index.data().toString(), QStringLiteral("7"));
    }
}

// One plain and one coded cell, both starting at 15.
void TestSectionTab::keysRightAfterAClickOnTheCurrentCell_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<double>("after");
    QTest::newRow("plain cell") << 1 << 2 << "GR5"
                                << "37" << 37.0;
    QTest::newRow("coded cell") << 7 << 1 << "GR3"
                                << "1" << 1.0;
}

// The keys typed at once after a click on the cell that is already current
// start the edit; none is lost and no editor opens later by itself.
void TestSectionTab::keysRightAfterAClickOnTheCurrentCell()
{
    QFETCH(int, section);
    QFETCH(int, row);
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(double, after);
    Fixture f;
    {
        auto first = f.tab(section);
        QVERIFY(first);
    }
    f.set(section, row, field, 15);
    auto tab = f.tab(section);
    QVERIFY(tab);
    GridView *grid = gridOf(tab.get(), false);
    const QModelIndex index = cell(grid, row, field);
    select(grid, index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    typeKeys(grid, keys);
    pressKey(grid, Qt::Key_Return);
    QCOMPARE(f.stored(section, row, field), after);

    // Clicked again and left alone: the cell keeps its value and no editor opens.
    select(grid, index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    // Waits past the double-click interval, so any edit started late by the second click would
    // already have opened.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QVERIFY(!grid->currentEditor());
    QCOMPARE(f.stored(section, row, field), after);
}

// The button click is tried with the code cell already current and with another cell current.
void TestSectionTab::speedCodeListOpensFromItsButton_data()
{
    QTest::addColumn<bool>("current");
    QTest::newRow("current cell") << true;
    QTest::newRow("another cell") << false;
}

// A click on the button painted in a code cell opens its list at once.
void TestSectionTab::speedCodeListOpensFromItsButton()
{
    QFETCH(bool, current);
    Fixture f;
    auto tab = f.tab(8);
    QVERIFY(tab);
    GridView *grid = gridOf(tab.get(), false);
    const QModelIndex index = cell(grid, 1, "GR3");
    select(grid, current ? index : cell(grid, 2, "GR3"));
    const QRect r = grid->visualRect(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 4, r.center().y()));
    auto *combo = qobject_cast<QComboBox *>(grid->currentEditor());
    QVERIFY(combo);
    // The combo is the open editor at once, and its popup list must become visible.
    QTRY_VERIFY(combo->view()->isVisible());
    combo->hidePopup();
}

// An appendix column bound to GR13 must make bind throw an Error that names the field.
void TestSectionTab::appendixFieldMissingStopsBinding()
{
    Fixture f;
    f.db->execute(
        "INSERT INTO T_FORM_COL_Appendix (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field) "
        "VALUES (900, 3, 4, 2, 'Лишняя|4', 90, 'GR13')");
    // Filled from the loaded sections; section 3 is always there in the fixture.
    SectionInfo info;
    for (const SectionInfo &i : loadSections(*f.db, kForm))
        if (i.id == 3)
            info = i;
    // Built directly, without showing, since only binding is exercised.
    SectionTab tab(*f.db, kForm, info, f.ui);
    try {
        tab.bind(kOrg);
        QFAIL("binding went on past a field the appendix rows do not have");
    } catch (const Error &e) {
        QVERIFY2(e.message().contains("GR13"), qPrintable(e.message()));
    }
}

// Binding to an organisation with no T_INSTITUTION row throws, and the grid then holds no rows
// rather than the previous organisation's three.
void TestSectionTab::failedBindingLeavesNoRows()
{
    Fixture f;
    auto tab = f.tab(1);
    QCOMPARE(tab->grid()->model()->rowCount(), 3);
    // No such organisation: its rows cannot be added.
    QVERIFY_THROWS_EXCEPTION(Error, tab->bind(424242));
    QCOMPARE(tab->grid()->model()->rowCount(), 0);
}

// Every column of the form is at least as wide as the longest word of its
// titles ("вычислительной", "отечественного"); the header lines grow instead.
void TestSectionTab::titleWordsAreNeverCut()
{
    test::TestFolder folder;
    Database db(folder.folder().database());
    db.execute("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (5001, 5001, 'Тестовый вуз')");
    RecordingUserInterface ui;
    QStringList cut;
    for (const SectionInfo &info : loadSections(db, constants::kFormId)) {
        SectionTab tab(db, constants::kFormId, info, ui);
        tab.bind(kOrg);
        // appendixGrid() is null for sections without an appendix, hence the check in the loop.
        for (QTableView *grid : {tab.grid(), tab.appendixGrid()}) {
            if (!grid)
                continue;
            auto *header = static_cast<GridHeader *>(grid->horizontalHeader());
            for (const GridHeader::CellInfo &cell : header->cells())
                if (header->wordWidth(cell.text) > cell.rect.width())
                    cut << info.nameShort + QStringLiteral(": ") + cell.text;
        }
        tab.unbind();
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

// Every real section must bind with rows in its main grid and, when it has an appendix, in the
// appendix grid too. No message may be shown along the way.
void TestSectionTab::realMetadataBuildsAndBindsEveryTab()
{
    test::TestFolder folder;
    Database db(folder.folder().database());
    db.execute("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (5001, 5001, 'Тестовый вуз')");
    RecordingUserInterface ui;
    const QVector<SectionInfo> sections = loadSections(db, constants::kFormId);
    QVERIFY(!sections.isEmpty());
    for (const SectionInfo &info : sections) {
        SectionTab tab(db, constants::kFormId, info, ui);
        tab.bind(kOrg);
        QVERIFY2(tab.grid()->model()->rowCount() > 0, qPrintable(info.nameShort));
        // An appendix grid exists exactly when the loaded section has an appendix.
        QCOMPARE(tab.appendixGrid() != nullptr, info.hasAppendix);
        if (info.hasAppendix)
            QVERIFY2(tab.appendixGrid()->model()->rowCount() > 0, qPrintable(info.nameShort));
        tab.unbind();
    }
    QVERIFY(ui.messages.isEmpty());
}

// QTEST_MAIN creates the QApplication the widgets need, and the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSectionTab)
#include "tst_sectiontab.moc"
