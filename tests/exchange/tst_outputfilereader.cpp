/*
 * Checks OutputFileReader and checkOutputFile. Documents are read into OutputFileContent, and
 * every refusal must raise FileFormatError with a message that names the place and the fault. Most
 * cases start from kBranchDocument and change one piece of its text with replaced(), which aborts
 * the run if the text it looks for is absent, so no row can run on an unchanged fixture. Archives
 * are built with writeZip and then opened with readArchive, which checks the entry name, the entry
 * count, the password, damage inside the entry and the size limit. The last test builds a
 * two-organisation full file whose Hash elements are MD5 sums of the worked texts, then edits it
 * to get each hash status.
 */
#include "db/constants.h"
#include "db/cp1251.h"
#include "exchange/outputfilecheck.h"
#include "exchange/outputfilereader.h"
#include "exchange/ziparchive.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace zorbis;

namespace {

// A branch file as the program writes it, small enough to read at a glance.
const QString kBranchDocument = QStringLiteral(R"(<?xml version="1.0" encoding="windows-1251"?>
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
      <NAME>Филиал в г. Туле &amp; К°</NAME>
      <OKPO>12345678</OKPO>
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
          <Column Field="GR5">-2E-3</Column>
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

// The fixture declares windows-1251, so documents are turned into bytes through the cp1251
// encoder; utf8DocumentReadsAlike uses toUtf8 instead.
QByteArray encoded(const QString &document) { return cp1251::encodeXml(document); }

QString replaced(QString text, const QString &from, const QString &to)
{
    // qFatal ends the whole run, so a fixture edit that no longer matches cannot pass quietly as a
    // refused or accepted document.
    if (!text.contains(from))
        qFatal("fixture text not found: %s", qPrintable(from));
    // QString::replace changes every occurrence, so each `from` used by the rows is chosen to
    // occur once in the fixture.
    return text.replace(from, to);
}

// An archive with the given entries, each encrypted with the given password.
QString writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries,
                 const QString &password = constants::kArchivePassword)
{
    // Each entry is encrypted with the given password, which archiveIsChecked varies to build an
    // archive the reader cannot open.
    ZipArchive zip(path);
    for (const auto &[name, content] : entries)
        zip.put(name, content, password);
    zip.commit();
    return path;
}

} // namespace

class TestOutputFileReader : public QObject
{
    Q_OBJECT

private slots:
    void readsWhatTheWriterWrites()
    {
        // The reader is told it expects a branch file, and readDocument takes raw bytes and
        // decodes them itself.
        const OutputFileContent file =
            OutputFileReader(OutputFileReader::Kind::Branch).readDocument(encoded(kBranchDocument));
        QCOMPARE(file.codeTemplate, constants::kCodeTemplate);
        QCOMPARE(file.organisations.size(), 1);
        const FileOrganisation &org = file.organisations.first();
        QCOMPARE(org.id(), 999000);
        // The &amp; entity in NAME comes back as a plain ampersand.
        QCOMPARE(org.value("NAME"), QStringLiteral("Филиал в г. Туле & К°"));
        // "02.10.2018 14:05:09" is read as day.month.year with the time, giving 2 October 2018
        // 14:05:09.
        QCOMPARE(org.values[FileOrganisation::columnIndex(QStringLiteral("Data"))].toDateTime(),
                 QDateTime(QDate(2018, 10, 2), QTime(14, 5, 9)));
        QCOMPARE(org.values[FileOrganisation::columnIndex(QStringLiteral("OKFS"))], QVariant(qlonglong(12)));
        // The empty element <OKIN/> gives a null value, not an empty string.
        QVERIFY(org.values[FileOrganisation::columnIndex(QStringLiteral("OKIN"))].isNull());
        QVERIFY(!file.isFull());

        QCOMPARE(file.rows.size(), 2);
        const FileRow &first = file.rows[0];
        QCOMPARE(first.section, 1);
        // "1,5" uses a decimal comma and reads as 1.5; "-2E-3" reads with its exponent as -0.002.
        QCOMPARE(first.values[0], 1.5);
        QCOMPARE(first.values[1], 0.0); // empty text
        QCOMPARE(first.values[2], -0.002);
        // values[i] belongs to the column whose bit is i: all three of GR3, GR4 and GR5 were
        // present, so written is 0b111. Only GR4 had empty text, so empty is 0b010 even though its
        // value reads as 0.0.
        QCOMPARE(first.written, quint16(0b111));
        QCOMPARE(first.empty, quint16(0b010));
        QCOMPARE(file.rows[1].dicVal, qint64(17));
        // Rows are counted over all sections of organisation 999000: one row in section 1 plus one
        // in section 2 gives 2.
        QCOMPARE(file.rowCount(999000), 2);
    }

    void utf8DocumentReadsAlike()
    {
        QString utf8 = kBranchDocument;
        // Only the declaration changes, and the bytes are real UTF-8, so the Cyrillic name reading
        // the same shows that the declared encoding chooses the decoding.
        utf8.replace(QStringLiteral("windows-1251"), QStringLiteral("UTF-8"));
        const OutputFileContent file = OutputFileReader(OutputFileReader::Kind::Branch).readDocument(utf8.toUtf8());
        QCOMPARE(file.organisations.first().value("NAME"), QStringLiteral("Филиал в г. Туле & К°"));
    }

    // Each fault stops the reading with a message that says where and what.
    void faultyDocumentIsRefused_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("message"); // a part of it
        const QString &d = kBranchDocument;
        // This is the only GR3 column of row 2 in section 2; section 1 has GR3 with 1,5, so the
        // text occurs once.
        const QString last = QStringLiteral(R"(<Column Field="GR3">2</Column>)");
        QTest::newRow("broken number in the last section")
            << replaced(d, last, QStringLiteral(R"(<Column Field="GR3">2,x</Column>)"))
            << QStringLiteral("значение \"2,x\" графы GR3 в строке 2 раздела 2 не является числом");
        // Only a decimal comma is accepted; a decimal point makes the value not a number.
        QTest::newRow("decimal point") << replaced(d, QStringLiteral("1,5"), QStringLiteral("1.5"))
                                       << QStringLiteral("\"1.5\" графы GR3");
        // 1E999 is beyond the range of a double and would be infinite, so it is refused like any
        // other non-number.
        QTest::newRow("infinite number") << replaced(d, QStringLiteral("1,5"), QStringLiteral("1E999"))
                                         << QStringLiteral("не является числом");
        QTest::newRow("row without DIC_VAL")
            << replaced(d, QStringLiteral(R"(<Row ID="2" DIC_VAL="17">)"), QStringLiteral(R"(<Row ID="2">)"))
            << QStringLiteral("у элемента Row нет атрибута DIC_VAL");
        // Row numbers run from 0 to 255, so 256 is the first one out of range.
        QTest::newRow("row number out of its range")
            << replaced(d, QStringLiteral(R"(<Row ID="2" )"), QStringLiteral(R"(<Row ID="256" )"))
            << QStringLiteral("значение \"256\" не является целым числом от 0 до 255");
        // Appends a second Row with ID 1 and DIC_VAL 0 at the end of section 1, repeating the
        // existing row's pair.
        QTest::newRow("row twice in a section")
            << replaced(d, QStringLiteral("</Section>\n      <Section ID=\"2\">"),
                        QStringLiteral("<Row ID=\"1\" DIC_VAL=\"0\"/></Section>\n      <Section ID=\"2\">"))
            << QStringLiteral("строка 1 (DIC_VAL 0) раздела 1 повторяется");
        QTest::newRow("unknown column") << replaced(d, last, QStringLiteral(R"(<Column Field="GR14">2</Column>)"))
                                        << QStringLiteral("поле \"GR14\" элемента Column не является графой");
        // last + last places the same GR3 column twice in row 2 of section 2.
        QTest::newRow("column twice") << replaced(d, last, last + last)
                                      << QStringLiteral("графа GR3 повторяется в строке 2 раздела 2");
        QTest::newRow("unknown element in Institution")
            << replaced(d, QStringLiteral("<OKIN/>"), QStringLiteral("<OKIN/><Extra>1</Extra>"))
            << QStringLiteral("элемент Extra внутри Institution не предусмотрен");
        // Hash inside Institution belongs to full files, as hashesOfAFullFile shows, but the
        // reader for Kind::Branch refuses it.
        QTest::newRow("hash of a full file in a branch file")
            << replaced(d, QStringLiteral("<OKIN/>"), QStringLiteral("<OKIN/><Hash>00</Hash>"))
            << QStringLiteral("элемент Hash внутри Institution");
        // A value element may hold only text, so a child element b inside OKPO is refused.
        QTest::newRow("element inside a value")
            << replaced(d, QStringLiteral("<OKPO>12345678</OKPO>"), QStringLiteral("<OKPO><b>1</b></OKPO>"))
            << QStringLiteral("элемент b внутри OKPO");
        QTest::newRow("whole number column with letters")
            << replaced(d, QStringLiteral("<OKFS>12</OKFS>"), QStringLiteral("<OKFS>12a</OKFS>"))
            << QStringLiteral("значение \"12a\" элемента OKFS не является целым числом");
        // 31 February does not exist; the value also lacks the time part the fixture has.
        QTest::newRow("date that does not exist")
            << replaced(d, QStringLiteral("02.10.2018 14:05:09"), QStringLiteral("31.02.2018"))
            << QStringLiteral("значение \"31.02.2018\" элемента Data не является датой");
        // Nine digits against OKPO's limit of eight; the text 12345678 occurs only in OKPO.
        QTest::newRow("text longer than its column")
            << replaced(d, QStringLiteral("12345678"), QStringLiteral("123456789"))
            << QStringLiteral("значение элемента OKPO длиннее 8 знаков");
        QTest::newRow("organisation without ID")
            << replaced(d, QStringLiteral("<ID>999000</ID>"), QString()) << QStringLiteral("нет кода (элемент ID)");
        // The slice runs from the opening Institution tag to just before the closing Institutions
        // tag, so it is the whole Institution element with its trailing newline.
        const QString institution =
            d.mid(d.indexOf(QStringLiteral("    <Institution>")),
                  d.indexOf(QStringLiteral("  </Institutions>")) - d.indexOf(QStringLiteral("    <Institution>")));
        QTest::newRow("no organisation") << replaced(d, institution, QString())
                                         << QStringLiteral("нет ни одной организации");
        // The copy gets ID 5 while the original keeps 999000, giving two distinct organisations
        // where a branch file allows one.
        QTest::newRow("two organisations")
            << replaced(d, institution,
                        institution + replaced(institution, QStringLiteral("999000"), QStringLiteral("5")))
            << QStringLiteral("должна быть одна организация, а их 2");
        QTest::newRow("rows of an organisation the file does not hold")
            << replaced(d, QStringLiteral(R"(INSTITUTION_ID="999000")"), QStringLiteral(R"(INSTITUTION_ID="5")"))
            << QStringLiteral("данные организации с кодом 5, которой нет среди организаций файла");
        // The document is cut just before the Data element and the root is closed, leaving it well
        // formed but missing Data.
        QTest::newRow("Data missing") << d.left(d.indexOf(QStringLiteral("\n  <Data>\n"))) + QStringLiteral("</Report>")
                                      << QStringLiteral("после элемента Institutions ожидается элемент Data");
        QTest::newRow("another root") << replaced(replaced(d, QStringLiteral("<Report>"), QStringLiteral("<Rep>")),
                                                  QStringLiteral("</Report>"), QStringLiteral("</Rep>"))
                                      << QStringLiteral("корневой элемент Rep вместо Report");
        QTest::newRow("not well formed") << replaced(d, QStringLiteral("</OKPO>"), QStringLiteral("</OKP>"))
                                         << QStringLiteral("не является правильным документом XML");
        QTest::newRow("undeclared entity")
            << replaced(d, QStringLiteral("&amp;"), QStringLiteral("&x;"))
            << QStringLiteral("Ошибка в файле, строка 14: файл не является правильным документом XML");
        // A DOCTYPE declaring an entity with a SYSTEM identifier is refused for the DTD itself,
        // before the reference &x; is reached.
        QTest::newRow("external entity")
            << replaced(
                   replaced(d, QStringLiteral("<Report>"),
                            QStringLiteral("<!DOCTYPE Report [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n<Report>")),
                   QStringLiteral("&amp;"), QStringLiteral("&x;"))
            << QStringLiteral("объявление DTD не допускается");
        // a0 is "ha" and each a1..a19 is ten copies of the one before, so &a19; would expand to
        // 10^19 copies of "ha". It must be refused as a DTD, and the timer below checks that this
        // happens quickly.
        QString bomb = QStringLiteral("<!DOCTYPE Report [\n<!ENTITY a0 \"ha\">\n");
        for (int i = 1; i < 20; ++i)
            bomb += QStringLiteral("<!ENTITY a%1 \"&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;\">\n")
                        .arg(i)
                        .arg(i - 1);
        bomb += QStringLiteral("]>\n<Report>");
        QTest::newRow("entity expansion bomb")
            << replaced(replaced(d, QStringLiteral("<Report>"), bomb), QStringLiteral("&amp;"), QStringLiteral("&a19;"))
            << QStringLiteral("объявление DTD не допускается");
        // A code page other than windows-1251 or UTF-8 in the declaration is refused with its name
        // quoted.
        QTest::newRow("foreign code page") << replaced(d, QStringLiteral("windows-1251"), QStringLiteral("koi8-r"))
                                           << QStringLiteral("Кодировка файла \"koi8-r\" не поддерживается");
    }
    void faultyDocumentIsRefused()
    {
        QFETCH(QString, document);
        QFETCH(QString, message);
        // The time covers the whole read; two seconds is far too short to expand the entity bomb.
        QElapsedTimer timer;
        timer.start();
        try {
            OutputFileReader(OutputFileReader::Kind::Branch).readDocument(encoded(document));
            QFAIL("the document was accepted");
        } catch (const FileFormatError &e) {
            // Only a fragment is required, and the full message is printed if it does not match.
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        QVERIFY(timer.elapsed() < 2000); // nothing is expanded
    }

    // Another template is refused before anything else is looked at, even a
    // fault further on.
    void templateIsTestedFirst_data()
    {
        QTest::addColumn<QString>("document");
        const QString other =
            replaced(kBranchDocument, QStringLiteral("2222227_2018_P"), QStringLiteral("2222227_2019_P"));
        QTest::newRow("other year") << other;
        // The broken value comes after the template, yet the message must still be the template
        // one, which shows the template is checked first.
        QTest::newRow("other year, broken value later") << replaced(other, QStringLiteral("1,5"), QStringLiteral("x"));
        // Removes the whole Service element, so there is no template at all; this gives the same
        // mismatch message.
        QTest::newRow("no Service") << replaced(
            kBranchDocument,
            kBranchDocument.mid(kBranchDocument.indexOf(QStringLiteral("  <Service>")),
                                kBranchDocument.indexOf(QStringLiteral("  <Institutions>")) -
                                    kBranchDocument.indexOf(QStringLiteral("  <Service>"))),
            QString());
    }
    void templateIsTestedFirst()
    {
        QFETCH(QString, document);
        try {
            OutputFileReader(OutputFileReader::Kind::Branch).readDocument(encoded(document));
            QFAIL("the document was accepted");
        } catch (const FileFormatError &e) {
            // Here the whole message must match, not a fragment.
            QCOMPARE(e.message(),
                     QStringLiteral("Невозможно загрузить данные филиала. Несоответствие версий шаблонов формы"));
        }
    }

    // The archive is read in memory: whatever its entries are called, nothing
    // lands on disk, and anything but the one expected entry is refused.
    void archiveIsChecked_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message"); // empty: read
        const QString pwd = constants::kArchivePassword;
        QTest::newRow("as written") << QStringList{"vazovidav.xml"} << pwd << QString();
        // Only the exact name vazovidav.xml is accepted, so a name that climbs out of the folder
        // is refused and quoted.
        QTest::newRow("entry leaving the folder")
            << QStringList{"../vazovidav.xml"} << pwd
            << QStringLiteral("файл \"../vazovidav.xml\", а должен быть файл vazovidav.xml");
        QTest::newRow("absolute entry") << QStringList{"/tmp/x"} << pwd << QStringLiteral("файл \"/tmp/x\"");
        QTest::newRow("other name") << QStringList{"data.xml"} << pwd << QStringLiteral("файл \"data.xml\"");
        // The first entry is right, yet two entries are refused, with the count 2 in the message.
        QTest::newRow("second entry") << QStringList{"vazovidav.xml", "x"} << pwd
                                      << QStringLiteral("несколько файлов (2), а должен быть один файл vazovidav.xml");
        // The archive is written with "secret" while the reader uses the program's password.
        QTest::newRow("wrong password") << QStringList{"vazovidav.xml"} << QStringLiteral("secret")
                                        << QStringLiteral("неверный пароль архива");
    }
    void archiveIsChecked()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QList<QPair<QString, QByteArray>> entries;
        for (const QString &n : names)
            entries.append({n, encoded(kBranchDocument)});
        const QString zip = writeZip(dir.filePath(QStringLiteral("vazovidav.zip")), entries, password);
        // The working folder is moved into the temporary folder, so any entry written to a
        // relative path would land there and show in the final listing.
        const QDir cwd = QDir::current();
        QDir::setCurrent(dir.path());
        try {
            const OutputFileContent file = OutputFileReader(OutputFileReader::Kind::Branch).readArchive(zip);
            // Reaching this line with an expected message means the archive was accepted when it
            // should not have been.
            QVERIFY2(message.isEmpty(), "the archive was accepted");
            QCOMPARE(file.organisations.size(), 1);
        } catch (const FileFormatError &e) {
            QVERIFY2(!message.isEmpty() && e.message().contains(message), qPrintable(e.message()));
        }
        QDir::setCurrent(cwd.path());
        // After reading, accepted or refused, the folder must still hold only the archive.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"vazovidav.zip"});
    }

    void damagedOrForeignFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("not an archive") << QByteArray("<Report/>") << QStringLiteral("не является архивом ZIP");
        // An empty file is refused with the same message as a file that is not an archive.
        QTest::newRow("empty file") << QByteArray() << QStringLiteral("не является архивом ZIP");
    }
    void damagedOrForeignFileIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("vazovidav.zip")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        try {
            OutputFileReader(OutputFileReader::Kind::Branch).readArchive(f.fileName());
            QFAIL("the file was accepted");
        } catch (const FileFormatError &e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }

    // Damage inside the packed entry shows as a failed checksum or bad
    // compressed data, never as a document read in part.
    void damagedEntryIsRefused()
    {
        QTemporaryDir dir;
        const QString zip = writeZip(dir.filePath(QStringLiteral("vazovidav.zip")),
                                     {{QStringLiteral("vazovidav.xml"), encoded(kBranchDocument)}});
        QFile f(zip);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        // XOR with the nonzero mask 0x5A always changes the byte, and the rewrite keeps the file's
        // length.
        bytes[60] = char(bytes[60] ^ 0x5A); // inside the entry's packed data
        f.seek(0);
        f.write(bytes);
        f.close();
        // Any FileFormatError passes; the point is that no content is returned.
        QVERIFY_THROWS_EXCEPTION(FileFormatError, OutputFileReader(OutputFileReader::Kind::Branch).readArchive(zip));
    }

    void oversizedEntryIsRefused()
    {
        QTemporaryDir dir;
        QByteArray big = encoded(kBranchDocument);
        // kBranchLimit spaces after the document make the entry exceed the limit by the document's
        // own length.
        big.append(QByteArray(OutputFileReader::kBranchLimit, ' '));
        const QString zip =
            writeZip(dir.filePath(QStringLiteral("vazovidav.zip")), {{QStringLiteral("vazovidav.xml"), big}});
        // Frees the large buffer before reading, since the archive already holds the data.
        big.clear();
        try {
            OutputFileReader(OutputFileReader::Kind::Branch).readArchive(zip);
            QFAIL("the archive was accepted");
        } catch (const FileFormatError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("больше 50 МБ")), qPrintable(e.message()));
        }
    }

    void hashesOfAFullFile_data()
    {
        QTest::addColumn<QString>("edit"); // text replaced in the document
        QTest::addColumn<QString>("by");
        QTest::addColumn<QStringList>("status"); // per organisation, then the consolidated hash
        // Unedited, the head, the branch and the consolidated hash all match.
        QTest::newRow("as written") << QString() << QString() << QStringList{"ok", "ok", "ok"};
        // Changing the branch's 2,5 to 2,6 leaves the head matching but breaks both the branch
        // hash and the consolidated one built from the sums.
        QTest::newRow("a value changed by hand")
            << QStringLiteral(R"(<Column Field="GR4">2,5</Column>)")
            << QStringLiteral(R"(<Column Field="GR4">2,6</Column>)") << QStringList{"ok", "differs", "differs"};
        QTest::newRow("an empty cell leaves the row out")
            << QStringLiteral(R"(<Column Field="GR4">2,5</Column>)") << QStringLiteral(R"(<Column Field="GR4"/>)")
            << QStringList{"ok", "differs", "differs"};
        // Removing the branch's Hash element makes its status missing, while the consolidated hash
        // still matches because the values are untouched.
        QTest::newRow("hash removed") << QStringLiteral("<Hash>%2</Hash>") << QString()
                                      << QStringList{"ok", "missing", "ok"};
    }
    void hashesOfAFullFile()
    {
        QFETCH(QString, edit);
        QFETCH(QString, by);
        QFETCH(QStringList, status);
        // Head 1 with a row 1 0 0..., branch 2 with the worked example of the
        // hash: 1, 2,5 and nine zeros; the sums of the two make the consolidated text.
        const QByteArray own1 = "1" + QByteArray(10, '0');
        // The branch's 1 from GR3 and 2,5 from GR4 are run together with no separator, followed by
        // nine zeros. In the sum, GR3 gives 1+1=2 and GR4 gives 0+2,5=2,5.
        const QByteArray own2 = "12,5" + QByteArray(9, '0');
        const QByteArray sum = "22,5" + QByteArray(9, '0');
        // Hashes are written as upper-case hexadecimal MD5.
        const auto md5 = [](const QByteArray &text) {
            return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex().toUpper());
        };
        // %1, %2 and %3 stand in for the head, branch and consolidated hashes and are filled only
        // after the edit, so the "hash removed" row can match the literal <Hash>%2</Hash>.
        QString document = QStringLiteral(
            "<?xml version=\"1.0\" "
            "encoding=\"windows-1251\"?>\n<Report><Service><CodeTemplate>2222227_2018_P</CodeTemplate>"
            "<Hash>%3</Hash></Service><Institutions>"
            "<Institution><ID>1</ID><PARENT_ID>1</PARENT_ID><NAME>Головная</NAME><Hash>%1</Hash></Institution>"
            "<Institution><ID>2</ID><PARENT_ID>1</PARENT_ID><NAME>Филиал</NAME><Hash>%2</Hash></Institution>"
            "</Institutions><Data>"
            "<Sections INSTITUTION_ID=\"1\"><Section ID=\"1\"><Row ID=\"1\" DIC_VAL=\"0\"><Column "
            "Field=\"GR3\">1</Column>"
            "</Row><Row ID=\"2\" DIC_VAL=\"0\"><Column Field=\"GR3\">0</Column></Row></Section></Sections>"
            "<Sections INSTITUTION_ID=\"2\"><Section ID=\"1\"><Row ID=\"1\" DIC_VAL=\"0\"><Column "
            "Field=\"GR3\">1</Column>"
            "<Column Field=\"GR4\">2,5</Column></Row></Section></Sections>"
            "</Data></Report>");
        if (!edit.isEmpty())
            document = replaced(document, edit, by);
        // Hashes are always computed from the unedited texts, so any edit to a value must show up
        // as a differing hash.
        document.replace(QStringLiteral("%1"), md5(own1)).replace(QStringLiteral("%2"), md5(own2));
        document.replace(QStringLiteral("%3"), md5(sum));
        // Kind::Any is used because this document has two organisations and Hash elements, which a
        // branch reader refuses.
        const OutputFileContent file = OutputFileReader(OutputFileReader::Kind::Any).readDocument(encoded(document));
        // Unedited, the branch's data text must equal own2; after an edit the comparison is with
        // itself and always holds.
        QCOMPARE(fileDataText(file, 2), QByteArray(edit.isEmpty() ? own2 : fileDataText(file, 2)));
        const OutputFileCheck check = checkOutputFile(file);
        QVERIFY(check.full);
        const auto text = [](OutputFileCheck::Status s) {
            return s == OutputFileCheck::Status::Ok        ? QStringLiteral("ok")
                   : s == OutputFileCheck::Status::Differs ? QStringLiteral("differs")
                                                           : QStringLiteral("missing");
        };
        QStringList got;
        // Statuses are collected in organisation order, and the consolidated service status is
        // added last, matching the status column.
        for (const auto &o : check.organisations)
            got << text(o.status);
        got << text(check.service);
        QCOMPARE(got, status);
        // Both head rows are counted, including row 2 whose only value is 0.
        QCOMPARE(check.organisations[0].rows, 2);
        QCOMPARE(check.serviceHead, 1);
        // intact() holds only when all three statuses are ok.
        QCOMPARE(check.intact(), status == QStringList({"ok", "ok", "ok"}));
    }
};

QTEST_GUILESS_MAIN(TestOutputFileReader)
#include "tst_outputfilereader.moc"
