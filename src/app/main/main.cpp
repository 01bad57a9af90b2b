// The desktop program: the start-up check, then the first window.
#include "app/core/userprogramfolder.h"
#include "app/guiuserinterface.h"
#include "app/programwindows.h"
#include "app/qttranslation.h"
#include "app/tfrmdata.h"
#include "db/version.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QLocale>
#include <QTextStream>
#include <QTimer>

int main(int argc, char *argv[])
{
    QElapsedTimer started;
    started.start();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZORBIS"));
    QApplication::setApplicationVersion(zorbis::kProgramVersion);
    QGuiApplication::setDesktopFileName(QStringLiteral("zorbis"));

    // Every number shows and parses with the decimal comma, whatever the machine's locale.
    QLocale locale(QLocale::Russian, QLocale::Russia);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(locale);
    zorbis::installQtTranslation();

    zorbis::GuiUserInterface ui;
    const std::optional<zorbis::ProgramFolder> folder =
        zorbis::UserProgramFolder::open(QApplication::arguments(), QApplication::applicationDirPath(), ui);
    if (!folder)
        return 1;
    zorbis::ProgramWindows windows(*folder, ui);

    // Start-up measurement: print the milliseconds until the main window is
    // up (tabs built, first tab loaded) and quit without touching Temp.txt.
    if (qEnvironmentVariableIsSet("ZORBIS_BENCH_STARTUP")) {
        QObject::connect(&windows, &zorbis::ProgramWindows::mainWindowShown, &app, [&] {
            QTimer::singleShot(0, &app, [&] {
                QTextStream(stdout) << started.elapsed() << Qt::endl;
                QApplication::exit(0);
            });
        });
    }

    if (!windows.start())
        return 1;
    // Reading the icon's picture waits until the first window is up.
    QTimer::singleShot(0, &app, [] { QApplication::setWindowIcon(QIcon(QStringLiteral(":/zorbis.png"))); });
    return QApplication::exec();
}
