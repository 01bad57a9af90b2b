// The reader of files from elsewhere under a seeded mutation loop: every
// mutated document or archive must be read whole or refused with a
// FileFormatError, never crash, hang or read out of bounds (the target is
// built with the address and undefined-behaviour sanitizers).
// ZORBIS_FUZZ_SECONDS and ZORBIS_FUZZ_SEED run it longer or elsewhere.
#include "db/constants.h"
#include "db/cp1251.h"
#include "exchange/outputfilecheck.h"
#include "exchange/outputfilereader.h"
#include "exchange/ziparchive.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace zorbis;

namespace {

// One branch organisation with awkward values: an escaped ampersand, a "&#13;" reference before a
// line break, an empty OKIN, an empty column, a comma decimal with an exponent and a non-zero
// DIC_VAL. It is encoded with cp1251::encodeXml before use, so the bytes match the declared
// encoding.
const QString kBranch = QStringLiteral(R"(<?xml version="1.0" encoding="windows-1251"?>
<Report>
  <Service>
    <ReportName>vazovidav</ReportName>
    <CodeTemplate>2222227_2018_P</CodeTemplate>
    <VersionTemplate>1.0</VersionTemplate>
    <Type_DB>1</Type_DB>
    <Date>15.01.2019 9:05:07</Date>
  </Service>
  <Institutions>
    <Institution>
      <ID>999000</ID>
      <PARENT_ID>0</PARENT_ID>
      <NAME>Филиал &amp; К°</NAME>
      <POST>г. Тула&#13;
ул. Советская</POST>
      <Data>02.10.2018 14:05:09</Data>
      <OKFS>12</OKFS>
      <OKIN/>
    </Institution>
  </Institutions>
  <Data>
    <Sections INSTITUTION_ID="999000">
      <Section ID="1">
        <Row ID="1" DIC_VAL="0">
          <Column Field="GR3">1,5</Column>
          <Column Field="GR4"></Column>
          <Column Field="GR5">-1,23456789012346E17</Column>
        </Row>
      </Section>
      <Section ID="2">
        <Row ID="2" DIC_VAL="17">
          <Column Field="GR3">2</Column>
        </Row>
      </Section>
    </Sections>
  </Data>
</Report>
)");

// Two organisations with Hash elements, a second organisation that has a GR13 column, and an empty
// Section 3; the Kind::Any reader takes it, and a Kind::Branch read must refuse it or keep one
// organisation.
const QString kFull = QStringLiteral(R"(<?xml version="1.0" encoding="windows-1251"?>
<Report><Service><ReportName>ZORBIS_za2018_1_20190115</ReportName><CodeTemplate>2222227_2018_P</CodeTemplate>
<Hash>0C8C5ED1C4A8C7F7A8B0D7E2B2C3D4E5</Hash></Service><Institutions>
<Institution><ID>1</ID><PARENT_ID>1</PARENT_ID><NAME>Головная</NAME><Hash>D41D8CD98F00B204E9800998ECF8427E</Hash></Institution>
<Institution><ID>2</ID><PARENT_ID>1</PARENT_ID><NAME>Филиал</NAME><Hash>00</Hash></Institution>
</Institutions><Data>
<Sections INSTITUTION_ID="1"><Section ID="1"><Row ID="1" DIC_VAL="0"><Column Field="GR3">1</Column></Row></Section></Sections>
<Sections INSTITUTION_ID="2"><Section ID="1"><Row ID="1" DIC_VAL="0"><Column Field="GR3">1</Column><Column Field="GR13">2,5</Column></Row></Section><Section ID="3"/></Sections>
</Data></Report>
)");

// Pieces that make a mutation reach the reader's branches rather than the
// XML tokenizer alone.
const QList<QByteArray> kTokens{"<!DOCTYPE Report [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>",
                                "&x;",
                                "&amp;",
                                "&#0;",
                                "&#x10FFFF;",
                                "<![CDATA[1,5]]>",
                                "<Row ID=\"1\" DIC_VAL=\"0\">",
                                "</Row>",
                                "<Hash>00</Hash>",
                                "<Institution><ID>3</ID></Institution>",
                                "<Column Field=\"GR3\">",
                                "</Column>",
                                "E999",
                                "-",
                                ",",
                                "9999999999999999999",
                                "<Section ID=\"255\">",
                                "</Section>",
                                "<Sections INSTITUTION_ID=\"999000\">",
                                "</Sections>",
                                "<?pi x?>",
                                "<!-- c -->",
                                "\xFF\xFE",
                                "\x01",
                                "DIC_VAL=\"",
                                "<Data/>",
                                "encoding=\"UTF-8\"",
                                "\xD0\x9F"};

// Takes the document by value and applies one to four random edits, each one of seven kinds; the
// caller's seed bytes stay unchanged.
QByteArray mutate(QByteArray doc, QRandomGenerator &rng)
{
    const int steps = 1 + int(rng.bounded(4));
    for (int s = 0; s < steps; ++s) {
        const qsizetype size = doc.size();
        // size is taken before the step's edit, so each offset falls in [0, size); an empty
        // document gives 0.
        const auto at = [&] { return size ? qsizetype(rng.bounded(quint32(size))) : 0; };
        switch (rng.bounded(7)) {
        case 0: // flip a bit
            if (size) {
                const qsizetype i = at();
                // XOR with one of the eight bit masks flips exactly one bit of the chosen byte.
                doc[i] = char(doc[i] ^ (1 << rng.bounded(8)));
            }
            break;
        case 1: // delete a piece
            // The offset is below size and QByteArray::remove stops at the end, so a long cut near
            // the end only shortens the document.
            doc.remove(at(), 1 + rng.bounded(40));
            break;
        case 2: { // duplicate a piece
            const qsizetype from = at();
            // Both offsets come from the document before the insert; mid() past the end returns
            // fewer bytes, so the piece may be shorter than drawn.
            doc.insert(at(), doc.mid(from, 1 + rng.bounded(200)));
            break;
        }
        case 3: // insert a token
            doc.insert(at(), kTokens[rng.bounded(int(kTokens.size()))]);
            break;
        case 4: // cut the end
            // Keeps a random prefix; on an empty document it stays empty.
            doc.truncate(at());
            break;
        case 5: // a digit for a digit
            // Scans at most 50 bytes from a random offset and redraws the first digit found, which
            // may yield the same digit; with no digit in reach nothing changes.
            for (qsizetype i = at(), n = 0; i < size && n < 50; ++i, ++n)
                if (doc[i] >= '0' && doc[i] <= '9') {
                    doc[i] = char('0' + rng.bounded(10));
                    break;
                }
            break;
        default: // a random byte
            if (size)
                doc[at()] = char(rng.bounded(256));
            break;
        }
    }
    return doc;
}

int seconds()
{
    // qEnvironmentVariableIntValue gives 0 for an unset or non-numeric variable, so both fall back
    // to 2 seconds.
    const int s = qEnvironmentVariableIntValue("ZORBIS_FUZZ_SECONDS");
    return s > 0 ? s : 2;
}

quint32 seed()
{
    bool ok = false;
    const quint32 s = qEnvironmentVariable("ZORBIS_FUZZ_SEED").toUInt(&ok);
    // A fixed default makes unseeded runs draw the same sequence; the seed is printed at the end
    // so a failing run can be repeated.
    return ok ? s : 20190115u;
}

} // namespace

class FuzzOutputFileReader : public QObject
{
    Q_OBJECT

private slots:
    void mutatedDocumentsAreReadOrRefused()
    {
        // Mutation starts from one of the two documents as cp1251 bytes, chosen afresh on each
        // round.
        const QList<QByteArray> seeds{cp1251::encodeXml(kBranch), cp1251::encodeXml(kFull)};
        QRandomGenerator rng(seed());
        QElapsedTimer timer;
        timer.start();
        int read = 0;
        int refused = 0;
        // The loop is bounded by time, so the count of documents depends on machine speed, while
        // their sequence depends only on the seed.
        while (timer.elapsed() < seconds() * 1000) {
            const QByteArray doc = mutate(seeds[rng.bounded(int(seeds.size()))], rng);
            // Each mutated document is read by both kinds of reader.
            for (const auto kind : {OutputFileReader::Kind::Branch, OutputFileReader::Kind::Any}) {
                try {
                    const OutputFileContent file = OutputFileReader(kind).readDocument(doc);
                    ++read;
                    // What is accepted is whole: organisations, and rows of them only.
                    QVERIFY(!file.organisations.isEmpty());
                    // A branch reader may accept only a document with exactly one organisation.
                    QVERIFY(kind == OutputFileReader::Kind::Any || file.organisations.size() == 1);
                    QSet<int> ids;
                    for (const FileOrganisation &o : file.organisations)
                        ids.insert(o.id());
                    // Every accepted row must belong to one of the accepted organisations.
                    for (const FileRow &r : file.rows)
                        QVERIFY(ids.contains(r.institutionId));
                    // checkOutputFile runs inside the same try, so a FileFormatError from it
                    // counts as a refusal, and any other exception escapes the test function.
                    checkOutputFile(file);
                } catch (const FileFormatError &e) {
                    ++refused;
                    QVERIFY(!e.message().isEmpty());
                }
            }
        }
        qInfo("seed %u: %d documents read, %d refused", seed(), read, refused);
        // Both counts must be non-zero, so the run shows the mutations reached the accepting path
        // as well as the refusing one.
        QVERIFY(read > 0 && refused > 0);
    }

    // Writes one good branch archive, then for half the time budget overwrites one to three random
    // bytes of it and reads the result with a branch reader; only refusals are counted.
    void mutatedArchivesAreReadOrRefused()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("good.zip"));
        {
            // commit() writes the archive, and the block ends the ZipArchive before the file is
            // read back.
            ZipArchive zip(good);
            zip.put(QStringLiteral("vazovidav.xml"), cp1251::encodeXml(kBranch), constants::kArchivePassword);
            zip.commit();
        }
        QFile f(good);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        QRandomGenerator rng(seed());
        QElapsedTimer timer;
        timer.start();
        // The mutated archive is stored under the same name a branch export gets.
        const QString path = dir.filePath(QStringLiteral("vazovidav.zip"));
        int refused = 0;
        while (timer.elapsed() < seconds() * 500) {
            QByteArray zip = bytes;
            for (int s = 0, n = 1 + int(rng.bounded(3)); s < n; ++s)
                zip[rng.bounded(quint32(zip.size()))] = char(rng.bounded(256));
            QFile out(path);
            // Truncate makes the file hold exactly this round's bytes.
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(zip);
            out.close();
            try {
                OutputFileReader(OutputFileReader::Kind::Branch).readArchive(path);
            } catch (const FileFormatError &) {
                ++refused;
            }
        }
        QVERIFY(refused > 0);
    }
};

QTEST_GUILESS_MAIN(FuzzOutputFileReader)
#include "fuzz_outputfilereader.moc"
