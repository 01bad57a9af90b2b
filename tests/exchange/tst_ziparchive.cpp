/*
 * Tests ZipArchive, which gathers entries with put and writes them with commit. Python's zipfile
 * serves as an independent reader to check the compression method, the encryption flag and the
 * content for text, random and empty entries. It also covers reading back with right and wrong
 * passwords, replacing one entry among others, and leaving an existing archive and its folder as
 * they were when the write or the folder fails. Every test is skipped when python3 is absent.
 */
#include "db/error.h"
#include "exchange/ziparchive.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

using namespace zorbis;

namespace {

// One password for every encrypted entry; the reader is always given it but uses it only for
// entries flagged as encrypted.
const QString kPassword = QStringLiteral("tekvalsu,mornipedq583");

// Lists an archive with Python's zipfile, a reader that shares no code with
// libzip: one line per entry "name method encrypted md5-of-content", the
// method 8 for deflate at the normal level, 0 for stored.
QStringList inspect(const QString &archive, const QString &password)
{
    // Bit 0 of flag_bits marks encryption. For deflate, bits 1 and 2 hold the level option, so an
    // entry shows as 8 only when they are 0 (normal level) and otherwise as deflate-level-N, which
    // matches no expected line.
    static const char *script = "import sys, zipfile, hashlib\n"
                                "z = zipfile.ZipFile(sys.argv[1])\n"
                                "for i in z.infolist():\n"
                                "    data = z.read(i, pwd=sys.argv[2].encode() if i.flag_bits & 1 else None)\n"
                                "    method = i.compress_type if i.compress_type != 8 or (i.flag_bits & 6) == 0 else "
                                "'deflate-level-%d' % (i.flag_bits & 6)\n"
                                "    print(i.filename, method, i.flag_bits & 1, hashlib.md5(data).hexdigest())\n";
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(script), archive, password});
    // A reader that fails or times out returns one line, with its standard error, which cannot
    // match any expected listing.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {QStringLiteral("reader failed: ") + QString::fromLocal8Bit(p.readAllStandardError())};
    return QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString md5(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lowers the limit on the size of files this process writes, for as long as
// it lives; writes past it fail instead of raising SIGXFSZ.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // SIGXFSZ is ignored first, so a write past the limit fails with an error instead of
        // killing the test. Only the soft limit is lowered, and the destructor restores the limit
        // and then the old handler.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit lower = m_saved;
        lower.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_saved{};
    void (*m_signal)(int) = nullptr;
};

// A fixed seed makes the bytes the same on every run. Random bytes do not compress, and the rows
// that use them expect them stored.
QByteArray randomBytes(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator gen(227);
    for (char &c : b)
        c = char(gen.bounded(256));
    return b;
}

// 200 near-identical Column lines with CRLF line ends give text that compresses well, so rows
// using it expect deflate.
QByteArray xmlText()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Report>";
    for (int i = 0; i < 200; ++i)
        xml +=
            "\r\n  <Column Field=\"GR" + QByteArray::number(3 + i % 11) + "\">" + QByteArray::number(i) + "</Column>";
    return xml + "\r\n</Report>\r\n";
}

} // namespace

class TestArchive : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
            QSKIP("python3 is needed as the independent archive reader");
    }

    void independentReader_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("method"); // 8 deflate, 0 stored
        // The rows show the method choice: compressible text is deflated, incompressible and empty
        // content is stored, and the password only decides the encrypted flag.
        QTest::newRow("text with password") << xmlText() << kPassword << 8;
        QTest::newRow("incompressible with password") << randomBytes(4000) << kPassword << 0;
        QTest::newRow("text without password") << xmlText() << QString() << 8;
        QTest::newRow("empty entry") << QByteArray() << kPassword << 0;
    }
    void independentReader()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, password);
        QFETCH(int, method);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.zip"));
        ZipArchive archive(path);
        archive.put(QStringLiteral("out.xml"), content, password);
        archive.commit();

        const QString encrypted = password.isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
        QCOMPARE(inspect(path, kPassword),
                 QStringList{QStringLiteral("out.xml %1 %2 %3").arg(method).arg(encrypted, md5(content))});
        // Reading back with the password that was used (empty for the unencrypted row) must give
        // the same bytes.
        QCOMPARE(ZipArchive(path).read(QStringLiteral("out.xml"), password), content);
        // After commit only out.zip is in the folder, with no temporary file left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.zip")});
    }

    void wrongPasswordIsAnError()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.zip"));
        ZipArchive archive(path);
        archive.put(QStringLiteral("out.xml"), xmlText(), kPassword);
        archive.commit();
        // A wrong password and a missing entry both throw Error rather than returning empty data.
        QVERIFY_THROWS_EXCEPTION(Error, ZipArchive(path).read(QStringLiteral("out.xml"), QStringLiteral("wrong")));
        QVERIFY_THROWS_EXCEPTION(Error, ZipArchive(path).read(QStringLiteral("missing.xml"), kPassword));
    }

    void replacingAnEntryKeepsTheOthers()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.zip"));
        {
            ZipArchive archive(path);
            archive.put(QStringLiteral("readme.txt"), "kept as it was", QString());
            archive.put(QStringLiteral("out.xml"), "first", kPassword);
            archive.put(QStringLiteral("other.xml"), xmlText(), kPassword);
            archive.commit();
        }
        ZipArchive archive(path);
        // Putting out.xml again after reopening replaces only that entry. In the expected listing,
        // readme.txt stays stored and unencrypted, and the replaced entry moves after other.xml.
        archive.put(QStringLiteral("out.xml"), xmlText() + "second", kPassword);
        archive.commit();

        // The replaced entry is deflated at the normal level like a new one.
        QCOMPARE(inspect(path, kPassword),
                 (QStringList{QStringLiteral("readme.txt 0 0 %1").arg(md5("kept as it was")),
                              QStringLiteral("other.xml 8 1 %1").arg(md5(xmlText())),
                              QStringLiteral("out.xml 8 1 %1").arg(md5(xmlText() + "second"))}));
    }

    // The new archive cannot be written to its end (the file size limit
    // stands in for a full disk): the write fails, and the archive that
    // stood there is left byte for byte, with no temporary file beside it.
    void failedWriteLeavesTheArchiveUntouched()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.zip"));
        {
            ZipArchive archive(path);
            archive.put(QStringLiteral("readme.txt"), "kept", QString());
            archive.put(QStringLiteral("out.xml"), "old", kPassword);
            archive.commit();
        }
        const QByteArray before = readFile(path);

        ZipArchive archive(path);
        // 256 KiB of random data against a 64 KiB file-size limit makes sure commit cannot finish
        // writing the new archive.
        archive.put(QStringLiteral("out.xml"), randomBytes(256 * 1024), kPassword);
        {
            FileSizeLimit limit(64 * 1024);
            // The limit lives in its own scope, so it is lifted before readFile and the reopening
            // below.
            QVERIFY_THROWS_EXCEPTION(Error, archive.commit());
        }
        QCOMPARE(readFile(path), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.zip")});
        QCOMPARE(ZipArchive(path).read(QStringLiteral("out.xml"), kPassword), QByteArray("old"));
    }

    void folderThatCannotBeWritten()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("plain-file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The parent in this path is a plain file, so no folder can hold the archive; the error
        // text must name that part of the path.
        ZipArchive archive(dir.filePath(QStringLiteral("plain-file/out.zip")));
        archive.put(QStringLiteral("out.xml"), "x", kPassword);
        try {
            archive.commit();
            QFAIL("written into a folder that is a file");
        } catch (const Error &e) {
            QVERIFY(e.message().contains(QStringLiteral("plain-file")));
        }
        // The failed commit leaves nothing in the folder but the plain file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plain-file")});
    }
};

QTEST_GUILESS_MAIN(TestArchive)
#include "tst_ziparchive.moc"
