/*
 * Tests the window that loads a branch's data file into the head organisation's database. Fixture
 * builds a scratch database with head 100 and, unless told otherwise, branches 101 (with one data
 * row) and 102. branchFile makes a real branch archive: it writes a second scratch database
 * through CreateOutputXMLforFIL and repacks its XML, optionally with one value damaged. Recorder
 * stands in for the user: the tests queue files and answers on it and read back the messages and
 * questions it recorded. screen() reduces the visible panels and whether loading is enabled to one
 * string, so each state is checked with a single comparison.
 */
#include "db/constants.h"
#include "db/database.h"
#include "exchange/ziparchive.h"
#include "exchange/datahash.h"
#include "exchange/outputfile.h"
#include "testfolder.h"
#include "windows/tfrmloaddata.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <memory>

using namespace zorbis;
using zorbis::test::TestFolder;

namespace {

// kNotAmong is expected when the file's organisation matches none of the branches, and kNoBranches
// when the head has no branches at all.
const QString kNotAmong = QStringLiteral("Невозможно загрузить информацию филиала.\n\rВ программе для головной "
                                         "образовательной организации данный филиал отсутствует.");
const QString kNoBranches = QStringLiteral("Невозможно загрузить информацию филиала.\n\rВ программе для головной "
                                           "образовательной организации филиалы отсутствуют.");

// The recorder also keeps what the file dialog was asked to offer.
class Recorder : public RecordingUserInterface
{
public:
    // Keeps caption, directory and filter in that order, so asked.value(1) is the offered
    // directory and asked.value(2) the filter, then leaves the reply to the base class.
    QString chooseFile(const QString &caption, const QString &dir, const QString &filter) override
    {
        asked = {caption, dir, filter};
        return RecordingUserInterface::chooseFile(caption, dir, filter);
    }
    QStringList asked;
};

// A branch file whose organisation has the given ID, made by the writer
// from a branch copy; broken: a value of its last section damaged.
QString branchFile(const TestFolder &dir, int id, bool broken = false)
{
    // A separate TestFolder gives the branch its own database copy; the inner block ends the
    // Database's lifetime before the archive written into that folder is opened.
    TestFolder branch;
    {
        Database db(branch.folder().database());
        // The date written here is expected in the file grid as "01.02.2019 10:11:12".
        db.execNative(
            QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME, OKPO, POST, Responsible_Fio, Data) "
                           "VALUES (?, 0, 'Филиал в г. Туле', '87654321', 'г. Тула', 'Петров П. П.', "
                           "'2019-02-01 10:11:12')"),
            {id});
        // Two data rows, in sections 1 and 3, which the file grid counts as "2"; GR4 851 in
        // section 3, row 1 is the value that broken damages.
        db.execNative(QStringLiteral("INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3, GR4) VALUES "
                                     "(?, 227, 1, 1, 0, 33.5, 28), (?, 227, 3, 1, 0, 850, 851)"),
                      {id, id});
        CreateOutputXMLforFIL(db, id, 1, branch.path());
    }
    const QString path = dir.file(QStringLiteral("vazovidav.zip"));
    // Any archive left in the target folder by an earlier call is removed before the new one is
    // written.
    QFile::remove(path);
    ZipArchive source(QDir(branch.path()).filePath(QStringLiteral("vazovidav.zip")));
    QByteArray document = source.read(QStringLiteral("vazovidav.xml"), constants::kArchivePassword);
    if (broken)
        document.replace(">851<", ">8S1<");
    // The XML is repacked under the same entry name and password, and commit writes the archive.
    ZipArchive target(path);
    target.put(QStringLiteral("vazovidav.xml"), document, constants::kArchivePassword);
    target.commit();
    return path;
}

struct Fixture
{
    TestFolder folder;
    std::unique_ptr<Database> db;
    Recorder ui;

    // Head 100 with branches 101 (with data) and 102 (without).
    explicit Fixture(bool branches = true)
    {
        // db is made in the body, after folder has been constructed, because it opens the database
        // that folder holds.
        db = std::make_unique<Database>(folder.folder().database());
        // The head's PARENT_ID is its own ID, and the branches point to 100.
        db->execute(QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (100, 100, 'Университет')"));
        if (branches) {
            db->execute(
                QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (101, 100, 'Филиал в Туле')"));
            db->execute(
                QStringLiteral("INSERT INTO T_INSTITUTION (ID, PARENT_ID, NAME) VALUES (102, 100, 'Филиал в Орле')"));
            // Only branch 101 gets data, so the branch grid shows "Есть" for it and "Нет" for 102;
            // halfReadFileDisablesLoading checks that this one row survives.
            db->execute(QStringLiteral(
                "INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val, GR3) VALUES (101, 227, 1, 5, 0, 7)"));
        }
    }
    // Opens a new window for head 100 over the same database each time, with the recorder as its
    // user interface.
    std::unique_ptr<TfrmLoadData> open() { return std::make_unique<TfrmLoadData>(*db, folder.folder(), 100, ui); }
    // Hash of a branch's data text; comparing it before and after a load shows whether the
    // branch's data changed.
    QString dataHash(int id) const { return md5Hex(dataText(*db, id, false)); }
};

QString text(const QTableView *grid, int row, int column)
{
    return grid->model()->index(row, column).data().toString();
}

// What the user sees: which panels show, and whether loading is possible.
QString screen(const TfrmLoadData &w)
{
    QStringList parts;
    if (!w.upperPanel()->isHidden())
        parts << QStringLiteral("file");
    // The hint counts only while the upper panel shows as well.
    if (!w.upperPanel()->isHidden() && !w.hintPanel()->isHidden())
        parts << QStringLiteral("hint");
    if (w.splitterShown())
        parts << QStringLiteral("splitter");
    if (!w.lowerPanel()->isHidden())
        parts << QStringLiteral("branches");
    if (w.loadCommand()->isEnabled())
        parts << QStringLiteral("load");
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestLoadData : public QObject
{
    Q_OBJECT

private slots:
    void opensWithTheToolbarAlone()
    {
        Fixture f;
        auto w = f.open();
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Объединение данных филиала"));
        QCOMPARE(screen(*w), QString());
        QCOMPARE(w->loadCommand()->text(), QStringLiteral("Загрузить данные филиала"));
        QCOMPARE(w->loadCommand()->toolTip(), QStringLiteral("Заменить филиал"));
        QVERIFY(!w->addCommand()->isVisible());
        QCOMPARE(w->hintLabel()->text(), QStringLiteral("Нажмите кнопку  \"Загрузить данные филиала\" предварительно "
                                                        "выбрав соответствующий филиал из списка филиалов БД."));
        QCOMPARE(w->toolBar()->contextMenuPolicy(), Qt::PreventContextMenu);
        // Rows follow branch ID order, 101 then 102, so row 0 is the branch with data.
        QCOMPARE(text(w->branchGrid(), 0, 0), QStringLiteral("Есть"));
        QCOMPARE(text(w->branchGrid(), 1, 0), QStringLiteral("Нет"));
        QCOMPARE(text(w->branchGrid(), 1, 1), QStringLiteral("Филиал в Орле"));
        QCOMPARE(f.ui.messages.size(), 0);
    }

    // The four states of the window after a file is read.
    void fileIsMatchedWithTheBranches_data()
    {
        QTest::addColumn<bool>("branches");
        QTest::addColumn<int>("fileId");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("addEnabled");
        // A file for 102 matches an existing branch and becomes the target directly; 999000
        // matches none, so the branch list opens on 101 and adding is offered; with no branches
        // there is no target (0) and nothing to load.
        QTest::newRow("one of the branches") << true << 102 << "file load" << 102 << QString() << false;
        QTest::newRow("not among the branches")
            << true << 999000 << "file hint splitter branches load" << 101 << kNotAmong << true;
        QTest::newRow("database without branches") << false << 999000 << "" << 0 << kNoBranches << false;
    }
    void fileIsMatchedWithTheBranches()
    {
        QFETCH(bool, branches);
        QFETCH(int, fileId);
        QFETCH(QString, screen);
        QFETCH(int, target);
        QFETCH(QString, message);
        QFETCH(bool, addEnabled);
        Fixture f(branches);
        auto w = f.open();
        w->show();
        f.ui.files << branchFile(f.folder, fileId);
        w->chooseFileCommand()->trigger();
        QCOMPARE(::screen(*w), screen);
        QCOMPARE(w->targetId(), target);
        QCOMPARE(w->addEnabled(), addEnabled);
        QCOMPARE(f.ui.messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QCOMPARE(f.ui.messages[0].text, message);
        // In every case the file grid shows the file's organisation name, its row count and, in
        // column 7, its date.
        QCOMPARE(text(w->fileGrid(), 0, 0), QStringLiteral("Филиал в г. Туле"));
        QCOMPARE(text(w->fileGrid(), 0, 1), QStringLiteral("2")); // rows in the file
        QCOMPARE(text(w->fileGrid(), 0, 7), QStringLiteral("01.02.2019 10:11:12"));
    }

    void fileDialogOffersOnlyTheBranchFile()
    {
        Fixture f;
        auto w = f.open();
        // No file is queued, so the choice counts as cancelled: no message, and the screen stays
        // empty.
        w->chooseFileCommand()->trigger(); // cancelled
        QCOMPARE(f.ui.asked.value(2), QStringLiteral("Архив ZIP (vazovidav.zip)"));
        QCOMPARE(QFileInfo(f.ui.asked.value(1)).fileName(), QStringLiteral("vazovidav.zip"));
        QCOMPARE(f.ui.messages.size(), 0);
        QCOMPARE(screen(*w), QString());

        // The queued path names a file that does not exist, and the window reports that none was
        // chosen.
        f.ui.files << f.folder.file(QStringLiteral("vazovidav.zip")); // not there
        w->chooseFileCommand()->trigger();
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages[0].text, QStringLiteral("Файл vazovidav.zip для объединения не выбран."));
        QCOMPARE(f.ui.messages[0].caption, QStringLiteral("Сообщение"));
    }

    // The confirmation names both; only Yes replaces.
    void loadReplacesTheChosenBranch_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question");
        // The wording of the question depends on whether the target already has data.
        QTest::newRow("target with data")
            << 101 << true << "В БД уже есть данные по: Филиал в Туле\r\nЗаменить его данными: Филиал в г. Туле?";
        QTest::newRow("target without data")
            << 102 << true << "Заменить в БД данные: Филиал в Орле\r\nна данные: Филиал в г. Туле?";
        QTest::newRow("answered No") << 102 << false
                                     << "Заменить в БД данные: Филиал в Орле\r\nна данные: Филиал в г. Туле?";
    }
    void loadReplacesTheChosenBranch()
    {
        QFETCH(int, target);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        Fixture f;
        const QString before = f.dataHash(target);
        auto w = f.open();
        w->show();
        // Reads the file directly instead of through the dialog; the messages raised by reading it
        // are cleared so only the load's message is counted.
        QVERIFY(w->readFile(branchFile(f.folder, 999000)));
        f.ui.messages.clear();
        QVERIFY(w->selectBranch(target));
        f.ui.answers << yes;
        w->loadCommand()->trigger();
        QCOMPARE(f.ui.questions.size(), 1);
        QCOMPARE(f.ui.questions[0].text, question);
        if (!yes) {
            QCOMPARE(f.ui.messages.size(), 0);
            QCOMPARE(f.dataHash(target), before);
            return;
        }
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages[0].text, QStringLiteral("Филиал в г. Туле заменен в БД"));
        // The target keeps its ID and parent 100 but takes the file's name, and its data becomes
        // the file's two rows.
        QCOMPARE(f.db->queryValue(QStringLiteral("SELECT NAME || '/' || PARENT_ID FROM T_INSTITUTION WHERE ID=:ID"),
                                  {{QStringLiteral("ID"), target}}),
                 QVariant(QStringLiteral("Филиал в г. Туле/100")));
        QCOMPARE(f.db->queryValue(QStringLiteral("SELECT count(*) FROM T_DATA WHERE ID=:ID"),
                                  {{QStringLiteral("ID"), target}}),
                 QVariant(qlonglong(2)));
        // The list is read again and stands at its first branch; loading stays possible.
        QCOMPARE(w->targetId(), 101);
        // target - 101 maps branch 101 to row 0 and 102 to row 1; the replaced branch now shows
        // data.
        QCOMPARE(text(w->branchGrid(), target - 101, 0), QStringLiteral("Есть"));
        QVERIFY(w->loadCommand()->isEnabled());
    }

    // A file that cannot be read whole leaves nothing that could be loaded,
    // not even the file read before it.
    void halfReadFileDisablesLoading()
    {
        Fixture f;
        auto w = f.open();
        w->show();
        QVERIFY(w->readFile(branchFile(f.folder, 101)));
        QVERIFY(w->loadCommand()->isEnabled());
        f.ui.messages.clear();
        // The damaged file fails partway through, and the good file read before it is dropped too.
        QVERIFY(!w->readFile(branchFile(f.folder, 101, true)));
        QCOMPARE(f.ui.messages.size(), 1);
        QCOMPARE(f.ui.messages[0].caption, QStringLiteral("Ошибка"));
        QVERIFY2(f.ui.messages[0].text.contains(QStringLiteral("значение \"8S1\" графы GR4 в строке 1 раздела 3")),
                 qPrintable(f.ui.messages[0].text));
        QVERIFY(!w->file());
        QCOMPARE(w->fileGrid()->model()->rowCount(), 0);
        QCOMPARE(screen(*w), QString());
        w->loadCommand()->trigger(); // a disabled command does nothing
        QCOMPARE(f.ui.questions.size(), 0);
        // Branch 101 still hashes to the data text of its single fixture row, so nothing was
        // loaded.
        QCOMPARE(f.dataHash(101), md5Hex(QByteArray("7") + QByteArray(10, '0')));
    }

    void addedBranchGetsTheNextId()
    {
        Fixture f;
        auto w = f.open();
        QVERIFY(w->readFile(branchFile(f.folder, 999000)));
        QVERIFY(w->addEnabled());
        f.ui.messages.clear();
        // The file's organisation is added under head 100 with the next ID after the highest, 102,
        // which gives 103; the branch grid grows to three rows.
        w->addDataOU();
        QCOMPARE(f.ui.messages.value(0).text, QStringLiteral("Филиал в г. Туле добавлен в БД."));
        QCOMPARE(f.db->queryValue(QStringLiteral("SELECT PARENT_ID FROM T_INSTITUTION WHERE ID=103")),
                 QVariant(qlonglong(100)));
        QCOMPARE(w->branchGrid()->model()->rowCount(), 3);
    }
};

QTEST_MAIN(TestLoadData)
#include "tst_loaddata.moc"
