// A value typed while another program keeps the database busy is never
// dropped silently: the user learns which value was not stored.
#include "db/constants.h"
#include "db/database.h"
#include "form/sectionmodel.h"
#include "grids/gridview.h"
#include "grids/sectiontab.h"
#include "testfolder.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace zorbis;

namespace {

// Matches the institution id inserted in the test below, so that binding finds an organisation.
constexpr int kOrg = 5001;

// Finds a model column by its field name and turns a row number into the model's row with rowOf.
// It returns an invalid index when no column has that field.
QModelIndex cell(QTableView *grid, int rowNumber, const QString &field)
{
    auto *model = static_cast<SectionModel *>(grid->model());
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->column(c).field == field)
            return model->index(model->rowOf(rowNumber), c);
    return {};
}

// Keys go to the focused widget, which is the editor once one opens; before that, they go to the
// grid itself.
QWidget *keyTarget(QTableView *grid)
{
    QWidget *w = grid->window()->focusWidget();
    return w ? w : grid;
}

// Types each character as its own key press into whatever holds focus, then commits with Return,
// as a user would.
void type(QTableView *grid, const QModelIndex &index, const char *keys)
{
    grid->setFocus();
    grid->setCurrentIndex(index);
    for (const char *k = keys; *k; ++k)
        QTest::keyClick(keyTarget(grid), *k);
    QTest::keyClick(keyTarget(grid), Qt::Key_Return);
}

} // namespace

class TestBusyGrid : public QObject
{
    Q_OBJECT

private slots:
    // Section 1 is the one whose tab is built. The tab is shown at a fixed size before any typing.
    void typedValueIsNotDroppedSilently()
    {
        test::TestFolder folder;
        Database db(folder.folder().database());
        db.execute(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (5001, 5001, 'Вуз')"));
        std::unique_ptr<SectionTab> tab;
        RecordingUserInterface ui;
        for (const SectionInfo &info : loadSections(db, constants::kFormId))
            if (info.id == 1)
                tab = std::make_unique<SectionTab>(db, constants::kFormId, info, ui);
        QVERIFY(tab);
        tab->resize(900, 600);
        tab->bind(kOrg);
        tab->show();
        QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
        auto *grid = static_cast<GridView *>(tab->grid());
        const QModelIndex index = cell(grid, 1, QStringLiteral("GR3"));
        QVERIFY(index.isValid());

        // Another program writes, and keeps its write open beyond the wait.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other program"));
        other.setDatabaseName(folder.folder().database());
        QVERIFY(other.open());
        QSqlQuery write(other);
        QVERIFY(write.exec(QStringLiteral("BEGIN IMMEDIATE")));
        type(grid, index, "37");
        // The failed store yields exactly one error. It names row 01 and column 3, and shows the
        // value as 37,0, formatted with a comma and one decimal.
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].caption, QStringLiteral("Ошибка"));
        QCOMPARE(ui.messages[0].text, QStringLiteral("Значение не сохранено: база данных занята другой программой.\r\n"
                                                     "Строка 01, графа 3: 37,0\r\n"
                                                     "Введите значение ещё раз, когда та программа закончит работу с "
                                                     "базой данных."));
        // The lock is released first. The query and connection objects are then cleared so that
        // removeDatabase finds the named connection no longer in use.
        QVERIFY(write.exec(QStringLiteral("ROLLBACK")));
        write = QSqlQuery();
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other program"));
        // Nothing reached the table while the lock was held; the cell still reads 0 (or empty).
        QCOMPARE(db.queryValue(QStringLiteral("SELECT GR3 FROM T_DATA WHERE ID=5001 AND ID_SECTION=1 AND ID_ROW=1"))
                     .toDouble(),
                 0.0);

        // Once the database is free the same typing is stored.
        type(grid, index, "37");
        // The message count stays at 1, so the second typing is stored silently.
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(db.queryValue(QStringLiteral("SELECT GR3 FROM T_DATA WHERE ID=5001 AND ID_SECTION=1 AND ID_ROW=1"))
                     .toDouble(),
                 37.0);
    }
};

QTEST_MAIN(TestBusyGrid)
#include "tst_busygrid.moc"
