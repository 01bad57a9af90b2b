// A writer killed while it wrote an archive leaves its temporary files in
// the folder; the next archive written there removes them, and leaves alone
// those of a writer still at work.
#include "exchange/ziparchive.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace zorbis;

class TestArchiveLeftovers : public QObject
{
    Q_OBJECT

private slots:
    void nextArchiveRemovesLeftovers_data()
    {
        QTest::addColumn<bool>("archiveExists");
        QTest::newRow("new archive") << false;
        QTest::newRow("archive updated") << true;
    }
    void nextArchiveRemovesLeftovers()
    {
        QFETCH(bool, archiveExists);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ZORBIS_za2018_1_20261212.zip"));
        if (archiveExists) {
            ZipArchive first(path);
            first.put(QStringLiteral("old.xml"), "old");
            first.commit();
        }
        const QStringList killed{QStringLiteral(".ZORBIS_za2018_1_20261212.zip.Ab12Cd"),
                                 QStringLiteral(".ZORBIS_za2018_1_20261212.zip.Ab12Cd.Xy34Zw"),
                                 QStringLiteral(".ZORBIS_za2018_1_20261212.zip.Qq99Qq.Rr88Rr")};
        const QStringList kept{QStringLiteral(".ZORBIS_za2018_1_20261212.zip.Live01"),
                               QStringLiteral(".ZORBIS_za2018_1_20261212.zip.Live01.Qw12Er"),
                               QStringLiteral(".other.zip.Ab12Cd"), QStringLiteral(".ZORBIS_za2018_1_20261212.zip.notes"),
                               QStringLiteral("ZORBIS_za2018_1_20261212.zip.Ab12Cd")};
        for (const QString &name : killed + kept) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("partial");
        }
        // A writer at work holds its temporary file locked.
        const int live = ::open(QFile::encodeName(dir.filePath(kept.first())).constData(), O_RDONLY);
        QVERIFY(live >= 0);
        QCOMPARE(::flock(live, LOCK_EX), 0);

        ZipArchive archive(path);
        archive.put(QStringLiteral("new.xml"), "new");
        archive.commit();
        ::close(live);

        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        QStringList expected = kept;
        expected << QFileInfo(path).fileName();
        expected.sort();
        QCOMPARE(left, expected);
        QCOMPARE(ZipArchive(path).read(QStringLiteral("new.xml")), QByteArray("new"));
    }
};

QTEST_GUILESS_MAIN(TestArchiveLeftovers)
#include "tst_archiveleftovers.moc"
