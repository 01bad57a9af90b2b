// A writer killed while it wrote an archive leaves its temporary files in
// the folder; the next archive written there removes them, and leaves alone
// those of a writer still at work.
#include "exchange/archivestream.h"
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

static const QString kPassword = QStringLiteral("pw");

class TestArchiveLeftovers : public QObject
{
    Q_OBJECT

private slots:
    // Four rows cover both ways of writing, ArchiveStream or ZipArchive, each into a folder with
    // and without an archive already committed under the same name.
    void nextArchiveRemovesLeftovers_data()
    {
        QTest::addColumn<bool>("archiveExists");
        QTest::addColumn<bool>("streamed");
        QTest::newRow("new archive") << false << false;
        QTest::newRow("archive updated") << true << false;
        // The output file is written as a stream while its document is made.
        QTest::newRow("streamed output file") << false << true;
        QTest::newRow("streamed over an earlier one") << true << true;
    }
    void nextArchiveRemovesLeftovers()
    {
        QFETCH(bool, archiveExists);
        QFETCH(bool, streamed);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ZORBIS_za2018_1_20261212.zip"));
        // A first archive is committed here so that the later write replaces an existing file
        // rather than creating a new one.
        if (archiveExists) {
            ZipArchive first(path);
            first.put(QStringLiteral("old.xml"), "old");
            first.commit();
        }
        // These names carry a leading dot, the archive's full name and one or two suffixes, and no
        // process holds any of them locked. The final listing must not contain any of them.
        const QStringList killed{QStringLiteral(".ZORBIS_za2018_1_20261212.zip.Ab12Cd"),
                                 QStringLiteral(".ZORBIS_za2018_1_20261212.zip.Ab12Cd.Xy34Zw"),
                                 QStringLiteral(".ZORBIS_za2018_1_20261212.zip.Qq99Qq.Rr88Rr")};
        // The test expects every one of these to survive. Only the first is locked, yet the
        // second, which nests a further suffix under the locked name, must stay too. The others
        // belong to another archive, carry a suffix unlike the rest, or lack the leading dot.
        const QStringList kept{QStringLiteral(".ZORBIS_za2018_1_20261212.zip.Live01"),
                               QStringLiteral(".ZORBIS_za2018_1_20261212.zip.Live01.Qw12Er"),
                               QStringLiteral(".other.zip.Ab12Cd"),
                               QStringLiteral(".ZORBIS_za2018_1_20261212.zip.notes"),
                               QStringLiteral("ZORBIS_za2018_1_20261212.zip.Ab12Cd")};
        // Each file gets a few bytes, so none of them is empty when the cleanup meets it.
        for (const QString &name : killed + kept) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("partial");
        }
        // A writer at work holds its temporary file locked.
        const int live = ::open(QFile::encodeName(dir.filePath(kept.first())).constData(), O_RDONLY);
        QVERIFY(live >= 0);
        // The lock sits on its own descriptor and is held across the whole write below. The
        // cleanup therefore runs while this name is still locked.
        QCOMPARE(::flock(live, LOCK_EX), 0);

        if (streamed) {
            ArchiveStream stream(path, QStringLiteral("new.xml"), kPassword, true);
            stream.write("new", 3);
            QVERIFY(stream.finish());
        } else {
            ZipArchive archive(path);
            archive.put(QStringLiteral("new.xml"), "new");
            archive.commit();
        }
        ::close(live);

        // QDir::Hidden is needed because every leftover starts with a dot. Without it none of them
        // would be listed, and the comparison would pass whether or not they were removed.
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        // Both lists are sorted, so the comparison ignores the order in which entryList returns
        // names.
        left.sort();
        QStringList expected = kept;
        expected << QFileInfo(path).fileName();
        expected.sort();
        QCOMPARE(left, expected);
        // A password is passed only for the streamed case. The ZipArchive write above was given
        // none.
        QCOMPARE(ZipArchive(path).read(QStringLiteral("new.xml"), streamed ? kPassword : QString()), QByteArray("new"));
    }
};

QTEST_GUILESS_MAIN(TestArchiveLeftovers)
#include "tst_archiveleftovers.moc"
