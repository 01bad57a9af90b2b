// Every reader of stored values refuses one that is no finite number, naming
// the organisation, section, row and field, whichever reader meets it first.
#include "../exchange/fixture.h"
#include "control/controldataset.h"
#include "db/error.h"
#include "exchange/datahash.h"
#include "exchange/outputfile.h"
#include "testfolder.h"

#include <QTest>

using namespace zorbis;
using namespace zorbis::test;

class TestDamagedValues : public QObject
{
    Q_OBJECT

private slots:
    // Each of the three stored SQL literals is paired with the words the message must show for it,
    // and each pair is crossed with the five readers, giving fifteen rows.
    void readersRefuseWhatIsNoNumber_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("shown");
        const QList<QPair<QString, QString>> values{
            {"9e999", "бесконечность"}, {"'12abc'", "текст «12abc»"}, {"X'00'", "двоичные данные (1 байт)"}};
        for (const auto &v : values)
            for (const char *reader : {"control data set", "hash", "consolidated hash", "full file", "branch file"})
                QTest::addRow("%s, %s", qPrintable(v.first), reader)
                    << v.first << QString::fromLatin1(reader) << v.second;
    }
    void readersRefuseWhatIsNoNumber()
    {
        QFETCH(QString, stored);
        QFETCH(QString, reader);
        QFETCH(QString, shown);
        TestFolder folder;
        Database db(folder.folder().database());
        useSmallForm(db);
        addOrganisation(db, 100, 100, QStringLiteral("Голова"));
        addOrganisation(db, 101, 100, QStringLiteral("Филиал"));
        addRows(db, {"100 1 1 0: 1 2 3", "101 1 1 0: 4", "101 1 2 0: 5"});
        // The literal is spliced into the SQL unquoted, so it keeps its own storage type. Only
        // branch 101's row 2, field GR5, is damaged, and every reader must name exactly that
        // place.
        db.execNative(QStringLiteral("UPDATE T_DATA SET GR5 = %1 WHERE ID = 101 AND ID_ROW = 2").arg(stored), {});

        const QString expected =
            QStringLiteral("В базе данных DBZORBIS.mdb неверное значение: организация «Филиал» (код "
                           "101), раздел 1.1, строка 2, поле GR5 содержит %1 вместо числа.")
                .arg(shown);
        try {
            // The consolidated hash is taken for head 100, so it has to reach into branch 101 to
            // meet the damaged value. The plain hash is taken for 101 itself.
            if (reader == QLatin1String("control data set"))
                ControlDataSet::load(db, 101, 227);
            else if (reader == QLatin1String("hash"))
                dataText(db, 101, false);
            else if (reader == QLatin1String("consolidated hash"))
                dataText(db, 100, true);
            else
                buildOutputDocument(db, {QStringLiteral("R"), 0, QDateTime::currentDateTime(),
                                         reader == QLatin1String("full file"), 100, 101});
            // Getting here means the reader returned normally, so it accepted the value.
            QFAIL("the damaged value was read");
        } catch (const Error &e) {
            // startsWith lets the message carry more text after the part that names the field.
            QVERIFY2(e.message().startsWith(expected), qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestDamagedValues)
#include "tst_damagedvalues.moc"
