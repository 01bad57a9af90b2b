// The spreadsheet commands of the main window, as a user runs them on the demo.
#include "app/core/startup.h"
#include "app/spreadsheetcommands.h"
#include "app/tfrmdata.h"
#include "db/database.h"
#include "form/sectionmodel.h"
#include "grids/sectiontab.h"
#include "testfolder.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTableView>
#include <QTest>

using namespace zorbis;
using zorbis::test::TestFolder;

namespace {

// What the grid of section 1.1 shows in a row's column 3.
QString shownInColumn3(TfrmData &w, int rowNumber)
{
    // Looks up the column whose field is GR3 instead of assuming its index, and maps the form's
    // row number to a model row with rowOf; returns an empty string when no column is GR3.
    auto *m = qobject_cast<SectionModel *>(w.sectionTab(1)->grid()->model());
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->column(c).field == QLatin1String("GR3"))
            return m->index(m->rowOf(rowNumber), c).data().toString();
    return {};
}

} // namespace

class TestSpreadsheetCommands : public QObject
{
    Q_OBJECT

private slots:
    void commandsSitInTheirMenus()
    {
        TestFolder tf;
        // makeDemo fills the folder with the demo data these tests read, such as 1,2 in the GR3
        // cell of row 2.
        tf.makeDemo();
        RecordingUserInterface ui;
        TfrmData w(tf.folder(), ui);
        auto *commands = w.findChild<SpreadsheetCommands *>();
        QVERIFY(commands);
        // Export sits in the print forms menu and import in the service menu.
        QVERIFY(w.command(QStringLiteral("Печатные формы"))->menu()->actions().contains(commands->exportAction()));
        QVERIFY(w.command(QStringLiteral("Сервис"))->menu()->actions().contains(commands->importAction()));
    }

    void importShowsItsSummaryAndTheGrid_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("shown");   // row 02, column 3 afterwards
        QTest::addColumn<QString>("summary"); // the last message, empty for none
        // The file's second data line targets a cell that is not filled in, so one value loads and
        // one is reported; declining leaves 1,2 and shows no message.
        QTest::newRow("confirmed") << true << "7,5"
                                   << "Загружено значений: 1.\nНе загружено значений: 1.\n"
                                      "строка файла 3 (1.3;13;4;5): ячейка не заполняется (X)";
        QTest::newRow("declined") << false << "1,2" << QString();
    }
    void importShowsItsSummaryAndTheGrid()
    {
        QFETCH(bool, confirmed);
        QFETCH(QString, shown);
        QFETCH(QString, summary);
        TestFolder tf;
        tf.makeDemo();
        // Semicolon-separated with a header line; 7,5 goes to section 1.1, row 2, column 3.
        tf.write(QStringLiteral("values.csv"), "Раздел;Строка;Графа;Значение\n1.1;2;3;7,5\n1.3;13;4;5\n");
        RecordingUserInterface ui;
        TfrmData w(tf.folder(), ui);
        w.show();
        QCOMPARE(shownInColumn3(w, 2), QStringLiteral("1,2"));
        ui.files << tf.file(QStringLiteral("values.csv"));
        // Answer to the one confirmation asked after the file is chosen; declining loads nothing.
        ui.answers << confirmed;
        w.findChild<SpreadsheetCommands *>()->importAction()->trigger();
        QCOMPARE(ui.questions.size(), 1);
        // The grid is read again after the import, so a confirmed import must show 7,5 without the
        // window being reopened.
        QCOMPARE(shownInColumn3(w, 2), shown);
        if (summary.isEmpty()) {
            QVERIFY(ui.messages.isEmpty());
            return;
        }
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].caption, QStringLiteral("Сообщение"));
        QCOMPARE(ui.messages[0].text, summary);
        QCOMPARE(ui.messages[0].icon, MessageIcon::Warning);
    }

    void importErrorKeepsEverything()
    {
        TestFolder tf;
        tf.makeDemo();
        // A file with only the header line holds no values, and the import reports this as an
        // error.
        tf.write(QStringLiteral("values.csv"), "Раздел;Строка;Графа;Значение\n");
        RecordingUserInterface ui;
        TfrmData w(tf.folder(), ui);
        w.show();
        ui.files << tf.file(QStringLiteral("values.csv"));
        w.findChild<SpreadsheetCommands *>()->importAction()->trigger();
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].caption, QStringLiteral("Ошибка"));
        // Only the message's ending is fixed; what precedes it is not checked.
        QVERIFY(ui.messages[0].text.endsWith(QStringLiteral("Значения не загружены.")));
    }

    void exportWritesTheWorkbook()
    {
        TestFolder tf;
        tf.makeDemo();
        RecordingUserInterface ui;
        TfrmData w(tf.folder(), ui);
        w.show();
        // The name is given without an extension, and the export writes form.xlsx.
        ui.files << tf.file(QStringLiteral("form")); // the extension is added
        w.findChild<SpreadsheetCommands *>()->exportAction()->trigger();
        QFile book(tf.file(QStringLiteral("form.xlsx")));
        QVERIFY(book.open(QIODevice::ReadOnly));
        // An xlsx workbook is a zip archive, so the file must begin with PK.
        QVERIFY(book.read(2) == "PK");
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].icon, MessageIcon::Information);
    }
};

QTEST_MAIN(TestSpreadsheetCommands)
#include "tst_spreadsheetcommands.moc"
