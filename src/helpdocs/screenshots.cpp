#include "helpdocs/screenshots.h"

#include "app/core/startup.h"
#include "app/tfrmdata.h"
#include "db/constants.h"
#include "db/error.h"
#include "exchange/outputoperation.h"
#include "reports/printform.h"
#include "windows/printpreview.h"
#include "windows/protocolpanel.h"
#include "windows/tfrmloaddata.h"
#include "windows/tfrmlogo.h"
#include "windows/tfrmshelltview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QThread>
#include <QTreeView>
#include <QTextDocument>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>
#include <memory>
#include <vector>

namespace zorbis::helpdocs {

namespace {

// The demo's head organisation and its branch.
constexpr int kHeadId = 1;
constexpr int kBranchId = 2;

// The program on its scratch folder, for the scenes of the pictures.
class Scenes
{
public:
    Scenes(const ProgramFolder &folder, UserInterface &ui) : m_folder(folder), m_ui(ui) {}

    const ProgramFolder &folder() const { return m_folder; }
    UserInterface &ui() { return m_ui; }

    // The main window at the size it is restored to, on the head
    // organisation and section 1.1.
    TfrmData &main()
    {
        if (!m_main) {
            m_main = std::make_unique<TfrmData>(m_folder, m_ui);
            m_main->resize(1038, 780);
            m_main->show();
        }
        m_main->setCurrentOrganisation(kHeadId);
        m_main->tabs()->setCurrentIndex(0);
        settle();
        return *m_main;
    }

    // Any other window, shown without blocking (a modal one is pictured as
    // it opens), over the main window; it stays until the pictures are done.
    template <class Window, class... Args> Window *window(Args &&...args)
    {
        auto *w = new Window(std::forward<Args>(args)...);
        m_windows.emplace_back(w);
        w->show();
        settle();
        return w;
    }

    // The merge window of the head organisation with the demo branch's
    // file opened in it, as a head sees it after choosing the file.
    QWidget *mergeWindow()
    {
        Database &db = *main().database();
        OutputOperation operation(db, m_folder, readDatabaseKind(db), m_ui);
        const ChosenOrganisation branch{kBranchId, kHeadId};
        if (!operation.check(OutputKind::BranchFile, branch))
            throw Error(QStringLiteral("the demo branch's file could not be made"));
        const WrittenFile file = operation.write(OutputKind::BranchFile, branch, m_folder.submitData());
        auto *w = window<TfrmLoadData>(db, m_folder, kHeadId, m_ui);
        w->resize(900, 560);
        if (!w->readFile(file.archivePath))
            throw Error(QStringLiteral("the demo branch's file could not be read"));
        settle();
        return w;
    }

    // The preview of the head's filled form, on its first page.
    QWidget *printPreview()
    {
        const Database &db = *main().database();
        const auto kind = PrintForm::Kind::Filled;
        auto *w = window<PrintPreview>(PrintForm::document(PrintForm::prepare(db, m_folder, kind, kHeadId, kHeadId)),
                                       PrintForm::caption(kind), m_folder, m_ui);
        w->resize(1000, 760);
        settle();
        return w;
    }

    // The folder chooser of the output file, on its default folder.
    QWidget *folderChooser()
    {
        Database &db = *main().database();
        OutputOperation operation(db, m_folder, readDatabaseKind(db), m_ui);
        auto *w = window<TfrmShellTView>(operation.defaultFolder(OutputKind::FullFile), m_ui,
                                         [](const QString &) { return false; });
        w->resize(560, 520);
        // The folders load on the model's own thread; the chooser brings the
        // selection into view as they arrive, so wait for that a little.
        QElapsedTimer waited;
        waited.start();
        do {
            QThread::msleep(20);
            settle();
        } while (waited.elapsed() < 3000 && !selectionInView(w->tree()));
        return w;
    }

    static bool selectionInView(const QTreeView *tree)
    {
        const QRect rect = tree->visualRect(tree->currentIndex());
        return rect.isValid() && tree->viewport()->rect().contains(rect.center());
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

private:
    ProgramFolder m_folder;
    UserInterface &m_ui;
    std::unique_ptr<TfrmData> m_main;
    std::vector<std::unique_ptr<QWidget>> m_windows;
};

struct Shot
{
    const char *file; // the help refers to it as help/<file>
    std::function<QWidget *(Scenes &)> scene;
};

// One line per picture.
const Shot kShots[] = {
    {"main.png",
     [](Scenes &s) {
         TfrmData &w = s.main();
         w.showProtocolPanel(false);
         return &w;
     }},
    {"protocol.png",
     [](Scenes &s) {
         TfrmData &w = s.main();
         w.controlRun();
         s.settle();
         return &w;
     }},
    {"about.png", [](Scenes &s) -> QWidget * { return s.window<TfrmLogo>(); }},
    {"merge.png", [](Scenes &s) { return s.mergeWindow(); }},
    {"preview.png", [](Scenes &s) { return s.printPreview(); }},
    {"folders.png", [](Scenes &s) { return s.folderChooser(); }},
};

// A copy of the delivered folder with the demo organisations and values,
// and two faults for the protocol to show.
void prepareFolder(const QString &programDir, const QString &demoValuesSql, const ProgramFolder &folder,
                   UserInterface &ui)
{
    const QDir from(programDir);
    for (const QFileInfo &f : from.entryInfoList(QDir::Files)) {
        if (!f.isExecutable() && f.fileName() != QStringLiteral("Temp.txt"))
            QFile::copy(f.absoluteFilePath(), folder.file(f.fileName()));
    }
    if (startup(folder, ui) == FirstWindow::None)
        throw Error(QStringLiteral("the demo organisation list could not be imported"));
    QFile values(demoValuesSql);
    if (!values.open(QIODevice::ReadOnly))
        throw Error(demoValuesSql + QStringLiteral(": ") + values.errorString());
    Database db(folder.database());
    db.execScript(QString::fromUtf8(values.readAll()));
    db.execScript(QStringLiteral("UPDATE T_DATA SET GR3 = GR3 + 2 WHERE ID = 1 AND ID_FORM = 227 AND ID_SECTION = 1 "
                                 "AND ID_ROW = 2; UPDATE T_INSTITUTION SET KPP = NULL WHERE ID = 1;"));
}

} // namespace

bool screenshots(const QString &programDir, const QString &demoValuesSql, const QString &outDir)
{
    QTextStream err(stderr);
    QTemporaryDir scratch;
    const ProgramFolder folder(scratch.path());
    RecordingUserInterface ui;
    try {
        prepareFolder(programDir, demoValuesSql, folder, ui);
        QDir().mkpath(outDir);
        Scenes scenes(folder, ui);
        for (const Shot &shot : kShots) {
            QWidget *w = shot.scene(scenes);
            const QString path = QDir(outDir).filePath(QString::fromLatin1(shot.file));
            if (!w || !w->grab().save(path)) {
                err << "cannot write " << path << Qt::endl;
                return false;
            }
        }
    } catch (const Error &e) {
        err << e.message() << Qt::endl;
        return false;
    }
    for (const RecordingUserInterface::Message &m : ui.messages)
        err << "message during the pictures: " << m.text << Qt::endl;
    return true;
}

} // namespace zorbis::helpdocs
