#include "db/database.h"
#include "fixture.h"
#include "testfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace zorbis;
using namespace zorbis::test;

namespace {

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run cli(const QString &dir, const QStringList &args)
{
    QProcess p;
    p.start(QDir(programDir()).filePath(QStringLiteral("zorbis-cli")),
            QStringList{QStringLiteral("--dir"), dir} + args);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Head 100 and branch 101 in a territory whose codes are checked, no
// required section; 100 has a building that passes the control, 101 a bad
// INN, 102 no data.
void fillFixture(Database &db)
{
    db.execNative(QStringLiteral("UPDATE T_SECTION SET InRep = 0"), {});
    db.execNative(QStringLiteral("INSERT OR REPLACE INTO T_FORMS (ID, Selfname) VALUES (227, 'ZORBIS')"), {});
    db.execNative(QStringLiteral("INSERT INTO T_REGION (TER, ER, SortingAZ, Name) VALUES ('t1', '01', 5, 'Край')"), {});
    addOrganisation(db, 100, 100);
    addOrganisation(db, 101, 100);
    addOrganisation(db, 102, 100);
    db.execNative(QStringLiteral("UPDATE T_INSTITUTION SET TER = 't1', INN = '1234567894', KPP = '770101001', "
                                 "OKPO = '12345678', OGRN = '1020304050601'"),
                  {});
    db.execNative(QStringLiteral("UPDATE T_INSTITUTION SET INN = '1234567895' WHERE ID = 101"), {});
    addRows(db, {"100 2 1 1: 1 1 1 1990 2000 1", "101 2 1 1: 1 1 1 1990 2000 1", "102 1 1 0: 0"});
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void hash_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("out");
        QTest::newRow("text") << QStringList{"hash", "100", "--text"} << "111199020001" + QString(5, QLatin1Char('0'));
        QTest::newRow("digest of no data") << QStringList{"hash", "102"} << "D41D8CD98F00B204E9800998ECF8427E";
        QTest::newRow("consolidated text")
            << QStringList{"hash", "--consolidated", "100", "--text"} << "222398040002" + QString(5, QLatin1Char('0'));
    }
    void hash()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, out);
        TestFolder folder;
        {
            Database db(folder.folder().database());
            fillFixture(db);
        }
        const Run run = cli(folder.path(), args);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, out + QLatin1Char('\n'));
    }

    void exportFile_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("archive"); // written, empty if none
        QTest::addColumn<QString>("firstErrLine");
        QTest::addColumn<QString>("out");

        const QString badInn =
            QStringLiteral("101\t227\t0\t1\tНекорректное значение ИНН в реквизитах организации\t1234567895\n");
        QTest::newRow("branch file refused by its protocol")
            << QStringList{"export", "101", "--branch"} << 1 << ""
            << "Данные для головной образовательной организации не формируются." << badInn;
        QTest::newRow("full file refused by a branch's protocol") << QStringList{"export", "100"} << 1 << ""
                                                                  << "Выходной файл не формируется." << badInn;
        QTest::newRow("branch file without data") << QStringList{"export", "102", "--branch"} << 1 << ""
                                                  << "Данные для головной образовательной организации не формируются."
                                                  << "";
        QTest::newRow("branch file written") << QStringList{"export", "100", "--branch"} << 0 << "vazovidav.zip"
                                             << ""
                                             << "";
        QTest::newRow("unknown organisation") << QStringList{"export", "555"} << 2 << ""
                                              << "Организация с кодом 555 не найдена"
                                              << "";
        QTest::newRow("no folder given") << QStringList{"export", "100"} << 2 << ""
                                         << "usage: zorbis-cli [--dir DIR] export ORG_ID [--branch] --out FOLDER"
                                         << "";
    }
    void exportFile()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, archive);
        QFETCH(QString, firstErrLine);
        QFETCH(QString, out);
        TestFolder folder;
        {
            Database db(folder.folder().database());
            fillFixture(db);
        }
        const QString outDir = folder.file(QStringLiteral("Outputdata"));
        if (QTest::currentDataTag() != QByteArray("no folder given"))
            args << QStringLiteral("--out") << outDir;

        const Run run = cli(folder.path(), args);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0), firstErrLine);
        if (archive.isEmpty()) {
            QCOMPARE(run.out, out);
            QVERIFY(!QFileInfo::exists(outDir) || QDir(outDir).isEmpty());
        } else {
            const QString path = QDir(outDir).filePath(archive);
            QCOMPARE(run.out, QDir::toNativeSeparators(path) + QLatin1Char('\n'));
            QVERIFY(QFileInfo(path).isFile());
        }
    }

    // A refusal that ran no check has no protocol of its own: what an
    // earlier control run left in T_ERROR is not printed as if it were.
    void refusalWithoutCheckPrintsNoProtocol_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("firstErrLine");
        QTest::newRow("branch file without data") << QStringList{"export", "102", "--branch"}
                                                  << "Данные для головной образовательной организации не формируются.";
        QTest::newRow("required section empty") << QStringList{"export", "101"} << "Выходной файл не формируется.";
    }
    void refusalWithoutCheckPrintsNoProtocol()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, firstErrLine);
        TestFolder folder;
        {
            Database db(folder.folder().database());
            fillFixture(db);
            db.execNative(QStringLiteral("UPDATE T_SECTION SET InRep = 1 WHERE ID_SECTION = 5"), {});
        }
        const Run control = cli(folder.path(), {QStringLiteral("check"), QStringLiteral("101")});
        QCOMPARE(control.exitCode, 1); // the bad INN is in T_ERROR now

        const Run run =
            cli(folder.path(), args << QStringLiteral("--out") << folder.file(QStringLiteral("Outputdata")));
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0), firstErrLine);
        QCOMPARE(run.out, QString());
    }

    void fullFileWritten()
    {
        TestFolder folder;
        {
            Database db(folder.folder().database());
            fillFixture(db);
            db.execNative(QStringLiteral("UPDATE T_INSTITUTION SET INN = '1234567894' WHERE ID = 101"), {});
        }
        const QString outDir = folder.file(QStringLiteral("Outputdata"));
        const Run run =
            cli(folder.path(), {QStringLiteral("export"), QStringLiteral("101"), QStringLiteral("--out"), outDir});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        const QString name = QFileInfo(run.out.trimmed()).fileName();
        QVERIFY2(name.startsWith(QStringLiteral("ZORBIS_za2018_1234567894_")) && name.endsWith(QStringLiteral(".zip")),
                 qPrintable(name));
        QVERIFY(QFileInfo(run.out.trimmed()).isFile());
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_exchangecli.moc"
