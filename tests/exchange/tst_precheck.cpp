/*
 * Tests the pre-checks that decide whether an output file may be built: CheckOutputXMLforFIL
 * handles a single branch and CheckOutputXML handles a whole head organisation. Each test builds a
 * Fixture database from fixed organisations and text rows. It then runs a check either with a
 * ScriptedCheck, which records the organisations it was called for and writes chosen findings, or
 * with the program's own checks. Results are judged by four things: the returned passed flag, the
 * ProtocolToShow value, the messages RecordingUserInterface captured, and the protocol table read
 * back afterwards. kOldEntry shows whether an earlier run's protocol was kept or replaced.
 */
#include "control/protocol.h"
#include "db/database.h"
#include "db/error.h"
#include "db/userinterface.h"
#include "exchange/precheck.h"
#include "fixture.h"
#include "testfolder.h"

#include <QTest>

using namespace zorbis;
using namespace zorbis::test;

// Lets ProtocolToShow be held in a QVariant, which Qt's meta-type system requires for types it
// does not know.
Q_DECLARE_METATYPE(zorbis::ProtocolToShow)

namespace {

// Caption and texts of the warnings the checks show; each text joins its two parts with \n\r in
// that order, and kSectionsMissing is followed by the missing section names joined by ", ".
const QString kCaption = QStringLiteral("Сообщение");
const QString kBranchNoData =
    QStringLiteral("Данные для головной образовательной организации не формируются.\n\rОтсутствуют данные по филиалу.");
const QString kBranchFindings = QStringLiteral(
    "Данные для головной образовательной организации не формируются.\n\rНаличие ошибок в протоколе контроля.");
const QString kHeadNoData =
    QStringLiteral("Выходной файл не формируется.\n\rОтсутствуют данные по головной образовательной организации.");
const QString kSectionsMissing = QStringLiteral(
    "Выходной файл не формируется.\n\rНе заполнены следующие разделы по головной образовательной организации:\n\r");
const QString kFindings = QStringLiteral("Выходной файл не формируется.\n\rНаличие ошибок в протоколе контроля.");

// Written into the protocol before each test; finding it still there afterwards proves a run kept
// the earlier protocol, and its absence proves a run replaced it.
const ProtocolEntry kOldEntry{999, 227, 5, 1, QStringLiteral("старая запись"), QStringLiteral("1")};

// Head 100 with branches 101 and 102, another head 200; required sections
// 1.1 and 1.3 of the small form; a protocol entry of an earlier run.
struct Fixture
{
    // Declared before db so the folder exists when the database opens, and outlives it because
    // members are destroyed in reverse order.
    TestFolder folder;
    Database db{folder.folder().database()};
    // Captures messages and progress instead of showing them, so tests can assert on what the user
    // would have seen.
    RecordingUserInterface ui;

    explicit Fixture(const QStringList &rows)
    {
        useSmallForm(db);
        addOrganisation(db, 100, 100);
        addOrganisation(db, 101, 100);
        addOrganisation(db, 102, 100);
        addOrganisation(db, 200, 200);
        // Rows go in after all organisations and the old entry last, so every test starts with
        // exactly one protocol entry.
        addRows(db, rows);
        TableProtocol(db).append(kOldEntry);
    }
};

// Records which organisations were checked, and writes the findings given
// for some of them.
struct ScriptedCheck
{
    QVector<int> checked;
    QHash<int, ProtocolEntry> findings;

    // The lambda captures this, so the ScriptedCheck must outlive every call; checked grows in
    // call order, which lets tests assert the order in which organisations were visited.
    OrganisationCheck function()
    {
        return [this](const Database &, int orgId, ProtocolSink &out) {
            checked << orgId;
            if (findings.contains(orgId))
                out.append(findings.value(orgId));
        };
    }
};

ProtocolEntry finding(int orgId)
{
    // Gives the same fields for a given orgId on every call, so expected and stored entries
    // compare equal.
    return {orgId, 227, 3, 2, QStringLiteral("Строка 02 больше строки 01"), QStringLiteral("5 > 4")};
}

} // namespace

class TestPrecheck : public QObject
{
    Q_OBJECT

private slots:
    // Refused before any rule runs: the user is told why, and the protocol
    // of the earlier run stays.
    void refusedBeforeTheControl_data()
    {
        // branchFile picks CheckOutputXMLforFIL when true and CheckOutputXML for the head when
        // false.
        QTest::addColumn<bool>("branchFile");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("chosenId");
        QTest::addColumn<QString>("message");

        QTest::newRow("branch without data")
            << true << QStringList{"101 1 1 0: 0", "100 1 1 0: 1"} << 101 << kBranchNoData;
        // Data of another form does not count as data of the branch.
        QTest::newRow("branch with data of another form only")
            << true << QStringList{"101 1 1 0 228: 1"} << 101 << kBranchNoData;
        // The branch has data, but the head has none, so the whole file is refused.
        QTest::newRow("head without data, a branch chosen")
            << false << QStringList{"101 1 1 0: 5", "101 3 1 0: 5"} << 101 << kHeadNoData;
        QTest::newRow("required sections empty")
            << false << QStringList{"100 2 1 7: 1"} << 100 << kSectionsMissing + QStringLiteral("1.1, 1.3");
        // Section 1.1 rows hold 0 and -1 + 1 = 0, so neither fills it, while 1.3 holds 2; only 1.1
        // is listed.
        QTest::newRow("rows of zeros and non-positive sums do not fill a section")
            << false << QStringList{"100 1 1 0: 0", "100 1 2 0: -1 1", "100 3 1 0: 2"} << 100
            << kSectionsMissing + QStringLiteral("1.1");
        // Section 1.3 is filled only by branch 101, which does not count for head 100, so 1.3 is
        // listed.
        QTest::newRow("only the head's sections count, a branch chosen")
            << false << QStringList{"100 1 1 0: 1", "101 3 1 0: 1"} << 101 << kSectionsMissing + QStringLiteral("1.3");
    }
    void refusedBeforeTheControl()
    {
        QFETCH(bool, branchFile);
        QFETCH(QStringList, rows);
        QFETCH(int, chosenId);
        QFETCH(QString, message);
        Fixture f(rows);
        ScriptedCheck check;
        // Every case here uses organisations under head 100, so parentId is 100; 200 would be its
        // own head.
        const int parentId = chosenId == 200 ? 200 : 100;

        const OutputCheckResult result = branchFile
                                             ? CheckOutputXMLforFIL(f.db, chosenId, parentId, f.ui, check.function())
                                             : CheckOutputXML(f.db, parentId, f.ui, check.function());
        QVERIFY(!result.passed);
        QCOMPARE(result.protocol, ProtocolToShow::None);
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages[0].caption, kCaption);
        QCOMPARE(f.ui.messages[0].text, message);
        QCOMPARE(f.ui.messages[0].icon, MessageIcon::Warning);
        // An empty list shows the refusal came before any organisation rule ran.
        QCOMPARE(check.checked, QVector<int>());
        QCOMPARE(readProtocol(f.db), QVector<ProtocolEntry>{kOldEntry});
    }

    void branchFileChecksTheChosenOrganisationOnly_data()
    {
        QTest::addColumn<bool>("withFinding");
        QTest::newRow("passes") << false;
        QTest::newRow("refused by its findings") << true;
    }
    void branchFileChecksTheChosenOrganisationOnly()
    {
        QFETCH(bool, withFinding);
        // The branch may leave required sections empty.
        Fixture f({"100 1 1 0: 1", "101 2 1 7: 1", "102 1 1 0: 1"});
        ScriptedCheck check;
        if (withFinding)
            check.findings.insert(101, finding(101));

        const OutputCheckResult result = CheckOutputXMLforFIL(f.db, 101, 100, f.ui, check.function());
        // Only 101 is checked, although head 100 and branch 102 also have data.
        QCOMPARE(check.checked, QVector<int>{101});
        QCOMPARE(result.passed, !withFinding);
        // In both cases kOldEntry is gone because the run replaced the protocol; Chosen asks to
        // show only the chosen organisation's part.
        QCOMPARE(result.protocol, withFinding ? ProtocolToShow::Chosen : ProtocolToShow::None);
        QCOMPARE(readProtocol(f.db), withFinding ? QVector<ProtocolEntry>{finding(101)} : QVector<ProtocolEntry>{});
        if (withFinding) {
            QCOMPARE(f.ui.messages.size(), 1);
            QCOMPARE(f.ui.messages[0].text, kBranchFindings);
            QCOMPARE(f.ui.messages[0].icon, MessageIcon::Warning);
        } else {
            QVERIFY(f.ui.messages.isEmpty());
        }
    }

    // Every organisation the file will hold is checked, in ascending ID,
    // whatever its head; a finding of any one of them refuses the file.
    void fullFileChecksEveryOrganisationWithData_data()
    {
        QTest::addColumn<int>("withFindingFor"); // 0: none
        QTest::newRow("passes") << 0;
        QTest::newRow("refused by a branch") << 101;
        QTest::newRow("refused by another head") << 200;
    }
    void fullFileChecksEveryOrganisationWithData()
    {
        QFETCH(int, withFindingFor);
        // Rows are out of ID order and 102 holds only zeros, so the expected order 100, 101, 200
        // shows sorting by ID and the skipping of an organisation without data; 200 is checked
        // although its head differs.
        Fixture f({"200 1 1 0: 1", "101 2 1 3: 1", "100 1 1 0: 1", "100 3 1 0: 1", "102 1 1 0: 0"});
        ScriptedCheck check;
        if (withFindingFor)
            check.findings.insert(withFindingFor, finding(withFindingFor));

        const OutputCheckResult result = CheckOutputXML(f.db, 100, f.ui, check.function());
        QCOMPARE(check.checked, (QVector<int>{100, 101, 200}));
        // Progress ends at 3 of 3, one step per checked organisation.
        QCOMPARE(f.ui.lastProgress, qMakePair(3, 3));
        QCOMPARE(result.passed, withFindingFor == 0);
        if (withFindingFor) {
            QCOMPARE(result.protocol, ProtocolToShow::All);
            QCOMPARE(readProtocol(f.db), QVector<ProtocolEntry>{finding(withFindingFor)});
            QCOMPARE(f.ui.messages.size(), 1);
            QCOMPARE(f.ui.messages[0].text, kFindings);
        } else {
            QCOMPARE(result.protocol, ProtocolToShow::None);
            QCOMPARE(readProtocol(f.db), QVector<ProtocolEntry>{});
            QVERIFY(f.ui.messages.isEmpty());
        }
    }

    // A check that fails half-way takes its partial protocol with it: the
    // earlier protocol is still there, whole.
    void failureKeepsTheEarlierProtocol()
    {
        Fixture f({"100 1 1 0: 1", "100 3 1 0: 1", "101 1 1 0: 1"});
        // Appends an entry before throwing, so CheckOutputXML has written entries for 100 and 101
        // when the failure comes; none may survive.
        const OrganisationCheck failing = [](const Database &, int orgId, ProtocolSink &out) {
            out.append(finding(orgId));
            if (orgId == 101)
                throw Error(QStringLiteral("disk I/O error"));
        };
        QVERIFY_THROWS_EXCEPTION(Error, CheckOutputXML(f.db, 100, f.ui, failing));
        QVERIFY_THROWS_EXCEPTION(Error, CheckOutputXMLforFIL(f.db, 101, 100, f.ui, failing));
        // Both runs threw after writing entries, yet only kOldEntry remains, so each run's writes
        // are undone together on failure.
        QCOMPARE(readProtocol(f.db), QVector<ProtocolEntry>{kOldEntry});
        // A run that fails with an Error shows no warning to the user.
        QVERIFY(f.ui.messages.isEmpty());
    }

    // With the program's own checks: incomplete requisites alone block the
    // file, for the branch and for the whole file.
    void requisitesAloneBlockTheFile()
    {
        Fixture f({"100 1 1 0: 1", "100 3 1 0: 1", "101 1 1 0: 1"});
        // Gives 100 and 101 a region and full requisites; the test then expects an INN finding for
        // each.
        f.db.execNative(
            QStringLiteral("INSERT INTO T_REGION (TER, ER, SortingAZ, Name) VALUES ('t1', '01', 5, 'Край')"), {});
        f.db.execNative(QStringLiteral("UPDATE T_INSTITUTION SET TER = 't1', INN = '1234567895', KPP = '770101001', "
                                       "OKPO = '12345678', OGRN = '1020304050601' WHERE ID IN (100, 101)"),
                        {});
        const ProtocolEntry badInn{101,
                                   227,
                                   0,
                                   1,
                                   QStringLiteral("Некорректное значение ИНН в реквизитах организации"),
                                   QStringLiteral("1234567895")};

        // No check function is passed, so the program's own checks run.
        const OutputCheckResult branch = CheckOutputXMLforFIL(f.db, 101, 100, f.ui);
        QVERIFY(!branch.passed);
        QCOMPARE(branch.protocol, ProtocolToShow::Chosen);
        QVERIFY(readProtocol(f.db).contains(badInn));
        // The branch run replaced the earlier protocol.
        QVERIFY(!readProtocol(f.db).contains(kOldEntry));

        const OutputCheckResult full = CheckOutputXML(f.db, 100, f.ui);
        QVERIFY(!full.passed);
        QCOMPARE(full.protocol, ProtocolToShow::All);
        const QVector<ProtocolEntry> protocol = readProtocol(f.db);
        QVERIFY(protocol.contains(badInn));
        // The full run reports the same INN finding for head 100, with the same name and value.
        QVERIFY(protocol.contains(ProtocolEntry{100, 227, 0, 1, badInn.name, badInn.err}));
    }
};

QTEST_GUILESS_MAIN(TestPrecheck)
#include "tst_precheck.moc"
