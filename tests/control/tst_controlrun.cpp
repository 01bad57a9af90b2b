/*
 * Tests the control run and its parts: the OKPO, INN, KPP and OGRN validators, the requisite check
 * of one organisation, hasData, runControl that rewrites the T_ERROR protocol, checkOrganisation
 * that appends to a ListProtocol, and the command-line "check" command. Helpers fill a TestFolder
 * database with two territories, organisations with chosen codes, and T_DATA rows that pass or
 * break a ratio of section 1. describe flattens entries to "id|form|section|strk|name|err" strings
 * so whole protocols compare at once. Requisite entries have section 0 and strk 1 to 4 for INN,
 * KPP, OKPO and OGRN, and precede section entries.
 */
#include "control/controlrun.h"
#include "db/database.h"
#include "db/error.h"
#include "testfolder.h"

#include <QProcess>
#include <QTest>

using namespace zorbis;
using zorbis::test::TestFolder;

// Registers ProtocolEntry with Qt's meta-type system so it can be held in a QVariant.
Q_DECLARE_METATYPE(zorbis::ProtocolEntry)

namespace {

// A default QVariant, passed for a code meant to stay unset; the tests tell it apart from an empty
// string, which gives a different entry.
const QVariant kNull;

// A territory that checks codes and one that does not.
void addRegions(Database &db)
{
    // As the requisites rows show, codes are checked for an organisation of 't1' and not for one
    // of 't99'.
    db.execute(QStringLiteral("INSERT INTO T_REGION (TER, ER, SortingAZ, Name) VALUES ('t1', '01', 5, 'Край')"));
    db.execute(QStringLiteral("INSERT INTO T_REGION (TER, ER, SortingAZ, Name) VALUES ('t99', '99', 100, 'Прочие')"));
}

// Codes come as QVariant so a test can pass an unset value, an empty string or malformed text; the
// name is made from the id.
void addOrganisation(Database &db, int id, int parentId, const QString &ter, const QVariant &inn, const QVariant &kpp,
                     const QVariant &okpo, const QVariant &ogrn)
{
    db.execNative(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME, TER, INN, KPP, OKPO, OGRN) "
                                 "VALUES (?,?,?,?,?,?,?,?)"),
                  {id, parentId, QStringLiteral("Организация %1").arg(id), ter, inn, kpp, okpo, ogrn});
}

void addValidOrganisation(Database &db, int id, int parentId, const QString &ter = QStringLiteral("t1"))
{
    // Each of these four codes is accepted by its validator in the validators rows.
    addOrganisation(db, id, parentId, ter, QStringLiteral("1234567894"), QStringLiteral("123456789"),
                    QStringLiteral("12345678"), QStringLiteral("1020304050601"));
}

// Dic_Val is always 0, so the row names no building; GR4 defaults to 0.
void addRow(Database &db, int id, int form, int section, int row, double gr3, double gr4 = 0)
{
    db.execNative(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3, GR4) "
                                 "VALUES (?,?,?,?,0,?,?)"),
                  {id, form, section, row, gr3, gr4});
}

// Row 02 of section 1.1 in column 4 takes part in no ratio of the section,
// so this is data that passes the control.
void addPassingData(Database &db, int id) { addRow(db, id, 227, 1, 2, 0, 7); }

// Column 4 above column 3 in row 03 of section 1.1 breaks its first ratio.
void addFailingData(Database &db, int id) { addRow(db, id, 227, 1, 3, 1, 5); }

// An entry of organisation 555 from an earlier run; the run tests expect it gone afterwards, so a
// run clears the whole protocol, not only its own organisation's entries.
void addStaleEntry(Database &db)
{
    db.execNative(QStringLiteral("INSERT INTO T_ERROR (ID, Form_ID, Section_ID, STRK, Name, ERR) VALUES (?,?,?,?,?,?)"),
                  {555, 227, 3, 1, QStringLiteral("старая"), QStringLiteral("запись")});
}

// The two-string arg fills %5 and %6 in one pass, so percent signs inside the name are not taken
// as markers by the second value.
QStringList describe(const QVector<ProtocolEntry> &entries)
{
    QStringList out;
    for (const ProtocolEntry &e : entries)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(e.id)
                   .arg(e.formId)
                   .arg(e.sectionId)
                   .arg(e.strk)
                   .arg(e.name, e.err);
    return out;
}

// Entries of section 0 are the requisite checks.
QVector<ProtocolEntry> requisiteEntries(const QVector<ProtocolEntry> &entries)
{
    QVector<ProtocolEntry> out;
    for (const ProtocolEntry &e : entries)
        if (e.sectionId == 0)
            out << e;
    return out;
}

// The no-data warning, with its exact \r\n line break.
const QString kNoDataText = QStringLiteral(
    "Невозможно провести проверку по формулам контроля, т.к.\r\nотсутствуют данные по выбранной образовательной "
    "организации.");

} // namespace

class TestControlRun : public QObject
{
    Q_OBJECT

private slots:
    void validators_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");

        QTest::newRow("okpo first pass") << "OKPO"
                                         << "12345678" << true;
        QTest::newRow("okpo wrong check digit") << "OKPO"
                                                << "12345679" << false;
        QTest::newRow("okpo second pass") << "OKPO"
                                          << "10000062" << true;
        QTest::newRow("okpo both passes ten") << "OKPO"
                                              << "10000640" << true;
        QTest::newRow("okpo seven characters") << "OKPO"
                                               << "1234567" << false;
        QTest::newRow("okpo nine characters") << "OKPO"
                                              << "123456780" << false;
        QTest::newRow("okpo letter") << "OKPO"
                                     << "1234567A" << false;
        QTest::newRow("okpo empty") << "OKPO"
                                    << "" << false;

        QTest::newRow("inn valid") << "INN"
                                   << "1234567894" << true;
        // For the first nine digits 123456789 every last digit other than 4 is rejected, so
        // exactly one check digit is accepted.
        for (int d = 0; d <= 9; ++d)
            if (d != 4)
                QTest::addRow("inn check digit %d", d) << "INN" << QStringLiteral("123456789%1").arg(d) << false;
        QTest::newRow("inn twelve digits") << "INN"
                                           << "123456789012" << false;
        QTest::newRow("inn letter") << "INN"
                                    << "12345678A4" << false;
        QTest::newRow("inn remainder ten") << "INN"
                                           << "0000060000" << true; // 6*9 = 54, 54 mod 11 = 10 -> 0

        // Of the KPP rows, only the length of the value separates accepted from rejected; letters
        // pass as digits do.
        QTest::newRow("kpp nine letters") << "KPP"
                                          << "ABCDEFGHI" << true;
        QTest::newRow("kpp nine digits") << "KPP"
                                         << "123456789" << true;
        QTest::newRow("kpp eight digits") << "KPP"
                                          << "12345678" << false;
        QTest::newRow("kpp empty") << "KPP"
                                   << "" << false;

        QTest::newRow("ogrn valid") << "OGRN"
                                    << "1020304050601" << true;
        QTest::newRow("ogrn remainder ten") << "OGRN"
                                            << "1000000000000" << true;
        QTest::newRow("ogrn wrong check digit") << "OGRN"
                                                << "1020304050602" << false;
        QTest::newRow("ogrn twelve characters") << "OGRN"
                                                << "102030405060" << false;
        // These three values have 13 characters like a valid OGRN, so only a space or a letter
        // makes them fail.
        QTest::newRow("ogrn space inside") << "OGRN"
                                           << "10203 4050601" << false;
        QTest::newRow("ogrn letter as check") << "OGRN"
                                              << "102030405060A" << false;
        QTest::newRow("ogrn leading space") << "OGRN"
                                            << " 020304050601" << false;
    }
    void validators()
    {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QFETCH(bool, valid);
        bool result = false;
        // Any kind other than the first three goes to CheckOGRN; the data rows use only the four
        // kinds.
        if (kind == QLatin1String("OKPO"))
            result = CheckOKPO(code);
        else if (kind == QLatin1String("INN"))
            result = CheckINN(code);
        else if (kind == QLatin1String("KPP"))
            result = CheckKPP(code);
        else
            result = CheckOGRN(code);
        QCOMPARE(result, valid);
    }

    void requisites_data()
    {
        QTest::addColumn<QString>("ter");
        QTest::addColumn<int>("dataForm");
        QTest::addColumn<double>("value");
        // Codes go in INN, KPP, OKPO, OGRN order, the order of strk 1 to 4 in the entries.
        QTest::addColumn<QVariantList>("codes"); // INN, KPP, OKPO, OGRN
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("extraRow"); // "form section row building value", or none

        const QVariantList valid{QStringLiteral("1234567894"), QStringLiteral("123456789"), QStringLiteral("12345678"),
                                 QStringLiteral("1020304050601")};
        QTest::newRow("valid codes") << "t1" << 227 << 1.0 << valid << QStringList() << QString();
        // An unset code gives "Код …" as name and a "Не заполнено" text as err; an empty string
        // (next row) gives "Некорректное значение" as name and the value itself, empty, as err.
        QTest::newRow("all null") << "t1" << 227 << 1.0 << QVariantList{kNull, kNull, kNull, kNull}
                                  << QStringList{"7|227|0|1|Код ИНН|Не заполнено поле ИНН в реквизитах организации",
                                                 "7|227|0|2|Код КПП|Не заполнено поле КПП в реквизитах организации",
                                                 "7|227|0|3|Код ОКПО|Не заполнено поле ОКПО в реквизитах организации",
                                                 "7|227|0|4|Код ОГРН|Не заполнено поле ОГРН в реквизитах организации"}
                                  << QString();
        QTest::newRow("all empty text") << "t1" << 227 << 1.0
                                        << QVariantList{QString(""), QString(""), QString(""), QString("")}
                                        << QStringList{"7|227|0|1|Некорректное значение ИНН в реквизитах организации|",
                                                       "7|227|0|2|Некорректное значение КПП в реквизитах организации|",
                                                       "7|227|0|3|Некорректное значение ОКПО в реквизитах организации|",
                                                       "7|227|0|4|Некорректное значение ОГРН в реквизитах организации|"}
                                        << QString();
        // A malformed code is copied into err as it stood.
        QTest::newRow("malformed codes keep their text")
            << "t1" << 227 << 1.0
            << QVariantList{QStringLiteral("123456789012"), QStringLiteral("12345678"), QStringLiteral("1234567A"),
                            QStringLiteral("10203 4050601")}
            << QStringList{"7|227|0|1|Некорректное значение ИНН в реквизитах организации|123456789012",
                           "7|227|0|2|Некорректное значение КПП в реквизитах организации|12345678",
                           "7|227|0|3|Некорректное значение ОКПО в реквизитах организации|1234567A",
                           "7|227|0|4|Некорректное значение ОГРН в реквизитах организации|10203 4050601"}
            << QString();
        QTest::newRow("one missing among valid")
            << "t1" << 227 << 1.0 << QVariantList{valid[0], kNull, valid[2], valid[3]}
            << QStringList{"7|227|0|2|Код КПП|Не заполнено поле КПП в реквизитах организации"} << QString();
        // Neither a territory that does not check nor one missing from T_REGION gives entries,
        // even with every code unset.
        QTest::newRow("territory that does not check")
            << "t99" << 227 << 1.0 << QVariantList{kNull, kNull, kNull, kNull} << QStringList() << QString();
        QTest::newRow("unknown territory")
            << "zz" << 227 << 1.0 << QVariantList{kNull, kNull, kNull, kNull} << QStringList() << QString();
        // The rows belong to form 300, yet the check for form 227 still runs: the sum that decides
        // whether codes are checked is not limited to the form.
        QTest::newRow("data of another form counts")
            << "t1" << 300 << 1.0 << QVariantList{valid[0], valid[1], valid[2], kNull}
            << QStringList{"7|227|0|4|Код ОГРН|Не заполнено поле ОГРН в реквизитах организации"} << QString();
        // Whether the rows add up to more than 0 is the engine's sum: a row
        // below 0 may outweigh the others, and every row counts, a building
        // without a dictionary entry too.
        const QStringList noOgrn{"7|227|0|4|Код ОГРН|Не заполнено поле ОГРН в реквизитах организации"};
        const QVariantList withoutOgrn{valid[0], valid[1], valid[2], kNull};
        // The two base rows give 1 + 1 and the extra row -2.5, a sum of -0.5, not above 0, so no
        // entry although OGRN is unset.
        QTest::newRow("a row below 0 outweighs the others")
            << "t1" << 227 << 1.0 << withoutOgrn << QStringList() << "227 5 1 0 -2.5";
        // With -1.5 the sum is 0.5, above 0, so the missing OGRN is reported.
        QTest::newRow("a row below 0 outweighed") << "t1" << 227 << 1.0 << withoutOgrn << noOgrn << "227 5 1 0 -1.5";
        // Both base rows are 0, but a section 2 row whose building 999 has no dictionary entry
        // adds 4, so the codes are checked.
        QTest::newRow("building without a dictionary entry")
            << "t1" << 227 << 0.0 << withoutOgrn << noOgrn << "227 2 1 999 4";
        // A row of form 300 with -3 brings the sum to 2 - 3 = -1, so no entry.
        QTest::newRow("another form's rows outweigh")
            << "t1" << 227 << 1.0 << withoutOgrn << QStringList() << "300 1 1 0 -3";
        // Every row 0 makes the sum 0, so even four unset codes give no entry.
        QTest::newRow("only zero rows") << "t1" << 227 << 0.0 << QVariantList{kNull, kNull, kNull, kNull}
                                        << QStringList() << QString();
    }
    void requisites()
    {
        QFETCH(QString, ter);
        QFETCH(int, dataForm);
        QFETCH(double, value);
        QFETCH(QVariantList, codes);
        QFETCH(QStringList, expected);
        QFETCH(QString, extraRow);

        TestFolder tf;
        Database db(tf.folder().database());
        addRegions(db);
        addOrganisation(db, 7, 7, ter, codes[0], codes[1], codes[2], codes[3]);
        // Two base rows, each with value in GR3.
        addRow(db, 7, dataForm, 1, 3, value);
        addRow(db, 7, dataForm, 4, 1, value);
        if (!extraRow.isEmpty()) {
            // Fields of extraRow by position: form, section, row, Dic_Val, GR3.
            const QStringList f = extraRow.split(QLatin1Char(' '));
            db.execNative(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) "
                                         "VALUES (7,?,?,?,?,?)"),
                          {f[0].toInt(), f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toDouble()});
        }
        ListProtocol out;
        CheckRequisites(db, 7, 227, out);
        QCOMPARE(describe(out.entries), expected);
        // A check of the organisation takes the sum from its data set's read.
        ListProtocol fromDataSet;
        // The loaded data set leaves out other forms' rows and buildings without a dictionary
        // entry, yet this call must give the same entries, including the rows that hinge on those
        // rows.
        CheckRequisites(db, 7, 227, ControlDataSet::load(db, 7, 227), fromDataSet);
        QCOMPARE(describe(fromDataSet.entries), expected);
    }

    // Organisation 1 has a nonzero row of form 227; 2 has only a zero row, 3 has data only in form
    // 300, and 4 does not exist, so only a nonzero row of the form itself counts, unlike the
    // requisite sum.
    void hasDataLooksAtFilledRowsOfTheForm()
    {
        TestFolder tf;
        Database db(tf.folder().database());
        addRegions(db);
        addValidOrganisation(db, 1, 1);
        addValidOrganisation(db, 2, 1);
        addValidOrganisation(db, 3, 1);
        addRow(db, 1, 227, 1, 1, 0.5);
        addRow(db, 2, 227, 1, 1, 0);
        addRow(db, 3, 300, 1, 1, 4);
        QVERIFY(hasData(db, 1, 227));
        QVERIFY(!hasData(db, 2, 227));
        QVERIFY(!hasData(db, 3, 227));
        QVERIFY(!hasData(db, 4, 227));
    }

    // The run replaces the whole protocol: requisites first, then the
    // sections in increasing order.
    void runWritesRequisitesThenSections()
    {
        TestFolder tf;
        Database db(tf.folder().database());
        addRegions(db);
        // INN is unset, so the first entry must be the INN requisite.
        addOrganisation(db, 1, 1, QStringLiteral("t1"), kNull, QStringLiteral("123456789"), QStringLiteral("12345678"),
                        QStringLiteral("1020304050601"));
        // Makes at least one section 1 entry at row 3, so the protocol holds both kinds of entry.
        addFailingData(db, 1);
        addStaleEntry(db);
        RecordingUserInterface ui;

        QCOMPARE(runControl(db, 1, 1, ui), ControlRunResult::Done);
        QVERIFY(ui.messages.isEmpty());
        const QVector<ProtocolEntry> entries = readProtocol(db);
        QVERIFY(entries.size() >= 2);
        QCOMPARE(describe({entries.first()}),
                 QStringList{"1|227|0|1|Код ИНН|Не заполнено поле ИНН в реквизитах организации"});
        int lastSection = 0;
        bool sawRow3 = false;
        for (const ProtocolEntry &e : entries) {
            QCOMPARE(e.id, 1);
            QCOMPARE(e.formId, 227);
            // Section ids never decrease, so requisites (section 0) come first and sections follow
            // in increasing order.
            QVERIFY2(e.sectionId >= lastSection, qPrintable(describe({e}).join(QString())));
            lastSection = e.sectionId;
            sawRow3 = sawRow3 || (e.sectionId == 1 && e.strk == 3);
        }
        QVERIFY(sawRow3);

        // A second run leaves the second run's entries only.
        QCOMPARE(runControl(db, 1, 1, ui), ControlRunResult::Done);
        // The second run yields exactly the first run's list, so old entries are replaced, not
        // appended to.
        QCOMPARE(describe(readProtocol(db)), describe(entries));
    }

    void passingDataLeavesAnEmptyProtocol()
    {
        TestFolder tf;
        Database db(tf.folder().database());
        addRegions(db);
        // Valid codes and passing data leave nothing, and the stale entry of organisation 555 is
        // also gone.
        addValidOrganisation(db, 1, 1);
        addPassingData(db, 1);
        addStaleEntry(db);
        RecordingUserInterface ui;
        QCOMPARE(runControl(db, 1, 1, ui), ControlRunResult::Done);
        QCOMPARE(describe(readProtocol(db)), QStringList());
        QVERIFY(ui.messages.isEmpty());
    }

    void territoryThatDoesNotCheckCodesIsStillControlled()
    {
        TestFolder tf;
        Database db(tf.folder().database());
        addRegions(db);
        // Every code is unset in 't99', so requisite entries would appear if that territory
        // checked codes.
        addOrganisation(db, 1, 1, QStringLiteral("t99"), kNull, kNull, kNull, kNull);
        addFailingData(db, 1);
        RecordingUserInterface ui;
        QCOMPARE(runControl(db, 1, 1, ui), ControlRunResult::Done);
        const QVector<ProtocolEntry> entries = readProtocol(db);
        QVERIFY(!entries.isEmpty());
        QVERIFY(requisiteEntries(entries).isEmpty());
    }

    void noDataWarnsAndKeepsOnlyTheRequisites()
    {
        TestFolder tf;
        Database db(tf.folder().database());
        addRegions(db);
        addOrganisation(db, 1, 1, QStringLiteral("t1"), kNull, QStringLiteral("123456789"), QStringLiteral("12345678"),
                        QStringLiteral("1020304050601"));
        // The only form 227 row is 0, so hasData is false and the run reports NoData; the form 300
        // row makes the sum positive, so the unset INN is still reported.
        addRow(db, 1, 227, 1, 3, 0); // an empty row of this form
        addRow(db, 1, 300, 1, 3, 9); // data of another form: the codes are checked
        addStaleEntry(db);
        RecordingUserInterface ui;

        QCOMPARE(runControl(db, 1, 1, ui), ControlRunResult::NoData);
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].caption, QStringLiteral("Ошибка"));
        QCOMPARE(ui.messages[0].text, kNoDataText);
        QCOMPARE(ui.messages[0].icon, MessageIcon::Warning);
        // Only the INN entry remains: the stale entry is cleared and no section entries are
        // written.
        QCOMPARE(describe(readProtocol(db)),
                 QStringList{"1|227|0|1|Код ИНН|Не заполнено поле ИНН в реквизитах организации"});
    }

    // A run that fails half-way must not leave the old protocol emptied or
    // the new one half-written.
    void failedRunKeepsThePreviousProtocol()
    {
        TestFolder tf;
        Database db(tf.folder().database());
        addRegions(db);
        addOrganisation(db, 1, 1, QStringLiteral("t1"), kNull, kNull, kNull, kNull);
        addFailingData(db, 1);
        addStaleEntry(db);
        const QStringList before = describe(readProtocol(db));
        // Without the building dictionary the data set read fails, so runControl throws Error.
        db.execNative(QStringLiteral("DROP TABLE T_DIC_Building"), {});
        RecordingUserInterface ui;
        QVERIFY_THROWS_EXCEPTION(Error, runControl(db, 1, 1, ui));
        // The protocol, stale entry included, must be exactly as before the run.
        QCOMPARE(describe(readProtocol(db)), before);
        // The failure reaches the caller as an exception; no message is shown.
        QVERIFY(ui.messages.isEmpty());
    }

    // Several organisations add up in one protocol, as the pre-output check runs them.
    void checkOrganisationAppends()
    {
        TestFolder tf;
        Database db(tf.folder().database());
        addRegions(db);
        addOrganisation(db, 1, 1, QStringLiteral("t1"), kNull, QStringLiteral("123456789"), QStringLiteral("12345678"),
                        QStringLiteral("1020304050601"));
        addOrganisation(db, 2, 1, QStringLiteral("t1"), QStringLiteral("1234567894"), kNull, QStringLiteral("12345678"),
                        QStringLiteral("1020304050601"));
        addPassingData(db, 1);
        addPassingData(db, 2);
        ListProtocol out;
        // Each call appends to the same ListProtocol: organisation 1 lacks its INN and
        // organisation 2 its KPP.
        checkOrganisation(db, 1, 227, 1, out);
        checkOrganisation(db, 2, 227, 1, out);
        QCOMPARE(describe(out.entries),
                 (QStringList{"1|227|0|1|Код ИНН|Не заполнено поле ИНН в реквизитах организации",
                              "2|227|0|2|Код КПП|Не заполнено поле КПП в реквизитах организации"}));
    }

    void cliCheck_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("error");

        // Exit codes by row: 1 when there are entries, printed one per line with tab-separated
        // fields; 0 with no output; 3 with the no-data warning on standard error; 2 for an unknown
        // organisation, a non-numeric id or a missing argument, with the bad value or the usage
        // text on standard error.
        QTest::newRow("findings") << QStringList{"check", "1"} << 1
                                  << "1\t227\t0\t1\tКод ИНН\tНе заполнено поле ИНН в реквизитах организации"
                                  << QString();
        QTest::newRow("clean") << QStringList{"check", "2"} << 0 << QString() << QString();
        QTest::newRow("no data") << QStringList{"check", "3"} << 3 << QString()
                                 << "Невозможно провести проверку по формулам контроля, т.к.";
        QTest::newRow("unknown organisation") << QStringList{"check", "42"} << 2 << QString() << "42";
        QTest::newRow("not a number") << QStringList{"check", "abc"} << 2 << QString() << "abc";
        QTest::newRow("no argument") << QStringList{"check"} << 2 << QString() << "check ORG_ID";
    }
    void cliCheck()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, firstLine);
        QFETCH(QString, error);

        TestFolder tf;
        {
            Database db(tf.folder().database());
            addRegions(db);
            addOrganisation(db, 1, 1, QStringLiteral("t1"), kNull, QStringLiteral("123456789"),
                            QStringLiteral("12345678"), QStringLiteral("1020304050601"));
            addValidOrganisation(db, 2, 1);
            addValidOrganisation(db, 3, 1);
            addFailingData(db, 1);
            addPassingData(db, 2);
        }
        QProcess cli;
        // ZORBIS_CLI must expand to a string literal holding the program's path.
        cli.start(QStringLiteral(ZORBIS_CLI), QStringList{"--dir", tf.path()} + args);
        // The wait is limited to 60 seconds so a hanging process fails the test.
        QVERIFY(cli.waitForFinished(60000));
        const QString out = QString::fromUtf8(cli.readAllStandardOutput());
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        // A crash must fail the test even if its exit code happens to match.
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        // On a wrong exit code both outputs are printed to show why.
        QVERIFY2(cli.exitCode() == exitCode, qPrintable(out + err));
        if (exitCode == 0)
            QCOMPARE(out, QString());
        if (!firstLine.isEmpty())
            QCOMPARE(out.split(QLatin1Char('\n')).first(), firstLine);
        if (!error.isEmpty())
            QVERIFY2(err.contains(error), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TestControlRun)
#include "tst_controlrun.moc"
