/*
 * Tests ArchiveStream, which writes one password-protected zip entry from content handed over in
 * pieces, against readers that share no code with it: Python's zipfile, ZipArchive, and unzip when
 * it is installed. writeStreamed drives it as the output file does: it writes the body, then calls
 * finish with the held-back beginning, and retries as stored when finish returns false. Further
 * cases show that a stream given up or stopped by a file size limit leaves the earlier archive
 * unchanged, and that a folder that is a file is refused.
 */
#include "db/error.h"
#include "exchange/archivestream.h"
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

const QString kPassword = QStringLiteral("tekvalsu,mornipedq583");

// Lists an archive with Python's zipfile, which shares no code with the
// writer: "name method encrypted md5-of-content" per entry.
QStringList inspect(const QString &archive)
{
    // Reads each entry, passing the password only when flag bit 0 (encrypted) is set, and prints
    // name, compress_type, that bit and the content's MD5.
    static const char *script =
        "import sys, zipfile, hashlib\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "for i in z.infolist():\n"
        "    data = z.read(i, pwd=sys.argv[2].encode() if i.flag_bits & 1 else None)\n"
        "    print(i.filename, i.compress_type, i.flag_bits & 1, hashlib.md5(data).hexdigest())\n";
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(script), archive, kPassword});
    // A failure or timeout returns a single "reader failed" line, which cannot equal any expected
    // listing.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {QStringLiteral("reader failed: ") + QString::fromLocal8Bit(p.readAllStandardError())};
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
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

QByteArray randomBytes(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    // A fixed seed gives the same bytes on every call; random bytes do not compress, which forces
    // the stored method.
    QRandomGenerator gen(227);
    for (char &c : b)
        c = char(gen.bounded(256));
    return b;
}

QByteArray xmlText(int rows)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Report>";
    // Field names cycle GR3 to GR13 (3 + i % 11) and values are i * 7919 % 100003: row 1 gives GR4
    // and 7919, row 11 gives GR3 and 87109, so the text repeats enough to deflate.
    for (int i = 0; i < rows; ++i)
        xml += "\r\n  <Column Field=\"GR" + QByteArray::number(3 + i % 11) + "\">" +
               QByteArray::number(i * 7919 % 100003) + "</Column>";
    return xml + "\r\n</Report>\r\n";
}

// As the output file uses it: deflated, or stored when that is no smaller;
// the first beginning bytes of content are handed over last, as the
// document's part that needs all the rest read first.
void writeStreamed(const QString &path, const QString &name, const QByteArray &content, int piece, int beginning = 0)
{
    // The second pass opens a new stream on the same path and writes all of the content again,
    // stored; when finish fails both times, nothing more happens here.
    for (const bool store : {false, true}) {
        ArchiveStream stream(path, name, kPassword, store);
        // The body starts at offset beginning and goes in piece-sized writes with a shorter last
        // one: 10 bytes in pieces of 4 are written as 4, 4 and 2.
        for (qsizetype at = beginning; at < content.size(); at += piece)
            stream.write(content.constData() + at, std::min<qsizetype>(piece, content.size() - at));
        if (stream.finish(content.left(beginning)))
            return;
    }
}

// Writes past the limit fail instead of raising SIGXFSZ while it lives.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // SIGXFSZ is ignored so that a write past the limit fails with an error instead of ending
        // the process.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit lower = m_saved;
        // Only the soft limit is lowered; the hard limit stays as it was.
        lower.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit()
    {
        // Restores the limit before the signal handler, the reverse order of the constructor.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_saved{};
    void (*m_signal)(int) = nullptr;
};

} // namespace

class TestArchiveStream : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
            QSKIP("python3 is needed as the independent archive reader");
    }

    void readersGetTheContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("piece");
        QTest::addColumn<int>("method");    // 8 deflate, 0 stored
        QTest::addColumn<int>("beginning"); // bytes handed over at the end
        // Method is 8 (deflate) for XML text and 0 (stored) for random or empty content; a
        // beginning larger than the content is cut down to the whole of it at 657.
        QTest::newRow("document in many pieces") << QStringLiteral("out.xml") << xmlText(60000) << 65536 << 8 << 0;
        QTest::newRow("one piece") << QStringLiteral("out.xml") << xmlText(200) << (1 << 30) << 8 << 0;
        QTest::newRow("pieces of one byte") << QStringLiteral("out.xml") << xmlText(20) << 1 << 8 << 0;
        QTest::newRow("incompressible") << QStringLiteral("out.xml") << randomBytes(40000) << 4096 << 0 << 0;
        QTest::newRow("empty") << QStringLiteral("out.xml") << QByteArray() << 1 << 0 << 0;
        QTest::newRow("name in Cyrillic") << QStringLiteral("выгрузка.xml") << xmlText(200) << 1000 << 8 << 0;
        // The beginning is packed apart and the body's stream follows it.
        QTest::newRow("beginning last") << QStringLiteral("out.xml") << xmlText(60000) << 65536 << 8 << 70000;
        QTest::newRow("beginning larger than a window")
            << QStringLiteral("out.xml") << xmlText(60000) << 4096 << 8 << 1000000;
        QTest::newRow("beginning alone") << QStringLiteral("out.xml") << xmlText(2000) << 4096 << 8 << (1 << 30);
        QTest::newRow("incompressible beginning")
            << QStringLiteral("out.xml") << randomBytes(40000) << 4096 << 0 << 30000;
    }
    void readersGetTheContent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, piece);
        QFETCH(int, method);
        QFETCH(int, beginning);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.zip"));
        // The max keeps the write loop advancing even for a zero piece; with beginning 1 << 30 the
        // whole document goes to finish and the loop writes nothing.
        writeStreamed(path, name, content, std::max(piece, 1), int(std::min<qsizetype>(beginning, content.size())));

        // Exactly one entry is expected, marked encrypted, with the row's method and the content's
        // MD5.
        QCOMPARE(inspect(path), QStringList{QStringLiteral("%1 %2 1 %3").arg(name).arg(method).arg(md5(content))});
        QCOMPARE(ZipArchive(path).read(name, kPassword), content);
        // A wrong password must raise Error rather than return wrong bytes.
        QVERIFY_THROWS_EXCEPTION(Error, ZipArchive(path).read(name, QStringLiteral("wrong")));
        // QDir::Hidden also lists dot-named files, so no temporary file of any kind may be left.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.zip")});
        if (!QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) {
            QProcess unzip;
            unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), QStringLiteral("-P"), kPassword, path});
            QVERIFY(unzip.waitForFinished(30000));
            QCOMPARE(unzip.exitCode(), 0);
            QCOMPARE(unzip.readAllStandardOutput(), content);
        }
    }

    // A stream given up half way (the document failed) or one whose disk
    // fills up leaves the archive that stood there byte for byte, with no
    // temporary file beside it.
    void unfinishedStreamLeavesTheArchive_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("given up") << false;
        QTest::newRow("disk full") << true;
    }
    void unfinishedStreamLeavesTheArchive()
    {
        QFETCH(bool, diskFull);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.zip"));
        // An earlier archive is written first so that its exact bytes can be compared afterwards.
        writeStreamed(path, QStringLiteral("out.xml"), "old", 10);
        const QByteArray before = readFile(path);
        if (diskFull) {
            // A 64 KiB limit against 1 MiB of random, stored content makes a write fail; the limit
            // is lifted when the block ends, before the file is compared.
            FileSizeLimit limit(64 * 1024);
            QVERIFY_THROWS_EXCEPTION(Error, writeStreamed(path, QStringLiteral("out.xml"), randomBytes(1 << 20), 4096));
        } else {
            // The stream is destroyed without finish, as when the document fails part way.
            ArchiveStream stream(path, QStringLiteral("out.xml"), kPassword);
            const QByteArray text = xmlText(20000);
            stream.write(text.constData(), text.size());
        }
        QCOMPARE(readFile(path), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.zip")});
    }

    void folderThatCannotBeWritten()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("plain-file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        try {
            // The path's folder is an existing plain file; the constructor must throw an Error
            // that names it and create nothing.
            ArchiveStream stream(dir.filePath(QStringLiteral("plain-file/out.zip")), QStringLiteral("out.xml"),
                                 kPassword);
            QFAIL("written into a folder that is a file");
        } catch (const Error &e) {
            QVERIFY(e.message().contains(QStringLiteral("plain-file")));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plain-file")});
    }
};

QTEST_GUILESS_MAIN(TestArchiveStream)
#include "tst_archivestream.moc"
