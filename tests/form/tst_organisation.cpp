/*
 * Checks that CurrentInst writes the organisation id into the folder's temp file as bare digits
 * and that recordedOrganisation reads it back, then checks how initialOrganisation picks a start
 * id from a list.
 */
#include "form/organisation.h"
#include "testfolder.h"

#include <QFile>
#include <QTest>

using namespace zorbis;
using zorbis::test::TestFolder;

class TestOrganisation : public QObject
{
    Q_OBJECT

private slots:
    void currentOrganisation()
    {
        TestFolder dir(false);
        QCOMPARE(recordedOrganisation(dir.folder()), 1); // no Temp.txt
        CurrentInst(dir.folder(), 7);
        QFile f(dir.folder().tempFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("7")); // digits only, no line end
        QCOMPARE(recordedOrganisation(dir.folder()), 7);

        const QVector<Organisation> list{{3, 3, QStringLiteral("A"), 0}, {5, 3, QStringLiteral("B"), 1}};
        QCOMPARE(initialOrganisation(list, 5), 5);
        QCOMPARE(initialOrganisation(list, 1), 3); // not listed: the first
        // An empty list has no first entry, so the result falls back to 0.
        QCOMPARE(initialOrganisation({}, 1), 0);
    }
};

QTEST_GUILESS_MAIN(TestOrganisation)
#include "tst_organisation.moc"
