// The organisation list comes from elsewhere: whatever its bytes, the import
// either stores exactly what the file says or stores nothing and says why.
#include "app/core/organisationlist.h"
#include "app/core/startup.h"
#include "testfolder.h"

#include <QFile>
#include <QTest>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zorbis;
using zorbis::test::TestFolder;

namespace {

// Letters every Cyrillic single-byte encoding holds.
const QString kName = QStringLiteral("Университет Ёлка");

QString listText(const QString &declaration, const QString &name, const QString &id = QStringLiteral("1"))
{
    // Both placeholders are filled in one arg call, so a %2 inside the id would not be replaced by
    // the name.
    return declaration + QStringLiteral("<Institutions>\n  <Institution><ID>%1</ID><PARENT_ID>1</PARENT_ID>"
                                        "<NAME>%2</NAME></Institution>\n</Institutions>\n")
                             .arg(id, name);
}

QString declaration(const char *encoding)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n").arg(QLatin1String(encoding));
}

// The text in another encoding, through the system's converter.
QByteArray encoded(const QString &text, const char *encoding)
{
    const QByteArray utf8 = text.toUtf8();
    iconv_t cd = iconv_open(encoding, "UTF-8");
    if (cd == iconv_t(-1))
        return {};
    QByteArray out(utf8.size() * 4 + 16, '\0');
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char *to = out.data();
    size_t toLeft = size_t(out.size());
    // out is cut to the bytes the converter actually wrote, so its size is the length of the
    // encoded text.
    iconv(cd, &in, &inLeft, &to, &toLeft);
    iconv_close(cd);
    out.truncate(to - out.data());
    return out;
}

struct Outcome
{
    FirstWindow window = FirstWindow::None;
    QStringList messages;
    QStringList names;
};

// Runs startup against the folder with a recording interface. It then reads back, in order of ID,
// every organisation the import stored, each as "ID NAME".
Outcome start(TestFolder &dir)
{
    RecordingUserInterface ui;
    Outcome o;
    o.window = startup(dir.folder(), ui);
    for (const auto &m : ui.messages)
        o.messages << m.text;
    const Database db(dir.folder().database());
    const RecordSet rs = db.query(QStringLiteral("SELECT ID, NAME FROM T_INSTITUTION ORDER BY ID"));
    for (int i = 0; i < rs.count(); ++i)
        o.names << rs.valueAt(i, 0).toString() + QLatin1Char(' ') + rs.valueAt(i, 1).toString();
    return o;
}

} // namespace

class TestOrganisationList : public QObject
{
    Q_OBJECT

private slots:
    // Every encoding the document names, or its byte-order mark, gives the
    // names as written.
    void decodesAsTheFileSays_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("KOI8-R declared") << encoded(listText(declaration("KOI8-R"), kName), "KOI8-R");
        QTest::newRow("ISO-8859-5 declared") << encoded(listText(declaration("ISO-8859-5"), kName), "ISO-8859-5");
        QTest::newRow("windows-1251 declared") << encoded(listText(declaration("windows-1251"), kName), "CP1251");
        // The byte-order mark is added by hand in front of the UTF-16 text.
        QTest::newRow("UTF-16 with its mark")
            << (QByteArray("\xFF\xFE") + encoded(listText(declaration("UTF-16"), kName), "UTF-16LE"));
        QTest::newRow("UTF-16BE with its mark")
            << (QByteArray("\xFE\xFF") + encoded(listText(declaration("UTF-16"), kName), "UTF-16BE"));
        QTest::newRow("UTF-8 with its mark, no declaration")
            << (QByteArray("\xEF\xBB\xBF") + listText({}, kName).toUtf8());
    }
    void decodesAsTheFileSays()
    {
        QFETCH(QByteArray, bytes);
        TestFolder dir;
        dir.write(QStringLiteral("InfoScriptGenerate.xml"), bytes);
        const Outcome o = start(dir);
        QCOMPARE(o.messages, QStringList());
        QCOMPARE(o.window, FirstWindow::Main);
        QCOMPARE(o.names, QStringList{QStringLiteral("1 ") + kName});
    }

    // A refused list stores nothing, so that a corrected one is read at the
    // next start, and the message says in the user's words which file and
    // line failed.
    void refusesAndStoresNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message"); // the part after "Список организаций InfoScriptGenerate.xml, строка "

        const QByteArray cp1251 = encoded(listText({}, kName), "CP1251");
        QTest::newRow("windows-1251 bytes without a declaration")
            << cp1251 << "2: байты, которые нельзя прочитать в кодировке UTF-8";
        QTest::newRow("windows-1251 bytes declared UTF-8")
            << (declaration("UTF-8").toLatin1() + cp1251) << "3: байты, которые нельзя прочитать в кодировке UTF-8";
        QTest::newRow("declaration after blanks")
            << (QByteArray(200, ' ') + encoded(listText(declaration("windows-1251"), kName), "CP1251"))
            << "1: файл не является правильным XML-документом";
        QTest::newRow("invalid UTF-8")
            << listText(declaration("UTF-8"), QStringLiteral("X")).toUtf8().replace("X", "\xC3\x28")
            << "3: байты, которые нельзя прочитать в кодировке UTF-8";
        QTest::newRow("unknown encoding")
            << listText(declaration("x-martian"), kName).toUtf8() << "неизвестная кодировка «x-martian»";
        // 4294967297 is 2^32 + 1, and 2^40 is 1099511627776. Cut to 32 bits they would become 1
        // and 0, so both must be refused rather than stored as those values.
        QTest::newRow("identifier above 32 bits") << listText({}, kName, QStringLiteral("4294967297")).toUtf8()
                                                  << "2: Несоответствие типа данных в поле ID: «4294967297»";
        QTest::newRow("identifier of 2^40") << listText({}, kName, QStringLiteral("1099511627776")).toUtf8()
                                            << "2: Несоответствие типа данных в поле ID: «1099511627776»";
        QTest::newRow("empty identifier") << listText({}, kName, QString()).toUtf8() << "2: не заполнено поле ID";
        QTest::newRow("element inside a field")
            << listText({}, QStringLiteral("ABC<b>DEF</b>GHI")).toUtf8() << "2: поле «NAME» содержит элемент «b»";
        QTest::newRow("element inside INN")
            << QByteArray("<Institutions>\n<Institution><ID>1</ID><PARENT_ID>1</PARENT_ID><INN><x>1</x></INN>"
                          "</Institution>\n</Institutions>")
            << "2: поле «INN» содержит элемент «x»";
        QTest::newRow("undeclared entity")
            << listText({}, QStringLiteral("A&foo;B")).toUtf8() << "2: файл не является правильным XML-документом";
        QTest::newRow("document type") << QByteArray("<!DOCTYPE l [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n") +
                                              listText({}, QStringLiteral("&e;")).toUtf8()
                                       << "1: объявление типа документа (DOCTYPE) в списке не допускается.";
        QTest::newRow("text between fields")
            << QByteArray(
                   "<Institutions><Institution>lost<ID>1</ID><PARENT_ID>1</PARENT_ID></Institution></Institutions>")
            << "1: текст «lost» вне поля организации";
        QTest::newRow("not XML at all") << QByteArray("garbage") << "1: файл не является правильным XML-документом";
        QTest::newRow("identifier twice")
            << QByteArray("<L>\n<Institution><ID>7</ID><PARENT_ID>7</PARENT_ID></Institution>\n"
                          "<Institution><ID>7</ID><PARENT_ID>7</PARENT_ID></Institution>\n</L>")
            << "3: организация с кодом 7 встречается в списке дважды.";
    }
    void refusesAndStoresNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        TestFolder dir;
        dir.write(QStringLiteral("InfoScriptGenerate.xml"), bytes);
        const Outcome o = start(dir);
        // No window opens and T_INSTITUTION stays empty, so the next start reads the list again.
        QCOMPARE(o.window, FirstWindow::None);
        QCOMPARE(o.names, QStringList());
        QCOMPARE(o.messages.size(), 1);
        const QString head = QStringLiteral("Ошибка подключения к БД - Список организаций InfoScriptGenerate.xml");
        QVERIFY2(o.messages[0].startsWith(head), qPrintable(o.messages[0]));
        QVERIFY2(o.messages[0].contains(message), qPrintable(o.messages[0]));
    }

    // Only a regular file of bounded size is read: a link to an endless
    // device or a pipe must neither fill the memory nor block.
    void readsOnlyBoundedRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("link to an endless device") << "device"
                                                   << "не является обычным файлом";
        QTest::newRow("pipe") << "pipe"
                              << "не является обычным файлом";
        QTest::newRow("file above the bound") << "large"
                                              << "слишком велик: допускается не более 64 МБ";
    }
    void readsOnlyBoundedRegularFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        TestFolder dir;
        const QString path = dir.file(QStringLiteral("InfoScriptGenerate.xml"));
        if (kind == QLatin1String("device")) {
            // /dev/zero never ends, so reading it whole would never finish.
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // One byte past the bound is enough for the size check to refuse the file.
            QVERIFY(f.resize(OrganisationList::kMaxBytes + 1)); // sparse: no disk is used
        }
        const Outcome o = start(dir);
        QCOMPARE(o.window, FirstWindow::None);
        QCOMPARE(o.messages.size(), 1);
        QVERIFY2(o.messages[0].contains(message), qPrintable(o.messages[0]));
    }

    // A huge value is quoted cut, so that a message stays readable.
    void messagesQuoteValuesCut()
    {
        TestFolder dir;
        // 8 × 1024 × 1024 = 8388608 nines, the count that the message must report in full while
        // quoting only the start of the value.
        const QByteArray huge(8 * 1024 * 1024, '9');
        dir.write(QStringLiteral("InfoScriptGenerate.xml"),
                  "<L><Institution><ID>1</ID><PARENT_ID>1</PARENT_ID><Data>" + huge + "</Data></Institution></L>");
        const Outcome o = start(dir);
        QCOMPARE(o.messages.size(), 1);
        QVERIFY2(o.messages[0].size() < 400, qPrintable(o.messages[0].left(400)));
        QVERIFY2(o.messages[0].contains(QStringLiteral("поле Data: «999")), qPrintable(o.messages[0]));
        QVERIFY(o.messages[0].contains(QStringLiteral("(всего 8388608 знаков)")));
    }
};

QTEST_GUILESS_MAIN(TestOrganisationList)
#include "tst_organisationlist.moc"
