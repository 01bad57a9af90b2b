/*
 * Tests the start-up step that imports the organisation list file into the database on a first
 * start and picks the first window. Each test makes a scratch folder with TestFolder, may write
 * InfoScriptGenerate.xml into it, calls startup with a RecordingUserInterface, and then reads
 * T_INSTITUTION back through Database to check what was stored and which messages were shown. A
 * successful import happens once: later starts do not read the file again. A failed import leaves
 * the table empty, so a corrected file imports at the next start. The last test runs the
 * command-line program as a separate process on the same kind of folder.
 */
#include "app/core/startup.h"
#include "db/cp1251.h"
#include "testfolder.h"

#include <QFile>
#include <QProcess>
#include <QTest>

using namespace zorbis;
using zorbis::test::TestFolder;

namespace {

// Element names for the values of a row, by position; listXml indexes this array with the value's
// position, so a row may hold at most five values.
const char *kFields[] = {"ID", "PARENT_ID", "NAME", "OKPO", "Data"};

// An organisation list with the given rows of (ID, PARENT_ID, NAME, OKPO, Data).
QString listXml(const QVector<QStringList> &rows, const QString &encoding)
{
    // The encoding only goes into the XML declaration; the caller must turn the text into bytes
    // that match it, as importsOnce does with toUtf8 or cp1251::encodeXml.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n<Institutions>\n").arg(encoding);
    for (const QStringList &r : rows) {
        xml += QStringLiteral("  <Institution>");
        for (int i = 0; i < r.size(); ++i)
            xml += QStringLiteral("<%1>%2</%1>").arg(QString::fromLatin1(kFields[i]), r[i]);
        xml += QStringLiteral("</Institution>\n");
    }
    return xml + QStringLiteral("</Institutions>\n");
}

// The Database is local to this call, so no connection object outlives it into the next startup
// call.
int count(const TestFolder &dir, const QString &table)
{
    const Database db(dir.folder().database());
    return db.queryValue(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    // Each row runs importsOnce once, so the importer must honour both a cp1251 file and a UTF-8
    // file through their declarations.
    void importsOnce_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::newRow("windows-1251") << "windows-1251";
        QTest::newRow("utf-8") << "UTF-8";
    }
    void importsOnce()
    {
        QFETCH(QString, encoding);
        TestFolder dir;
        // IDs are written out of order (1, 3, 2), so the ORDER BY ID read below checks stored IDs
        // rather than file order: result row 2 is ID 3, the branch whose OKPO element was empty.
        const QString xml = listXml({{"1", "1", "Университет № 1", "12345678", "2019-03-15"},
                                     {"3", "1", "Филиал «Север»", "", "2019-03-15"},
                                     {"2", "1", "Филиал «Юг»", "10000062", "2019-03-16"}},
                                    encoding);
        dir.write(QStringLiteral("InfoScriptGenerate.xml"),
                  encoding == QLatin1String("UTF-8") ? xml.toUtf8() : cp1251::encodeXml(xml));
        RecordingUserInterface ui;
        QCOMPARE(startup(dir.folder(), ui), FirstWindow::Main);
        // A successful import shows no message at all.
        QVERIFY(ui.messages.isEmpty());

        const Database db(dir.folder().database());
        const RecordSet rs = db.query(QStringLiteral("SELECT ID, NAME, OKPO, Data FROM T_INSTITUTION ORDER BY ID"));
        QCOMPARE(rs.count(), 3);
        QCOMPARE(rs.valueAt(2, 0).toInt(), 3);
        QCOMPARE(rs.valueAt(2, 1).toString(), QStringLiteral("Филиал «Север»"));
        QVERIFY(rs.valueAt(2, 2).isNull()); // an empty element leaves the field empty
        QCOMPARE(rs.valueAt(0, 2).toString(), QStringLiteral("12345678"));
        // Result row 1 is ID 2; its Data element held only a date and reads back with a midnight
        // time, so the column stores a date and time.
        QCOMPARE(rs.valueAt(1, 3).toString(), QStringLiteral("2019-03-16 00:00:00"));

        // The next start does not read the file again, even a broken one.
        dir.write(QStringLiteral("InfoScriptGenerate.xml"), "<broken");
        // The broken file would fail to parse, yet the start succeeds and the three rows stay, so
        // a finished import must be recorded and not repeated just because the file is still
        // there.
        QCOMPARE(startup(dir.folder(), ui), FirstWindow::Main);
        QCOMPARE(count(dir, QStringLiteral("T_INSTITUTION")), 3);
    }

    // Texts longer than their column (NAME is Text(255), OKPO Text(8)) are
    // cut to it; texts of a column without a size are kept whole.
    void longTextsAreCutToTheirColumns()
    {
        TestFolder dir;
        // 300 characters, 45 more than NAME holds; with a non-ASCII letter the expected left(255)
        // shows that the cut counts characters, not UTF-8 bytes, which here would be twice as
        // many.
        const QString longName = QString(300, QChar(0x0416));
        dir.write(QStringLiteral("InfoScriptGenerate.xml"),
                  listXml({{"1", "1", longName, "1234567890123", ""}}, QStringLiteral("UTF-8")).toUtf8());
        RecordingUserInterface ui;
        QCOMPARE(startup(dir.folder(), ui), FirstWindow::Main);
        QVERIFY(ui.messages.isEmpty());
        const Database db(dir.folder().database());
        QCOMPARE(db.queryValue(QStringLiteral("SELECT NAME FROM T_INSTITUTION")).toString(), longName.left(255));
        // Only the first 8 of the 13 OKPO digits remain.
        QCOMPARE(db.queryValue(QStringLiteral("SELECT OKPO FROM T_INSTITUTION")).toString(),
                 QStringLiteral("12345678"));
    }

    // A bad list leaves the table empty and ends the program; a corrected
    // list imports at the next start.
    void badListLeavesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // A valid one-row list; the malformed row appends an unclosed Institution element after
        // its closing root element.
        const QString good = listXml({{"1", "1", "А", "", ""}}, QStringLiteral("UTF-8"));
        // Rows whose message stops at the common prefix compare only that prefix, so the rest of
        // the text is left unchecked.
        QTest::newRow("malformed") << (good.toUtf8() + "<Institution><ID>2</ID>") << "Ошибка подключения к БД - ";
        QTest::newRow("unknown field")
            << listXml({{"1", "1", "А", "", ""}}, QStringLiteral("UTF-8"))
                   .replace(QStringLiteral("<NAME>"), QStringLiteral("<NAMEX>"))
                   .replace(QStringLiteral("</NAME>"), QStringLiteral("</NAMEX>"))
                   .toUtf8()
            << "Ошибка подключения к БД - Список организаций InfoScriptGenerate.xml, строка 3: Элемент 'NAMEX'";
        // The first row is valid and only the second has letters in ID, so an empty table
        // afterwards shows the whole list is dropped, not just the bad row.
        QTest::newRow("letters in a number")
            << listXml({{"1", "1", "А", "", ""}, {"x2", "1", "Б", "", ""}}, QStringLiteral("UTF-8")).toUtf8()
            << "Ошибка подключения к БД - ";
        // Both rows are valid on their own; only their shared ID fails, and again nothing of the
        // list may remain.
        QTest::newRow("duplicate identifier")
            << listXml({{"1", "1", "А", "", ""}, {"1", "1", "Б", "", ""}}, QStringLiteral("UTF-8")).toUtf8()
            << "Ошибка подключения к БД - ";
    }
    void badListLeavesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        TestFolder dir;
        dir.write(QStringLiteral("InfoScriptGenerate.xml"), content);
        RecordingUserInterface ui;
        QCOMPARE(startup(dir.folder(), ui), FirstWindow::None);
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].caption, QStringLiteral("Ошибка"));
        QVERIFY2(ui.messages[0].text.startsWith(message), qPrintable(ui.messages[0].text));
        QCOMPARE(ui.messages[0].icon, MessageIcon::Warning);
        // Zero rows, although every list above has a valid first row: the import is all or
        // nothing.
        QCOMPARE(count(dir, QStringLiteral("T_INSTITUTION")), 0);

        // A good list and a second start prove that a failed import was not recorded as done.
        dir.write(QStringLiteral("InfoScriptGenerate.xml"),
                  listXml({{"1", "1", "А", "", ""}}, QStringLiteral("UTF-8")).toUtf8());
        QCOMPARE(startup(dir.folder(), ui), FirstWindow::Main);
        QCOMPARE(count(dir, QStringLiteral("T_INSTITUTION")), 1);
    }

    // kind is the TYPE_DB value stored before the start; 0 and 2 both act as a head copy that
    // imports the program's own list (4 organisations), and 1 goes to branch registration and
    // imports nothing even with the file present.
    void firstStartPaths_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("listPresent");
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("organisations");
        QTest::newRow("head copy") << 0 << true << int(FirstWindow::Main) << 4;
        QTest::newRow("kind 2 is a head copy") << 2 << true << int(FirstWindow::Main) << 4;
        // A head copy without the list ends with no window and one error-icon message.
        QTest::newRow("head copy without list") << 0 << false << int(FirstWindow::None) << 0;
        QTest::newRow("branch copy ignores the list") << 1 << true << int(FirstWindow::BranchRegistration) << 0;
    }
    void firstStartPaths()
    {
        QFETCH(int, kind);
        QFETCH(bool, listPresent);
        QFETCH(int, window);
        QFETCH(int, organisations);
        TestFolder dir;
        {
            Database db(dir.folder().database());
            db.execute(QStringLiteral("UPDATE T_TYPE_DB SET TYPE_DB=:K"), {{QStringLiteral("K"), kind}});
        }
        if (listPresent)
            dir.copyFromProgram(QStringLiteral("InfoScriptGenerate.xml"));
        RecordingUserInterface ui;
        QCOMPARE(int(startup(dir.folder(), ui)), window);
        QCOMPARE(count(dir, QStringLiteral("T_INSTITUTION")), organisations);
        // Only the rows that end with no window expect the missing-list message.
        if (window == int(FirstWindow::None)) {
            QCOMPARE(ui.messages.size(), 1);
            QCOMPARE(ui.messages[0].text, QStringLiteral("Не найден файл со списком образовательных организаций\r\n"
                                                         "Обратитесь к разработчикам программного обеспечения."));
            QCOMPARE(ui.messages[0].icon, MessageIcon::Error);
        }
        QVERIFY(!QFile::exists(dir.folder().lockFile())); // the start-up connection is closed
    }

    void missingDatabase()
    {
        // With false the folder is made so that opening its database fails, as the expected
        // connection error shows.
        TestFolder dir(false);
        RecordingUserInterface ui;
        QCOMPARE(startup(dir.folder(), ui), FirstWindow::None);
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(ui.messages[0].text.startsWith(QStringLiteral("Ошибка подключения к БД - ")));
    }

    void cliOrgs()
    {
        TestFolder dir;
        dir.copyFromProgram(QStringLiteral("InfoScriptGenerate.xml"));
        QProcess cli;
        // Runs the command-line program from the program folder on the scratch folder with the
        // "orgs" command.
        cli.start(test::programDir() + QStringLiteral("/zorbis-cli"),
                  {QStringLiteral("--dir"), dir.path(), QStringLiteral("orgs")});
        // The wait is limited to 20 seconds so a hanging process fails the test instead of
        // blocking it.
        QVERIFY(cli.waitForFinished(20000));
        QCOMPARE(cli.exitCode(), 0);
        const QStringList lines =
            QString::fromUtf8(cli.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // One line per organisation of the delivered list; each starts with ID and PARENT_ID
        // separated by tabs, and the first two lines are IDs 1 and 2.
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[0].startsWith(QStringLiteral("1\t1\t")));
        QVERIFY(lines[1].startsWith(QStringLiteral("2\t1\t")));

        TestFolder empty(false);
        cli.start(test::programDir() + QStringLiteral("/zorbis-cli"),
                  {QStringLiteral("--dir"), empty.path(), QStringLiteral("orgs")});
        QVERIFY(cli.waitForFinished(20000));
        // On a folder without a database the program exits with code 2 and writes the connection
        // error to standard error.
        QCOMPARE(cli.exitCode(), 2);
        QVERIFY(QString::fromUtf8(cli.readAllStandardError()).startsWith(QStringLiteral("Ошибка подключения к БД - ")));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
